// The tool setup dialog: opening, the condition list and its buttons, the
// default-tool group, the enabling rules, OK (the user's condition file is
// written) and Cancel (it is read back, dropping every change).
#include "toolsetup/ToolSetupInternal.h"
#include "conditions/CoatingCheck.h"
#include "conditions/CoatingDB.h"
#include "toolsetup/CoatingDBDialog.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionFileVersion.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/DefaultTools.h"
#include "conditions/MediaFile.h"
#include "conditions/PerfCondition.h"
#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/HostSuites.h"
#include "plot/FileOutput.h"
#include "device/MachineInfoDialog.h"
#include "device/TestPlotDialog.h"
#include "core/SettingPredicates.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"
#include "core/ConditionTypes.h"

#include <AIUser.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace toolsetup {

// Points at the caller's index, handed over as the dialog's user data. It is read when the dialog
// opens to choose the first selection and written only by OK.
int16_t* sIndexAddr = nullptr;
// Pass count of each list entry, by entry index, held between 0 and kMaxPasses. UpdateMediaList
// fills it; countsIndexPlace and PassOfIndex add it up, so it must match the list whenever they
// are called.
int16_t repeatNumber[kMaxListEntries] = {};
int16_t showNextPreBottom = 0;
// Set by the track proc and used up by the next list notification: 0 for nothing pending, 1 for an
// ordinary click, 2 for a click that should open the edit dialog.
int16_t sItemClickAction = 0;
// Carries the name both ways: filled with the proposed or present name before RunMediaMakeDialog,
// and holding the entered name afterwards.
char mediaName[256] = {};
// The add button sets this to 0 and the edit button sets it to 1 before the name dialog runs.
uint8_t sAddButtonClicked = 0;
bool enableSpinEdit = true;
ADMItemRef sSavePressLevelItem = nullptr;
char sCurrentKTWTool[256] = {};

// Null for a null dialog. The small helpers below build on this, so an ID the current layout lacks
// is simply ignored.
ADMItemRef Item(ADMDialogRef d, int32_t id) { return d ? sADMDialog->GetItem(d, id) : nullptr; }
void Show(ADMDialogRef d, int32_t id, bool show) {
    if (ADMItemRef item = Item(d, id)) sADMItem->Show(item, show);
}
void Enable(ADMDialogRef d, int32_t id, bool enable) {
    if (ADMItemRef item = Item(d, id)) sADMItem->Enable(item, enable);
}
bool Visible(ADMDialogRef d, int32_t id) {
    ADMItemRef item = Item(d, id);
    return item && sADMItem->IsVisible(item);
}
bool Checked(ADMDialogRef d, int32_t id) {
    ADMItemRef item = Item(d, id);
    return item && sADMItem->GetBooleanValue(item);
}
// A null notifier counts as a user change, because Notify and the list's track proc call procs
// directly with null. Without the notifier suite every notification counts as one.
bool IsUserChange(ADMNotifierRef notifier) {
    return !notifier || !sADMNotifier || sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}
std::string ItemText(ADMDialogRef d, int32_t id) {
    char text[520] = {};
    if (ADMItemRef item = Item(d, id)) sADMItem->GetText(item, text, sizeof text);
    return text;
}
// Compares the whole text and takes the first equal entry. When none is equal it returns false and
// the selection stays as it was.
bool SelectPopupText(ADMDialogRef d, int32_t id, const std::string& text) {
    ADMItemRef item = Item(d, id);
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    for (int32_t i = 0; list && i < sADMList->NumberOfEntries(list); ++i) {
        ADMEntryRef entry = sADMList->IndexEntry(list, i);
        char shown[520] = {};
        sADMEntry->GetText(entry, shown, sizeof shown);
        if (text == shown) {
            sADMEntry->Select(entry, true);
            return true;
        }
    }
    return false;
}
// Runs the item's proc as if the user had pressed it; the null notifier passes IsUserChange. An
// item without a proc does nothing.
void Notify(ADMDialogRef d, int32_t id) {
    ADMItemRef item = Item(d, id);
    if (!item) return;
    if (ADMItemNotifyProc proc = sADMItem->GetNotifyProc(item)) proc(item, nullptr);
}

const ConditionItemRecord* Rows() { return ConditionItemRow(GetCutConditionDialogType()); }
// The table has no stored length, so the rows are counted up to the end mark, and never beyond
// kMaxRows. A type without a table has 0 rows.
int RowCount() {
    const ConditionItemRecord* rows = Rows();
    int n = 0;
    while (rows && n < kMaxRows && rows[n].item != kConditionItemEnd) ++n;
    return n;
}
int RowOf(int16_t itemNumber) {
    const ConditionItemRecord* rows = Rows();
    for (int r = 0; rows && r < RowCount(); ++r)
        if (rows[r].item == itemNumber) return r;
    return -1;
}
ADMEntryRef ActiveEntry(ADMDialogRef d) {
    ADMItemRef item = Item(d, kListItem);
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    return list ? sADMList->GetActiveEntry(list) : nullptr;
}
// An entry's text is not its name but the pair UpdateRepeatInfo writes: "0,3" means three passes.
// Text that does not hold both numbers gives 0.
int32_t EntryPassCount(ADMEntryRef entry) {
    if (!entry) return 0;
    char text[64] = {};
    sADMEntry->GetText(entry, text, sizeof text);
    int first = 0, count = 0;
    if (ConditionScan(text, "%d,%d", &first, &count) != 2) return 0;
    return count;
}
// Moves the values shown in the grid into the document under the active entry's place. It has to
// run before the selection, the list or the document changes, or the edits would be lost or land
// on another condition. Without an active entry nothing is written.
void Commit(ADMDialogRef d) {
    if (ADMEntryRef entry = ActiveEntry(d)) UpdateChangedValue(d, countsIndexPlace(sADMEntry->GetIndex(entry)));
}
// The reverse of countsIndexPlace: turns a running pass index over all conditions into entry and
// pass. With counts 2, 3 and 1, index 4 is past the first entry (0 to 1) and falls in the second
// (2 to 4), giving entry 1, pass 2. Index 6 is past the end, so the result is false and the
// outputs are not touched.
bool PassOfIndex(int32_t passIndex, int32_t* entry, int32_t* pass) {
    if (passIndex < 0) return false;
    const int32_t n = GetCutConditionCount(GetCutConditionType());
    int32_t start = 0;
    for (int32_t i = 0; i < n && i < kMaxListEntries; ++i) {
        if (passIndex < start + repeatNumber[i]) {
            *entry = i;
            *pass = passIndex - start;
            return true;
        }
        start += repeatNumber[i];
    }
    return false;
}

}  // namespace toolsetup

using namespace toolsetup;

namespace {

// The results of RunMediaMakeDialog that lead to a change; the add and edit buttons treat others
// as a cancel, and editing accepts only this first one.
constexpr int32_t kMediaMakeOK = 3;
constexpr int32_t kMediaMakeMilling = 4;

int16_t Type() { return GetCutConditionType(); }

// The list's limit, said once per attempt.
void SayListFull() {
    char text[300] = {};
    std::snprintf(text, sizeof text, Tag2Msg("<kMediaListFullMsg>"), static_cast<int>(kMaxListEntries));
    if (sAIUser && sAIUser->ErrorAlert) sAIUser->ErrorAlert(text);
}

ADMListRef MediaList(ADMDialogRef d) {
    ADMItemRef item = Item(d, kListItem);
    return item ? sADMItem->GetList(item) : nullptr;
}

// The old selection is cleared before the range check, so an index outside the list leaves nothing
// selected. DeleteNotifyProc relies on this after removing the last entry.
void SelectEntry(ADMListRef list, int32_t index) {
    if (!list) return;
    if (ADMEntryRef active = sADMList->GetActiveEntry(list)) sADMEntry->Select(active, false);
    if (index < 0 || index >= sADMList->NumberOfEntries(list)) return;
    sADMEntry->Select(sADMList->IndexEntry(list, index), true);
}

// After a new selection: first pass, scroll bar at 0, the entry shown.
void ShowSelection(ADMDialogRef d) {
    showNextPreBottom = 0;
    if (ADMItemRef bar = Item(d, kScrollbarItem)) sADMItem->SetIntValue(bar, 0);
    ShowToolCondition(d, ActiveEntry(d));
}

// The dialog's own text of a tag its layout shares with other dialogs.
const char* SectionText(const char* tag) {
    // A text of this dialog's own section wins; only when there is none does the shared layout
    // text apply.
    for (int32_t i = 0; g && g->LanguageTable && i < g->LanguageCount; ++i) {
        const LanguageLine& e = g->LanguageTable[i];
        if (std::strcmp(e.Section, kSection) == 0 && std::strcmp(e.Tag, tag) == 0) return e.Text;
    }
    return LayoutText(tag);
}

// Asks only on a favorite model; on others the edit goes ahead without a question.
bool ConfirmFavoriteEdit() { return !IsModelFavorite() || Caution4(kFavoriteMediaCautionMsg); }

void KTMediaListDrawProc(ADMEntryRef entry, ADMDrawerRef drawer) {
    ADMRect r{};
    sADMEntry->GetLocalRect(entry, &r);
    const bool active = sADMEntry->IsActive(entry) || sADMEntry->IsSelected(entry);
    sADMDrawer->SetADMColor(drawer, active ? 2 : 1);
    sADMDrawer->FillRect(drawer, &r);
    sADMDrawer->SetADMColor(drawer, active ? 3 : 0);
    char name[257] = {};
    // The name is fetched from the document at each drawing, so a rename needs only a redraw and
    // no change to the entry.
    GetCutConditionName(Type(), sADMEntry->GetIndex(entry), name, sizeof name);
    const double s = ToolkitScaleFactor();
    // The text area is 320 by 18 units before scaling; at a scale of 1.5 it is 480 by 27.
    const ADMRect text{r.left, r.top, r.left + static_cast<int32_t>(320 * s), r.top + static_cast<int32_t>(18 * s)};
    sADMDrawer->DrawTextLeft(drawer, name, &text);
}

// ---- The default-tool group ------------------------------------------------------------------

bool PreferenceKey(int16_t kind, char* key, std::size_t capacity) {
    // GetConditionFileName leaves the key empty when it cannot build one, and callers then skip
    // that preference.
    GetConditionFileName(Type(), kind, key, capacity);
    return key[0] != '\0';
}

// Reads the preferences into Globals first and then fills the items from there. The items are
// filled even on a model without the group, which is only hidden at the end.
void InitDefaultTool(ADMDialogRef d) {
    const int16_t type = Type();
    const bool decimal = IsModelDecimalSpeed();
    PopupInit(d, 12, g->DefaultToolName[type], 181, true);
    for (int32_t id : {14, 17, 20}) {
        if (ADMItemRef item = Item(d, id)) sADMItem->SetUnits(item, kADMNoUnits);
    }
    ADMItemRef speed = Item(d, 14), press = Item(d, 17), offset = Item(d, 20);
    if (decimal && speed) {
        sADMItem->SetSmallIncrement(speed, 0.1f);
        sADMItem->SetLargeIncrement(speed, 1);
    }
    char key[300] = {};
    if (PreferenceKey(5, key, sizeof key)) GetStringPreference(key, g->DefaultToolName[type]);
    // The same key serves both kinds of speed: a decimal model reads and writes a float kept in
    // its own global, the others an integer.
    if (PreferenceKey(6, key, sizeof key)) {
        if (decimal) GetFloatPreference(key, g->DefaultKTJToolSpeed[type]);
        else GetIntegerPreference(key, g->DefaultToolSpeed[type]);
    }
    if (PreferenceKey(7, key, sizeof key)) GetIntegerPreference(key, g->DefaultToolPress[type]);
    if (PreferenceKey(8, key, sizeof key)) GetFloatPreference(key, g->DefaultToolOffset[type]);
    // The popup was built before the preference was read, so the tool is selected again by the
    // name now in Globals.
    SelectPopupText(d, 12, g->DefaultToolName[type]);
    if (speed) {
        if (decimal) {
            // Precision and range are set before the value, so that the value is entered under
            // this model's limits and not those the item had before.
            sADMItem->SetPrecision(speed, 1);
            sADMItem->SetMinFloatValue(speed, g->Model.SpeedMin);
            sADMItem->SetMaxFloatValue(speed, g->Model.SpeedMax);
            sADMItem->SetFloatValue(speed, GetDefaultKTJToolSpeed());
        } else {
            sADMItem->SetPrecision(speed, 0);
            sADMItem->SetMinIntValue(speed, static_cast<int32_t>(g->Model.SpeedMin));
            sADMItem->SetMaxIntValue(speed, static_cast<int32_t>(g->Model.SpeedMax));
            sADMItem->SetIntValue(speed, GetDefaultToolSpeed());
        }
    }
    if (press) {
        sADMItem->SetPrecision(press, 0);
        sADMItem->SetMinIntValue(press, static_cast<int32_t>(g->Model.PressMin));
        sADMItem->SetMaxIntValue(press, static_cast<int32_t>(g->Model.PressMax));
        sADMItem->SetIntValue(press, GetDefaultToolPress());
    }
    if (offset) {
        sADMItem->SetPrecision(offset, 2);
        sADMItem->SetMinFloatValue(offset, 0);
        sADMItem->SetMaxFloatValue(offset, 2.5f);
        sADMItem->SetFloatValue(offset, GetDefaultToolOffset());
    }
    // OK leaves StoreDefaultTool out under the same condition, so the hidden items are never
    // written back.
    if (!IsModelDefaultSet())
        for (int32_t id = 11; id <= 22; ++id) Show(d, id, false);
}

// The group into Globals and the preferences (OK).
void StoreDefaultTool(ADMDialogRef d) {
    const int16_t type = Type();
    const bool decimal = IsModelDecimalSpeed();
    std::string tool = ItemText(d, 12);
    if (tool.size() > 31) tool.resize(31);
    // The setters run first and the preferences are then written from Globals, so what is saved is
    // what the setters left there and not the raw item values. The name is cut to 31 bytes before
    // that.
    QVException(SetDefaultToolName(type, tool.c_str()));
    if (decimal) QVException(SetDefaultKTJToolSpeed(type, sADMItem->GetFloatValue(Item(d, 14))));
    else QVException(SetDefaultToolSpeed(type, sADMItem->GetIntValue(Item(d, 14))));
    QVException(SetDefaultToolPress(type, sADMItem->GetIntValue(Item(d, 17))));
    QVException(SetDefaultToolOffset(type, sADMItem->GetFloatValue(Item(d, 20))));
    char key[300] = {};
    if (PreferenceKey(5, key, sizeof key)) QVException(PutStringPreference(key, g->DefaultToolName[type]));
    if (PreferenceKey(6, key, sizeof key)) {
        if (decimal) QVException(PutFloatPreference(key, g->DefaultKTJToolSpeed[type]));
        else QVException(PutIntegerPreference(key, g->DefaultToolSpeed[type]));
    }
    if (PreferenceKey(7, key, sizeof key)) QVException(PutIntegerPreference(key, g->DefaultToolPress[type]));
    if (PreferenceKey(8, key, sizeof key)) QVException(PutFloatPreference(key, g->DefaultToolOffset[type]));
}

// ---- Buttons --------------------------------------------------------------------------------

template <class Body>
void Guarded(ADMItemRef item, ADMNotifierRef notifier, Body&& body) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // The common frame of the buttons: a failing QVException ends the body at that step, and the
    // error comes back here to be shown. A cancel by the user is ended without a message. Steps
    // after the failing one do not run, which is why ending the dialog comes last in OK and
    // Cancel.
    if (int32_t err = QVGuard([&] { body(d); })) {
        if (err != kQVUserCanceledErr) ErrorAlert(err, true);
    }
}

// Leaves out even the default handling, so the items it is attached to do nothing when triggered.
void EmptyNotifyProc(ADMItemRef, ADMNotifierRef) {}

void OKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        // The edits must be in the document before it is written, and the dialog ends only after
        // both files are written. When a write fails, the alert appears and the dialog stays open
        // with everything still in memory.
        Commit(d);
        if (IsModelDefaultSet()) StoreDefaultTool(d);
        QVException(WriteMediaFile(Type()));
        if (IsModelPerforation()) QVException(WritePerfFile());
        ADMEntryRef entry = ActiveEntry(d);
        // The caller gets the selected entry, or -1 when none is selected.
        if (sIndexAddr) *sIndexAddr = entry ? static_cast<int16_t>(sADMEntry->GetIndex(entry)) : -1;
        sADMDialog->EndModal(d, kToolSetupOKItem, false);
    });
}

void CancelNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        // Databases added or deleted while the dialog was open go with the edits.
        if (IsModelCoating()) QVException(RestoreDBFiles());
        // Reading the files again replaces the documents in memory, which drops every uncommitted
        // and committed change. An error keeps the dialog open.
        QVException(ReadMediaFile(Type()));
        if (IsModelPerforation()) QVException(ReadPerfFile());
        sADMDialog->EndModal(d, kToolSetupCancelItem, true);
    });
}

// The proposed name of a new condition: the first numbered default name no condition has.
void ProposeName(char* out, std::size_t capacity) {
    const int16_t type = Type();
    const int32_t count = GetCutConditionCount(type);
    // Among count + 1 different names at least one is free, so the loop needs to go no further.
    // With two conditions already using numbers 1 and 2, the third try is proposed. An index of
    // count or more means that no condition has the name.
    for (int32_t n = 1; n <= count + 1; ++n) {
        std::snprintf(out, capacity, Tag2Msg("<kDefaultMedia>"), static_cast<int>(n));
        if (GetIndexFromCutConditionName(type, out) >= count) return;
    }
}

void AddNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        Commit(d);
        const int16_t type = Type();
        const int32_t count = GetCutConditionCount(type);
        // Checked before the name dialog opens, so that the user does not enter a name for a
        // condition the list cannot take.
        if (count >= kMaxListEntries) {
            SayListFull();
            return;
        }
        ProposeName(mediaName, sizeof mediaName);
        sAddButtonClicked = 0;
        const int32_t result = RunMediaMakeDialog(mediaName, sizeof mediaName, false);
        // The new condition goes in at index count, behind the existing ones, which is why the
        // last entry is selected below.
        if (result == kMediaMakeOK) QVException(AddConditionItemValue(type, count, 0, mediaName));
        else if (result == kMediaMakeMilling) QVException(AddConditionForMilling(type, count, mediaName));
        else return;
        ADMListRef list = MediaList(d);
        QVException(UpdateMediaList(list));
        SelectEntry(list, sADMList->NumberOfEntries(list) - 1);
        ShowSelection(d);
        ChangeButtonEnable(list);
    });
}

void EditNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        ADMEntryRef entry = ActiveEntry(d);
        if (!entry || !g->ConditionEditAllowed) return;
        if (!ConfirmFavoriteEdit()) return;
        const int16_t type = Type();
        const int32_t index = sADMEntry->GetIndex(entry);
        // Committed before the name dialog, because ShowSelection reloads the grid from the
        // document afterwards.
        Commit(d);
        GetCutConditionName(type, index, mediaName, sizeof mediaName);
        sAddButtonClicked = 1;
        if (RunMediaMakeDialog(mediaName, sizeof mediaName, true) != kMediaMakeOK) return;
        QVException(SetCutConditionName(type, index, mediaName));
        ADMItemRef box = Item(d, kListItem);
        ADMRect r{};
        sADMItem->GetBoundsRect(box, &r);
        sADMItem->SetBoundsRect(box, &r);
        // The list is not rebuilt, since the number of entries and their passes are unchanged;
        // redrawing the box is enough to show the new name.
        sADMItem->Invalidate(box);
        ShowSelection(d);
    });
}

void DeleteNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        ADMEntryRef entry = ActiveEntry(d);
        // No Commit here, unlike the other buttons: the values in the grid belong to the condition
        // being deleted.
        if (!entry || !g->ConditionEditAllowed) return;
        if (!ConfirmFavoriteEdit()) return;
        ADMItemRef box = Item(d, kListItem);
        ADMItemRef bar = sADMItem->GetChildItem(box, 1);
        // The child item may be the box itself, and its value must not be taken for a scroll
        // position.
        const bool hasBar = bar && bar != box;
        const int32_t scroll = hasBar ? sADMItem->GetIntValue(bar) : 0;
        const int32_t scrollMax = hasBar ? sADMItem->GetMaxIntValue(bar) : 0;
        const int32_t index = sADMEntry->GetIndex(entry);
        QVException(DeleteCondition(Type(), index, 0));
        ADMListRef list = MediaList(d);
        QVException(UpdateMediaList(list));
        // The same index now holds the condition that followed. After deleting the last of three,
        // index 2 is outside the two that remain and nothing is selected.
        SelectEntry(list, index);
        // Rebuilding the list loses the scroll position. It is put back only if it was above the
        // old end: with a maximum of 5, position 3 is restored but 5 is not, since the list has
        // become shorter.
        if (hasBar && scroll < scrollMax) sADMItem->SetIntValue(bar, scroll);
        ShowSelection(d);
        ChangeButtonEnable(list);
    });
}

void CopyNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        ADMEntryRef entry = ActiveEntry(d);
        if (!entry) return;
        const int16_t type = Type();
        if (GetCutConditionCount(type) >= kMaxListEntries) {
            SayListFull();
            return;
        }
        // The copy is taken from the document, so the edits in the grid must be there first. The
        // limit is checked before this, and a full list changes nothing.
        Commit(d);
        const int32_t index = sADMEntry->GetIndex(entry);
        QVException(CopyNodeInfo(type, index, 0, 1));
        ADMListRef list = MediaList(d);
        QVException(UpdateMediaList(list));
        // The copy stands directly behind its original and becomes the selection.
        SelectEntry(list, index + 1);
        ShowSelection(d);
        ChangeButtonEnable(list);
    });
}

void SortNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        Commit(d);
        QVException(SortCondition(Type()));
        ADMListRef list = MediaList(d);
        QVException(UpdateMediaList(list));
        // Sorting moves conditions to other indexes, so the old index would point to a different
        // one; the first entry is chosen instead.
        SelectEntry(list, 0);
        ShowSelection(d);
        ChangeButtonEnable(list);
    });
}

// Keeps a second import from starting while the first one's file dialog is open. Guarded comes
// back on errors too, so the flag is cleared on each way out.
bool gImportRunning = false;

void ImportNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (gImportRunning) return;
    gImportRunning = true;
    Guarded(item, notifier, [](ADMDialogRef d) {
        ADMEntryRef entry = ActiveEntry(d);
        const bool wasActive = entry != nullptr;
        const int32_t index = entry ? sADMEntry->GetIndex(entry) : 0;
        // The chosen shape and its values are noted before the import, because the shape popup is
        // built again afterwards. The index stays -1 when no shape was chosen or its values could
        // not be read.
        int32_t perfIndex = -1;
        PerfLineParams perfParams;
        if (IsModelPerforation()) {
            ADMListRef perf = sADMItem->GetList(Item(d, kPerfPopupItem));
            if (ADMEntryRef chosen = perf ? sADMList->GetActiveEntry(perf) : nullptr) {
                DOMElement root = nullptr;
                if (g->PerfDoc && g->PerfDoc->GetDocumentElement(&root) == 0 &&
                    GetPerfConditionItem(root, sADMEntry->GetIndex(chosen), &perfParams) == 0)
                    perfIndex = sADMEntry->GetIndex(chosen);
            }
        }
        Commit(d);
        char path[kPathSize] = {};
        // Cancelling the file dialog leaves the document alone except for the edits committed just
        // before.
        if (!GetFileDialog(d, Tag2Msg("<kSelectImportFile>"), path, sizeof path, 0)) return;
        const int16_t type = Type();
        // Import and validation both have to be finished before the list is rebuilt, since the
        // entries and their pass counts are taken from the resulting document.
        QVException(ImportDOMTree(type, path));
        QVException(ValidateDOMTree(false));
        ADMListRef list = MediaList(d);
        QVException(UpdateMediaList(list));
        if (IsModelPerforation()) {
            // Shapes the imported conditions use that the list lacks are added to it.
            const int32_t count = GetCutConditionCount(type);
            for (int32_t n = 0; n < count; ++n) {
                uint8_t on = 0;
                PerfLineParams params;
                if (GetPerfCutConditionItemValue(type, n, 0, 62, &on, &params.lineType, &params.a, &params.b,
                                                 &params.spacing) != 0)
                    continue;
                // New shapes are appended, so the index noted above still means the same shape.
                // When two imported conditions share an unknown shape, the first adds it and the
                // second already finds it.
                if (FindSamePerfCondition(params) < 0) QVException(AddPerfCondition(GetPerfInfoCount(), params));
            }
            PerfLineTypePopupInit(d, perfIndex, perfIndex >= 0 ? &perfParams : nullptr);
        }
        // The same position is selected again, whatever condition now stands there; if the list
        // has become too short, nothing is selected.
        if (wasActive) SelectEntry(list, index);
        ShowSelection(d);
        ChangeButtonEnable(list);
    });
    gImportRunning = false;
}

void ExportNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        // The export is written from the document in memory, so the edits in the grid are included
        // even though the user's own file has not been written yet.
        Commit(d);
        char name[300] = {}, path[kPathSize] = {};
        GetConditionFileName(Type(), 2, name, sizeof name);
        if (!PutFileDialog(nullptr, Tag2Msg("<kSelectExportFile>"), name, path, sizeof path)) return;
        QVException(WriteDOMTree2XMLFile(Type(), path));
    });
}

void TestPlotNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        // The plot is given only the condition's name, so the edited values must already be in the
        // document.
        Commit(d);
        ADMEntryRef entry = ActiveEntry(d);
        if (!entry) return;
        char name[257] = {};
        GetCutConditionName(Type(), sADMEntry->GetIndex(entry), name, sizeof name);
        TestPlot(name);
    });
}

void DBManagementNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef d) {
        // The list is rebuilt without a selection afterwards, so this is the last chance to keep
        // the edits in the grid.
        Commit(d);
        DBManagement();
        // Conditions may have gone with a database: nothing is chosen afterwards.
        ADMListRef list = MediaList(d);
        QVException(UpdateMediaList(list));
        ChangeButtonEnable(list);
    });
}

void MachineInfoNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [](ADMDialogRef) { MachineInfoDlg(); });
}

void HelpNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    Guarded(item, notifier, [item](ADMDialogRef) {
        // The help items share this proc and are told apart by ID; for 188 the page also depends
        // on the work origin setting.
        switch (sADMItem->GetID(item)) {
            case 186: HelpDialog(35); break;
            case 187: HelpDialog(36); break;
            case 188: HelpDialog(IsGlobalValueWorkTopZOrigin() ? 49 : 48); break;
            case 195: Caution3(kKTWVCutZCautionMsg); break;
            default: break;
        }
    });
}

// ---- The list ------------------------------------------------------------------------------

void MediaListNotifyProc(ADMEntryRef entry, ADMNotifierRef notifier) {
    if (entry) sADMEntry->DefaultNotify(entry, notifier);
    ADMListRef list = entry ? sADMEntry->GetList(entry) : nullptr;
    ADMItemRef box = list ? sADMList->GetItem(list) : nullptr;
    ADMDialogRef d = box ? sADMItem->GetDialog(box) : nullptr;
    if (!d) return;
    const int16_t action = sItemClickAction;
    // Cleared at once, so that a later notification that did not come from a click is handled as a
    // plain selection change.
    sItemClickAction = 0;
    if (int32_t err = QVGuard([&] {
            if (action != 2) {
                ShowSelection(d);
                if (IsModelPerforation() && Type() != kKTWCutType) UpdateBothSideCheckboxEnableFromPerfCut(d);
            }
            // Goes through the edit button's proc, so its own checks and error handling apply as
            // if the button had been pressed.
            if (action == 2 && g->ConditionEditAllowed) Notify(d, 176);
            ChangeButtonEnable(list);
        }))
        ErrorAlert(err, true);
}

ADMBoolean MediaListTrackProc(ADMEntryRef entry, ADMTrackerRef tracker) {
    ADMListRef list = sADMEntry->GetList(entry);
    ADMItemRef box = list ? sADMList->GetItem(list) : nullptr;
    ADMDialogRef d = box ? sADMItem->GetDialog(box) : nullptr;
    // This click skips the default tracking and goes straight to the notification, which opens the
    // edit dialog; returning false tells the toolkit that the tracking did not end in a choice.
    if (sADMTracker->GetModifiers(tracker) & 0x800) {
        sItemClickAction = 2;
        MediaListNotifyProc(entry, nullptr);
        return false;
    }
    sItemClickAction = 1;
    // The default tracking moves the selection, so the edits are stored while the old entry is
    // still the active one.
    if (d) Commit(d);
    const ADMBoolean done = sADMEntry->DefaultTrack(entry, tracker);
    // Without a completed choice no notification uses the action up, so it is taken back here.
    if (!done) sItemClickAction = 0;
    return done;
}

void ListBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ChangeButtonEnable(sADMItem->GetList(item));
}

}  // namespace

// ---- Interfaces ------------------------------------------------------------------------------

void GetConditionFileName(int16_t type, int16_t kind, char* out, std::size_t capacity) {
    // Builds the names of both the export file and the preference keys by putting an ending after
    // the machine's condition name: a name "X" with kind 5 gives "XDefaultTool". An unknown kind
    // or an empty machine name leaves the output empty.
    if (!out || capacity == 0) return;
    out[0] = '\0';
    const char* ending = nullptr;
    switch (kind) {
        case 2: ending = "CutCondition.xml"; break;
        case 4: ending = "CutConditionList"; break;
        case 5: ending = "DefaultTool"; break;
        case 6: ending = "DefaultSpeed"; break;
        case 7: ending = "DefaultPress"; break;
        case 8: ending = "DefaultOffset"; break;
        default: return;
    }
    char name[kTextSize] = {};
    GetMachineConditionName(type, name, sizeof name);
    if (!name[0]) return;
    const int n = std::snprintf(out, capacity, "%s%s", name, ending);
    // snprintf returns the full length needed, so a result of capacity or more means the name was
    // cut. A cut name could be the same for two kinds, so it is dropped altogether.
    if (n < 0 || static_cast<std::size_t>(n) >= capacity) out[0] = '\0';
}

// The running index of an entry's first pass, counted over all conditions. With counts 2, 3 and 1,
// entry 2 starts at 5. A negative index comes back unchanged, so "none" stays "none".
int32_t countsIndexPlace(int32_t entryIndex) {
    if (entryIndex < 0) return entryIndex;
    int32_t sum = 0;
    for (int32_t i = 0; i < entryIndex && i < kMaxListEntries; ++i) sum += repeatNumber[i];
    return sum;
}

void UpdateRepeatInfo(ADMListRef list) {
    if (!list) return;
    for (int32_t i = 0; i < sADMList->NumberOfEntries(list) && i < kMaxListEntries; ++i) {
        char text[32] = {};
        // The text is a data field for EntryPassCount and is not shown, because
        // KTMediaListDrawProc draws the name instead.
        std::snprintf(text, sizeof text, "%d,%d", 0, static_cast<int>(repeatNumber[i]));
        sADMEntry->SetText(sADMList->IndexEntry(list, i), text);
    }
}

// Rebuilds all entries from the document and refreshes repeatNumber with them. The selection is
// lost, so callers select an entry again if they want one and then call ChangeButtonEnable.
int32_t UpdateMediaList(ADMListRef list) {
    if (!list) return 0;
    sADMList->SetDrawProc(list, nullptr);
    for (int32_t i = sADMList->NumberOfEntries(list) - 1; i >= 0; --i) sADMList->RemoveEntry(list, i);
    const int16_t type = Type();
    int32_t count = GetCutConditionCount(type);
    if (count > kMaxListEntries) {
        SayListFull();
        // Only the local count is lowered: conditions beyond the limit stay in the document but
        // get no entry.
        count = kMaxListEntries;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t passes = GetRepeatCount(type, i);
        // A failed count (negative) is stored as 0, and larger ones are cut to kMaxPasses, so the
        // sums over this array cannot run backwards.
        repeatNumber[i] = static_cast<int16_t>(passes < 0 ? 0 : passes > kMaxPasses ? kMaxPasses : passes);
        ADMEntryRef entry = sADMList->InsertEntry(list, i);
        if (entry) sADMEntry->SetID(entry, i + 1);
    }
    UpdateRepeatInfo(list);
    // Attached once the entries exist: drawing the rows on every insertion grows with the square of the list.
    sADMList->SetDrawProc(list, KTMediaListDrawProc);
    return 0;
}

int32_t DeleteMediaEntry(ADMEntryRef entry) {
    if (!entry) return 0;
    ADMListRef list = sADMEntry->GetList(entry);
    sADMList->RemoveEntry(list, sADMEntry->GetIndex(entry));
    UpdateRepeatInfo(list);
    return 0;
}

void ChangeButtonEnable(ADMListRef list) {
    ADMItemRef box = list ? sADMList->GetItem(list) : nullptr;
    ADMDialogRef d = box ? sADMItem->GetDialog(box) : nullptr;
    if (!d) return;
    const bool active = sADMList->GetActiveEntry(list) != nullptr;
    // Without a selection the grid and its extra items are hidden. The other case shows nothing
    // here; after a selection that is left to ShowToolCondition, which callers run first.
    if (!active) {
        Show(d, kScrollbarItem, false);
        for (int16_t c = 1; c <= 3; ++c) SwitchShowHide(d, c, false);
        for (int32_t id = 170; id <= 173; ++id) Show(d, id, false);
        for (int32_t id = 189; id <= 195; ++id) Show(d, id, false);
    }
    // Editing and deleting need both a selection and permission to edit, the same tests their
    // procs make. Copying needs only the selection.
    Enable(d, 176, active && g->ConditionEditAllowed);
    Enable(d, 178, active && g->ConditionEditAllowed);
    Enable(d, 179, active);
    if (Visible(d, 183)) Enable(d, 183, active);
}

int32_t ToolSetupDialog(int16_t* conditionIndex) {
    if (!g || !sADMDialog || !sADMDialog->Modal) return kQVFunctionNotSupportErr;
    // Stands in for a null argument, so the init proc and OK have a valid address to use. The -1
    // opens the dialog with nothing selected, and the local lives until Modal returns.
    int16_t fallback = -1;
    const int32_t result =
        sADMDialog->Modal(g->PluginRef, "Trevani Tool Setup Dialog", kToolSetupDialogID, 0, ToolDlgInitProc,
                          reinterpret_cast<ADMUserData>(conditionIndex ? conditionIndex : &fallback), 0);
    if (result == kToolSetupOKItem) return 0;
    // Ended without OK or Cancel (it could not run): whatever changed in memory goes, as with Cancel.
    if (result != kToolSetupCancelItem) {
        if (IsModelCoating()) RestoreDBFiles();
        ReadMediaFile(GetCutConditionType());
        if (IsModelPerforation()) ReadPerfFile();
    }
    return kQVUserCanceledErr;
}

ADMErr ToolDlgInitProc(ADMDialogRef d) {
    // These variables are static and still hold the state of the last time the dialog was open, so
    // they are reset before anything is built.
    sIndexAddr = static_cast<int16_t*>(sADMDialog->GetUserData(d));
    showNextPreBottom = 0;
    sItemClickAction = 0;
    enableSpinEdit = true;
    const int32_t err = QVGuard([&] {
        const int16_t type = Type();
        if (IsModelCoating()) {
            // The snapshot that Cancel puts back, then the shipped databases.
            QVException(BackupDBFiles());
            // Checked only against databases that loaded: against none every condition would go.
            if (const int32_t e = ReadCoatingDB()) ErrorAlert(e, false);
            else QVException(ValidateDOMTree(true));
        }
        MakeDialog(d, kToolSetupLayout);
        Show(d, 1, false);
        const double s = ToolkitScaleFactor();
        const std::pair<int32_t, const char*> ownTexts[] = {
            {176, "<kEditButton>"}, {179, "<kCountText>"}, {180, "<kPPSortCheckBox>"}, {11, "<kToolText>"},
            {13, "<kSpeedText>"},   {16, "<kPressText>"},  {19, "<kOffsetText>"}};
        // Made again with their own texts: a shared text may have needed the small font.
        for (const auto& [id, tag] : ownTexts) {
            // Looks for the item's record in the layout, which ends with an itemID of -1, to reuse
            // its type, place and fitting.
            for (const DialogItemRecord* rec = sDialogItemList[kToolSetupLayout]; rec && rec->itemID != -1; ++rec) {
                if (rec->itemID != id) continue;
                // The replacement is created under the same ID. This must happen before the procs
                // are attached further down, since a proc set on the old item would go with it.
                if (ADMItemRef old = Item(d, id)) sADMItem->Destroy(old);
                const ADMRect r{static_cast<int32_t>(rec->x * s), static_cast<int32_t>(rec->y * s),
                                static_cast<int32_t>((rec->x + rec->width) * s),
                                static_cast<int32_t>((rec->y + rec->height) * s)};
                ToolkitSetTextAlignmentHint(rec->value >= 0 && rec->value <= 2 ? rec->value : 0);
                ADMItemRef item = sADMDialog->CreateItem(d, id, rec->itemType, &r, nullptr, nullptr, 0);
                // The hint applies to items created after it is set, so it is put back to 0 before
                // other items are made.
                ToolkitSetTextAlignmentHint(0);
                if (!item) break;
                sADMItem->SetBoundsRect(item, &r);
                sADMItem->SetText(item, SectionText(tag));
                sADMItem->SetJustify(item, rec->value);
                AdjustBounds(item, rec->itemType, rec->fitOption);
                break;
            }
        }
        ADMItemRef box = Item(d, kListItem);
        ADMListRef list = MediaList(d);
        if (box) {
            ADMRect r{};
            sADMItem->GetBoundsRect(box, &r);
            const int32_t row = static_cast<int32_t>(19 * s);
            // Fits the box to whole rows so that no row is cut. At scale 1 a height of 200 holds
            // ten rows of 19, giving 190 + 6 - 2 = 194. A row height of 0 would divide by zero and
            // keeps the old height instead.
            const int32_t h =
                row > 0 ? ((r.bottom - r.top) / row) * row + static_cast<int32_t>(6 * s) : r.bottom - r.top;
            r.bottom = r.top + h - 2;
            sADMItem->SetBoundsRect(box, &r);
        }
        QVException(UpdateMediaList(list));
        InitDefaultTool(d);
        if (ADMItemRef bar = Item(d, kScrollbarItem)) {
            sADMItem->SetMinIntValue(bar, 0);
            sADMItem->SetMaxIntValue(bar, 0);
            sADMItem->SetSmallIncrement(bar, 1);
            sADMItem->SetLargeIncrement(bar, 1);
        }
        MakeListItem(d);
        MakeDialog(d, kToolSetupGridLayout);
        MakeDialog(d, kToolSetupPictureLayout);
        for (int32_t id : {186, 187, 188}) {
            if (ADMItemRef help = Item(d, id)) {
                sADMItem->SetPictureID(help, 468);
                sADMItem->SetSelectedPictureID(help, 469);
            }
        }
        Show(d, 188, false);
        Show(d, 195, false);
        if (type == kKTWCutType) {
            MoveItem(Item(d, 186), static_cast<int32_t>(200 * s));
            MoveItem(Item(d, 187), static_cast<int32_t>(200 * s));
        }
        if (type == kKTWPType || type == kKTWCutType) {
            Show(d, 188, true);
            if (type == kKTWPType) MoveItem(Item(d, 188), static_cast<int32_t>(40 * s));
        }
        // IDs the layout did not create are passed over, so the list below need not depend on the
        // model.
        auto set = [&](int32_t id, ADMItemNotifyProc proc) {
            if (ADMItemRef item = Item(d, id)) sADMItem->SetNotifyProc(item, proc);
        };
        set(1, EmptyNotifyProc);
        set(2, EmptyNotifyProc);
        set(174, OKNotifyProc);
        set(175, CancelNotifyProc);
        set(176, EditNotifyProc);
        set(177, AddNotifyProc);
        set(178, DeleteNotifyProc);
        set(179, CopyNotifyProc);
        set(180, SortNotifyProc);
        set(181, ImportNotifyProc);
        set(182, ExportNotifyProc);
        set(183, TestPlotNotifyProc);
        set(184, DBManagementNotifyProc);
        set(185, MachineInfoNotifyProc);
        set(kListItem, ListBoxNotifyProc);
        for (int32_t id : {83, 111, 139, 84, 112, 140}) set(id, ClickPlusMinusNotifyProc);
        set(kScrollbarItem, MediaScrollbarNotifyProc);
        for (int32_t id : {186, 187, 188, 195}) set(id, HelpNotifyProc);
        if (list) {
            sADMList->SetNotifyProc(list, MediaListNotifyProc);
            sADMList->SetTrackProc(list, MediaListTrackProc);
        }
        AttachGridProcs(d);
        const bool milling = IsModelMiling();
        // On a milling model exactly one of 168 and 169 is shown: 169 for kKTWPType without the
        // work top origin, 168 in the other cases. Other models show neither.
        Show(d, 168, milling && (type != kKTWPType || IsGlobalValueWorkTopZOrigin()));
        Show(d, 169, milling && type == kKTWPType && !IsGlobalValueWorkTopZOrigin());
        for (int32_t id = 170; id <= 173; ++id) Show(d, id, false);
        for (int32_t id = 189; id <= 194; ++id) Show(d, id, false);
        const bool bothSides = IsModelAvailableBothSideCut();
        Show(d, 186, bothSides);
        Show(d, 187, bothSides);
        Show(d, 183, IsModelCoating());
        Show(d, 184, IsModelCoating());
        Show(d, 185, IsGlobalValueZRL3c());
        // Its place is inside the default-tool group; with the group shown it goes below the perforation frame,
        // and on a coating model below the coating buttons that share its place.
        if (IsModelDefaultSet()) MoveItem(Item(d, 185), static_cast<int32_t>(340 * s));
        else if (IsModelCoating()) MoveItem(Item(d, 185), static_cast<int32_t>(50 * s));
        Enable(d, 185, IsGlobalValueLANPortType());
        if (IsModelPerforation()) {
            set(kPerfPopupItem, PerfLineTypePopupNotifyProc);
            set(26, ClickPerfSettingNotifyProc);
            PerfLineTypePopupInit(d, -1, nullptr);
        } else {
            for (int32_t id = 23; id <= 27; ++id) Show(d, id, false);
        }
        // The hidden item 1 stays the default: OK ends the dialog only once the file is written.
        // Escape and the close box go through Cancel, which reads the file back.
        sADMDialog->SetCancelItemID(d, kToolSetupCancelItem);
        const int16_t index = sIndexAddr ? *sIndexAddr : -1;
        // The caller's index may be out of date, so one outside the present list is handled like
        // -1 and the dialog opens without a condition.
        if (index >= 0 && list && index < sADMList->NumberOfEntries(list)) {
            SelectEntry(list, index);
            ShowSelection(d);
            if (IsModelPerforation() && type != kKTWCutType) UpdateBothSideCheckboxEnableFromPerfCut(d);
        } else {
            ShowToolCondition(d, nullptr);
        }
        // Comes after the selection, because it reads the active entry to decide what is enabled
        // and hidden.
        ChangeButtonEnable(list);
    });
    if (err) ErrorAlert(err, true);
    // The error has been shown at this point; returning it tells the toolkit that the dialog could
    // not be set up.
    return err;
}
