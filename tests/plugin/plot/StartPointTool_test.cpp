// The start-point and cut-direction tools in the plug-in as the host loads
// it: choosing a tool switches its annotator on, the annotators draw start
// points and direction arrows, and clicks move starts or reverse paths.
#include "support/TempDir.h"

#include <AIArt.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AITool.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kStartPointTool = "Plot Start Point";
constexpr const char* kCutDirectionTool = "Cut Direction";

class StartPointToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<arthost::Host>();
        std::string error;
        plugin_ = host_->loadPluginVersion(29, error, TRV_PLUGIN_ROOT);
        ASSERT_NE(plugin_, nullptr) << error;
        ASSERT_EQ(host_->startup(plugin_), kNoErr);
        started_ = true;
        host_->newDocument();
        host_->clearAlerts();
        art_ = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        path_ = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        ASSERT_NE(art_, nullptr);
        ASSERT_NE(path_, nullptr);
    }
    void TearDown() override {
        if (started_) host_->shutdown(plugin_);
    }
    AIArtHandle NewPath(const std::vector<AIRealPoint>& points, bool closed) {
        AIArtHandle path = nullptr;
        EXPECT_EQ(art_->NewArt(kPathArt, kPlaceAboveAll, nullptr, &path), kNoErr);
        std::vector<AIPathSegment> s;
        for (const AIRealPoint& p : points) s.push_back({p, p, p, 1});
        EXPECT_EQ(path_->InsertPathSegments(path, 0, static_cast<int32_t>(s.size()), s.data()), kNoErr);
        EXPECT_EQ(path_->SetPathClosed(path, closed), kNoErr);
        return path;
    }
    std::vector<AIRealPoint> Anchors(AIArtHandle path) {
        int32_t n = 0;
        path_->GetPathSegmentCount(path, &n);
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        if (n > 0) path_->GetPathSegments(path, 0, n, s.data());
        std::vector<AIRealPoint> p;
        for (const AIPathSegment& q : s) p.push_back(q.p);
        return p;
    }
    void Click(double h, double v, double upH, double upV) {
        ASSERT_EQ(host_->sendToolEvent(kSelectorAIToolMouseDown, h, v, 0, 1), kNoErr);
        ASSERT_EQ(host_->sendToolEvent(kSelectorAIToolMouseUp, upH, upV, 0, 1), kNoErr);
    }
    void Click(const AIRealPoint& p) { Click(p.h, p.v, p.h, p.v); }
    size_t Logged(const std::string& prefix) const {
        const auto& log = host_->annotationLog();
        return static_cast<size_t>(
            std::count_if(log.begin(), log.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    trvtest::TempHome home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
    bool started_ = false;
    const AIArtSuite* art_ = nullptr;
    const AIPathSuite* path_ = nullptr;
};

bool Same(const std::vector<AIRealPoint>& a, const std::vector<AIRealPoint>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](const auto& x, const auto& y) { return x.h == y.h && x.v == y.v; });
}

// Clockwise with y up.
const std::vector<AIRealPoint> kPentagon = {{100, 400}, {200, 420}, {260, 330}, {180, 260}, {90, 300}};
const std::vector<AIRealPoint> kOpen = {{300, 300}, {400, 300}, {400, 400}};

TEST_F(StartPointToolTest, TheAnnotatorMarksEveryStartAndTheAnchorsThatCanBecomeOne) {
    NewPath(kPentagon, true);
    NewPath(kOpen, false);
    ASSERT_EQ(host_->chooseTool(kStartPointTool), kNoErr);
    host_->clearAnnotationLog();
    ASSERT_EQ(host_->drawAnnotations(), kNoErr);
    EXPECT_EQ(Logged("annotator SetStartPlot Annotator"), 1u);
    EXPECT_EQ(Logged("annotator SetCutDirection Annotator"), 0u);
    // Each start: a white and a red dot; each other anchor of the pentagon and
    // the open path's last one: a white and a blue square.
    EXPECT_EQ(Logged("fill-ellipse"), 4u);
    EXPECT_EQ(Logged("fill-rect"), 10u);
    EXPECT_EQ(Logged("color 65535,0,0"), 2u);
    EXPECT_EQ(Logged("color 0,0,65535"), 5u);

    // Another tool switches the marks off.
    ASSERT_EQ(host_->chooseTool(kSelectTool), kNoErr);
    host_->clearAnnotationLog();
    ASSERT_EQ(host_->drawAnnotations(), kNoErr);
    EXPECT_EQ(Logged("annotator SetStartPlot Annotator"), 0u);
}

TEST_F(StartPointToolTest, AClickOnAnAnchorMakesItTheStart) {
    AIArtHandle closed = NewPath(kPentagon, true);
    AIArtHandle open = NewPath(kOpen, false);
    ASSERT_EQ(host_->chooseTool(kStartPointTool), kNoErr);

    Click(kPentagon[2].h, kPentagon[2].v, kPentagon[2].h + 1, kPentagon[2].v);  // a drag, not a click
    EXPECT_TRUE(Same(Anchors(closed), kPentagon));
    Click(kPentagon[2]);
    EXPECT_TRUE(Same(Anchors(closed), {kPentagon[2], kPentagon[3], kPentagon[4], kPentagon[0], kPentagon[1]}));

    Click(kOpen[0]);  // already the start
    EXPECT_TRUE(Same(Anchors(open), kOpen));
    Click(kOpen[1]);  // an inner anchor of an open path cannot start it
    EXPECT_TRUE(Same(Anchors(open), kOpen));
    Click(kOpen[2]);
    EXPECT_TRUE(Same(Anchors(open), {kOpen[2], kOpen[1], kOpen[0]}));

    // Off any anchor: nothing changes and nothing is said.
    Click(AIRealPoint{350, 350});
    EXPECT_TRUE(Same(Anchors(open), {kOpen[2], kOpen[1], kOpen[0]}));
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(StartPointToolTest, TheCutDirectionToolReversesThePathClickedAndDrawsArrows) {
    AIArtHandle open = NewPath(kOpen, false);
    ASSERT_EQ(host_->chooseTool(kCutDirectionTool), kNoErr);
    host_->clearAnnotationLog();
    ASSERT_EQ(host_->drawAnnotations(), kNoErr);
    EXPECT_EQ(Logged("annotator SetCutDirection Annotator"), 1u);
    // 200 points of path: an arrowhead (two lines) every 50 pixels or so.
    EXPECT_GE(Logged("line"), 6u);
    EXPECT_EQ(Logged("line") % 2, 0u);

    Click(AIRealPoint{350, 300});  // on the curve, away from the anchors
    EXPECT_TRUE(Same(Anchors(open), {kOpen[2], kOpen[1], kOpen[0]}));
    Click(AIRealPoint{300, 500});  // nothing there
    EXPECT_TRUE(Same(Anchors(open), {kOpen[2], kOpen[1], kOpen[0]}));
    EXPECT_TRUE(host_->alerts().empty());
}

}  // namespace
