// The perforation condition list dialog and its add dialog: the user sees
// every dash shape by name with its lengths, adds a shape that is not there
// yet and deletes any shape but the default one. Not here: the shapes'
// document and files (PerfCondition) and the tool setup dialog's popup
// (ToolSetupPerf).
#include "toolsetup/PerfSetDialog.h"

#include "conditions/PerfCondition.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "toolkit/WxSuites.h"
#include "toolkit/CautionDialogs.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDialog.h"

#include <cstring>

namespace {

// Shows the shapes of g->PerfDoc in a list and adds or deletes them through two modal dialogs. A
// list entry carries no text: its index is the index of the shape in the document, and the name
// and lengths are fetched by that index when needed. So a change to the document has to be
// followed by PerfNameListUpdate, which rebuilds the entries and the details beside them. The
// opening selection comes in through sPerfSetIndex, and the add dialog hands its new index back
// through sPerfAddResult, with -1 standing for none in both.
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define PICTURE kADMPictureStaticType
#define LISTBOX kADMListBoxType
#define POPUP kADMPopupListType
#define SPIN kADMSpinEditType

constexpr int32_t kListOKItem = 0, kListItem = 2, kAddItem = 4, kDeleteItem = 5;
constexpr int32_t kLineTypeText = 7, kDashPicture = 8, kDashDotPicture = 9, kAText = 11, kBText = 13, kSpacingText = 15;
// The two dialogs number their items separately: 4 is the add button in the list dialog and the
// dash picture here. An ID must therefore be used with the dialog it belongs to.
constexpr int32_t kAddOKItem = 0, kAddCancelItem = 1, kLinePopup = 3, kAddDashPicture = 4, kAddDashDotPicture = 5,
                  kAField = 7, kBLabel = 8, kBField = 9, kSpacingField = 11;
constexpr int16_t kDashDotLine = 2;

// The list's remembered selection and the add dialog's result, for one run each.
int32_t sPerfSetIndex = -1;
int32_t sPerfAddResult = -1;

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
void Show(ADMDialogRef d, int32_t id, bool on) {
    if (ADMItemRef item = Item(d, id)) sADMItem->Show(item, on);
}
void SetText(ADMDialogRef d, int32_t id, const char* text) {
    if (ADMItemRef item = Item(d, id)) sADMItem->SetText(item, text);
}
bool IsUserChange(ADMNotifierRef notifier) {
    return !notifier || sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}
ADMListRef ListOf(ADMDialogRef d) {
    ADMItemRef box = Item(d, kListItem);
    return box ? sADMItem->GetList(box) : nullptr;
}
// Gives -1 when there is no list or no active entry, which PerfParamsAt and the delete procedure
// take as no shape.
int32_t ActiveIndex(ADMDialogRef d) {
    ADMListRef list = ListOf(d);
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    return entry ? sADMEntry->GetIndex(entry) : -1;
}
// List callbacks receive just the entry, so this climbs from entry to list to list box to dialog;
// a missing link gives null.
ADMDialogRef DialogOfEntry(ADMEntryRef entry) {
    ADMListRef list = entry ? sADMEntry->GetList(entry) : nullptr;
    ADMItemRef box = list ? sADMList->GetItem(list) : nullptr;
    return box ? sADMItem->GetDialog(box) : nullptr;
}

bool PerfParamsAt(int32_t index, PerfLineParams* params) {
    DOMElement root = nullptr;
    if (index < 0 || !g || !g->PerfDoc || g->PerfDoc->GetDocumentElement(&root) != 0) return false;
    return GetPerfConditionItem(root, index, params) == 0;
}

// ---- The list ---------------------------------------------------------------

void ShowPerfCondition(ADMDialogRef d) {
    PerfLineParams p;
    // Without a shape the four texts are emptied and both pictures hidden, so nothing of the last
    // selection stays in view.
    if (!PerfParamsAt(ActiveIndex(d), &p)) {
        for (int32_t id : {kLineTypeText, kAText, kBText, kSpacingText}) SetText(d, id, "");
        Show(d, kDashPicture, false);
        Show(d, kDashDotPicture, false);
        return;
    }
    const bool dashDot = p.lineType == kDashDotLine;
    SetText(d, kLineTypeText, Tag2Msg(dashDot ? "<kPerfCutLineTypeDashDot>" : "<kPerfCutLineTypeDash>"));
    Show(d, kDashPicture, !dashDot);
    Show(d, kDashDotPicture, dashDot);
    // One buffer serves three values in turn, so each has to be set before the next is formatted.
    // Lengths are rounded to whole numbers, 12.6 to 13, and the spacing keeps one decimal. The B
    // length stays blank for a plain dash, which has none.
    char text[32];
    sprintf_loc(text, "%.0f", static_cast<double>(p.b));
    SetText(d, kBText, dashDot ? text : "");
    sprintf_loc(text, "%.0f", static_cast<double>(p.a));
    SetText(d, kAText, text);
    sprintf_loc(text, "%.1f", static_cast<double>(p.spacing));
    SetText(d, kSpacingText, text);
}

// Draws one entry. The colour set last applies to the next drawing call, so the background is
// filled before the text colour is chosen; an active or selected entry gets a different pair.
void PerfNameListDrawProc(ADMEntryRef entry, ADMDrawerRef drawer) {
    ADMRect r{};
    sADMEntry->GetLocalRect(entry, &r);
    const bool active = sADMEntry->IsActive(entry) || sADMEntry->IsSelected(entry);
    sADMDrawer->SetADMColor(drawer, active ? 2 : 1);
    sADMDrawer->FillRect(drawer, &r);
    sADMDrawer->SetADMColor(drawer, active ? 3 : 0);
    char name[256] = {};
    GetPerfConditionName(sADMEntry->GetIndex(entry), name, sizeof name);
    const double s = ToolkitScaleFactor();
    const ADMRect text{r.left, r.top, r.left + static_cast<int32_t>(320 * s), r.top + static_cast<int32_t>(18 * s)};
    sADMDrawer->DrawTextLeft(drawer, name, &text);
}

void PerfNameListNotifyProc(ADMEntryRef entry, ADMNotifierRef notifier) {
    if (entry) sADMEntry->DefaultNotify(entry, notifier);
    if (ADMDialogRef d = entry ? DialogOfEntry(entry) : nullptr) ShowPerfCondition(d);
}

ADMBoolean PerfNameListTrackProc(ADMEntryRef entry, ADMTrackerRef tracker) {
    const ADMBoolean done = sADMEntry->DefaultTrack(entry, tracker);
    if (ADMDialogRef d = DialogOfEntry(entry)) ShowPerfCondition(d);
    return done;
}

void PerfNameListUpdate(ADMDialogRef d, int32_t selection) {
    ADMListRef list = ListOf(d);
    if (!list) return;
    // The list is rebuilt from empty with the draw procedure detached, so it is not asked for
    // names by index while entries and document are out of step.
    sADMList->SetDrawProc(list, nullptr);
    while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    const int32_t count = GetPerfInfoCount();
    for (int32_t i = 0; i < count; ++i) {
        ADMEntryRef entry = sADMList->InsertEntry(list, i);
        if (entry) sADMEntry->SetText(entry, "");
    }
    // Attached once the entries exist, as the media list does.
    sADMList->SetDrawProc(list, PerfNameListDrawProc);
    // An index outside the list selects nothing: with three shapes, 0 to 2 are accepted, while -1
    // and 3 are passed over.
    if (selection >= 0 && selection < count) {
        sADMEntry->Select(sADMList->IndexEntry(list, selection), true);
        sADMItem->SendNotify(Item(d, kListItem), kADMUserChangedNotifier);
    }
    ShowPerfCondition(d);
}

void PerfSetAddButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // Remembered because the rebuild discards the entries and their selection. A cancelled add
    // returns -1, and this index is selected again.
    const int32_t before = ActiveIndex(d);
    const int32_t added = PerfAddDialog();
    PerfNameListUpdate(d, added >= 0 ? added : before);
}

void PerfSetDelButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t index = ActiveIndex(d);
    if (index < 0) return;
    const int32_t err = QVGuard([&] {
        // The default shape comes back from the default file anyway; it is never deleted.
        if (index == 0) QVException(kQVPerfSettingDeleteErr);
        if (!Caution4(kPerfSettingDeleteMsg)) return;
        QVException(DeletePerfCondition(index));
        // The shape before the deleted one is selected. Index 0 was refused above, so this is 0 or
        // more: deleting 3 selects 2.
        PerfNameListUpdate(d, index - 1);
    });
    if (err) ErrorAlert(err, true);
}

ADMErr PerfSetDialogInitProc(ADMDialogRef d) {
    const int32_t err = QVGuard([&] {
        MakeDialog(d, 51);
        ADMListRef list = ListOf(d);
        if (list) {
            sADMList->SetNotifyProc(list, PerfNameListNotifyProc);
            sADMList->SetTrackProc(list, PerfNameListTrackProc);
        }
        sADMItem->SetNotifyProc(Item(d, kAddItem), PerfSetAddButtonNotifyProc);
        sADMItem->SetNotifyProc(Item(d, kDeleteItem), PerfSetDelButtonNotifyProc);
        Show(d, kDashPicture, false);
        Show(d, kDashDotPicture, false);
        // Return and Escape both lead to OK. Adding and deleting take effect at once, so there is
        // nothing for a Cancel to undo.
        sADMDialog->SetDefaultItemID(d, kListOKItem);
        sADMDialog->SetCancelItemID(d, kListOKItem);
        PerfNameListUpdate(d, sPerfSetIndex);
    });
    if (err) ErrorAlert(err, true);
    return 0;
}

// ---- The add dialog -----------------------------------------------------------

int16_t GetPerfLineType(ADMDialogRef d) {
    char text[256] = {};
    if (ADMItemRef popup = Item(d, kLinePopup)) sADMItem->GetText(popup, text, sizeof text);
    // The shown text decides the type, not the entry ID: the dash-dot entry has ID 1, while its
    // line type is 2.
    return static_cast<int16_t>(GetPerfLineTypeValue(text));
}

// Brings the pictures and the B field in line with the chosen type. It does not filter by
// IsUserChange, so it also runs on other notifications; repeating it gives the same state, as it
// is derived afresh from the popup.
void PerfAddLinePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ADMDialogRef d = sADMItem->GetDialog(item);
    const bool dashDot = GetPerfLineType(d) == kDashDotLine;
    Show(d, kAddDashPicture, !dashDot);
    Show(d, kAddDashDotPicture, dashDot);
    for (int32_t id : {kBLabel, kBField})
        if (ADMItemRef i = Item(d, id)) sADMItem->Enable(i, dashDot);
}

void PerfAddOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t err = QVGuard([&] {
        PerfLineParams p;
        p.lineType = GetPerfLineType(d);
        p.a = static_cast<float>(sADMItem->GetIntValue(Item(d, kAField)));
        // A plain dash is stored with b as 0, so a number left in the disabled field affects
        // neither the shape nor the search for an equal one.
        p.b = p.lineType == kDashDotLine ? static_cast<float>(sADMItem->GetIntValue(Item(d, kBField))) : 0.0f;
        p.spacing = sADMItem->GetFloatValue(Item(d, kSpacingField));
        if (FindSamePerfCondition(p) >= 0) QVException(kQVPerfSettingAddErr);
        // New shapes go to the end: with shapes 0 to 2 present the next one gets index 3.
        const int32_t index = GetPerfInfoCount();
        QVException(AddPerfCondition(index, p));
        // Set only once the shape has been added, so a failure leaves -1 for PerfAddDialog.
        sPerfAddResult = index;
        sADMDialog->EndModal(d, kAddOKItem, false);
    });
    if (err) {
        // The dialog stays open for another shape.
        WxRefuseClick(d);
        ErrorAlert(err, true);
    }
}

void PerfAddCancelButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    sPerfAddResult = -1;
    sADMDialog->EndModal(sADMItem->GetDialog(item), kAddCancelItem, true);
}

// Prepares a length field. No decimals means steps of 1, otherwise 0.1, so the A length runs from
// 5 to 150 in ones and the spacing from 0.5 to 5 in tenths.
void SetUpLength(ADMItemRef item, float lo, float hi, int32_t decimals, const char* text) {
    if (!item) return;
    sADMItem->SetUnits(item, kADMNoUnits);
    sADMItem->SetPrecision(item, decimals);
    sADMItem->SetMinFloatValue(item, lo);
    sADMItem->SetMaxFloatValue(item, hi);
    sADMItem->SetSmallIncrement(item, decimals == 0 ? 1.0f : 0.1f);
    // The text as it stands: a value would drop the spacing's ".0".
    sADMItem->SetText(item, text);
}

ADMErr PerfAddDialogInitProc(ADMDialogRef d) {
    const int32_t err = QVGuard([&] {
        MakeDialog(d, 52);
        ADMItemRef popup = Item(d, kLinePopup);
        ADMListRef list = popup ? sADMItem->GetList(popup) : nullptr;
        if (list) {
            const char* const tags[] = {"<kPerfCutLineTypeDash>", "<kPerfCutLineTypeDashDot>"};
            for (int32_t i = 0; i < 2; ++i) {
                ADMEntryRef entry = sADMList->InsertEntry(list, i);
                sADMEntry->SetID(entry, i);
                sADMEntry->SetText(entry, Tag2Msg(tags[i]));
            }
            sADMEntry->Select(sADMList->IndexEntry(list, 0), true);
        }
        sADMItem->SetNotifyProc(popup, PerfAddLinePopupNotifyProc);
        SetUpLength(Item(d, kAField), 5, 150, 0, "10");
        SetUpLength(Item(d, kBField), 5, 150, 0, "10");
        SetUpLength(Item(d, kSpacingField), 0.5f, 5, 1, "5.0");
        sADMItem->SetNotifyProc(Item(d, kAddOKItem), PerfAddOKButtonNotifyProc);
        sADMItem->SetNotifyProc(Item(d, kAddCancelItem), PerfAddCancelButtonNotifyProc);
        sADMDialog->SetDefaultItemID(d, kAddOKItem);
        sADMDialog->SetCancelItemID(d, kAddCancelItem);
        // Sent last, with the popup filled and its procedure attached, so that the opening state
        // matches the selected dash. Otherwise the two pictures, laid out on the same spot, would
        // both stay as they were made.
        sADMItem->SendNotify(popup, kADMUserChangedNotifier);
    });
    if (err) ErrorAlert(err, true);
    return 0;
}

}  // namespace

// The IDs match the constants of the list dialog. Item 0 is a real button, so the table ends at -1
// and not at 0. Pictures 8 and 9 share one place.
const DialogItemRecord sPerfCutSetDlg[] = {
    {2, 20, 20, 270, 330, LISTBOX, 0, "", 0, 0},
    {4, 310, 20, 140, 22, PUSH, 0, "<kMediaAddButton>", 1, 1},
    {5, 310, 50, 140, 22, PUSH, 0, "<kMediaDeleteButton>", 1, 1},
    {6, 310, 96, 140, 18, STATIC, 0, "<kPerfCutLineTypeText>", 0, 0},
    {7, 310, 116, 140, 18, STATIC, 0, "", 0, 0},
    {8, 310, 140, 102, 20, PICTURE, 0, "", 613, 0},
    {9, 310, 140, 102, 20, PICTURE, 0, "", 614, 0},
    {10, 310, 176, 90, 18, STATIC, 0, "<kPerfCutALengthText>", 0, 0},
    {11, 405, 176, 45, 18, STATIC, 0, "", 2, 0},
    {12, 310, 200, 90, 18, STATIC, 0, "<kPerfCutBLengthText>", 0, 0},
    {13, 405, 200, 45, 18, STATIC, 0, "", 2, 0},
    {14, 310, 224, 90, 18, STATIC, 0, "<kPerfCutSpacingText>", 0, 0},
    {15, 405, 224, 45, 18, STATIC, 0, "", 2, 0},
    {0, 360, 328, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

const DialogItemRecord sPerfCutAddDlg[] = {
    {2, 20, 22, 100, 18, STATIC, 0, "<kPerfCutLineTypeText>", 0, 0},
    {3, 130, 20, 200, 22, POPUP, 0, "", 0, 0},
    {4, 130, 54, 102, 20, PICTURE, 0, "", 613, 0},
    {5, 130, 54, 102, 20, PICTURE, 0, "", 614, 0},
    {6, 20, 98, 100, 18, STATIC, 0, "<kPerfCutALengthText>", 0, 0},
    {7, 130, 96, 80, 22, SPIN, 0, "", 0, 0},
    {8, 20, 128, 100, 18, STATIC, 0, "<kPerfCutBLengthText>", 0, 0},
    {9, 130, 126, 80, 22, SPIN, 0, "", 0, 0},
    {10, 20, 158, 100, 18, STATIC, 0, "<kPerfCutSpacingText>", 0, 0},
    {11, 130, 156, 80, 22, SPIN, 0, "", 0, 0},
    {1, 140, 220, 90, 22, PUSH, 0, "<kCancelButton>", 1, 1},
    {0, 240, 220, 90, 22, PUSH, 0, "<kOKButton>", 1, 1},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

// Runs the list with index selected at the start, or nothing for -1. It returns nothing, so a
// caller that shows shapes has to read the document again afterwards.
void PerfSetDialog(int32_t index) {
    sPerfSetIndex = index;
    const int32_t err = QVGuard([] {
        if (!sADMDialog || !sADMDialog->Modal) return;
        sADMDialog->Modal(g ? g->PluginRef : nullptr, "Trevani Perf Cut Setting Dialog", 16088, 0,
                          PerfSetDialogInitProc, nullptr, 0);
    });
    if (err != 0 && err != kQVUserCanceledErr) ErrorAlert(err, true);
    sPerfSetIndex = -1;
}

int32_t PerfAddDialog() {
    // Cleared first, so an end of the dialog by a path that stores no result also counts as
    // nothing added.
    sPerfAddResult = -1;
    const int32_t err = QVGuard([] {
        if (!sADMDialog || !sADMDialog->Modal) return;
        sADMDialog->Modal(g ? g->PluginRef : nullptr, "Trevani Perf Cut Setting Dialog", 16089, 0,
                          PerfAddDialogInitProc, nullptr, 0);
    });
    if (err != 0 && err != kQVUserCanceledErr) ErrorAlert(err, true);
    const int32_t result = sPerfAddResult;
    sPerfAddResult = -1;
    return result;
}
