// Preset list and layer list files in the plug-in's JSON layer.
#include "conditions/PresetListJson.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/JsonFile.h"
#include "core/Globals.h"
#include "conditions/CutConditionDB.h"

namespace {

using picojson::array;
using picojson::object;
using picojson::value;

// The list key must hold an array, unlike the blocks of a preset file.
int ValidateList(const value& root, const char* listKey) {
    // The keys are checked before the type. The array test protects the readers, which call
    // get<array>() on this key without looking again. An empty array passes and loads as an empty
    // list.
    if (ValidateRequiredKeys(root, {"schemaVersion", "application", "modelType", listKey}) != 0) return kQVUnknownErr;
    return root.get(listKey).is<array>() ? 0 : kQVUnknownErr;
}

// The members every list file shares; the model type is the current one.
object ListRoot() {
    // picojson keeps an object in a sorted map, so the members reach the file in key order,
    // whatever the order of these assignments.
    object root;
    root["schemaVersion"] = value(std::string("1.00"));
    root["application"] = MakeApplicationItem();
    root["modelType"] = value(static_cast<double>(GetCutConditionType()));
    return root;
}

// One template serves both list records, which must therefore keep the same names for these three
// head members.
template <class ListSet>
void ReadListHead(ListSet& list, const value& root) {
    CopyJsonText(list.schemaVersion, GetString(root, "schemaVersion"));
    SetApplicationItem(&list.application, GetObject(root, "application"));
    list.modelType = JsonToInt<int16_t>(GetDouble(root, "modelType"));
}

}  // namespace

int ValidatePresetListJson(const picojson::value& root) { return ValidateList(root, "presetList"); }
int ValidateLayerListJson(const picojson::value& root) { return ValidateList(root, "layerList"); }

// The head comes from ListRoot, not from the record: a list that was loaded with another modelType
// is written back with the current one.
int OutputPresetListJson(const char* path) {
    if (!g) return kQVUnknownErr;
    object root = ListRoot();
    array list;
    for (const auto& e : g->Preset.presetListSet.presetList) {
        object entry;
        entry["presetId"] = value(std::string(e.presetId));
        entry["presetName"] = value(std::string(e.presetName));
        entry["favoriteType"] = value(static_cast<double>(e.favoriteType));
        list.push_back(value(entry));
    }
    root["presetList"] = value(list);
    return OutputJsonFile(value(root), path);
}

int OutputLayerListJson(const char* path) {
    if (!g) return kQVUnknownErr;
    object root = ListRoot();
    array list;
    for (const auto& e : g->Preset.layerListSet.layerList) {
        object entry;
        entry["layerId"] = value(std::string(e.layerId));
        entry["layerName"] = value(std::string(e.layerName));
        list.push_back(value(entry));
    }
    root["layerList"] = value(list);
    return OutputJsonFile(value(root), path);
}

// The entries go into a local list that replaces the caller's record only at the end, so a failed
// parse or check changes nothing. Success replaces the old entries and does not merge them.
int LoadPresetListJson(const char* path, PresetPresetListSet* out) {
    if (!out) return kQVUnknownErr;
    value root;
    if (LoadAndParseJsonFile(path, root) != 0 || ValidatePresetListJson(root) != 0) return kQVUnknownErr;
    PresetPresetListSet list;
    ReadListHead(list, root);
    for (const value& v : root.get("presetList").get<array>()) {
        PresetPresetList entry;
        CopyJsonText(entry.presetId, GetString(v, "presetId"));
        CopyJsonText(entry.presetName, GetString(v, "presetName"));
        entry.favoriteType = JsonToInt<int16_t>(GetDouble(v, "favoriteType"));
        list.presetList.push_back(entry);
    }
    *out = std::move(list);
    return 0;
}

int LoadLayerListJson(const char* path, PresetLayerListSet* out) {
    if (!out) return kQVUnknownErr;
    value root;
    if (LoadAndParseJsonFile(path, root) != 0 || ValidateLayerListJson(root) != 0) return kQVUnknownErr;
    PresetLayerListSet list;
    ReadListHead(list, root);
    // File order is kept, because SetupPresetLayers stacks the layers by it. Duplicates are kept
    // too; the look-ups by id and by name then take the first match.
    for (const value& v : root.get("layerList").get<array>()) {
        PresetLayerList entry;
        CopyJsonText(entry.layerId, GetString(v, "layerId"));
        CopyJsonText(entry.layerName, GetString(v, "layerName"));
        list.layerList.push_back(entry);
    }
    *out = std::move(list);
    return 0;
}
