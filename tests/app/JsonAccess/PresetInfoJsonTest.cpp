// Preset files: the default preset, the member tables' keys and order, the two kinds
// of defaults (missing top-level object vs. missing member), value rules, and round trips of
// files in the plug-in's written form.
#include "JsonAccess/PresetInfoJson.h"

#include "Data/DataManager.h"
#include "JsonFileTestSupport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using JsonAccess::Data::PresetInfoJson;
namespace fs = std::filesystem;

// Presets take their model type from the process-wide DataManager, so the fixture saves that value
// before each test and puts it back afterwards. Without this a type set by one test would leak
// into tests that run later in the same process.
class PresetInfoJsonTest : public jsontest::LoggedTest {
  protected:
    void SetUp() override {
        LoggedTest::SetUp();
        saved_ = ::Data::DataManager::Instance().InputFileList->ModelType;
    }
    void TearDown() override { ::Data::DataManager::Instance().InputFileList->ModelType = saved_; }
    // Has to run before a PresetInfoJson is built or read, because the constructor picks the type
    // up at that moment. The plain int lets a test use numbers such as 16 without an enumerator
    // name.
    static void SetHandOverModelType(int type) {
        ::Data::DataManager::Instance().InputFileList->ModelType = static_cast<Common::ModelType>(type);
    }
    // Goes through a real file, so the whole read path is exercised, including its log lines. Each
    // call overwrites the same preset.json, which lets a loop call it once per case. The result is
    // nullptr when the read fails, so callers check it before they use it.
    std::shared_ptr<PresetInfoJson> ReadText(const std::string& text) {
        jsontest::WriteBytes(Work("preset.json"), text);
        return PresetInfoJson::ReadFromJson(Work("preset.json").string());
    }
    // The hand-over model type found at set-up, written back by TearDown.
    Common::ModelType saved_{};
};

// These values are also in the golden file that the default preset is compared with byte for byte,
// so a change here needs the same change in the fixture.
std::shared_ptr<JsonAccess::Data::ApplicationInfo> HandOverBlock() {
    auto app = std::make_shared<JsonAccess::Data::ApplicationInfo>();
    app->SoftwareName = "Illustrator";
    app->SoftwareVersion = "29.1.0";
    app->MajorVersion = "5";
    app->MinorVersion = "10";
    app->OnlineVersion = "5.10.2";
    return app;
}

// Builds the preset purely in memory and compares raw bytes, so key order, indentation and the way
// numbers are written all count, not just the values. The model type is set before construction,
// as a later change would not reach the preset.
TEST_F(PresetInfoJsonTest, DefaultPresetForModelFiveIsTheGoldenFile) {
    SetHandOverModelType(5);
    PresetInfoJson preset;
    preset.FileVersion = JsonAccess::SchemaVersion;
    preset.Application = HandOverBlock();
    const fs::path file = Work("20261218000000000.json");
    ASSERT_TRUE(preset.WriteToJson(file.string()));
    EXPECT_EQ(jsontest::ReadBytes(file),
              jsontest::ReadBytes(jsontest::Fixture("shared/preset_default_model5_app.json")));
}

// Covers two properties of the constructor: it reads the hand-over type anew each time, and the
// nested objects of two presets are separate. The parts are held through pointers, so a default
// object shared between instances would let an edit of one preset show up in another.
TEST_F(PresetInfoJsonTest, ConstructorTakesTheHandOverModelTypeAndSharesNothing) {
    for (int type : {0, 5, 16}) {
        SetHandOverModelType(type);
        EXPECT_EQ(static_cast<int>(PresetInfoJson().Preset->ModelType), type);
    }
    // Both presets exist before the first one is changed. If b were built afterwards, the test
    // could not tell its own objects from a shared one that had been reset.
    PresetInfoJson a, b;
    a.CutSetting->MarkSize = 20;
    a.CutSetting->Tiling->TileLineWidthTbl->push_back(1);
    // A null entry is enough to make the list non-empty; the file form allows null rows as well.
    a.Favorite->FavoriteList->push_back(nullptr);
    EXPECT_EQ(b.CutSetting->MarkSize, 10);
    EXPECT_TRUE(b.CutSetting->Tiling->TileLineWidthTbl->empty());
    EXPECT_TRUE(b.Favorite->FavoriteList->empty());
}

// Key order of every object, as the member tables must give them.
TEST_F(PresetInfoJsonTest, EveryObjectIsWrittenWithItsKeysInTableOrder) {
    PresetInfoJson preset;
    // The default favorite list is empty, so one row with a fill colour is added to make the row
    // and colour paths in the table resolve. Its strokeColor stays null, which still has to be
    // written as a key.
    auto row = std::make_shared<JsonAccess::Data::PresetFavoriteList>();
    row->FillColor = std::make_shared<JsonAccess::Data::ColorInfo>();
    preset.Favorite->FavoriteList->push_back(row);
    // The parsed type has to keep the order of the text. Plain nlohmann::json sorts its keys by
    // name, and the comparison below would then say nothing about the written order.
    const auto doc = JsonAccess::Json::parse(preset.GetJsonString());
    // Each entry pairs a JSON pointer with the full key list of the object found there; the empty
    // pointer is the whole document. A member added to a class has to be added here at the same
    // position. Keys are compared letter by letter, so longXDivitionCut and isLongXDivisionCut
    // must both stay as they are spelled.
    const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"", {"schemaVersion", "application", "preset", "favorite", "cutSetting", "plotCutCondition", "plotOption"}},
        {"/application", {"softwareName", "softwareVersion", "majorVersion", "minorVersion", "onlineVersion"}},
        {"/preset", {"modelType", "presetId", "presetName", "favoriteType", "colorMode", "isJob"}},
        {"/favorite", {"isFavoriteSetting", "favoriteConditionSelect", "favoriteList"}},
        {"/favorite/favoriteList/0", {"layerId", "layerName", "fillColor", "strokeColor", "tool", "condition"}},
        {"/favorite/favoriteList/0/fillColor",
         {"noneColor", "colorC", "colorM", "colorY", "colorK", "colorR", "colorG", "colorB", "isCustomColor",
          "colorName"}},
        {"/cutSetting",
         {"isSetCutSetting",
          "widthOffset",
          "heightOffset",
          "widthMagnification",
          "heightMagnification",
          "unLockRatioCheck",
          "widthCopyCount",
          "heightCopyCount",
          "widthCopyMargin",
          "heightCopyMargin",
          "rotate",
          "move",
          "isFit",
          "isMirror",
          "isOriginLock",
          "isFrame",
          "widthFrameMargin",
          "heightFrameMargin",
          "isCenterMark",
          "isCornerMark",
          "markSize",
          "tiling",
          "tombo"}},
        {"/cutSetting/tiling",
         {"isTiling", "isTileAllSelected", "tileAllWidth", "tileAllHeight", "tileLineWidthTbl", "tileLineHeightTbl",
          "tileShowSize", "tileOverlap", "tileBuildOrder", "isTileMark", "tileMarkSize", "tileCutMargin"}},
        {"/cutSetting/tombo",
         {"isTomboMode", "tomboDetectionType", "tomboLayerName", "isTomboSizeAdjust", "isPatternTombo",
          "tomboRepeatType", "tomboFirstSearchPos", "tomboContSearchPos", "teachingSearchPos", "isReverseCut",
          "reverseCutMethod", "isMultiCopyReverseCut", "isTomboEdgeMode", "tomboEdgeCornerType", "tomboEdgeProcType",
          "teachingOffset", "isTeachingAllFirst"}},
        {"/plotCutCondition",
         {"cutConditionType", "cutConditionName", "cutConditionTool", "cutConditionSpeed", "cutConditionPress",
          "cutConditionOffset", "laserSpeed", "laserPower", "laserFreq", "laserDpi", "isSetSpeed", "isSetPress",
          "isSetOffset", "idCutOutputFormat", "idCutHotFolder"}},
        {"/plotOption",
         {"isSort",
          "sortType",
          "isSortChangeCutStart",
          "headMove",
          "isOptimizeStart",
          "isOptimizeCutDirect",
          "plotEdge",
          "isReverseDirect",
          "isBeforeVacuumOn",
          "isAfterVacuumOff",
          "isSheetFeed",
          "autoCut",
          "longXDivitionCut",
          "isRepeatCreasingTool",
          "isStartEndRevision",
          "isMicroJoint",
          "jointNum",
          "jointLength",
          "jointHeight",
          "isJointPause"}},
        {"/plotOption/headMove",
         {"isHeadMove", "headMoveWidthPoint", "headMoveWidthLen", "headMoveHeightPoint", "headMoveHeightLen",
          "isHeadMoveOriginUpdate"}},
        {"/plotOption/plotEdge", {"isPlotEdgeMode", "plotEdgeCornerType", "plotEdgeProcType"}},
        {"/plotOption/autoCut", {"isAutoCut", "autoCutSize", "isAutoCutDetailCut"}},
        {"/plotOption/longXDivitionCut",
         {"isLongXDivisionCut", "longXDivDivisionLeng", "longXDivCrossCutLeng", "isLongXDivOriginRenewal",
          "longXDivWidthAdder"}},
    };
    for (const auto& [pointer, keys] : table) {
        SCOPED_TRACE(pointer);
        // at() throws when the path does not exist, so an object that is missing from the output
        // fails the test instead of being skipped.
        const auto& obj = doc.at(JsonAccess::Json::json_pointer(pointer));
        std::vector<std::string> actual;
        // A range-based loop over a JSON object yields only the values, hence the iterator with
        // key().
        for (auto it = obj.begin(); it != obj.end(); ++it) actual.push_back(it.key());
        // Comparing whole vectors catches a missing key, an extra key and a swapped pair in one
        // check.
        EXPECT_EQ(actual, keys);
    }
}

// The plug-in's preset in its written form with the rows completed to six keys: that is
// what a rewrite must hold (every key the plug-in wrote, with its value).
nlohmann::json ExpectedAfterRewrite(nlohmann::json in) {
    // The argument is a copy, so the caller's document stays unchanged. The rows must be objects:
    // a null row would be turned into a full object here, while a rewrite keeps it as null.
    for (auto& row : in["favorite"]["favoriteList"]) {
        // Only absent keys are filled in, and a value the plug-in wrote is left alone. Missing
        // texts become empty strings and missing colours become null, so a row holding just a tool
        // ends up with all six keys.
        for (const char* text : {"layerId", "layerName", "tool", "condition"})
            if (!row.contains(text)) row[text] = "";
        for (const char* color : {"fillColor", "strokeColor"})
            if (!row.contains(color)) row[color] = nullptr;
    }
    return in;
}

// Two comparisons complement each other here. The byte check against the golden file fixes order
// and formatting, and the value check against the plug-in's own file shows that nothing was lost,
// which a golden file alone could not prove if it had been made wrongly.
TEST_F(PresetInfoJsonTest, PluginPresetsKeepEveryValueThroughReadAndWrite) {
    const std::pair<const char*, const char*> files[] = {
        {"shared/preset_color_plugin.json", "shared/preset_color_app.json"},
        {"shared/preset_layer_plugin.json", "shared/preset_layer_app.json"},
    };
    for (const auto& [plugin, golden] : files) {
        SCOPED_TRACE(plugin);
        auto preset = PresetInfoJson::ReadFromJson(jsontest::Fixture(plugin));
        ASSERT_NE(preset, nullptr);
        const fs::path out = Work("rewritten.json");
        ASSERT_TRUE(preset->WriteToJson(out.string()));
        const std::string written = jsontest::ReadBytes(out);
        EXPECT_EQ(written, jsontest::ReadBytes(jsontest::Fixture(golden)));
        const auto original = nlohmann::json::parse(jsontest::ReadBytes(jsontest::Fixture(plugin)));
        // Both sides are plain nlohmann::json, which ignores key order, so only the values are
        // compared. The order may differ between the plug-in's file and the rewritten one.
        EXPECT_EQ(nlohmann::json::parse(written), ExpectedAfterRewrite(original));
        // A second round is stable.
        auto again = PresetInfoJson::ReadFromJson(out.string());
        ASSERT_NE(again, nullptr);
        // Reading the rewritten file must give the very same text again. A value that drifted a
        // little with each save, or a kept key that moved, would show up here.
        EXPECT_EQ(again->GetJsonString(), written);
    }
    // Checked after the loop, so it covers the reads and writes of both files.
    EXPECT_EQ(CountLevel("Error"), 0);
}

TEST_F(PresetInfoJsonTest, PluginPresetReadsIntoTheMembers) {
    auto p = PresetInfoJson::ReadFromJson(jsontest::Fixture("shared/preset_color_plugin.json"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Preset->ColorMode, Common::ColorMode::RGB);
    EXPECT_EQ(p->Preset->PresetName, std::optional<std::string>("Stickers \"A4\""));
    EXPECT_EQ(p->Favorite->FavoriteConditionSelect, Common::ConditionSelectType::Tool);
    // An ASSERT, because the lines below index the second row and at() would throw on a shorter
    // list.
    ASSERT_EQ(p->Favorite->FavoriteList->size(), 2u);
    EXPECT_EQ(p->Favorite->FavoriteList->at(1)->StrokeColor->ColorName, std::optional<std::string>("CutContour"));
    EXPECT_EQ(p->Favorite->FavoriteList->at(1)->Condition, std::optional<std::string>(""));
    // This is 12.35 held as a 32-bit float and then widened to double. The comparison is exact, so
    // the member has to keep the digits of the file; rounding to 12.35 on the way would fail.
    EXPECT_EQ(p->CutSetting->WidthOffset, 12.350000381469727);
    EXPECT_EQ(p->CutSetting->Tiling->TileLineWidthTbl->size(), 20u);
    EXPECT_EQ(p->CutSetting->Tombo->TomboLayerName, std::optional<std::string>("Marks/Layer 1"));
    EXPECT_EQ(p->CutSetting->Tombo->TeachingSearchPos, Common::TomboSearchPos::Type3C);
    EXPECT_EQ(p->PlotOption->HeadMove->HeadMoveHeightPoint, Common::HeadMovePoint::MaxWidth);  // a file's 1
    EXPECT_EQ(p->PlotCutCondition->IdCutHotFolder, std::optional<std::string>("/Users/designer/Hot Folder"));
}

// The plug-in's settings that only it sets and applies have no member: they are kept
// as read, after the members of their object, and a preset made here carries none.
TEST_F(PresetInfoJsonTest, PluginOnlySettingsAreKeptAsRead) {
    auto p = PresetInfoJson::ReadFromJson(jsontest::Fixture("shared/preset_color_plugin.json"));
    ASSERT_NE(p, nullptr);
    // The flip type has no member of its own, so it must turn up in the collection of unclaimed
    // keys, and it must be the only one there. A known key that landed here as well would make the
    // comparison fail.
    EXPECT_EQ(p->CutSetting->Tombo->OtherMembers, nlohmann::ordered_json::parse(R"({"mediaFlipType": 1})"));
    // Objects of ordered_json are compared in sequence, so the five keys have to be kept in this
    // order and not only with these values.
    EXPECT_EQ(p->PlotOption->OtherMembers,
              nlohmann::ordered_json::parse(R"({"cutRangeCheckType": 2, "fluteDirectionType": 0,
                  "isCutRangeCheck": false, "isFluteDirection": true, "isPrevMisCrct": false})"));
    const auto written = nlohmann::json::parse(p->GetJsonString());
    // The kind is checked separately because nlohmann::json treats 1 and 1.0 as equal, so a value
    // that had turned into a floating-point number would pass a plain comparison.
    EXPECT_TRUE(written["cutSetting"]["tombo"]["mediaFlipType"].is_number_integer());
    EXPECT_EQ(written["plotOption"]["cutRangeCheckType"], 2);

    const auto fresh = nlohmann::json::parse(PresetInfoJson().GetJsonString());
    // With a JSON pointer, contains() answers false for an absent path where at() would throw,
    // which is what a check for absence needs.
    for (const char* key :
         {"/cutSetting/tombo/mediaFlipType", "/plotOption/isPrevMisCrct", "/plotOption/isCutRangeCheck",
          "/plotOption/cutRangeCheckType", "/plotOption/isFluteDirection", "/plotOption/fluteDirectionType"})
        EXPECT_FALSE(fresh.contains(nlohmann::json::json_pointer(key))) << key;
}

// Keys no member knows (a newer plug-in's) stay where they were, after the members, with
// their values as read, at every level of the file.
TEST_F(PresetInfoJsonTest, UnknownMembersAreKeptAtEveryLevel) {
    // The ordered type keeps the added key at the end of each object and lets the position of that
    // key be checked in the output.
    auto in = nlohmann::ordered_json::parse(jsontest::ReadBytes(jsontest::Fixture("shared/preset_color_plugin.json")));
    // Mixes a fraction, an integer, an array with a null in it and a nested object, so a kept
    // value is tested for every kind of content at once. In this notation a list made up of pairs
    // that start with a string becomes an object, and other lists become arrays, so "list" is an
    // array and "nested" an object.
    const nlohmann::ordered_json extra = {
        {"n", 0.10000000149011612}, {"i", 7}, {"list", {1, "two", nullptr}}, {"nested", {{"b", true}}}};
    // One place for each kind of object in the file, from the root (the empty pointer) down to a
    // colour inside a row. A class that gains its own nested object needs a line here too.
    const char* const places[] = {"",
                                  "/application",
                                  "/preset",
                                  "/favorite",
                                  "/favorite/favoriteList/0",
                                  "/favorite/favoriteList/1/strokeColor",
                                  "/cutSetting",
                                  "/cutSetting/tiling",
                                  "/cutSetting/tombo",
                                  "/plotCutCondition",
                                  "/plotOption",
                                  "/plotOption/headMove",
                                  "/plotOption/plotEdge",
                                  "/plotOption/autoCut",
                                  "/plotOption/longXDivitionCut"};
    // The non-const operator[] creates a path that does not exist instead of failing, so each
    // place must already be in the fixture. Otherwise an object holding only zFuture would be
    // added to the input.
    for (const char* place : places) in[nlohmann::ordered_json::json_pointer(place)]["zFuture"] = extra;
    jsontest::WriteBytes(Work("in.json"), in.dump(2));
    auto preset = PresetInfoJson::ReadFromJson(Work("in.json").string());
    ASSERT_NE(preset, nullptr);
    const auto out = nlohmann::ordered_json::parse(preset->GetJsonString());
    for (const char* place : places) {
        SCOPED_TRACE(place);
        const auto& obj = out.at(nlohmann::ordered_json::json_pointer(place));
        ASSERT_TRUE(obj.contains("zFuture"));
        EXPECT_EQ(obj.at("zFuture"), extra);
        // Stepping back from end() gives the last key, which is meaningful only because out is
        // ordered.
        EXPECT_EQ((--obj.end()).key(), "zFuture");  // after every member
    }
    // And nothing else changed: the whole file is the plug-in's, rows completed.
    EXPECT_EQ(nlohmann::json::parse(out.dump()), ExpectedAfterRewrite(nlohmann::json::parse(in.dump())));
    EXPECT_EQ(CountLevel("Error"), 0);
}

// A top-level object the file leaves out comes from the default preset; a member left
// out of an object the file holds comes from that class's own constructor.
struct DefaultsCase {
    const char* name;
    const char* text;
    // Called only after the read succeeded, so a check may use the preset without testing it. The
    // const_casts in some checks are well defined because the object returned by ReadFromJson is
    // not const itself.
    std::function<void(const PresetInfoJson&)> check;
};

TEST_F(PresetInfoJsonTest, MissingPartsAndMissingMembersTakeDifferentDefaults) {
    const DefaultsCase cases[] = {
        {"only a version", R"({"schemaVersion": "1.00"})",
         [](const PresetInfoJson& p) {
             // Built while the hand-over type is still 5, as it was during the read. The texts can
             // be equal only because both presets took the same model type.
             PresetInfoJson fresh;
             EXPECT_EQ(const_cast<PresetInfoJson&>(p).GetJsonString(), fresh.GetJsonString());
         }},
        {"empty plotOption", R"({"plotOption": {}})",
         [](const PresetInfoJson& p) {
             // The default preset is different: its file form has isSort true and jointNum 1.
             // Getting false and 0 here shows that an object which is present but empty does not
             // fall back to the default preset.
             EXPECT_FALSE(p.PlotOption->IsSort);
             EXPECT_EQ(p.PlotOption->JointNum, 0);
             EXPECT_FALSE(p.PlotOption->IsSheetFeed);
             // The constructor of the plot options leaves its nested objects null, so code that
             // uses a preset read from a file cannot count on HeadMove or AutoCut being there.
             EXPECT_EQ(p.PlotOption->HeadMove, nullptr);
             EXPECT_EQ(p.PlotOption->AutoCut, nullptr);
             EXPECT_EQ(p.CutSetting->MarkSize, 10);  // other parts stay the default preset's
             EXPECT_NE(p.CutSetting->Tombo, nullptr);
         }},
        {"empty cutSetting", R"({"cutSetting": {}})",
         [](const PresetInfoJson& p) {
             // Here the constructor's own values are not all zero: magnification starts at 100,
             // copy count at 1 and copy margin at 10. Only the nested tiling and tombo objects are
             // left null.
             EXPECT_TRUE(p.CutSetting->IsSetCutSetting);
             EXPECT_EQ(p.CutSetting->WidthMagnification, 100);
             EXPECT_EQ(p.CutSetting->HeightCopyCount, 1);
             EXPECT_EQ(p.CutSetting->WidthCopyMargin, 10);
             EXPECT_TRUE(p.CutSetting->IsOriginLock);
             EXPECT_EQ(p.CutSetting->Tiling, nullptr);
             EXPECT_EQ(p.CutSetting->Tombo, nullptr);
         }},
        {"empty tiling and tombo", R"({"cutSetting": {"tiling": {}, "tombo": {}}})",
         [](const PresetInfoJson& p) {
             EXPECT_TRUE(p.CutSetting->Tiling->IsTileAllSelected);
             // Null, whereas the default preset holds an empty list. The search position below
             // differs in the same way: None here, but 5 in the default preset's file.
             EXPECT_EQ(p.CutSetting->Tiling->TileLineWidthTbl, nullptr);
             EXPECT_EQ(p.CutSetting->Tombo->TomboFirstSearchPos, Common::TomboSearchPos::None);
             EXPECT_EQ(p.CutSetting->Tombo->TomboDetectionType, Common::TomboDetectionType::Unset);
             EXPECT_TRUE(p.CutSetting->Tombo->IsTomboSizeAdjust);
             EXPECT_EQ(p.CutSetting->Tombo->TomboLayerName, std::optional<std::string>(""));
         }},
        {"empty favorite", R"({"favorite": {}})",
         [](const PresetInfoJson& p) {
             EXPECT_TRUE(p.Favorite->IsFavoriteSetting);
             EXPECT_EQ(p.Favorite->FavoriteConditionSelect, Common::ConditionSelectType::Unset);
             // Also null and not empty, so a loop over the rows has to test the pointer first.
             EXPECT_EQ(p.Favorite->FavoriteList, nullptr);
         }},
        {"empty nested plot options",
         R"({"plotOption": {"headMove": {}, "plotEdge": {}, "autoCut": {}, "longXDivitionCut": {}}})",
         [](const PresetInfoJson& p) {
             EXPECT_FALSE(p.PlotOption->HeadMove->IsHeadMove);
             // The default preset sets this point to MaxHeight; the bare class starts at Origin.
             // AutoCutSize differs likewise, with 0 here against 10 in the default preset.
             EXPECT_EQ(p.PlotOption->HeadMove->HeadMoveHeightPoint, Common::HeadMovePoint::Origin);
             EXPECT_EQ(p.PlotOption->PlotEdge->PlotEdgeProcType, Common::EdgeProcType::Unset);
             EXPECT_EQ(p.PlotOption->AutoCut->AutoCutSize, 0);
             EXPECT_FALSE(p.PlotOption->AutoCut->IsAutoCutDetailCut);
             EXPECT_EQ(p.PlotOption->LongXDivitionCut->LongXDivDivisionLeng, 0);
         }},
        {"empty preset", R"({"preset": {}})",
         [](const PresetInfoJson& p) {
             // The hand-over type is 5 during this case, yet the result is Type0. The hand-over
             // value goes into the default preset only, not into a preset block that the file
             // supplies without a model type.
             EXPECT_EQ(p.Preset->ModelType, Common::ModelType::Type0);
             EXPECT_EQ(p.Preset->FavoriteType, Common::PresetType::Unset);
         }},
        {"null parts", R"({"schemaVersion": null, "cutSetting": null, "plotOption": null})",
         [](const PresetInfoJson& p) {
             // An explicit null is not the same as a missing key: it replaces the default with
             // nothing and is written back as null. Leaving out cutSetting would have given the
             // default preset's object instead.
             EXPECT_EQ(p.FileVersion, std::nullopt);
             EXPECT_EQ(p.CutSetting, nullptr);
             EXPECT_EQ(p.PlotOption, nullptr);
             const auto doc = JsonAccess::Json::parse(const_cast<PresetInfoJson&>(p).GetJsonString());
             EXPECT_TRUE(doc.at("schemaVersion").is_null());
             EXPECT_TRUE(doc.at("cutSetting").is_null());
             EXPECT_TRUE(doc.at("plotOption").is_null());
         }},
        {"other case is another key", R"({"Preset": {"presetName": "x"}, "CutSetting": null})",
         [](const PresetInfoJson& p) {
             // The default preset's Color shows that the capitalised key did not touch the real
             // member; a preset block without favoriteType would have given Unset.
             EXPECT_EQ(p.Preset->FavoriteType, Common::PresetType::Color);
             EXPECT_NE(p.CutSetting, nullptr);
             // kept as a key of its own, written back after the members
             const auto doc = JsonAccess::Json::parse(const_cast<PresetInfoJson&>(p).GetJsonString());
             EXPECT_EQ(doc.at("Preset").at("presetName"), "x");
             EXPECT_TRUE(doc.at("CutSetting").is_null());
         }},
    };
    // Set before the loop because every read builds its defaults from it. A value other than 0 is
    // needed so that the empty preset case can tell Type0 from the hand-over type.
    SetHandOverModelType(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto preset = ReadText(c.text);
        ASSERT_NE(preset, nullptr);
        c.check(*preset);
    }
}

// One value changed in the golden default preset: either the read fails with one
// error line, or the value is written back in the given form.
struct ValueCase {
    // Searched as plain text, and only the first match is replaced, so it has to pick out the
    // intended member. The opening quote stops a match in the middle of a longer key.
    const char* from;
    // Replaces the matched text including its key, so it can also insert further members. The
    // tiling case uses this: it puts isTiling true ahead of the file's own isTiling false, and
    // false is the value read.
    const char* to;
    const char* pointer;  // where to look in the rewritten file; nullptr: the read fails
    // Parsed before it is compared, so spacing and key order do not matter. It is not used when
    // the read is expected to fail.
    const char* written;  // JSON of the value written back
};

TEST_F(PresetInfoJsonTest, ValueRulesOfTheMembers) {
    // A wrong JSON kind fails the read, as does 1.0 for an integer-coded choice. An unknown number
    // falls back to a value fixed for that member: colorMode 3 becomes 1, rotate 7 becomes 0,
    // tomboFirstSearchPos 9 becomes 5. Null depends on the member: rotate and sortType take their
    // fallback, texts and lists keep the null, and modelType, isJob, jointNum and
    // tomboFirstSearchPos fail. Measures such as jointNum accept fractions.
    const ValueCase cases[] = {
        {"\"rotate\": 0", "\"rotate\": \"1\"", nullptr, ""},
        {"\"rotate\": 0", "\"rotate\": 7", "/cutSetting/rotate", "0"},
        {"\"rotate\": 0", "\"rotate\": null", "/cutSetting/rotate", "0"},
        {"\"rotate\": 0", "\"rotate\": 3", "/cutSetting/rotate", "3"},
        {"\"modelType\": 5", "\"modelType\": null", nullptr, ""},
        {"\"modelType\": 5", "\"modelType\": 99", "/preset/modelType", "0"},
        {"\"modelType\": 5", "\"modelType\": 16", "/preset/modelType", "16"},
        {"\"tomboFirstSearchPos\": 5", "\"tomboFirstSearchPos\": null", nullptr, ""},
        {"\"tomboFirstSearchPos\": 5", "\"tomboFirstSearchPos\": 9", "/cutSetting/tombo/tomboFirstSearchPos", "5"},
        {"\"tomboContSearchPos\": 0", "\"tomboContSearchPos\": 0", "/cutSetting/tombo/tomboContSearchPos", "0"},
        {"\"teachingSearchPos\": 5", "\"teachingSearchPos\": 8", "/cutSetting/tombo/teachingSearchPos", "8"},
        {"\"tomboDetectionType\": 1", "\"tomboDetectionType\": null", "/cutSetting/tombo/tomboDetectionType", "1"},
        {"\"tomboDetectionType\": 1", "\"tomboDetectionType\": 0", "/cutSetting/tombo/tomboDetectionType", "0"},
        {"\"tomboLayerName\": \"\"", "\"tomboLayerName\": null", "/cutSetting/tombo/tomboLayerName", "null"},
        {"\"tomboLayerName\": \"\"", "\"tomboLayerName\": 3", nullptr, ""},
        {"\"teachingOffset\": 0", "\"teachingOffset\": 2.5", "/cutSetting/tombo/teachingOffset", "2.5"},
        {"\"isJob\": false", "\"isJob\": null", nullptr, ""},
        {"\"isJob\": false", "\"isJob\": 0", nullptr, ""},
        {"\"colorMode\": 1", "\"colorMode\": 2", "/preset/colorMode", "2"},
        {"\"colorMode\": 1", "\"colorMode\": 0", "/preset/colorMode", "1"},
        {"\"colorMode\": 1", "\"colorMode\": 3", "/preset/colorMode", "1"},
        {"\"colorMode\": 1", "\"colorMode\": null", "/preset/colorMode", "1"},
        {"\"favoriteType\": 1", "\"favoriteType\": null", "/preset/favoriteType", "1"},
        {"\"favoriteType\": 1", "\"favoriteType\": 2", "/preset/favoriteType", "2"},
        {"\"favoriteType\": 1", "\"favoriteType\": 9", "/preset/favoriteType", "1"},
        {"\"presetName\": \"\"", "\"presetName\": 4", nullptr, ""},
        {"\"favoriteList\": []", "\"favoriteList\": {}", nullptr, ""},
        {"\"favoriteList\": []", "\"favoriteList\": [null, {\"tool\": \"CT1\"}]", "/favorite/favoriteList",
         R"([null, {"layerId": "", "layerName": "", "fillColor": null, "strokeColor": null, "tool": "CT1", "condition": ""}])"},
        {"\"sortType\": 0", "\"sortType\": 1.0", nullptr, ""},
        {"\"sortType\": 0", "\"sortType\": 1.5", nullptr, ""},
        {"\"sortType\": 0", "\"sortType\": null", "/plotOption/sortType", "1"},
        {"\"plotEdgeProcType\": 1", "\"plotEdgeProcType\": null", "/plotOption/plotEdge/plotEdgeProcType", "1"},
        {"\"headMoveHeightPoint\": 1", "\"headMoveHeightPoint\": 2", "/plotOption/headMove/headMoveHeightPoint", "1"},
        {"\"headMoveWidthPoint\": 0", "\"headMoveWidthPoint\": 5", "/plotOption/headMove/headMoveWidthPoint", "0"},
        {"\"isSort\": true", "\"isSort\": null", nullptr, ""},
        {"\"jointNum\": 1", "\"jointNum\": null", nullptr, ""},
        {"\"jointNum\": 1", "\"jointNum\": 2.5", "/plotOption/jointNum", "2.5"},
        {"\"autoCutSize\": 10", "\"autoCutSize\": 10.5", "/plotOption/autoCut/autoCutSize", "10.5"},
        {"\"autoCutSize\": 10", "\"autoCutSize\": \"10\"", nullptr, ""},
        {"\"laserDpi\": \"\"", "\"laserDpi\": 600", nullptr, ""},
        {"\"laserDpi\": \"\"", "\"laserDpi\": \"600\"", "/plotCutCondition/laserDpi", "\"600\""},
        {"\"cutConditionPress\": 0", "\"cutConditionPress\": 12.5", "/plotCutCondition/cutConditionPress", "12.5"},
        {"\"laserFreq\": 0", "\"laserFreq\": 1000", "/plotCutCondition/laserFreq", "1000"},
        {"\"cutConditionType\": 0", "\"cutConditionType\": 12.5", nullptr, ""},
        {"\"cutConditionType\": 0", "\"cutConditionType\": 7", "/plotCutCondition/cutConditionType", "0"},
        {"\"idCutOutputFormat\": 0", "\"idCutOutputFormat\": null", "/plotCutCondition/idCutOutputFormat", "0"},
        {"\"widthOffset\": 0", "\"widthOffset\": \"0\"", nullptr, ""},
        {"\"widthCopyCount\": 1", "\"widthCopyCount\": 2.7", "/cutSetting/widthCopyCount", "2.7"},
        {"\"isFit\": false", "\"isFit\": 1", nullptr, ""},
        {"\"tileLineWidthTbl\": []", "\"tileLineWidthTbl\": [3, 1, 2]", "/cutSetting/tiling/tileLineWidthTbl",
         "[3, 1, 2]"},
        {"\"tileLineWidthTbl\": []", "\"tileLineWidthTbl\": [1, \"2\"]", nullptr, ""},
        {"\"tileLineWidthTbl\": []", "\"tileLineWidthTbl\": null", "/cutSetting/tiling/tileLineWidthTbl", "null"},
        {"\"tiling\": {", "\"tiling\": {\"unknown\": {\"a\": [1]}, \"isTiling\": true,", "/cutSetting/tiling/isTiling",
         "false"},  // the later duplicate wins, unknown keys are kept
        {"\"schemaVersion\": \"1.00\"", "\"schemaVersion\": \"0.90\"", "/schemaVersion", "\"0.90\""},
        {"\"softwareName\": \"Illustrator\"", "\"softwareName\": null", "/application/softwareName", "null"},
    };
    // Read once and copied for each case, so the changes do not add up and every case differs from
    // the golden file in one place only.
    const std::string golden = jsontest::ReadBytes(jsontest::Fixture("shared/preset_default_model5_app.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.to));
        std::string text = golden;
        const auto pos = text.find(c.from);
        // Reports a stale case and goes on with the next one. Without the check, replace() would
        // throw for npos and end the whole test.
        if (pos == std::string::npos) {
            ADD_FAILURE() << "fixture lacks " << c.from;
            continue;
        }
        text.replace(pos, std::string(c.from).size(), c.to);
        // The log grows over all cases of this test, so the count is taken just before the read
        // and only the difference is checked.
        const int errors = CountLevel("Error");
        auto preset = ReadText(text);
        // A failing read must return nullptr and log exactly one error line, not one per nested
        // object it passes through.
        if (!c.pointer) {
            EXPECT_EQ(preset, nullptr);
            EXPECT_EQ(CountLevel("Error"), errors + 1);
            continue;
        }
        ASSERT_NE(preset, nullptr);
        const auto doc = nlohmann::json::parse(preset->GetJsonString());
        EXPECT_EQ(doc.at(nlohmann::json::json_pointer(c.pointer)), nlohmann::json::parse(c.written));
        // Falling back to another value is silent: an unknown number such as modelType 99 is
        // replaced by 0 without an error line.
        EXPECT_EQ(CountLevel("Error"), errors);
    }
}

TEST_F(PresetInfoJsonTest, RotateGivenAsTextLogsOneErrorLine) {
    std::string text = jsontest::ReadBytes(jsontest::Fixture("shared/preset_default_model5_app.json"));
    // 11 is the length of the text being replaced, from the opening quote of the key up to and
    // including the 0.
    text.replace(text.find("\"rotate\": 0"), 11, "\"rotate\": \"1\"");
    EXPECT_EQ(ReadText(text), nullptr);
    const auto lines = LogLines();
    // Exactly two lines are expected, one information line and then the error. The ASSERT also
    // protects the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[Information]"), std::string::npos);
    EXPECT_NE(lines[1].find("[Error]"), std::string::npos);
    EXPECT_NE(lines[1].find("rotate"), std::string::npos);  // the error names the member
}

// The height point does not survive a round trip unchanged. The default preset holds MaxHeight in
// memory, the file gets 1, and 1 is read back as MaxWidth. Code that compares a preset in memory
// with one read from a file has to allow for this.
TEST_F(PresetInfoJsonTest, HeightPointTwoInMemoryIsWrittenAsOneAndReadAsOne) {
    PresetInfoJson preset;
    ASSERT_EQ(preset.PlotOption->HeadMove->HeadMoveHeightPoint, Common::HeadMovePoint::MaxHeight);
    ASSERT_TRUE(preset.WriteToJson(Work("p.json").string()));
    auto back = PresetInfoJson::ReadFromJson(Work("p.json").string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PlotOption->HeadMove->HeadMoveHeightPoint, Common::HeadMovePoint::MaxWidth);
}

}  // namespace
