// The setup dialog's frame: opening (settings into the items), the tab strip
// and which items each tab shows, OK (items back into the settings, then the
// preferences in their fixed order) and Cancel (the saved copy back).
#include "setup/SetupDialog.h"

#include "device/FWUpdateDialog.h"

#include "conditions/ModelInformation.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"
#include "toolkit/DrawTabImage.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"
#include "core/SystemText.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Sheet sizes are stored in points but shown in metres, so opening multiplies by kPointsToMetres
// and ReadItems multiplies by kMetresToPoints. Both go by way of 1000 mm per metre.
constexpr double kPointsToMetres = kMillimetresPerPoint / 1000;
constexpr double kMetresToPoints = Millimetres(1000);
// Limits and step for the offset spins. Those values pass between setting and item unconverted, so
// these constants have to be in the settings' own unit, not in millimetres.
constexpr float kMaxOffset10mm = MillimetresF(10);
constexpr float kMaxOffset20mm = MillimetresF(20);
constexpr float kStep01mm = MillimetresF(0.1);

// Indexed by tab number, not by position on the strip. A new tab needs its caption here, a case in
// TabAllowed, a bit in the masks and a higher kSetupTabCount.
const char* const kTabCaptions[kSetupTabCount] = {
    "<kPlotterTabText>",    "<kCommunicationTabText>", "<kOutputSetupTabText>", "<kMachineSetupTabText>",
    "<kPlotDialogTabText>", "<kAlertTabText>",         "<kOthersTabText>"};

// The strip as last drawn: which tab sits at each shown position.
int16_t sShownTabs[kSetupTabCount] = {};
// Filled by SetupTabDrawProc and read by SetupTabAt. It is 0 until the strip is first drawn, so no
// click can hit a tab before then.
int sShownCount = 0;
// Bit n permits tab n: 127 (binary 1111111) permits tabs 0 to 6, and 2 permits tab 1 alone.
// SettingDlgInitProc replaces it at each opening with the dialog's user data.
intptr_t sTabMask = 127;

// A tab must pass both the opener's mask and the model's own rule; only tab 0 depends on the mask
// alone. With mask 2, tab 1 is still refused when IsModelShowCommunicationTab says no.
bool TabAllowed(int tab) {
    if (!(sTabMask & (intptr_t{1} << tab))) return false;
    switch (tab) {
        case 0: return true;
        case 1: return IsModelShowCommunicationTab();
        case 2: return IsModelShowOutputSetupTab();
        case 3: return IsModelShowMachineSetupTab();
        case 4: return IsModelShowPlotDialogTab();
        case 5: return IsModelShowCautionTab();
        case 6: return IsModelShowOthersTab();
        default: return false;
    }
}

// The limits, precision and step are set before the value, so the value arrives in an item whose
// range is already in place. A missing item is skipped. Limits and value must share one unit,
// since nothing is converted here.
void SetupSpin(ADMDialogRef dialog, int32_t id, int32_t units, float minimum, float maximum, float step, float value,
               int32_t precision) {
    ADMItemRef item = setupdlg::Item(dialog, id);
    if (!item) return;
    sADMItem->SetUnits(item, units);
    sADMItem->SetPrecision(item, precision);
    sADMItem->SetMinFloatValue(item, minimum);
    sADMItem->SetMaxFloatValue(item, maximum);
    sADMItem->SetSmallIncrement(item, step);
    sADMItem->SetFloatValue(item, value);
}

using dlgitem::SetNotify;
void Notify(ADMDialogRef dialog, int32_t id) { dlgitem::UserChanged(dialog, id); }

// N is deduced from the field, so the copy is bounded by that field's own size. With asTag the
// shown text is turned back into its tag, the form that later comparisons such as the one with
// "<ZRL-IIIc>" expect; without it the shown text itself is stored, as for port names and the baud
// rate.
template <std::size_t N>
void ReadActive(ADMDialogRef dialog, int32_t id, char (&field)[N], bool asTag) {
    const std::string text = setupdlg::ActiveText(dialog, id);
    // The pointer may lead into the local string, so text has to outlive the copy below.
    const char* value = asTag ? Msg2Tag("[SETUP_DIALOG]", text.c_str()) : text.c_str();
    CopySystemText(field, N, value);
}

template <std::size_t N>
void ReadText(ADMDialogRef dialog, int32_t id, char (&field)[N]) {
    // Stays empty when the item is missing, so an empty text is then copied to the field; FloatOf
    // and RadioIndex return the caller's fallback instead.
    char text[256] = {};
    if (ADMItemRef item = setupdlg::Item(dialog, id)) sADMItem->GetText(item, text, sizeof text);
    CopySystemText(field, N, text);
}

// Most callers pass the present setting as the fallback, so a missing item leaves that setting
// unchanged.
float FloatOf(ADMDialogRef dialog, int32_t id, float fallback) {
    ADMItemRef item = setupdlg::Item(dialog, id);
    return item ? sADMItem->GetFloatValue(item) : fallback;
}

// Gives the position of the first checked button, counted from 0: for 17 to 19 with 18 checked the
// result is 1. The ids must be consecutive and in the order of the stored values. With none
// checked the fallback comes back.
int32_t RadioIndex(ADMDialogRef dialog, int32_t first, int32_t last, int32_t fallback) {
    for (int32_t id = first; id <= last; ++id)
        if (setupdlg::Checked(dialog, id)) return id - first;
    return fallback;
}

// Every setting of the dialog from its item, in the stored form.
void ReadItems(ADMDialogRef d) {
    // Writes straight into the live settings. SettingDlgOKNotifyProc calls this before
    // WritePreferences, which takes its values from the same object and not from the items.
    Globals& b = *g;
    ReadActive(d, 8, b.Plotter, true);
    ReadActive(d, 10, b.Command, true);
    ReadActive(d, 12, b.StepSize, false);
    ReadActive(d, 14, b.Approximation, true);
    b.PortType = RadioIndex(d, 17, 19, b.PortType);
    ReadActive(d, 20, b.Port, false);
    ReadActive(d, 21, b.USBPort, false);
    ReadActive(d, 22, b.LANPort, false);
    b.IPAddressCheck = setupdlg::Checked(d, 46);
    ReadText(d, 45, b.IPAddress);
    ReadActive(d, 24, b.Baudrate, false);
    ReadActive(d, 26, b.Datalength, true);
    ReadActive(d, 28, b.Parity, true);
    ReadActive(d, 30, b.Handshake, true);
    ReadActive(d, 70, b.PrinterPort, false);
    // One button of the pair decides: anything but a checked 79 is stored as manual search. The
    // same scheme serves items 92 and 98 below.
    std::snprintf(b.GravoTomboSearchMode, sizeof b.GravoTomboSearchMode, "%s",
                  setupdlg::Checked(d, 79) ? "<kGravoTomboSearchModeAutoRadio>" : "<kGravoTomboSearchModeManualRadio>");
    b.CameraOffsetWidth = FloatOf(d, 83, b.CameraOffsetWidth);
    b.CameraOffsetHeight = FloatOf(d, 85, b.CameraOffsetHeight);
    b.OriginAdjustWidth = FloatOf(d, 73, b.OriginAdjustWidth);
    b.OriginAdjustHeight = FloatOf(d, 75, b.OriginAdjustHeight);
    b.DKTOriginAdjustWidth = FloatOf(d, 87, b.DKTOriginAdjustWidth);
    b.DKTOriginAdjustHeight = FloatOf(d, 89, b.DKTOriginAdjustHeight);
    std::snprintf(b.KTWZOriginType, sizeof b.KTWZOriginType, "%s",
                  setupdlg::Checked(d, 92) ? "<kKTWZOriginFeltRadio>" : "<kKTWZOriginWorkRadio>");
    // Stored as 2 or 0, not as a plain boolean; opening maps 2 to button 98 and 0 to button 99.
    b.BasePTNoSizeAdjust = setupdlg::Checked(d, 98) ? 2 : 0;
    b.CutModeFlag = setupdlg::Checked(d, 111);
    // The setting is a number while the popup works with names. GetCutModeName makes the opposite
    // step when the dialog opens.
    b.CutModeKTWA = GetCutModeIndex(d, 116);
    b.CutModeKTWB = GetCutModeIndex(d, 117);
    b.CutModeKTWC = GetCutModeIndex(d, 118);
    b.CutModeKTWD = GetCutModeIndex(d, 119);
    // From the metres in the item back to points, the reverse of the conversion at opening. An
    // entry of 1.5 is stored as the points in 1500 mm.
    b.InitSheetWidth = static_cast<float>(FloatOf(d, 35, 0) * kMetresToPoints);
    b.InitSheetHeight = static_cast<float>(FloatOf(d, 38, 0) * kMetresToPoints);
    static const char* const kDispTags[] = {"<kInitDispSheetSizeRadio>", "<kInitDispSheetWidthRadio>",
                                            "<kInitDispObjectSizeRadio>"};
    // The fallback -1 marks that no button is checked; the stored tag is then kept and kDispTags
    // is not indexed. Otherwise 41, 42 and 43 give 0, 1 and 2, in the order of the table.
    const int32_t disp = RadioIndex(d, 41, 43, -1);
    if (disp >= 0) std::snprintf(b.InitDispType, sizeof b.InitDispType, "%s", kDispTags[disp]);
    b.SheetRead = setupdlg::Checked(d, 40);
    b.DispLayerOnly = setupdlg::Checked(d, 47);
    b.OpenPath = setupdlg::Checked(d, 48);
    b.LineWidth = setupdlg::Checked(d, 49);
    b.OtherCheck = setupdlg::Checked(d, 50);
    b.TomboRecog = setupdlg::Checked(d, 51);
    b.CutConditionCheck = setupdlg::Checked(d, 52);
    b.MoveToCutLayerCaution = setupdlg::Checked(d, 61);
    b.FreeTomboReverseCaution = setupdlg::Checked(d, 62);
    b.PlotDlgInitCaution = setupdlg::Checked(d, 63);
    b.RoundRegisterMarkCaution = setupdlg::Checked(d, 64);
    b.OnlineInfoCheck = setupdlg::Checked(d, 53);
    b.FavoriteAutoApply = setupdlg::Checked(d, 54);
    // Stored as 0 to 3 for buttons 55 to 58; the opening code adds 55 again.
    b.FavoriteApplyType = RadioIndex(d, 55, 58, b.FavoriteApplyType);
    b.FavoriteNonRegist = setupdlg::Checked(d, 59);
    b.ShowPresetSelectDlg = setupdlg::Checked(d, 100);
    b.ReplotSaveApply = setupdlg::Checked(d, 102);
    b.ReplotTempSave = setupdlg::Checked(d, 103);
}

// These overloads choose the preference's type from the setting's C++ type, so changing a field's
// type in Globals also changes how it is stored. The const char* overload is essential: without it
// a string would convert silently to bool.
int32_t Put(const char* key, bool v) { return PutBooleanPreference(key, v); }
int32_t Put(const char* key, int32_t v) { return PutIntegerPreference(key, v); }
int32_t Put(const char* key, float v) { return PutFloatPreference(key, v); }
int32_t Put(const char* key, const char* v) { return PutStringPreference(key, v); }

// The preferences in the order the dialog has always written them; the
// first failure stops the rest.
void WritePreferences() {
    const Globals& b = *g;
    // Taking the value by copy turns the char arrays into const char*, which selects the string
    // overload. An error raised by QVException ends the function and is caught by the QVGuard in
    // SettingDlgOKNotifyProc; entries put before it are not undone here.
    auto put = [](const char* key, auto value) { QVException(Put(key, value)); };
    put("Plotter", b.Plotter);
    put("Command", b.Command);
    put("StepSize", b.StepSize);
    put("Approximation", b.Approximation);
    put("Port", b.Port);
    put("USBPort", b.USBPort);
    put("LANPort", b.LANPort);
    put("IPAddress", b.IPAddress);
    put("PrinterPort", b.PrinterPort);
    put("GravoTomboSearchMode", b.GravoTomboSearchMode);
    put("CameraOffsetWidth", b.CameraOffsetWidth);
    put("CameraOffsetHeight", b.CameraOffsetHeight);
    put("OriginAdjustWidth", b.OriginAdjustWidth);
    put("OriginAdjustHeight", b.OriginAdjustHeight);
    put("DKTOriginAdjustWidth", b.DKTOriginAdjustWidth);
    put("DKTOriginAdjustHeight", b.DKTOriginAdjustHeight);
    put("KTWZOriginType", b.KTWZOriginType);
    put("BasePTNoSizeAdjust", b.BasePTNoSizeAdjust);
    put("CutModeFlag", b.CutModeFlag);
    put("CutModeKTWA", b.CutModeKTWA);
    put("CutModeKTWB", b.CutModeKTWB);
    put("CutModeKTWC", b.CutModeKTWC);
    put("CutModeKTWD", b.CutModeKTWD);
    put("Baudrate", b.Baudrate);
    put("Datalength", b.Datalength);
    put("Parity", b.Parity);
    put("Handshake", b.Handshake);
    put("InitSheetWidth", b.InitSheetWidth);
    put("InitSheetHeight", b.InitSheetHeight);
    put("IPAddressCheck", b.IPAddressCheck);
    put("DispLayerOnly", b.DispLayerOnly);
    put("OpenPath", b.OpenPath);
    put("LineWidth", b.LineWidth);
    put("OtherCheck", b.OtherCheck);
    put("TomboRecog", b.TomboRecog);
    put("CutConditionCheck", b.CutConditionCheck);
    put("OnlineInfoCheck", b.OnlineInfoCheck);
    put("FavoriteAutoApply", b.FavoriteAutoApply);
    put("FavoriteApplyType", b.FavoriteApplyType);
    put("FavoriteNonRegist", b.FavoriteNonRegist);
    put("SheetRead", b.SheetRead);
    put("InitDispType", b.InitDispType);
    put("PortType", b.PortType);
    // Already true at this point, because the OK handler sets it just before the call.
    put("Setup", b.Setup);
    put("MoveToCutLayerCaution", b.MoveToCutLayerCaution);
    put("FreeTomboReverseCaution", b.FreeTomboReverseCaution);
    put("PlotDlgInitCaution", b.PlotDlgInitCaution);
    put("RoundRegisterMarkCaution", b.RoundRegisterMarkCaution);
    put("ShowPresetSelectDlg", b.ShowPresetSelectDlg);
    put("ReplotSaveApply", b.ReplotSaveApply);
    put("ReplotTempSave", b.ReplotTempSave);
    // What loading the model's description set, which the dialog does not show.
    put("CanNotReadSheetWidth", b.CanNotReadSheetWidth);
    put("CanNotReadSheetHeight", b.CanNotReadSheetHeight);
    put("TomboRepeatType", b.TomboRepeatType);
    put("TomboFirstSearchType", b.TomboFirstSearchType);
    put("TomboSecondSearchType", b.TomboSecondSearchType);
    put("PlotSpeed", b.PlotSpeed);
    put("PlotPress", b.PlotPress);
    put("LaserSpeed", b.LaserSpeed);
    put("LaserPower", b.LaserPower);
    put("LaserFreq", b.LaserFreq);
    put("LaserDpi", b.LaserDpi);
    put("TomboSquareSize", b.Tombo.TomboSquareSize);
    put("TomboSize", b.Tombo.TomboSize);
    put("TomboLineWidth", b.Tombo.TomboLineWidth);
    put("MediaRotateType", b.MediaRotateType);
}

}  // namespace

// ---- Helpers ------------------------------------------------------------------------

namespace setupdlg {

// Both ends of the range are included, and ids without an item are passed over, so a range may
// have gaps. A single item is given as first equal to last.
void Show(ADMDialogRef dialog, int32_t first, int32_t last, bool show) {
    for (int32_t id = first; id <= last; ++id)
        if (ADMItemRef item = Item(dialog, id)) sADMItem->Show(item, show);
}

// Changes only whether the items can be used, not whether they are visible; the range works as in
// Show.
void Enable(ADMDialogRef dialog, int32_t first, int32_t last, bool enable) {
    for (int32_t id = first; id <= last; ++id)
        if (ADMItemRef item = Item(dialog, id)) sADMItem->Enable(item, enable);
}

std::string ActiveText(ADMDialogRef dialog, int32_t id) { return dlgitem::ActiveText(Item(dialog, id)); }

// Selects the first entry that matches the tag, either through CnvStrCmp or by being equal to the
// tag's text from LayoutText, so lists holding tags and lists holding translated captions both
// work. Without a list, a tag or a match it returns false and selects nothing.
bool SelectEntryOf(ADMDialogRef dialog, int32_t id, const char* tag) {
    ADMItemRef item = Item(dialog, id);
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    if (!list || !tag) return false;
    const int32_t n = sADMList->NumberOfEntries(list);
    for (int32_t i = 0; i < n; ++i) {
        ADMEntryRef entry = sADMList->IndexEntry(list, i);
        char text[256] = {};
        sADMEntry->GetText(entry, text, sizeof text);
        if (CnvStrCmp(text, tag) == 0 || std::strcmp(text, LayoutText(tag)) == 0) {
            sADMEntry->Select(entry, true);
            return true;
        }
    }
    return false;
}

// Every button of the range is set, checked or not, so at most one stays on. An id outside the
// range clears them all.
void SetRadio(ADMDialogRef dialog, int32_t first, int32_t last, int32_t id) {
    for (int32_t k = first; k <= last; ++k) SetChecked(dialog, k, k == id);
}

const char* NotFoundText() { return LayoutText("<kPortNotFoundMenu>"); }

// Only asks for a redraw. The set of shown tabs and their edges are worked out anew in
// SetupTabDrawProc, so this is needed after a change that may add, remove or select a tab.
void RedrawTabs(ADMDialogRef dialog) {
    if (ADMItemRef strip = Item(dialog, 65)) sADMItem->Invalidate(strip);
}

}  // namespace setupdlg

// ---- Tabs ---------------------------------------------------------------------------

int ShownSetupTabs(int16_t tabs[kSetupTabCount]) {
    // Packs the permitted tabs together in ascending order. If only tabs 2 and 4 are refused, the
    // array starts 0, 1, 3, 5, 6 and the result is 5; entries from the result onward are left
    // untouched.
    int n = 0;
    for (int16_t tab = 0; tab < kSetupTabCount; ++tab)
        if (TabAllowed(tab)) tabs[n++] = tab;
    return n;
}

// Turns a horizontal position into a tab number, using the edges and tabs of the last drawing, so
// that a click is judged by what the user saw. The result is -1 outside the tabs.
int SetupTabAt(int32_t x) {
    if (!g) return -1;
    for (int i = 0; i < sShownCount; ++i)
        if (x >= g->SetupTabEdges[i] && x < g->SetupTabEdges[i + 1]) return sShownTabs[i];
    return -1;
}

// Besides painting, this refreshes the state that hit testing relies on: the shown tabs, their
// count and, through DrawTabImage, the edges in g->SetupTabEdges.
void SetupTabDrawProc(ADMItemRef, ADMDrawerRef drawer) {
    if (!g) return;
    sShownCount = ShownSetupTabs(sShownTabs);
    const char* labels[kSetupTabCount] = {};
    // Lies past every possible position and stays so when the current tab is not among those
    // shown, which means that none is selected.
    int32_t selected = kSetupTabCount;
    for (int i = 0; i < sShownCount; ++i) {
        // Pointers from several LayoutText calls are held until DrawTabImage uses them together,
        // so each text must stay valid after the next call.
        labels[i] = LayoutText(kTabCaptions[sShownTabs[i]]);
        if (sShownTabs[i] == g->SetupTab) selected = i;
    }
    sADMDrawer->SetFont(drawer, 0);
    DrawTabImage(drawer, labels, sShownCount, selected, g->SetupTabEdges, true, 0);
}

// Handles only the button press. Returning true lets the toolkit go on to the strip's notify proc,
// which shows the items of the tab stored here; false leaves the current tab alone.
ADMBoolean SetupTabTrackProc(ADMItemRef, ADMTrackerRef tracker) {
    if (!g || !sADMTracker) return false;
    if (sADMTracker->GetAction(tracker) != kADMButtonDownAction) return false;
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    // Only the top 15 layout units of the item count as the strip, scaled like the rest of the
    // dialog. With a LayoutScale of 2, presses down to 30 are accepted.
    if (p.v > 15 * g->LayoutScale) return false;
    const int tab = SetupTabAt(p.h);
    if (tab < 0) return false;
    g->SetupTab = static_cast<int16_t>(tab);
    return true;
}

// Brings the items into line with g->SetupTab, which must be set beforehand. It serves clicks on
// the strip and also the opening, where SettingDlgInitProc triggers it once.
void SetupTabNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!g) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    using setupdlg::Show;
    const int tab = g->SetupTab;
    // The comparison is with the stored tag, not with the text in the popup, so g->Command has to
    // be current when this runs.
    const bool gravo = std::strcmp(g->Command, "<Gravo_HP-GL>") == 0;
    const bool zrl3 = std::strcmp(g->Command, "<ZRL-IIIc>") == 0;
    const bool coating = IsModelCoating();

    // Hide first, so that items shared by position never flash over each other.
    Show(d, 7, 15, tab == 0);
    Show(d, 16, 32, tab == 1);
    Show(d, 45, 46, tab == 1);
    // Has to follow the Show calls for this tab, which would otherwise make visible again whatever
    // it hides.
    if (tab == 1) PortTypeRadioBehavior(item);
    Show(d, 100, 109, tab == 2);
    Show(d, 69, 70, tab == 3 && gravo);
    Show(d, 77, 85, tab == 3 && gravo);
    // The machine tab depends on command and model. For "<Gravo_HP-GL>" on a model without
    // coating, items 69 to 70, 71 to 76 and 77 to 85 appear, while 86 to 99 and 110 to 119 stay
    // hidden.
    Show(d, 71, 76, tab == 3 && !coating && !zrl3);
    Show(d, 86, 90, tab == 3 && coating);
    Show(d, 91, 94, tab == 3 && zrl3);
    Show(d, 95, 99, tab == 3 && zrl3 && IsModelBasePTNoSizeAdjust());
    Show(d, 110, 119, tab == 3 && zrl3 && IsModelCutMode());
    Show(d, 33, 44, tab == 4);
    Show(d, 47, 47, tab == 4);
    Show(d, 48, 52, tab == 5);
    Show(d, 61, 64, tab == 5);
    Show(d, 53, 53, tab == 6);
    // Choices 56 and 58 need only the favourites feature, while 55 and 57 also need a tool set.
    // That is why the four buttons are not shown as one range.
    const bool favourite = tab == 6 && IsModelFavorite();
    Show(d, 54, 54, favourite);
    Show(d, 56, 56, favourite);
    Show(d, 58, 59, favourite);
    Show(d, 55, 55, favourite && IsModelToolSet());
    Show(d, 57, 57, favourite && IsModelToolSet());

    setupdlg::Enable(d, 40, 40, IsModelReadSheetSize());
    if (tab == 6) setupdlg::SetRadio(d, 55, 58, 55 + g->FavoriteApplyType);
    // The apply choices can be used only while automatic applying (54) is checked. This is set
    // whichever tab is in front, so the state is right when tab 6 appears.
    setupdlg::Enable(d, 55, 59, setupdlg::Checked(d, 54));
    setupdlg::RedrawTabs(d);
}

// ---- OK and Cancel --------------------------------------------------------------------

void SettingDlgOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!g) return;
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    // The order matters: the items go into the settings, Setup is marked, and then everything is
    // stored, so the mark is saved with the rest. If storing fails, the new values remain in g and
    // the user gets an alert.
    const int32_t err = QVGuard([&] {
        ReadItems(dialog);
        g->Setup = true;
        WritePreferences();
    });
    if (err) ErrorAlert(err, false);
}

void SettingDlgCancelNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!g) return;
    // The destination comes first: this is the reverse of the copy made at opening, and it also
    // undoes changes that the popup handlers made to g while the dialog was open.
    CopyGlobalValue(*g, SetupSavedGlobals(), 1);
    // The model may have been switched while the dialog was open, so the name is set again. This
    // must come after the copy, as RenamePluginForModel receives no model and can only go by the
    // current state.
    const int32_t err = QVGuard([] { RenamePluginForModel(); });
    if (err) ErrorAlert(err, false);
}

// ---- Opening --------------------------------------------------------------------------

ADMErr SettingDlgInitProc(ADMDialogRef dialog) {
    if (!g) return kQVUnknownErr;
    const int32_t err = QVGuard([&] {
        Globals& b = *g;
        // Taken before any item is set up, since the behaviours called further down can alter the
        // settings. Cancel can restore only what is saved here.
        CopyGlobalValue(SetupSavedGlobals(), b, 1);
        // Must be in place before the strip is drawn, because TabAllowed consults it.
        sTabMask = reinterpret_cast<intptr_t>(sADMDialog->GetUserData(dialog));
        // Comes before all item access below, which relies on the laid-out dialog.
        MakeDialog(dialog, kSetupLayout);

        PopupInit(dialog, 20, b.Port, 131, true);
        PopupInit(dialog, 21, b.USBPort, 131, true);
        PopupInit(dialog, 22, b.LANPort, 131, true);
        PopupInit(dialog, 8, b.Plotter, 128, true);
        PopupInit(dialog, 10, b.Command, 129, true);
        PopupInit(dialog, 12, b.StepSize, 130, true);
        PopupInit(dialog, 14, b.Approximation, 136, true);
        PopupInit(dialog, 24, b.Baudrate, 132, true);
        PopupInit(dialog, 26, b.Datalength, 133, true);
        PopupInit(dialog, 28, b.Parity, 134, true);
        PopupInit(dialog, 30, b.Handshake, 135, true);
        PopupInit(dialog, 70, b.PrinterPort, 131, true);
        PopupInit(dialog, 116, GetCutModeName(b.CutModeKTWA), 148, true);
        PopupInit(dialog, 117, GetCutModeName(b.CutModeKTWB), 149, true);
        PopupInit(dialog, 118, GetCutModeName(b.CutModeKTWC), 150, true);
        PopupInit(dialog, 119, GetCutModeName(b.CutModeKTWD), 151, true);

        using setupdlg::SetChecked;
        SetChecked(dialog, 46, b.IPAddressCheck);
        SetChecked(dialog, 47, b.DispLayerOnly);
        SetChecked(dialog, 48, b.OpenPath);
        SetChecked(dialog, 49, b.LineWidth);
        SetChecked(dialog, 50, b.OtherCheck);
        SetChecked(dialog, 51, b.TomboRecog);
        SetChecked(dialog, 52, b.CutConditionCheck);
        SetChecked(dialog, 40, b.SheetRead);
        SetChecked(dialog, 53, b.OnlineInfoCheck);
        SetChecked(dialog, 54, b.FavoriteAutoApply);
        SetChecked(dialog, 59, b.FavoriteNonRegist);
        SetChecked(dialog, 61, b.MoveToCutLayerCaution);
        SetChecked(dialog, 62, b.FreeTomboReverseCaution);
        SetChecked(dialog, 63, b.PlotDlgInitCaution);
        SetChecked(dialog, 64, b.RoundRegisterMarkCaution);
        SetChecked(dialog, 100, b.ShowPresetSelectDlg);
        SetChecked(dialog, 102, b.ReplotSaveApply);
        SetChecked(dialog, 103, b.ReplotTempSave);
        SetChecked(dialog, 111, b.CutModeFlag);

        SetChecked(dialog, 41, std::strcmp(b.InitDispType, "<kInitDispSheetSizeRadio>") == 0);
        SetChecked(dialog, 42, std::strcmp(b.InitDispType, "<kInitDispSheetWidthRadio>") == 0);
        SetChecked(dialog, 43, std::strcmp(b.InitDispType, "<kInitDispObjectSizeRadio>") == 0);
        // Any value other than 1 or 2 selects button 17, so a stored 5 shows as the first choice
        // and is saved as 0 on OK.
        setupdlg::SetRadio(dialog, 17, 19, 17 + (b.PortType == 1 ? 1 : b.PortType == 2 ? 2 : 0));
        // A value outside 0 to 3 leaves the buttons as they are; SetRadio would clear all four.
        if (b.FavoriteApplyType >= 0 && b.FavoriteApplyType <= 3)
            setupdlg::SetRadio(dialog, 55, 58, 55 + b.FavoriteApplyType);
        const bool autoSearch = std::strcmp(b.GravoTomboSearchMode, "<kGravoTomboSearchModeAutoRadio>") == 0;
        setupdlg::SetRadio(dialog, 78, 79, autoSearch ? 79 : 78);
        const bool felt = std::strcmp(b.KTWZOriginType, "<kKTWZOriginFeltRadio>") == 0;
        setupdlg::SetRadio(dialog, 91, 92, felt ? 92 : 91);
        if (b.BasePTNoSizeAdjust == 2) setupdlg::SetRadio(dialog, 98, 99, 98);
        else if (b.BasePTNoSizeAdjust == 0) setupdlg::SetRadio(dialog, 98, 99, 99);

        // The port popups get a second pass. Each list is filled by MakePortPopup before its
        // current port is applied again, so that a port found only now can be matched, and the
        // not-found entry is added last.
        const struct {
            int32_t id;
            const char* current;
        } devices[] = {{20, b.Port}, {21, b.USBPort}, {22, b.LANPort}, {70, b.PrinterPort}};
        for (const auto& device : devices) {
            ADMItemRef list = setupdlg::Item(dialog, device.id);
            MakePortPopup(list);
            PopupInit(dialog, device.id, device.current, 131, false);
            AddPortNotFoundEntry(list);
        }

        // The whole product version: its minor part alone reads as a stray number.
        if (ADMItemRef version = setupdlg::Item(dialog, 4)) sADMItem->SetText(version, b.VersionText);

        // Shown in metres, from 0.5 to 51 in steps of 0.1, with two decimals. ReadItems converts
        // back to points.
        SetupSpin(dialog, 35, kADMNoUnits, 0.5f, 51.0f, 0.1f, static_cast<float>(b.InitSheetWidth * kPointsToMetres),
                  2);
        SetupSpin(dialog, 38, kADMNoUnits, 0.5f, 51.0f, 0.1f, static_cast<float>(b.InitSheetHeight * kPointsToMetres),
                  2);
        // Camera offsets may reach 10 mm either way and the adjustments in 87 and 89 may reach 20
        // mm. All four move in steps of 0.1 mm.
        SetupSpin(dialog, 83, kADMMillimeterUnits, -kMaxOffset10mm, kMaxOffset10mm, kStep01mm, b.CameraOffsetWidth, 1);
        SetupSpin(dialog, 85, kADMMillimeterUnits, -kMaxOffset10mm, kMaxOffset10mm, kStep01mm, b.CameraOffsetHeight, 1);
        SetupSpin(dialog, 87, kADMMillimeterUnits, -kMaxOffset20mm, kMaxOffset20mm, kStep01mm, b.DKTOriginAdjustWidth,
                  1);
        SetupSpin(dialog, 89, kADMMillimeterUnits, -kMaxOffset20mm, kMaxOffset20mm, kStep01mm, b.DKTOriginAdjustHeight,
                  1);
        if (ADMItemRef ip = setupdlg::Item(dialog, 45)) {
            // One less than the field's size leaves room for the terminating zero, so that
            // ReadText can store the longest entry whole.
            sADMItem->SetMaxTextLength(ip, sizeof b.IPAddress - 1);
            sADMItem->SetText(ip, b.IPAddress);
        }
        // These two get units, two decimals and a value but no limits or step, so SetupSpin is not
        // used for them.
        for (const auto& [id, value] :
             {std::pair<int32_t, float>{73, b.OriginAdjustWidth}, {75, b.OriginAdjustHeight}}) {
            if (ADMItemRef item = setupdlg::Item(dialog, id)) {
                sADMItem->SetUnits(item, kADMMillimeterUnits);
                sADMItem->SetPrecision(item, 2);
                sADMItem->SetFloatValue(item, value);
            }
        }

        SetNotify(dialog, 15, SettingDlgToolNotifyProc);
        SetNotify(dialog, 1, SettingDlgOKNotifyProc);
        SetNotify(dialog, 2, SettingDlgCancelNotifyProc);
        SetNotify(dialog, 10, CommandPopupNotifyProc);
        // Called directly because no user change has happened yet to trigger it. The popups must
        // already hold their current values, which the passes above have seen to.
        CommandPopupBehavior(setupdlg::Item(dialog, 10), false);
        SetNotify(dialog, 8, MachinePopupNotifyProc);
        MachinePopupBehavior(setupdlg::Item(dialog, 8));
        for (int32_t id = 55; id <= 58; ++id) SetNotify(dialog, id, FavoriteApplyTypeRadioNotifyProc);
        for (int32_t id = 41; id <= 43; ++id) SetNotify(dialog, id, DispTypeRadioNotifyProc);
        for (int32_t id = 17; id <= 19; ++id) SetNotify(dialog, id, PortTypeRadioNotifyProc);
        SetNotify(dialog, 46, LANPortEditNotifyProc);
        SetNotify(dialog, 78, GravoTomboSearchModeRadioNotifyProc);
        SetNotify(dialog, 79, GravoTomboSearchModeRadioNotifyProc);
        SetNotify(dialog, 80, CameraCalibrationButtonNotifyProc);
        SetNotify(dialog, 91, KTWZOriginTypeRadioNotifyProc);
        SetNotify(dialog, 92, KTWZOriginTypeRadioNotifyProc);
        SetNotify(dialog, 98, KTWBasePTNoSizeAdjustRadioNotifyProc);
        SetNotify(dialog, 99, KTWBasePTNoSizeAdjustRadioNotifyProc);
        SetNotify(dialog, 54, FavoriteAutoApplyCheckNotifyProc);

        // The strip's three procs work in turn: drawing records the tab edges, tracking turns a
        // press into g->SetupTab, and notifying shows that tab's items.
        if (ADMItemRef strip = setupdlg::Item(dialog, 65)) {
            sADMItem->SetNotifyProc(strip, SetupTabNotifyProc);
            sADMItem->SetMask(strip, 4);
            sADMItem->SetTrackProc(strip, SetupTabTrackProc);
            sADMItem->SetDrawProc(strip, SetupTabDrawProc);
        }
        SetNotify(dialog, 32, CommTestNotifyProc);
        SetNotify(dialog, 71, OriginAdjustmentNotifyProc);

        // The strip must be notified after its proc is attached and the items are filled, since
        // the proc reads check box 54 and decides which items are visible.
        Notify(dialog, 65);
        // Only the checked button of each pair is notified, so that its handler applies the
        // current choice and does not switch to the other one.
        Notify(dialog, setupdlg::Checked(dialog, 79) ? 79 : 78);
        Notify(dialog, setupdlg::Checked(dialog, 92) ? 92 : 91);
        // The handler is attached before the notification, so that the dependent items match the
        // check box from the start; 102 below is treated alike.
        SetNotify(dialog, 111, SpecifyKTWCutModeNotifyProc);
        Notify(dialog, 111);
        for (int32_t id = 116; id <= 119; ++id) SetNotify(dialog, id, KTWCutModePopupNotifyProc);
        SetNotify(dialog, 102, ReplotSaveApplyCheckNotifyProc);
        Notify(dialog, 102);
        SetNotify(dialog, 104, ReplotImportNotifyProc);
        SetNotify(dialog, 105, ReplotExportNotifyProc);
        SetNotify(dialog, 106, ReplotDeleteAllNotifyProc);
    });
    if (err) ErrorAlert(err, false);
    return err;
}

namespace {
// After a missing port: the setup dialog on its communication tab only, for
// choosing a port.
void RunPortSetup() {
    // The suite pointer and its Modal entry are both tested, so without a host dialog suite the
    // call does nothing.
    if (!g || !sADMDialog || !sADMDialog->Modal) return;
    g->SetupTab = 1;
    // The user data 2 sets only bit 1 of the tab mask. The dialog id differs from the usual one,
    // but the init proc, and with it the layout, is the same.
    sADMDialog->Modal(g->PluginRef, "Trevani Setting Dialog", 16003, 0, SettingDlgInitProc,
                      reinterpret_cast<ADMUserData>(static_cast<intptr_t>(2)), 0);
}
// The variable exists only so that its initialiser registers the runner while the plugin loads.
// The order of such initialisers across source files is not fixed, so SetPortSetupRunner must not
// depend on another file's having run.
[[maybe_unused]] const bool sRunsPortSetup = (SetPortSetupRunner(RunPortSetup), true);

// The firmware wizard's Setup button: the communication tab, every tab shown.
void RunSetupFromFirmwareWizard() {
    if (!g || !sADMDialog || !sADMDialog->Modal) return;
    g->SetupTab = 1;
    // With 127 the mask holds back no tab, though the model's own rules in TabAllowed still apply.
    sADMDialog->Modal(g->PluginRef, "Trevani Setting Dialog", kSetupDialogID, 0, SettingDlgInitProc,
                      reinterpret_cast<ADMUserData>(static_cast<intptr_t>(127)), 0);
}
[[maybe_unused]] const bool sOpensForFirmware = (SetFWUpdateSetupOpener(RunSetupFromFirmwareWizard), true);

// Null until SetPluginNameSetter is called; RenamePluginForModel then does nothing, so dialog code
// can call it without checking.
PluginNameSetter sPluginNameSetter = nullptr;
}  // namespace

void SetPluginNameSetter(PluginNameSetter setter) { sPluginNameSetter = setter; }

void RenamePluginForModel() {
    if (sPluginNameSetter) sPluginNameSetter();
}
