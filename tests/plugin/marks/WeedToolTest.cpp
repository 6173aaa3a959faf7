// The weeding command on a live stand-in host: for the letters "AB" the frame
// lies at the margins, the lines lie where the type puts them and are cut
// exactly at the letters' outlines, never crossing them; everything is one
// tagged group with the letters; removal puts the document back.
#include "ArtworkToolFixture.h"

#include "core/ErrorCodes.h"
#include "entry/Commands.h"
#include "marks/WeedGeometry.h"
#include "marks/WeedTool.h"

namespace {

using namespace artworktool;

// The tag by which the tests find the frame and the lines again among the document's paths.
constexpr const char* kTag = "TavoroTrevaniWeedTag";
using Polygon = std::vector<AIRealPoint>;

// Each letter as its flattened outline and holes (even-odd).
std::vector<std::vector<Polygon>> Letters(arthost::Document* doc) {
    // Each compound path counts as one letter and each of its child paths as one polygon of it.
    // The points are copied, so the result stays usable after the document changes.
    std::vector<std::vector<Polygon>> out;
    for (arthost::ArtRecord* c : doc->allArt()) {
        if (c->d.type != kCompoundPathArt) continue;
        std::vector<Polygon> letter;
        for (const arthost::ArtRecord* m = c->d.firstChild(); m; m = m->d.next) {
            Polygon poly;
            const auto& s = m->d.segments();
            for (size_t i = 0; i < s.size(); ++i) {
                // The modulo joins the last anchor to the first, so the outline closes without a
                // repeated anchor.
                const AIPathSegment &a = s[i], &b = s[(i + 1) % s.size()];
                // Starting at 1 leaves out the segment's first anchor, which the segment before it
                // already added at t = 1. An outline of 4 segments gives 1600 points.
                for (int k = 1; k <= 400; ++k) {
                    const double t = k / 400.0, u = 1 - t;
                    // The cubic Bezier formula, with the anchor's outgoing handle and the next
                    // anchor's incoming handle as the control points.
                    poly.push_back(
                        {u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h + t * t * t * b.p.h,
                         u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v + t * t * t * b.p.v});
                }
            }
            letter.push_back(poly);
        }
        out.push_back(letter);
    }
    return out;
}

// Counts the edges that a ray to the right of the point crosses and flips the answer at each. All
// polygons of the letter share one flag, so a point in a hole crosses both the outline and the
// hole's edge and ends up outside.
bool Inside(const std::vector<Polygon>& letter, const AIRealPoint& p) {
    bool in = false;
    // Comparing both ends with the same strict test counts a vertex shared by two edges
    // consistently, and it skips level edges, for which the division would be by zero.
    for (const Polygon& poly : letter)
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
            if ((poly[i].v > p.v) != (poly[j].v > p.v) &&
                p.h < poly[j].h + (p.v - poly[j].v) * (poly[i].h - poly[j].h) / (poly[i].v - poly[j].v))
                in = !in;
    return in;
}

// The shortest distance from the point to any edge of any letter, in the document's units. Without
// letters it stays at 1e300, which no tolerance accepts.
double DistanceToOutline(const std::vector<std::vector<Polygon>>& letters, const AIRealPoint& p) {
    double best = 1e300;
    for (const auto& letter : letters)
        for (const Polygon& poly : letter)
            for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                const AIRealPoint &a = poly[j], &b = poly[i];
                // len is the squared length, which is what the projection below divides by.
                const double dx = b.h - a.h, dy = b.v - a.v, len = dx * dx + dy * dy;
                // The projection is clamped to the edge's ends, so a point beyond an end is
                // measured to that end and not to the endless line. An edge of no length is
                // treated as its start point.
                const double t = len > 0 ? std::clamp(((p.h - a.h) * dx + (p.v - a.v) * dy) / len, 0.0, 1.0) : 0;
                best = std::min(best, std::hypot(a.h + t * dx - p.h, a.v + t * dy - p.v));
            }
    return best;
}

// Within this namespace the class hides the command of the same name, so the tests call the
// command as ::WeedTool.
class WeedTool : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        OwnDialogItem() = 10;  // the preview
    }
    // Fills in the dialog as a user would and confirms it, then returns the command's result. The
    // lambda stays in Body() after this method has returned, so it captures the arguments by
    // value.
    int32_t Run(float margin, int32_t type, int32_t columns, int32_t rows, float distance) {
        Body() = [=](ADMDialogRef d) {
            Type(d, 12, margin);
            Type(d, 14, margin);
            // The type's number is the offset to its button, so the buttons must follow each other
            // in the order of the type values.
            Click(d, 16 + type);
            ADMItemRef c = sADMDialog->GetItem(d, 20), r = sADMDialog->GetItem(d, 22);
            sADMItem->SetIntValue(c, columns);
            // Setting the value is followed by a notification, so that the dialog handles the new
            // number as an entry.
            sADMItem->SendNotify(c, nullptr);
            sADMItem->SetIntValue(r, rows);
            sADMItem->SendNotify(r, nullptr);
            Type(d, 24, distance);
            Type(d, 26, distance);
            // Item 3 confirms the dialog; item 4 cancels it.
            sADMItem->SendNotify(sADMDialog->GetItem(d, 3), nullptr);
        };
        return AsCommand(::WeedTool);
    }
};

// The outlines are taken before the command runs. Afterwards the frame is measured against them,
// the expected places are computed from that measured frame, and each piece of line is checked for
// its place, its course and its two ends.
TEST_F(WeedTool, LinesStopAtTheLettersAndNeverCrossThem) {
    struct Case {
        const char* name;
        float margin;
        int32_t type, columns, rows;
        float distance;
    };
    const Case cases[] = {
        {"division 3 x 3", 10, kWeedDivide, 3, 3, 20},
        {"every 15 pt", 5, kWeedDistance, 1, 1, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly opened document, or the lines of the case before would be
        // found under the same tag.
        host_->closeDocument();
        Open("ab-letters.svg");
        const auto letters = Letters(host_->document());
        Box art;
        for (const auto& letter : letters)
            for (const Polygon& poly : letter)
                for (const AIRealPoint& p : poly) art.Add(p);
        ASSERT_EQ(Run(c.margin, c.type, c.columns, c.rows, c.distance), kQVNoErr);
        EXPECT_TRUE(toolkittest::Alerts().empty());

        const auto paths = Tagged(kTag, kPathArt);
        const arthost::ArtRecord* frame = nullptr;
        // The frame is told from the lines by being closed; the pieces of line are open paths.
        for (const arthost::ArtRecord* p : paths)
            if (p->d.closed) frame = p;
        ASSERT_NE(frame, nullptr);
        Box f;
        for (const AIPathSegment& s : frame->d.segments()) f.Add(s.p);
        // The frame is the letters' bounding box grown by the margin on each side. The box comes
        // from the flattened curves, hence the tolerance.
        EXPECT_NEAR(f.left, art.left - c.margin, 0.01);
        EXPECT_NEAR(f.right, art.right + c.margin, 0.01);
        EXPECT_NEAR(f.top, art.top + c.margin, 0.01);
        EXPECT_NEAR(f.bottom, art.bottom - c.margin, 0.01);
        EXPECT_FALSE(frame->d.style->fillPaint);

        WeedSettings s;
        s.type = c.type;
        s.horizontalDivide = c.columns;
        s.verticalDivide = c.rows;
        // Taking the places from WeedLinePlacesFor keeps this test to the drawing and cutting; the
        // arithmetic itself is checked against fixed numbers in the WeedGeometry tests.
        s.widthDistance = s.heightDistance = c.distance;
        const WeedLinePlaces places = WeedLinePlacesFor(s, AIRealRect{f.left, f.top, f.right, f.bottom});
        int pieces = 0;
        for (const arthost::ArtRecord* p : paths) {
            if (p == frame) continue;
            ++pieces;
            const auto& seg = p->d.segments();
            ASSERT_GE(seg.size(), 2u);
            const AIRealPoint a = seg.front().p, b = seg.back().p;
            // Lines are either level or upright, so equal heights at both ends decide which list
            // of places applies.
            const bool horizontal = std::fabs(a.v - b.v) < 1e-6;
            // On one of the places of its direction.
            const auto& at = horizontal ? places.ys : places.xs;
            const double where = horizontal ? a.v : a.h;
            EXPECT_TRUE(std::any_of(at.begin(), at.end(), [&](double v) { return std::fabs(v - where) < 0.01; }))
                << where;
            // Never inside a letter...
            for (int k = 1; k < 50; ++k) {
                // 49 points between the ends are tried; the ends themselves are left to the check
                // further down.
                const double t = k / 50.0;
                const AIRealPoint q{a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
                // Close to an end the line meets the outline, where the flattened polygon cannot
                // tell inside from outside reliably.
                if (std::hypot(q.h - a.h, q.v - a.v) < 0.1 || std::hypot(q.h - b.h, q.v - b.v) < 0.1) continue;
                // A line along an outline does not cross it.
                if (DistanceToOutline(letters, q) < 0.06) continue;
                for (const auto& letter : letters) EXPECT_FALSE(Inside(letter, q)) << q.h << " " << q.v;
            }
            // ...and each end on the frame or on a letter's outline.
            for (const AIRealPoint& e : {a, b}) {
                const bool onFrame = std::fabs(e.h - f.left) < 0.01 || std::fabs(e.h - f.right) < 0.01 ||
                                     std::fabs(e.v - f.top) < 0.01 || std::fabs(e.v - f.bottom) < 0.01;
                if (!onFrame) {
                    // An end inside the frame must be a cut. The distance is taken to the polygon
                    // and not to the true curve, so more play is allowed here than at the frame.
                    EXPECT_LT(DistanceToOutline(letters, e), 0.06) << e.h << " " << e.v;
                }
            }
        }
        // Uncut, each place would give one piece: 3 x 3 has two horizontal and two vertical lines,
        // so at least five pieces show that a letter split one of them.
        EXPECT_GT(pieces, static_cast<int>(places.ys.size() + places.xs.size())) << "some lines are cut";
        EXPECT_FALSE(SaveDocumentPicture(std::string("document-after-weed-ab-") + std::to_string(c.type)).empty());
        // The letters are untouched inside the tagged group.
        EXPECT_EQ(Letters(host_->document()).size(), letters.size());
    }
}

// The saved text from before weeding is the measure. A second removal finds nothing, reports a
// cancel and must leave that text alone too.
TEST_F(WeedTool, RemovalPutsTheDocumentBack) {
    Open("ab-letters.svg");
    // The selection is cleared before each save that is compared, so the texts are taken in the
    // same state.
    host_->selectAll(false);
    const std::string original = Saved();
    host_->selectAll(true);
    ASSERT_EQ(Run(10, kWeedDivide, 2, 2, 20), kQVNoErr);
    ASSERT_FALSE(Tagged(kTag, kPathArt).empty());
    // Everything is selected again, so that the removal has the weeded group to work on.
    host_->selectAll(true);
    ASSERT_EQ(AsCommand(WeedRemove), kQVNoErr);
    host_->selectAll(false);
    EXPECT_EQ(Saved(), original);
    host_->selectAll(true);
    EXPECT_EQ(AsCommand(WeedRemove), kQVUserCanceledErr) << "nothing tagged";
    host_->selectAll(false);
    EXPECT_EQ(Saved(), original);
}

// The three cases fail at different points: before there is any artwork to weed, by the user's
// choice, and with a selection that has nothing visible. Each must return an error and leave the
// saved text as it was.
TEST_F(WeedTool, BadInputLeavesTheDocumentUnchanged) {
    struct Case {
        const char* name;
        const char* fixture;
        bool select, cancel;
    };
    const Case cases[] = {
        {"nothing selected", "ab-letters.svg", false, false},
        {"cancelled in the dialog", "ab-letters.svg", true, true},
        {"only an open path that shows nothing", "unpainted-line.svg", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->closeDocument();
        Open(c.fixture);
        host_->selectAll(false);
        const std::string original = Saved();
        host_->selectAll(c.select);
        // Where the case is no cancel the dialog would be confirmed, so an error there can come
        // only from the input and not from the answer.
        Body() = [&](ADMDialogRef d) { sADMItem->SendNotify(sADMDialog->GetItem(d, c.cancel ? 4 : 3), nullptr); };
        EXPECT_NE(AsCommand(::WeedTool), kQVNoErr);
        host_->selectAll(false);
        EXPECT_EQ(Saved(), original);
    }
}

}  // namespace

#include "toolkit/ToolkitTestHooks.h"

namespace {

using namespace artworktool;

// Shares the setup of the fixture above but has no Run: each test here drives the dialog step by
// step and reads its state while it is open.
class WeedDialog : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        OwnDialogItem() = 10;
    }
};

TEST_F(WeedDialog, ThePreviewShowsFrameAndLinesInBothLanguages) {
    struct Case {
        const char* language;
        const char* file;
        const char* name;
    };
    for (const Case c : {Case{"ENGLISH", "MacEnglish.tfd", "en"}, Case{"JAPANESE", "MacJapanese.tfd", "ja"}}) {
        SCOPED_TRACE(c.language);
        host_->closeDocument();
        Open(kSignExample.c_str());
        UseLanguage(c.language, c.file);
        // Both start at the opposite of what is expected, so the test also fails if the dialog
        // never ran.
        bool divisionsEnabled = false, distancesEnabled = true;

        Body() = [&](ADMDialogRef d) {
            // Item 17 chooses the division type, which should leave the division fields usable and
            // switch the distance fields off.
            Click(d, 17);
            ADMItemRef columns = sADMDialog->GetItem(d, 20);
            sADMItem->SetIntValue(columns, 4);
            sADMItem->SendNotify(columns, nullptr);
            divisionsEnabled = sADMItem->IsEnabled(columns);
            distancesEnabled = sADMItem->IsEnabled(sADMDialog->GetItem(d, 24));
            // The picture is taken only once the dialog has been painted, or it could show an
            // unfinished preview.
            toolkittest::WaitUntilPainted(ToWxDialog(d));
            const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
            EXPECT_FALSE(toolkittest::SaveScreenshot(shot, std::string("weed-dialog-") + c.name).empty());

            sADMItem->SendNotify(sADMDialog->GetItem(d, 3), nullptr);
        };
        ASSERT_EQ(AsCommand(::WeedTool), kQVNoErr);
        EXPECT_TRUE(toolkittest::Alerts().empty());
        EXPECT_TRUE(divisionsEnabled);
        EXPECT_FALSE(distancesEnabled);
        EXPECT_FALSE(SaveDocumentPicture(std::string("document-after-weed-") + c.name).empty());
    }
}

// The counts are taken while the dialog is open, after each gesture: 2 x 2 starts with one
// horizontal line, the click inside makes two, the click outside changes nothing and the drag out
// of the frame leaves one.
TEST_F(WeedDialog, ClicksAddLinesAndALineDraggedOutOfTheFrameGoes) {
    Open("ab-letters.svg");
    g->WeedType = kWeedDivide;
    g->WeedHorizontalDivide = g->WeedVerticalDivide = 2;
    g->WeedDirection = 0;
    size_t afterClick = 0, afterOutsideClick = 0, afterDrag = 0;
    int32_t typeAfterClick = -1;
    Body() = [&](ADMDialogRef d) {
        ADMItemRef preview = sADMDialog->GetItem(d, 10);
        ADMRect r{};
        sADMItem->GetLocalRect(preview, &r);
        // The division lines cross at the preview's centre, so the 7 to the side and the 40 down
        // keep the click off both of them.
        const int cx = (r.right - r.left) / 2, cy = (r.bottom - r.top) / 2;
        // Below the middle line: a new horizontal line; the division lines become free lines.
        ToolkitSendMouse(preview, ToolkitMouseStep::Press, cx + 7, cy + 40);
        ToolkitSendMouse(preview, ToolkitMouseStep::Release, cx + 7, cy + 40);
        afterClick = gWeed.horizontalLineArts.size();
        typeAfterClick = g->WeedType;
        // Outside the frame (the frame fills the preview, so its very corner is on it).
        ToolkitSendMouse(preview, ToolkitMouseStep::Press, 0, 0);
        ToolkitSendMouse(preview, ToolkitMouseStep::Release, 0, 0);
        afterOutsideClick = gWeed.horizontalLineArts.size();
        // The new line dragged up past the frame's top and let go there.
        ToolkitSendMouse(preview, ToolkitMouseStep::Press, cx + 7, cy + 40);
        // The pointer passes the middle line on its way up. Preview coordinates grow downwards, so
        // the -20 that follows lies above the preview's top edge.
        ToolkitSendMouse(preview, ToolkitMouseStep::Drag, cx + 7, cy);
        ToolkitSendMouse(preview, ToolkitMouseStep::Drag, cx + 7, -20);
        ToolkitSendMouse(preview, ToolkitMouseStep::Release, cx + 7, -20);
        afterDrag = gWeed.horizontalLineArts.size();
        // Cancelling ends the dialog with the user-cancelled code, which the test expects below.
        sADMItem->SendNotify(sADMDialog->GetItem(d, 4), nullptr);
    };
    EXPECT_EQ(AsCommand(::WeedTool), kQVUserCanceledErr);
    EXPECT_EQ(afterClick, 2u);
    EXPECT_EQ(typeAfterClick, kWeedFree);
    EXPECT_EQ(afterOutsideClick, 2u);
    EXPECT_EQ(afterDrag, 1u);
}

}  // namespace

namespace {

using namespace artworktool;

// The limits are kept in points: 1000 mm is 2834.6458 and 1 mm is 2.8346457. Each field is read
// back right after the entry, so what counts is the value the dialog holds.
TEST_F(WeedDialog, ValuesOutsideTheirRangesAreHeldAtTheLimits) {
    struct Case {
        const char* name;
        int32_t item;
        float typed, kept;
    };
    const Case cases[] = {
        {"no negative margin", 12, -3, 0},
        {"margins up to 1000 mm", 14, 99999, 2834.6458f},
        {"distances of at least 1 mm", 24, 0, 2.8346457f},
    };
    Open("ab-letters.svg");
    std::vector<float> kept;
    int32_t columns = 0;
    Body() = [&](ADMDialogRef d) {
        // Item 18 chooses the distance type, so that the distance field in item 24 can be typed
        // into.
        Click(d, 18);
        for (const Case& c : cases) {
            Type(d, c.item, c.typed);
            kept.push_back(sADMItem->GetFloatValue(sADMDialog->GetItem(d, c.item)));
        }
        ADMItemRef divide = sADMDialog->GetItem(d, 20);
        // No notification follows here: the item itself must raise the 0 to 1 as soon as it is
        // set.
        sADMItem->SetIntValue(divide, 0);
        columns = sADMItem->GetIntValue(divide);
        sADMItem->SendNotify(sADMDialog->GetItem(d, 4), nullptr);
    };
    EXPECT_EQ(AsCommand(::WeedTool), kQVUserCanceledErr);
    // One value for each case must have been read before they are compared by index; an empty list
    // would mean the dialog never ran.
    ASSERT_EQ(kept.size(), std::size(cases));
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_NEAR(kept[i], cases[i].kept, 0.01) << cases[i].name;  // as shown, to 0.01
    EXPECT_EQ(columns, 1) << "divisions run from 1 to 100";
}

}  // namespace
