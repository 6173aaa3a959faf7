// "PresetList.json": the plug-in's form read, the application's order written,
// defaults from the hand-over data, and entry clones.
#include "JsonAccess/PresetNameListJson.h"

#include "Data/DataManager.h"
#include "JsonFileTestSupport.h"

namespace {

using JsonAccess::Data::PresetListInfo;
using JsonAccess::Data::PresetNameListJson;

// The hand-over type is fixed at 7, a number that no file in these tests uses. A 7 in a result
// therefore means the constructor's value was kept, and another number means it came from the
// file.
class PresetNameListJsonTest : public jsontest::LoggedTest {
  protected:
    void SetUp() override {
        LoggedTest::SetUp();
        saved_ = ::Data::DataManager::Instance().InputFileList->ModelType;
        ::Data::DataManager::Instance().InputFileList->ModelType = static_cast<Common::ModelType>(7);
    }
    void TearDown() override { ::Data::DataManager::Instance().InputFileList->ModelType = saved_; }
    // Returns nullptr when the read fails. The same file is overwritten on each call, so the cases
    // of a loop do not affect each other.
    std::shared_ptr<PresetNameListJson> ReadText(const std::string& text) {
        jsontest::WriteBytes(Work("PresetList.json"), text);
        return PresetNameListJson::ReadFromJson(Work("PresetList.json").string());
    }
    Common::ModelType saved_{};
};

TEST_F(PresetNameListJsonTest, PluginListReadsAndIsWrittenInTheApplicationsOrder) {
    auto list = PresetNameListJson::ReadFromJson(jsontest::Fixture("shared/PresetList.json"));
    ASSERT_NE(list, nullptr);
    // The file's 5 must win over the 7 that the constructor took from the hand-over data.
    EXPECT_EQ(static_cast<int>(list->ModelType), 5);
    EXPECT_EQ(list->Application->SoftwareName, std::optional<std::string>("Illustrator"));
    ASSERT_EQ(list->PresetLists->size(), 2u);
    EXPECT_EQ(list->PresetLists->at(0)->PresetName, std::optional<std::string>("Stickers \"A4\""));
    EXPECT_EQ(list->PresetLists->at(1)->PresetType, Common::PresetType::Layer);
    ASSERT_TRUE(list->WriteToJson(Work("PresetList.json").string()));
    // Compared as bytes, since key order is part of what is tested and a comparison of parsed
    // values could miss it.
    EXPECT_EQ(jsontest::ReadBytes(Work("PresetList.json")),
              jsontest::ReadBytes(jsontest::Fixture("shared/PresetList_app.json")));
}

TEST_F(PresetNameListJsonTest, MissingMembersKeepConstructorValues) {
    struct Case {
        const char* text;
        int modelType;
        std::size_t entries;
        // The expected id of the first entry, or nullptr when the list is expected to be empty;
        // the checks on the first entry are then skipped.
        const char* firstId;
        // The last case expects 1 because a favoriteType of null is read as 1, while a missing one
        // keeps the constructor's 0. Its PresetId differs in case from the real key, so the id
        // stays empty.
        int firstType;
    } cases[] = {
        {R"({"schemaVersion": "1.00", "presetList": []})", 7, 0, nullptr, 0},
        {R"({"presetList": [{"presetId": "1"}]})", 7, 1, "1", 0},
        {R"({"modelType": 2, "PresetList": [{"presetId": "x"}]})", 2, 0, nullptr, 0},
        {R"({"presetList": [{"PresetId": "x", "favoriteType": null}]})", 7, 1, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto list = ReadText(c.text);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(static_cast<int>(list->ModelType), c.modelType);
        // None of the texts has an application block, so this shows that the constructor creates
        // one with empty texts instead of leaving the pointer null.
        EXPECT_EQ(list->Application->SoftwareName, std::optional<std::string>(""));
        ASSERT_EQ(list->PresetLists->size(), c.entries);
        if (c.firstId) {
            EXPECT_EQ(list->PresetLists->at(0)->PresetID, std::optional<std::string>(c.firstId));
            EXPECT_EQ(static_cast<int>(list->PresetLists->at(0)->PresetType), c.firstType);
        }
    }
}

TEST_F(PresetNameListJsonTest, AbsentPartsAreWrittenAsNullAndAFreshEntryAsEmpty) {
    PresetNameListJson list;
    list.Application = nullptr;
    list.PresetLists->push_back(std::make_shared<PresetListInfo>());
    // The complete text is spelled out, which fixes the two-space indentation and the absence of a
    // line break at the end.
    EXPECT_EQ(
        list.GetJsonString(),
        "{\n  \"schemaVersion\": \"1.00\",\n  \"modelType\": 7,\n  \"application\": null,\n  \"presetList\": [\n"
        "    {\n      \"presetId\": \"\",\n      \"presetName\": \"\",\n      \"favoriteType\": 0\n    }\n  ]\n}");
    PresetNameListJson empty;
    // An empty list is written as brackets on one line, not as null.
    EXPECT_NE(empty.GetJsonString().find("\"presetList\": []"), std::string::npos);
}

TEST_F(PresetNameListJsonTest, WrongKindsFailTheRead) {
    for (const char* text : {R"({"presetList": "x"})", R"({"presetList": [{"presetId": 5}]})", R"({"modelType": null})",
                             R"({"application": []})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadText(text), nullptr);
    }
    // Four texts and four error lines in total, so each failed read logs exactly one.
    EXPECT_EQ(CountLevel("Error"), 4);
}

TEST_F(PresetNameListJsonTest, CloneIsIndependent) {
    PresetListInfo entry;
    entry.PresetID = "20261218103015123";
    entry.PresetName = "Original";
    entry.PresetType = Common::PresetType::Layer;
    auto clone = entry.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->PresetID, entry.PresetID);
    EXPECT_EQ(clone->PresetType, entry.PresetType);
    // Changing the clone's name must leave the entry alone, which would fail if Clone handed out
    // the same object.
    clone->PresetName = "Renamed";
    EXPECT_EQ(entry.PresetName, std::optional<std::string>("Original"));
}

// Reading builds the object first, with 7 from the hand-over data, and then applies the file's 3.
// The shared value must still be 7 afterwards, or every list created later would get the model
// type of the last file read.
TEST_F(PresetNameListJsonTest, ConstructingReadsTheHandOverModelTypeWithoutChangingIt) {
    auto list = ReadText(R"({"modelType": 3})");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<int>(list->ModelType), 3);
    EXPECT_EQ(static_cast<int>(::Data::DataManager::Instance().InputFileList->ModelType), 7);
    EXPECT_EQ(static_cast<int>(PresetNameListJson().ModelType), 7);
}

}  // namespace
