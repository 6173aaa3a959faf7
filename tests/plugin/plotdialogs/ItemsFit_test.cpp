// What a user sees of the plot dialog (every option page), the plot
// parameter dialog, the setup dialog (every tab the model shows) and the
// dialogs of the other menu commands and of the dialogs' buttons, for every
// shipped model file and both languages: no two
// shown items overlap (an item inside a frame or a drawn area is inside it,
// not over it), and no text is wider or taller than its item, measured with
// the item's own font after the layout fitted it.
#include "../toolkit/ToolkitTestSupport.h"

#include "core/Globals.h"
#include "core/SettingPredicates.h"
#include "entry/PluginMain.h"
#include "plotdialogs/ArtView.h"
#include "ports/NetworkTransport.h"
#include "ports/PortLayer.h"
#include "ports/PortTicks.h"
#include "ports/SerialTransport.h"
#include "setup/SetupDialog.h"
#include "support/PluginHost.h"
#include "support/TempDir.h"
#include "support/fakeplotter/FakePlotter.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"

#include <AIArt.h>
#include <AIPath.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/control.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::function<void(ADMDialogRef)> gDrive;
void Drive(ADMDialogRef d) {
    if (gDrive) gDrive(d);
    else sADMDialog->EndModal(d, 1, false);
}

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }

struct Shown {
    WxADMItem* item;
    wxRect rect;
};

std::vector<Shown> ShownItems(ADMDialogRef d) {
    std::vector<Shown> out;
    for (wxWindow* child : ToWxDialog(d)->GetChildren()) {
        WxADMItem* item = WxItemOfControl(child);
        if (!item || !child->IsShown()) continue;
        // The toolkit's bounds hold their right and bottom edge, so a control
        // stands one pixel over the next one of its layout row: the item is
        // what its layout gave it (a spin edit is that size already).
        wxRect r = child->GetRect();
        if (item->Kind() != WxItemKind::SpinEdit) {
            r.width -= 1;
            r.height -= 1;
        }
        if (r.width <= 0 || r.height <= 0) continue;
        out.push_back({item, r});
    }
    return out;
}

std::string Name(const WxADMItem* item) {
    const wxRect r = item->Control()->GetRect();
    return "item " + std::to_string(item->Control()->GetId()) + " (" + item->ItemType() + " " + std::to_string(r.x) +
           "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height) + ")";
}

// Items that other items may stand inside: frames and separators, drawn
// areas and pictures behind them, lists that draw their rows, and their
// scroll bars. Two of them may meet as the drawing wants (tab strips on
// their pages, lines crossing lines); a text or a control may not.
bool IsDrawing(const WxADMItem* item) {
    switch (item->Kind()) {
        case WxItemKind::Frame:
        case WxItemKind::User:
        case WxItemKind::PictureStatic:
        case WxItemKind::Scrollbar:
        case WxItemKind::ListBox: return true;
        default: return false;
    }
}

// A line along the outermost row or column of a control is under its edge,
// not across it.
bool OnlyAlongTheEdge(const wxRect& control, const wxRect& other) {
    const wxRect i = control.Intersect(other);
    if (i.height == 1 && (i.y == control.y || i.y == control.GetBottom())) return true;
    if (i.width == 1 && (i.x == control.x || i.x == control.GetRight())) return true;
    return false;
}

// How wide the text of an item needs it to be, with the item's font; 0 for
// an item without text of its own. textHeight: how tall the text is, for a
// popup how tall the popup needs to be.
int NeededWidth(const WxADMItem* item, int* textHeight) {
    wxWindow* c = item->Control();
    *textHeight = 0;
    wxString text;
    int chrome = 0;
    switch (item->Kind()) {
        case WxItemKind::TextStatic:
        case WxItemKind::TextPushButton:
        case WxItemKind::TextRadioButton: text = static_cast<wxControl*>(c)->GetLabelText(); break;
        case WxItemKind::TextCheckBox: {
            text = static_cast<wxControl*>(c)->GetLabelText();
            int w = 0, h = 0;
            c->GetTextExtent(text, &w, &h);
            // The toolkit's own best width holds seven pixels of trailing room.
            chrome = c->GetBestSize().x - 7 - w;
            break;
        }
        case WxItemKind::PopupList: {
            auto* choice = static_cast<wxChoice*>(c);
            text = choice->GetStringSelection();
            int widest = 0;
            for (unsigned i = 0; i < choice->GetCount(); ++i) {
                int w = 0, h = 0;
                c->GetTextExtent(choice->GetString(i), &w, &h);
                widest = std::max(widest, w);
            }
            chrome = c->GetBestSize().x - widest;
            // Its text sits in the middle of its own best height, with or
            // without a choice: an item lower than that cuts the text at the
            // bottom.
            *textHeight = c->GetBestSize().y;
            break;
        }
        default: return 0;
    }
    if (text.empty()) return 0;
    if (item->Kind() == WxItemKind::TextRadioButton) chrome = 16 * ToolkitScaleFactor();
    if (item->Kind() == WxItemKind::TextPushButton) chrome = 4;
    // The font's external leading is room between lines, not ink.
    int w = 0, h = 0, descent = 0, leading = 0;
    c->GetTextExtent(text, &w, &h, &descent, &leading);
    h -= leading;
    if (item->Kind() != WxItemKind::PopupList) *textHeight = h;
    return w + chrome;
}

// Every fault of the dialog as shown now. The line box of the Japanese
// font stands one pixel below its glyphs, so a text one pixel taller than
// its item still shows whole.
std::vector<std::string> Faults(ADMDialogRef d) {
    std::vector<std::string> faults;
    const std::vector<Shown> shown = ShownItems(d);
    for (size_t i = 0; i < shown.size(); ++i) {
        int textHeight = 0;
        const int needed = NeededWidth(shown[i].item, &textHeight);
        if (needed > shown[i].rect.width || textHeight > shown[i].rect.height + 1)
            faults.push_back(Name(shown[i].item) + " text needs " + std::to_string(needed) + " x " +
                             std::to_string(textHeight) + ", has " + std::to_string(shown[i].rect.width) + " x " +
                             std::to_string(shown[i].rect.height));
        for (size_t k = i + 1; k < shown.size(); ++k) {
            const Shown &a = shown[i], &b = shown[k];
            if (!a.rect.Intersects(b.rect)) continue;
            if (IsDrawing(a.item) && IsDrawing(b.item)) continue;
            if (IsDrawing(a.item) && (a.rect.Contains(b.rect) || OnlyAlongTheEdge(b.rect, a.rect))) continue;
            if (IsDrawing(b.item) && (b.rect.Contains(a.rect) || OnlyAlongTheEdge(a.rect, b.rect))) continue;
            faults.push_back(Name(a.item) + " overlaps " + Name(b.item));
        }
    }
    return faults;
}

void ExpectNoFaults(ADMDialogRef d, const std::string& what) {
    for (const std::string& f : Faults(d)) ADD_FAILURE() << what << ": " << f;
}

struct Model {
    const char* plotter;  // the stored model tag
    const char* command;  // a command language the model speaks
};

// One per shipped machine file.
const Model kModels[] = {
    {"<kVRSeries>", "<ZRL-IIc>"},      {"<kVR4Series>", "<ZRL-Ic>"},   {"<kKTWCutSeries>", "<ZRL-IIIc>"},
    {"<kKTWPSeries>", "<ZRL-IIIc>"},   {"<kDKTSeries>", "<ZRL-IIIc>"}, {"<kBOSWSeries>", "<Trotec_HP-GL>"},
    {"<kPZNSeries>", "<Gravo_HP-GL>"},
};

const struct {
    const char* host;  // the host's interface language
    const char* name;
} kLanguages[] = {{"en_US", "English"}, {"ja_JP", "Japanese"}};

class ItemsFit : public testing::Test {
  protected:
    void SetUp() override { REQUIRE_WX(); }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gDrive = nullptr;
        Stop();
        usb_.reset();
        SetSerialScanRoots(nullptr, nullptr);
        SetNetworkPorts(NetworkPorts{});
        SetDiscoveryAddress(nullptr);
        SetTickSpeedup(1);
    }
    // The setup dialog lists the ports: aim the scans at nothing and the
    // network search at the loopback, so nothing leaves the machine.
    void IsolatePorts() {
        SetTickSpeedup(100);
        NetworkPorts ports;
        ports.plot = ports.plotFlatbed = ports.status = ports.hqs = 1;
        ports.udp = 1;
        SetNetworkPorts(ports);
        SetDiscoveryAddress("127.0.0.1");
        const fs::path empty = home_->path() / "no-devices";
        fs::create_directories(empty);
        SetSerialScanRoots(empty.c_str(), empty.c_str());
        usb_.reset();  // the old one puts the real backend back first
        usb_ = std::make_unique<fakeplotter::FakeUsbBackend>();
    }
    void Start(const char* language, const Model& m) {
        home_ = std::make_unique<trvtest::TempHome>();
        arthost::Host::Options options;
        options.uiLanguage = language;
        host_ = std::make_unique<arthost::Host>(options);
        for (const auto& [key, value] : trvtest::PlotPreferences({{"Plotter", std::string("\"") + m.plotter + "\""},
                                                                  {"Command", std::string("\"") + m.command + "\""}}))
            ASSERT_EQ(host_->putPreferenceFromText("Trevani51", key, value), kNoErr) << key;
        plugin_ = host_->addPlugin(arthost::Host::bundleForVersion(29, TRV_PLUGIN_ROOT), PluginMain);
        ASSERT_EQ(host_->startup(plugin_), kNoErr);
        WxSetModalDriver(Drive);
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
    }
    // The registration-mark command marks one selected rectangle.
    void SelectOneRectangle() {
        const auto* art = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        const auto* path = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        host_->selectAll(false);
        AIArtHandle rect = nullptr;
        ASSERT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &rect), kNoErr);
        AIPathSegment s[4] = {};
        const AIRealPoint p[4] = {{40, 160}, {40, 40}, {360, 40}, {360, 160}};
        for (int i = 0; i < 4; ++i) {
            s[i].p = s[i].in = s[i].out = p[i];
            s[i].corner = 1;
        }
        ASSERT_EQ(path->InsertPathSegments(rect, 0, 4, s), kNoErr);
        ASSERT_EQ(path->SetPathClosed(rect, true), kNoErr);
        ASSERT_EQ(art->SetArtUserAttr(rect, kArtSelected, kArtSelected), kNoErr);
    }
    void Stop() {
        if (host_) host_->shutdown(plugin_);
        host_.reset();
        home_.reset();
    }
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
    std::unique_ptr<fakeplotter::FakeUsbBackend> usb_;
};

bool IsPlotDialog(ADMDialogRef d) { return Item(d, 224) != nullptr; }
bool IsParamDialog(ADMDialogRef d) { return !IsPlotDialog(d) && Item(d, 221) != nullptr; }

TEST(ItemsFitModels, EveryShippedMachineFileIsWalked) {
    std::set<std::string> walked;
    for (const Model& m : kModels) {
        std::string tag = m.plotter;
        walked.insert(tag.substr(2, tag.size() - 3) + "MachineInfo.json");
    }
    for (const auto& entry : fs::directory_iterator(fs::path(TRV_DATA_DIR) / "plugin/QVInfo")) {
        const std::string name = entry.path().filename().string();
        if (name.find("MachineInfo.json") == std::string::npos) continue;
        EXPECT_TRUE(walked.count(name)) << name;
    }
}

TEST_F(ItemsFit, PlotAndParameterDialogsPerModelAndLanguage) {
    for (const auto& language : kLanguages) {
        for (const Model& m : kModels) {
            SCOPED_TRACE(std::string(language.name) + " " + m.plotter);
            ASSERT_NO_FATAL_FAILURE(Start(language.host, m));
            int plotOpened = 0, paramOpened = 0;
            std::string shotName = std::string(language.name) + "-" + std::string(m.plotter).substr(2);
            shotName.pop_back();
            gDrive = [&](ADMDialogRef d) {
                if (IsPlotDialog(d)) {
                    ++plotOpened;
                    toolkittest::WaitUntilPainted(ToWxDialog(d));
                    const int tabs = IsModelTombo() ? 3 : 2;
                    for (int16_t tab = 0; tab < tabs; ++tab) {
                        SCOPED_TRACE("option page " + std::to_string(tab));
                        g->PlotDlgTab = tab;
                        sADMItem->SendNotify(Item(d, 177), kADMUserChangedNotifier);
                        toolkittest::RunPendingEvents(20);
                        ExpectNoFaults(d, "plot dialog");
                        toolkittest::RunPendingEvents(300);
                        toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)),
                                                    "fit-plot-" + shotName + "-page" + std::to_string(tab));
                    }
                    g->PlotDlgTab = 0;
                    sADMItem->SendNotify(Item(d, 177), kADMUserChangedNotifier);
                    sADMItem->SendNotify(Item(d, 12), kADMUserChangedNotifier);
                    sADMItem->SendNotify(Item(d, 14), nullptr);
                    return;
                }
                if (IsParamDialog(d)) {
                    ++paramOpened;
                    toolkittest::WaitUntilPainted(ToWxDialog(d));
                    ExpectNoFaults(d, "param dialog");
                    toolkittest::RunPendingEvents(300);
                    toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)), "fit-param-" + shotName);
                    sADMItem->SendNotify(Item(d, 2), kADMUserChangedNotifier);
                    return;
                }
                sADMDialog->EndModal(d, 1, false);
            };
            EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
            EXPECT_EQ(plotOpened, 1);
            EXPECT_EQ(paramOpened, 1);
            gDrive = nullptr;
            Stop();
        }
    }
}

TEST_F(ItemsFit, SetupDialogTabsPerModelAndLanguage) {
    for (const auto& language : kLanguages) {
        for (const Model& m : kModels) {
            SCOPED_TRACE(std::string(language.name) + " " + m.plotter);
            ASSERT_NO_FATAL_FAILURE(Start(language.host, m));
            IsolatePorts();
            int opened = 0;
            std::string shotName = std::string(language.name) + "-" + std::string(m.plotter).substr(2);
            shotName.pop_back();
            gDrive = [&](ADMDialogRef d) {
                if (ToWxDialog(d)->DialogName() != "Trevani Setting Dialog") {
                    sADMDialog->EndModal(d, 1, false);
                    return;
                }
                ++opened;
                toolkittest::WaitUntilPainted(ToWxDialog(d));
                int16_t tabs[kSetupTabCount] = {};
                const int count = ShownSetupTabs(tabs);
                EXPECT_GT(count, 1);
                for (int i = 0; i < count; ++i) {
                    SCOPED_TRACE("tab " + std::to_string(tabs[i]));
                    g->SetupTab = tabs[i];
                    sADMItem->SendNotify(Item(d, 65), kADMUserChangedNotifier);
                    toolkittest::RunPendingEvents(20);
                    ExpectNoFaults(d, "setup dialog");
                    toolkittest::RunPendingEvents(300);
                    toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)),
                                                "fit-setup-" + shotName + "-tab" + std::to_string(tabs[i]));
                }
                sADMItem->SendNotify(Item(d, 2), nullptr);
            };
            EXPECT_EQ(host_->runMenu("Trevani Setup"), kNoErr);
            EXPECT_EQ(opened, 1);
            gDrive = nullptr;
            Stop();
        }
    }
}

// A tab strip as its draw procedure paints it on the display, and again with
// its labels left out: the pixels that differ are the labels' ink.
wxImage PaintedStrip(ADMDialogRef d, int32_t id, bool labels) {
    ADMDrawerSuite7* real = sADMDrawer;
    ADMDrawerSuite7 mute = *real;
    mute.DrawText = [](ADMDrawerRef, const char*, const ADMPoint*) {};
    if (!labels) sADMDrawer = &mute;
    wxWindow* control = ToWxItem(Item(d, id))->Control();
    control->Refresh();
    control->Update();
    toolkittest::RunPendingEvents(30);
    const wxImage shot = toolkittest::Screenshot(control);
    sADMDrawer = real;
    control->Refresh();
    return shot;
}

// Every label of the strip keeps clear of the edges around it, row by row of
// its ink: of its tab's left edge or the slant of the tab before on the
// left, of its own slant on the right, by at least 3 pixels (at scale 1) and
// by about as much on either side (4 pixels more on one side is a glyph's
// own shape); no ink on the strip's top line or its baseline. edges as the
// drawing wrote them (count + 1 values).
void ExpectLabelsClearOfTheirEdges(ADMDialogRef d, int32_t id, const int32_t* edges, int count,
                                   const std::string& what) {
    const wxImage with = PaintedStrip(d, id, true), without = PaintedStrip(d, id, false);
    ASSERT_TRUE(with.IsOk() && without.IsOk()) << what;
    ASSERT_EQ(with.GetSize(), without.GetSize()) << what;
    const double s = g->LayoutScale;
    const int baseline = static_cast<int>(15 * s), room = static_cast<int>(3 * s), even = static_cast<int>(4 * s);
    const int width = with.GetWidth(), rows = std::min(with.GetHeight(), baseline + 2);
    auto pixel = [](const wxImage& image, int x, int y) {
        return (image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y);
    };
    for (int k = 0; k < count; ++k) {
        const int x0 = edges[k], x1 = std::min(edges[k + 1], width);
        if (x1 <= x0) continue;  // an empty label takes no room
        const std::string tab = what + ", tab " + std::to_string(k);
        int left = INT_MAX, right = INT_MAX, inked = 0;
        const int background = pixel(without, (x0 + x1) / 2, baseline / 2);
        for (int y = 0; y < rows; ++y) {
            int first = -1, last = -1;
            for (int x = x0; x < x1; ++x)
                if (pixel(with, x, y) != pixel(without, x, y)) {
                    if (first < 0) first = x;
                    last = x;
                }
            if (first < 0) continue;
            ++inked;
            EXPECT_TRUE(y >= 1 && y < baseline) << tab << ": ink on row " << y << ", the strip's edge";
            int edge = first - 1;
            while (edge >= 0 && pixel(without, edge, y) == background) --edge;
            left = std::min(left, pixel(without, first, y) == background ? first - edge - 1 : 0);
            edge = last + 1;
            while (edge < width && pixel(without, edge, y) == background) ++edge;
            right = std::min(right, pixel(without, last, y) == background ? edge - last - 1 : 0);
        }
        EXPECT_GT(inked, 0) << tab << ": no label drawn";
        if (inked == 0) continue;
        EXPECT_GE(left, room) << tab << ": room on the left";
        EXPECT_GE(right, room) << tab << ": room on the right";
        EXPECT_LE(std::abs(left - right), even) << tab << ": room left " << left << ", right " << right;
    }
}

// The tab strips of the plot dialog (option pages, separation list, art view)
// and of the setup dialog, each tab open in turn, for every shipped model and
// both languages.
TEST_F(ItemsFit, TabLabelsStandClearOfTheirTabsEdgesPerModelAndLanguage) {
    for (const auto& language : kLanguages) {
        for (const Model& m : kModels) {
            SCOPED_TRACE(std::string(language.name) + " " + m.plotter);
            ASSERT_NO_FATAL_FAILURE(Start(language.host, m));
            IsolatePorts();
            int plotOpened = 0, setupOpened = 0;
            gDrive = [&](ADMDialogRef d) {
                if (IsPlotDialog(d)) {
                    ++plotOpened;
                    toolkittest::WaitUntilPainted(ToWxDialog(d));
                    const int options = IsModelTombo() ? 3 : IsModelTiling() ? 2 : 1;
                    for (int16_t tab = 0; tab < options; ++tab) {
                        if (gArtView.OptionTabEdges[tab] == gArtView.OptionTabEdges[tab + 1]) continue;
                        g->PlotDlgTab = tab;
                        sADMItem->SendNotify(Item(d, 177), kADMUserChangedNotifier);
                        toolkittest::RunPendingEvents(20);
                        ExpectLabelsClearOfTheirEdges(d, 177, gArtView.OptionTabEdges, options,
                                                      "option tabs, page " + std::to_string(tab) + " open");
                    }
                    g->PlotDlgTab = 0;
                    sADMItem->SendNotify(Item(d, 177), kADMUserChangedNotifier);
                    // The strips are drawn with the other tab open; the lists stay as they are.
                    const int16_t separation = g->Separation, view = g->PlotDlgListTab;
                    for (int16_t open = 0; open < 2; ++open) {
                        g->Separation = open;
                        ExpectLabelsClearOfTheirEdges(d, 181, gArtView.SeparationTabEdges, g->TileCount > 0 ? 3 : 2,
                                                      "separation tabs, " + std::to_string(open) + " open");
                        g->PlotDlgListTab = open;
                        ExpectLabelsClearOfTheirEdges(d, 204, gArtView.DisplayTabEdges, 2,
                                                      "view tabs, " + std::to_string(open) + " open");
                    }
                    g->Separation = separation;
                    g->PlotDlgListTab = view;
                    sADMItem->SendNotify(Item(d, 12), kADMUserChangedNotifier);
                    sADMItem->SendNotify(Item(d, 14), nullptr);
                    return;
                }
                if (IsParamDialog(d)) {
                    sADMItem->SendNotify(Item(d, 2), kADMUserChangedNotifier);
                    return;
                }
                if (ToWxDialog(d)->DialogName() == "Trevani Setting Dialog") {
                    ++setupOpened;
                    toolkittest::WaitUntilPainted(ToWxDialog(d));
                    int16_t tabs[kSetupTabCount] = {};
                    const int count = ShownSetupTabs(tabs);
                    for (int i = 0; i < count; ++i) {
                        g->SetupTab = tabs[i];
                        sADMItem->SendNotify(Item(d, 65), kADMUserChangedNotifier);
                        toolkittest::RunPendingEvents(20);
                        ExpectLabelsClearOfTheirEdges(d, 65, g->SetupTabEdges, count,
                                                      "setup tabs, " + std::to_string(tabs[i]) + " open");
                    }
                    sADMItem->SendNotify(Item(d, 2), nullptr);
                    return;
                }
                sADMDialog->EndModal(d, 1, false);
            };
            EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
            EXPECT_EQ(host_->runMenu("Trevani Setup"), kNoErr);
            EXPECT_EQ(plotOpened, 1);
            EXPECT_EQ(setupOpened, 1);
            gDrive = nullptr;
            Stop();
        }
    }
}

// Looks at a dialog met on the way and cancels it.
void LookAtAndCancel(ADMDialogRef d, const std::string& shot, std::set<std::string>& met) {
    const std::string name = ToWxDialog(d)->DialogName();
    met.insert(name);
    toolkittest::WaitUntilPainted(ToWxDialog(d));
    ExpectNoFaults(d, name);
    toolkittest::RunPendingEvents(100);
    std::string file = name;
    std::replace(file.begin(), file.end(), ' ', '-');
    toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)), "fit-" + file + "-" + shot);
    // A caution before a command is agreed to, so that the command's own dialog is met.
    sADMDialog->EndModal(d, name == "Trevani Caution2 Dialog" ? 1 : 2, false);
}

// The dialogs the menu commands open on a selection (the registration marks
// on a rectangle), the tool setup of the
// setup dialog and the option dialogs behind the parameter dialog's buttons.
TEST_F(ItemsFit, OtherDialogsPerModelAndLanguage) {
    const char* const kMenus[] = {"Trevani Make Tombo",      "Trevani Shadow",         "Trevani Weed Tool",
                                  "Trevani Filter Trapping", "Trevani Filter Overlap", "Trevani About"};
    // Set buttons of the parameter dialog: head move, auto cut, long-X division, edge detection.
    const int32_t kParamButtons[] = {45, 48, 76, 220};
    std::set<std::string> met;
    for (const auto& language : kLanguages) {
        for (const Model& m : kModels) {
            SCOPED_TRACE(std::string(language.name) + " " + m.plotter);
            ASSERT_NO_FATAL_FAILURE(Start(language.host, m));
            IsolatePorts();
            std::string shot = std::string(language.name) + "-" + std::string(m.plotter).substr(2);
            shot.pop_back();
            gDrive = [&](ADMDialogRef d) { LookAtAndCancel(d, shot, met); };
            for (const char* menu : kMenus) {
                SCOPED_TRACE(menu);
                host_->selectAll(true);
                host_->runMenu(menu);
            }
            ASSERT_NO_FATAL_FAILURE(SelectOneRectangle());
            host_->runMenu("Trevani Make Tombo");
            gDrive = [&](ADMDialogRef d) {
                if (ToWxDialog(d)->DialogName() != "Trevani Setting Dialog") return LookAtAndCancel(d, shot, met);
                sADMItem->SendNotify(Item(d, 15), nullptr);
                sADMItem->SendNotify(Item(d, 2), nullptr);
            };
            host_->runMenu("Trevani Setup");
            gDrive = [&](ADMDialogRef d) {
                if (IsPlotDialog(d)) {
                    sADMItem->SendNotify(Item(d, 12), kADMUserChangedNotifier);
                    sADMItem->SendNotify(Item(d, 14), nullptr);
                } else if (IsParamDialog(d)) {
                    for (int32_t id : kParamButtons)
                        if (sADMItem->IsVisible(Item(d, id)))
                            sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier);
                    sADMItem->SendNotify(Item(d, 2), kADMUserChangedNotifier);
                } else if (ToWxDialog(d)->DialogName() == "Trevani Preset Select Dialog") {
                    sADMDialog->EndModal(d, 1, false);
                } else {
                    LookAtAndCancel(d, shot, met);
                }
            };
            host_->runMenu("Trevani Plot");
            gDrive = nullptr;
            Stop();
        }
    }
    // The walk reached them (on some model).
    for (const char* name :
         {"About Dialog", "Trevani Shadow Dialog", "Trevani Weed Tool Dialog", "Trevani Trapping Dialog",
          "Trevani Tool Setup Dialog", "Trevani Head Move Dialog", "Trevani AutoCut Setup Dialog",
          "Trevani LongXDivisionCut Setup Dialog", "Trevani Edge Detect Dialog"})
        EXPECT_TRUE(met.count(name)) << name;
}

}  // namespace
