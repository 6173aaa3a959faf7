// The cut preview: reading the job's preview output back into paths, the
// screen polygons with their flute pieces, and the dialog in the stand-in
// host reached as a user reaches it (Plot menu, the plot dialog's Plot, the
// parameter dialog's Preview): what it draws against the plot file of the
// same job, the simulation's steps, closing, and a run of arthost that
// leaves the settings file as it was and no file behind.
#include "../toolkit/ToolkitTestSupport.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "entry/PluginMain.h"
#include "plot/ArtControl.h"
#include "plot/JobState.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/CutPreview.h"
#include "plotdialogs/PlotParamDialog.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "toolkit/WxADMDialog.h"

#include <ArtHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One plotter unit in points: 0.025 mm times 72 / 25.4 points per mm, about 0.0709. A spool
// coordinate of 100 is therefore expected at 7.087 points. The tests pass the same 0.025 to
// ImportPreviewSpool, so the two numbers have to change together.
constexpr double kStepPoints = 0.025 * 2.834645669291339;

// ---- Reading the preview output --------------------------------------------------

struct ImportCase {
    // Shown by SCOPED_TRACE when a case fails, as every case runs inside one test.
    const char* name;
    const char* text;
    // Per path: points in plotter units, closed, V-cut kind, flute-cut, flute runs.
    struct Path {
        // Kept in spool units so that a case can be read against its text; the test multiplies by
        // kStepPoints when comparing. A closed path repeats its first point at the end.
        std::vector<std::pair<double, double>> points;
        bool closed;
        // 0 for an ordinary path. The cases expect the kind to be numbered differently from the VT
        // parameter: VT0 gives 1, VT1 gives 2 and VT3 gives 3.
        int32_t vCut;
        // Holds for the path as a whole: the case with runs {1, 0, 1} expects true although its
        // middle segment is plain.
        bool flute;
        // One entry per segment, not per point, so it is one shorter than points: 1 where the
        // segment was cut with the flute state on, otherwise 0.
        std::vector<uint8_t> runs;
    };
    // Empty when the text must give no path at all, as for moves without a cut and a lone point.
    std::vector<Path> paths;
};

// Each case feeds a complete spool text to the importer and compares every path with the table.
// The last case shows what an unusable number does: FL1e30 leaves the path without a flute, and
// VT-3e9 and VT2147483648 leave the VT1 before them in force, so both V-cut lines come out as kind
// 2.
TEST(PreviewSpoolImport, ReadsPathsInTheOrderOfTheCommands) {
    const std::vector<ImportCase> cases = {
        {"two paths, the second closed",
         "IN;PU0,0;PD100,0;PD100,50;PU200,200;PD300,200;PD300,300;PD200,200;PU0,0;",
         {{{{0, 0}, {100, 0}, {100, 50}}, false, 0, false, {0, 0}},
          {{{200, 200}, {300, 200}, {300, 300}, {200, 200}}, true, 0, false, {0, 0, 0}}}},
        {"a lift and move to where the tool is goes on with the path",
         "PU10,10;PD20,10;PU;PU20,10;PD20,20;",
         {{{{10, 10}, {20, 10}, {20, 20}}, false, 0, false, {0, 0}}}},
        {"several points in one command",
         "PU0,0;PD1,0,1,1,0,1;",
         {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false, 0, false, {0, 0, 0}}}},
        {"flute runs marked by the flute state",
         "FL1,0;PU0,0;PD100,0;FL0,0;PD100,100;FL1,0;PD0,100;",
         {{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, 0, true, {1, 0, 1}}}},
        {"V-cut lines with their type",
         "VT1,1,0,0,0;PU0,0;VA50,0;VT3,1,0,0,0;PU0,10;VA50,10;VT0,1,0,0,0;PU0,20;VA50,20;",
         {{{{0, 0}, {50, 0}}, false, 2, false, {0}},
          {{{0, 10}, {50, 10}}, false, 3, false, {0}},
          {{{0, 20}, {50, 20}}, false, 1, false, {0}}}},
        {"the older dialect",
         "M0,0\x03"
         "D10,0\x03"
         "D10,10\x03"
         "M50,50\x03",
         {{{{0, 0}, {10, 0}, {10, 10}}, false, 0, false, {0, 0}}}},
        {"moves only and a lone point give nothing", "PU0,0;PU10,10;PD;PU20,20;", {}},
        {"states beyond the integer range are not taken",
         "FL1e30,0;PU0,0;PD100,0;VT1,1,0,0,0;VT-3e9,1,0,0,0;PU0,10;VA50,10;VT2147483648;PU0,20;VA50,20;",
         {{{{0, 0}, {100, 0}}, false, 0, false, {0}},
          {{{0, 10}, {50, 10}}, false, 2, false, {0}},
          {{{0, 20}, {50, 20}}, false, 2, false, {0}}}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PreviewPath> paths = ImportPreviewSpool(c.text, 0.025);
        // Fatal, since the loop below indexes c.paths with the positions of paths; the point count
        // is checked the same way before the points are.
        ASSERT_EQ(paths.size(), c.paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            const auto& want = c.paths[i];
            ASSERT_EQ(paths[i].points.size(), want.points.size()) << "path " << i;
            for (size_t k = 0; k < want.points.size(); ++k) {
                // The tolerance is about a seventieth of one plotter unit, so a coordinate that is
                // one unit off fails.
                EXPECT_NEAR(paths[i].points[k].h, want.points[k].first * kStepPoints, 1e-3);
                EXPECT_NEAR(paths[i].points[k].v, want.points[k].second * kStepPoints, 1e-3);
            }
            EXPECT_EQ(paths[i].closed, want.closed) << "path " << i;
            EXPECT_EQ(paths[i].vCutKind, want.vCut) << "path " << i;
            EXPECT_EQ(paths[i].fluteCut, want.flute) << "path " << i;
            // Compares length and content together, so a missing or surplus segment entry fails
            // even when the flags before it agree.
            EXPECT_EQ(paths[i].fluteRun, want.runs) << "path " << i;
        }
    }
}

// ---- Polygons ----------------------------------------------------------------------

PreviewPath Flute(std::vector<uint8_t> runs) {
    PreviewPath p;
    p.fluteCut = true;
    // Runs up to and including runs.size(), because n segments need n + 1 points. The vector is
    // moved from only after this loop, which still reads its size.
    for (size_t i = 0; i <= runs.size(); ++i) p.points.push_back(AIRealPoint{static_cast<AIReal>(10 * i), 0});
    p.fluteRun = std::move(runs);
    return p;
}

// A flute-cut path is split wherever its run flag changes. The piece number tells where a part
// sits: 1 for the first, 2 for one in the middle, 3 for the last, and 4 when the path stays whole.
TEST(CutPreviewPolygons, FluteCutPathsSplitIntoPiecesByTheirRuns) {
    struct Case {
        const char* name;
        std::vector<uint8_t> runs;
        std::vector<std::pair<int32_t, int32_t>> pieces;  // piece, flute
        std::vector<size_t> points;
    };
    // The four-run case traced: {1, 0, 0, 1, 0} changes after segments 1, 3 and 4, giving runs of
    // 1, 2, 1 and 1 segments. Each has one point more than it has segments, hence 2, 3, 2 and 2
    // points, and the flute flags alternate 1, 0, 1, 0.
    const std::vector<Case> cases = {
        {"never changes", {1, 1, 1}, {{4, 1}}, {4}},
        {"two runs", {0, 1, 1}, {{1, 0}, {3, 1}}, {2, 3}},
        {"four runs", {1, 0, 0, 1, 0}, {{1, 1}, {2, 0}, {2, 1}, {3, 0}}, {2, 3, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PathElement> out;
        // The default matrix leaves lengths as they are, so pixel results can be read straight
        // from the input points.
        ASSERT_EQ(CreatePolygonData(out, {Flute(c.runs)}, PreviewMatrix{}), 0);
        ASSERT_EQ(out.size(), c.pieces.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].piece, c.pieces[i].first) << i;
            EXPECT_EQ(out[i].flute, c.pieces[i].second) << i;
            EXPECT_EQ(out[i].points.size(), c.points[i]) << i;
            EXPECT_EQ(out[i].pointCount, static_cast<int64_t>(out[i].points.size()));
        }
        // The pieces join: each starts where the one before ended.
        for (size_t i = 1; i < out.size(); ++i) {
            // The point at a change of run belongs to both neighbours. If it were in one of them
            // only, the drawn path would show a gap of one segment there.
            EXPECT_EQ(out[i].points.front().h, out[i - 1].points.back().h);
            EXPECT_EQ(out[i].points.front().v, out[i - 1].points.back().v);
        }
    }
}

// Uses a 3-4-5 triangle so that direction and length can both be checked by hand. The open copy
// has the same points as the counterclockwise one and also reports 0, so a 0 does not by itself
// tell that a path is closed.
TEST(CutPreviewPolygons, ClosedPathsKnowTheirDirectionAndLengthIsInPixels) {
    PreviewPath ccw;  // y up: counterclockwise
    ccw.points = {{0, 0}, {30, 0}, {30, 40}, {0, 0}};
    ccw.closed = true;
    PreviewPath cw = ccw;
    // Reversing keeps the path closed, because its first and last points are equal.
    std::reverse(cw.points.begin(), cw.points.end());
    PreviewPath open = ccw;
    open.closed = false;
    std::vector<PathElement> out;
    ASSERT_EQ(CreatePolygonData(out, {ccw, cw, open}, PreviewMatrix{}), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].clockwise, 0);
    EXPECT_EQ(out[1].clockwise, 1);
    EXPECT_EQ(out[2].clockwise, 0);
    // Paths without flute cutting carry piece 0, apart from the numbers 1 to 4 of the split ones.
    EXPECT_EQ(out[0].piece, 0);
    // The sides are (0,0) to (30,0), on to (30,40) and back to (0,0): 30, 40 and 50, so 120 in
    // all.
    EXPECT_FLOAT_EQ(PreviewDataLength({out[0]}), 30 + 40 + 50);
}

// ---- The dialog in the host -------------------------------------------------------

std::function<void(ADMDialogRef)> gPreview;
// When set, it takes the place of the Preview and Cancel clicks in Drive, so it must also end the
// parameter dialog itself; the tests do that with item 2 or item 4.
std::function<void(ADMDialogRef)> gParam;
// Checked after the run. The expectations inside a preview driver count for nothing if the dialog
// did not open, so the tests compare this with 1, or with 0 where no preview may appear.
int gPreviewOpened = 0;
// Counts the dialogs Drive did not recognise. A run that should meet no other dialog expects 0.
int gOthers = 0;
bool gLeaveOpen = false;  // the preview is left to the modal loop after the driver

// Also serves to recognise dialogs: the tests below take a null result to mean that the dialog has
// no such item.
ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
// Sends the notification of a user change without changing the item's value. For a check box or a
// number the caller therefore sets the value first and clicks afterwards.
void Click(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier); }
// The dialogs are told apart by the items they hold. The three tests build on each other: each
// later one first rules out the earlier dialogs, so an item number that two dialogs share does not
// confuse them.
bool IsPlotDialog(ADMDialogRef d) { return Item(d, 224) != nullptr; }
bool IsParamDialog(ADMDialogRef d) { return !IsPlotDialog(d) && Item(d, 221) != nullptr; }
bool IsPreviewDialog(ADMDialogRef d) { return !IsPlotDialog(d) && !IsParamDialog(d) && Item(d, 39) && Item(d, 5); }

// Plot dialog: Plot, then End. Parameter dialog: Preview, then Cancel
// (or the test's own). Preview: the test's driver, then Close.
void Drive(ADMDialogRef d) {
    // The driver looks at which dialog it was given instead of counting steps, so it holds for a
    // test that runs the plot twice or ends a dialog early.
    if (IsPlotDialog(d)) {
        Click(d, 12);
        sADMItem->SendNotify(Item(d, 14), nullptr);
    } else if (IsParamDialog(d)) {
        if (gParam) {
            gParam(d);
        } else {
            Click(d, 3);
            Click(d, 2);
        }
    } else if (IsPreviewDialog(d)) {
        ++gPreviewOpened;
        if (gPreview) gPreview(d);
        // The test's driver may have closed the preview already. Comparing with gCutPreview.dialog
        // comes first, so that d is not asked for its items once the dialog is gone.
        if (!gLeaveOpen && gCutPreview.dialog == d && sADMDialog->GetItem(d, 3)) Click(d, 3);
    } else {
        // An unexpected dialog is ended at once; otherwise its modal loop would wait for a user
        // and the test would hang. The count lets the test report it.
        ++gOthers;
        sADMDialog->EndModal(d, 1, false);
    }
}

// Gives the environment assignments that go in front of a shell command; the trailing space
// separates them from it. TMPDIR lies inside home, so a search of home finds leftover temporary
// files too. The caller has to create home/tmp beforehand.
std::string HomeEnv(const fs::path& home) {
    const std::string h = home.string();
    return "HOME='" + h + "' XDG_CONFIG_HOME='" + h + "/.config' XDG_DATA_HOME='" + h + "/.local/share' TMPDIR='" + h +
           "/tmp' ";
}

// A drawn picture as packed RGB, three bytes per pixel, row after row from the top. The colour
// tests allow some deviation, so smoothed edges and small rendering differences do not decide a
// test.
struct Pixels {
    int32_t w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // No range check here; Is checks before calling it. In a picture 220 wide, the pixel (20, 60)
    // starts at byte (60 * 220 + 20) * 3 = 39660. The cast makes the whole product size_t.
    const unsigned char* at(int32_t x, int32_t y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
    // Each channel may differ by up to 39. That still keeps the outline grey of 192 apart from
    // white, which is 63 away. A point outside the picture counts as no match, which lets Near
    // search across the border.
    bool Is(int32_t x, int32_t y, int r, int g8, int b) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const unsigned char* p = at(x, y);
        return std::abs(p[0] - r) < 40 && std::abs(p[1] - g8) < 40 && std::abs(p[2] - b) < 40;
    }
    // Whether any pixel within radius of (x, y) has the colour.
    bool Near(int32_t x, int32_t y, int32_t radius, int r, int g8, int b) const {
        // Searches a square, not a circle: radius 1 looks at 9 pixels, radius 3 at 49.
        for (int32_t dy = -radius; dy <= radius; ++dy)
            for (int32_t dx = -radius; dx <= radius; ++dx)
                if (Is(x + dx, y + dy, r, g8, b)) return true;
        return false;
    }
    // Counts matches over the whole picture. A count of 0 shows that a mark is nowhere, which a
    // search around one point cannot show.
    int64_t Count(int r, int g8, int b) const {
        int64_t n = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) n += Is(x, y, r, g8, b);
        return n;
    }
};

// The preview area as its draw procedure paints it.
Pixels Render(ADMDialogRef d) {
    // The size comes from the item as it is laid out, so the picture's coordinates are those of
    // the polygons in gCutPreview and can be compared without conversion.
    ADMRect r{};
    sADMItem->GetLocalRect(Item(d, 5), &r);
    Pixels v;
    v.w = r.right - r.left;
    v.h = r.bottom - r.top;
    // Calls the draw procedure directly on a drawer of its own, so no paint event is needed. It
    // draws from the settings and limit of that moment; after changing them a test has to render
    // again.
    v.rgb = toolkittest::DrawnPixels(v.w, v.h, [&](ADMDrawerRef drawer) { CPPreviewDrawProc(Item(d, 5), drawer); });
    return v;
}

// Sets how many pixels of the tool path are drawn, as a user would through item 39. Setting the
// value comes first, since the notification is what makes the dialog act on it.
void SetLimit(ADMDialogRef d, float limit) {
    sADMItem->SetFloatValue(Item(d, 39), limit);
    Click(d, 39);
}

// Runs the plug-in in a host inside the test program. A test calls Start, sets gPreview or gParam
// and then calls RunPlot, during which Drive calls them back. These callbacks capture the test's
// locals by reference, so they must not outlive the test body; TearDown clears them.
class CutPreviewHost : public testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        // The callbacks and counters are globals shared by all tests of the program, so each test
        // starts them afresh.
        gPreview = nullptr;
        gParam = nullptr;
        gPreviewOpened = gOthers = 0;
        gLeaveOpen = false;
        // Remembered here and put back in TearDown, because the plots these tests run may change
        // the count.
        replotSaves_ = gPlotParam.replotSaves;
    }
    // Takes preference values with their own quotes, as in "\"<ZRL-IIc>\"". The caller's entries
    // are appended behind the default Command, so an entry with the same key comes later; the
    // flatbed test replaces the command that way.
    void Start(const std::string& document, const std::vector<std::pair<std::string, std::string>>& prefs = {}) {
        trvtest::Preferences more = {{"Command", "\"<ZRL-IIc>\""}};
        more.insert(more.end(), prefs.begin(), prefs.end());
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(host_, plugin_, PluginMain, trvtest::PlotPreferences(more)));
        // Installed once the plug-in has started and before the document is opened, so it is in
        // place for the first dialog of RunPlot.
        WxSetModalDriver(Drive);
        std::string error;
        ASSERT_TRUE(host_->openDocument(document, error)) << error;
    }
    void TearDown() override {
        // The driver and callbacks go before the shutdown: a dialog opened during it would
        // otherwise reach lambdas whose captured locals no longer exist.
        WxSetModalDriver(nullptr);
        gPreview = nullptr;
        gParam = nullptr;
        // A test can return between switching the dark appearance on and off, so the override is
        // dropped here in any case.
        ToolkitSetDarkOverride(std::nullopt);
        // The host is missing when the set-up stopped early. Otherwise the plug-in is shut down
        // while the host still exists, and the host is released after that.
        if (host_) host_->shutdown(plugin_);
        host_.reset();
        // The parameter dialog's tests count replot saves from 0 in the same program.
        gPlotParam.replotSaves = replotSaves_;
    }
    // Returns after the dialogs have ended, so whatever the callbacks stored in the test's locals
    // can be checked right behind it.
    void RunPlot() { EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr); }
    // Joins the recorded alerts into one text. Most checks print it as the reason for a failure;
    // some compare it with the empty string to show that the run raised none.
    std::string Alerts() const {
        std::string text;
        for (const arthost::AlertRecord& a : host_->alerts()) text += a.kind + ": " + a.text + "\n";
        return text;
    }
    // Lists the plug-in's stored keys from position from of the host's write record. A test takes
    // the record's size just before an action, so that earlier writes stay out. Order and repeats
    // are kept, and operations other than put are left out.
    std::vector<std::string> WrittenKeys(size_t from) const {
        std::vector<std::string> keys;
        const auto& writes = host_->preferenceWrites();
        for (size_t i = from; i < writes.size(); ++i)
            if (writes[i].section == "Trevani51" && writes[i].op == "put") keys.push_back(writes[i].key);
        return keys;
    }
    trvtest::TempDir dir_;
    // Declared before host_, and members are destroyed in reverse order, so the temporary home
    // outlasts the host.
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
    int replotSaves_ = 0;
};

const std::string kSign = std::string(TRV_SOURCE_DIR) + "/examples/sign.svg";
const std::string kTwoSquares = std::string(TRV_FIXTURES_DIR) + "/plot/two-squares.svg";

// The preview's optional items depend on the cutter model. This test chooses a model with flute
// direction and V-cut conditions and expects all eight of those items; the next test runs the sign
// with the default preferences and expects them hidden.
TEST_F(CutPreviewHost, FlatbedShowsTheFluteAndVCutItemsItsModelHas) {
    Start(kSign, {{"Plotter", "\"<kKTWCutSeries>\""}, {"Command", "\"<ZRL-IIIc>\""}});
    std::string seen;
    bool flute = false;
    int16_t type = 0;
    gPreview = [&](ADMDialogRef d) {
        flute = IsModelFluteDirection();
        type = g->Model.CurrentConditionType;
        // One character per item in the order of the list, so a failure names the item by
        // position: 11011111 would mean that item 27 is hidden.
        for (int32_t id : {25, 26, 27, 28, 31, 32, 33, 34}) seen += sADMItem->IsVisible(Item(d, id)) ? '1' : '0';
        EXPECT_FALSE(gCutPreview.previewData.empty());
        // The flute-direction setting is off: its switch stays out of reach.
        EXPECT_FALSE(sADMItem->IsEnabled(Item(d, 25)));
        // Every mark on, as a user looks at them.
        for (int32_t id : {11, 17, 19}) {
            sADMItem->SetBooleanValue(Item(d, id), true);
            Click(d, id);
        }
        // Shows that the clicks reached the settings and did not merely change the check boxes.
        EXPECT_TRUE(g->PVArrow && g->PVToolUp && g->PVCutOrder);
        toolkittest::RunPendingEvents(300);
        toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)), "cut-preview-sign-flatbed");
    };
    RunPlot();
    ASSERT_EQ(gPreviewOpened, 1) << Alerts();
    EXPECT_TRUE(flute);
    EXPECT_EQ(type, 16);
    EXPECT_EQ(seen, "11111111");
}

// Checks the freshly opened dialog: which items show, the shipped settings, how the polygons fit
// the area, and the colours in both appearances. After the run it also checks that closing emptied
// the shared preview state.
TEST_F(CutPreviewHost, OpensFromTheParameterDialogShowingTheWholeToolPath) {
    Start(kSign);
    gPreview = [&](ADMDialogRef d) {
        // A roll cutter: no flute direction, no V-cut condition.
        for (int32_t id : {25, 26, 27, 28, 31, 32, 33, 34, 1, 2}) EXPECT_FALSE(sADMItem->IsVisible(Item(d, id))) << id;
        for (int32_t id : {3, 5, 6, 13, 15, 17, 19, 21, 23, 36, 37, 38, 39, 41})
            EXPECT_TRUE(sADMItem->IsVisible(Item(d, id))) << id;
        // The shipped display settings.
        EXPECT_TRUE(sADMItem->GetBooleanValue(Item(d, 6)));
        EXPECT_FALSE(sADMItem->GetBooleanValue(Item(d, 11)));
        EXPECT_FALSE(sADMItem->IsEnabled(Item(d, 12)));  // arrows off
        EXPECT_TRUE(sADMItem->IsEnabled(Item(d, 14)));   // start points on
        EXPECT_FALSE(sADMItem->IsEnabled(Item(d, 18)));  // tool-up moves off
        EXPECT_EQ(sADMItem->GetIntValue(Item(d, 41)), 4);
        EXPECT_EQ(sADMItem->GetPictureID(Item(d, 37)), 421);
        // The whole path at first; something to draw.
        EXPECT_FALSE(gCutPreview.previewData.empty());
        EXPECT_FALSE(gCutPreview.originalData.empty());
        EXPECT_GT(gCutPreview.previewLength, 100);
        // The limit starts at the full length, so the whole path is drawn before any simulation.
        EXPECT_FLOAT_EQ(gCutPreview.previewLimit, gCutPreview.previewLength);
        EXPECT_GE(sADMItem->GetFloatValue(Item(d, 39)), gCutPreview.previewLength);
        // Every polygon point inside the area's 10-pixel margin, centred.
        ADMRect r{};
        sADMItem->GetLocalRect(Item(d, 5), &r);
        // Starts the bounds the wrong way round, at 1048576 for the minimum and its negative for
        // the maximum, so the first point replaces all four. If there were no points the checks
        // below would fail.
        int32_t left = 1 << 20, right = -left, top = left, bottom = -left;
        for (const auto* v : {&gCutPreview.previewData, &gCutPreview.originalData})
            for (const PathElement& e : *v)
                for (const ADMPoint& p : e.points) {
                    left = std::min(left, p.h), right = std::max(right, p.h);
                    top = std::min(top, p.v), bottom = std::max(bottom, p.v);
                }
        const int32_t w = r.right - r.left, h = r.bottom - r.top;
        // One pixel less than the margin of 10, to leave room for rounding to whole pixels.
        EXPECT_GE(left, 9);
        EXPECT_GE(top, 9);
        EXPECT_LE(right, w - 9);
        EXPECT_LE(bottom, h - 9);
        // Compares the free space on opposite sides inside the margins. With w = 400, left = 60
        // and right = 340 both are 50; a picture off centre by more than a pixel makes them differ
        // by more than 2.
        EXPECT_NEAR(left - 10, w - 10 - right, 2);
        EXPECT_NEAR(top - 10, h - 10 - bottom, 2);
        EXPECT_TRUE(left <= 11 || top <= 11);  // the limiting side touches the margin

        toolkittest::RunPendingEvents(300);
        EXPECT_FALSE(toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)), "cut-preview-sign").empty());
        // The dark appearance: a black area, and the black paths drawn white so they show.
        ToolkitSetDarkOverride(true);
        const Pixels dark = Render(d);
        // Forces the light appearance instead of removing the override, so the result does not
        // depend on the desktop the test runs on.
        ToolkitSetDarkOverride(false);
        const Pixels light = Render(d);
        wxImage darkImage(dark.w, dark.h);
        // wxImage keeps its colours as packed RGB rows too, so the bytes can be copied in one
        // piece.
        std::memcpy(darkImage.GetData(), dark.rgb.data(), dark.rgb.size());
        EXPECT_FALSE(toolkittest::SaveScreenshot(darkImage, "cut-preview-sign-dark").empty());
        // White ground in the light appearance, black in the dark one.
        EXPECT_TRUE(light.Is(w / 2, 3, 255, 255, 255));
        EXPECT_GT(light.Count(0, 0, 0), 500);
        // The ground is black here, so white can come only from what is drawn on it. Half the
        // count of the light picture is enough, as the two renderings need not agree pixel by
        // pixel.
        EXPECT_GT(dark.Count(255, 255, 255), light.Count(0, 0, 0) / 2);
        EXPECT_TRUE(dark.Is(w / 2, 3, 0, 0, 0));
    };
    RunPlot();
    EXPECT_EQ(gPreviewOpened, 1) << Alerts();
    EXPECT_EQ(gOthers, 0) << Alerts();
    EXPECT_EQ(gCutPreview.dialog, nullptr);
    EXPECT_TRUE(gCutPreview.previewData.empty());
}

// Path starts of a plot file, in plotter units, in the order they are cut.
std::vector<std::pair<double, double>> PathStarts(const std::string& text) {
    // A start is the last PU position before a PD. PU0,0;PU10,10;PD20,10;PD20,20;PU0,0; gives the
    // single start (10,10): the first PU is overwritten, the second PD continues the path, and no
    // cut follows the final PU.
    std::vector<std::pair<double, double>> starts;
    const std::regex command(R"((PU|PD)(-?[0-9.]+),(-?[0-9.]+);)");
    bool moved = false;
    std::pair<double, double> at{};
    for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator(); ++it) {
        const std::pair<double, double> p{std::stod((*it)[2]), std::stod((*it)[3])};
        if ((*it)[1] == "PU") {
            moved = true;
            at = p;
        } else if (moved) {
            starts.push_back(at);
            moved = false;
        }
    }
    return starts;
}

// Runs the job twice, first to a file and then to the preview, and takes the file as the measure
// for the preview's order and positions. It then draws the preview at several limits and looks for
// the marks at pixels computed independently.
TEST_F(CutPreviewHost, DrawsThePathsInTheOrderAndPlacesOfThePlotFile) {
    Start(kTwoSquares);
    // The same job to a file.
    const fs::path out = dir_.path() / "job.dat";
    // Queued before the run, because the file dialog opens during it and needs its answer by then.
    host_->queueFileDialog(out.string());
    gParam = [](ADMDialogRef d) { Click(d, 4); };
    RunPlot();
    const std::vector<std::pair<double, double>> starts = PathStarts(trvtest::ReadFile(out));
    ASSERT_EQ(starts.size(), 2u) << trvtest::ReadFile(out);
    // The job cuts the square listed second first.
    ASSERT_NE(starts[0], starts[1]);

    // Brings back Drive's own Preview and Cancel clicks for the second run.
    gParam = nullptr;
    gPreview = [&](ADMDialogRef d) {
        ASSERT_EQ(gCutPreview.previewPaths.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(gCutPreview.previewPaths[i].points.front().h, starts[i].first * kStepPoints, 0.01) << i;
            EXPECT_NEAR(gCutPreview.previewPaths[i].points.front().v, starts[i].second * kStepPoints, 0.01) << i;
            EXPECT_TRUE(gCutPreview.previewPaths[i].closed);
        }
        // Where the starts land: the job's extent centred in the area (left-bottom origin, y up).
        ASSERT_TRUE(IsGlobalValueLeftBottomOrigin());
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const PreviewPath& p : gCutPreview.previewPaths)
            for (const AIRealPoint& q : p.points) {
                minX = std::min(minX, static_cast<double>(q.h)), maxX = std::max(maxX, static_cast<double>(q.h));
                minY = std::min(minY, static_cast<double>(q.v)), maxY = std::max(maxY, static_cast<double>(q.v));
            }
        ADMRect r{};
        sADMItem->GetLocalRect(Item(d, 5), &r);
        const double sw = r.right - r.left - 20, sh = r.bottom - r.top - 20;
        // The smaller of the two scales, so the job fits both ways. For an area of 420 by 220
        // pixels, sw is 400 and sh is 200; a job of 100 by 100 points gets min(4, 2) = 2.
        const double W = maxX - minX, H = maxY - minY, s = std::min(sw / W, sh / H);
        // Pixels grow downwards and job coordinates upwards, hence the minus for y. With the
        // numbers above, the left edge lies at 10 + (400 - 200) / 2 = 110, the lowest point at 10
        // + (200 + 200) / 2 = 210 and the highest at 210 - 200 = 10.
        auto pixel = [&](std::pair<double, double> p) {
            const double x = p.first * kStepPoints, y = p.second * kStepPoints;
            return ADMPoint{static_cast<int32_t>(10 + (sw - W * s) / 2 + (x - minX) * s + 0.5),
                            static_cast<int32_t>(10 + (sh + H * s) / 2 - (y - minY) * s + 0.5)};
        };
        const ADMPoint first = pixel(starts[0]), second = pixel(starts[1]);
        // The expected colours of the start mark, the end mark and the tool position, in this
        // order.
        const int blue[3] = {0, 0, 255}, orange[3] = {255, 128, 0}, green[3] = {0, 255, 0};
        auto has = [](const Pixels& v, ADMPoint p, const int(&c)[3], int radius) {
            return v.Near(p.h, p.v, radius, c[0], c[1], c[2]);
        };
        // The tool mark is turned off for the whole-path picture, where it could cover the start
        // and end marks being looked for.
        g->PVToolPosition = false;
        // Whole path: both start points marked, both paths ended (end marks on top).
        Pixels v = Render(d);
        EXPECT_TRUE(has(v, first, orange, 1));
        EXPECT_TRUE(has(v, second, orange, 1));
        // Each square ends where it starts, so the end mark covers the middle of the start mark.
        // Blue is therefore searched for in a wider radius than orange.
        EXPECT_TRUE(has(v, first, blue, 3));
        EXPECT_TRUE(has(v, second, blue, 3));
        // One pixel of the tool path: only the first path has begun, its end mark
        // waits for the next path, and the tool sits at the end of its first segment.
        g->PVToolPosition = true;
        SetLimit(d, 1);
        v = Render(d);
        EXPECT_TRUE(has(v, first, blue, 1));
        EXPECT_FALSE(has(v, first, orange, 1));
        EXPECT_FALSE(has(v, second, blue, 3));
        const PathElement& e = gCutPreview.previewData.front();
        ASSERT_GE(e.points.size(), 2u);
        EXPECT_TRUE(has(v, e.points[1], green, 1));
        EXPECT_FALSE(has(v, second, green, 5));
        // Just into the second path: the first path's end mark is there now.
        SetLimit(d, PreviewDataLength({e}) + 1);
        v = Render(d);
        EXPECT_TRUE(has(v, first, orange, 1));
        EXPECT_TRUE(has(v, second, blue, 1));
        EXPECT_FALSE(has(v, second, orange, 1));
        // Nothing of the tool path at 0, the original outline still, no tool.
        SetLimit(d, 0);
        v = Render(d);
        EXPECT_EQ(v.Count(0, 0, 255), 0);
        EXPECT_EQ(v.Count(0, 255, 0), 0);
        // The outline of the original artwork does not depend on the limit, so its grey must
        // remain when no tool path is drawn.
        EXPECT_GT(v.Count(192, 192, 192), 20);
        toolkittest::RunPendingEvents(200);
        toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)), "cut-preview-two-squares");
    };
    RunPlot();
    EXPECT_EQ(gPreviewOpened, 1) << Alerts();
}

// Checks the simulation first with ticks made by hand, which gives exact limits, and then with the
// real timer, where the number of ticks per round is open.
TEST_F(CutPreviewHost, SimulationGrowsByTheRateEachTickAndStopsAtTheEnd) {
    Start(kSign);
    gPreview = [&](ADMDialogRef d) {
        ADMItemRef start = Item(d, 37);
        sADMItem->SetIntValue(Item(d, 41), 10);
        Click(d, 41);
        EXPECT_EQ(g->PVRate, 10);
        // Started at the full length, the simulation begins again from 0.
        Click(d, 37);
        ASSERT_NE(gCutPreview.timer, nullptr);
        // The button's picture tells the state: 423 while the simulation runs, 421 when it is
        // idle.
        EXPECT_EQ(sADMItem->GetPictureID(start), 423);
        EXPECT_FLOAT_EQ(gCutPreview.previewLimit, 0);
        // Each tick adds 10 x rate pixels, until the whole path is drawn.
        const float length = gCutPreview.previewLength;
        // At rate 10 a tick adds 100 pixels. A path of 1234 pixels needs 13 ticks: the twelfth
        // reaches 1200 with the timer still on, the thirteenth passes the end and stops it.
        const int ticks = static_cast<int>(std::ceil(length / 100));
        // The five extra rounds show a simulation that does not stop in time, yet keep the loop
        // finite. Once the timer is cleared the procedure must not be called again.
        for (int k = 1; k <= ticks + 5 && gCutPreview.timer; ++k) {
            CPTimerProc(start, gCutPreview.timer);
            if (k < ticks) {
                EXPECT_FLOAT_EQ(gCutPreview.previewLimit, 100.0f * k) << k;
            }
            if (k == ticks - 1) {
                EXPECT_NE(gCutPreview.timer, nullptr);
            }
            if (k == ticks) {
                EXPECT_EQ(gCutPreview.timer, nullptr);
            }
        }
        EXPECT_EQ(gCutPreview.timer, nullptr);
        // The last tick may step past the end, so the limit is compared with at least the length,
        // not with equality.
        EXPECT_GE(gCutPreview.previewLimit, length);
        EXPECT_EQ(sADMItem->GetPictureID(start), 421);
        // Rewind and the end button, while idle.
        Click(d, 36);
        EXPECT_FLOAT_EQ(gCutPreview.previewLimit, 0);
        Click(d, 38);
        EXPECT_GE(gCutPreview.previewLimit, length);
        // The start button stops a running simulation where it is.
        Click(d, 36);
        Click(d, 37);
        CPTimerProc(start, gCutPreview.timer);
        Click(d, 37);
        EXPECT_EQ(gCutPreview.timer, nullptr);
        EXPECT_FLOAT_EQ(gCutPreview.previewLimit, 100);
        EXPECT_EQ(sADMItem->GetPictureID(start), 421);

        // The real timer, driven by the event loop: the dialog goes on handling
        // events (the slider moved while it runs) and the run ends by itself.
        SetLimit(d, length - 600);
        Click(d, 37);
        const float from = gCutPreview.previewLimit;
        int rounds = 0;
        bool moved = false;
        // The bound on the rounds turns a timer that does not fire into a failed check instead of
        // an endless loop.
        while (gCutPreview.timer && rounds < 1000) {
            toolkittest::RunPendingEvents(20);
            ++rounds;
            if (!moved && gCutPreview.previewLimit > from) {
                // Ticks came (more than one when the machine is slow to
                // run the loop): each grew the run by the rate. Move on
                // from a new place.
                const float grown = gCutPreview.previewLimit - from;
                EXPECT_FLOAT_EQ(grown, 100.0f * std::round(grown / 100.0f)) << grown;
                // From here three ticks remain: 150 and then 50 pixels short of the end, then 50
                // beyond it. The run must go on from the new place, not from where the timer had
                // got to.
                SetLimit(d, length - 250);
                moved = true;
            }
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(gCutPreview.timer, nullptr);
        EXPECT_GE(gCutPreview.previewLimit, length);
        EXPECT_EQ(sADMItem->GetPictureID(start), 421);
    };
    RunPlot();
    EXPECT_EQ(gPreviewOpened, 1) << Alerts();
}

// Closes the dialog while the timer is running. The timer must be gone by the time the click
// returns, and the display settings must have been stored in a fixed order, with the changed
// values still in g afterwards.
TEST_F(CutPreviewHost, CloseDuringASimulationStopsItAndStoresTheSettings) {
    Start(kSign);
    size_t from = 0;
    gPreview = [&](ADMDialogRef d) {
        sADMItem->SetBooleanValue(Item(d, 17), true);
        Click(d, 17);
        EXPECT_TRUE(sADMItem->IsEnabled(Item(d, 18)));
        sADMItem->SetBooleanValue(Item(d, 6), false);
        Click(d, 6);
        // The direction switch, item 6, controls these six items; with it off they cannot be
        // reached.
        for (int32_t id : {7, 8, 9, 10, 11, 12}) EXPECT_FALSE(sADMItem->IsEnabled(Item(d, id))) << id;
        Click(d, 36);
        Click(d, 37);
        ASSERT_NE(gCutPreview.timer, nullptr);
        // Taken directly before Close, so the keys listed later are those written from that click
        // on.
        from = host_->preferenceWrites().size();
        Click(d, 3);
        EXPECT_EQ(gCutPreview.timer, nullptr);
        EXPECT_EQ(sADMItem->GetPictureID(Item(d, 37)), 421);
    };
    RunPlot();
    ASSERT_EQ(gPreviewOpened, 1) << Alerts();
    const std::vector<std::string> expected = {"PVCutDirection",
                                               "PVCCWColor",
                                               "PVCWColor",
                                               "PVArrow",
                                               "PVArrowColor",
                                               "PVStartPosition",
                                               "PVStartPositionColor",
                                               "PVEndPosition",
                                               "PVEndPositionColor",
                                               "PVToolUp",
                                               "PVToolUpColor",
                                               "PVCutOrder",
                                               "PVCutOrderColor",
                                               "PVToolPosition",
                                               "PVToolPositionColor",
                                               "PVOriginal",
                                               "PVOriginalColor",
                                               "PVFluteDirection",
                                               "PVFluteDirectionColor",
                                               "PVVCut",
                                               "PVVCutColor",
                                               "PVRate"};
    std::vector<std::string> keys = WrittenKeys(from);
    ASSERT_GE(keys.size(), expected.size());
    // Other settings may be stored after the display settings, so only the first 22 keys are
    // compared. The check before this makes sure the list is cut here and not filled up with empty
    // strings.
    keys.resize(expected.size());
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(g->PVToolUp);
    EXPECT_FALSE(g->PVCutDirection);
    EXPECT_EQ(Alerts(), "");
}

TEST_F(CutPreviewHost, TheCloseBoxStopsARunningSimulationAndStoresTheSettings) {
    Start(kSign);
    size_t from = 0;
    // Keeps Drive from clicking Close after the test's driver. That click would store the settings
    // too, and the test would pass without the close box having done anything.
    gLeaveOpen = true;
    gPreview = [&](ADMDialogRef d) {
        Click(d, 36);
        Click(d, 37);
        ASSERT_NE(gCutPreview.timer, nullptr);
        from = host_->preferenceWrites().size();
        EXPECT_TRUE(toolkittest::SendCloseRequest(ToWxDialog(d)));
    };
    RunPlot();
    ASSERT_EQ(gPreviewOpened, 1) << Alerts();
    const std::vector<std::string> keys = WrittenKeys(from);
    // Only Close stores them: the close box went through it.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "PVRate"), keys.end());
    EXPECT_EQ(Alerts(), "");
}

// Switching off every colour and layer leaves the job nothing to cut. The run must then report an
// error, open no preview and leave neither files nor paths behind.
TEST_F(CutPreviewHost, AFailedRunShowsNoDialog) {
    // Nothing left to cut: the pipeline's error comes back to the Preview button.
    Start(kTwoSquares);
    int32_t code = 0;
    gParam = [&](ADMDialogRef d) {
        for (int i = 0; i < g->ColorTableCount; ++i) g->ColorTable[i].on = false;
        for (int i = 0; i < g->LayerTableCount; ++i) g->LayerTable[i].on = false;
        // Called directly, not through the Preview button, because the test needs the returned
        // code.
        code = CutPreview(d);
        Click(d, 2);
    };
    RunPlot();
    EXPECT_NE(code, 0) << Alerts();
    // A cancelled run is also non-zero, so the two checks together show that a real error came
    // back.
    EXPECT_NE(code, kQVUserCanceledErr);
    EXPECT_EQ(gPreviewOpened, 0);
    // Its output is gone with it.
    for (const auto& e : fs::recursive_directory_iterator(fs::path(std::getenv("TMPDIR"))))
        EXPECT_FALSE(e.is_regular_file()) << e.path();
    EXPECT_TRUE(gCutPreview.previewPaths.empty());
}

// Creates the preview twice in the parameter dialog, once with the ZRL command and once with
// G-code, another step size, arcs and three copies. Both must give the same two paths, and the
// job's own settings must be unchanged afterwards.
TEST_F(CutPreviewHost, GCodeJobsAreReadInZrlAndTheSettingsComeBack) {
    Start(kTwoSquares);
    std::vector<PreviewPath> gcode, zrl;
    // Starts at -1 so that the checks for 0 fail if the callback did not run.
    int32_t codes[2] = {-1, -1};
    std::string command, step, approximation;
    int32_t across = 0;
    gParam = [&](ADMDialogRef d) {
        codes[0] = CreatePreviewArt(0, zrl);
        std::snprintf(g->Command, sizeof g->Command, "%s", "<G_Code>");
        std::snprintf(g->StepSize, sizeof g->StepSize, "%s", "0.01mm");
        std::snprintf(g->Approximation, sizeof g->Approximation, "%s", "<kArcApproximation>");
        gPlotJob.WidthCopyCount = 3;
        codes[1] = CreatePreviewArt(0, gcode);
        // Copied right after the call, before the lines below put the starting values back;
        // otherwise the checks would see those instead of what the preview left.
        command = g->Command;
        step = g->StepSize;
        approximation = g->Approximation;
        across = gPlotJob.WidthCopyCount;
        gPlotJob.WidthCopyCount = 1;
        std::snprintf(g->Command, sizeof g->Command, "%s", "<ZRL-IIc>");
        Click(d, 2);
    };
    RunPlot();
    EXPECT_EQ(codes[0], 0) << Alerts();
    EXPECT_EQ(codes[1], 0) << Alerts();
    EXPECT_EQ(command, "<G_Code>");
    EXPECT_EQ(step, "0.01mm");
    EXPECT_EQ(approximation, "<kArcApproximation>");
    EXPECT_EQ(across, 3);
    EXPECT_FALSE(gPlotJob.CutPreview);
    EXPECT_FALSE(gPlotJob.FileOutput);
    // The same two paths, in the 0.025 mm steps of the preview and one copy only.
    ASSERT_EQ(gcode.size(), 2u);
    ASSERT_EQ(zrl.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // 0.1 point is a little more than one step of 0.0709, so the two runs may round to
        // neighbouring steps.
        EXPECT_NEAR(gcode[i].points.front().h, zrl[i].points.front().h, 0.1);
        EXPECT_NEAR(gcode[i].points.front().v, zrl[i].points.front().v, 0.1);
    }
}

// Builds a polygon directly in pixels, without a job or a matrix. The piece numbers are those
// CreatePolygonData gives, with 0 for a path that is not split.
PathElement Element(std::vector<ADMPoint> points, int32_t piece, int32_t flute = 0, int32_t vCut = 0) {
    PathElement e;
    e.points = std::move(points);
    // Read from e.points, since the parameter has already been moved from. The count has to agree
    // with the vector, as it does in the polygons of CreatePolygonData.
    e.pointCount = static_cast<int64_t>(e.points.size());
    e.piece = piece;
    e.flute = flute;
    e.vCutKind = vCut;
    return e;
}

Pixels Draw(const std::vector<PathElement>& elements) {
    Pixels v;
    v.w = 220;
    v.h = 120;
    v.rgb = toolkittest::DrawnPixels(v.w, v.h, [&](ADMDrawerRef d) {
        const ADMRect all{0, 0, v.w, v.h};
        // Fills the picture before drawing, so that the colour searches meet a known ground.
        sADMDrawer->SetADMColor(d, 1);
        sADMDrawer->FillRect(d, &all);
        EXPECT_EQ(DrawPreviewArt(0, d, elements), 0);
    });
    return v;
}

// Draws a fixed set of polygons under changed settings, so that each mark's pixel is known
// beforehand. The parameter dialog serves only as a place where the plug-in is running with its
// settings loaded.
TEST_F(CutPreviewHost, FluteSuppressionAndVCutMarksFollowTheDisplaySettings) {
    Start(kTwoSquares);
    bool ran = false;
    gParam = [&](ADMDialogRef d) {
        ran = true;
        // An ordinary path, a flute-cut path in two runs (flute, then plain), and
        // two V-cut lines (single left above its line, single right below).
        const std::vector<PathElement> elements = {
            Element({{20, 20}, {100, 20}}, 0),        Element({{20, 60}, {100, 60}}, 1, 1),
            Element({{100, 60}, {100, 100}}, 3, 0),   Element({{130, 20}, {200, 20}}, 0, 0, 1),
            Element({{130, 80}, {200, 80}}, 0, 0, 2),
        };
        // The small addition keeps rounding in the summed float lengths from cutting off the end
        // of the last polygon.
        gCutPreview.previewLength = PreviewDataLength(elements) + 0.001f;
        gCutPreview.previewLimit = gCutPreview.previewLength;
        g->PVToolUp = g->PVStartPosition = g->PVEndPosition = g->PVVCut = g->PVCutDirection = true;
        g->PVToolPosition = false;
        const int blue[3] = {0, 0, 255}, yellow[3] = {255, 255, 0}, magenta[3] = {255, 0, 255},
                  darkGreen[3] = {0, 128, 0};
        auto has = [](const Pixels& v, int32_t x, int32_t y, const int(&c)[3], int r = 1) {
            return v.Near(x, y, r, c[0], c[1], c[2]);
        };
        // Without flute suppression: start marks and the tool-up move into the flute path.
        g->Model.Function.FluteDirection = true;
        // With the model's function and this setting both on, PVFluteDirection is what switches
        // between the two pictures compared below.
        g->FluteDirectionSetting = true;
        g->PVFluteDirection = false;
        Pixels v = Draw(elements);
        EXPECT_TRUE(has(v, 20, 20, blue));
        EXPECT_TRUE(has(v, 20, 60, blue));
        // The tool-up move goes from the end of the first path, (100,20), to the start of the
        // flute path, (20,60). Its middle is (60,40), away from all cut lines.
        EXPECT_TRUE(has(v, 60, 40, yellow));
        EXPECT_FALSE(has(v, 60, 60, magenta));
        // V marks: 5 pixels to the left of the direction of cut for single left, to the right for single right.
        EXPECT_TRUE(has(v, 200, 15, darkGreen, 2));
        EXPECT_FALSE(has(v, 200, 25, darkGreen, 2));
        EXPECT_TRUE(has(v, 200, 85, darkGreen, 2));
        EXPECT_FALSE(has(v, 200, 75, darkGreen, 2));
        // With it: the flute run in its colour, no start marks or tool-up moves.
        g->PVFluteDirection = true;
        ASSERT_TRUE(IsFluteSuppression());
        v = Draw(elements);
        // (60,60) is the middle of the flute run and (100,80) the middle of the plain run behind
        // it; only the first may take the flute colour.
        EXPECT_TRUE(has(v, 60, 60, magenta));
        EXPECT_FALSE(has(v, 100, 80, magenta));
        EXPECT_FALSE(has(v, 20, 20, blue, 3));
        EXPECT_FALSE(has(v, 20, 60, blue, 3));
        EXPECT_FALSE(has(v, 60, 40, yellow));
        // The V-cut switch off: no marks.
        g->PVVCut = false;
        v = Draw(elements);
        EXPECT_EQ(v.Count(0, 128, 0), 0);
        // Taken back before the dialog ends, so the rest of the run sees the model without the
        // function again.
        g->Model.Function.FluteDirection = false;
        Click(d, 2);
    };
    RunPlot();
    EXPECT_TRUE(ran) << Alerts();
}

// Runs arthost as a separate process twice with the same home. The second run has the same
// settings to store, so the file must stay identical byte for byte.
TEST_F(CutPreviewHost, ArthostRunLeavesTheSettingsFileAsItWasAndNoFileBehind) {
    const fs::path bin = fs::path(TRV_BINARY_DIR) / "bin";
    const fs::path home = dir_.path() / "home";
    // Has to exist before the run, because HomeEnv points TMPDIR at it.
    fs::create_directories(home / "tmp");
    // Kept beside home, not in it, so that the search for leftover files does not find it.
    const fs::path answers = dir_.path() / "preview.json";
    // The answers follow the order in which the dialogs appear: Plot, then Preview in the
    // parameter dialog, then the simulation started with item 37 and closed while it may still
    // run, and finally End in the plot dialog.
    std::ofstream(answers) << R"({"dialogs": [{"dialog": "Trevani Plot Dialog", "end": 12},
        {"dialog": "Trevani Plot Param Dialog", "items": [{"item": 3, "click": true}], "end": 2},
        {"dialog": "Trevani Cut Preview Dialog", "id": 16072, "items": [{"item": 37, "click": true}], "end": 3},
        {"dialog": "Trevani Plot Dialog", "end": 14}]})";
    const std::string run = HomeEnv(home) + "'" + (bin / "arthost").string() +
                            "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                            " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false"
                            " --pref 'Command=<ZRL-IIc>' --open '" +
                            kSign + "' --answers '" + answers.string() + "' --menu 'Trevani Plot' >/dev/null 2>&1";
    // The first run stores the shipped settings; a second finds nothing to change.
    ASSERT_EQ(std::system(run.c_str()), 0);
    fs::path settings;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(home))
        if (e.is_regular_file()) {
            files.push_back(e.path());
            if (e.path().filename() == "Preferences.ini") settings = e.path();
        }
    ASSERT_FALSE(settings.empty());
    const std::string before = trvtest::ReadFile(settings);
    // Shows that the first run really stored the display settings. Without this, two runs that
    // stored nothing would also leave equal files.
    EXPECT_NE(before.find("PVRate="), std::string::npos);
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(trvtest::ReadFile(settings), before);
    // No plot file, no preview output left in the temporary folder.
    for (const auto& e : fs::recursive_directory_iterator(home))
        if (e.is_regular_file()) {
            EXPECT_EQ(e.path(), settings) << "left behind: " << e.path();
        }
}

}  // namespace
