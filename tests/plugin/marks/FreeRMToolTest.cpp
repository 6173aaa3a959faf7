// The free registration-mark tool as a user meets it in the host: chosen in
// the tool palette, each click draws one mark on the free-mark layer, the
// palette's boxes choose the origin mark and the surrounding fill, wrong
// clicks are refused with the tool's cautions and change nothing, and the
// marks drawn are read again from the saved document: the plot runner's
// ZRL-IIIc job lists every mark's point.
#include "ToolkitTestSupport.h"

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "entry/PluginMain.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxSuites.h"

#include <AIArt.h>
#include <AICustomColor.h>
#include <AILayer.h>
#include <AINotifier.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AITool.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kMM = 2.834645669291339;
const char* const kLayerTitle = "Free Registration Marks";

std::vector<std::string> gCautions;

// Caution dialogs: their text kept, OK clicked.
void Drive(ADMDialogRef d) {
    if (const char* text = static_cast<const char*>(sADMDialog->GetUserData(d))) gCautions.emplace_back(text);
    sADMItem->SendNotify(sADMDialog->GetItem(d, 1), nullptr);
}

// One piece on the layer as the document holds it.
struct Piece {
    int16_t type;
    std::string spot;  // the fill's custom colour name
    AIRealRect bounds;
    int32_t members;
};

class FreeRMToolTest : public testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        gCautions.clear();
        WxSetModalDriver(Drive);
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    // The plug-in started for the model in the host's interface language, the
    // tool found; a new document, or the sign example when signDocument is set.
    void Start(const char* plotter, bool signDocument = false, const std::string& language = "en_US") {
        home_ = std::make_unique<trvtest::TempHome>();
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(
            host_, plugin_, PluginMain, trvtest::PlotPreferences({{"Plotter", std::string("\"") + plotter + "\""}}),
            language));
        host_->notify(kAIApplicationStartedNotifier);
        std::string error;
        if (signDocument)
            ASSERT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
        else host_->newDocument();
        host_->clearAlerts();
        art_ = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        layers_ = host_->suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        path_ = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        styles_ = static_cast<const AIPathStyleSuite*>(host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion));
        colors_ = static_cast<const AICustomColorSuite*>(host_->suite(kAICustomColorSuite, kAICustomColorSuiteVersion));
        for (const arthost::ToolInfo& t : host_->tools())
            if (t.icon == 568) tool_ = t.toolName;
        ASSERT_FALSE(tool_.empty()) << "the free-mark tool is not in the palette";
    }
    void Click(double x, double y) { Press(x, y, x, y); }
    void Press(double x0, double y0, double x1, double y1) {
        EXPECT_EQ(host_->sendToolEvent(kSelectorAIToolMouseDown, x0, y0, 0, 1), kNoErr);
        EXPECT_EQ(host_->sendToolEvent(kSelectorAIToolMouseUp, x1, y1, 0, 1), kNoErr);
    }
    // The palette's check box, clicked by the user.
    void SetPaletteBox(int32_t id, bool on) {
        ADMDialogRef palette = static_cast<ADMDialogRef>(g->FreeRM.FreeRMPalette);
        ASSERT_NE(palette, nullptr);
        ADMItemRef box = sADMDialog->GetItem(palette, id);
        ASSERT_NE(box, nullptr);
        sADMItem->SetBooleanValue(box, on);
        sADMItem->SendNotify(box, nullptr);
    }
    AIArtHandle LayerGroup(const char* title = kLayerTitle) {
        AILayerHandle layer = nullptr;
        if (layers_->GetLayerByTitle(title, &layer) != kNoErr || !layer) return nullptr;
        AIArtHandle group = nullptr;
        EXPECT_EQ(art_->GetFirstArtOfLayer(layer, &group), kNoErr);
        return group;
    }
    std::string SpotOf(AIArtHandle a) {
        AIPathStyle style{};
        if (styles_->GetPathStyle(a, &style) != kNoErr || !style.fillPaint || style.fill.color.kind != kCustomColor)
            return "";
        char name[256] = {};
        colors_->GetCustomColorName(style.fill.color.c.c.color, name, sizeof name);
        return name;
    }
    // The layer's pieces, top first.
    std::vector<Piece> Pieces(const char* title = kLayerTitle) {
        std::vector<Piece> out;
        AIArtHandle group = LayerGroup(title);
        if (!group) return out;
        AIArtHandle child = nullptr;
        art_->GetArtFirstChild(group, &child);
        for (; child; art_->GetArtSibling(child, &child)) {
            Piece p{};
            art_->GetArtType(child, &p.type);
            p.spot = SpotOf(child);
            art_->GetArtBounds(child, &p.bounds);
            AIArtHandle member = nullptr;
            art_->GetArtFirstChild(child, &member);
            for (; member; art_->GetArtSibling(member, &member)) ++p.members;
            out.push_back(p);
        }
        return out;
    }
    static void ExpectCentredSquare(const AIRealRect& b, double x, double y, double side) {
        EXPECT_NEAR((b.left + b.right) / 2, x, 1e-3);
        EXPECT_NEAR((b.top + b.bottom) / 2, y, 1e-3);
        EXPECT_NEAR(b.right - b.left, side, 1e-3);
        EXPECT_NEAR(b.top - b.bottom, side, 1e-3);
    }
    double SignedArea(AIArtHandle a) {
        int32_t n = 0;
        path_->GetPathSegmentCount(a, &n);
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        path_->GetPathSegments(a, 0, n, s.data());
        double area = 0;
        for (int32_t i = 0; i < n; ++i) {
            const AIRealPoint& p = s[static_cast<size_t>(i)].p;
            const AIRealPoint& q = s[static_cast<size_t>((i + 1) % n)].p;
            area += p.h * q.v - q.h * p.v;
        }
        return area / 2;
    }

    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
    std::string tool_;
    const AIArtSuite* art_ = nullptr;
    const AILayerSuite* layers_ = nullptr;
    const AIPathSuite* path_ = nullptr;
    const AIPathStyleSuite* styles_ = nullptr;
    const AICustomColorSuite* colors_ = nullptr;
};

// The plot runner's output for a saved document (ZRL-IIIc on the free-mark model).
std::string PlotZrl3c(const fs::path& document, const fs::path& dir) {
    const fs::path runner = fs::path(TRV_BINARY_DIR) / "bin" / "trevani-plotrun";
    const fs::path out = dir / "o.dat", log = dir / "run.log";
    const std::string line = "timeout 120 '" + runner.string() + "' --open '" + document.string() +
                             "' --marks --pref 'Plotter=<kKTWCutSeries>' --pref 'Command=<ZRL-IIIc>' --out '" +
                             out.string() + "' </dev/null >'" + log.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << trvtest::ReadFile(log);
    return trvtest::ReadFile(out);
}

// The numbers of the free-mark command "JF1,...;" in a job.
std::vector<double> FreeMarkCommand(const std::string& job) {
    std::vector<double> numbers;
    const size_t at = job.find("JF1,");
    if (at == std::string::npos) return numbers;
    std::istringstream in(job.substr(at + 2, job.find(';', at) - at - 2));
    std::string field;
    while (std::getline(in, field, ',')) numbers.push_back(std::stod(field));
    return numbers;
}

TEST_F(FreeRMToolTest, EachClickDrawsOneMarkThatTheJobListsAgain) {
    ASSERT_NO_FATAL_FAILURE(Start("<kKTWCutSeries>", true));
    ASSERT_EQ(host_->chooseTool(tool_), kNoErr);
    ADMDialogRef palette = static_cast<ADMDialogRef>(g->FreeRM.FreeRMPalette);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(sADMDialog->IsVisible(palette)) << "choosing the tool shows its palette";

    // The first click (origin option on after start-up) makes the layer and the origin mark.
    Click(20, 20);
    std::vector<Piece> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].type, kCompoundPathArt);
    EXPECT_EQ(pieces[0].spot, "TavoroQVFreOrgRM");
    EXPECT_EQ(pieces[0].members, 2);
    ExpectCentredSquare(pieces[0].bounds, 20, 20, 10 * kMM);
    // The circle at the bottom, the bar 1.75 mm above the click, running the
    // other way so that it is cut out.
    AIArtHandle compound = nullptr, circle = nullptr, bar = nullptr;
    art_->GetArtFirstChild(LayerGroup(), &compound);
    art_->GetArtFirstChild(compound, &bar);
    art_->GetArtSibling(bar, &circle);
    AIRealRect barBounds{};
    art_->GetArtBounds(bar, &barBounds);
    EXPECT_NEAR(barBounds.right - barBounds.left, 3.5 * kMM, 1e-3);
    EXPECT_NEAR(barBounds.top - barBounds.bottom, 1 * kMM, 1e-3);
    EXPECT_NEAR((barBounds.top + barBounds.bottom) / 2, 20 + 1.75 * kMM, 1e-3);
    EXPECT_LT(SignedArea(bar) * SignedArea(circle), 0);

    // The origin mark placed, its box clears: the next click is a free mark.
    EXPECT_EQ(g->FreeRM.FreeRMOrigin, 0);
    EXPECT_FALSE(sADMItem->GetBooleanValue(sADMDialog->GetItem(palette, 1)));
    // Ticked again, a second origin mark is refused; nothing is drawn.
    ASSERT_NO_FATAL_FAILURE(SetPaletteBox(1, true));
    Click(200, 100);
    ASSERT_EQ(gCautions.size(), 1u);
    EXPECT_EQ(gCautions[0], "An origin mark already exists.");
    EXPECT_EQ(Pieces().size(), 1u);

    // Origin off: each click is one round free mark; a drag is no click.
    ASSERT_NO_FATAL_FAILURE(SetPaletteBox(1, false));
    EXPECT_EQ(g->FreeRM.FreeRMOrigin, 0);
    const std::vector<std::pair<double, double>> clicks = {{20, 20}, {380, 30}, {370, 180}, {25, 175}};
    for (size_t i = 1; i < clicks.size(); ++i) Click(clicks[i].first, clicks[i].second);
    Press(300, 300, 301, 300);
    pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].type, kPathArt);
        EXPECT_EQ(pieces[i].spot, "TavoroQVFreRM");
        ExpectCentredSquare(pieces[i].bounds, clicks[3 - i].first, clicks[3 - i].second, 10 * kMM);
    }

    // Surrounding fills must be all or none: switching them on now is refused.
    ASSERT_NO_FATAL_FAILURE(SetPaletteBox(2, true));
    Click(250, 250);
    ASSERT_EQ(gCautions.size(), 2u);
    EXPECT_EQ(gCautions[1], "The surrounding marks could not be checked.");
    EXPECT_EQ(Pieces().size(), 4u);
    EXPECT_TRUE(host_->alerts().empty());

    // Saved and plotted: the free-mark command lists the four marks' points,
    // 0.025 mm steps apart as the clicks are; the model's origin is at the
    // left top, so its y runs down the document.
    std::string error;
    const fs::path saved = home_->path() / "free.svg";
    ASSERT_TRUE(host_->saveDocument(saved, error)) << error;
    const std::vector<double> jf = FreeMarkCommand(PlotZrl3c(saved, home_->path()));
    ASSERT_EQ(jf.size(), 10u + 2u + 8u) << "JF with the header, two distances and four points";
    EXPECT_EQ(std::vector<double>(jf.begin(), jf.begin() + 10), (std::vector<double>{1, 4, 10, 4, 4, 0, 0, 1, 0, 0}));
    std::set<std::pair<long, long>> sent, drawn;
    double minX = 1e9, minY = 1e9, minH = 1e9, maxV = -1e9;
    for (size_t i = 12; i < jf.size(); i += 2) minX = std::min(minX, jf[i]), minY = std::min(minY, jf[i + 1]);
    for (const auto& [h, v] : clicks) minH = std::min(minH, h), maxV = std::max(maxV, v);
    for (size_t i = 12; i < jf.size(); i += 2) sent.insert({std::lround(jf[i] - minX), std::lround(jf[i + 1] - minY)});
    const double steps = 0.35277777777777775 / 0.025;
    for (const auto& [h, v] : clicks) drawn.insert({std::lround((h - minH) * steps), std::lround((maxV - v) * steps)});
    EXPECT_EQ(sent, drawn);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// In English and in Japanese the free-mark layer is named in the user's
// language as the saved document reads it (UTF-8), and after the document is
// saved and opened again the next click finds that layer and draws there: one
// free-mark layer, both marks on it, the second origin mark refused.
TEST_F(FreeRMToolTest, TheLayerKeepsItsNameAndIsFoundAgainAfterReopening) {
    const struct {
        const char* language;
        const char* title;  // as the saved document holds it
    } cases[] = {{"en_US", "Free Registration Marks"}, {"ja_JP", "\u30d5\u30ea\u30fc\u30c8\u30f3\u30dc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        if (host_) host_->shutdown(plugin_);
        gCautions.clear();
        ASSERT_NO_FATAL_FAILURE(Start("<kKTWCutSeries>", true, c.language));
        ASSERT_EQ(host_->chooseTool(tool_), kNoErr);
        Click(20, 20);  // the origin mark, which makes the layer
        std::string error;
        const fs::path first = home_->path() / "first.svg", second = home_->path() / "second.svg";
        ASSERT_TRUE(host_->saveDocument(first, error)) << error;
        ASSERT_TRUE(host_->openDocument(first, error)) << error;
        host_->notify(kAIDocumentOpenedNotifier);
        ASSERT_NO_FATAL_FAILURE(SetPaletteBox(1, false));
        Click(380, 30);
        // The layer found holds the origin mark: a second one is refused.
        ASSERT_NO_FATAL_FAILURE(SetPaletteBox(1, true));
        Click(200, 100);
        EXPECT_EQ(gCautions.size(), 1u) << "the origin mark already on the layer";
        ASSERT_TRUE(host_->saveDocument(second, error)) << error;
        EXPECT_TRUE(host_->alerts().empty());

        const std::string saved = trvtest::ReadFile(second);
        EXPECT_EQ(Count(saved, std::string("inkscape:label=\"") + c.title + "\""), 1u) << saved;
        EXPECT_EQ(Count(saved, "inkscape:groupmode=\"layer\""), 3u) << "the sign's two layers and the free-mark layer";
        const std::vector<Piece> pieces = Pieces(c.title);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].spot, "TavoroQVFreRM");
        EXPECT_EQ(pieces[1].spot, "TavoroQVFreOrgRM");
    }
}

TEST_F(FreeRMToolTest, TheLayerHoldsNoMoreThanItsMarks) {
    ASSERT_NO_FATAL_FAILURE(Start("<kKTWCutSeries>"));
    ASSERT_EQ(host_->chooseTool(tool_), kNoErr);
    ASSERT_NO_FATAL_FAILURE(SetPaletteBox(1, false));
    Click(50, 50);
    ASSERT_EQ(Pieces().size(), 1u);
    // 2,045 more marks beside the first, as the tool draws them.
    AIArtHandle group = LayerGroup(), first = nullptr;
    art_->GetArtFirstChild(group, &first);
    for (int i = 0; i < 2045; ++i) {
        AIArtHandle copy = nullptr;
        ASSERT_EQ(art_->DuplicateArt(first, kPlaceInsideOnBottom, group, &copy), kNoErr);
    }
    Click(60, 60);
    EXPECT_EQ(Pieces().size(), 2047u) << "the 2,047th free mark is drawn";
    Click(70, 70);
    ASSERT_EQ(gCautions.size(), 1u);
    EXPECT_EQ(gCautions[0], "No more free registration marks can be added.");
    EXPECT_EQ(Pieces().size(), 2047u);
}

// The pieces' spot colours: black marks and a magenta-and-yellow surrounding
// fill in CMYK, or in RGB for the engraver camera's marks; the fill lies
// below its mark.
TEST_F(FreeRMToolTest, ThePiecesColoursFollowTheMarkShape) {
    struct Colour {
        int16_t kind;
        float c0, c1, c2, c3;
    };
    const struct {
        const char* name;
        int16_t shape;
        Colour mark, around;
    } cases[] = {
        {"printed marks: CMYK", 0, {kCustomFourColor, 0, 0, 0, 1}, {kCustomFourColor, 0, 1, 1, 0}},
        {"engraver camera: RGB", 4, {kCustomThreeColor, 0, 0, 0, 0}, {kCustomThreeColor, 0, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (host_) host_->shutdown(plugin_);
        ASSERT_NO_FATAL_FAILURE(Start("<kKTWCutSeries>"));
        ASSERT_EQ(host_->chooseTool(tool_), kNoErr);
        g->Tombo.TomboShape = c.shape;
        ASSERT_NO_FATAL_FAILURE(SetPaletteBox(2, true));
        Click(100, 100);
        const std::vector<Piece> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].spot, "TavoroQVFreOrgRM");
        EXPECT_EQ(pieces[1].spot, "TavoroQVRMRnd");
        ExpectCentredSquare(pieces[1].bounds, 100, 100, 12 * kMM);
        for (const auto& [spot, want] : {std::pair{"TavoroQVFreOrgRM", c.mark}, std::pair{"TavoroQVRMRnd", c.around}}) {
            SCOPED_TRACE(spot);
            AICustomColorHandle handle = nullptr;
            ASSERT_EQ(colors_->FindCustomColor(spot, &handle), kNoErr);
            AICustomColor got{};
            ASSERT_EQ(colors_->GetCustomColor(handle, &got), kNoErr);
            EXPECT_EQ(got.kind, want.kind);
            if (want.kind == kCustomFourColor) {
                EXPECT_EQ(got.c.f.cyan, want.c0);
                EXPECT_EQ(got.c.f.magenta, want.c1);
                EXPECT_EQ(got.c.f.yellow, want.c2);
                EXPECT_EQ(got.c.f.black, want.c3);
            } else {
                EXPECT_EQ(got.c.rgb.red, want.c0);
                EXPECT_EQ(got.c.rgb.green, want.c1);
                EXPECT_EQ(got.c.rgb.blue, want.c2);
            }
        }
    }
}

// A click whose drawing fails part way (here the host's shape suite is gone
// after the layer was made) leaves the document as it was and says so.
TEST_F(FreeRMToolTest, AClickThatFailsPartWayChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Start("<kKTWCutSeries>"));
    ASSERT_EQ(host_->chooseTool(tool_), kNoErr);
    std::string error;
    const fs::path before = home_->path() / "before.svg", after = home_->path() / "after.svg";
    ASSERT_TRUE(host_->saveDocument(before, error)) << error;
    // The palette keeps the plug-in's suites between messages, so the click runs without it.
    const void* shapes = sAIShapeConstruction;
    sAIShapeConstruction = nullptr;
    Click(100, 100);
    sAIShapeConstruction = shapes;
    EXPECT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(LayerGroup(), nullptr);
    AICustomColorHandle colour = nullptr;
    EXPECT_NE(colors_->FindCustomColor("TavoroQVFreOrgRM", &colour) == kNoErr && colour, true);
    ASSERT_TRUE(host_->saveDocument(after, error)) << error;
    EXPECT_EQ(trvtest::ReadFile(after), trvtest::ReadFile(before));
}

// On a model without free marks the tool refuses at once and draws nothing.
TEST_F(FreeRMToolTest, AModelWithoutFreeMarksRefusesTheTool) {
    ASSERT_NO_FATAL_FAILURE(Start("<kVRSeries>"));
    ASSERT_EQ(host_->chooseTool(tool_), kNoErr);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, "This function is not available for the selected plotter.");
    Click(100, 100);
    ASSERT_EQ(host_->alerts().size(), 2u);
    EXPECT_EQ(host_->alerts()[1].text, "This function is not available for the selected plotter.");
    EXPECT_EQ(host_->selectedToolName(), kSelectTool);
    EXPECT_EQ(LayerGroup(), nullptr);
    EXPECT_TRUE(gCautions.empty());
}

}  // namespace
