// Preset files and job information files in the plug-in's JSON layer. The
// keys are the contract with the preset application and are spelled exactly
// as it reads them ("longXDivitionCut" included).
#include "conditions/PresetJson.h"

#include "conditions/JsonFile.h"
#include "core/Globals.h"

#include <algorithm>
#include <limits>

namespace {

using picojson::array;
using picojson::object;
using picojson::value;

// Every numeric member goes out as a double, which holds 16-bit and 32-bit integers exactly. A
// float is widened as it is, so 0.1f is written as about 0.10000000149, not as 0.1.
value Num(double v) { return value(v); }
// The text must not be null and ends at its first null byte, so the char arrays of the records
// have to be terminated before they are written.
value Str(const char* text) { return value(std::string(text)); }
value Bool(bool v) { return value(v); }

// Numbers are fetched as double and then narrowed to the type of the member. The width chosen here
// has to match the member the result is stored in.
int16_t I16(const object& o, const char* key) { return JsonToInt<int16_t>(GetDouble(o, key)); }
int32_t I32(const object& o, const char* key) { return JsonToInt<int32_t>(GetDouble(o, key)); }
float F32(const object& o, const char* key) { return JsonToFloat(GetDouble(o, key)); }
// A length (see PresetRecords.h): held to the single-precision range as every
// number of these files, in double precision.
double Mm(double v) {
    // The bound is about 3.4e38, so 1e300 in a file becomes that value. RoundLengthsToSingle
    // depends on it: converting a finite double beyond the float range to float is undefined.
    constexpr double hi = std::numeric_limits<float>::max();
    return std::clamp(v, -hi, hi);
}
double Mm(const object& o, const char* key) { return Mm(GetDouble(o, key)); }

// A preset's lengths as the preset application and the plug-in always read
// them: in single precision, the auto-cut position in whole millimetres.
void RoundLengthsToSingle(CutSettingSet& c, PlotOptionSet& p) {
    // The value goes to float and back, so 0.1 ends as about 0.10000000149 in a member that stays
    // a double.
    auto single = [](double& v) { v = static_cast<float>(v); };
    // These are the single members that the readers below fill through Mm, apart from autoCutSize.
    // A new length has to be added here as well, or it keeps double precision in a preset that is
    // not a job.
    for (double* v :
         {&c.widthOffset, &c.heightOffset, &c.widthCopyMargin, &c.heightCopyMargin, &c.widthFrameMargin,
          &c.heightFrameMargin, &c.markSize, &c.tiling.tileAllWidth, &c.tiling.tileAllHeight, &c.tiling.tileOverlap,
          &c.tiling.tileMarkSize, &c.tiling.tileCutMargin, &c.tombo.teachingOffset, &p.headMove.headMoveWidthLen,
          &p.headMove.headMoveHeightLen, &p.longXDivitionCut.longXDivDivisionLeng,
          &p.longXDivitionCut.longXDivCrossCutLeng, &p.longXDivitionCut.longXDivWidthAdder})
        single(*v);
    for (double& v : c.tiling.tileLineWidthTbl) single(v);
    for (double& v : c.tiling.tileLineHeightTbl) single(v);
    // Kept out of the list above because it loses its fraction altogether: it passes through
    // int32_t, though the member is a double.
    p.autoCut.autoCutSize = JsonToInt<int32_t>(p.autoCut.autoCutSize);
}

// The name member of a favourite entry by what the preset's favourites name.
void PutFavoriteName(object& entry, uint16_t favoriteConditionSelect, const char* condition, const char* tool) {
    // One of the two names is written and the other is dropped. Whatever is not kFavoriteTool
    // takes the "condition" branch, so a set that names neither still writes that key, with the
    // text the entry holds.
    if (favoriteConditionSelect == kFavoriteTool) entry["tool"] = Str(tool);
    else entry["condition"] = Str(condition);
}

// The first 20 numbers fill the table; an empty or missing array clears it;
// a shorter one keeps the rest.
void ReadTileTable(double (&table)[kTileTableSize], const object& o, const char* key) {
    const array a = GetArray(o, key);
    if (a.empty()) {
        for (double& v : table) v = 0;
        return;
    }
    // With three elements, entries 0 to 2 are overwritten and 3 to 19 stay as the caller's struct
    // had them. An element that is not a number still uses up its place, as 0, so the sizes after
    // it do not shift.
    for (std::size_t i = 0; i < a.size() && i < kTileTableSize; ++i)
        table[i] = a[i].is<double>() ? Mm(a[i].get<double>()) : 0.0;
}

// Writes the whole table, trailing zeros included. Reading it back therefore replaces every entry,
// and the rule for shorter arrays does not come into play for files written here.
value TileTable(const double (&table)[kTileTableSize]) {
    array a;
    for (double v : table) a.push_back(Num(v));
    return value(a);
}

// A list element that is not an object reads as one with no members.
const object& AsObject(const value& v) {
    // Static because a reference is returned, which must outlive the call. In the other case the
    // reference points into v, so the caller has to keep the list alive while it uses the element.
    static const object empty;
    return v.is<object>() ? v.get<object>() : empty;
}

}  // namespace

// Writes the CMYK and the RGB numbers side by side, whichever of them is in use; noneColor and
// isCustomColor do not suppress anything.
picojson::value ColorToJson(const PresetColorFormat* c) {
    object o;
    o["noneColor"] = Bool(c->noneColor);
    o["colorC"] = Num(c->colorC);
    o["colorM"] = Num(c->colorM);
    o["colorY"] = Num(c->colorY);
    o["colorK"] = Num(c->colorK);
    o["colorR"] = Num(c->colorR);
    o["colorG"] = Num(c->colorG);
    o["colorB"] = Num(c->colorB);
    o["isCustomColor"] = Bool(c->isCustomColor);
    o["colorName"] = Str(c->colorName);
    return value(o);
}

// Overwrites every member that ColorToJson writes, under the same ten keys. A key changed on one
// side alone would be lost when a preset is read and saved again.
int SetColorItem(PresetColorFormat* c, const picojson::object& o) {
    c->noneColor = GetBool(o, "noneColor");
    c->colorC = I16(o, "colorC");
    c->colorM = I16(o, "colorM");
    c->colorY = I16(o, "colorY");
    c->colorK = I16(o, "colorK");
    c->colorR = I16(o, "colorR");
    c->colorG = I16(o, "colorG");
    c->colorB = I16(o, "colorB");
    c->isCustomColor = GetBool(o, "isCustomColor");
    CopyJsonText(c->colorName, GetString(o, "colorName"));
    return 0;
}

// favoriteType picks which of the two lists is written; the rows of the other list do not reach
// the file. The kind of an entry is not written either, since SetFavoriteItem derives it again
// from favoriteConditionSelect.
picojson::value FavoriteSetToJson(const PresetFavoriteSet* f, uint32_t favoriteType) {
    object o;
    o["isFavoriteSetting"] = Bool(f->isFavoriteSetting);
    // Written even when it is above 2, so the number survives a rewrite although the list beside
    // it is then empty.
    o["favoriteConditionSelect"] = Num(f->favoriteConditionSelect);
    array list;
    // Above 2 a favourite names nothing the application knows: no entries.
    if (f->favoriteConditionSelect <= kFavoriteTool) {
        if (favoriteType == kFavoriteByColor) {
            for (const auto& e : f->color.list) {
                object entry;
                entry["fillColor"] = ColorToJson(&e.fillColor);
                entry["strokeColor"] = ColorToJson(&e.strokeColor);
                PutFavoriteName(entry, f->favoriteConditionSelect, e.conditionName, e.toolName);
                list.push_back(value(entry));
            }
        } else {
            // Any type but colour reads layer rows, so any type but colour
            // writes them: a rewrite keeps every row it read.
            for (const auto& e : f->layer.list) {
                object entry;
                entry["layerId"] = Str(e.layerId);
                entry["layerName"] = Str(e.layerName);
                PutFavoriteName(entry, f->favoriteConditionSelect, e.conditionName, e.toolName);
                list.push_back(value(entry));
            }
        }
    }
    // Outside the condition above, so the key is present in each case, with an empty array when
    // there are no rows.
    o["favoriteList"] = value(list);
    return value(o);
}

// The caller must already have read favoriteType from the same file, because it decides how the
// rows are understood. The list of the other type is not cleared and keeps what f held before.
int SetFavoriteItem(PresetFavoriteSet* f, const picojson::object& o, uint32_t favoriteType) {
    f->isFavoriteSetting = GetBool(o, "isFavoriteSetting");
    f->favoriteConditionSelect = JsonToInt<uint16_t>(GetDouble(o, "favoriteConditionSelect"));
    const array list = GetArray(o, "favoriteList");
    const uint16_t select = f->favoriteConditionSelect;
    // Both names are emptied first, so an entry ends with at most one of them. With kFavoriteTool
    // selected, a row holding condition "A" and tool "B" gives an empty condition, tool "B" and
    // kind kFavoriteTool. The arrays are passed by reference to keep their size in the type, so
    // both members of an entry must be exactly 130 chars.
    auto names = [select](const object& e, int32_t& kind, char(&condition)[130], char(&tool)[130]) {
        condition[0] = tool[0] = '\0';
        kind = kFavoriteNeither;
        if (select == kFavoriteCondition) {
            CopyJsonText(condition, GetString(e, "condition"));
            kind = kFavoriteCondition;
        } else if (select == kFavoriteTool) {
            CopyJsonText(tool, GetString(e, "tool"));
            kind = kFavoriteTool;
        }
    };
    if (favoriteType == kFavoriteByColor) {
        // Without this, reading into a set that already has rows would append the file's rows to
        // the old ones.
        f->color.list.clear();
        for (const value& v : list) {
            // A row that is not an object still adds an entry, so positions in the list match
            // positions in the file.
            const object& e = AsObject(v);
            PresetFavoriteListColor entry;
            SetColorItem(&entry.fillColor, GetObject(e, "fillColor"));
            SetColorItem(&entry.strokeColor, GetObject(e, "strokeColor"));
            names(e, entry.kind, entry.conditionName, entry.toolName);
            f->color.list.push_back(entry);
        }
    } else {
        f->layer.list.clear();
        for (const value& v : list) {
            const object& e = AsObject(v);
            PresetFavoriteListLayer entry;
            CopyJsonText(entry.layerId, GetString(e, "layerId"));
            CopyJsonText(entry.layerName, GetString(e, "layerName"));
            names(e, entry.kind, entry.conditionName, entry.toolName);
            f->layer.list.push_back(entry);
        }
    }
    return 0;
}

// Writes every setting whether or not the flag that governs it is on, so values that are switched
// off survive a save and a load. Tiling and tombo become objects of their own inside the result.
picojson::value CutSettingSetToJson(const CutSettingSet* s) {
    object o;
    o["isSetCutSetting"] = Bool(s->isSetCutSetting);
    o["widthOffset"] = Num(s->widthOffset);
    o["heightOffset"] = Num(s->heightOffset);
    o["widthMagnification"] = Num(s->widthMagnification);
    o["heightMagnification"] = Num(s->heightMagnification);
    o["unLockRatioCheck"] = Bool(s->unLockRatioCheck);
    o["widthCopyCount"] = Num(s->widthCopyCount);
    o["heightCopyCount"] = Num(s->heightCopyCount);
    o["widthCopyMargin"] = Num(s->widthCopyMargin);
    o["heightCopyMargin"] = Num(s->heightCopyMargin);
    o["rotate"] = Num(s->rotate);
    o["move"] = Num(s->move);
    o["isFit"] = Bool(s->isFit);
    o["isMirror"] = Bool(s->isMirror);
    o["isOriginLock"] = Bool(s->isOriginLock);
    o["isFrame"] = Bool(s->isFrame);
    o["widthFrameMargin"] = Num(s->widthFrameMargin);
    o["heightFrameMargin"] = Num(s->heightFrameMargin);
    o["isCenterMark"] = Bool(s->isCenterMark);
    o["isCornerMark"] = Bool(s->isCornerMark);
    o["markSize"] = Num(s->markSize);

    const PresetTilingSet& t = s->tiling;
    object tiling;
    tiling["isTiling"] = Bool(t.isTiling);
    tiling["isTileAllSelected"] = Bool(t.isTileAllSelected);
    tiling["tileAllWidth"] = Num(t.tileAllWidth);
    tiling["tileAllHeight"] = Num(t.tileAllHeight);
    tiling["tileLineWidthTbl"] = TileTable(t.tileLineWidthTbl);
    tiling["tileLineHeightTbl"] = TileTable(t.tileLineHeightTbl);
    tiling["tileShowSize"] = Bool(t.tileShowSize);
    tiling["tileOverlap"] = Num(t.tileOverlap);
    tiling["tileBuildOrder"] = Num(t.tileBuildOrder);
    tiling["isTileMark"] = Bool(t.isTileMark);
    tiling["tileMarkSize"] = Num(t.tileMarkSize);
    tiling["tileCutMargin"] = Num(t.tileCutMargin);
    // The object is copied into o here, so it has to be complete: a member put into tiling after
    // this line would not reach the file.
    o["tiling"] = value(tiling);

    const PresetTomboSet& m = s->tombo;
    object tombo;
    // The mode flag does not hold back the members after it; they are written with the mode off
    // too.
    tombo["isTomboMode"] = Bool(m.isTomboMode);
    tombo["tomboDetectionType"] = Num(m.tomboDetectionType);
    tombo["tomboLayerName"] = Str(m.tomboLayerName);
    tombo["isTomboSizeAdjust"] = Bool(m.isTomboSizeAdjust);
    tombo["isPatternTombo"] = Bool(m.isPatternTombo);
    tombo["tomboRepeatType"] = Num(m.tomboRepeatType);
    tombo["tomboFirstSearchPos"] = Num(m.tomboFirstSearchPos);
    tombo["tomboContSearchPos"] = Num(m.tomboContSearchPos);
    tombo["teachingSearchPos"] = Num(m.teachingSearchPos);
    tombo["isReverseCut"] = Bool(m.isReverseCut);
    tombo["reverseCutMethod"] = Num(m.reverseCutMethod);
    tombo["isMultiCopyReverseCut"] = Bool(m.isMultiCopyReverseCut);
    tombo["mediaFlipType"] = Num(m.mediaFlipType);
    tombo["isTomboEdgeMode"] = Bool(m.isTomboEdgeMode);
    tombo["tomboEdgeCornerType"] = Num(m.tomboEdgeCornerType);
    tombo["tomboEdgeProcType"] = Num(m.tomboEdgeProcType);
    tombo["teachingOffset"] = Num(m.teachingOffset);
    tombo["isTeachingAllFirst"] = Bool(m.isTeachingAllFirst);
    o["tombo"] = value(tombo);
    return value(o);
}

// Lengths are read through Mm and stay in double precision at this point. Whether they are cut
// down to single precision is decided later, in LoadPresetJson, when the whole file has been read.
int SetCutSettingItem(CutSettingSet* s, const picojson::object& o) {
    s->isSetCutSetting = GetBool(o, "isSetCutSetting");
    s->widthOffset = Mm(o, "widthOffset");
    s->heightOffset = Mm(o, "heightOffset");
    // The magnifications are not treated as lengths: they are single precision from the start, for
    // jobs as well, and so are missing from RoundLengthsToSingle.
    s->widthMagnification = F32(o, "widthMagnification");
    s->heightMagnification = F32(o, "heightMagnification");
    s->unLockRatioCheck = GetBool(o, "unLockRatioCheck");
    s->widthCopyCount = I32(o, "widthCopyCount");
    s->heightCopyCount = I32(o, "heightCopyCount");
    s->widthCopyMargin = Mm(o, "widthCopyMargin");
    s->heightCopyMargin = Mm(o, "heightCopyMargin");
    s->rotate = I16(o, "rotate");
    s->move = I16(o, "move");
    s->isFit = GetBool(o, "isFit");
    s->isMirror = GetBool(o, "isMirror");
    s->isOriginLock = GetBool(o, "isOriginLock");
    s->isFrame = GetBool(o, "isFrame");
    s->widthFrameMargin = Mm(o, "widthFrameMargin");
    s->heightFrameMargin = Mm(o, "heightFrameMargin");
    s->isCenterMark = GetBool(o, "isCenterMark");
    s->isCornerMark = GetBool(o, "isCornerMark");
    s->markSize = Mm(o, "markSize");

    // The tiling members are looked up in this inner object; the same keys directly in the cut
    // setting would be ignored.
    const object tiling = GetObject(o, "tiling");
    PresetTilingSet& t = s->tiling;
    t.isTiling = GetBool(tiling, "isTiling");
    t.isTileAllSelected = GetBool(tiling, "isTileAllSelected");
    t.tileAllWidth = Mm(tiling, "tileAllWidth");
    t.tileAllHeight = Mm(tiling, "tileAllHeight");
    // The old content of both tables matters here, because a short array in the file leaves their
    // later entries in place.
    ReadTileTable(t.tileLineWidthTbl, tiling, "tileLineWidthTbl");
    ReadTileTable(t.tileLineHeightTbl, tiling, "tileLineHeightTbl");
    t.tileShowSize = GetBool(tiling, "tileShowSize");
    t.tileOverlap = Mm(tiling, "tileOverlap");
    t.tileBuildOrder = I32(tiling, "tileBuildOrder");
    t.isTileMark = GetBool(tiling, "isTileMark");
    t.tileMarkSize = Mm(tiling, "tileMarkSize");
    t.tileCutMargin = Mm(tiling, "tileCutMargin");

    const object tombo = GetObject(o, "tombo");
    PresetTomboSet& m = s->tombo;
    m.isTomboMode = GetBool(tombo, "isTomboMode");
    m.tomboDetectionType = I16(tombo, "tomboDetectionType");
    CopyJsonText(m.tomboLayerName, GetString(tombo, "tomboLayerName"));
    m.isTomboSizeAdjust = GetBool(tombo, "isTomboSizeAdjust");
    m.isPatternTombo = GetBool(tombo, "isPatternTombo");
    m.tomboRepeatType = I16(tombo, "tomboRepeatType");
    m.tomboFirstSearchPos = I16(tombo, "tomboFirstSearchPos");
    m.tomboContSearchPos = I16(tombo, "tomboContSearchPos");
    m.teachingSearchPos = I16(tombo, "teachingSearchPos");
    m.isReverseCut = GetBool(tombo, "isReverseCut");
    m.reverseCutMethod = I16(tombo, "reverseCutMethod");
    m.isMultiCopyReverseCut = GetBool(tombo, "isMultiCopyReverseCut");
    m.mediaFlipType = I16(tombo, "mediaFlipType");
    m.isTomboEdgeMode = GetBool(tombo, "isTomboEdgeMode");
    m.tomboEdgeCornerType = I16(tombo, "tomboEdgeCornerType");
    m.tomboEdgeProcType = I16(tombo, "tomboEdgeProcType");
    // The one length among the tombo members, and so the one that RoundLengthsToSingle has to
    // touch there.
    m.teachingOffset = Mm(tombo, "teachingOffset");
    m.isTeachingAllFirst = GetBool(tombo, "isTeachingAllFirst");
    return 0;
}

// Cutter and laser values are written together whatever cutConditionType says, so changing the
// type later does not lose the other group.
picojson::value PlotCutConditionSetToJson(const PlotCutConditionSet* c) {
    object o;
    o["cutConditionType"] = Num(c->cutConditionType);
    o["cutConditionName"] = Str(c->cutConditionName);
    o["cutConditionTool"] = Str(c->cutConditionTool);
    o["cutConditionSpeed"] = Num(c->cutConditionSpeed);
    o["cutConditionPress"] = Num(c->cutConditionPress);
    o["cutConditionOffset"] = Num(c->cutConditionOffset);
    o["laserSpeed"] = Num(c->laserSpeed);
    o["laserPower"] = Num(c->laserPower);
    o["laserFreq"] = Num(c->laserFreq);
    // Text, unlike the laser numbers above it, so it is written as a JSON string and read back
    // with GetString.
    o["laserDpi"] = Str(c->laserDpi);
    // These flags travel beside the values and do not filter them: a speed of 30 with isSetSpeed
    // off is still written as 30.
    o["isSetSpeed"] = Bool(c->isSetSpeed);
    o["isSetPress"] = Bool(c->isSetPress);
    o["isSetOffset"] = Bool(c->isSetOffset);
    o["idCutOutputFormat"] = Num(c->idCutOutputFormat);
    o["idCutHotFolder"] = Str(c->idCutHotFolder);
    return value(o);
}

// Counterpart of PlotCutConditionSetToJson, key for key. Press and laserFreq are whole numbers in
// the record, so a fraction in the file does not survive, while speed, offset and laserPower keep
// theirs in single precision.
int SetPlotCutConditionItem(PlotCutConditionSet* c, const picojson::object& o) {
    c->cutConditionType = I32(o, "cutConditionType");
    CopyJsonText(c->cutConditionName, GetString(o, "cutConditionName"));
    CopyJsonText(c->cutConditionTool, GetString(o, "cutConditionTool"));
    c->cutConditionSpeed = F32(o, "cutConditionSpeed");
    c->cutConditionPress = I32(o, "cutConditionPress");
    c->cutConditionOffset = F32(o, "cutConditionOffset");
    c->laserSpeed = F32(o, "laserSpeed");
    c->laserPower = F32(o, "laserPower");
    c->laserFreq = I32(o, "laserFreq");
    CopyJsonText(c->laserDpi, GetString(o, "laserDpi"));
    c->isSetSpeed = GetBool(o, "isSetSpeed");
    c->isSetPress = GetBool(o, "isSetPress");
    c->isSetOffset = GetBool(o, "isSetOffset");
    c->idCutOutputFormat = I16(o, "idCutOutputFormat");
    CopyJsonText(c->idCutHotFolder, GetString(o, "idCutHotFolder"));
    return 0;
}

// Four groups (headMove, plotEdge, autoCut and longXDivitionCut) become inner objects, and the
// rest lies flat, the joint members included. SetPlotOptionItem expects the same nesting, so
// moving a member between levels means changing both.
picojson::value PlotOptionSetToJson(const PlotOptionSet* p) {
    object o;
    o["isSort"] = Bool(p->isSort);
    o["sortType"] = Num(p->sortType);
    o["isSortChangeCutStart"] = Bool(p->isSortChangeCutStart);
    object headMove;
    headMove["isHeadMove"] = Bool(p->headMove.isHeadMove);
    headMove["headMoveWidthPoint"] = Num(p->headMove.headMoveWidthPoint);
    headMove["headMoveWidthLen"] = Num(p->headMove.headMoveWidthLen);
    headMove["headMoveHeightPoint"] = Num(p->headMove.headMoveHeightPoint);
    headMove["headMoveHeightLen"] = Num(p->headMove.headMoveHeightLen);
    headMove["isHeadMoveOriginUpdate"] = Bool(p->headMove.isHeadMoveOriginUpdate);
    o["headMove"] = value(headMove);
    o["isOptimizeStart"] = Bool(p->isOptimizeStart);
    o["isOptimizeCutDirect"] = Bool(p->isOptimizeCutDirect);
    object plotEdge;
    plotEdge["isPlotEdgeMode"] = Bool(p->plotEdge.isPlotEdgeMode);
    plotEdge["plotEdgeCornerType"] = Num(p->plotEdge.plotEdgeCornerType);
    plotEdge["plotEdgeProcType"] = Num(p->plotEdge.plotEdgeProcType);
    o["plotEdge"] = value(plotEdge);
    o["isReverseDirect"] = Bool(p->isReverseDirect);
    o["isBeforeVacuumOn"] = Bool(p->isBeforeVacuumOn);
    o["isAfterVacuumOff"] = Bool(p->isAfterVacuumOff);
    o["isSheetFeed"] = Bool(p->isSheetFeed);
    object autoCut;
    autoCut["isAutoCut"] = Bool(p->autoCut.isAutoCut);
    // In a job this may have a fraction, such as 12.7. A preset that is not a job has a whole
    // number here once it has been through LoadPresetJson.
    autoCut["autoCutSize"] = Num(p->autoCut.autoCutSize);
    autoCut["isAutoCutDetailCut"] = Bool(p->autoCut.isAutoCutDetailCut);
    o["autoCut"] = value(autoCut);
    object longX;
    // Spelled "Division" inside an object whose own key says "Divition". The reader asks for
    // exactly these two spellings, so neither can be aligned with the other on one side alone.
    longX["isLongXDivisionCut"] = Bool(p->longXDivitionCut.isLongXDivisionCut);
    longX["longXDivDivisionLeng"] = Num(p->longXDivitionCut.longXDivDivisionLeng);
    longX["longXDivCrossCutLeng"] = Num(p->longXDivitionCut.longXDivCrossCutLeng);
    longX["isLongXDivOriginRenewal"] = Bool(p->longXDivitionCut.isLongXDivOriginRenewal);
    longX["longXDivWidthAdder"] = Num(p->longXDivitionCut.longXDivWidthAdder);
    o["longXDivitionCut"] = value(longX);
    o["isRepeatCreasingTool"] = Bool(p->isRepeatCreasingTool);
    o["isStartEndRevision"] = Bool(p->isStartEndRevision);
    o["isMicroJoint"] = Bool(p->isMicroJoint);
    o["jointNum"] = Num(p->jointNum);
    o["jointLength"] = Num(p->jointLength);
    o["jointHeight"] = Num(p->jointHeight);
    o["isJointPause"] = Bool(p->isJointPause);
    o["isPrevMisCrct"] = Bool(p->isPrevMisCrct);
    o["isCutRangeCheck"] = Bool(p->isCutRangeCheck);
    o["cutRangeCheckType"] = Num(p->cutRangeCheckType);
    o["isFluteDirection"] = Bool(p->isFluteDirection);
    o["fluteDirectionType"] = Num(p->fluteDirectionType);
    return value(o);
}

int SetPlotOptionItem(PlotOptionSet* p, const picojson::object& o) {
    p->isSort = GetBool(o, "isSort");
    p->sortType = I16(o, "sortType");
    p->isSortChangeCutStart = GetBool(o, "isSortChangeCutStart");
    const object headMove = GetObject(o, "headMove");
    p->headMove.isHeadMove = GetBool(headMove, "isHeadMove");
    p->headMove.headMoveWidthPoint = I16(headMove, "headMoveWidthPoint");
    p->headMove.headMoveWidthLen = Mm(headMove, "headMoveWidthLen");
    p->headMove.headMoveHeightPoint = I16(headMove, "headMoveHeightPoint");
    p->headMove.headMoveHeightLen = Mm(headMove, "headMoveHeightLen");
    p->headMove.isHeadMoveOriginUpdate = GetBool(headMove, "isHeadMoveOriginUpdate");
    p->isOptimizeStart = GetBool(o, "isOptimizeStart");
    p->isOptimizeCutDirect = GetBool(o, "isOptimizeCutDirect");
    const object plotEdge = GetObject(o, "plotEdge");
    p->plotEdge.isPlotEdgeMode = GetBool(plotEdge, "isPlotEdgeMode");
    p->plotEdge.plotEdgeCornerType = I16(plotEdge, "plotEdgeCornerType");
    // Read as 32 bits, whereas tomboEdgeProcType, its namesake in the cut setting, is read as 16.
    p->plotEdge.plotEdgeProcType = I32(plotEdge, "plotEdgeProcType");
    p->isReverseDirect = GetBool(o, "isReverseDirect");
    p->isBeforeVacuumOn = GetBool(o, "isBeforeVacuumOn");
    p->isAfterVacuumOff = GetBool(o, "isAfterVacuumOff");
    p->isSheetFeed = GetBool(o, "isSheetFeed");
    const object autoCut = GetObject(o, "autoCut");
    p->autoCut.isAutoCut = GetBool(autoCut, "isAutoCut");
    // Read like any other length, with its fraction; reducing it to whole millimetres is left to
    // RoundLengthsToSingle, which jobs skip.
    p->autoCut.autoCutSize = Mm(autoCut, "autoCutSize");
    p->autoCut.isAutoCutDetailCut = GetBool(autoCut, "isAutoCutDetailCut");
    const object longX = GetObject(o, "longXDivitionCut");
    p->longXDivitionCut.isLongXDivisionCut = GetBool(longX, "isLongXDivisionCut");
    p->longXDivitionCut.longXDivDivisionLeng = Mm(longX, "longXDivDivisionLeng");
    p->longXDivitionCut.longXDivCrossCutLeng = Mm(longX, "longXDivCrossCutLeng");
    p->longXDivitionCut.isLongXDivOriginRenewal = GetBool(longX, "isLongXDivOriginRenewal");
    p->longXDivitionCut.longXDivWidthAdder = Mm(longX, "longXDivWidthAdder");
    p->isRepeatCreasingTool = GetBool(o, "isRepeatCreasingTool");
    p->isStartEndRevision = GetBool(o, "isStartEndRevision");
    p->isMicroJoint = GetBool(o, "isMicroJoint");
    p->jointNum = I32(o, "jointNum");
    // Joint length and height go straight to single precision, in jobs too, which is why
    // RoundLengthsToSingle does not list them.
    p->jointLength = F32(o, "jointLength");
    p->jointHeight = F32(o, "jointHeight");
    p->isJointPause = GetBool(o, "isJointPause");
    p->isPrevMisCrct = GetBool(o, "isPrevMisCrct");
    p->isCutRangeCheck = GetBool(o, "isCutRangeCheck");
    p->cutRangeCheckType = I16(o, "cutRangeCheckType");
    p->isFluteDirection = GetBool(o, "isFluteDirection");
    p->fluteDirectionType = I32(o, "fluteDirectionType");
    return 0;
}

// Has to run before the rest of a preset is interpreted: favoriteType selects the kind of
// favourite rows and isJob decides on the rounding of lengths. The id is copied as plain text; its
// 17-digit form is tested in GetPresetJsonFilePath, when it becomes a file name.
int SetPresetItem(PresetInfo* info, const picojson::object& o) {
    info->modelType = I16(o, "modelType");
    CopyJsonText(info->presetId, GetString(o, "presetId"));
    CopyJsonText(info->presetName, GetString(o, "presetName"));
    info->favoriteType = JsonToInt<uint32_t>(GetDouble(o, "favoriteType"));
    info->colorMode = JsonToInt<uint32_t>(GetDouble(o, "colorMode"));
    info->isJob = GetBool(o, "isJob");
    return 0;
}

// Assembles the seven top-level members that ValidatePresetJson asks for. A picojson object is a
// map sorted by key, so the order of the assignments has no effect on the order in the file.
picojson::value PresetSetToJson(const PresetSet* p) {
    object root;
    // The version and the application item are made anew and not taken from p, so a preset that
    // was loaded and saved again does not carry over what its old file said there.
    root["schemaVersion"] = Str("1.00");
    root["application"] = MakeApplicationItem();
    object info;
    info["modelType"] = Num(p->preset.modelType);
    info["presetId"] = Str(p->preset.presetId);
    info["presetName"] = Str(p->preset.presetName);
    info["favoriteType"] = Num(p->preset.favoriteType);
    info["colorMode"] = Num(p->preset.colorMode);
    info["isJob"] = Bool(p->preset.isJob);
    root["preset"] = value(info);
    // The type comes from the same record as the "favoriteType" written above, so the rows match
    // the type a reader finds in the file.
    root["favorite"] = FavoriteSetToJson(&p->favorite, p->preset.favoriteType);
    root["cutSetting"] = CutSettingSetToJson(&p->cutSetting);
    root["plotCutCondition"] = PlotCutConditionSetToJson(&p->plotCutCondition);
    root["plotOption"] = PlotOptionSetToJson(&p->plotOption);
    return value(root);
}

int OutputPresetJson(const char* path, const PresetSet* preset) {
    if (!preset) return kQVUnknownErr;
    return OutputJsonFile(PresetSetToJson(preset), path);
}

// Asks for the top-level keys alone. A member missing inside one of the sections does not make the
// file invalid; it is left to the getters the section readers use.
int ValidatePresetJson(const picojson::value& root) {
    return ValidateRequiredKeys(
        root, {"schemaVersion", "application", "preset", "favorite", "cutSetting", "plotCutCondition", "plotOption"});
}

// Parses, checks, fills a copy section by section and hands it over at the end, so a failure
// leaves *preset unchanged. As the copy starts from the caller's preset, what the file does not
// replace carries over: the favourite list of the other type and the tail of a tile table.
int LoadPresetJson(const char* path, PresetSet* preset) {
    if (!preset) return kQVUnknownErr;
    value root;
    // The order counts, since the keys are checked only after a successful parse. Both failures
    // give the same code, so a caller cannot tell an unreadable file from one that lacks a
    // section.
    if (LoadAndParseJsonFile(path, root) != 0 || ValidatePresetJson(root) != 0) return kQVUnknownErr;
    // Filled into a copy, so a reader that stops half-way leaves nothing behind.
    PresetSet p = *preset;
    CopyJsonText(p.schemaVersion, GetString(root, "schemaVersion"));
    SetApplicationItem(&p.application, GetObject(root, "application"));
    SetPresetItem(&p.preset, GetObject(root, "preset"));
    // Takes the type just read into p by the line above, not the one the caller's preset came
    // with.
    SetFavoriteItem(&p.favorite, GetObject(root, "favorite"), p.preset.favoriteType);
    SetCutSettingItem(&p.cutSetting, GetObject(root, "cutSetting"));
    SetPlotCutConditionItem(&p.plotCutCondition, GetObject(root, "plotCutCondition"));
    SetPlotOptionItem(&p.plotOption, GetObject(root, "plotOption"));
    // Needs isJob and both sections to be read already. A job keeps 0.1 as it stands in the file;
    // any other preset gets the nearest single-precision value.
    if (!p.preset.isJob) RoundLengthsToSingle(p.cutSetting, p.plotOption);
    *preset = std::move(p);
    return 0;
}

// Takes its data from the shared g->Replot.fileInfo, not from an argument, so that record has to
// be filled before the call. With no g there is nothing to write and no file is attempted.
int OutputReplotFileInfoJson(const char* path) {
    if (!g) return kQVUnknownErr;
    const ReplotFileInfo& info = g->Replot.fileInfo;
    object root;
    root["schemaVersion"] = Str("1.00");
    root["application"] = MakeApplicationItem();
    object model;
    model["name"] = Str(info.modelName);
    model["type"] = Str(info.modelType);
    root["model"] = value(model);
    object job;
    job["jobId"] = Str(info.jobId);
    job["fileName"] = Str(info.fileName);
    job["filePath"] = Str(info.filePath);
    job["createdAt"] = Str(info.createdAt);
    job["updatedAt"] = Str(info.updatedAt);
    root["job"] = value(job);
    return OutputJsonFile(value(root), path);
}

// The same four keys that OutputReplotFileInfoJson writes; the members within them are not
// checked.
int ValidateReplotFileInfoJson(const picojson::value& root) {
    return ValidateRequiredKeys(root, {"schemaVersion", "application", "model", "job"});
}

// Works as LoadPresetJson does, on a copy that replaces *info once all members are read. It fills
// the record it is given and leaves g alone, so a caller who wants the shared record updated has
// to pass that one.
int LoadReplotFileInfoJson(const char* path, ReplotFileInfo* info) {
    if (!info) return kQVUnknownErr;
    value root;
    if (LoadAndParseJsonFile(path, root) != 0 || ValidateReplotFileInfoJson(root) != 0) return kQVUnknownErr;
    ReplotFileInfo r = *info;
    CopyJsonText(r.schemaVersion, GetString(root, "schemaVersion"));
    SetApplicationItem(&r.application, GetObject(root, "application"));
    const object model = GetObject(root, "model");
    // The short keys "name" and "type" map to modelName and modelType. The type is text here,
    // whereas the modelType of a preset is a number.
    CopyJsonText(r.modelName, GetString(model, "name"));
    CopyJsonText(r.modelType, GetString(model, "type"));
    const object job = GetObject(root, "job");
    CopyJsonText(r.jobId, GetString(job, "jobId"));
    CopyJsonText(r.fileName, GetString(job, "fileName"));
    CopyJsonText(r.filePath, GetString(job, "filePath"));
    // Both times are carried as text, exactly as the file has them, without being parsed or
    // compared.
    CopyJsonText(r.createdAt, GetString(job, "createdAt"));
    CopyJsonText(r.updatedAt, GetString(job, "updatedAt"));
    *info = r;
    return 0;
}
