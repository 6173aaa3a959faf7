// Collection of a document's artwork into the layer and colour tables.
#include "plot/ArtControl.h"
#include "support/ReadFile.h"

#include "PlotHostFixture.h"
#include "core/Exception.h"
#include "core/HostMemory.h"
#include "plot/ArtSelector.h"
#include "plotdialogs/ArtView.h"

#include <gtest/gtest.h>

#include <ArtHostDocument.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects artwork from a host document into the layer and colour tables held in g, then checks
// entries, titles, counts, styles, cautions and clean-up. A typical test opens an SVG or draws
// paths, sets options in g, calls MakePathSet and reads the tables, whose records hold handles to
// copies on two work layers. DisposePathHandle then frees both tables and removes those layers, so
// tests that loop over cases call it before opening the next document. Options and queued answers
// must be in place before MakePathSet runs, because the collection acts on them.
class ArtCollectionTest : public PlotHostFixture {
  protected:
    // Disposal comes before the base teardown, while the document that holds the work layers is
    // still there. Its result is ignored, since a test may already have freed the tables or
    // cancelled the collection.
    void TearDown() override {
        DisposePathHandle();
        PlotHostFixture::TearDown();
    }
    // Returns copies of the titles in table order, so the list stays valid after the tables are
    // freed. An empty table gives an empty list, which lets a whole-vector comparison check count
    // and order at once.
    std::vector<std::string> LayerTitles() {
        std::vector<std::string> t;
        for (int16_t i = 0; i < g->LayerTableCount; ++i) t.push_back(g->LayerTable[i].title);
        return t;
    }
    // The text must match exactly; a match adds 1 and a mismatch 0. The count covers whatever
    // alerts the host has recorded, so tests that loop over cases call clearAlerts first.
    int CautionsShown(const std::string& tag) {
        int n = 0;
        for (const auto& a : host_->alerts()) n += a.text == tag;
        return n;
    }
};

TEST_F(ArtCollectionTest, TwoLayersAndTheirColours) {
    Open("collect-two-layers.svg");
    g->DispLayerOnly = true;
    ASSERT_EQ(MakePathSet(), 0);
    // Layer entries top to bottom; the path without paint is left out.
    EXPECT_EQ(LayerTitles(), (std::vector<std::string>{"Front", "Back"}));
    // Stops the test before the entries are indexed if the count is wrong; LayerTitles above only
    // reports a mismatch and carries on.
    ASSERT_EQ(g->LayerTableCount, 2);
    EXPECT_EQ(g->LayerTable[0].pathCount, 1);
    EXPECT_EQ(g->LayerTable[1].pathCount, 2);
    EXPECT_EQ(g->LayerTable[1].color.red, 0xffff);
    // A freshly collected entry is switched on, and the bounds check further down relies on that.
    EXPECT_EQ(g->LayerTable[0].on, 1);

    // One colour entry per fill and stroke pair: the CMYK fill (twice) and the gray stroke.
    ASSERT_EQ(g->ColorTableCount, 2);
    // The order of the two colour entries is not assumed. The CMYK one is searched for by its
    // title, and because the count is known to be 2, 1 - cmyk is the other: 0 gives 1 and 1 gives
    // 0.
    int cmyk = -1;
    for (int16_t i = 0; i < g->ColorTableCount; ++i)
        if (std::string(g->ColorTable[i].fillTitle) == "C=10 M=20 Y=30 K=40") cmyk = i;
    ASSERT_GE(cmyk, 0);
    // A paint that is absent still gets a title, the none message, so an entry can be recognised
    // by its pair of titles.
    EXPECT_STREQ(g->ColorTable[cmyk].strokeTitle, "<kNoneMsg>");
    EXPECT_EQ(g->ColorTable[cmyk].pathCount, 2);
    EXPECT_STREQ(g->ColorTable[1 - cmyk].strokeTitle, "Gray=100");

    // Every collected path knows its twin on the other work layer, and was thinned.
    for (int16_t i = 0; i < g->LayerTableCount; ++i)
        for (int32_t p = 0; p < g->LayerTable[i].pathCount; ++p) {
            // The record holds no style itself; PathStyleOf finds it among the styles of the entry
            // that owns the record, so the two must be passed together.
            const PathTableFormat& rec = g->LayerTable[i].paths[p];
            EXPECT_NE(rec.twin, nullptr);
            EXPECT_DOUBLE_EQ(PathStyleOf(g->LayerTable[i].styles, g->LayerTable[i].styleCount, rec).stroke.width,
                             0.001);
        }

    // The plot bounds cover the entries that are on.
    g->Separation = 1;
    // Separation 1 selects the layer table. GetPlotArtBounds returns 1 when it found something to
    // measure, and 0 for empty tables as DocumentWithoutArtGivesEmptyTables shows.
    AIRealRect r{};
    ASSERT_EQ(GetPlotArtBounds(&r), 1);
    EXPECT_DOUBLE_EQ(r.left, 10);
    EXPECT_DOUBLE_EQ(r.right, 90);

    // Nothing stays selected, and the work layers go with the tables.
    EXPECT_EQ(GetSelectedPathCount(), 0);
    // The 4 layers are the document's own two plus the layer and colour work layers; disposal
    // takes the last two away again, which leaves 2.
    int32_t layers = 0;
    sAILayer->CountLayers(&layers);
    EXPECT_EQ(layers, 4);
    ASSERT_EQ(DisposePathHandle(), 0);
    sAILayer->CountLayers(&layers);
    EXPECT_EQ(layers, 2);
}

TEST_F(ArtCollectionTest, HiddenLayerFollowsTheSetting) {
    const struct {
        bool displayedOnly;
        std::vector<std::string> titles;
    } cases[] = {{true, {"Shown"}}, {false, {"Shown", "Hidden"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.displayedOnly);
        // Opened afresh for each case because the collection changes the document: with
        // displayedOnly set the hidden layer is deleted, otherwise it is shown. A second run on
        // the same document would not start from a hidden layer.
        Open("collect-hidden-layer.svg");
        g->DispLayerOnly = c.displayedOnly;
        ASSERT_EQ(MakePathSet(), 0);
        EXPECT_EQ(LayerTitles(), c.titles);
        // The records point at art in the open document, so they are released before the next pass
        // opens another one.
        ASSERT_EQ(DisposePathHandle(), 0);
    }
}

TEST_F(ArtCollectionTest, OpenPathsAndTheirCaution) {
    Open("collect-open-paths.svg");
    // Turns on the open path caution. Its question appears during MakePathSet, so the option has
    // to be set first.
    g->OpenPath = true;
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_EQ(g->LayerTableCount, 1);
    // A fatal check, because the loop below indexes three records without looking at pathCount
    // again.
    ASSERT_EQ(g->LayerTable[0].pathCount, 3);  // open paths are still collected
    // The path whose ends coincide was closed in the document, so its copy is closed.
    int closedCount = 0;
    for (int32_t p = 0; p < 3; ++p) {
        AIBoolean closed = false;
        ASSERT_EQ(sAIPath->GetPathClosed(g->LayerTable[0].paths[p].art, &closed), kNoErr);
        closedCount += closed;
    }
    EXPECT_EQ(closedCount, 1);
    // The two paths whose ends are 0.01 pt apart raise the caution once.
    EXPECT_EQ(CautionsShown("<kOpenPathMsg>"), 1);
}

TEST_F(ArtCollectionTest, CancelledCautionLeavesSilently) {
    Open("collect-open-paths.svg");
    g->OpenPath = true;
    // Queues "no" as the answer to the question raised inside MakePathSet. The refusal comes back
    // as kQVUserCanceledErr, and TearDown clears up whatever the interrupted collection left.
    host_->queueYesNo(false);
    EXPECT_EQ(MakePathSet(), kQVUserCanceledErr);
}

TEST_F(ArtCollectionTest, StrokeCautionOnceUnlessItIsOff) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Without this, the caution from the first pass, where the option is on, could still be
        // counted in the second, which expects none.
        host_->clearAlerts();
        Open("collect-two-layers.svg");
        g->LineWidth = on;
        ASSERT_EQ(MakePathSet(), 0);
        EXPECT_EQ(CautionsShown("<kLineWidthMsg>"), on ? 1 : 0);
        ASSERT_EQ(DisposePathHandle(), 0);
    }
}

TEST_F(ArtCollectionTest, WeedingLinesAndFramesNeverRaiseTheStrokeCaution) {
    Open("collect-tagged-strokes.svg");
    // Both cautions are enabled, so their absence below comes from the kind of path and not from
    // the settings. The path count of 2 shows that the strokes were collected rather than skipped.
    g->LineWidth = true;
    g->OpenPath = true;
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_EQ(g->LayerTableCount, 1);
    EXPECT_EQ(g->LayerTable[0].pathCount, 2);
    EXPECT_EQ(CautionsShown("<kLineWidthMsg>"), 0);
    EXPECT_EQ(CautionsShown("<kOpenPathMsg>"), 0);  // the open weeding line too
}

TEST_F(ArtCollectionTest, BothTablesAreFreedWhenAWorkLayerIsAlreadyGone) {
    Open("collect-two-layers.svg");
    ASSERT_EQ(MakePathSet(), 0);
    // Deleting one work layer by hand makes disposal meet a failure partway. It must report the
    // error and yet finish the rest: both table pointers and the colour work layer end up null.
    ASSERT_EQ(sAILayer->DeleteLayer(static_cast<AILayerHandle>(g->LayerWorkLayer)), kNoErr);
    EXPECT_NE(DisposePathHandle(), 0);
    EXPECT_EQ(g->LayerTable, nullptr);
    EXPECT_EQ(g->ColorTable, nullptr);
    EXPECT_EQ(g->ColorWorkLayer, nullptr);
    // Four layers existed after the collection; one went by hand and one through
    // DisposePathHandle, which leaves the document's own 2.
    int32_t layers = 0;
    sAILayer->CountLayers(&layers);
    EXPECT_EQ(layers, 2) << "the colour work layer is removed too";
}

TEST_F(ArtCollectionTest, DocumentWithoutArtGivesEmptyTables) {
    // No file is opened here, so the collection runs on the fixture's initial document. Finding
    // nothing counts as success with two empty tables, not as an error.
    ASSERT_EQ(MakePathSet(), 0);
    EXPECT_EQ(g->LayerTableCount, 0);
    EXPECT_EQ(g->ColorTableCount, 0);
    // The rectangle starts at 1 so that the check for 0 proves GetPlotArtBounds resets it even
    // when it returns 0.
    AIRealRect r{1, 1, 1, 1};
    g->Separation = 1;
    EXPECT_EQ(GetPlotArtBounds(&r), 0);
    EXPECT_EQ(r.left, 0);
}

}  // namespace

namespace {

// Anchors of every path of the test-plot entry, in path order.
std::vector<std::vector<std::pair<double, double>>> TestShapes() {
    // Reads entry 0 without checking that it exists, so callers must first assert that the layer
    // table has an entry.
    std::vector<std::vector<std::pair<double, double>>> shapes;
    for (int32_t p = 0; p < g->LayerTable[0].pathCount; ++p) {
        AIArtHandle art = g->LayerTable[0].paths[p].art;
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(art, &n);
        // The segment count is asked for first, so the buffer has exactly the size GetPathSegments
        // fills.
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        sAIPath->GetPathSegments(art, 0, n, s.data());
        std::vector<std::pair<double, double>> anchors;
        // Only anchor points are kept; direction points and corner flags play no part in the shape
        // comparison.
        for (const auto& seg : s) anchors.emplace_back(seg.p.h, seg.p.v);
        shapes.push_back(anchors);
    }
    return shapes;
}

TEST_F(ArtCollectionTest, TestPlotShapes) {
    using Shape = std::vector<std::pair<double, double>>;
    const struct {
        const char* type;
        uint8_t direction;
        std::vector<Shape> shapes;
    } cases[] = {
        {"<kTestPlotFillTypeRadio>", 1, {{{0, 0}, {0, -20}, {30, -20}, {30, 0}}}},
        // Each line is placed on top of the one before, so the table lists the last line first.
        {"<kTestPlotLineTypeRadio>", 1, {{{0, -5}, {0, -6}, {50, -6}, {50, -5}}, {{0, 0}, {0, -1}, {50, -1}, {50, 0}}}},
        {"<kTestPlotLineTypeRadio>", 0, {{{5, 0}, {5, -50}, {6, -50}, {6, 0}}, {{0, 0}, {0, -50}, {1, -50}, {1, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << int(c.direction));
        std::snprintf(g->TestPlotType, sizeof g->TestPlotType, "%s", c.type);
        g->TestPlotWidth = 30;
        g->TestPlotHeight = 20;
        g->TestPlotSize = 50;
        g->TestPlotPitch = 5;
        // Set to the other value on each pass, since the previous one left it at 1; the check
        // below thus proves that MakeTestPlotPath itself switches to the layer table.
        g->Separation = 0;
        ASSERT_EQ(MakeTestPlotPath(c.direction), 0);
        EXPECT_EQ(g->Separation, 1);
        ASSERT_EQ(g->LayerTableCount, 1);
        EXPECT_STREQ(g->LayerTable[0].title, "TestPlot");
        // Compares point for point, so the starting corner and the direction in which the outline
        // runs matter as well as its position.
        EXPECT_EQ(TestShapes(), c.shapes);
        AIPathStyle style{};
        ASSERT_EQ(
            static_cast<const AIPathStyleSuite*>(sAIPathStyle)->GetPathStyle(g->LayerTable[0].paths[0].art, &style),
            kNoErr);
        // Test shapes are outlines to be cut: stroked in gray and not filled.
        EXPECT_FALSE(style.fillPaint);
        EXPECT_TRUE(style.strokePaint);
        EXPECT_EQ(style.stroke.color.kind, kGrayColor);
        ASSERT_EQ(DisposePathHandle(), 0);
    }
}

}  // namespace

namespace {

// Left edges of the collected paths of the only layer entry, in order.
std::vector<double> CollectedLefts() {
    std::vector<double> lefts;
    // Anything but a single entry gives an empty list, so a wrong table shows up as a failed
    // comparison instead of a read outside it.
    if (g->LayerTableCount != 1) return lefts;
    for (int32_t p = 0; p < g->LayerTable[0].pathCount; ++p) lefts.push_back(g->LayerTable[0].paths[p].left);
    // Sorting makes the comparison independent of the stacking order of the paths.
    std::sort(lefts.begin(), lefts.end());
    return lefts;
}

TEST_F(ArtCollectionTest, WhatIsLeftOutAndWhatIsPreparedFirst) {
    const struct {
        bool displayedOnly;
        std::vector<double> lefts;
    } cases[] = {
        // The compound of two members, the locked path (unlocked first) and the hidden one (shown first).
        {false, {50, 52, 90, 110}},
        // Hidden art stays out when only what is displayed is plotted.
        {true, {50, 52, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.displayedOnly);
        // Reopened for each case because the first pass unlocks and shows art in the document,
        // which would hide the difference the second pass looks for.
        Open("collect-skipped.svg");
        g->DispLayerOnly = c.displayedOnly;
        ASSERT_EQ(MakePathSet(), 0);
        // The left edge identifies a path: 110 is the hidden one, missing from the second list,
        // while the compound's members count as two separate paths.
        EXPECT_EQ(CollectedLefts(), c.lefts);
        ASSERT_EQ(DisposePathHandle(), 0);
    }
}

}  // namespace

namespace {

TEST_F(ArtCollectionTest, UnpaintedFillColoursStillSeparateColourEntries) {
    const auto* styles = static_cast<const AIPathStyleSuite*>(sAIPathStyle);
    AIArtHandle root = Root(0);
    // The first fill differs from the other two, which are equal. None of them is painted, yet the
    // entries must split 1 and 2.
    const double fills[][4] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        AIArtHandle path = nullptr;
        ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, root, &path), kNoErr);
        // Places the triangles at 0, 20 and 40, each 10 wide, so they do not touch.
        const double x = 20.0 * i;
        const AIPathSegment s[3] = {{{x, 0}, {x, 0}, {x, 0}, 1},
                                    {{x + 10, 0}, {x + 10, 0}, {x + 10, 0}, 1},
                                    {{x + 10, 10}, {x + 10, 10}, {x + 10, 10}, 1}};
        ASSERT_EQ(sAIPath->InsertPathSegments(path, 0, 3, s), kNoErr);
        ASSERT_EQ(sAIPath->SetPathClosed(path, true), kNoErr);
        AIPathStyle style{};
        // The style is read before it is changed, so fields not set below keep the values the new
        // path came with.
        ASSERT_EQ(styles->GetPathStyle(path, &style), kNoErr);
        // Switches the paint off but still stores a colour beneath it; that stored colour is what
        // has to keep the entries apart.
        style.fillPaint = false;
        style.fill.color.kind = kFourColor;
        style.fill.color.c.f = {fills[i][0], fills[i][1], fills[i][2], fills[i][3]};
        style.strokePaint = true;
        style.stroke.color.kind = kGrayColor;
        style.stroke.color.c.g.gray = 1;
        ASSERT_EQ(styles->SetPathStyle(path, &style), kNoErr);
    }
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_EQ(g->ColorTableCount, 2);
    // The sum is checked because the order of the two entries is not assumed: 1 + 2 and 2 + 1 are
    // both right.
    EXPECT_EQ(g->ColorTable[0].pathCount + g->ColorTable[1].pathCount, 3);
    // Both entries carry the same fill title, so titles alone cannot tell these colour entries
    // apart.
    EXPECT_STREQ(g->ColorTable[0].fillTitle, "<kNoneMsg>");
    EXPECT_STREQ(g->ColorTable[1].fillTitle, "<kNoneMsg>");
}

}  // namespace

namespace {

// The colour entry whose fill and stroke titles are the given ones, or -1.
int ColorEntry(const char* fill, const char* stroke) {
    // Both titles must match. Where two entries share the same pair of titles, the first one is
    // returned.
    for (int16_t i = 0; i < g->ColorTableCount; ++i)
        if (std::string(g->ColorTable[i].fillTitle) == fill && std::string(g->ColorTable[i].strokeTitle) == stroke)
            return i;
    return -1;
}

TEST_F(ArtCollectionTest, LockedAndTemplateLayersGroupsClippingAndEveryPaint) {
    Open("collect-every-kind.svg");
    ASSERT_EQ(MakePathSet(), 0);
    EXPECT_EQ(LayerTitles(), (std::vector<std::string>{"Locked", "Template", "Clip"}));
    ASSERT_EQ(g->LayerTableCount, 3);
    EXPECT_EQ(g->LayerTable[0].pathCount, 2);  // one of them two groups deep
    EXPECT_EQ(g->LayerTable[1].pathCount, 1);
    EXPECT_EQ(g->LayerTable[2].pathCount, 3);  // the clipping path and both members of the compound

    // The path counts add up to 6, as do the layer counts 2 + 1 + 3 above: a collected path
    // appears once in the layer table and once in the colour table.
    const struct {
        const char* fill;
        const char* stroke;
        int32_t paths;
    } colours[] = {
        {"Gray=50", "<kNoneMsg>", 1},  {"<kNoneMsg>", "R=255 G=128 B=0", 1},     {"CutContour", "<kNoneMsg>", 1},
        {"<kNoneMsg>", "Gray=100", 1}, {"C=10 M=20 Y=30 K=40", "<kNoneMsg>", 2},
    };
    // Together with the loop, which finds each of the five distinct pairs, the equal count rules
    // out additional entries.
    EXPECT_EQ(g->ColorTableCount, static_cast<int16_t>(std::size(colours)));
    for (const auto& c : colours) {
        SCOPED_TRACE(testing::Message() << c.fill << " / " << c.stroke);
        const int i = ColorEntry(c.fill, c.stroke);
        // ColorEntry returns -1 when nothing matches, so the test must stop here before that is
        // used as an index.
        ASSERT_GE(i, 0);
        EXPECT_EQ(g->ColorTable[i].pathCount, c.paths);
    }

    // The copies of the clipping path no longer clip; the original still does.
    const auto* styles = static_cast<const AIPathStyleSuite*>(sAIPathStyle);
    const int clip = ColorEntry("<kNoneMsg>", "Gray=100");
    ASSERT_GE(clip, 0);
    const PathTableFormat& record = g->ColorTable[clip].paths[0];
    // The record's art and its twin are the copies on the two work layers, and both must have lost
    // the clip flag.
    for (AIArtHandle copy : {record.art, record.twin}) {
        ASSERT_NE(copy, nullptr);
        AIPathStyle style{};
        ASSERT_EQ(styles->GetPathStyle(copy, &style), kNoErr);
        EXPECT_FALSE(style.clip);
    }
    AIArtHandle group = nullptr, original = nullptr;
    ASSERT_EQ(sAIArt->GetArtFirstChild(Root(2), &group), kNoErr);
    ASSERT_EQ(sAIArt->GetArtFirstChild(group, &original), kNoErr);
    // Walks the group's children until the first path. GetArtSibling overwrites the handle it is
    // given, so reaching the end leaves null, which the assertion after the loop catches.
    for (int16_t type = 0; original != nullptr; sAIArt->GetArtSibling(original, &original)) {
        ASSERT_EQ(sAIArt->GetArtType(original, &type), kNoErr);
        if (type == kPathArt) break;
    }
    ASSERT_NE(original, nullptr);
    AIPathStyle style{};
    ASSERT_EQ(styles->GetPathStyle(original, &style), kNoErr);
    EXPECT_TRUE(style.clip);
}

TEST_F(ArtCollectionTest, OpenPathCautionOnlyWhenTheEndsDiffer) {
    const struct {
        const char* fixture;
        int32_t paths;
        int closed;
        int cautions;
    } cases[] = {
        {"collect-closed-ends.svg", 1, 1, 0},  // ends on the same point: closed, no caution
        {"collect-open-paths.svg", 3, 1, 1},   // two paths 0.01 pt short: one caution
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        host_->clearAlerts();
        Open(c.fixture);
        g->OpenPath = true;
        ASSERT_EQ(MakePathSet(), 0);
        ASSERT_EQ(g->LayerTableCount, 1);
        // Fatal because the loop below takes its limit from the case, not from the table.
        ASSERT_EQ(g->LayerTable[0].pathCount, c.paths);
        int closed = 0;
        for (int32_t p = 0; p < c.paths; ++p) {
            AIBoolean isClosed = false;
            ASSERT_EQ(sAIPath->GetPathClosed(g->LayerTable[0].paths[p].art, &isClosed), kNoErr);
            closed += isClosed;
        }
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(CautionsShown("<kOpenPathMsg>"), c.cautions);
        ASSERT_EQ(DisposePathHandle(), 0);
    }
}

// The plot dialog frees the tables and undoes the collection when it closes:
// the document saved afterwards is the document as it was opened, whatever the
// collection unlocked, showed, deleted or closed, and also when it was cancelled.
TEST_F(ArtCollectionTest, UndoAfterCollectionGivesTheSameSvg) {
    const struct {
        const char* fixture;
        bool displayedOnly;
        bool cancel;
        int32_t result;
    } cases[] = {
        {"collect-two-layers.svg", false, false, 0},
        {"collect-hidden-layer.svg", true, false, 0},   // the hidden layer is deleted
        {"collect-hidden-layer.svg", false, false, 0},  // the hidden layer is shown
        {"collect-skipped.svg", false, false, 0},       // locked and hidden art
        {"collect-every-kind.svg", false, false, 0},    // locked layer, clipping copies
        {"collect-closed-ends.svg", false, false, 0},   // a path closed in place
        {"collect-open-paths.svg", false, true, kQVUserCanceledErr},
    };
    // One directory serves all cases; before.svg and after.svg are written anew in each pass.
    trvtest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixture << " displayed only " << c.displayedOnly);
        Open(c.fixture);
        std::string error;
        const auto before = dir / "before.svg", after = dir / "after.svg";
        ASSERT_TRUE(host_->saveDocument(before, error)) << error;

        arthost::Document* doc = host_->document();
        // Taken after the first save and before the options are set, so restoring it brings back
        // exactly the state that before.svg describes.
        const arthost::DocumentSnapshot undo = doc->snapshot();
        g->DispLayerOnly = c.displayedOnly;
        // On for every case, so that paths with coinciding ends are closed in place and the
        // cancelled case gets a question to refuse.
        g->OpenPath = true;
        if (c.cancel) host_->queueYesNo(false);
        EXPECT_EQ(MakePathSet(), c.result);
        // Without a difference here, the final comparison would prove nothing, since an untouched
        // document also matches itself. The cancelled collection has to leave changes too.
        EXPECT_NE(arthost::writeSvgDocument(*doc), trvtest::ReadFile(before)) << "the collection changes the document";
        // Disposal works on the document as the collection left it, with its work layers present,
        // so it precedes the restore. It must succeed after a cancelled collection as well.
        ASSERT_EQ(DisposePathHandle(), 0);
        doc->restore(undo);

        ASSERT_TRUE(host_->saveDocument(after, error)) << error;
        EXPECT_EQ(trvtest::ReadFile(after), trvtest::ReadFile(before));
    }
}

}  // namespace

namespace {

// The suite pointer is stored without its type; this keeps the cast in one place for the helpers
// and tests below.
const AIPathStyleSuite* Styles() { return static_cast<const AIPathStyleSuite*>(sAIPathStyle); }

// Uses EXPECT because a fatal assertion can only return from a void function. If the read fails,
// the caller gets the zeroed style along with the recorded failure.
AIPathStyle StyleOfArt(AIArtHandle art) {
    AIPathStyle style{};
    EXPECT_EQ(Styles()->GetPathStyle(art, &style), kNoErr);
    return style;
}

// What the plot writes back and draws of a style.
void ExpectSameStyle(const AIPathStyle& got, const AIPathStyle& want) {
    // Values are compared exactly. Of the stroke colour only kind and gray are checked, which is
    // enough for the gray-stroked squares these tests draw.
    EXPECT_EQ(got.fillPaint, want.fillPaint);
    EXPECT_EQ(got.strokePaint, want.strokePaint);
    EXPECT_EQ(got.stroke.color.kind, want.stroke.color.kind);
    EXPECT_EQ(got.stroke.color.c.g.gray, want.stroke.color.c.g.gray);
    EXPECT_EQ(got.stroke.width, want.stroke.width);
}

// Closed squares in a row on the first layer, one stroked gray each.
void AddGraySquares(AIArtHandle root, const std::vector<double>& grays) {
    // A fatal assertion here ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well. Placing each square at the bottom keeps the stacking order, from the top
    // down, equal to the order of grays.
    for (size_t i = 0; i < grays.size(); ++i) {
        AIArtHandle path = nullptr;
        ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, root, &path), kNoErr);
        const double x = 20.0 * static_cast<double>(i);
        const AIRealPoint corners[4] = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
        AIPathSegment s[4];
        // Both direction points lie on the anchor, which gives straight sides.
        for (int k = 0; k < 4; ++k) s[k] = AIPathSegment{corners[k], corners[k], corners[k], 1};
        ASSERT_EQ(sAIPath->InsertPathSegments(path, 0, 4, s), kNoErr);
        ASSERT_EQ(sAIPath->SetPathClosed(path, true), kNoErr);
        AIPathStyle style = StyleOfArt(path);
        style.fillPaint = false;
        style.strokePaint = true;
        // Clears the former colour first, so that squares of the same gray do not differ in
        // leftover colour values.
        style.stroke.color = AIColor{};
        style.stroke.color.kind = kGrayColor;
        style.stroke.color.c.g.gray = grays[i];
        style.stroke.width = 1;
        ASSERT_EQ(Styles()->SetPathStyle(path, &style), kNoErr);
    }
}

// Each record against the style of its own path right after the collection,
// when the two are still one.
template <class Entry>
void ExpectRecordsReadTheirPathsStyles(const Entry* table, int16_t count) {
    // A template because layer and colour entries are different types that share the names paths,
    // pathCount, styles and styleCount.
    for (int16_t i = 0; i < count; ++i)
        for (int32_t p = 0; p < table[i].pathCount; ++p) {
            SCOPED_TRACE(testing::Message() << "entry " << i << " path " << p);
            const PathTableFormat& record = table[i].paths[p];
            ExpectSameStyle(PathStyleOf(table[i].styles, table[i].styleCount, record), StyleOfArt(record.art));
        }
}

// Styles that come back in between: the record of each square must name its own.
const std::vector<double> kInterleavedGrays = {1, 0.5, 1, 0.25, 0.5, 1};

TEST_F(ArtCollectionTest, EachRecordReadsItsPathsStyleKeptOncePerEntry) {
    // Six squares use three grays: 1 three times, 0.5 twice and 0.25 once. Hence the one layer
    // entry keeps 3 styles for 6 paths, and the colour table has 3 entries with 1 style each.
    ASSERT_NO_FATAL_FAILURE(AddGraySquares(Root(0), kInterleavedGrays));
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_EQ(g->LayerTableCount, 1);
    EXPECT_EQ(g->LayerTable[0].pathCount, 6);
    EXPECT_EQ(g->LayerTable[0].styleCount, 3);
    ASSERT_EQ(g->ColorTableCount, 3);
    for (int16_t i = 0; i < g->ColorTableCount; ++i) EXPECT_EQ(g->ColorTable[i].styleCount, 1);
    ExpectRecordsReadTheirPathsStyles(g->LayerTable, g->LayerTableCount);
    ExpectRecordsReadTheirPathsStyles(g->ColorTable, g->ColorTableCount);
    // Width 0 cannot come from a kept style, since collected strokes are thinned to 0.001; a
    // default record must therefore not fall back to the first style in the list.
    EXPECT_DOUBLE_EQ(PathStyleOf(g->LayerTable[0].styles, g->LayerTable[0].styleCount, PathTableFormat{}).stroke.width,
                     0)
        << "a record without a style reads the empty one";
}

TEST_F(ArtCollectionTest, PreviewRestyleAndResetGiveEachPathItsOwnStyleBack) {
    ASSERT_NO_FATAL_FAILURE(AddGraySquares(Root(0), kInterleavedGrays));
    ASSERT_EQ(MakePathSet(), 0);
    const struct {
        const char* name;
        int16_t separation;
    } cases[] = {{"by layer", 1}, {"by colour", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selects the table that ChangePathStyle and ResetPathStyle index into, 1 for layers and 0
        // for colours; the entry count and paths read below must come from the same table.
        g->Separation = c.separation;
        g->PlotDlgListTab = 0;
        const int16_t entries = c.separation == 1 ? g->LayerTableCount : g->ColorTableCount;
        for (int16_t i = 0; i < entries; ++i) {
            const int32_t n = c.separation == 1 ? g->LayerTable[i].pathCount : g->ColorTable[i].pathCount;
            const PathTableFormat* paths = c.separation == 1 ? g->LayerTable[i].paths : g->ColorTable[i].paths;
            // Styles are read from the art before the change, so the expected values do not depend
            // on the table's own bookkeeping.
            std::vector<AIPathStyle> collected;
            for (int32_t p = 0; p < n; ++p) collected.push_back(StyleOfArt(paths[p].art));
            ASSERT_EQ(ChangePathStyle(i, 2.5f), 0);
            for (int32_t p = 0; p < n; ++p) {
                AIPathStyle want = collected[static_cast<size_t>(p)];
                // Only the width may change. The float argument 2.5f equals the double 2.5
                // exactly, so the strict comparison holds.
                want.stroke.width = 2.5;
                ExpectSameStyle(StyleOfArt(paths[p].art), want);
            }
            // The by-layer entry mixes three grays, so a reset that applied one style to the whole
            // entry would fail in the loop below.
            ASSERT_EQ(ResetPathStyle(i), 0);
            for (int32_t p = 0; p < n; ++p)
                ExpectSameStyle(StyleOfArt(paths[p].art), collected[static_cast<size_t>(p)]);
        }
    }
}

// A record keeps the opacity its path has when it is collected, and the path
// is left normally blended.
TEST_F(ArtCollectionTest, ARecordKeepsItsPathsOpacityAndThePathBlendsNormally) {
    ASSERT_NO_FATAL_FAILURE(AddGraySquares(Root(0), kInterleavedGrays));
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_EQ(g->LayerTableCount, 1);
    const auto* blends = static_cast<const AIBlendStyleSuite*>(sAIBlendStyle);
    ASSERT_NE(blends, nullptr);
    const int32_t before = g->LayerTable[0].pathCount;
    // Guarantees that record 1, used next, exists.
    ASSERT_GT(before, 1);
    AIArtHandle translucent = g->LayerTable[0].paths[1].art;
    EXPECT_FLOAT_EQ(g->LayerTable[0].paths[1].opacity, 1.0f) << "work paths are made opaque";
    ASSERT_EQ(blends->SetOpacity(translucent, 0.4), kNoErr);
    ASSERT_EQ(blends->SetBlendingMode(translucent, kAINormalBlendingMode + 1), kNoErr);  // any other mode
    // Collected once more, the layer's records follow the first ones.
    ASSERT_EQ(SetPathInfo(1), 0);
    // With six squares the second collection adds records 6 to 11 behind 0 to 5; the loop looks at
    // the new half.
    ASSERT_EQ(g->LayerTable[0].pathCount, 2 * before);
    for (int32_t p = before; p < 2 * before; ++p) {
        const PathTableFormat& rec = g->LayerTable[0].paths[p];
        SCOPED_TRACE(p);
        // The altered path is recognised by its handle, so its place among the new records does
        // not matter.
        EXPECT_FLOAT_EQ(rec.opacity, rec.art == translucent ? 0.4f : 1.0f);
        EXPECT_EQ(blends->GetBlendingMode(rec.art), kAINormalBlendingMode);
    }
}

TEST_F(ArtCollectionTest, KeptStylesAreStoredOnceAndKeepTheirIndexes) {
    // The three styles differ from one another in a single field or two, so finding them distinct
    // takes a comparison of their values.
    AIPathStyle a{}, b{}, c{};
    b.strokePaint = true;
    c.stroke.width = 0.001;
    const struct {
        // Going through a, a, b, a, c, b, the indexes are 0, 0, 1, 0, 2, 1 while the count grows
        // 1, 1, 2, 2, 3, 3. A repeat returns the old index and adds nothing, so indexes already
        // held by records stay valid.
        const AIPathStyle* style;
        int32_t index, count;
    } steps[] = {{&a, 0, 1}, {&a, 0, 1}, {&b, 1, 2}, {&a, 0, 2}, {&c, 2, 3}, {&b, 1, 3}};
    // The list starts as null with count 0, and KeepPathStyle updates both. The array may be
    // replaced as it grows, so callers should hold indexes rather than pointers into it.
    AIPathStyle* styles = nullptr;
    int32_t count = 0;
    for (const auto& step : steps) {
        EXPECT_EQ(KeepPathStyle(styles, count, *step.style), step.index);
        EXPECT_EQ(count, step.count);
        ASSERT_EQ(GetMemorySize(styles), static_cast<size_t>(count) * sizeof(AIPathStyle)) << "exactly their number";
    }
    const AIPathStyle* want[] = {&a, &b, &c};
    // Compares whole structures byte by byte, which shows that later additions left the earlier
    // styles untouched.
    for (int32_t i = 0; i < count; ++i) EXPECT_EQ(std::memcmp(&styles[i], want[i], sizeof(AIPathStyle)), 0) << i;
    // The array belongs to the caller, who has to free it.
    MyDisposePtr(styles);
}

}  // namespace
