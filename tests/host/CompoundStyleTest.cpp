// A compound path has no style of its own, as in the drawing host: the path
// style suite reads its first member's style and writes every member's, and
// the SVG files keep the paint on the members.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "AIArt.h"
#include "AICustomColor.h"
#include "AIDrawArt.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIUndo.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "HostImpl.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace {

// A style told apart by its fill gray and stroke width.
AIPathStyle grayStyle(double gray, double width) {
    // Zeroing first gives each field not set here the same value in every style, so two styles
    // differ only in the two arguments. The stroke gray is fixed at 1 and plays no part in telling
    // them apart.
    AIPathStyle s{};
    s.fillPaint = true;
    s.fill.color.kind = kGrayColor;
    s.fill.color.c.g.gray = gray;
    s.strokePaint = true;
    s.stroke.color.kind = kGrayColor;
    s.stroke.color.c.g.gray = 1;
    s.stroke.width = width;
    s.stroke.miterLimit = 4;
    return s;
}

// Each test gets its own host with a fresh 200 by 100 document. root_ is the first art of the
// first layer, and the tests place their compounds inside it.
class CompoundStyle : public ::testing::Test {
  protected:
    void SetUp() override {
        host_.newDocument(200, 100);
        AILayerHandle layer = nullptr;
        ASSERT_EQ(layers_->GetNthLayer(0, &layer), kNoErr);
        ASSERT_EQ(art_->GetFirstArtOfLayer(layer, &root_), kNoErr);
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed call is
    // recorded and the test runs on with whatever handle came back, null if none was written.
    AIArtHandle make(int16_t type, int16_t order, AIArtHandle ref) {
        AIArtHandle a = nullptr;
        EXPECT_EQ(art_->NewArt(type, order, ref, &a), kNoErr);
        return a;
    }
    // The style is set on the path itself, never through the compound, so a test knows which
    // values each member started with. The geometry is a plain two-point diagonal, as these tests
    // look only at the paint.
    AIArtHandle member(AIArtHandle compound, int16_t order, const AIPathStyle& style) {
        AIArtHandle p = make(kPathArt, order, compound);
        const AIPathSegment s[2] = {{{0, 0}, {0, 0}, {0, 0}, 1}, {{10, 10}, {10, 10}, {10, 10}, 1}};
        EXPECT_EQ(paths_->InsertPathSegments(p, 0, 2, s), kNoErr);
        EXPECT_EQ(styles_->SetPathStyle(p, &style), kNoErr);
        return p;
    }
    // Fill gray and stroke width of what the suite reads, -1 when nothing is painted.
    std::pair<double, double> read(AIArtHandle art) {
        // Grays run from 0 to 1 and the widths used are positive, so -1 can't be mistaken for a
        // painted value. The fill is read as a gray without looking at its kind, so this suits
        // only styles whose fill is gray or unpainted.
        AIPathStyle s{};
        EXPECT_EQ(styles_->GetPathStyle(art, &s), kNoErr);
        return {s.fillPaint ? s.fill.color.c.g.gray : -1, s.strokePaint ? s.stroke.width : -1};
    }
    // Returns the bytes of the file for comparison. The file stays in the temporary directory, so
    // a test can open it again by the same name.
    std::string saved(const char* name) {
        std::string error;
        auto file = home_.path() / name;
        EXPECT_TRUE(host_.saveDocument(file, error)) << error;
        return trvtest::ReadFile(file);
    }

    // The order of these fields matters: the suite pointers are fetched from host_ while the
    // fixture is constructed, so host_ must stand before them. home_ stands before host_ and so
    // outlives it.
    trvtest::TempHome home_;
    arthost::Host host_;
    const AIArtSuite* art_ = host_.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    const AILayerSuite* layers_ = host_.suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
    const AIPathSuite* paths_ = host_.suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
    const AIPathStyleSuite* styles_ = host_.suiteAs<AIPathStyleSuite>(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
    AIArtHandle root_ = nullptr;
};

using P = std::pair<double, double>;

TEST_F(CompoundStyle, ReadingGivesTheFirstMembersStyleAndWritingSetsEveryMembers) {
    AIArtHandle compound = make(kCompoundPathArt, kPlaceInsideOnTop, root_);
    AIArtHandle lower = member(compound, kPlaceInsideOnTop, grayStyle(0.25, 2));
    AIArtHandle upper = member(compound, kPlaceInsideOnTop, grayStyle(0.5, 3));  // the first child
    EXPECT_EQ(read(compound), P(0.5, 3));

    // A member's own change shows through the compound.
    const AIPathStyle changed = grayStyle(0.75, 4);
    ASSERT_EQ(styles_->SetPathStyle(upper, &changed), kNoErr);
    EXPECT_EQ(read(compound), P(0.75, 4));
    EXPECT_EQ(read(lower), P(0.25, 2));

    // The members hold (0.25, 2) and (0.75, 4) at this point, so finding (1, 5) on both shows that
    // the write reached the second one too, not just the member the compound reads.
    const AIPathStyle whole = grayStyle(1, 5);
    ASSERT_EQ(styles_->SetPathStyle(compound, &whole), kNoErr);
    EXPECT_EQ(read(lower), P(1, 5));
    EXPECT_EQ(read(upper), P(1, 5));
    EXPECT_EQ(read(compound), P(1, 5));

    // A refused style changes no member.
    AIPathStyle bad = grayStyle(0, 6);
    // The address of a local int is not null, yet it is no custom color of this host, so the style
    // is refused for its handle. Width 6 is used nowhere else in the test, so a member that had
    // taken the style would show it.
    int dummy = 0;
    bad.fill.color.kind = kCustomColor;
    bad.fill.color.c.c = {reinterpret_cast<AICustomColorHandle>(&dummy), 0};
    EXPECT_EQ(styles_->SetPathStyle(compound, &bad), kBadHandleErr);
    EXPECT_EQ(read(lower), P(1, 5));
    EXPECT_EQ(read(upper), P(1, 5));

    // Reordering the members changes which one the compound reads.
    ASSERT_EQ(styles_->SetPathStyle(lower, &changed), kNoErr);
    // Until this call the compound still reads upper, (1, 5). Moving lower to the top makes it the
    // first child, and its (0.75, 4) shows instead.
    ASSERT_EQ(art_->ReorderArt(lower, kPlaceInsideOnTop, compound), kNoErr);
    EXPECT_EQ(read(compound), P(0.75, 4));
}

TEST_F(CompoundStyle, AnEmptyCompoundPaintsNothingAndKeepsNoStyle) {
    AIArtHandle compound = make(kCompoundPathArt, kPlaceInsideOnTop, root_);
    EXPECT_EQ(read(compound), P(-1, -1));
    const AIPathStyle given = grayStyle(0.5, 3);
    ASSERT_EQ(styles_->SetPathStyle(compound, &given), kNoErr);
    EXPECT_EQ(read(compound), P(-1, -1)) << "no member took it";
    // The member's own (0.25, 2) must show, not the (0.5, 3) given while the compound was empty:
    // that earlier call succeeded but left nothing behind for a later member to pick up.
    member(compound, kPlaceInsideOnBottom, grayStyle(0.25, 2));
    EXPECT_EQ(read(compound), P(0.25, 2));
}

TEST_F(CompoundStyle, UndoTakesBackAStyleSetOnACompound) {
    AIArtHandle compound = make(kCompoundPathArt, kPlaceInsideOnTop, root_);
    AIArtHandle a = member(compound, kPlaceInsideOnTop, grayStyle(0.25, 2));
    AIArtHandle b = member(compound, kPlaceInsideOnTop, grayStyle(0.5, 3));
    const std::string before = saved("before.svg");
    // The command begins after the members are made and the first file is saved, so the undo has
    // only the style change to take back, and a and b are still there to be read.
    ASSERT_TRUE(host_.impl().beginCommand());
    const AIPathStyle whole = grayStyle(1, 5);
    ASSERT_EQ(styles_->SetPathStyle(compound, &whole), kNoErr);
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(read(a), P(0.25, 2));
    EXPECT_EQ(read(b), P(0.5, 3));
    // Comparing whole files also catches changes that read() does not look at, such as the stroke
    // color or the structure of the art.
    EXPECT_EQ(saved("after.svg"), before);
}

TEST_F(CompoundStyle, FilesKeepThePaintOnTheMembers) {
    const std::filesystem::path file = home_.path() / "in.svg";
    {
        // The inner block closes the stream, and so flushes it, before the host opens the file.
        std::ofstream out(file);
        // Every fill attribute here is #000000, so the grays 0.25, 0.5 and 0.75 expected below can
        // come only from ah:fill.
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1" width="200pt" height="100pt" viewBox="0 0 200 100">
  <g ah:layer="1" ah:title="Cut">
    <path d="M 0 0 L 10 0 L 10 10 Z M 2 2 L 8 2 L 8 8 Z" fill="#000000" ah:fill="gray 0.25" stroke="#000000" ah:stroke="gray 1" stroke-width="2"/>
    <g ah:type="compound" fill="#000000" ah:fill="gray 0.5" ah:stroke="none">
      <path d="M 20 0 L 30 0 L 30 10 Z" fill="#000000" ah:fill="gray 0.75" ah:stroke="none"/>
      <path d="M 22 2 L 28 2 L 28 8 Z"/>
    </g>
  </g>
</svg>
)";
    }
    std::string error;
    ASSERT_TRUE(host_.openDocument(file, error)) << error;
    AILayerHandle layer = nullptr;
    ASSERT_EQ(layers_->GetNthLayer(0, &layer), kNoErr);
    AIArtHandle root = nullptr;
    ASSERT_EQ(art_->GetFirstArtOfLayer(layer, &root), kNoErr);
    // Lists children from the top down, the reverse of their order in the file. The loop ends when
    // the host hands back a null handle.
    auto children = [&](AIArtHandle parent) {
        std::vector<AIArtHandle> out;
        AIArtHandle c = nullptr;
        for (art_->GetArtFirstChild(parent, &c); c; art_->GetArtSibling(c, &c)) out.push_back(c);
        return out;
    };
    // root is captured by reference, so the second call sees the handle looked up after reopening.
    // A failed ASSERT in here leaves only the lambda, and the test goes on.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<AIArtHandle> top = children(root);  // the group first: it is written last
        ASSERT_EQ(top.size(), 2u);
        for (AIArtHandle c : top) {
            int16_t type = 0;
            ASSERT_EQ(art_->GetArtType(c, &type), kNoErr);
            ASSERT_EQ(type, kCompoundPathArt);
        }
        // Several subpaths of one element: each member carries the element's paint.
        for (AIArtHandle m : children(top[1])) EXPECT_EQ(read(m).first, 0.25);
        // The loop above would pass with no members at all; this would not, since an empty
        // compound reads as -1.
        EXPECT_EQ(read(top[1]).first, 0.25);
        // A member without paint of its own takes the group's; one with its own keeps it.
        const std::vector<AIArtHandle> members = children(top[0]);
        ASSERT_EQ(members.size(), 2u);
        EXPECT_EQ(read(members[0]).first, 0.5);  // the second path, written last
        EXPECT_EQ(read(members[1]).first, 0.75);
        EXPECT_EQ(read(top[0]).first, 0.5);
    };
    check("read");
    const std::string first = saved("first.svg");
    ASSERT_TRUE(host_.openDocument(home_.path() / "first.svg", error)) << error;
    ASSERT_EQ(layers_->GetNthLayer(0, &layer), kNoErr);
    ASSERT_EQ(art_->GetFirstArtOfLayer(layer, &root), kNoErr);
    check("saved and read again");
    // The second save is compared with the first, not with the handwritten input, so the host may
    // lay out a file its own way as long as reading and saving it again changes nothing.
    EXPECT_EQ(saved("second.svg"), first);
}

TEST_F(CompoundStyle, ACompoundIsDrawnWithTheStyleItReads) {
    AIArtHandle compound = make(kCompoundPathArt, kPlaceInsideOnTop, root_);
    auto square = [&](double left, double gray) {
        AIArtHandle p = make(kPathArt, kPlaceInsideOnTop, compound);
        const AIPathSegment s[4] = {{{left, 0}, {left, 0}, {left, 0}, 1},
                                    {{left + 10, 0}, {left + 10, 0}, {left + 10, 0}, 1},
                                    {{left + 10, 10}, {left + 10, 10}, {left + 10, 10}, 1},
                                    {{left, 10}, {left, 10}, {left, 10}, 1}};
        EXPECT_EQ(paths_->InsertPathSegments(p, 0, 4, s), kNoErr);
        EXPECT_EQ(paths_->SetPathClosed(p, true), kNoErr);
        // grayStyle turns the stroke on, so it is switched off again to leave only the fill in the
        // pixels.
        AIPathStyle style = grayStyle(gray, 1);
        style.strokePaint = false;
        style.stroke.color.kind = kNoneColor;
        EXPECT_EQ(styles_->SetPathStyle(p, &style), kNoErr);
    };
    square(0, 0.75);
    square(20, 0.25);  // placed on top: the first member
    ASSERT_EQ(read(compound).first, 0.25);

    const auto* draw = host_.suiteAs<AIDrawArtSuite>(kAIDrawArtSuite, kAIDrawArtSuiteVersion);
    ASSERT_NE(draw, nullptr);
    AIDrawArtPortRef port = nullptr;
    ASSERT_EQ(draw->NewPort(40, 30, &port), kNoErr);
    AIDrawArtData data{};
    data.version = kAIDrawArtVersion;
    data.type = kAIDrawArtPortOutput;
    // A point lands at x = h and y = 20 - v, so the squares, with v from 0 to 10, cover rows 10 to
    // 20, and both fit in the 40 by 30 port.
    data.matrix = {1, 0, 0, 1, 0, 20};  // (h, -v) to pixels: v = 0 on row 20
    data.art = compound;
    data.port = port;
    ASSERT_EQ(draw->BeginDrawArt(&data, kAIDrawArtDisplayConversion), kNoErr);
    ASSERT_EQ(draw->DrawArt(&data), kNoErr);
    ASSERT_EQ(draw->EndDrawArt(&data), kNoErr);
    const unsigned char* px = nullptr;
    int32_t rowBytes = 0;
    ASSERT_EQ(draw->GetPortPixels(port, &px, &rowBytes), kNoErr);
    for (int x : {5, 25}) {
        SCOPED_TRACE(x);
        // Row 15 with x 5 or 25 is the middle of a square, clear of softened edges. Pixels take
        // four bytes, and rows are stepped by the port's own rowBytes, not by 4 times the width.
        const unsigned char* p = px + 15 * rowBytes + 4 * x;
        EXPECT_EQ(p[0], 255);
        // Gray counts as ink: (1 - 0.25) * 255 is about 191. The left square's own 0.75 would give
        // about 64, so x = 5 is the pixel that tells the two styles apart.
        EXPECT_NEAR(p[1], 191, 1) << "gray 0.25 of the first member, on both members";
    }
    draw->DisposePort(port);
}

}  // namespace
