// The layer list both deliverables write: the plug-in's file read, the
// application's form written, the model type taken from the hand-over data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Data/DataManager.h"
#include "JsonAccess/LayerListJson.h"
#include "support/TempDir.h"

using JsonAccess::Data::LayerListJson;

namespace {

// Checks how a layer list is read from a file, held in memory and written back. The fixture
// replaces the input file list in the shared DataManager with one of model type 7, the value a
// layer list falls back to when it has none of its own. Short JSON texts go through a temporary
// file because ReadFromJson takes a path. An empty pointer from it means the text was refused as a
// whole.
std::shared_ptr<LayerListJson> readText(const trvtest::TempDir& dir, const std::string& text) {
    const std::string path = (dir / "LayerList.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path, std::ios::binary) << text;
    return LayerListJson::ReadFromJson(path);
}

class LayerListJsonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // DataManager outlives the test, so the previous list is kept here and put back in
        // TearDown; otherwise later tests would see model type 7.
        handOver_ = Data::DataManager::Instance().InputFileList;
        auto input = std::make_shared<JsonAccess::Data::InputFileListJson>();
        // No case below writes 7 in its text, so a result of 7 can only be the fallback.
        input->ModelType = static_cast<Common::ModelType>(7);
        Data::DataManager::Instance().InputFileList = input;
    }
    void TearDown() override { Data::DataManager::Instance().InputFileList = handOver_; }

    trvtest::TempHome home_;
    trvtest::TempDir dir_;
    std::shared_ptr<JsonAccess::Data::InputFileListJson> handOver_;
};

TEST_F(LayerListJsonTest, ReadsThePlugInsFile) {
    auto list = LayerListJson::ReadFromJson(std::string(TRV_FIXTURES_DIR) + "/shared/LayerList.json");
    ASSERT_TRUE(list && list->LayerLists);
    EXPECT_EQ(Common::ToInt(list->ModelType), 4);
    EXPECT_EQ(list->Application->SoftwareName, "Illustrator");
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(list->LayerLists->size(), 3u);
    EXPECT_EQ((*list->LayerLists)[1]->LayerId, "L20261218101500125");
    EXPECT_EQ((*list->LayerLists)[1]->LayerName, "Crease / fold");
    EXPECT_EQ((*list->LayerLists)[2]->LayerName, "Schnitt \xC3\xA4");
}

TEST_F(LayerListJsonTest, ModelTypeValues) {
    struct Case {
        const char* text;
        bool readable;
        int modelType;
    };
    // An unknown number such as 40 is accepted and becomes 0, but a value of the wrong kind fails
    // the whole read, even 3.0 or 3e0. Key names are case-sensitive: in the last row both keys are
    // unknown, so the 5 is not checked and the fallback 7 applies.
    const Case cases[] = {
        {R"({"layerList": []})", true, 7},  // missing: the hand-over model type
        {R"({"modelType": 3})", true, 3},
        {R"({"modelType": 40})", true, 0},
        {R"({"modelType": null})", false, 0},
        {R"({"modelType": "3"})", false, 0},
        {R"({"modelType": 3.0})", false, 0},
        {R"({"modelType": 3e0})", false, 0},
        {R"({"ModelType": 3, "LayerLists": 5})", true, 7},
    };
    for (const auto& t : cases) {
        auto list = readText(dir_, t.text);
        ASSERT_EQ(static_cast<bool>(list), t.readable) << t.text;
        if (list) {
            EXPECT_EQ(Common::ToInt(list->ModelType), t.modelType) << t.text;
        }
    }
}

TEST_F(LayerListJsonTest, NullListStaysNullWhenWrittenBack) {
    auto list = readText(dir_, R"({"layerList": null})");
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->LayerLists);
    // A null list and an empty one are different states, and writing must not turn null into [].
    EXPECT_NE(list->GetJsonString().find("\"layerList\": null"), std::string::npos);
}

TEST_F(LayerListJsonTest, StampedConstructedListIsWrittenInOrder) {
    // Nothing here sets the model type: the 7 in the expected text comes from the hand-over data.
    // The constructor also supplies an empty LayerLists, so push_back works at once.
    LayerListJson list;
    list.Application = Data::DataManager::Instance().InputFileList->Application;
    auto layer = std::make_shared<JsonAccess::Data::LayerList>();
    layer->LayerId = "L20261218101500123";
    layer->LayerName = "Schnitt \xC3\xA4";
    list.LayerLists->push_back(layer);
    const std::string path = (dir_ / "LayerList.json").string();
    ASSERT_TRUE(list.WriteToJson(path));
    // Binary mode keeps line breaks untranslated, so the comparison below is byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string expected =
        "{\n  \"schemaVersion\": \"1.00\",\n  \"modelType\": 7,\n  \"application\": {\n"
        "    \"softwareName\": \"Ravlin\",\n    \"softwareVersion\": \"5.10.0\",\n"
        "    \"majorVersion\": \"5\",\n    \"minorVersion\": \"10\",\n"
        "    \"onlineVersion\": \"0\"\n  },\n  \"layerList\": [\n    {\n"
        "      \"layerId\": \"L20261218101500123\",\n"
        "      \"layerName\": \"Schnitt \xC3\xA4\"\n    }\n  ]\n}";
    EXPECT_EQ(text.str(), expected);
    auto back = LayerListJson::ReadFromJson(path);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back->LayerLists)[0]->LayerName, "Schnitt \xC3\xA4");
}

TEST_F(LayerListJsonTest, CloneIsSeparate) {
    JsonAccess::Data::LayerList layer;
    layer.LayerId = "L1";
    layer.LayerName = "Cut";
    auto clone = layer.Clone();
    // Changing the clone and then checking the original shows that they share no name; the
    // untouched id shows that the values were copied.
    clone->LayerName = "Other";
    EXPECT_EQ(layer.LayerName, "Cut");
    EXPECT_EQ(clone->LayerId, "L1");
}

}  // namespace
