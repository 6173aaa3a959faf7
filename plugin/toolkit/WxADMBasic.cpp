// The smaller suites: Basic (alerts, colour picker, workspace, units,
// cursors, popup menus), Notifier, Tracker and Host, and the list object
// that popup menus need.
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMEvents.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxADMList.h"
#include "toolkit/WxAnswers.h"
#include "toolkit/WxSuites.h"

#include <wx/colordlg.h>
#include <wx/cursor.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <cstdio>
#include <cstring>

// ---- Trackers -----------------------------------------------------------------------

ADMPoint WxADMTracker::ADM_GetPoint() const {
    // A tracker that was not made from a mouse event answers with neutral values here and in the
    // three methods below, so procedures need not ask which kind they got.
    if (!fromMouse_) return {0, 0};
    const wxPoint p = mouse_.GetPosition();
    // The offset shifts the vertical coordinate alone.
    return {p.x, p.y - offset_};
}

int32_t WxADMTracker::ADM_GetAction() const {
    if (!fromMouse_) return kADMDummyAction;
    const wxEventType type = mouse_.GetEventType();
    // Motion counts as a drag while a button is held, otherwise as a plain move.
    if (type == wxEVT_MOTION) return mouse_.Dragging() ? kADMMouseMovedDownAction : kADMMouseMovedUpAction;
    if (type == wxEVT_LEFT_DOWN) return kADMButtonDownAction;
    if (type == wxEVT_LEFT_UP) return kADMButtonUpAction;
    // The right button is reported with the shift key's action codes. While it is held,
    // ADM_GetModifiers tells it apart by kADMRightButtonDownModifier.
    if (type == wxEVT_RIGHT_DOWN) return kADMShiftKeyDownAction;
    if (type == wxEVT_RIGHT_UP) return kADMShiftKeyUpAction;
    return kADMDummyAction;
}

// Collects one bit for each key or button held. ControlDown means the Command key on macOS and
// Ctrl elsewhere, while RawControlDown is the Control key itself; off macOS, Ctrl therefore sets
// both the menu and the control bit.
uint32_t WxADMTracker::ADM_GetModifiers() const {
    if (!fromMouse_) return 0;
    uint32_t m = 0;
    if (mouse_.AltDown()) m |= kADMModKeyModifier;
    if (mouse_.ControlDown()) m |= kADMMenuKeyModifier;
    if (mouse_.ShiftDown()) m |= kADMShiftKeyModifier;
    if (mouse_.RawControlDown()) m |= kADMControlKeyModifier;
    if (mouse_.ButtonDClick()) m |= kADMDoubleClickModifier;
    if (mouse_.LeftDown()) m |= kADMButtonDownModifier;
    if (mouse_.MiddleDown()) m |= kADMMiddleButtonDownModifier;
    if (mouse_.RightDown()) m |= kADMRightButtonDownModifier;
    return m;
}

// True during a drag, not yet on the press that starts it.
bool WxADMTracker::ADM_GetMouseState() const { return fromMouse_ && mouse_.Dragging(); }

namespace {

// ---- Basic suite ----------------------------------------------------------------------

void ErrorAlert(const char* text) { ToolkitErrorAlert(ToolkitDecodeText(text)); }
void MessageAlert(const char* text) { ToolkitMessageAlert(ToolkitDecodeText(text)); }
int32_t YesNoAlert(const char* text) { return ToolkitYesNoAlert(ToolkitDecodeText(text)); }

ADMBoolean GetWorkspaceBounds(ADMRect* bounds) {
    if (!bounds) return false;
    const wxRect a = ToolkitDisplayClientArea();
    *bounds = {a.x + 4, a.y + 4, a.width - 12, a.height - 32};
    return true;
}

ADMBoolean GetPaletteLayoutBounds(ADMRect* bounds) {
    if (!bounds) return false;
    const wxRect a = ToolkitDisplayClientArea();
    *bounds = {a.x, a.y, a.width, a.height};
    return true;
}

// Fills dimensions even when there is no point to test. The result says whether the point lies
// within the workspace bounds, with the edges counted as inside.
ADMBoolean GetScreenDimensions(const ADMPoint* point, ADMRect* dimensions) {
    ADMRect r;
    GetWorkspaceBounds(&r);
    if (dimensions) *dimensions = r;
    if (!point) return false;
    return point->h >= r.left && point->h <= r.right && point->v >= r.top && point->v <= r.bottom;
}

ADMBoolean ChooseColor(ADMPoint where, const ADMRGBColor* inColor, ADMRGBColor* outColor) {
    if (WxRunIsUnattended() || !EnsureWxWidgetsApp()) {
        // Nobody to pick a colour: the picker counts as cancelled.
        std::fprintf(stderr, "Trevani: colour picker not shown in a run without a person\n");
        return false;
    }
    wxColourData data;
    // ADM channels have 16 bits and wx takes 8, so the high byte is kept: 0x80FF becomes 0x80.
    if (inColor) data.SetColour(wxColour(inColor->red >> 8, inColor->green >> 8, inColor->blue >> 8));
    wxColourDialog dialog(nullptr, &data);
    dialog.Move(where.h, where.v);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxColour c = dialog.GetColourData().GetColour();
    // The 8 bits go back as the high byte with a low byte of zero: 128 becomes 32768. After a
    // cancel outColor is left as it was.
    if (outColor)
        *outColor = {static_cast<uint16_t>(c.Red() * 256), static_cast<uint16_t>(c.Green() * 256),
                     static_cast<uint16_t>(c.Blue() * 256)};
    return true;
}

// ADM units <-> host ruler units.
struct UnitsPair {
    int32_t adm;
    int32_t host;
};
// Each code stands once on its side, so a unit set through SetAppUnits can be found again by
// GetAppUnits.
const UnitsPair kUnits[] = {{1, 3}, {2, 1}, {3, 5}, {4, 2}, {5, 4}, {8, 7}, {10, 6}};

void SetAppUnits(int32_t, int32_t units) {
    // Stays 0 for a unit that is not in the table, and that 0 is still passed to the host. ADM
    // unit 4 goes out as 2.
    int32_t host = 0;
    for (const UnitsPair& p : kUnits)
        if (p.adm == units) host = p.host;
    ToolkitSetRulerUnits(host);
}

int32_t GetAppUnits(int32_t) {
    int32_t host = 0;
    // Without a document the answer is 0, the same as for a host code the table lacks. Host code 7
    // comes back as 8.
    if (!ToolkitGetRulerUnits(&host)) return 0;
    for (const UnitsPair& p : kUnits)
        if (p.host == host) return p.adm;
    return 0;
}

void SetPlatformCursor(ADMPluginRef plugin, int32_t cursorID) {
    const wxCursor cursor = ToolkitLoadCursor(plugin, cursorID);
    // A cursor that did not load leaves the present one in place.
    if (cursor.IsOk()) wxSetCursor(cursor);
}

ADMErr CreateMenu(ADMListRef* list) {
    // The caller owns the new list and gives it back through DestroyMenu. With a null list nothing
    // is allocated, so nothing can leak.
    if (list) *list = ToADMList(new WxADMList(new wxMenu));
    return 0;
}

ADMErr DisplayMenu(ADMListRef list, ADMDialogRef dialog, ADMPoint where) {
    WxADMList* l = ToWxList(list);
    WxADMDialog* d = ToWxDialog(dialog);
    if (!l || !l->IsPopupMenu()) return 0;
    // Cleared first, so that a return without a choice does not leave the choice of an earlier
    // showing to be read.
    l->SetMenuChoice(wxID_NONE);
    // A prepared answer comes before the test for a dialog, so it works without one. A negative
    // answer means that nothing was chosen.
    if (int32_t answered = -1; WxAnswerMenu(l, &answered)) {
        l->SetMenuChoice(answered < 0 ? wxID_NONE : answered);
        return 0;
    }
    if (!d || WxRunIsUnattended()) return 0;  // nothing chosen rather than waiting for nobody
    // Blocks until the person picks an entry or closes the menu, which gives wxID_NONE. The point
    // is in the dialog's client coordinates.
    l->SetMenuChoice(d->GetPopupMenuSelectionFromUser(*l->Menu(), wxPoint(where.h, where.v)));
    return 0;
}

ADMErr DestroyMenu(ADMListRef list) {
    WxADMList* l = ToWxList(list);
    // Lists that are not popup menus are left alone, and the call still reports success.
    if (l && l->IsPopupMenu()) delete l;
    return 0;
}

// ---- Notifier suite --------------------------------------------------------------------

ADMItemRef NotifierGetItem(ADMNotifierRef notifier) {
    WxADMNotifier* n = ToWxNotifier(notifier);
    return n ? static_cast<ADMItemRef>(n->ADM_GetObject()) : nullptr;
}
// The notifier's object as well: the item, not its dialog.
ADMDialogRef NotifierGetDialog(ADMNotifierRef notifier) {
    WxADMNotifier* n = ToWxNotifier(notifier);
    return n ? static_cast<ADMDialogRef>(n->ADM_GetObject()) : nullptr;
}
ADMBoolean IsNotifierType(ADMNotifierRef notifier, const char* type) {
    WxADMNotifier* n = ToWxNotifier(notifier);
    // Compares the whole type name, case included. A missing notifier or type is simply no match.
    return n && type && n->ADM_GetNotifierType() == type;
}
void GetNotifierType(ADMNotifierRef notifier, char* type, uint32_t maxLength) {
    WxADMNotifier* n = ToWxNotifier(notifier);
    // Must come before the length is worked out: maxLength - 1 would wrap around for 0.
    if (!type || maxLength == 0) return;
    // The reference keeps the temporary string alive to the end of the function. Without a
    // notifier it is empty, and the caller gets an empty text.
    const std::string& t = n ? n->ADM_GetNotifierType() : std::string();
    // Leaves room for the terminator: with maxLength 4, a name of ten characters is cut to three.
    const std::size_t count = std::min<std::size_t>(t.size(), maxLength - 1);
    std::memcpy(type, t.data(), count);
    type[count] = '\0';
}

// ---- Tracker suite ----------------------------------------------------------------------

void TrackerGetPoint(ADMTrackerRef tracker, ADMPoint* point) {
    WxADMTracker* t = ToWxTracker(tracker);
    // Without a tracker the caller's point keeps its old value.
    if (t && point) *point = t->ADM_GetPoint();
}
int32_t TrackerGetAction(ADMTrackerRef tracker) {
    WxADMTracker* t = ToWxTracker(tracker);
    return t ? t->ADM_GetAction() : kADMDummyAction;
}
uint32_t TrackerGetModifiers(ADMTrackerRef tracker) {
    WxADMTracker* t = ToWxTracker(tracker);
    return t ? t->ADM_GetModifiers() : 0;
}
ADMBoolean TrackerTestModifier(ADMTrackerRef tracker, uint32_t modifier) {
    // True when at least one of the asked bits is set, not when all of them are. Bits above the
    // lowest eight are masked off and never match.
    return ((modifier & TrackerGetModifiers(tracker)) & 0xFFu) != 0;
}
ADMBoolean TrackerGetMouseState(ADMTrackerRef tracker) {
    WxADMTracker* t = ToWxTracker(tracker);
    return t && t->ADM_GetMouseState();
}

// ---- Host suite ----------------------------------------------------------------------------

// Codes such as "en_US"; the caller's buffer has no stated size, so never
// more than 5 characters and the terminator are written.
void GetADMLanguageCode(char* languageCode) {
    if (!languageCode) return;
    ToolkitCopyOut(ToolkitEncodeText(wxString::FromUTF8(ToolkitHostLanguageCode())), languageCode, 6);
}

}  // namespace

// The four tables start with null entries; the acquire procedures below fill them, so a suite must
// be acquired before it is called.
ADMBasicSuite5 wxADMBasicSuite5 = {};
ADMNotifierSuite1 wxADMNotifierSuite1 = {};
ADMTrackerSuite2 wxADMTrackerSuite2 = {};
ADMHostSuite6 wxADMHostSuite6 = {};

// Running it again stores the same pointers, so repeated acquiring does no harm. The table is
// filled in place, and pointers to it stay good.
void WxADMBasic5AcquireProc() {
    ADMBasicSuite5& s = wxADMBasicSuite5;
    s.ErrorAlert = ErrorAlert;
    s.MessageAlert = MessageAlert;
    s.GetScreenDimensions = GetScreenDimensions;
    s.ChooseColor = ChooseColor;
    s.SetAppUnits = SetAppUnits;
    s.GetAppUnits = GetAppUnits;
    s.GetWorkspaceBounds = GetWorkspaceBounds;
    s.GetPaletteLayoutBounds = GetPaletteLayoutBounds;
    s.SetPlatformCursor = SetPlatformCursor;
    s.CreateMenu = CreateMenu;
    s.DisplayMenu = DisplayMenu;
    s.DestroyMenu = DestroyMenu;
    s.YesNoAlert = YesNoAlert;
}

void WxADMNotifier1AcquireProc() {
    ADMNotifierSuite1& s = wxADMNotifierSuite1;
    s.GetItem = NotifierGetItem;
    s.GetDialog = NotifierGetDialog;
    s.IsNotifierType = IsNotifierType;
    s.GetNotifierType = GetNotifierType;
}

void WxADMTracker2AcquireProc() {
    ADMTrackerSuite2& s = wxADMTrackerSuite2;
    s.GetPoint = TrackerGetPoint;
    s.GetAction = TrackerGetAction;
    s.GetModifiers = TrackerGetModifiers;
    s.TestModifier = TrackerTestModifier;
    s.GetMouseState = TrackerGetMouseState;
}

// The language code is the one entry filled for the host suite.
void WxADMHost6AcquireProc() {
    ADMHostSuite6& s = wxADMHostSuite6;
    s.GetADMLanguageCode = GetADMLanguageCode;
}
