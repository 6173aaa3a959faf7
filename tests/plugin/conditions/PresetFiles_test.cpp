// Preset, preset list and layer list files: the plug-in writes the shared
// fixtures byte for byte, reads Ravlin's forms of them to the same records,
// and keeps the reading rules for missing, mistyped and short members.
#include "PresetHostFixture.h"

#include "conditions/JsonFile.h"
#include "conditions/PresetJson.h"
#include "conditions/PresetListJson.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Sends preset, list and job records through the plug-in's JSON readers and writers and compares
// the outcome as raw text or member by member. Input is a shared fixture, a fixture with a piece
// of its text exchanged, or a short JSON text written to the temporary directory. OutputPresetJson
// is handed its record, while the list and job writers get just a path, so those tests fill
// g->Preset or g->Replot first. Several tests load repeatedly into one record on purpose, since
// what a load leaves untouched is part of what they check.
class PresetFiles : public PresetHostFixture {};

// Each file is loaded and written straight out again, so indentation, member order and number
// spelling must all match the fixture, not just the values.
TEST_F(PresetFiles, PluginFixturesReadAndWriteBackByteForByte) {
    struct Case {
        const char* file;
        int16_t currentType;
        const char* online;
    } cases[] = {
        {"preset_color_plugin.json", 5, "5.10.2"}, {"preset_layer_plugin.json", 5, "5.10.2"},
        {"replot_color_plugin.json", 5, "5.10.2"}, {"replot_layer_plugin.json", 5, "5.10.2"},
        {"PresetList.json", 5, "5.10.2"},          {"LayerList.json", 4, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Both globals are set before the load and the write because the expected bytes go with
        // them: LayerList.json is matched under type 4 and online version 3, the others under 5
        // and 5.10.2. They belong to the fixture's own Globals, so nothing carries over to another
        // test.
        g->Model.CurrentConditionType = c.currentType;
        std::strcpy(g->QVOnlineVer, c.online);
        const fs::path in = Shared(c.file), out = dir_ / c.file;
        const std::string name = c.file;
        // rfind with position 0 can match at the start alone, which makes it a prefix test. It is
        // case-sensitive, so PresetList.json does not match "preset_" and goes on to its own
        // branch.
        if (name.rfind("preset_", 0) == 0 || name.rfind("replot_", 0) == 0) {
            PresetSet preset;
            ASSERT_EQ(LoadPresetJson(in.c_str(), &preset), 0);
            ASSERT_EQ(OutputPresetJson(out.c_str(), &preset), 0);
        } else if (name == "PresetList.json") {
            // The list is loaded into g->Preset and not into a local, because the writer on the
            // next line takes no record.
            ASSERT_EQ(LoadPresetListJson(in.c_str(), &g->Preset.presetListSet), 0);
            ASSERT_EQ(OutputPresetListJson(out.c_str()), 0);
        } else {
            ASSERT_EQ(LoadLayerListJson(in.c_str(), &g->Preset.layerListSet), 0);
            ASSERT_EQ(OutputLayerListJson(out.c_str()), 0);
        }
        EXPECT_EQ(ReadAll(out), ReadAll(in));
    }
}

TEST_F(PresetFiles, RavlinsWrittenFormsReadToTheSameRecords) {
    for (const auto& [app, plugin] : {std::pair{"preset_color_app.json", "preset_color_plugin.json"},
                                      std::pair{"preset_layer_app.json", "preset_layer_plugin.json"}}) {
        SCOPED_TRACE(app);
        PresetSet fromApp, fromPlugin;
        ASSERT_EQ(LoadPresetJson(Shared(app).c_str(), &fromApp), 0);
        ASSERT_EQ(LoadPresetJson(Shared(plugin).c_str(), &fromPlugin), 0);
        // Serialising both records compares every member the writer puts out in one step, and a
        // mismatch prints as two readable texts.
        EXPECT_EQ(SerializeJson(PresetSetToJson(&fromApp)), SerializeJson(PresetSetToJson(&fromPlugin)));
    }
    PresetPresetListSet fromApp, fromPlugin;
    ASSERT_EQ(LoadPresetListJson(Shared("PresetList_app.json").c_str(), &fromApp), 0);
    ASSERT_EQ(LoadPresetListJson(Shared("PresetList.json").c_str(), &fromPlugin), 0);
    ASSERT_EQ(fromApp.presetList.size(), 2u);
    EXPECT_STREQ(fromApp.presetList[0].presetName, "Stickers \"A4\"");
    EXPECT_STREQ(fromApp.application.onlineVersion, fromPlugin.application.onlineVersion);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(fromApp.presetList[i].presetId, fromPlugin.presetList[i].presetId);
        EXPECT_EQ(fromApp.presetList[i].favoriteType, fromPlugin.presetList[i].favoriteType);
    }
}

TEST_F(PresetFiles, WrittenMembersFollowByteOrderAtEveryLevel) {
    PresetSet preset;
    // Favourites by colour are chosen here; both favourite lists are still empty, so the text
    // under test is that of a default record.
    preset.preset.favoriteType = kFavoriteByColor;
    const std::string text = SerializeJson(PresetSetToJson(&preset));
    const char* top[] = {"\"application\"", "\"cutSetting\"", "\"favorite\"",     "\"plotCutCondition\"",
                         "\"plotOption\"",  "\"preset\"",     "\"schemaVersion\""};
    size_t at = 0;
    for (const char* key : top) {
        // The line break and two spaces before the key tie the search to the outermost level; a
        // nested member of the same name is indented deeper and does not match. Since the text
        // opens with a brace, even the first key is found past position 0, and the strict
        // comparison holds from the start.
        const size_t found = text.find(std::string("\n  ") + key);
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GT(found, at) << key;
        at = found;
    }
    // One search covers two facts: cutSetting opens with heightCopyCount, and its members are
    // indented by four spaces.
    const size_t cut = text.find("\"cutSetting\": {\n    \"heightCopyCount\"");
    EXPECT_NE(cut, std::string::npos);
    EXPECT_LT(text.find("\"rotate\""), text.find("\"tiling\""));
    EXPECT_LT(text.find("\"tombo\""), text.find("\"unLockRatioCheck\""));
}

TEST_F(PresetFiles, FavouriteListFollowsTheFavouriteTypeAndWhatEntriesName) {
    // Both lists get an entry, and the colour entry has both a tool and a condition name. The text
    // that must be absent can then fail only through the choice the writer made, not because there
    // was nothing to write.
    PresetSet preset;
    PresetFavoriteListColor color;
    std::strcpy(color.toolName, "CT1");
    std::strcpy(color.conditionName, "Vinyl");
    preset.favorite.color.list = {color};
    PresetFavoriteListLayer layer;
    std::strcpy(layer.layerId, "L20261218103015124");
    preset.favorite.layer.list = {layer};
    struct Case {
        uint32_t type;
        uint16_t select;
        const char* mustHave;
        const char* mustLack;
        size_t entries;
    } cases[] = {
        {1, 2, "\"tool\": \"CT1\"", "\"condition\"", 1},    {1, 1, "\"condition\": \"Vinyl\"", "\"tool\"", 1},
        {1, 0, "\"condition\": \"Vinyl\"", "\"tool\"", 1},  // written, read back empty
        {2, 1, "\"layerId\"", "\"fillColor\"", 1},          {3, 1, "\"layerId\"", "\"fillColor\"", 1},
        {1, 3, "\"favoriteList\": []", "\"fillColor\"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " select " << c.select);
        preset.preset.favoriteType = c.type;
        preset.favorite.favoriteConditionSelect = c.select;
        const fs::path file = dir_ / "p.json";
        ASSERT_EQ(OutputPresetJson(file.c_str(), &preset), 0);
        const std::string text = ReadAll(file);
        EXPECT_NE(text.find(c.mustHave), std::string::npos) << text;
        EXPECT_EQ(text.find(c.mustLack), std::string::npos);
        // A new record for each case, so an entry read in an earlier case cannot be counted again.
        PresetSet back;
        ASSERT_EQ(LoadPresetJson(file.c_str(), &back), 0);
        // Type 1 reads colours; any other type reads layers.
        const size_t read = c.type == 1 ? back.favorite.color.list.size() : back.favorite.layer.list.size();
        EXPECT_EQ(read, c.entries);
        if (c.type == 1 && c.entries == 1) {
            const auto& e = back.favorite.color.list[0];
            // The kind read back equals the select value: 2 for a tool, 1 for a condition. With 0
            // the entry survives as a row, but with kind 0 and no name, although "Vinyl" stands in
            // the file.
            EXPECT_EQ(e.kind, c.select == 0 ? 0 : static_cast<int32_t>(c.select));
            if (c.select == 0) {
                EXPECT_STREQ(e.conditionName, "");
            }
        }
    }
}

// The layer fixture holds two favourite rows. Its type number is exchanged while the rows stay as
// they are, so type 1 has to read layer rows as colour entries, and 0 and 7 lie outside the types
// used in the test above. Neither the first load nor the rewrite may drop a row.
TEST_F(PresetFiles, ARewriteKeepsEveryFavouriteRowItRead) {
    const std::string base = ReadAll(Shared("preset_layer_plugin.json"));
    const std::string key = "\"favoriteType\": 2";
    // Checked up front because std::string::replace throws when it is given npos as a position.
    ASSERT_NE(base.find(key), std::string::npos);
    for (const char* type : {"0", "1", "2", "3", "7"}) {
        SCOPED_TRACE(std::string("type ") + type);
        std::string text = base;
        text.replace(text.find(key), key.size(), std::string("\"favoriteType\": ") + type);
        const fs::path in = dir_ / "in.json", out = dir_ / "out.json";
        WriteAll(in, text);
        PresetSet read, back;
        ASSERT_EQ(LoadPresetJson(in.c_str(), &read), 0);
        // The sum is compared because the type decides which of the two lists receives the rows.
        EXPECT_EQ(2u, read.favorite.color.list.size() + read.favorite.layer.list.size());
        ASSERT_EQ(OutputPresetJson(out.c_str(), &read), 0);
        ASSERT_EQ(LoadPresetJson(out.c_str(), &back), 0);
        EXPECT_EQ(SerializeJson(PresetSetToJson(&read)), SerializeJson(PresetSetToJson(&back)));
        // The text has a single favoriteList, so the sizes are compared as well to show that the
        // rows came back in the same list.
        EXPECT_EQ(read.favorite.layer.list.size(), back.favorite.layer.list.size());
        EXPECT_EQ(read.favorite.color.list.size(), back.favorite.color.list.size());
    }
}

TEST_F(PresetFiles, ReadingKeepsTheRulesForMissingMistypedAndShortMembers) {
    const std::string base = ReadAll(Shared("preset_color_plugin.json"));
    // Exchanges the first occurrence of a text in the fixture and writes the result to v.json.
    // Each call overwrites that file, so a variant must be loaded before the next is made. The
    // check inside is an EXPECT because ASSERT needs a function that returns void; if the text is
    // not found, the unchanged fixture is written and the test is already marked as failed.
    auto variant = [&](const std::string& from, const std::string& to) {
        std::string text = base;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        const fs::path file = dir_ / "v.json";
        WriteAll(file, text);
        return file;
    };
    PresetSet preset;
    // A number is not taken as a truth value: 1 in place of a boolean reads as false.
    ASSERT_EQ(LoadPresetJson(variant("\"isFit\": false", "\"isFit\": 1").c_str(), &preset), 0);
    EXPECT_FALSE(preset.cutSetting.isFit);
    // A number in quotes is not converted; it reads as 0.
    ASSERT_EQ(LoadPresetJson(variant("\"widthCopyCount\": 2", "\"widthCopyCount\": \"2\"").c_str(), &preset), 0);
    EXPECT_EQ(preset.cutSetting.widthCopyCount, 0);
    // Fractions are cut toward zero: -2.7 gives -2, where rounding would give -3.
    ASSERT_EQ(LoadPresetJson(variant("\"widthCopyCount\": 2", "\"widthCopyCount\": -2.7").c_str(), &preset), 0);
    EXPECT_EQ(preset.cutSetting.widthCopyCount, -2);
    // The member is a double, yet 0.1 must come back as the single-precision 0.1f, which is the
    // longer number the fixture spells out. A plain double 0.1 would not compare equal.
    ASSERT_EQ(LoadPresetJson(variant("\"markSize\": 0.10000000149011612", "\"markSize\": 0.1").c_str(), &preset), 0);
    EXPECT_EQ(preset.cutSetting.markSize, 0.1f);

    // Five table values replace the first five and keep the other fifteen.
    for (double& v : preset.cutSetting.tiling.tileLineWidthTbl) v = 7;
    const std::string table = base.substr(base.find("\"tileLineWidthTbl\": ["));
    const std::string shortTable = "\"tileLineWidthTbl\": [1, 2, \"x\", 4, 5]";
    // The replaced piece runs from the key to the first closing bracket, which ends the table. Of
    // the new values, index 1 reads as 2 and the text at index 2 as 0, while index 5 lies past the
    // short table and stays 7.
    ASSERT_EQ(LoadPresetJson(variant(table.substr(0, table.find(']') + 1), shortTable).c_str(), &preset), 0);
    EXPECT_EQ(preset.cutSetting.tiling.tileLineWidthTbl[1], 2.0f);
    EXPECT_EQ(preset.cutSetting.tiling.tileLineWidthTbl[2], 0.0f);
    EXPECT_EQ(preset.cutSetting.tiling.tileLineWidthTbl[5], 7.0f);

    // A block of the wrong kind gives defaults; a missing block fails and
    // leaves the record as it was.
    const std::string plotOption = base.substr(base.find("\"plotOption\": {"));
    // A line break, two spaces and a brace close the block at the outermost level; nested blocks
    // close deeper. Adding 4 takes in those four characters but not the comma, so the first
    // variant keeps the comma and the second removes it along with the block, and both remain
    // valid JSON.
    const std::string block = plotOption.substr(0, plotOption.find("\n  },") + 4);
    ASSERT_EQ(LoadPresetJson(variant(block, "\"plotOption\": []").c_str(), &preset), 0);
    EXPECT_FALSE(preset.plotOption.isSort);
    EXPECT_EQ(preset.plotOption.jointNum, 0);
    // A name that is not in the file shows whether the failed load wrote anything into the record.
    std::strcpy(preset.preset.presetName, "kept");
    EXPECT_EQ(LoadPresetJson(variant(block + ",", "").c_str(), &preset), kQVUnknownErr);
    EXPECT_STREQ(preset.preset.presetName, "kept");
    EXPECT_EQ(LoadPresetJson((dir_ / "missing.json").c_str(), &preset), kQVUnknownErr);
}

TEST_F(PresetFiles, ListsRefuseAWrongListKindOrAMissingModelTypeAndKeepEveryEntry) {
    auto file = [&](const std::string& text) {
        const fs::path p = dir_ / "l.json";
        WriteAll(p, text);
        return p;
    };
    const std::string head = R"({"schemaVersion": "1.00", "application": {}, )";
    PresetPresetListSet list;
    // One old entry is placed in the list; it must survive both refused files, one with an object
    // where the list belongs and one without modelType.
    list.presetList.resize(1);
    EXPECT_EQ(LoadPresetListJson(file(head + R"("modelType": 1, "presetList": {}})").c_str(), &list), kQVUnknownErr);
    EXPECT_EQ(LoadPresetListJson(file(head + R"("presetList": []})").c_str(), &list), kQVUnknownErr);
    EXPECT_EQ(list.presetList.size(), 1u);
    // Two entries share an id and the third is the number 7. All three are kept, so ids are not
    // made unique and an entry that is no object becomes one with an empty id. A size of 3 and not
    // 4 also shows that the old entry was replaced.
    ASSERT_EQ(LoadPresetListJson(file(head + R"("modelType": 1, "presetList": [
        {"presetId": "20261218103015123", "presetName": "A"},
        {"presetId": "20261218103015123", "presetName": "A", "favoriteType": 2}, 7]})")
                                     .c_str(),
                                 &list),
              0);
    ASSERT_EQ(list.presetList.size(), 3u);
    EXPECT_EQ(list.presetList[0].favoriteType, 0);
    EXPECT_EQ(list.presetList[1].favoriteType, 2);
    EXPECT_STREQ(list.presetList[2].presetId, "");

    // An empty list is written as [] on its key's line and reads back empty.
    g->Preset.layerListSet.layerList.clear();
    const fs::path out = dir_ / "LayerList.json";
    ASSERT_EQ(OutputLayerListJson(out.c_str()), 0);
    EXPECT_NE(ReadAll(out).find("\"layerList\": [],"), std::string::npos);
    PresetLayerListSet layers;
    // Two old entries make sure that the empty list comes from the file and not from a new record.
    layers.layerList.resize(2);
    ASSERT_EQ(LoadLayerListJson(out.c_str(), &layers), 0);
    EXPECT_TRUE(layers.layerList.empty());
}

TEST_F(PresetFiles, JobInformationWritesItsFourMembersAndReadsAWrongJobKindAsEmpty) {
    ReplotFileInfo& info = g->Replot.fileInfo;
    std::strcpy(info.modelName, "<kVRSeries>");
    std::strcpy(info.modelType, "VRType");
    // Quotes and a non-ASCII letter have to survive escaping on the way out and reading on the way
    // in.
    std::strcpy(info.fileName, "Sign \"A\" ä.svg");
    std::strcpy(info.filePath, "/home/user/Sign \"A\" ä.svg");
    std::strcpy(info.createdAt, "2026-12-18_10:30:15.123");
    const fs::path out = dir_ / "file_info.json";
    ASSERT_EQ(OutputReplotFileInfoJson(out.c_str()), 0);
    ReplotFileInfo back;
    ASSERT_EQ(LoadReplotFileInfoJson(out.c_str(), &back), 0);
    EXPECT_STREQ(back.filePath, info.filePath);
    EXPECT_STREQ(back.application.softwareVersion, "29.1.0");
    EXPECT_STREQ(back.modelType, "VRType");

    // The record still holds the names from the first load, so an empty fileName proves that the
    // mistyped job cleared it. The model block is read all the same.
    WriteAll(out, R"({"schemaVersion": "1.00", "application": {}, "model": {"name": "x"}, "job": "text"})");
    ASSERT_EQ(LoadReplotFileInfoJson(out.c_str(), &back), 0);
    EXPECT_STREQ(back.fileName, "");
    EXPECT_STREQ(back.modelName, "x");
    // Here the model block is absent: the load fails, and the "x" from the load before must still
    // be there.
    WriteAll(out, R"({"schemaVersion": "1.00", "application": {}, "job": {}})");
    EXPECT_EQ(LoadReplotFileInfoJson(out.c_str(), &back), kQVUnknownErr);
    EXPECT_STREQ(back.modelName, "x");
}

// A job keeps the lengths it was plotted with: each saved and read back
// compares exactly. A preset's lengths read back in single precision, as the
// preset application reads them.
TEST_F(PresetFiles, AJobsLengthsReadBackExactlyAndAPresetsInSinglePrecision) {
    const struct {
        const char* name;
        // A lambda without captures converts to a plain function pointer. Because it returns a
        // reference, one accessor serves both to set the length and to read it back.
        double& (*field)(PresetSet&);
    } lengths[] = {
        {"head-move width", [](PresetSet& p) -> double& { return p.plotOption.headMove.headMoveWidthLen; }},
        {"head-move height", [](PresetSet& p) -> double& { return p.plotOption.headMove.headMoveHeightLen; }},
        {"division length", [](PresetSet& p) -> double& { return p.plotOption.longXDivitionCut.longXDivDivisionLeng; }},
        {"cross-cut length",
         [](PresetSet& p) -> double& { return p.plotOption.longXDivitionCut.longXDivCrossCutLeng; }},
        {"width adder", [](PresetSet& p) -> double& { return p.plotOption.longXDivitionCut.longXDivWidthAdder; }},
        {"width offset", [](PresetSet& p) -> double& { return p.cutSetting.widthOffset; }},
        {"height copy margin", [](PresetSet& p) -> double& { return p.cutSetting.heightCopyMargin; }},
        {"frame margin", [](PresetSet& p) -> double& { return p.cutSetting.widthFrameMargin; }},
        {"mark size", [](PresetSet& p) -> double& { return p.cutSetting.markSize; }},
        {"tile overlap", [](PresetSet& p) -> double& { return p.cutSetting.tiling.tileOverlap; }},
        {"tile width", [](PresetSet& p) -> double& { return p.cutSetting.tiling.tileLineWidthTbl[7]; }},
        {"teaching offset", [](PresetSet& p) -> double& { return p.cutSetting.tombo.teachingOffset; }},
    };
    // A third has no exact form in either precision, and the two roundings differ: about
    // 0.33333333333333331 as a double and 0.3333333433 after a pass through float. A value such as
    // 0.5 would be the same in both and prove nothing.
    const double third = 1.0 / 3.0;
    for (const bool job : {true, false}) {
        PresetSet written;
        ASSERT_EQ(LoadPresetJson(Shared("preset_layer_plugin.json").c_str(), &written), 0);
        // This flag is the sole difference between the two rounds, so it alone accounts for the
        // different precision expected below.
        written.preset.isJob = job;
        for (const auto& l : lengths) l.field(written) = third;
        const fs::path out = dir_ / (job ? "job.json" : "preset.json");
        ASSERT_EQ(OutputPresetJson(out.c_str(), &written), 0);
        PresetSet read;
        ASSERT_EQ(LoadPresetJson(out.c_str(), &read), 0);
        for (const auto& l : lengths) {
            SCOPED_TRACE(std::string(job ? "job: " : "preset: ") + l.name);
            EXPECT_EQ(l.field(read), job ? third : static_cast<double>(static_cast<float>(third)));
        }
    }
}

}  // namespace
