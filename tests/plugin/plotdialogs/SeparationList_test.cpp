// The plot dialog's tabs and separation list in the stand-in host with the
// real plug-in: clicks on the tab strips switch pages and lists (every page
// looked at in build/screenshots/), the tiling page starts and ends tile
// setup, rows are switched, retitled and dragged as a user's mouse does it,
// favourites are stored within their limit; and the second example plots
// each colour's paths with its own condition.
#include "../toolkit/ToolkitTestSupport.h"

#include "core/Globals.h"
#include "core/Language.h"
#include "entry/PluginMain.h"
#include "plot/ArtControl.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/ArtView.h"
#include "plotdialogs/PlotDialogPresets.h"
#include "plot/PlotDialogState.h"
#include "plotdialogs/SeparationList.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxADMList.h"

#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern const DialogItemRecord sPlotDlg[];

namespace {

// ---- Without a dialog ----------------------------------------------------------------

TEST(SeparationDrag, RowsRoundToTheNearestRowWithHalvesAwayFromZero) {
    const int h = 18;
    struct Case {
        int index, y, count, target;
    };
    const Case cases[] = {
        {2, static_cast<int>(2.4 * h), 6, 4},   // 2.4 rows down: before the former entry 4
        {2, -static_cast<int>(1.5 * h), 6, 0},  // 1.5 rows up rounds to 2
        {2, 40 * h, 6, 6},                      // far below: the end of the list
        {2, -40 * h, 6, 0},
        {2, h / 2 - 1, 6, 2},  // less than half a row stays
        {0, h / 2, 6, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(SeparationDragTarget(c.index, c.y, h, c.count), c.target) << c.y;
}

TEST(SeparationDrag, TheDroppedRowLandsBeforeTheRowAtTheTarget) {
    struct Case {
        int from, target;
        std::vector<int> order;
    };
    const Case cases[] = {
        {2, 4, {0, 1, 3, 2, 4, 5}}, {2, 0, {2, 0, 1, 3, 4, 5}}, {2, 6, {0, 1, 3, 4, 5, 2}},
        {2, 2, {0, 1, 2, 3, 4, 5}}, {2, 3, {0, 1, 2, 3, 4, 5}}, {5, 0, {5, 0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int> rows{0, 1, 2, 3, 4, 5};
        MoveTableRow(rows.data(), 6, c.from, c.target);
        EXPECT_EQ(rows, c.order) << c.from << " -> " << c.target;
    }
}

TEST(TabStrip, AClickSelectsTheTabWhoseEdgesHoldIt) {
    const int32_t edges[4] = {5, 60, 140, 0};  // two tabs; the third has no width
    const std::pair<int, int> cases[] = {{4, -1}, {5, 0}, {59, 0}, {60, 1}, {139, 1}, {140, -1}};
    for (const auto& [x, tab] : cases) EXPECT_EQ(TabAt(edges, 2, x), tab) << x;
    EXPECT_EQ(TabAt(edges, 3, 150), -1);
}

// ---- In the host ----------------------------------------------------------------------

std::function<void(ADMDialogRef)> gDrive;
void Drive(ADMDialogRef dialog) {
    if (!sADMDialog->GetItem(dialog, 224)) {
        sADMDialog->EndModal(dialog, 1, false);  // cautions and messages: OK
        return;
    }
    if (gDrive) gDrive(dialog);
    if (sADMDialog->IsVisible(dialog)) sADMItem->SendNotify(sADMDialog->GetItem(dialog, 14), nullptr);
}

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }

void Look(ADMDialogRef d, const std::string& name) {
    toolkittest::RunPendingEvents(200);
    const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
    EXPECT_TRUE(shot.IsOk());
    EXPECT_FALSE(toolkittest::SaveScreenshot(shot, name).empty());
}

// A press and release of the left button at a point of a tab strip.
void ClickTab(ADMDialogRef d, int32_t id, int x, int y = 7) {
    ToolkitSendMouse(Item(d, id), ToolkitMouseStep::Press, x, y);
    ToolkitSendMouse(Item(d, id), ToolkitMouseStep::Release, x, y);
}
int32_t Middle(const int32_t* edges, int tab) { return (edges[tab] + edges[tab + 1]) / 2; }

// The mouse on a row of the separation list, in the row's coordinates.
void RowMouse(ADMDialogRef d, wxEventType type, int row, int x, int y) {
    WxADMList* list = ToWxItem(Item(d, 188))->List();
    wxRect r;
    ASSERT_TRUE(list->ListBox()->GetItemRect(row, r));
    wxWindow* rows = list->ListBox()->GetChildren().front();
    wxMouseEvent event(type);
    event.SetEventObject(rows);
    event.SetPosition(wxPoint(x, r.y + y));
    event.SetLeftDown(type != wxEVT_LEFT_UP);
    rows->HandleWindowEvent(event);
}
void ClickRow(ADMDialogRef d, int row, int x) {
    RowMouse(d, wxEVT_LEFT_DOWN, row, x, 8);
    RowMouse(d, wxEVT_LEFT_UP, row, x, 8);
}
std::string RowText(ADMDialogRef d, int row) {
    char text[128] = {};
    sADMEntry->GetText(sADMList->IndexEntry(sADMItem->GetList(Item(d, 188)), row), text, sizeof text);
    return text;
}
int Rows(ADMDialogRef d) { return sADMList->NumberOfEntries(sADMItem->GetList(Item(d, 188))); }

class SeparationListHost : public testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        ASSERT_NO_FATAL_FAILURE(
            trvtest::StartPlugin(host_, plugin_, PluginMain, trvtest::PlotPreferences({{"Command", "\"<ZRL-IIc>\""}})));
        WxSetModalDriver(Drive);
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign-two-colours.svg", error))
            << error;
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gDrive = nullptr;
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    void Run(std::function<void(ADMDialogRef)> drive) {
        int opened = 0;
        gDrive = [&](ADMDialogRef d) {
            ++opened;
            drive(d);
        };
        EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
        EXPECT_EQ(opened, 1);
    }
    std::string Alerts() const {
        std::string text;
        for (const arthost::AlertRecord& a : host_->alerts()) text += a.text + "\n";
        return text;
    }
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
};

TEST_F(SeparationListHost, TabsSwitchTheListsAndPagesAndTheTilingPageKeepsTheCopies) {
    Run([&](ADMDialogRef d) {
        Look(d, "plot-dialog-colour-list");
        ASSERT_EQ(g->Separation, 0);
        EXPECT_EQ(Rows(d), g->ColorTableCount);
        // A click below the strip or beside the tabs selects nothing.
        ClickTab(d, 181, Middle(gArtView.SeparationTabEdges, 1), 17);
        ClickTab(d, 181, gArtView.SeparationTabEdges[2] + 4);
        EXPECT_EQ(g->Separation, 0);
        ClickTab(d, 181, Middle(gArtView.SeparationTabEdges, 1));
        EXPECT_EQ(g->Separation, 1);
        EXPECT_EQ(Rows(d), g->LayerTableCount);
        EXPECT_EQ(RowText(d, 0), g->LayerTable[0].title);
        Look(d, "plot-dialog-layer-list");
        ClickTab(d, 181, Middle(gArtView.SeparationTabEdges, 0));
        EXPECT_EQ(g->Separation, 0);

        // Three by two copies; the tiling page sets one by one and leaving it gives them back.
        sADMItem->SetIntValue(Item(d, 42), 3);
        sADMItem->SendNotify(Item(d, 42), kADMUserChangedNotifier);
        sADMItem->SetIntValue(Item(d, 44), 2);
        sADMItem->SendNotify(Item(d, 44), kADMUserChangedNotifier);
        ClickTab(d, 177, Middle(gArtView.OptionTabEdges, 1));
        EXPECT_EQ(g->PlotDlgTab, 1);
        EXPECT_EQ(g->PlotMode, 2);
        EXPECT_EQ(gPlotDlg.WidthCopyCount, 1);
        EXPECT_EQ(gPlotDlg.HeightCopyCount, 1);
        // Two thirds of the layout of one copy.
        EXPECT_NEAR(g->TileAllWidth, gPlotDlg.ObjectWidth / 3 * 2, 0.01);
        EXPECT_TRUE(sADMItem->IsVisible(Item(d, 90)));
        EXPECT_TRUE(sADMItem->IsVisible(Item(d, 94)));
        EXPECT_FALSE(sADMItem->IsVisible(Item(d, 65)));
        EXPECT_FALSE(sADMItem->IsEnabled(Item(d, 42)));
        Look(d, "plot-dialog-tiling-page");
        // Making tiles lists the tiles, one row each; the same button goes back to setup.
        host_->clearAlerts();
        sADMItem->SendNotify(Item(d, 90), kADMUserChangedNotifier);
        EXPECT_EQ(Alerts(), "");
        EXPECT_EQ(g->PlotMode, 3);
        EXPECT_EQ(g->Separation, 2);
        EXPECT_GT(g->TileCount, 0);
        EXPECT_EQ(Rows(d), g->TileCount);
        sADMItem->SendNotify(Item(d, 90), kADMUserChangedNotifier);
        EXPECT_EQ(g->PlotMode, 2);
        EXPECT_EQ(g->Separation, 0);
        EXPECT_EQ(g->TileCount, 0);
        // Build order 7 shows the picture of any order past 6.
        sADMItem->SetIntValue(Item(d, 101), 7);
        sADMItem->SendNotify(Item(d, 101), kADMUserChangedNotifier);
        EXPECT_EQ(sADMItem->GetPictureID(Item(d, 102)), 217);
        ClickTab(d, 177, Middle(gArtView.OptionTabEdges, 0));
        EXPECT_EQ(g->PlotDlgTab, 0);
        EXPECT_EQ(g->PlotMode, 0);
        EXPECT_EQ(gPlotDlg.WidthCopyCount, 3);
        EXPECT_EQ(gPlotDlg.HeightCopyCount, 2);
        EXPECT_TRUE(sADMItem->IsVisible(Item(d, 65)));
        // The third option tab is the marks page only on a model with marks.
        ClickTab(d, 177, Middle(gArtView.OptionTabEdges, 2));
        EXPECT_EQ(g->PlotDlgTab, IsModelTombo() ? 2 : 0);
        if (IsModelTombo()) {
            EXPECT_TRUE(sADMItem->IsVisible(Item(d, 108)));
            Look(d, "plot-dialog-marks-page");
            ClickTab(d, 177, Middle(gArtView.OptionTabEdges, 0));
        }
        ClickTab(d, 204, Middle(gArtView.DisplayTabEdges, 1));
        EXPECT_EQ(g->PlotDlgListTab, 1);
        Look(d, "plot-dialog-cut-lines-view");
        ClickTab(d, 204, Middle(gArtView.DisplayTabEdges, 0));
        EXPECT_EQ(g->PlotDlgListTab, 0);
    });
    EXPECT_EQ(Alerts(), "");
}

TEST_F(SeparationListHost, RowsAreSwitchedRetitledAndDraggedAsTheMouseDoesIt) {
    Run([&](ADMDialogRef d) {
        const int n = g->ColorTableCount;
        ASSERT_GE(n, 3);
        for (int i = 0; i < n; ++i) ASSERT_TRUE(g->ColorTable[i].on);
        // The plot switch.
        ClickRow(d, 0, 10);
        EXPECT_FALSE(g->ColorTable[0].on);
        for (int i = 1; i < n; ++i) ClickRow(d, i, 10);
        EXPECT_TRUE(gPlotDlg.NothingToPlot);
        EXPECT_FALSE(sADMItem->IsEnabled(Item(d, 12)));
        ClickRow(d, 1, 10);
        EXPECT_TRUE(g->ColorTable[1].on);
        EXPECT_TRUE(sADMItem->IsEnabled(Item(d, 12)));
        // The stroke swatch titles the list by stroke, the fill swatch by fill; no switch changes.
        ClickRow(d, 0, 48);
        EXPECT_EQ(g->ColorListDisplay, 0);
        EXPECT_EQ(RowText(d, 0), g->ColorTable[0].strokeTitle);
        EXPECT_FALSE(g->ColorTable[0].on);
        Look(d, "plot-dialog-stroke-titles");
        ClickRow(d, 0, 30);
        EXPECT_EQ(g->ColorListDisplay, 1);
        // Titled by fill, a row without a fill shows its stroke's title, not "None".
        auto shown = [](int i) {
            const ColorTableFormat& c = g->ColorTable[i];
            return std::string(c.fillPaint || !c.strokePaint ? c.fillTitle : c.strokeTitle);
        };
        int strokeOnly = 0;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(RowText(d, i), shown(i)) << i;
            if (g->ColorTable[i].fillPaint || !g->ColorTable[i].strokePaint) continue;
            ++strokeOnly;
            EXPECT_NE(RowText(d, i), Tag2Msg("<kNoneMsg>")) << i;
        }
        EXPECT_GT(strokeOnly, 0) << "the sign's cut line is a row of its own";
        // A press on the switch starts no drag.
        RowMouse(d, wxEVT_LEFT_DOWN, 0, 10, 8);
        RowMouse(d, wxEVT_MOTION, 0, 10, 8 + 2 * 17);
        EXPECT_EQ(gSeparationList.DragState, 0);
        RowMouse(d, wxEVT_LEFT_UP, 0, 10, 8 + 2 * 17);
        // A move that stays inside the row starts none either; leaving it does.
        const std::string first = g->ColorTable[0].strokeTitle, second = g->ColorTable[1].strokeTitle;
        RowMouse(d, wxEVT_LEFT_DOWN, 0, 100, 8);
        RowMouse(d, wxEVT_MOTION, 0, 102, 9);
        EXPECT_EQ(gSeparationList.DragState, 0);
        ADMRect row{};
        sADMEntry->GetLocalRect(sADMList->IndexEntry(sADMItem->GetList(Item(d, 188)), 0), &row);
        const int h = row.bottom - row.top;
        RowMouse(d, wxEVT_MOTION, 0, 102, 8 + h);
        EXPECT_EQ(gSeparationList.DragState, 1);
        RowMouse(d, wxEVT_MOTION, 0, 102, 8 + 2 * h);
        EXPECT_EQ(gSeparationList.DragState, 2);
        EXPECT_EQ(gSeparationList.DragRows, 2);
        RowMouse(d, wxEVT_LEFT_UP, 0, 102, 8 + 2 * h);
        EXPECT_EQ(gSeparationList.DragState, 3);
        // Row 0 now stands before the former row 2: the former row 1 leads.
        EXPECT_EQ(std::string(g->ColorTable[0].strokeTitle), second);
        EXPECT_EQ(std::string(g->ColorTable[1].strokeTitle), first);
        EXPECT_EQ(Rows(d), n);
        EXPECT_EQ(RowText(d, 1), shown(1));
        // Conditions per row show in their column under the column title.
        g->ColorConditionKind = 1;
        for (int i = 0; i < n; ++i)
            std::snprintf(g->ColorTable[i].conditionName, 65, "%s", i % 2 ? "Vinyl" : "Reflective Film");
        sADMItem->Invalidate(Item(d, 181));
        sADMItem->Invalidate(Item(d, 188));
        Look(d, "plot-dialog-conditions-per-colour");
    });
}

TEST_F(SeparationListHost, FavouritesStoreThePlottedRowsUpTo250) {
    Run([&](ADMDialogRef d) {
        g->ColorConditionKind = 1;
        for (int i = 0; i < g->ColorTableCount; ++i) std::snprintf(g->ColorTable[i].conditionName, 65, "Vinyl");
        ClickRow(d, 0, 10);  // one row off
        host_->queueYesNo(true);
        sADMItem->SendNotify(Item(d, 186), kADMUserChangedNotifier);
        const FavoriteList& media = g->FavoriteLists[1];
        ASSERT_EQ(media.count, g->ColorTableCount - 1);
        EXPECT_STREQ(media.entries[0].FirstTitle, g->ColorTable[1].fillTitle);
        EXPECT_STREQ(media.entries[0].SecondTitle, g->ColorTable[1].strokeTitle);
        EXPECT_STREQ(media.entries[0].Name, "Vinyl");
        // A plotted row without a condition stops it.
        g->ColorTable[1].conditionName[0] = '\0';
        host_->clearAlerts();
        sADMItem->SendNotify(Item(d, 186), kADMUserChangedNotifier);
        EXPECT_NE(Alerts(), "");
        EXPECT_EQ(media.count, g->ColorTableCount - 1);
        std::snprintf(g->ColorTable[1].conditionName, 65, "Vinyl");

        // 250 plotted rows are stored, 251 are refused and nothing changes.
        ColorTableFormat* own = g->ColorTable;
        const int16_t ownCount = g->ColorTableCount;
        std::vector<ColorTableFormat> many(251);
        for (size_t i = 0; i < many.size(); ++i) {
            many[i].on = 1;
            std::snprintf(many[i].fillTitle, sizeof many[i].fillTitle, "C=%zu", i);
            std::snprintf(many[i].conditionName, 65, "Vinyl");
        }
        g->ColorTable = many.data();
        g->ColorTableCount = 251;
        host_->clearAlerts();
        sADMItem->SendNotify(Item(d, 186), kADMUserChangedNotifier);
        EXPECT_NE(Alerts().find(Tag2Msg("<kFavoriteSetSizeErrMsg>")), std::string::npos) << Alerts();
        EXPECT_EQ(media.count, ownCount - 1);
        g->ColorTableCount = 250;
        host_->queueYesNo(true);
        sADMItem->SendNotify(Item(d, 186), kADMUserChangedNotifier);
        EXPECT_EQ(media.count, 250);
        EXPECT_STREQ(media.entries[249].FirstTitle, "C=249");
        // No to the question changes nothing.
        g->ColorTableCount = 3;
        host_->queueYesNo(false);
        sADMItem->SendNotify(Item(d, 186), kADMUserChangedNotifier);
        EXPECT_EQ(media.count, 250);
        g->ColorTable = own;
        g->ColorTableCount = ownCount;
    });
}

TEST_F(SeparationListHost, FieldValuesAreAsReadableAsTheirLabelsAndTheLayoutsPicturesAreShipped) {
    Run([&](ADMDialogRef d) {
        // The spin edits' values and the panel's labels in one size.
        const int label = ToWxItem(Item(d, 16))->Control()->GetFont().GetPointSize();
        for (int32_t id : {18, 24, 29, 34, 42, 47})
            EXPECT_GE(ToWxItem(Item(d, id))->Control()->GetFont().GetPointSize(), label - 1) << id;
    });
    // Every picture of the layout outside the mark page (another part) is shipped,
    // the product picture beside the version text included.
    const fs::path pictures = fs::path(TRV_SOURCE_DIR) / "data" / "plugin-resources";
    for (const DialogItemRecord* r = sPlotDlg; r->itemID != -1; ++r) {
        const std::string type = r->itemType;
        const bool picture =
            type == kADMPictureStaticType || type == kADMPicturePushButtonType || type == kADMPictureRadioButtonType;
        const bool marks = (r->itemID >= 108 && r->itemID <= 176) || r->itemID >= 213;
        if (!picture || marks || r->value == 0) continue;
        EXPECT_TRUE(fs::exists(pictures / (std::to_string(r->value) + ".png"))) << r->itemID << ": " << r->value;
    }
    for (int id : {128, 138, 139, 140, 141, 142, 143, 152, 153, 348, 479, 480, 481, 482, 483, 484, 210, 216, 217})
        EXPECT_TRUE(fs::exists(pictures / (std::to_string(id) + ".png"))) << id;
}

TEST_F(SeparationListHost, ApplyKeepsTheChosenPresetsNameEvenWhenThePresetCannotBeLoaded) {
    Run([&](ADMDialogRef d) {
        PresetPresetList gone;
        std::snprintf(gone.presetId, sizeof gone.presetId, "20260101000000000");
        std::snprintf(gone.presetName, sizeof gone.presetName, "Window signs");
        g->Preset.presetListSet.presetList.push_back(gone);
        UpdatePresetPopup();
        ASSERT_TRUE(sADMItem->IsEnabled(Item(d, 5)));
        const size_t writes = host_->preferenceWrites().size();
        host_->clearAlerts();
        sADMItem->SendNotify(Item(d, 5), kADMUserChangedNotifier);
        // The name is stored before the preset's file is read; nothing is applied.
        EXPECT_STREQ(g->Preset.lastSelectedPresetName, "Window signs");
        bool stored = false;
        for (size_t i = writes; i < host_->preferenceWrites().size(); ++i)
            stored |= host_->preferenceWrites()[i].key == "LastSelectedPresetName";
        EXPECT_TRUE(stored);
        EXPECT_EQ(g->Preset.appliedState, 0);
        EXPECT_NE(Alerts(), "");  // the missing preset file
        g->Preset.presetListSet.presetList.clear();
    });
}

// ---- The second example ---------------------------------------------------------------

struct Piece {
    std::string speed, press;  // the condition in force when the piece was cut
    double width = 0, height = 0;
};

// The plot file's pieces (a pen-up move and the pen-down moves after it)
// with the speed and pressure commands in force at each.
std::vector<Piece> Pieces(const std::string& job) {
    std::vector<Piece> pieces;
    std::string speed, press;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool open = false, cut = false;  // a pen-up point seen; pen-down moves after it
    auto close = [&] {
        if (open && cut) pieces.push_back({speed, press, maxX - minX, maxY - minY});
        open = cut = false;
    };
    std::stringstream in(job);
    std::string command;
    while (std::getline(in, command, ';')) {
        while (!command.empty() && (command[0] == '\n' || command[0] == '\r')) command.erase(0, 1);
        double x = 0, y = 0;
        if (command.rfind("VS", 0) == 0) speed = command;
        else if (command.rfind("ZF", 0) == 0) press = command;
        else if (command.rfind("PU", 0) == 0) {
            close();
            if (std::sscanf(command.c_str(), "PU%lf,%lf", &x, &y) == 2) {
                open = true;
                minX = maxX = x;
                minY = maxY = y;
            }
        } else if (open && std::sscanf(command.c_str(), "PD%lf,%lf", &x, &y) == 2) {
            cut = true;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    close();
    return pieces;
}

TEST(SecondExample, EachColoursPathsAreCutWithTheConditionChosenForItInTheSeparationList) {
    trvtest::TempDir dir;
    const fs::path bin = fs::path(TRV_BINARY_DIR) / "bin", out = dir.path() / "two.dat";
    fs::create_directories(dir.path() / "home");
    const std::string run = "HOME='" + (dir.path() / "home").string() + "' '" + (bin / "arthost").string() +
                            "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                            " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false"
                            " --pref 'Command=<ZRL-IIc>' --open '" +
                            std::string(TRV_SOURCE_DIR) + "/examples/sign-two-colours.svg' --answers '" +
                            std::string(TRV_SOURCE_DIR) + "/examples/sign-two-colours-plot.json' --file-dialog '" +
                            out.string() + "' --menu 'Trevani Plot' --alerts '" + (dir.path() / "alerts.txt").string() +
                            "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
    ASSERT_TRUE(fs::exists(out)) << trvtest::ReadFile(dir.path() / "alerts.txt");
    const std::vector<Piece> pieces = Pieces(trvtest::ReadFile(out));
    // The contour and the two holes; the printed colours were switched off.
    ASSERT_EQ(pieces.size(), 3u) << trvtest::ReadFile(out);
    int contours = 0, holes = 0;
    for (const Piece& p : pieces) {
        if (p.width > 1000) {
            ++contours;  // "Vinyl": speed 30, pressure 100
            EXPECT_EQ(p.speed, "VS30,1");
            EXPECT_EQ(p.press, "ZF100,1");
        } else {
            ++holes;  // "Reflective Film": speed 20, pressure 160
            EXPECT_EQ(p.speed, "VS20,1");
            EXPECT_EQ(p.press, "ZF160,1");
        }
    }
    EXPECT_EQ(contours, 1);
    EXPECT_EQ(holes, 2);
    EXPECT_EQ(trvtest::ReadFile(dir.path() / "alerts.txt").find("error:"), std::string::npos)
        << trvtest::ReadFile(dir.path() / "alerts.txt");
}

}  // namespace
