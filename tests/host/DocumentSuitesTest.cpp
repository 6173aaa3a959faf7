// The document suites over an opened file: selection, layers, tags, styles
// with spot colours, and the checks every handle goes through.
#include <gtest/gtest.h>

#include "AIArt.h"
#include "AICustomColor.h"
#include "AIDocument.h"
#include "AILayer.h"
#include "AIPathStyle.h"
#include "AITag.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "support/TempDir.h"

namespace {

// Calls the host's suites through their function tables against an opened SVG document and checks
// both the results and the error codes for refused input. Each test gets its own host and freshly
// opened document, so layers, tags or colours changed in one test do not reach the next. Handles
// are reached from the top down: a layer by index, the layer's first art, then that art's first
// child, which is the path that tags and styles are applied to.
class DocumentSuites : public ::testing::Test {
  protected:
    // Runs after the member initialisers, so the suite pointers are fetched before a document is
    // open. A failed open is fatal here, and the test body is then skipped.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host_.openDocument(std::string(TRV_FIXTURES_DIR) + "/host/two-layers.svg", error)) << error;
    }
    // T is not derived from the name, so the caller must pair the struct type with its own name
    // and version constants.
    template <class T>
    const T* suite(const char* name, int32_t version) {
        return host_.suiteAs<T>(name, version);
    }
    // Declared ahead of the host so that it is constructed before it and destroyed after it.
    trvtest::TempHome home_;
    arthost::Host host_;
    // Initialisers run in declaration order and this one calls into host_, so the suite pointers
    // must stay below it.
    const AIArtSuite* art_ = suite<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    const AILayerSuite* layers_ = suite<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
};

TEST_F(DocumentSuites, SelectAllSkipsLockedLayersAndSelectionIsListedInTreeOrder) {
    host_.selectAll(true);
    AIArtHandle* arts = nullptr;
    int32_t count = 0;
    ASSERT_EQ(art_->GetSelectedArt(&arts, &count), kNoErr);
    ASSERT_EQ(count, 1) << "the \"Print\" layer is not editable";
    AILayerHandle layer = nullptr;
    ASSERT_EQ(art_->GetLayerOfArt(arts[0], &layer), kNoErr);
    char title[16];
    ASSERT_EQ(layers_->GetLayerTitle(layer, title, sizeof title), kNoErr);
    EXPECT_STREQ(title, "Cut");
    host_.selectAll(false);
    ASSERT_EQ(art_->GetSelectedArt(&arts, &count), kNoErr);
    EXPECT_EQ(count, 0);
}

TEST_F(DocumentSuites, LayersInsertAboveAndFindByTitle) {
    AILayerHandle top = nullptr, added = nullptr, found = nullptr;
    ASSERT_EQ(layers_->GetNthLayer(0, &top), kNoErr);
    ASSERT_EQ(layers_->InsertLayer(top, kPlaceAbove, &added), kNoErr);
    ASSERT_EQ(layers_->SetLayerTitle(added, "Cut Layer 1"), kNoErr);
    ASSERT_EQ(layers_->SetLayerPrinted(added, false), kNoErr);
    ASSERT_EQ(layers_->GetNthLayer(0, &found), kNoErr);
    EXPECT_EQ(found, added) << "above the topmost layer is the new top";
    ASSERT_EQ(layers_->GetLayerByTitle("Cut Layer 1", &found), kNoErr);
    EXPECT_EQ(found, added);
    EXPECT_EQ(layers_->GetLayerByTitle("Nothing", &found), kNotFoundErr);
    int32_t n = 0;
    ASSERT_EQ(layers_->CountLayers(&n), kNoErr);
    EXPECT_EQ(n, 3);
    // Indices start at zero: with three layers 0 to 2 are valid, and 3 is the first one past the
    // end.
    EXPECT_EQ(layers_->GetNthLayer(3, &found), kNotFoundErr);
    // "Cut Layer 1" needs 12 bytes with its terminator, so a buffer of 4 must give an error and
    // not a shortened title.
    char title[4];
    EXPECT_EQ(layers_->GetLayerTitle(added, title, sizeof title), kBufferTooSmallErr);
}

TEST_F(DocumentSuites, TagsSetTestGetAndRemove) {
    auto* tags = suite<AITagSuite>(kAITagSuite, kAITagSuiteVersion);
    AILayerHandle top = nullptr;
    AIArtHandle root = nullptr, path = nullptr;
    ASSERT_EQ(layers_->GetNthLayer(0, &top), kNoErr);
    ASSERT_EQ(art_->GetFirstArtOfLayer(top, &root), kNoErr);
    ASSERT_EQ(art_->GetArtFirstChild(root, &path), kNoErr);
    // No tag has been set yet, so this one came with the opened document.
    EXPECT_EQ(tags->TestTag(path, "kind"), kNoErr);
    EXPECT_EQ(tags->TestTag(path, "StartPoint"), kTagNotFoundErr);
    ASSERT_EQ(tags->SetTag(path, "StartPoint", kTagString, "3"), kNoErr);
    char value[8];
    ASSERT_EQ(tags->GetTag(path, "StartPoint", value, sizeof value), kNoErr);
    EXPECT_STREQ(value, "3");
    EXPECT_EQ(tags->SetTag(path, "Number", "integer", "3"), kBadParameterErr);
    ASSERT_EQ(tags->RemoveTag(path, "StartPoint"), kNoErr);
    EXPECT_EQ(tags->RemoveTag(path, "StartPoint"), kTagNotFoundErr);
    EXPECT_EQ(tags->GetTag(path, "StartPoint", value, sizeof value), kTagNotFoundErr);
}

TEST_F(DocumentSuites, PathStyleTakesOnlyTheDocumentsSpotColours) {
    auto* styles = suite<AIPathStyleSuite>(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
    auto* spots = suite<AICustomColorSuite>(kAICustomColorSuite, kAICustomColorSuiteVersion);
    AILayerHandle top = nullptr;
    AIArtHandle root = nullptr, path = nullptr;
    ASSERT_EQ(layers_->GetNthLayer(0, &top), kNoErr);
    ASSERT_EQ(art_->GetFirstArtOfLayer(top, &root), kNoErr);
    ASSERT_EQ(art_->GetArtFirstChild(root, &path), kNoErr);
    AIPathStyle style{};
    ASSERT_EQ(styles->GetPathStyle(path, &style), kNoErr);
    // The kind tells which member of the colour is meaningful, so it is checked before the custom
    // colour is read.
    ASSERT_EQ(style.stroke.color.kind, kCustomColor);
    char name[32];
    ASSERT_EQ(spots->GetCustomColorName(style.stroke.color.c.c.color, name, sizeof name), kNoErr);
    EXPECT_STREQ(name, "CutContour");

    AICustomColor red{};
    red.kind = kCustomThreeColor;
    red.c.rgb = {1, 0, 0};
    AICustomColorHandle h = nullptr;
    ASSERT_EQ(spots->NewCustomColor(&red, "Thru-cut", &h), kNoErr);
    // The refused call is handed the same h, which the style below still uses as the first
    // colour's handle, so a refusal must leave it alone.
    EXPECT_EQ(spots->NewCustomColor(&red, "Thru-cut", &h), kBadParameterErr) << "names are unique";
    style.fill.color.kind = kCustomColor;
    style.fill.color.c.c = {h, 0.5};
    style.fillPaint = true;
    ASSERT_EQ(styles->SetPathStyle(path, &style), kNoErr);
    // A non-null address that no suite handed out, so a mere null check would not catch it.
    int dummy = 0;
    style.fill.color.c.c.color = reinterpret_cast<AICustomColorHandle>(&dummy);
    EXPECT_EQ(styles->SetPathStyle(path, &style), kBadHandleErr);
    // Overwrites the local style, which still holds the bogus handle, so the comparison sees what
    // the path really kept.
    ASSERT_EQ(styles->GetPathStyle(path, &style), kNoErr);
    EXPECT_EQ(style.fill.color.c.c.color, h) << "a refused style changes nothing";

    // A valid handle to the wrong kind of art has its own error, distinct from that for a bad
    // handle.
    AIArtHandle group = nullptr;
    ASSERT_EQ(art_->NewArt(kGroupArt, kPlaceInsideOnTop, root, &group), kNoErr);
    EXPECT_EQ(styles->GetPathStyle(group, &style), kWrongArtTypeErr);
}

TEST_F(DocumentSuites, DocumentSettingsAndSavedState) {
    auto* docs = suite<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
    int16_t units = 0;
    ASSERT_EQ(docs->GetDocumentRulerUnits(&units), kNoErr);
    EXPECT_EQ(units, kMillimetersUnits);
    EXPECT_EQ(docs->SetDocumentRulerUnits(8), kBadParameterErr);
    ASSERT_EQ(docs->SetDocumentRulerUnits(kQUnits), kNoErr);
    for (const int16_t refused : {-1, 3}) EXPECT_EQ(docs->SetDocumentColorModel(refused), kBadParameterErr) << refused;
    ASSERT_EQ(docs->SetDocumentColorModel(kDocGrayColor), kNoErr);
    // Starts at a value the setter refuses, so a getter that wrote nothing would fail the
    // comparison.
    int16_t model = -1;
    ASSERT_EQ(docs->GetDocumentColorModel(&model), kNoErr);
    EXPECT_EQ(model, kDocGrayColor);
    AIBoolean saved = false;
    // Still reported as saved although the ruler units and colour model were set above; the new
    // path below is what clears it.
    ASSERT_EQ(docs->IsDocumentSaved(&saved), kNoErr);
    EXPECT_TRUE(saved);
    char path[1024];
    ASSERT_EQ(docs->GetDocumentFileSpecification(path, sizeof path), kNoErr);
    EXPECT_EQ(std::string(path), std::string(TRV_FIXTURES_DIR) + "/host/two-layers.svg");
    AIArtHandle p = nullptr;
    ASSERT_EQ(art_->NewArt(kPathArt, kPlaceAboveAll, nullptr, &p), kNoErr);
    ASSERT_EQ(docs->IsDocumentSaved(&saved), kNoErr);
    EXPECT_FALSE(saved) << "changed since opened";
}

}  // namespace
