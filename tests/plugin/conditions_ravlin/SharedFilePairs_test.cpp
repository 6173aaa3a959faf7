// Every file the two programs trade, both ways: what the plug-in writes is
// read by Ravlin's own file classes, and what Ravlin's classes write is read
// by the plug-in to the records it started from. Names carry non-ASCII
// characters, blanks, quotes and separators. Where Ravlin's view-models are
// built, every way Ravlin rewrites a preset is run on the plug-in's files too.
#if __has_include("JsonAccess/PresetInfoJson.h")

#include "plugin/conditions/PresetHostFixture.h"

#include "conditions/HandOverJson.h"
#include "conditions/JsonFile.h"
#include "conditions/PresetJson.h"
#include "conditions/PresetListJson.h"

#include "JsonAccess/CutConditionJson.h"
#include "JsonAccess/DesignDataColorsJson.h"
#include "JsonAccess/FavoriteJson.h"
#include "JsonAccess/InputFileListJson.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"

#if defined(TRV_WITH_RAVLIN_CORE)
#include "support/RavlinRewrite.h"
#endif

#include <gtest/gtest.h>

namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;

namespace {

// Round trips of the shared JSON files between the plug-in's Output and Load functions and the
// JsonAccess classes. A test fills a record or the global state behind g, lets the plug-in write
// it, reads the file with the other side's class, and in several tests writes it out again and
// loads it back. Most Output functions take only a path and draw their data from g, so g has to be
// filled before the call. The name here holds quotes, a slash, blanks and multi-byte letters, so
// one string tries both escaping and encoding.
const char* const kOddName = "Vinyl \"glossy\" / matt – Ærø 日本";

class SharedFilePairs : public PresetHostFixture {
  protected:
    // Sets only cyan, red and a fixed green of 12; the other members keep what the caller had. The
    // name is copied without a length check, so it has to fit colorName together with its closing
    // null.
    static void Color(PresetColorFormat& c, int16_t cyan, int16_t red, bool custom, const char* name) {
        c.colorC = cyan;
        c.colorR = red;
        c.colorG = 12;
        c.isCustomColor = custom;
        std::strcpy(c.colorName, name);
    }
    // Every field of the record, the plug-in-only settings among them.
    static std::string Comparable(PresetSet p) { return SerializeJson(PresetSetToJson(&p)); }
};

// Each fixture is loaded, given odd names, written by the plug-in, read and rewritten by the other
// side, then loaded again. The last comparison is on the serialized text of both records, so a
// field lost or changed on the way shows up as a text difference.
TEST_F(SharedFilePairs, PresetsAndReplotSettingsGoBothWaysByColourAndByLayer) {
    for (const char* file : {"preset_color_plugin.json", "preset_layer_plugin.json", "replot_color_plugin.json",
                             "replot_layer_plugin.json"}) {
        // Names the fixture in the output of a failed check, as the same checks run for four
        // files.
        SCOPED_TRACE(file);
        PresetSet preset;
        ASSERT_EQ(LoadPresetJson(Shared(file).c_str(), &preset), 0);
        // The type decides which of the two favourite lists is in use, and so which member of the
        // first row gets the odd name and which one is checked after reading.
        const uint32_t type = preset.preset.favoriteType;
        std::strcpy(preset.preset.presetName, kOddName);
        std::strcpy(preset.cutSetting.tombo.tomboLayerName, kOddName);
        // A row by colour carries the name as its tool and a row by layer as its condition, so
        // both name members are tried over the four files. The list in use needs at least one row,
        // as list[0] is written without a check.
        if (type == kFavoriteByColor) std::strcpy(preset.favorite.color.list[0].toolName, kOddName);
        else std::strcpy(preset.favorite.layer.list[0].conditionName, kOddName);
        const fs::path mine = dir_ / "mine.json", theirs = dir_ / "theirs.json";
        ASSERT_EQ(OutputPresetJson(mine.c_str(), &preset), 0);

        auto read = jd::PresetInfoJson::ReadFromJson(mine.string());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Preset->PresetName.value_or(""), kOddName);
        EXPECT_EQ(read->Preset->PresetId.value_or(""), preset.preset.presetId);
        EXPECT_EQ(read->Preset->IsJob, preset.preset.isJob);
        // Each of the four fixtures holds two rows. The size is asserted before front() is used,
        // since front() on an empty list is undefined.
        ASSERT_EQ(read->Favorite->FavoriteList->size(), 2u);
        const auto& row = *read->Favorite->FavoriteList->front();
        // Reads the same member that was filled above: Tool when the type is 1, Condition
        // otherwise.
        EXPECT_EQ(type == 1 ? row.Tool.value_or("") : row.Condition.value_or(""), kOddName);
        ASSERT_TRUE(read->WriteToJson(theirs.string()));

        // A fresh record, so a value missing from the rewritten file cannot be hidden by one left
        // from the first load.
        PresetSet back;
        ASSERT_EQ(LoadPresetJson(theirs.c_str(), &back), 0);
        EXPECT_EQ(Comparable(back), Comparable(preset));
    }
}

#if defined(TRV_WITH_RAVLIN_CORE)
// Rename, copy, import and an unedited editor save, each by Ravlin's own view-models on
// the plug-in's presets and replot output settings: the plug-in reads every rewritten
// file to the settings it wrote, so the next plot from it is the same. Only what the way
// is meant to change differs (the id and name; the editor's one corner type, and a job's
// layer rows, which the editor keys by the layer list's ids).
TEST_F(SharedFilePairs, EveryRavlinRewriteReadsBackToThePluginsSettings) {
    // Every way is crossed with every file, and the trace names both, so a failure tells which
    // rewrite of which fixture went wrong.
    for (const auto way : ravlinrewrite::kWays) {
        for (const auto& file : ravlinrewrite::kPluginFiles) {
            SCOPED_TRACE(std::string(ravlinrewrite::Name(way)) + " of " + file.fixture);
            // Each pair gets a folder of its own, named from the file's id, a dash and the number
            // of the way. One rewrite therefore never meets the files left by another.
            ravlinrewrite::Folder folder(dir_ / (std::string(file.id) + "-" + std::to_string(static_cast<int>(way))));
            PresetSet expected, back;
            // The expected record is loaded from the untouched fixture rather than from the
            // rewritten folder, so a change made by the rewrite cannot reach both sides of the
            // comparison.
            ASSERT_EQ(LoadPresetJson(Shared(file.fixture).c_str(), &expected), 0);
            const auto r = folder.Rewrite(way, file.id);
            // An empty file name is how Rewrite reports failure; its error text is then printed in
            // place of a confusing load error.
            ASSERT_FALSE(r.file.empty()) << r.error;
            ASSERT_EQ(LoadPresetJson(r.file.c_str(), &back), 0);
            // The permitted differences are applied to the expected record, not removed from the
            // result. Anything else the rewrite changes still fails the comparison. An editor save
            // keeps the id and the name, so those stay as loaded in this branch.
            if (way == ravlinrewrite::Way::EditorSave) {
                expected.plotOption.plotEdge.plotEdgeCornerType = 1;
                if (expected.preset.isJob && expected.preset.favoriteType == kFavoriteByLayer)
                    expected.favorite.layer.list.clear();
            } else {
                // The other ways may give a new id and name, so both are taken from what Rewrite
                // reports; a file that disagrees with the report fails.
                std::strcpy(expected.preset.presetId, r.id.c_str());
                std::strcpy(expected.preset.presetName, r.name.c_str());
            }
            EXPECT_EQ(Comparable(back), Comparable(expected));
        }
    }
}
#endif

// The colour mode, 1 CMYK and 2 RGB in every file, 0 and 1 inside Ravlin: each value
// read by Ravlin from the plug-in's files, and written by Ravlin for the plug-in.
TEST_F(SharedFilePairs, ColourModesMeanTheSameOnBothSides) {
    const std::pair<uint32_t, Common::ColorMode> modes[] = {{kPresetColorCMYK, Common::ColorMode::CMYK},
                                                            {kPresetColorRGB, Common::ColorMode::RGB}};
    // Each pass checks one mode in three kinds of file: the preset, the design colours and the
    // favourites. Only the preset is tried in both directions.
    for (const auto& [file, app] : modes) {
        SCOPED_TRACE(file);
        PresetSet preset;
        ASSERT_EQ(LoadPresetJson(Shared("preset_color_plugin.json").c_str(), &preset), 0);
        preset.preset.colorMode = file;
        const fs::path mine = dir_ / "mode.json", theirs = dir_ / "mode_app.json";
        ASSERT_EQ(OutputPresetJson(mine.c_str(), &preset), 0);
        auto read = jd::PresetInfoJson::ReadFromJson(mine.string());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Preset->ColorMode, app);

        // Ravlin's own value, not one it read, goes back as the plug-in's number.
        jd::PresetInfoJson made;
        // This object came from no file, so its version is set by hand before it is written.
        made.FileVersion = "1.00";
        made.Preset->ColorMode = app;
        ASSERT_TRUE(made.WriteToJson(theirs.string()));
        PresetSet back;
        ASSERT_EQ(LoadPresetJson(theirs.c_str(), &back), 0);
        EXPECT_EQ(back.preset.colorMode, file);

        // The design colour writer is given only a path; the mode reaches it through the global
        // state.
        g->Preset.designDataColor.colorMode = file;
        const fs::path colors = dir_ / "DesignDataColors.json";
        ASSERT_EQ(OutputDesignDataColorJson(colors.c_str()), 0);
        auto design = jd::DesignDataColorsJson::ReadFromJson(colors.string());
        ASSERT_TRUE(design);
        EXPECT_EQ(design->ColorMode, app);

        PresetFavoriteListColor entry;
        // The kind has to match the name that is filled in, because the writer picks the name
        // member by the kind.
        entry.kind = kFavoriteTool;
        std::strcpy(entry.toolName, "CT1");
        // g outlives a pass of the loop, so the favourites start empty each time and only the
        // colour tool list is filled.
        g->Preset.favoriteSet = PresetXmlFavoriteSet{};
        g->Preset.favoriteSet.colorTool.colorMode = static_cast<int32_t>(file);
        g->Preset.favoriteSet.colorTool.list = {entry};
        const fs::path fav = dir_ / "Favorite.json";
        ASSERT_EQ(OutputFavoriteJson(fav.c_str()), 0);
        auto favourites = jd::FavoriteJson::ReadFromJson(fav.string());
        // ColorTool is absent when its list was not written, so it is tested before it is
        // dereferenced.
        ASSERT_TRUE(favourites && favourites->ColorTool);
        EXPECT_EQ(favourites->ColorTool->ColorMode, app);
    }
}

// Writes one preset list and one layer list from the global state, checks them through the other
// side's classes, lets those classes write them again, and loads the results into separate sets.
TEST_F(SharedFilePairs, PresetAndLayerListsGoBothWays) {
    // The model type of the list file comes from this member, not from the preset list: the 7 set
    // here is read by the other side and is back in modelType at the end.
    g->Model.CurrentConditionType = 7;
    // A reference into the global state, so the records written to the file are the same ones the
    // loaded copy is compared with below.
    auto& presets = g->Preset.presetListSet.presetList;
    presets.resize(2);
    std::strcpy(presets[0].presetId, "20261218103015123");
    std::strcpy(presets[0].presetName, kOddName);
    presets[0].favoriteType = 1;
    std::strcpy(presets[1].presetId, "20261218103016001");
    // A name of two blanks has to survive as it is; trimming on either side would make the
    // comparison below fail.
    std::strcpy(presets[1].presetName, "  ");
    presets[1].favoriteType = 2;
    auto& layers = g->Preset.layerListSet.layerList;
    layers.resize(1);
    std::strcpy(layers[0].layerId, "L20261218103015124");
    std::strcpy(layers[0].layerName, kOddName);

    const fs::path presetList = dir_ / "PresetList.json", layerList = dir_ / "LayerList.json";
    ASSERT_EQ(OutputPresetListJson(presetList.c_str()), 0);
    ASSERT_EQ(OutputLayerListJson(layerList.c_str()), 0);
    auto theirPresets = jd::PresetNameListJson::ReadFromJson(presetList.string());
    auto theirLayers = jd::LayerListJson::ReadFromJson(layerList.string());
    ASSERT_TRUE(theirPresets && theirLayers);
    EXPECT_EQ(static_cast<int>(theirPresets->ModelType), 7);
    ASSERT_EQ(theirPresets->PresetLists->size(), 2u);
    EXPECT_EQ((*theirPresets->PresetLists)[0]->PresetName.value_or(""), kOddName);
    EXPECT_EQ((*theirPresets->PresetLists)[1]->PresetType, Common::PresetType::Layer);
    ASSERT_EQ(theirLayers->LayerLists->size(), 1u);
    EXPECT_EQ((*theirLayers->LayerLists)[0]->LayerName.value_or(""), kOddName);

    ASSERT_TRUE(theirPresets->WriteToJson((dir_ / "p2.json").string()));
    ASSERT_TRUE(theirLayers->WriteToJson((dir_ / "l2.json").string()));
    // Loaded into local sets, so that the original records in g stay unchanged for the comparison.
    PresetPresetListSet backPresets;
    PresetLayerListSet backLayers;
    ASSERT_EQ(LoadPresetListJson((dir_ / "p2.json").c_str(), &backPresets), 0);
    ASSERT_EQ(LoadLayerListJson((dir_ / "l2.json").c_str(), &backLayers), 0);
    EXPECT_EQ(backPresets.modelType, 7);
    ASSERT_EQ(backPresets.presetList.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(backPresets.presetList[i].presetId, presets[i].presetId);
        EXPECT_STREQ(backPresets.presetList[i].presetName, presets[i].presetName);
        EXPECT_EQ(backPresets.presetList[i].favoriteType, presets[i].favoriteType);
    }
    ASSERT_EQ(backLayers.layerList.size(), 1u);
    EXPECT_STREQ(backLayers.layerList[0].layerId, "L20261218103015124");
    EXPECT_STREQ(backLayers.layerList[0].layerName, kOddName);
}

// The first part compares whole files as text, so the order of the keys and the layout count as
// well as the values. The later parts change single paths and check what the other side's class
// reads from them.
TEST_F(SharedFilePairs, HandOverFileIsTheSharedFixtureAndRavlinReadsIt) {
    PresetParams& p = g->Preset;
    p.modelType = 4;
    std::strcpy(p.language, "EN");
    std::strcpy(p.unit, "inch");
    std::strcpy(p.colorListPath, "/home/user/Trevani/Preset/ColorList.json");
    std::strcpy(p.cutConditionPath, "/home/user/Trevani/Work/Ravlin/CutCondition.json");
    std::strcpy(p.designDataColorsPath, "/home/user/Trevani/Work/Ravlin/DesignDataColors.json");
    std::strcpy(p.favoritePath, "/home/user/Trevani/Work/Ravlin/Favorite.json");
    std::strcpy(p.machineInfoPath, "/home/user/Trevani/Work/Ravlin/TestRollMachineInfo.json");
    std::strcpy(p.presetFolderPath, "/home/user/Trevani/Preset/TestRollType");
    std::strcpy(g->QVOnlineVer, "3");
    const fs::path out = dir_ / "RavlinInput.json";
    ASSERT_EQ(OutputRavlinInputJson(out.c_str()), 0);
    // The paths above are fixed strings and not taken from the real home, otherwise the text could
    // not equal the stored fixture.
    EXPECT_EQ(ReadAll(out), ReadAll(Shared("handover/RavlinInput.json")));

    // A folder with blanks, quotes and non-ASCII letters, and a file not written.
    std::strcpy(p.presetFolderPath, (std::string("/home/u s\"er/") + kOddName).c_str());
    // An empty path stands for a file that was not written. The member is still put in the file:
    // reading gives an empty string, whereas a missing member would give the fallback x.
    p.favoritePath[0] = '\0';
    ASSERT_EQ(OutputRavlinInputJson(out.c_str()), 0);
    auto read = jd::InputFileListJson::ReadFromJson(out.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->PresetFolderPath.value_or(""), p.presetFolderPath);
    EXPECT_EQ(read->InputFilePaths->Favorite.value_or("x"), "");
    EXPECT_EQ(read->InputFilePaths->MachineInfo.value_or(""), p.machineInfoPath);
    // The text inch set above has to arrive as the enum value.
    EXPECT_EQ(read->Unit, Common::Unit::Inch);
    EXPECT_EQ(read->Language.value_or(""), "EN");
    EXPECT_EQ(read->Application->SoftwareVersion.value_or(""), "29.1.0");

    // A home named in Latin-1: Ravlin gets the bytes of the real folder.
    std::strcpy(p.presetFolderPath, "/home/caf\xE9/Trevani/Preset/TestRollType");
    std::strcpy(p.colorListPath, "/home/caf\xE9/Trevani/Preset/ColorList.json");
    ASSERT_EQ(OutputRavlinInputJson(out.c_str()), 0);
    read = jd::InputFileListJson::ReadFromJson(out.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->PresetFolderPath.value_or(""), p.presetFolderPath);
    EXPECT_EQ(read->InputFilePaths->ColorList.value_or(""), p.colorListPath);
}

// Fills the condition names, favourites and design colours in turn, and checks each file through
// the other side's class. Each part uses its own member of g, so they do not disturb one another.
TEST_F(SharedFilePairs, ConditionNamesFavouritesAndDesignColoursReachRavlin) {
    // The name A is there twice on purpose: the list keeps duplicates and their order, as the
    // fixture text shows.
    for (const char* name : {"A", "B", "A"}) {
        PresetCutConditionSet n;
        std::strcpy(n.name, name);
        g->Preset.cutConditionList.push_back(n);
    }
    const fs::path cut = dir_ / "CutCondition.json";
    ASSERT_EQ(OutputCutConditionJson(cut.c_str()), 0);
    EXPECT_EQ(ReadAll(cut), ReadAll(Shared("handover/CutCondition.json")));
    // Changes the middle of three names, so the check at index 1 also shows that the order is
    // kept.
    std::strcpy(g->Preset.cutConditionList[1].name, kOddName);
    ASSERT_EQ(OutputCutConditionJson(cut.c_str()), 0);
    auto conditions = jd::CutConditionJson::ReadFromJson(cut.string());
    ASSERT_TRUE(conditions);
    ASSERT_EQ(conditions->CutConditions->size(), 3u);
    EXPECT_EQ((*conditions->CutConditions)[1]->Name.value_or(""), kOddName);

    // Favourites: an entry's own kind picks its name member; empty lists are left out.
    PresetXmlFavoriteSet& f = g->Preset.favoriteSet;
    PresetFavoriteListColor byTool;
    Color(byTool.fillColor, 30, 178, false, "");
    byTool.strokeColor.noneColor = true;
    byTool.kind = kFavoriteTool;
    std::strcpy(byTool.toolName, kOddName);
    // The copy still carries the odd tool name. As its kind is condition, the file has to give
    // Vinyl as its condition, although the entry stands in the tool list and both names are
    // filled.
    PresetFavoriteListColor conditionInToolList = byTool;
    conditionInToolList.kind = kFavoriteCondition;
    std::strcpy(conditionInToolList.conditionName, "Vinyl");
    f.colorTool.colorMode = 1;
    f.colorTool.list = {byTool, conditionInToolList};
    PresetFavoriteListLayer layer;
    std::strcpy(layer.layerName, kOddName);
    layer.kind = kFavoriteCondition;
    std::strcpy(layer.conditionName, "Paper");
    f.layerCondition.list = {layer};
    const fs::path fav = dir_ / "Favorite.json";
    ASSERT_EQ(OutputFavoriteJson(fav.c_str()), 0);
    const std::string text = ReadAll(fav);
    // Searched in the raw text, because a reader could turn a missing member and an empty one into
    // the same value. Only the colour tool and layer condition lists were filled, so the other two
    // keys have to be absent; the layer entry has no id, so layerId is absent too.
    EXPECT_EQ(text.find("colorCondition"), std::string::npos);
    EXPECT_EQ(text.find("layerTool"), std::string::npos);
    EXPECT_EQ(text.find("layerId"), std::string::npos);
    auto favourites = jd::FavoriteJson::ReadFromJson(fav.string());
    ASSERT_TRUE(favourites && favourites->ColorTool && favourites->LayerCondition);
    ASSERT_EQ(favourites->ColorTool->FavoriteList->size(), 2u);
    EXPECT_EQ((*favourites->ColorTool->FavoriteList)[0]->Tool.value_or(""), kOddName);
    EXPECT_EQ((*favourites->ColorTool->FavoriteList)[1]->Condition.value_or(""), "Vinyl");
    EXPECT_EQ((*favourites->ColorTool->FavoriteList)[0]->FillColor->ColorC, 30);
    EXPECT_EQ((*favourites->LayerCondition->FavoriteList)[0]->LayerName.value_or(""), kOddName);
    EXPECT_FALSE(favourites->ColorCondition);

    // With all four lists empty, the file shrinks to the two general members, and the next check
    // compares that text exactly, down to the last line break.
    f = PresetXmlFavoriteSet{};
    ASSERT_EQ(OutputFavoriteJson(fav.c_str()), 0);
    EXPECT_EQ(ReadAll(fav), "{\n  \"caution\": 0,\n  \"schemaVersion\": \"1.00\"\n}\n");

    PresetDesignColorSet pair;
    // A custom colour with red 255 and the odd name; both are read back below, together with the
    // missing stroke colour.
    Color(pair.fillColor, 0, 255, true, kOddName);
    pair.strokeColor.noneColor = true;
    g->Preset.designDataColor.colorMode = 2;
    g->Preset.designDataColor.list = {pair};
    const fs::path colors = dir_ / "DesignDataColors.json";
    ASSERT_EQ(OutputDesignDataColorJson(colors.c_str()), 0);
    auto design = jd::DesignDataColorsJson::ReadFromJson(colors.string());
    ASSERT_TRUE(design);
    ASSERT_EQ(design->ColorSet->size(), 1u);
    EXPECT_EQ((*design->ColorSet)[0]->FillColor->ColorName.value_or(""), kOddName);
    EXPECT_EQ((*design->ColorSet)[0]->FillColor->ColorR, 255);
    EXPECT_TRUE((*design->ColorSet)[0]->StrokeColor->NoneColor);
}

}  // namespace

#endif
