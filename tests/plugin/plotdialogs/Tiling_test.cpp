// Tiling in the plot dialog on the sign example with the real plug-in: the
// tiling page's make-tiles button splits the artwork through the host's knife
// into one group per tile, the separation list shows one row per tile, the
// pieces cover the artwork and stay inside their frames, two tiles share only
// their overlap, and going back leaves the document as it was. Areas are
// compared with Clipper on finely flattened curves. Through arthost, the tile
// list made on the tiling page plots the chosen tiles to a file.
#include "../toolkit/ToolkitTestSupport.h"

#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "entry/PluginMain.h"
#include "plot/ArtControl.h"
#include "plot/PlotDialogState.h"
#include "ports/NetworkTransport.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/fakeplotter/FakePlotter.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxAnswers.h"
#include "toolkit/WxSuites.h"

#include <ArtHost.h>
#include <ArtHostDocument.h>

#include <polyclipping/clipper.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using ClipperLib::Clipper;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

std::function<void(ADMDialogRef)> gDrive;
std::vector<std::string> gOthers;
void Drive(ADMDialogRef dialog) {
    if (!sADMDialog->GetItem(dialog, 224)) {
        gOthers.push_back("dialog");
        sADMDialog->EndModal(dialog, 1, false);
        return;
    }
    if (gDrive) gDrive(dialog);
    sADMItem->SendNotify(sADMDialog->GetItem(dialog, 14), nullptr);
}

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
void UserChanged(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier); }

constexpr double kUnits = 1000;  // Clipper units per point

IntPoint ToInt(double x, double y) { return IntPoint(std::llround(x * kUnits), std::llround(y * kUnits)); }

// A path's outline, each cubic in 64 steps.
Path Outline(const arthost::ArtRecord* a) {
    Path out;
    const auto& s = a->d.segments();
    for (size_t i = 0; i < s.size(); ++i) {
        const AIPathSegment &p = s[i], &q = s[(i + 1) % s.size()];
        for (int k = 0; k < 64; ++k) {
            const double t = k / 64.0, u = 1 - t;
            out.push_back(
                ToInt(u * u * u * p.p.h + 3 * u * u * t * p.out.h + 3 * u * t * t * q.in.h + t * t * t * q.p.h,
                      u * u * u * p.p.v + 3 * u * u * t * p.out.v + 3 * u * t * t * q.in.v + t * t * t * q.p.v));
        }
    }
    return out;
}

// The area a path or compound path encloses, by its fill rule.
Paths Region(const arthost::ArtRecord* a) {
    Paths raw;
    bool evenOdd = false;
    if (a->d.type == kPathArt) {
        raw.push_back(Outline(a));
        evenOdd = a->d.style->evenodd;
    } else {
        for (const arthost::ArtRecord* c = a->d.firstChild(); c; c = c->d.next)
            if (c->d.alive && c->d.type == kPathArt) {
                raw.push_back(Outline(c));
                evenOdd = c->d.style->evenodd;
            }
    }
    Paths out;
    ClipperLib::SimplifyPolygons(raw, out, evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero);
    return out;
}

// The shapes the paths of a path list belong to: a compound path once, whole.
Paths RegionOfPaths(const PathTableFormat* paths, int32_t count) {
    Paths all;
    std::vector<const arthost::ArtRecord*> seen;
    for (int32_t i = 0; i < count; ++i) {
        const auto* a = reinterpret_cast<const arthost::ArtRecord*>(paths[i].art);
        if (a->d.parent && a->d.parent->d.type == kCompoundPathArt) a = a->d.parent;
        if (std::find(seen.begin(), seen.end(), a) != seen.end()) continue;
        seen.push_back(a);
        Paths r = Region(a);
        all.insert(all.end(), r.begin(), r.end());
    }
    Paths out;
    ClipperLib::SimplifyPolygons(all, out, ClipperLib::pftNonZero);
    return out;
}

Paths Op(const Paths& a, const Paths& b, ClipperLib::ClipType op) {
    Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    Paths out;
    c.Execute(op, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

double Area(const Paths& p) {
    double a = 0;
    for (const Path& q : p) a += ClipperLib::Area(q);
    return a / (kUnits * kUnits);
}

Paths Rect(const AIDoubleRect& r, double grow) {
    return {Path{ToInt(r.left - grow, r.bottom - grow), ToInt(r.right + grow, r.bottom - grow),
                 ToInt(r.right + grow, r.top + grow), ToInt(r.left - grow, r.top + grow)}};
}

class Tiling : public testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(host_, plugin_, PluginMain, trvtest::PlotPreferences()));
        WxSetModalDriver(Drive);
        gOthers.clear();
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gDrive = nullptr;
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    void Run(const std::function<void(ADMDialogRef)>& drive) {
        int ran = 0;
        gDrive = [&](ADMDialogRef d) {
            ++ran;
            drive(d);
        };
        EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
        EXPECT_EQ(ran, 1);
    }
    std::string Saved(const char* name) {
        const std::filesystem::path file = dir_ / name;
        std::string error;
        EXPECT_TRUE(host_->saveDocument(file, error)) << error;
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Tile setup on the tiling page, left-bottom origin, overlap 10 pt, order 0,
    // with free lines cutting the layout into `across` x `down` tiles.
    void TileSetup(ADMDialogRef d, int across, int down) {
        g->Model.OriginCorner = 1;
        g->PlotDlgTab = 1;
        UserChanged(d, 177);
        ASSERT_TRUE(IsGlobalValueTileSetupMode());
        sADMItem->SetBooleanValue(Item(d, 92), true);
        UserChanged(d, 92);
        ASSERT_FALSE(g->TileAllSelected);
        g->TilOverlap = 10;
        g->TilBuildOrder = 0;
        g->TilMark = true;
        for (int i = 0; i < 20; ++i) g->TileWidthTable[i] = g->TileHeightTable[i] = 100000.0f + 1000.0f * i;
        for (int i = 1; i < across; ++i)
            g->TileWidthTable[i - 1] = g->ObjectHOrigin + gPlotDlg.ObjectWidth * static_cast<float>(i) / across;
        for (int i = 1; i < down; ++i)
            g->TileHeightTable[i - 1] = g->ObjectVOrigin + gPlotDlg.ObjectHeight * static_cast<float>(i) / down;
    }
    // The art switched on in the separation table in use, as one region.
    static Paths Artwork() {
        Paths all;
        if (IsGlobalValueLayerList()) {
            for (int i = 0; i < g->LayerTableCount; ++i)
                if (g->LayerTable[i].on) {
                    Paths r = RegionOfPaths(g->LayerTable[i].paths, g->LayerTable[i].pathCount);
                    all.insert(all.end(), r.begin(), r.end());
                }
        } else {
            for (int i = 0; i < g->ColorTableCount; ++i)
                if (g->ColorTable[i].on) {
                    Paths r = RegionOfPaths(g->ColorTable[i].paths, g->ColorTable[i].pathCount);
                    all.insert(all.end(), r.begin(), r.end());
                }
        }
        Paths out;
        ClipperLib::SimplifyPolygons(all, out, ClipperLib::pftNonZero);
        return out;
    }
    trvtest::TempDir dir_;
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
};

TEST_F(Tiling, ThreeByTwoTilesCoverTheSignAndMeetOnlyInTheirOverlaps) {
    Run([&](ADMDialogRef d) {
        ASSERT_NO_FATAL_FAILURE(TileSetup(d, 3, 2));
        const Paths art = Artwork();
        ASSERT_GT(Area(art), 1000);
        const std::string before = Saved("before.svg");
        UserChanged(d, 90);
        ASSERT_TRUE(IsGlobalValueTileListMode()) << "the tiles are made";
        ASSERT_EQ(g->TileCount, 6);
        EXPECT_EQ(g->Separation, 2);
        ADMListRef list = sADMItem->GetList(Item(d, 188));
        ASSERT_EQ(sADMList->NumberOfEntries(list), 6) << "one row per tile";
        // Numbers descend through the table for the left-bottom origin; names carry them.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(g->TileTable[i].number, 6 - i);
            EXPECT_EQ(std::string(g->TileTable[i].name), "Tile " + std::to_string(6 - i));
            EXPECT_TRUE(g->TileTable[i].on);
            EXPECT_GT(g->TileTable[i].pathCount, 0);
        }
        std::vector<Paths> tiles;
        Paths all;
        for (int i = 0; i < 6; ++i) {
            const TileTableFormat& t = g->TileTable[i];
            Paths r = RegionOfPaths(t.paths, t.pathCount);
            SCOPED_TRACE(t.number);
            EXPECT_LT(Area(Op(r, Rect(t.frameBounds, 0.1), ClipperLib::ctDifference)), 0.01) << "inside its frame";
            EXPECT_GT(Area(r), 1);
            tiles.push_back(r);
            all.insert(all.end(), r.begin(), r.end());
        }
        EXPECT_LT(Area(Op(art, all, ClipperLib::ctDifference)), 0.5) << "the tiles cover the artwork";
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j) {
                const Paths both = Op(tiles[i], tiles[j], ClipperLib::ctIntersection);
                const Paths overlap = Op(Rect(g->TileTable[i].frameBounds, 0.1), Rect(g->TileTable[j].frameBounds, 0.1),
                                         ClipperLib::ctIntersection);
                EXPECT_LT(Area(Op(both, overlap, ClipperLib::ctDifference)), 0.01)
                    << "tiles " << g->TileTable[i].number << " and " << g->TileTable[j].number;
            }
        // Back to setup: the tiles go and the document is as it was.
        UserChanged(d, 90);
        EXPECT_TRUE(IsGlobalValueTileSetupMode());
        EXPECT_EQ(g->TileCount, 0);
        EXPECT_EQ(g->TileTable, nullptr);
        EXPECT_EQ(Saved("after.svg"), before);
        g->PlotDlgTab = 0;
        UserChanged(d, 177);
    });
    EXPECT_TRUE(gOthers.empty()) << "no alert";
}

// The tiling page after "Make tiles", its tile list and the split tiles in the
// view, in each language (pictures in build/screenshots/).
TEST_F(Tiling, TheTileListIsLookedAtInEnglishAndJapanese) {
    struct Case {
        const char* language;
        const char* name;
        const char* firstRow;  // the list's first row, in the language's system encoding
    };
    const Case cases[] = {{"en_US", "tiling-tile-list-en", "Tile 6"}, {"ja_JP", "tiling-tile-list-ja", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        host_->shutdown(plugin_);
        arthost::Host::Options options;
        options.uiLanguage = c.language;
        host_ = std::make_unique<arthost::Host>(options);
        for (const auto& [key, value] : trvtest::PlotPreferences())
            ASSERT_EQ(host_->putPreferenceFromText("Trevani51", key, value), kNoErr);
        plugin_ = host_->addPlugin(arthost::Host::bundleForVersion(29, TRV_PLUGIN_ROOT), PluginMain);
        ASSERT_EQ(host_->startup(plugin_), kNoErr);
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
        Run([&](ADMDialogRef d) {
            ASSERT_NO_FATAL_FAILURE(TileSetup(d, 3, 2));
            UserChanged(d, 90);
            ASSERT_EQ(g->TileCount, 6);
            ADMListRef list = sADMItem->GetList(Item(d, 188));
            ASSERT_EQ(sADMList->NumberOfEntries(list), 6);
            char text[101] = {};
            sADMEntry->GetText(sADMList->IndexEntry(list, 0), text, sizeof text);
            if (c.firstRow) {
                EXPECT_STREQ(text, c.firstRow);
            }
            EXPECT_EQ(std::string(text).find("<k"), std::string::npos) << "no raw tag";
            toolkittest::RunPendingEvents(200);
            const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
            EXPECT_TRUE(shot.IsOk());
            EXPECT_FALSE(toolkittest::SaveScreenshot(shot, c.name).empty());
            UserChanged(d, 90);
            g->PlotDlgTab = 0;
            UserChanged(d, 177);
        });
    }
}

TEST_F(Tiling, ALineOutsideTheLayoutMakesNoTileOfItsOwn) {
    Run([&](ADMDialogRef d) {
        ASSERT_NO_FATAL_FAILURE(TileSetup(d, 1, 1));
        g->TileWidthTable[0] = g->ObjectHOrigin + gPlotDlg.ObjectWidth + 50;  // past the far edge
        UserChanged(d, 90);
        ASSERT_TRUE(IsGlobalValueTileListMode());
        EXPECT_EQ(g->TileCount, 1);
        UserChanged(d, 90);
        g->PlotDlgTab = 0;
        UserChanged(d, 177);
    });
}

TEST_F(Tiling, AnOpenPathStopsTheSplitWithTheTilingMessageAndChangesNothing) {
    // An open line on the cut layer.
    arthost::Document& doc = *host_->document();
    arthost::ArtRecord* line = doc.newArt(kPathArt);
    line->d.segmentsForWrite() =
        std::vector<AIPathSegment>{{{50, 50}, {50, 50}, {50, 50}, 1}, {{150, 80}, {150, 80}, {150, 80}, 1}};
    AIPathStyle style{};
    style.strokePaint = true;
    style.stroke.color.kind = kGrayColor;
    style.stroke.width = 1;
    line->d.style = style;
    ASSERT_TRUE(doc.placeArt(line, kPlaceInsideOnTop, doc.layers()[0]->d.root));
    Run([&](ADMDialogRef d) {
        ASSERT_NO_FATAL_FAILURE(TileSetup(d, 2, 1));
        const std::string before = Saved("open-before.svg");
        host_->clearAlerts();
        UserChanged(d, 90);
        EXPECT_TRUE(IsGlobalValueTileSetupMode());
        EXPECT_EQ(g->TileCount, 0);
        ASSERT_FALSE(host_->alerts().empty());
        EXPECT_NE(host_->alerts().back().text.find("The tiles could not be made."), std::string::npos)
            << host_->alerts().back().text;
        EXPECT_EQ(Saved("open-after.svg"), before);
        g->PlotDlgTab = 0;
        UserChanged(d, 177);
    });
}

}  // namespace

namespace {

namespace fs = std::filesystem;

std::string HomeEnv(const fs::path& home) {
    const std::string h = home.string();
    return "HOME='" + h + "' XDG_CONFIG_HOME='" + h + "/.config' XDG_DATA_HOME='" + h + "/.local/share' ";
}

// The sign through arthost: Plot, the tiling page, equal 50 x 50 mm tiles,
// Make tiles, then (with `off`) the list's first row switched off, Plot, File
// in the parameter dialog. The file written, empty when the run failed.
// The plot dialog's answers: the tiling page, equal 50 x 50 mm tiles, Make
// tiles, then what `more` adds, Plot; the parameter dialog ends with `button`.
std::string TileAnswers(const std::string& more, int button) {
    return R"({"dialogs": [
        {"dialog": "Trevani Plot Dialog", "items": [{"item": 177, "at": [70, 8]}, {"item": 91, "checked": true},
            {"item": 94, "value": 141.732283}, {"item": 96, "value": 141.732283}, {"item": 90, "click": true})" +
           more + R"(], "end": 12},
        {"dialog": "Trevani Plot Param Dialog", "id": 16063, "end": )" +
           std::to_string(button) + R"(},
        {"dialog": "Trevani Plot Dialog", "end": 14}
    ]})";
}

std::string PlotTilesToFile(const fs::path& dir, const std::string& off) {
    fs::create_directories(dir / "h");
    const fs::path answers = dir / "answers.json", out = dir / "tiles.dat", log = dir / "run.log";
    std::ofstream(answers) << TileAnswers(off, 4);
    const std::string run = HomeEnv(dir / "h") + "timeout 120 '" +
                            (fs::path(TRV_BINARY_DIR) / "bin" / "arthost").string() +
                            "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                            " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false"
                            " --pref CutRangeCheckFlag=false --pref 'Command=<ZRL-IIc>' --open '" +
                            std::string(TRV_SOURCE_DIR) + "/examples/sign.svg' --answers '" + answers.string() +
                            "' --file-dialog '" + out.string() + "' --menu 'Trevani Plot' --alerts '" +
                            (dir / "alerts.txt").string() + "' </dev/null >'" + log.string() + "' 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << trvtest::ReadFile(log);
    EXPECT_EQ(trvtest::ReadFile(dir / "alerts.txt"), "");
    return fs::exists(out) ? trvtest::ReadFile(out) : std::string();
}

// The tile jobs of a file: each begins with IN; and ends with the pen up
// after its tile marks; what follows the last one (the feed) is left out.
std::vector<std::string> TileJobs(const std::string& bytes) {
    std::vector<std::string> jobs;
    for (size_t at = bytes.find("IN;"); at != std::string::npos;) {
        const size_t next = bytes.find("IN;", at + 3);
        std::string job = bytes.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const size_t end = job.rfind("PU;\n");
        if (job.find("PD") != std::string::npos && end != std::string::npos) jobs.push_back(job.substr(0, end + 4));
        at = next;
    }
    return jobs;
}

struct Extent {
    double minY = 1e30, maxY = -1e30;
    int marks = 0;  // squares of the tile-mark size drawn round from a pen up
    int downs = 0;  // pen-down moves
};

// The y extent of a job's moves and its tile marks (20 mm squares, 800 steps).
Extent Measure(const std::string& job) {
    Extent e;
    static const std::regex move(R"(P([UD])(-?[0-9.]+),(-?[0-9.]+);)");
    std::vector<std::pair<double, double>> run;
    auto square = [&] {
        if (run.size() != 5) return false;
        const double x = run[0].first, y = run[0].second;
        const std::pair<double, double> corners[] = {{x, y}, {x + 800, y}, {x + 800, y - 800}, {x, y - 800}, {x, y}};
        for (int i = 0; i < 5; ++i)
            if (std::fabs(run[i].first - corners[i].first) > 0.02 ||
                std::fabs(run[i].second - corners[i].second) > 0.02)
                return false;
        return true;
    };
    for (std::sregex_iterator it(job.begin(), job.end(), move), end; it != end; ++it) {
        const double x = std::stod((*it)[2]), y = std::stod((*it)[3]);
        e.minY = std::min(e.minY, y);
        e.maxY = std::max(e.maxY, y);
        if ((*it)[1] == "D") ++e.downs;
        if ((*it)[1] == "U") {
            if (square()) ++e.marks;
            run.clear();
        }
        run.emplace_back(x, y);
    }
    if (square()) ++e.marks;
    return e;
}

// Plot of the tile list: every chosen tile is its own job with its tile
// marks, one above the other in the build order; a tile switched off in the
// list leaves out its job and only it.
TEST(TilingArtHost, TheTileListPlotsTheChosenTilesInTheBuildOrderWithTheirMarks) {
    REQUIRE_WX();
    trvtest::TempDir dir;
    const std::string all = PlotTilesToFile(dir.path() / "all", "");
    ASSERT_FALSE(all.empty()) << "Plot of the tile list wrote no file";
    const std::vector<std::string> jobs = TileJobs(all);
    ASSERT_EQ(jobs.size(), 6u) << "one job per tile of the sign";
    for (size_t k = 0; k < jobs.size(); ++k) {
        SCOPED_TRACE(k);
        const Extent e = Measure(jobs[k]);
        EXPECT_GE(e.marks, 1) << "the tile's marks";
        EXPECT_GT(e.downs, 4 * e.marks) << "the tile's art besides its marks";
        if (k > 0) {
            EXPECT_GT(e.minY, Measure(jobs[k - 1]).maxY) << "stacked after the tile before it";
        }
    }
    // The list shows the highest number first on this model's left-bottom
    // origin: switching off its first row drops the last tile of the build order.
    const std::string chosen = PlotTilesToFile(dir.path() / "chosen", R"(, {"item": 188, "row": 0, "at": [10, 8]})");
    const std::vector<std::string> fewer = TileJobs(chosen);
    ASSERT_EQ(fewer.size(), jobs.size() - 1);
    // The sheet feed of the first job follows the length of all tiles chosen.
    const std::regex feed("ZX[0-9.]+;");
    for (size_t k = 0; k < fewer.size(); ++k)
        EXPECT_EQ(std::regex_replace(fewer[k], feed, ""), std::regex_replace(jobs[k], feed, "")) << "tile job " << k;
}

// The parameter dialog's Plot sends the tile list to the plotter (a fake on
// the loopback): the bytes the plotter gets after the identification are
// those File writes.
TEST(TilingHostAnswers, PlotSendsTheTileJobsThatFileWrites) {
    REQUIRE_WX();
    fakeplotter::TcpPlotter fake(
        fakeplotter::ScriptResponder({{"OI;", "5100T\r"}, {"ZI;", "VR-QM\r"}, {"OH;", "0,0,400000,400000\r"}}));
    const NetworkPorts saved = GetNetworkPorts();
    NetworkPorts ports = saved;
    ports.plot = ports.plotFlatbed = ports.status = fake.Port();
    ports.udp = 1;
    SetNetworkPorts(ports);
    std::string written;
    for (int button : {4, 1}) {
        SCOPED_TRACE(button);
        // A fresh start each time: a second opening would bring back the tiles of the last job.
        trvtest::TempHome home;
        trvtest::TempDir dir;
        std::unique_ptr<arthost::Host> host;
        SPPluginRef plugin = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            trvtest::StartPlugin(host, plugin, PluginMain, trvtest::PlotPreferences({{"Command", "\"<ZRL-IIc>\""}})));
        g->CutRangeCheckFlag = false;
        g->PortType = 2;
        g->IPAddressCheck = true;
        std::strcpy(g->IPAddress, "127.0.0.1");
        std::string error;
        ASSERT_TRUE(host->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
        const fs::path answers = dir.path() / "answers.json", out = dir.path() / "tiles.dat";
        std::ofstream(answers) << TileAnswers("", button);
        host->queueFileDialog(out.string());
        WxSetAnswersFile(answers.string());
        EXPECT_EQ(host->runMenu("Trevani Plot"), kNoErr);
        WxSetAnswersFile("");
        std::string alerts;
        for (const arthost::AlertRecord& a : host->alerts()) alerts += a.text + "\n";
        EXPECT_EQ(alerts, "");
        host->shutdown(plugin);
        if (button == 4) written = trvtest::ReadFile(out);
    }
    SetNetworkPorts(saved);
    ASSERT_EQ(TileJobs(written).size(), 6u);
    const auto connections = fake.Connections();
    ASSERT_TRUE(fake.Record().WaitEnded(connections.size(), 3000));
    // Each tile goes on a connection of its own, as does the closing feed;
    // the queries before them are the identification and the sheet size.
    std::string sent;
    size_t jobs = 0;
    for (const std::string& c : fake.Connections())
        if (c.rfind("IN;", 0) == 0) sent += c, ++jobs;
    EXPECT_EQ(jobs, 7u);
    EXPECT_EQ(sent, written);
}

}  // namespace
