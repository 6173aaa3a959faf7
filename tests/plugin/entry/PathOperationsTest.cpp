// The host path operations on a live stand-in host: pathfinder wrappers, the
// offset action with its vanishing-shape rule, outline stroke through the
// host's own command, calls into another plug-in and the progress calls.
#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/PathOperations.h"
#include "core/Progress.h"
#include "entry/Suites.h"
#include "support/TempDir.h"

#include <AIArt.h>
#include <AIMenu.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <ArtHost.h>
#include <ArtHostDocument.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test its own host with one empty document, its own settings block and freshly
// acquired suites. The plug-in code reaches its settings through the global pointer g, which
// outlives a single test, so the fixture swaps it in and puts the old value back.
class PathOperations : public testing::Test {
  protected:
    void SetUp() override {
        home_ = std::make_unique<trvtest::TempHome>();
        host_ = std::make_unique<arthost::Host>();
        host_->newDocument();
        savedGlobals_ = g;
        globals_ = std::make_unique<Globals>();
        g = globals_.get();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(acquireSuites(host_->basicSuite()), kNoErr);
    }
    // The order matters: the suites go back while the host that supplied them still exists, and g
    // stops pointing at globals_ before that block is destroyed with the fixture.
    void TearDown() override {
        releaseSuites(host_->basicSuite());
        g = savedGlobals_;
        host_.reset();
    }

    // A polygon path at the top of the current layer, selected.
    AIArtHandle Polygon(const std::vector<AIRealPoint>& points, bool closed, bool fill = true, double stroke = 0) {
        AIArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art), kNoErr);
        std::vector<AIPathSegment> segs;
        // Both direction handles sit on the anchor and the corner flag is set, so the edges
        // between the points are straight.
        for (const AIRealPoint& p : points) segs.push_back({p, p, p, 1});
        EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, static_cast<int32_t>(segs.size()), segs.data()), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(art, closed), kNoErr);
        AIPathStyle style{};
        style.fillPaint = fill;
        // Paint that is switched off gets kNoneColor as well as a false flag, so the two never
        // contradict each other.
        style.fill.color.kind = fill ? kGrayColor : kNoneColor;
        style.fill.color.c.g.gray = 0.5;
        style.strokePaint = stroke > 0;
        style.stroke.color.kind = stroke > 0 ? kGrayColor : kNoneColor;
        style.stroke.color.c.g.gray = 1.0;
        style.stroke.width = stroke;
        style.stroke.miterLimit = 4;
        EXPECT_EQ(static_cast<const AIPathStyleSuite*>(sAIPathStyle)->SetPathStyle(art, &style), kNoErr);
        // The operations under test are called without an art handle, so the selection is what
        // offers them this path.
        EXPECT_EQ(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected), kNoErr);
        return art;
    }
    // The corners run anticlockwise from the bottom left, with v growing upwards.
    static std::vector<AIRealPoint> Square(double left, double bottom, double size) {
        return {{left, bottom}, {left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}};
    }
    // The live paths of the document (compound members included).
    std::vector<arthost::ArtRecord*> PathsOfDocument() {
        std::vector<arthost::ArtRecord*> out;
        for (arthost::ArtRecord* a : host_->document()->allArt())
            if (a->d.type == kPathArt) out.push_back(a);
        return out;
    }
    // Bounds of the anchor points only. Handles are ignored, so the box is exact for straight
    // edges but can miss the bulge of a curve. It starts inside out, and a path without segments
    // returns it that way.
    static AIRealRect Box(const arthost::ArtRecord* a) {
        AIRealRect r{1e9, -1e9, -1e9, 1e9};
        for (const AIPathSegment& s : a->d.segments()) {
            r.left = std::min(r.left, s.p.h);
            r.right = std::max(r.right, s.p.h);
            r.bottom = std::min(r.bottom, s.p.v);
            r.top = std::max(r.top, s.p.v);
        }
        return r;
    }

    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    std::unique_ptr<Globals> globals_;
    Globals* savedGlobals_ = nullptr;
};

TEST_F(PathOperations, UniteOfOneObjectLeavesTheDocumentAsItWas) {
    AIArtHandle only = Polygon(Square(0, 0, 20), true);
    // Read after Polygon, which itself changes the selection. An equal value later means the
    // operation did not touch the selection at all.
    const uint64_t epoch = host_->document()->selectionEpoch();
    EXPECT_EQ(PathUnite(), kQVNoErr);
    ASSERT_EQ(PathsOfDocument().size(), 1u);
    // The same address shows that the original object is still there, not a redrawn copy of it.
    EXPECT_EQ(static_cast<void*>(PathsOfDocument()[0]), static_cast<void*>(only));
    EXPECT_EQ(host_->document()->selectionEpoch(), epoch);
}

TEST_F(PathOperations, UniteOfTwoOverlappingSquaresMakesOneSelectedOutline) {
    Polygon(Square(0, 0, 20), true);
    Polygon(Square(10, 0, 20), true);
    EXPECT_EQ(PathUnite(), kQVNoErr);
    const auto paths = PathsOfDocument();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(host_->document()->isSelected(paths[0]));
    const AIRealRect box = Box(paths[0]);
    EXPECT_NEAR(box.left, 0, 1e-3);
    // The squares span 0 to 20 and 10 to 30, so their union is 30 wide.
    EXPECT_NEAR(box.right, 30, 1e-3);
}

TEST_F(PathOperations, TrimKeepsShapesOfOneColourApartWhereMergeJoinsThem) {
    struct Case {
        int32_t (*run)();
        size_t shapes;
    };
    // Both squares have the same grey fill, which is what lets Merge join them into one shape
    // while Trim leaves two. Each run changes the art, hence a new document per case.
    for (const Case c : {Case{PathTrim, 2}, Case{PathMerge, 1}}) {
        host_->newDocument();
        Polygon(Square(0, 0, 20), true);
        Polygon(Square(10, 0, 20), true);
        EXPECT_EQ(c.run(), kQVNoErr);
        EXPECT_EQ(PathsOfDocument().size(), c.shapes);
    }
}

TEST_F(PathOperations, CancelDuringAPathfinderIsTheSilentStop) {
    Polygon(Square(0, 0, 20), true);
    Polygon(Square(10, 0, 20), true);
    // Set before the call, so the operation meets the request at its first check and reports it as
    // its own result code.
    host_->setCancelRequested(true);
    EXPECT_EQ(PathMerge(), kQVUserCanceledErr);
}

TEST_F(PathOperations, PathfinderKindsOutsideTheRangeDoNothing) {
    Polygon(Square(0, 0, 20), true);
    Polygon(Square(10, 0, 20), true);
    // An unknown kind counts as success with nothing done, so a caller cannot tell it from a
    // completed operation by the result.
    for (int16_t kind : {-1, 13, 200}) EXPECT_EQ(PlayPathfinder(kind), kQVNoErr);
    EXPECT_EQ(PathsOfDocument().size(), 2u);
}

TEST_F(PathOperations, OffsetZeroOffsetsByAThousandthOfAPoint) {
    Polygon(Square(0, 0, 20), true);
    EXPECT_EQ(PathOffsetAction("<kMiterJoinType>", 0, 4), kQVNoErr);
    const auto paths = PathsOfDocument();
    ASSERT_EQ(paths.size(), 2u) << "the shape and its offset";
    bool grown = false;
    for (auto* p : paths) {
        const AIRealRect box = Box(p);
        // The square ends at 20, so its offset ends at 20.001 and starts at -0.001. The tolerance
        // is a tenth of that distance, which keeps the untouched original from passing as the
        // grown shape.
        if (std::fabs(box.right - 20.001) < 1e-4 && std::fabs(box.left + 0.001) < 1e-4) grown = true;
    }
    EXPECT_TRUE(grown);
}

TEST_F(PathOperations, AShapeNoLargerThanTheOffsetThatWouldVanishIsDeletedFirst) {
    // A five-point square (its start repeated) running anticlockwise: an open
    // path keeps its direction, a closed one is turned clockwise first.
    const std::vector<AIRealPoint> fivePoints = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    // The square is 10 wide and the offset is 10, the limit at which the rule still applies. Left
    // open it stays anticlockwise, so +10 makes it vanish and -10 does not. Closed, it is turned
    // round first and the signs swap: +10 keeps it and -10 deletes it.
    struct Case {
        bool closed;
        float offset;
        bool kept;
    };
    for (const Case c :
         {Case{false, 10, false}, Case{false, -10, true}, Case{true, 10, true}, Case{true, -10, false}}) {
        host_->newDocument();
        AIArtHandle square = Polygon(fivePoints, c.closed);
        EXPECT_EQ(PathOffsetAction("<kRoundJoinType>", c.offset, 4), kQVNoErr);
        // The handle may refer to deleted art by now, so the document is asked whether it is live
        // and nothing is read through it.
        EXPECT_EQ(host_->document()->isLiveArt(square), c.kept) << "closed " << c.closed << " offset " << c.offset;
    }
}

TEST_F(PathOperations, OutlineTurnsStrokesIntoFilledShapesAndHairlinesIntoTheThinnest) {
    struct Case {
        double width, expected;
    };
    // A width of 2 is kept, while 0.001 is raised to the minimum of 0.01.
    for (const Case c : {Case{2.0, 2.0}, Case{0.001, 0.01}}) {
        host_->newDocument();
        Polygon({{0, 0}, {100, 0}}, false, false, c.width);
        EXPECT_EQ(PathOutline(), kQVNoErr);
        const auto paths = PathsOfDocument();
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_TRUE(paths[0]->d.closed);
        EXPECT_TRUE(paths[0]->d.style->fillPaint);
        EXPECT_FALSE(paths[0]->d.style->strokePaint);
        EXPECT_TRUE(host_->document()->isSelected(paths[0]));
        const AIRealRect box = Box(paths[0]);
        // The line is horizontal, so the height of the box is the stroke width and its width is
        // the line length. The tolerance of 0.002 is smaller than the 0.009 between 0.001 and
        // 0.01, so a hairline that was not widened fails.
        EXPECT_NEAR(box.top - box.bottom, c.expected, 2e-3);
        EXPECT_NEAR(box.right - box.left, 100, 2e-3);
    }
}

// A second plug-in for the calls across plug-ins: it adds one menu item at
// start-up and answers "AI Menu"/"AI Go" with a chosen result.
struct Fake {
    // Filled in by the start-up call, and later compared with received to show that the message
    // carried the right item.
    AIMenuItemHandle item = nullptr;
    AIMenuItemHandle received = nullptr;
    std::string caller, selector;
    SPErr answer = kNoErr;
} gFake;

SPErr FakeMain(const char* caller, const char* selector, void* message) {
    // Start-up is told apart by the text of caller and selector. Any other call is recorded and
    // its message read as a menu message.
    if (std::string(caller) == "SP Interface" && std::string(selector) == "Startup") {
        auto* d = static_cast<SPMessageData*>(message);
        const AIMenuSuite* menu = nullptr;
        d->basic->AcquireSuite(kAIMenuSuite, kAIMenuSuiteVersion, reinterpret_cast<const void**>(&menu));
        menu->AddMenuItem(d->self, "Trevani Import Plot File", kExportDocumentMenuGroup, "Import", 0, &gFake.item);
        d->basic->ReleaseSuite(kAIMenuSuite, kAIMenuSuiteVersion);
        return kNoErr;
    }
    gFake.caller = caller;
    gFake.selector = selector;
    gFake.received = static_cast<AIMenuMessage*>(message)->menuItem;
    return gFake.answer;
}

TEST_F(PathOperations, OtherPluginCallReachesTheOwnerOfTheMenuItem) {
    // gFake is shared by the whole process, so it is cleared before start-up stores the new item
    // handle in it.
    gFake = {};
    SPPluginRef fake = host_->addPlugin(home_->path() / "Fake.aip", FakeMain);
    ASSERT_EQ(host_->startup(fake), kNoErr);
    ASSERT_NE(gFake.item, nullptr);

    EXPECT_EQ(OtherPluginCall("Trevani Import Plot File", "AI Menu", "AI Go"), kQVNoErr);
    EXPECT_EQ(gFake.caller, "AI Menu");
    EXPECT_EQ(gFake.selector, "AI Go");
    EXPECT_EQ(gFake.received, gFake.item);

    // The answer of the other plug-in comes back unchanged, even a number that is no known error
    // code. An item name that nobody registered gives kQVFileNotFoundErr instead.
    gFake.answer = 1234;
    EXPECT_EQ(OtherPluginCall("Trevani Import Plot File", "AI Menu", "AI Go"), 1234);
    EXPECT_EQ(OtherPluginCall("Trevani Trace", "AI Menu", "AI Go"), kQVFileNotFoundErr);
}

TEST_F(PathOperations, ProgressGoesToTheHostsDisplay) {
    OpenProgress();
    SetProgressText("Working");
    UpdateProgress(1, 2);
    EXPECT_FALSE(ProgressCancel());
    host_->setCancelRequested(true);
    EXPECT_TRUE(ProgressCancel());
    CloseProgress();
    // Three entries for six calls: opening the display and asking about cancel leave no trace in
    // the log. Cancel is asked of the host each time, so the second question sees the request made
    // after the first.
    const std::vector<std::string> expected = {"text:Working", "update:1/2", "close"};
    EXPECT_EQ(host_->progressLog(), expected);
}

}  // namespace
