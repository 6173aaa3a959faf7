// Make Preset Layers: the listed layers the document lacks, at the top in the
// list's order, once; exact titles; message 89 every time; a missing list.
#include "PresetHostFixture.h"

#include "conditions/PresetFolders.h"
#include "entry/Commands.h"
#include "core/Language.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs CreatePresetLayer on a list file placed at the path the plug-in itself works out, then
// reads the outcome from the host as layer titles and alert texts. WriteList supplies the input,
// Titles reads the document, and AlertTexts hands over the alerts and empties them. The document
// starts with a single layer, "Layer 1", which every expected title list includes.
class PresetLayers : public PresetHostFixture {
  protected:
    void SetUp() override {
        // The base comes first because the lines below write into the Globals it creates.
        PresetHostFixture::SetUp();
        std::strcpy(g->ModelTypeTable[0].TypeName, "VRType");
        std::strcpy(g->ModelTypeTable[0].ConditionName, "VR");
        g->Model.CurrentConditionType = 0;
        // Short texts stand for the two messages, so an alert can be recognised by comparing a
        // single word or two.
        SetLanguageTable({{"[CAUTION]", "<kPresetLayerCreateSuccessMsg>", "made"},
                          {"[ERROR]", "<kPresetLayerListNotFoundErrMsg>", "no list"}});
    }
    void TearDown() override {
        FreeLanguageTable();
        PresetHostFixture::TearDown();
    }
    // Names go into the JSON text as they are, so a caller escapes quotes itself. The id ends in
    // one digit made from the index, which allows for ten names at most.
    void WriteList(const std::vector<std::string>& names) {
        std::string path;
        // A failed ASSERT leaves this helper only; the calling test is marked as failed but runs
        // on.
        ASSERT_EQ(GetLayerListJsonFilePath(path), 0);
        fs::create_directories(fs::path(path).parent_path());
        std::string text = R"({"schemaVersion": "1.00", "application": {}, "modelType": 0, "layerList": [)";
        for (size_t i = 0; i < names.size(); ++i)
            text += (i ? "," : "") + std::string(R"({"layerId": "L2026121810301512)") + char('0' + i) +
                    R"(", "layerName": ")" + names[i] + "\"}";
        WriteAll(path, text + "]}");
    }
    std::vector<std::string> Titles() {
        int32_t count = 0;
        sAILayer->CountLayers(&count);
        std::vector<std::string> out;
        for (int32_t i = 0; i < count; ++i) {
            AILayerHandle layer = nullptr;
            char title[256] = {};
            sAILayer->GetNthLayer(i, &layer);
            sAILayer->GetLayerTitle(layer, title, sizeof title);
            out.push_back(title);
        }
        return out;
    }
    std::vector<std::string> AlertTexts() {
        std::vector<std::string> out;
        for (const auto& a : host_->alerts()) out.push_back(a.text);
        // Clearing after the read means that the next call reports just the alerts raised since.
        host_->clearAlerts();
        return out;
    }
};

TEST_F(PresetLayers, ListedLayersGoOnTopInListOrderOnce) {
    WriteList({"A", "B", R"(C \"ä\")"});  // JSON text: the title is C "ä"
    ASSERT_EQ(CreatePresetLayer(), 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B", "C \"ä\"", "Layer 1"}));
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"made"});
    AILayerHandle a = nullptr;
    ASSERT_EQ(sAILayer->GetNthLayer(0, &a), kNoErr);
    // Each flag starts as the opposite of what is expected, so a query that writes nothing makes
    // the test fail.
    AIBoolean visible = false, editable = false, printed = false, isTemplate = true;
    sAILayer->GetLayerVisible(a, &visible);
    sAILayer->GetLayerEditable(a, &editable);
    sAILayer->GetLayerPrinted(a, &printed);
    sAILayer->GetLayerIsTemplate(a, &isTemplate);
    EXPECT_TRUE(visible && editable && printed && !isTemplate);

    // The second run finds the three titles present and adds none, leaving four layers, but it
    // still reports success.
    ASSERT_EQ(CreatePresetLayer(), 0);
    EXPECT_EQ(Titles().size(), 4u);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"made"});
}

TEST_F(PresetLayers, TitlesAreComparedExactlyAndAnEmptyListMakesNothing) {
    // Differs from the document's own layer by the case of one letter, so it counts as absent and
    // is made.
    WriteList({"layer 1"});
    ASSERT_EQ(CreatePresetLayer(), 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"layer 1", "Layer 1"}));
    WriteList({});
    // Discards the alert of the first run, which was not read, so that the check below sees the
    // second run alone.
    host_->clearAlerts();
    ASSERT_EQ(CreatePresetLayer(), 0);
    EXPECT_EQ(Titles().size(), 2u);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"made"});
}

TEST_F(PresetLayers, AMissingOrUnreadableListIsAnErrorAndNothingIsMade) {
    // No list has been written in this test yet, which gives its own error code and the alert.
    EXPECT_EQ(CreatePresetLayer(), 28748);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"no list"});
    std::string path;
    ASSERT_EQ(GetLayerListJsonFilePath(path), 0);
    fs::create_directories(fs::path(path).parent_path());
    // The text breaks off inside the list. A file that exists but cannot be parsed returns a
    // different code from an absent one.
    WriteAll(path, "{\"layerList\": [");
    EXPECT_EQ(CreatePresetLayer(), 28682);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Layer 1"});
}

}  // namespace
