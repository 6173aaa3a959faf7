// Writers of the hand-over folder's JSON files.
#include "conditions/HandOverJson.h"

#include "conditions/PresetJson.h"
#include "conditions/JsonFile.h"
#include "core/Globals.h"

namespace {

using picojson::array;
using picojson::object;
using picojson::value;

// Turns the records in g->Preset into the JSON files of the hand-over folder. Each Output function
// builds a picojson tree, using the converters for repeated items, and returns the result of
// OutputJsonFile. Without g it returns kQVUnknownErr before any file is touched. The order of the
// assignments does not matter, because picojson objects are maps and are written in key order.
value Str(const char* text) { return value(std::string(text)); }

// Writes exactly one of the two keys, so the reader can tell from the key alone what the name
// refers to. The name that does not fit the kind is dropped.
void PutName(object& entry, int32_t kind, const char* condition, const char* tool) {
    if (kind == kFavoriteCondition) entry["condition"] = Str(condition);
    else entry["tool"] = Str(tool);
}

// The colour mode is stored once for the whole list and not per entry. The cast to double matches
// the serializer, which recognises numbers by is<double>() and writes a whole one without a
// fraction, so 2 comes out as 2.
value ColorFavorites(const PresetFavoriteColor& list) {
    object o;
    o["colorMode"] = value(static_cast<double>(list.colorMode));
    array entries;
    for (const auto& e : list.list) entries.push_back(FavoriteListColorToJson(&e));
    o["favoriteList"] = value(entries);
    return value(o);
}

// Same shape as the colour variant but without colorMode, since layer entries carry no colours.
value LayerFavorites(const PresetFavoriteLayer& list) {
    object o;
    array entries;
    for (const auto& e : list.list) entries.push_back(FavoriteListLayerToJson(&e));
    o["favoriteList"] = value(entries);
    return value(o);
}

}  // namespace

picojson::value CutConditionToJson(const PresetCutConditionSet* name) {
    object o;
    o["Name"] = Str(name->name);
    return value(o);
}

picojson::value FavoriteListColorToJson(const PresetFavoriteListColor* e) {
    object o;
    o["fillColor"] = ColorToJson(&e->fillColor);
    o["strokeColor"] = ColorToJson(&e->strokeColor);
    PutName(o, e->kind, e->conditionName, e->toolName);
    return value(o);
}

picojson::value FavoriteListLayerToJson(const PresetFavoriteListLayer* e) {
    object o;
    o["layerName"] = Str(e->layerName);
    PutName(o, e->kind, e->conditionName, e->toolName);
    return value(o);
}

int OutputCutConditionJson(const char* path) {
    if (!g) return kQVUnknownErr;
    object root;
    root["schemaVersion"] = Str("1.00");
    array names;
    for (const auto& n : g->Preset.cutConditionList) names.push_back(CutConditionToJson(&n));
    // Written even when there are no names, as an empty array, so the key is present in every
    // file.
    root["CutCondition"] = value(names);
    return OutputJsonFile(value(root), path);
}

int OutputFavoriteJson(const char* path) {
    if (!g) return kQVUnknownErr;
    const PresetXmlFavoriteSet& f = g->Preset.favoriteSet;
    object root;
    root["schemaVersion"] = Str("1.00");
    root["caution"] = value(0.0);
    // A list without entries is left out, not written empty.
    if (!f.colorTool.list.empty()) root["colorTool"] = ColorFavorites(f.colorTool);
    // Each list is tested separately: when only layerTool has entries, the root holds
    // schemaVersion, caution and layerTool.
    if (!f.colorCondition.list.empty()) root["colorCondition"] = ColorFavorites(f.colorCondition);
    if (!f.layerTool.list.empty()) root["layerTool"] = LayerFavorites(f.layerTool);
    if (!f.layerCondition.list.empty()) root["layerCondition"] = LayerFavorites(f.layerCondition);
    return OutputJsonFile(value(root), path);
}

// Pairs keep the order of the preset's list. Unlike the favourite lists, colorSet is written as an
// empty array when there are no pairs.
int OutputDesignDataColorJson(const char* path) {
    if (!g) return kQVUnknownErr;
    const PresetDesignDataColor& d = g->Preset.designDataColor;
    object root;
    root["schemaVersion"] = Str("1.00");
    root["colorMode"] = value(static_cast<double>(d.colorMode));
    root["caution"] = value(0.0);
    array set;
    for (const auto& pair : d.list) {
        object o;
        o["fillColor"] = ColorToJson(&pair.fillColor);
        o["strokeColor"] = ColorToJson(&pair.strokeColor);
        set.push_back(value(o));
    }
    root["colorSet"] = value(set);
    return OutputJsonFile(value(root), path);
}

// This file carries the paths of the other inputs, not their contents, along with the model,
// language and unit settings.
int OutputRavlinInputJson(const char* path) {
    if (!g) return kQVUnknownErr;
    const PresetParams& p = g->Preset;
    object root;
    root["schemaVersion"] = Str("1.00");
    root["modelType"] = value(static_cast<double>(p.modelType));
    root["language"] = Str(p.language);
    root["unit"] = Str(p.unit);
    // Built from the running host and Globals at this moment, so it does not depend on the preset
    // record.
    root["application"] = MakeApplicationItem();
    object inputs;  // "imputFilePath" is how the application spells it
    inputs["machineInfo"] = Str(p.machineInfoPath);
    inputs["cutCondition"] = Str(p.cutConditionPath);
    inputs["designDataColors"] = Str(p.designDataColorsPath);
    inputs["favorite"] = Str(p.favoritePath);
    inputs["colorList"] = Str(p.colorListPath);
    root["imputFilePath"] = value(inputs);
    root["presetFolderPath"] = Str(p.presetFolderPath);
    // Ravlin takes these paths as the bytes the system gave, whatever their encoding.
    return OutputJsonFile(value(root), path, JsonBytes::kAsGiven);
}
