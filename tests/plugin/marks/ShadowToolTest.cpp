// The shadow command on a live stand-in host: for the letters "AB" each kind
// gives one filled shadow outline of the chosen colour whose area and bounds
// follow the kind's geometry, behind untouched copies of the letters;
// removal puts the document back as it was; bad input leaves it unchanged.
#include "ArtworkToolFixture.h"

#include "entry/Commands.h"
#include "core/ErrorCodes.h"
#include "marks/ShadowGeometry.h"

namespace {

using namespace artworktool;

// Drives the shadow command and its removal through the host by storing a handler in Body, which
// types into the dialog once the command opens it, and then inspects the art that carries the tag
// below. Measure reads the untagged letters, so expected bounds and areas come from the artwork
// itself and the same call can be repeated after the command. The ShadowDialog tests work on the
// open dialog instead: they read pixels, field values and item visibility inside the handler and
// check them after the command returns. Settings are also read from and written to the global g.
constexpr const char* kTag = "TavoroTrevaniShadowTag";

// Appends 200 points of the curve from a to b, for t = 1/200 up to 1. The start point is left out
// because, on a closed path, the segment before it has already added that point as its t = 1.
void Cubic(const AIPathSegment& a, const AIPathSegment& b, std::vector<AIRealPoint>& out) {
    for (int i = 1; i <= 200; ++i) {
        const double t = i / 200.0, u = 1 - t;
        out.push_back({u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h + t * t * t * b.p.h,
                       u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v + t * t * t * b.p.v});
    }
}

// Shoelace formula over a closed polygon: the modulo joins the last point to the first, and an
// empty list gives 0. The absolute value makes the result independent of winding, so a 10 x 10
// square gives 100 in either direction.
double PolygonArea(const std::vector<AIRealPoint>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].h * p[(i + 1) % p.size()].v - p[(i + 1) % p.size()].h * p[i].v;
    return std::fabs(a / 2);
}

// The letters before the command: area (first member the outline, the others
// its holes) and bounds.
struct Letters {
    double area = 0;
    Box box;
};
// Only compound paths are measured; an untagged plain path would add nothing. Because tagged art
// is skipped, the result is comparable before and after a shadow is made.
Letters Measure(arthost::Document* doc) {
    Letters out;
    for (arthost::ArtRecord* c : doc->allArt()) {
        // The shadow's own shapes are tagged; the letters are not.
        if (c->d.type != kCompoundPathArt ||
            static_cast<const AITagSuite*>(sAITag)->TestTag(reinterpret_cast<AIArtHandle>(c), kTag) == kNoErr)
            continue;
        // The largest member is the outline, the others its holes.
        double largest = 0, sum = 0;
        for (const arthost::ArtRecord* m = c->d.firstChild(); m; m = m->d.next) {
            std::vector<AIRealPoint> poly;
            const auto& s = m->d.segments();
            // The modulo pairs the last segment with the first, so every member is measured as a
            // closed path.
            for (size_t i = 0; i < s.size(); ++i) Cubic(s[i], s[(i + 1) % s.size()], poly);
            for (const AIRealPoint& p : poly) out.box.Add(p);
            const double a = PolygonArea(poly);
            largest = std::max(largest, a);
            sum += a;
        }
        // The sum includes the outline, so sum - largest is the area of the holes. With members of
        // 100, 20 and 10 the sum is 130 and the letter adds 100 - 30 = 70.
        out.area += largest - (sum - largest);
    }
    return out;
}

class ShadowTool : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        OwnDialogItem() = 14;  // the preview
    }
    // Runs the command with the kind and values typed into the dialog.
    int32_t Run(int32_t kind, float dx, float dy, float scale, float edge) {
        // Captured by value because Body keeps the handler after Run has returned, when the
        // parameters are gone.
        Body() = [=](ADMDialogRef d) {
            // The kind's number is added to the first kind's item, 8, so the kind buttons must
            // keep the order of the kind constants.
            Click(d, 8 + kind);
            Type(d, 17, dx);
            Type(d, 19, dy);
            Type(d, 21, scale);
            Type(d, 23, edge);
            // Item 3 accepts the dialog; the cancelling tests notify item 4 instead.
            sADMItem->SendNotify(sADMDialog->GetItem(d, 3), nullptr);
        };
        return AsCommand(Shadow);
    }
};

// Each case gets its own document and has its expected bounds computed from the letters just
// measured, so no absolute coordinates of the drawing are written down here.
TEST_F(ShadowTool, EachKindGivesOneOutlineWithTheAreaAndBoundsOfItsGeometry) {
    struct Case {
        const char* name;
        int32_t kind;
        float dx, dy, scale, edge;
        // Expected bounds from the letters' bounds and the expected area as a
        // multiple of the letters' area (0: only larger than the letters';
        // negative: at least that multiple).
        std::function<Box(const Box&)> bounds;
        double areaFactor;
    };
    const Case cases[] = {
        {"drop: moved by the offset", kDropShadow, 7, -5, 100, 0,
         [](Box b) {
             // Box lists left, top, right, bottom with y pointing up, so a height offset of -5
             // lowers both top and bottom.
             return Box{b.left + 7, b.top - 5, b.right + 7, b.bottom - 5};
         },
         1},
        {"box without offset: the letters", kBoxShadow, 0, 0, 100, 0, [](Box b) { return b; }, 1},
        {"box: letters and moved letters joined", kBoxShadow, 6, 4, 100, 0,
         [](Box b) {
             // The union of the letters and their copy moved by (6, 4): the letters still set the
             // left and bottom edges, while the copy sets the right and top ones.
             return Box{b.left, b.top + 4, b.right + 6, b.bottom};
         },
         0},
        // The object, the faces and the copy twice as large about the centre.
        {"perspective at 200 %: joined to a copy twice as large", kPerspectiveShadow, 0, 0, 200, 0,
         [](Box b) {
             // Doubling about the centre sends edges at 0 and 100 to -50 and 150. The copy alone
             // has 2 x 2 = 4 times the letters' area and the side faces can only add to it, hence
             // the factor of -4 as a lower limit.
             const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
             return Box{cx + (b.left - cx) * 2, cy + (b.top - cy) * 2, cx + (b.right - cx) * 2,
                        cy + (b.bottom - cy) * 2};
         },
         -4},
        {"edge offset: grown by the distance", kEdgeOffsetShadow, 0, 0, 100, 3,
         [](Box b) {
             return Box{b.left - 3, b.top + 3, b.right + 3, b.bottom - 3};
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case; shadows left from the case before would also be found by
        // their tag and added to the area.
        host_->closeDocument();
        Open("ab-letters.svg");
        const Letters before = Measure(host_->document());
        // Makes sure letters were really found. With an area of 0 the comparisons below would have
        // nothing to scale by.
        ASSERT_GT(before.area, 1000);
        ASSERT_EQ(Run(c.kind, c.dx, c.dy, c.scale, c.edge), kQVNoErr);
        EXPECT_TRUE(toolkittest::Alerts().empty());
        const auto shadow = Tagged(kTag, kPathArt);
        ASSERT_FALSE(shadow.empty());
        double area = 0;
        Box box;
        for (const arthost::ArtRecord* p : shadow) {
            // Signed areas are added so that holes, wound the other way from outlines, are
            // subtracted and the sum is the filled area.
            area += SignedArea(p);
            // Only anchors count towards these bounds, whereas Measure samples along the curves;
            // the tolerance of 0.06 below leaves room for that difference.
            for (const AIPathSegment& s : p->d.segments()) box.Add(s.p);
            ASSERT_TRUE(p->d.style->fillPaint);
            EXPECT_FALSE(p->d.style->strokePaint);
            EXPECT_EQ(p->d.style->fill.color.kind, kFourColor) << "a CMYK document gets a CMYK shadow";
            EXPECT_NEAR(p->d.style->fill.color.c.f.black, 0.5, 1e-3);
        }
        const Box want = c.bounds(before.box);
        EXPECT_NEAR(box.left, want.left, 0.06);
        EXPECT_NEAR(box.right, want.right, 0.06);
        EXPECT_NEAR(box.top, want.top, 0.06);
        EXPECT_NEAR(box.bottom, want.bottom, 0.06);
        // A positive factor allows half a percent either way: for an expected area of 4000, 20
        // more or less. A factor of 0 asks for at least 5 % growth, so that returning the bare
        // letters does not pass.
        if (c.areaFactor > 0) EXPECT_NEAR(area, before.area * c.areaFactor, before.area * c.areaFactor * 0.005);
        else if (c.areaFactor < 0) EXPECT_GT(area, before.area * -c.areaFactor);
        else EXPECT_GT(area, before.area * 1.05);
        // The letters stay in front, as they were, untagged.
        const Letters after = Measure(host_->document());
        EXPECT_NEAR(after.area, before.area, 1e-6);
    }
}

TEST_F(ShadowTool, ABoxShadowOfCurvesHasNoSliversToCut) {
    // Side faces meet the outline along curves flattened apart: what is left
    // between them must not become hair-thin shapes the plotter would cut.
    Open("ab-letters.svg");
    ASSERT_EQ(Run(kBoxShadow, 9, -7, 100, 0), kQVNoErr);
    const auto shadow = Tagged(kTag, kPathArt);
    ASSERT_FALSE(shadow.empty());
    for (const arthost::ArtRecord* p : shadow) {
        double perimeter = 0;
        const auto& s = p->d.segments();
        for (size_t i = 0; i < s.size(); ++i)
            perimeter += std::hypot(s[(i + 1) % s.size()].p.h - s[i].p.h, s[(i + 1) % s.size()].p.v - s[i].p.v);
        // Twice the area over the perimeter is roughly the width of a long thin shape: a strip of
        // 100 x 0.04 gives 8 / 200.08, about 0.04, and fails. The absolute value holds holes to
        // the same limit as outlines.
        EXPECT_GT(2 * std::fabs(SignedArea(p)) / perimeter, 0.05) << "a contour of " << s.size() << " points";
    }
}

TEST_F(ShadowTool, ACastShadowKeepsTheBottomAndStretchesTheArea) {
    Open("ab-letters.svg");
    const Letters before = Measure(host_->document());
    ASSERT_EQ(Run(kCastShadow, 10, 20, 100, 0), kQVNoErr);
    double area = 0;
    Box box;
    for (const arthost::ArtRecord* p : Tagged(kTag, kPathArt)) {
        area += SignedArea(p);
        for (const AIPathSegment& s : p->d.segments()) box.Add(s.p);
    }
    // The letters are about 80 high, so lifting the top by 20 should multiply the area by about
    // 100 / 80 = 1.25.
    const double h = before.box.top - before.box.bottom;
    // A shear keeps the area; the stretch multiplies it by (h + dy) / h.
    EXPECT_NEAR(area, before.area * (h + 20) / h, before.area * 0.005);
    // Left and right are not compared: how far a shear moves them depends on the height at which
    // each letter is widest, which the bounds alone do not tell.
    EXPECT_NEAR(box.bottom, before.box.bottom, 0.06);
    EXPECT_NEAR(box.top, before.box.top + 20, 0.06);
}

TEST_F(ShadowTool, RemovalPutsTheDocumentBackAndFindsNothingTheSecondTime) {
    Open("ab-letters.svg");
    // The selection is cleared before each save so that the saved texts are compared in the same
    // selection state.
    host_->selectAll(false);
    const std::string original = Saved();
    host_->selectAll(true);
    ASSERT_EQ(Run(kBoxShadow, 5, -5, 100, 0), kQVNoErr);
    // Without a shadow to remove, the comparison with the original would prove nothing about the
    // removal.
    ASSERT_FALSE(Tagged(kTag, kPathArt).empty());
    host_->selectAll(true);
    ASSERT_EQ(AsCommand(ShadowRemove), kQVNoErr);
    EXPECT_TRUE(Tagged(kTag, kPathArt).empty());
    host_->selectAll(false);
    EXPECT_EQ(Saved(), original);
    // Nothing tagged: the caution, nothing changed.
    host_->selectAll(true);
    EXPECT_EQ(AsCommand(ShadowRemove), kQVUserCanceledErr);
    host_->selectAll(false);
    EXPECT_EQ(Saved(), original);
}

// Refusals come at two stages, before the dialog opens or after it is accepted or cancelled. Each
// case states which one it expects, and both must leave the saved document identical.
TEST_F(ShadowTool, BadInputLeavesTheDocumentUnchanged) {
    struct Case {
        const char* name;
        const char* fixture;
        bool select;
        // A negative kind stands for cancelling the dialog rather than choosing a shadow.
        int32_t kind;
        bool dialogOpens;
    };
    const Case cases[] = {
        {"nothing selected", "ab-letters.svg", false, kDropShadow, false},
        {"cancelled in the dialog", "ab-letters.svg", true, -1, true},
        {"a cast shadow of a flat shape", "flat-line.svg", true, kCastShadow, true},
        {"only an open path that shows nothing", "unpainted-line.svg", true, kDropShadow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->closeDocument();
        Open(c.fixture);
        host_->selectAll(false);
        const std::string original = Saved();
        host_->selectAll(c.select);
        toolkittest::ClearAlerts();
        bool opened = false;
        // Captured by reference so that opened reports back; the command runs the handler within
        // this iteration, while opened and c still exist.
        Body() = [&](ADMDialogRef d) {
            opened = true;
            // This must return before the click below, since 8 + (-1) would address item 7, which
            // is not one of the kinds.
            if (c.kind < 0) {
                sADMItem->SendNotify(sADMDialog->GetItem(d, 4), nullptr);
                return;
            }
            Click(d, 8 + c.kind);
            Type(d, 19, 10);
            sADMItem->SendNotify(sADMDialog->GetItem(d, 3), nullptr);
        };
        EXPECT_NE(AsCommand(Shadow), kQVNoErr);
        EXPECT_EQ(opened, c.dialogOpens);
        host_->selectAll(false);
        EXPECT_EQ(Saved(), original);
        EXPECT_TRUE(Tagged(kTag, kPathArt).empty());
    }
}

}  // namespace

namespace {

using namespace artworktool;

// The tolerance applies to each channel separately: with 10, pure blue also matches (10, 10, 245)
// but not (11, 0, 255).
int CountPixels(const wxImage& image, unsigned char r, unsigned char g, unsigned char b, int tolerance) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - r) <= tolerance && std::abs(image.GetGreen(x, y) - g) <= tolerance &&
                std::abs(image.GetBlue(x, y) - b) <= tolerance)
                ++n;
    return n;
}

class ShadowDialog : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        OwnDialogItem() = 14;
    }
};

TEST_F(ShadowDialog, ThePreviewShowsTheShadowAndItsFrameInBothLanguages) {
    struct Case {
        const char* language;
        const char* file;
        const char* name;
        int32_t kind;
    };
    const Case cases[] = {
        {"ENGLISH", "MacEnglish.tfd", "en", kBoxShadow},
        {"JAPANESE", "MacJapanese.tfd", "ja", kPerspectiveShadow},
        {"ENGLISH", "MacEnglish.tfd", "en-edge-offset", kEdgeOffsetShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        host_->closeDocument();
        Open(kSignExample.c_str());
        UseLanguage(c.language, c.file);
        // Black is set before the command runs so that the preview's shadow can be counted by a
        // known colour.
        g->ShadowColor = PrefColor{0, 0, 0};
        // These start at values that fail the checks below, so a dialog that never opens cannot
        // pass.
        int blue = 0, black = 0;
        bool scaleShown = false;
        Body() = [&](ADMDialogRef d) {
            Click(d, 8 + c.kind);
            Type(d, 17, 12);
            Type(d, 19, -12);
            Type(d, 21, 70);
            Type(d, 23, 6);
            // Painting happens after the values are typed; a picture taken at once could still
            // show the earlier preview.
            toolkittest::WaitUntilPainted(ToWxDialog(d));
            const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
            EXPECT_FALSE(toolkittest::SaveScreenshot(shot, std::string("shadow-dialog-") + c.name).empty());
            blue = CountPixels(shot, 0, 0, 255, 10);
            black = CountPixels(shot, 0, 0, 0, 10);
            // Visibility has to be read here, while the dialog and its items exist.
            scaleShown = sADMItem->IsVisible(sADMDialog->GetItem(d, 21));
            sADMItem->SendNotify(sADMDialog->GetItem(d, 3), nullptr);
        };
        ASSERT_EQ(AsCommand(Shadow), kQVNoErr);
        EXPECT_TRUE(toolkittest::Alerts().empty());
        EXPECT_GT(blue, 150) << "the shadow's frame";
        EXPECT_GT(black, 500) << "the black shadow";
        EXPECT_EQ(scaleShown, c.kind == kPerspectiveShadow);
        EXPECT_FALSE(SaveDocumentPicture(std::string("document-after-shadow-") + c.name).empty());
    }
}

}  // namespace

#include "toolkit/ToolkitTestHooks.h"

namespace {

using namespace artworktool;

TEST_F(ShadowDialog, DraggingInsideTheFrameMovesTheShadowByThePointer) {
    Open("ab-letters.svg");
    // With both offsets at zero, the values read after the drag come from the drag alone.
    g->ShadowWidthOffset = g->ShadowHeightOffset = 0;
    float width = 0, height = 0, scale = 0;
    Body() = [&](ADMDialogRef d) {
        Click(d, 8 + kDropShadow);
        ADMItemRef preview = sADMDialog->GetItem(d, 14);
        ADMRect r{};
        sADMItem->GetLocalRect(preview, &r);
        // The object sits in the middle of the preview, and without offsets so does its shadow, so
        // a press here lands inside the frame.
        const int cx = (r.right - r.left) / 2, cy = (r.bottom - r.top) / 2;
        // The object (the letters' bounds, 121 x 80 pt) fills two fifths of the preview.
        scale = std::min((r.right - r.left - 1) / 121.0f, (r.bottom - r.top - 1) / 80.0f) * 0.4f;
        ToolkitSendMouse(preview, ToolkitMouseStep::Press, cx, cy);
        // Both drags are measured from the press point, so the total is 10 pixels. Adding each
        // event's distance from the press would give 5 + 10 = 15 and fail.
        ToolkitSendMouse(preview, ToolkitMouseStep::Drag, cx + 5, cy + 5);
        ToolkitSendMouse(preview, ToolkitMouseStep::Drag, cx + 10, cy + 10);
        ToolkitSendMouse(preview, ToolkitMouseStep::Release, cx + 10, cy + 10);
        width = sADMItem->GetFloatValue(sADMDialog->GetItem(d, 17));
        height = sADMItem->GetFloatValue(sADMDialog->GetItem(d, 19));
        sADMItem->SendNotify(sADMDialog->GetItem(d, 4), nullptr);
    };
    EXPECT_EQ(AsCommand(Shadow), kQVUserCanceledErr);
    // Shows that the handler ran, and keeps the divisions below away from zero.
    ASSERT_GT(scale, 0);
    // In a 400 x 300 preview the scale would be 399 / 121 x 0.4, about 1.32 pixels per point, so
    // 10 pixels make about 7.6 points.
    EXPECT_NEAR(width, 10 / scale, 0.05 * 10 / scale) << "right on the screen is right on the sheet";
    EXPECT_NEAR(height, -10 / scale, 0.05 * 10 / scale) << "down on the screen is down on the sheet";
    // The dragged offset stays in the settings even though the dialog was cancelled.
    EXPECT_FLOAT_EQ(g->ShadowWidthOffset, width);
}

}  // namespace

namespace {

using namespace artworktool;

TEST_F(ShadowDialog, ValuesOutsideTheirRangesAreHeldAtTheLimits) {
    struct Case {
        const char* name;
        int32_t item;
        float typed, kept;
    };
    // Offsets are kept in points: 1000 mm is 1000 / 25.4 x 72 = 2834.6458.
    const Case cases[] = {
        {"no negative edge offset", 23, -5, 0},    {"no zero scale", 21, 0, 1.1f},
        {"no scale past 1000 %", 21, 5000, 1000},  {"offsets up to 1000 mm either way", 17, -9000, -2834.6458f},
        {"a miter limit of at least 1", 27, 0, 1},
    };
    Open("ab-letters.svg");
    std::vector<float> kept;
    Body() = [&](ADMDialogRef d) {
        Click(d, 8 + kEdgeOffsetShadow);
        for (const Case& c : cases) {
            Type(d, c.item, c.typed);
            // Read back straight after typing, because the scale field is used by two cases and
            // the second overwrites the first.
            kept.push_back(sADMItem->GetFloatValue(sADMDialog->GetItem(d, c.item)));
        }
        sADMItem->SendNotify(sADMDialog->GetItem(d, 4), nullptr);
    };
    EXPECT_EQ(AsCommand(Shadow), kQVUserCanceledErr);
    // Guards the indexing below: kept must hold one value for each case, in the same order.
    ASSERT_EQ(kept.size(), std::size(cases));
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_NEAR(kept[i], cases[i].kept, 0.01) << cases[i].name;  // as shown, to 0.01
    EXPECT_FLOAT_EQ(g->ShadowEdgeOffset, 0);
    // The settings hold the limit from the last scale typed, 1000 rather than 5000, despite the
    // cancel.
    EXPECT_FLOAT_EQ(g->ShadowScale, 1000);
}

}  // namespace
