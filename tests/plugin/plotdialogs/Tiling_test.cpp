// Tiling in the plot dialog on the sign example with the real plug-in: the
// tiling page's make-tiles button splits the artwork through the host's knife
// into one group per tile, the separation list shows one row per tile, the
// pieces cover the artwork and stay inside their frames, two tiles share only
// their overlap, and going back leaves the document as it was. Areas are
// compared with Clipper on finely flattened curves.
#include "../toolkit/ToolkitTestSupport.h"

#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "entry/PluginMain.h"
#include "plot/ArtControl.h"
#include "plot/PlotDialogState.h"
#include "support/PluginHost.h"
#include "support/TempDir.h"
#include "toolkit/WxADMDialog.h"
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
    const auto& s = a->d.segments;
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
        for (const arthost::ArtRecord* c = a->d.firstChild; c; c = c->d.next)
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
    line->d.segments =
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
