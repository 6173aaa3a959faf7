// The launcher panel. The host panel holds the plug-in's own wx window: a
// title picture and one picture button per command. A button runs its menu
// item through goMenu, so the command gets the menu's checks, or starts a
// companion plug-in.
#include "entry/Launcher.h"

#include "entry/Commands.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "plot/PathOperations.h"
#include "entry/PluginMain.h"
#include "entry/Startup.h"
#include "entry/Suites.h"
#include "toolkit/ToolkitEnv.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Builds a floating window of picture buttons and ties it to a host panel. CreateLauncherDialog
// makes just the host panel; BuiltLauncher adds the wx frame when it is first shown or asked for,
// and ShowLauncherDialog keeps the two showing or hidden together. A click goes through
// PanelWindowProc, which looks up the button's row and either calls goMenu with the row's menu
// item or calls a companion plug-in. The host panel is kept in g->LauncherPanel and the frame in
// sLauncher, and DestroyLauncherDialog clears both.
struct Button {
    int32_t id;
    const char* tipTag;
    int slot;               // menu slot, or 0 for a companion plug-in
    const char* companion;  // its menu key
};

// The row order is the order in the grid. The id also selects the picture, 700 plus the id, so
// button 8 shows picture 708, while its slot is 10: ids and slots are separate numberings. Slots
// 12, 14 and 16 have no button here.
const Button kButtons[] = {
    {2, "<kLauncherAboutTip>", 1, nullptr},
    {3, "<kLauncherPlotTip>", 4, nullptr},
    {4, "<kLauncherSelectPlotTip>", 5, nullptr},
    {5, "<kLauncherSetupTip>", 2, nullptr},
    {6, "<kLauncherRecogniteTip>", 6, nullptr},
    {7, "<kLauncherTrappingTip>", 7, nullptr},
    {8, "<kLauncherFrameTip>", 10, nullptr},
    {9, "<kLauncherJoinPathTip>", 11, nullptr},
    {10, "<kLauncherTomboTip>", 8, nullptr},
    {11, "<kLauncherMakeLayerTip>", 9, nullptr},
    {12, "<kLauncherMakeWeedTip>", 13, nullptr},
    {13, "<kLauncherMakeShadowTip>", 15, nullptr},
    {14, "<kLauncherImportPlotFileTip>", 0, "Trevani Import Plot File"},
    {15, "<kLauncherOutputPlotFileTip>", 17, nullptr},
    {16, "<kLauncherAutoTraceTip>", 0, "Trevani Trace"},
    {17, "<kLauncherLXOutputTip>", 18, nullptr},
    {18, "<kLauncherTLOutputTip>", 19, nullptr},
    {19, "<kLauncherMoveToCutLayerTip>", 20, nullptr},
    {20, "<kLauncherPresetTip>", 3, nullptr},
};

// The buttons the coating product has no command for.
const int32_t kNotForCoating[] = {12, 13, 17, 18, 7};

constexpr int32_t kTitlePicture = 181;
constexpr int32_t kCoatingTitlePicture = 499;
constexpr int32_t kButtonPictureBase = 700;

const Button* FindButton(int32_t id) {
    for (const Button& b : kButtons)
        if (b.id == id) return &b;
    return nullptr;
}

// Null until CreateLauncherDialog has succeeded, and again after DestroyLauncherDialog; the
// functions below test it before they use the host panel.
AIPanelRef Panel() { return g ? static_cast<AIPanelRef>(g->LauncherPanel) : nullptr; }

// The wx parents own the child windows, so the pointers kept here are valid as long as the frame
// is and must not be deleted separately.
class LauncherFrame : public wxFrame {
  public:
    LauncherFrame(wxWindow* parent, const wxString& title)
        : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT) {
        auto* panel = new wxPanel(this);
        auto* column = new wxBoxSizer(wxVERTICAL);
        titleImage_ = new wxStaticBitmap(panel, wxID_ANY, wxBitmap());
        column->Add(titleImage_, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
        // Seven columns with the number of rows left to wx: 19 buttons make rows of 7, 7 and 5.
        auto* grid = new wxGridSizer(0, 7, 2, 2);
        for (const Button& b : kButtons) {
            auto* button = new wxBitmapButton(panel, wxID_ANY, ToolkitLoadPicture(nullptr, kButtonPictureBase + b.id));
            button->SetToolTip(ToolkitDecodeText(Tag2Msg(b.tipTag)));
            // The handler keeps its own copy of the id and looks the row up again on a click.
            const int32_t id = b.id;
            button->Bind(wxEVT_BUTTON, [id](wxCommandEvent&) { PanelWindowProc(id); });
            buttons_[b.id] = button;
            grid->Add(button, 0, wxALIGN_CENTER);
        }
        column->Add(grid, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
        panel->SetSizer(column);
        auto* whole = new wxBoxSizer(wxVERTICAL);
        whole->Add(panel, 1, wxEXPAND);
        SetSizerAndFit(whole);
        // The same 206 by 109 is given to the host panel. A fitted size of 180 by 120 would grow
        // to 206 by 120; the maximum is set after this, so that it holds the final size.
        SetMinClientSize(wxSize(206, 109));
        if (GetClientSize().x < 206 || GetClientSize().y < 109)
            SetClientSize(wxSize(std::max(GetClientSize().x, 206), std::max(GetClientSize().y, 109)));
        // The panel is not resizable.
        SetMaxClientSize(GetClientSize());
        // Closing the panel hides it, as a host panel does.
        Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent&) { ShowLauncherDialog(false); });
    }
    wxStaticBitmap* titleImage_;
    std::map<int32_t, wxBitmapButton*> buttons_;
};

LauncherFrame* sLauncher = nullptr;
// True while the launcher has its own hold on the suites, so that a repeated create takes it once
// and the destroy gives it back once.
bool sHoldsSuites = false;

// Does nothing before the frame exists; BuiltLauncher calls it again once there is one. Buttons
// are enabled as well as disabled here, so a change of product works in both directions.
void ChangeLauncherIcon() {
    if (!sLauncher || !g) return;
    const bool coating = std::strcmp(g->ProductName, "Glazvik") == 0;
    const std::string path = ToolkitBundlePath(nullptr) + "/Contents/Resources/" +
                             std::to_string(coating ? kCoatingTitlePicture : kTitlePicture) + ".png";
    sLauncher->titleImage_->SetBitmap(ToolkitLoadPictureFile(path));
    // The index operator would add a null entry for an unknown id, so the ids in kNotForCoating
    // must also be in kButtons.
    for (int32_t id : kNotForCoating) sLauncher->buttons_[id]->Enable(!coating);
    sLauncher->Layout();
}

// The panel's window, built on first need with the panel's current title and
// the product's pictures. Without a display the panel stays empty.
LauncherFrame* BuiltLauncher() {
    // Returns the existing frame, or null when one cannot be built yet.
    if (sLauncher || !Panel() || !sAIPanel || !wxTheApp) return sLauncher;
    sLauncher = new LauncherFrame(ToolkitDialogParent(), ToolkitDecodeText(Tag2Msg("<kLauncherDlgCaption>")));
    sAIPanel->SetPlatformWindow(Panel(), sLauncher);
    // The host panel may have been renamed by ChangeLauncherName before the frame existed, so its
    // title replaces the default caption unless it is empty or cannot be read.
    char title[256] = {};
    if (sAIPanel->GetTitle && sAIPanel->GetTitle(Panel(), title, sizeof title) == kNoErr && title[0])
        sLauncher->SetTitle(ToolkitDecodeText(title));
    ChangeLauncherIcon();
    return sLauncher;
}

}  // namespace

int32_t CreateLauncherDialog() {
    if (!g || Panel()) return kQVNoErr;
    // Button callbacks come outside PluginMain: keep the suites in place
    // until shutdown.
    if (!sHoldsSuites) acquireSuites(sSPBasic);
    sHoldsSuites = true;
    if (!sAIPanel) return kSPSuiteNotFoundError;
    AIPanelRef panel = nullptr;
    const SPErr err = sAIPanel->Create(static_cast<SPPluginRef>(g->PluginRef), "Trevani Launcher Dialog",
                                       Tag2Msg("<kLauncherDlgCaption>"), 1, 206, 109, false, false, &panel);
    if (err != kNoErr) return err;
    // Stored before ChangeLauncherName, which returns at once while Panel() is null.
    g->LauncherPanel = panel;
    // The window is built when first shown or asked for: most runs never show
    // it, and its buttons' pictures and GTK styles were a fifth of start-up.
    return ChangeLauncherName();
}

// Takes the title from the launcher's menu item. If the text cannot be read the old title stays,
// but the product's picture and buttons are still brought up to date.
int32_t ChangeLauncherName() {
    if (!Panel() || !sAIPanel) return kQVNoErr;
    auto item = static_cast<AIMenuItemHandle>(g->MenuItems[kLauncherSlot]);
    char text[256] = {};
    if (item && sAIMenu && sAIMenu->GetItemText(item, text, sizeof text) == kNoErr) {
        sAIPanel->SetTitle(Panel(), text);
        if (sLauncher) sLauncher->SetTitle(ToolkitDecodeText(text));
    }
    ChangeLauncherIcon();
    return kQVNoErr;
}

bool IsLauncherDialogVisible() {
    AIBoolean shown = false;
    if (Panel() && sAIPanel) sAIPanel->IsShown(Panel(), &shown);
    return shown;
}

int32_t ShowLauncherDialog(bool show) {
    if (!Panel() || !sAIPanel) return kQVNoErr;
    const SPErr err = sAIPanel->Show(Panel(), show);
    // Showing may build the frame; hiding uses only one that already exists. The frame follows the
    // request even when the host panel returned an error.
    if (LauncherFrame* frame = show ? BuiltLauncher() : sLauncher) frame->Show(show);
    return err;
}

// The suites are released last, because sAIPanel is still needed to destroy the host panel. A
// second call finds the pointers and the flag cleared and does nothing.
void DestroyLauncherDialog() {
    if (sLauncher) {
        sLauncher->Destroy();
        sLauncher = nullptr;
    }
    if (Panel() && sAIPanel) sAIPanel->Destroy(Panel());
    if (g) g->LauncherPanel = nullptr;
    if (sHoldsSuites) {
        sHoldsSuites = false;
        releaseSuites(sSPBasic);
    }
}

void PanelWindowProc(int32_t buttonId) {
    const Button* button = FindButton(buttonId);
    if (!button || !g) return;
    if (button->companion) {
        // A missing companion plug-in is not shown.
        OtherPluginCall(button->companion, kCallerAIMenu, kSelectorAIGoMenuItem);
        return;
    }
    // Builds the message the host would send for the menu item. Button 8 has slot 10, so goMenu
    // receives g->MenuItems[10] and runs that slot with its usual checks.
    AIMenuMessage message{};
    message.d.self = static_cast<SPPluginRef>(g->PluginRef);
    message.d.globals = g;
    message.d.basic = sSPBasic;
    message.menuItem = static_cast<AIMenuItemHandle>(g->MenuItems[button->slot]);
    goMenu(&message);
}

// Builds the window if it does not exist yet, so this is more than a plain getter.
wxWindow* LauncherWindow() { return BuiltLauncher(); }

// The two title pictures come first, then 702 to 720 in the order of kButtons.
std::vector<int32_t> LauncherPictureIDs() {
    std::vector<int32_t> ids = {kTitlePicture, kCoatingTitlePicture};
    for (const Button& b : kButtons) ids.push_back(kButtonPictureBase + b.id);
    return ids;
}

std::vector<const char*> LauncherTipTags() {
    std::vector<const char*> tags;
    for (const Button& b : kButtons) tags.push_back(b.tipTag);
    return tags;
}
wxWindow* LauncherButton(int32_t buttonId) {
    if (!BuiltLauncher()) return nullptr;
    // Uses find so that an unknown id returns null without adding an entry to the map.
    auto it = sLauncher->buttons_.find(buttonId);
    return it == sLauncher->buttons_.end() ? nullptr : it->second;
}
