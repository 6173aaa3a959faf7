// Frame extraction on a live stand-in host: a rectangle gets a cutting frame
// at the chosen distance on a new layer of its own, with the frame style and
// tag; the dialog is looked at (build/screenshots/extract-frame-dialog.png).
#include "ArtworkToolFixture.h"

#include "core/Exception.h"
#include "entry/Commands.h"
#include "marks/ExtractFrame.h"

namespace {

using namespace artworktool;

// Adds to the shared fixture a way to draw selected input and to read results back from the host's
// document records. A test that expects the dialog sets Body() before it calls the command,
// because the command returns only after the dialog has ended.
class ExtractFrame : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        OwnDialogItem() = 6;  // the miter limit: no caution has it
    }
    // A filled rectangle on the first layer, selected.
    AIArtHandle Rectangle(double left, double bottom, double width, double height) {
        AIArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art), kNoErr);
        // Corners run clockwise from the top left; y grows upwards, so the top edge is at bottom +
        // height.
        const AIRealPoint p[4] = {
            {left, bottom + height}, {left + width, bottom + height}, {left + width, bottom}, {left, bottom}};
        AIPathSegment s[4];
        // Both direction handles sit on the anchor point, which makes every side straight.
        for (int i = 0; i < 4; ++i) s[i] = {p[i], p[i], p[i], 1};
        EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, 4, s), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(art, true), kNoErr);
        AIPathStyle style{};
        style.fillPaint = true;
        style.fill.color.kind = kGrayColor;
        style.fill.color.c.g.gray = 0.3;
        style.stroke.color.kind = kNoneColor;
        EXPECT_EQ(static_cast<const AIPathStyleSuite*>(sAIPathStyle)->SetPathStyle(art, &style), kNoErr);
        // The first kArtSelected is the mask and the second the value, so only the selection bit
        // changes. Rectangles drawn earlier stay selected.
        EXPECT_EQ(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected), kNoErr);
        return art;
    }
    // The paths on the layer titled `title`.
    std::vector<arthost::ArtRecord*> PathsOnLayer(const char* title) {
        // A missing layer gives an empty list, so a caller's count check fails cleanly.
        AILayerHandle layer = nullptr;
        std::vector<arthost::ArtRecord*> out;
        if (sAILayer->GetLayerByTitle(title, &layer) != kNoErr || !layer) return out;
        AIArtHandle root = nullptr;
        sAIArt->GetFirstArtOfLayer(layer, &root);
        // allArt() covers the whole document, so each path is climbed to its topmost parent and
        // kept only if that is the layer's root group. Paths nested in groups or compound paths
        // therefore count too.
        for (arthost::ArtRecord* a : host_->document()->allArt()) {
            if (a->d.type != kPathArt) continue;
            const arthost::ArtRecord* top = a;
            while (top->d.parent) top = top->d.parent;
            if (static_cast<const void*>(top) == static_cast<const void*>(root)) out.push_back(a);
        }
        return out;
    }
    static AIRealRect Box(const arthost::ArtRecord* a) {
        // The box starts inside out so that the first point replaces all four limits; a path
        // without segments returns it that way. Only anchor points are measured, not curve
        // handles, which is exact for straight sides.
        AIRealRect r{1e9, -1e9, -1e9, 1e9};
        for (const AIPathSegment& s : a->d.segments()) {
            r.left = std::min(r.left, s.p.h);
            r.right = std::max(r.right, s.p.h);
            r.bottom = std::min(r.bottom, s.p.v);
            r.top = std::max(r.top, s.p.v);
        }
        return r;
    }
};

TEST_F(ExtractFrame, ARectangleGetsAFrameThatMuchLargerOnItsOwnLayer) {
    struct Case {
        float offset;
        const char* layer;
    };
    // The second run finds the first frame layer and numbers on.
    for (const Case c : {Case{10, "Cutting Frame 1"}, Case{-5, "Cutting Frame 2"}}) {
        SCOPED_TRACE(c.offset);
        // Both runs share one document, so what is already there is deselected and the new
        // rectangle is the only selected input.
        for (arthost::ArtRecord* a : host_->document()->allArt()) host_->document()->setSelected(a, false);
        Rectangle(0, 0, 100, 50);
        Body() = [&](ADMDialogRef d) {
            sADMItem->SetFloatValue(sADMDialog->GetItem(d, 3), c.offset);
            sADMItem->SetText(sADMDialog->GetItem(d, 4), "Miter");
            // The notification is sent by hand after the text is set, so the dialog handles the
            // join as a user's choice before item 1 confirms it.
            sADMItem->SendNotify(sADMDialog->GetItem(d, 4), nullptr);
            sADMItem->SendNotify(sADMDialog->GetItem(d, 1), nullptr);
        };
        EXPECT_EQ(ExtractFrameMain(), kQVNoErr);
        EXPECT_TRUE(toolkittest::Alerts().empty());
        const auto frames = PathsOnLayer(c.layer);
        ASSERT_EQ(frames.size(), 1u);
        const AIRealRect box = Box(frames[0]);
        // The offset moves every side outwards: 10 turns 0..100 by 0..50 into -10..110 by -10..60,
        // while -5 shrinks it to 5..95 by 5..45.
        EXPECT_NEAR(box.left, -c.offset, 0.01);
        EXPECT_NEAR(box.right, 100 + c.offset, 0.01);
        EXPECT_NEAR(box.bottom, -c.offset, 0.01);
        EXPECT_NEAR(box.top, 50 + c.offset, 0.01);
        // The source is filled and unstroked, so the opposite here shows that the frame has a
        // style of its own.
        EXPECT_FALSE(frames[0]->d.style->fillPaint);
        EXPECT_TRUE(frames[0]->d.style->strokePaint);
        EXPECT_FLOAT_EQ(frames[0]->d.style->stroke.width, 0.5f);
        EXPECT_EQ(static_cast<const AITagSuite*>(sAITag)->TestTag(reinterpret_cast<AIArtHandle>(frames[0]),
                                                                  "TavoroTrevaniExtractFrameTag"),
                  kNoErr);
        // The confirmed choices stay in the globals: the offset with its sign, the join as its key
        // and not as the text shown.
        EXPECT_FLOAT_EQ(g->ExtractFrameOffset, c.offset);
        EXPECT_STREQ(g->ExtractFrameJoin, "<kMiterJoinType>");
    }
}

TEST_F(ExtractFrame, TheDialogIsLaidOutAndCancelStopsSilently) {
    Rectangle(0, 0, 100, 50);
    g->ExtractFrameOffset = 2.83465f;
    std::strcpy(g->ExtractFrameJoin, "<kRoundJoinType>");
    g->ExtractFrameMiterLimit = 4;
    g->ExtractFrameInside = true;
    // Starts as true, so the check for false below also fails if the dialog never opened.
    bool miterEnabled = true;
    Body() = [&](ADMDialogRef d) {
        // The screenshot must wait for painting, or it could catch an unfinished window.
        toolkittest::WaitUntilPainted(ToWxDialog(d));
        const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
        EXPECT_FALSE(toolkittest::SaveScreenshot(shot, "extract-frame-dialog").empty());
        miterEnabled = sADMItem->IsEnabled(sADMDialog->GetItem(d, 6));
        char text[64] = {};
        sADMItem->GetText(sADMDialog->GetItem(d, 4), text, sizeof text);
        EXPECT_STREQ(text, "Round");
        EXPECT_TRUE(sADMItem->GetBooleanValue(sADMDialog->GetItem(d, 5)));
        // Item 2 cancels, which the command reports as kQVUserCanceledErr.
        sADMItem->SendNotify(sADMDialog->GetItem(d, 2), nullptr);
    };
    EXPECT_EQ(ExtractFrameMain(), kQVUserCanceledErr);
    EXPECT_FALSE(miterEnabled) << "the miter limit only counts for the miter join";
    EXPECT_TRUE(toolkittest::Alerts().empty()) << "a cancel is no error";
}

TEST_F(ExtractFrame, OverlapLeavesTheVisibleOutlinesOnly) {
    // Two overlapping squares of one colour become one outline; the layer's
    // paths are all that is left, none of them stroked.
    Rectangle(0, 0, 50, 50);
    // Drawing this square leaves the first one selected, so the command gets both, overlapping
    // from 30 to 50.
    Rectangle(30, 0, 50, 50);
    EXPECT_EQ(PileRecognite(), kQVNoErr);
    EXPECT_TRUE(toolkittest::Alerts().empty());
    const auto paths = PathsOnLayer("Layer 1");
    ASSERT_EQ(paths.size(), 1u);
    const AIRealRect box = Box(paths[0]);
    // The joined outline spans 0 to 80; either square alone would be only 50 wide.
    EXPECT_NEAR(box.left, 0, 0.01);
    EXPECT_NEAR(box.right, 80, 0.01);
    EXPECT_FALSE(paths[0]->d.style->strokePaint);
}

}  // namespace
