// Perforation settings of the tool setup dialog: the line type popup, its
// picture, the settings button, and the rule that enables the divide-cut box
// of pass 1 from the condition's perforation.
#include "toolsetup/ToolSetupInternal.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/PerfCondition.h"
#include "toolsetup/PerfSetDialog.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/ConditionTypes.h"

#include <AIUser.h>

#include <cstdio>
#include <cstring>

using namespace toolsetup;

namespace {

// Accepts the -1 that ActivePerfIndex gives for no selection, so callers can pass its result
// straight on. The params may be used only after true; a missing document, an unreadable root and
// a failed item read all give false.
bool PerfParamsAt(int32_t index, PerfLineParams* params) {
    DOMElement root = nullptr;
    if (index < 0 || !g || !g->PerfDoc || g->PerfDoc->GetDocumentElement(&root) != 0) return false;
    return GetPerfConditionItem(root, index, params) == 0;
}

// The position in the popup doubles as the index in the perforation document, which holds because
// PerfLineTypePopupInit inserts the items in document order.
int32_t ActivePerfIndex(ADMDialogRef d) {
    ADMItemRef popup = Item(d, kPerfPopupItem);
    ADMListRef list = popup ? sADMItem->GetList(popup) : nullptr;
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    return entry ? sADMEntry->GetIndex(entry) : -1;
}

// Both pictures occupy the same rectangle, so the two conditions must stay opposites: line type 2
// shows item 25, any other shows item 24.
void ShowLinePicture(ADMDialogRef d, int16_t lineType) {
    Show(d, 24, lineType != 2);
    Show(d, 25, lineType == 2);
}

}  // namespace

// Refills the popup and keeps the selection at index only if the document still holds the same
// values there; otherwise the first entry is chosen. With index 3 and five entries, a match keeps
// 3, while changed values or a list shortened to three entries give 0. Null params also give the
// first entry.
void PerfLineTypePopupInit(ADMDialogRef d, int32_t index, const PerfLineParams* params) {
    ADMItemRef popup = Item(d, kPerfPopupItem);
    ADMListRef list = popup ? sADMItem->GetList(popup) : nullptr;
    if (!list) return;
    while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    // A return inside the lambda leaves only the lambda: without a document there is no error, the
    // list stays empty and the count check below ends the procedure.
    const int32_t err = QVGuard([&] {
        DOMElement root = nullptr;
        if (!g || !g->PerfDoc) return;
        QVException(g->PerfDoc->GetDocumentElement(&root));
        const int32_t count = GetPerfInfoCount();
        for (int32_t i = 0; i < count; ++i) {
            PerfLineParams p;
            QVException(GetPerfConditionItem(root, i, &p));
            char name[256] = {};
            QVException(MakePerfSettingName(name, sizeof name, p));
            // Position and ID are both i, the index that PerfParamsAt later reads the item back
            // with.
            ADMEntryRef entry = sADMList->InsertEntry(list, i);
            sADMEntry->SetID(entry, i);
            sADMEntry->SetText(entry, name);
        }
    });
    if (err) {
        ErrorAlert(err, true);
        return;
    }
    const int32_t n = sADMList->NumberOfEntries(list);
    if (n == 0) return;
    int32_t chosen = 0;
    PerfLineParams now;
    // The range and null tests come first, since now is filled only when PerfParamsAt succeeds and
    // params is dereferenced last.
    if (index >= 0 && index < n && params && PerfParamsAt(index, &now) && CompPerfCdn(now, *params)) chosen = index;
    sADMEntry->Select(sADMList->IndexEntry(list, chosen), true);
    Notify(d, kPerfPopupItem);
}

// Writes the chosen perforation into all passes of the active list entry, then switches the
// picture. Without an active entry only the picture changes.
void PerfLineTypePopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    PerfLineParams params;
    const int32_t index = ActivePerfIndex(d);
    if (!PerfParamsAt(index, &params)) return;
    const int32_t err = QVGuard([&] {
        if (ADMEntryRef entry = ActiveEntry(d)) {
            const int16_t type = GetCutConditionType();
            const int32_t n = sADMEntry->GetIndex(entry);
            const int32_t passes = EntryPassCount(entry);
            for (int32_t m = 0; m < passes; ++m) {
                uint8_t on = 0;
                PerfLineParams stored;
                // Of the values read here only the on flag is used again: each pass keeps its own
                // availability while the line type and sizes are replaced.
                GetPerfCutConditionItemValue(type, n, m, 62, &on, &stored.lineType, &stored.a, &stored.b,
                                             &stored.spacing);
                // With on = 1, line type 2, a = 3, b = 1 and spacing 0.5 this gives
                // "Available=1,[2][3][1][0.5]". The sizes a and b are stored as whole numbers, so
                // 2.6 becomes 3, and the spacing keeps one decimal.
                const std::string text =
                    ConditionFormat("Available=%d,[%d][%.0f][%.0f][%.1f]", static_cast<int>(on),
                                    static_cast<int>(params.lineType), params.a, params.b, params.spacing);
                QVException(SetConditionItemValue(type, n, m, 62, text.c_str()));
            }
        }
    });
    ShowLinePicture(d, params.lineType);
    if (err) ErrorAlert(err, true);
}

// The params are copied before the settings dialog opens, because it may change the document; the
// refill compares this copy with what index holds afterwards. An index of -1 stands for no usable
// selection.
void ClickPerfSettingNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    int32_t index = -1;
    PerfLineParams params;
    if (ActiveEntry(d)) {
        index = ActivePerfIndex(d);
        if (!PerfParamsAt(index, &params)) index = -1;
    }
    PerfSetDialog(index);
    PerfLineTypePopupInit(d, index, index >= 0 ? &params : nullptr);
}

// Enables pass 1's box of row 18 only if there is an active entry, its name is not ruled out by
// IsDiableBothSidesCut and, for the flat-bed type, none of its passes uses tool "17" or "27". The
// result is 0 on each path, even when the row or box is absent.
int32_t UpdateBothSideCheckboxEnableFromPerfCut(ADMDialogRef d) {
    const int r = RowOf(18);
    if (r < 0) return 0;
    ADMItemRef box = Item(d, BoxID(r, 1));
    if (!box) return 0;
    bool enable = false;
    if (ADMEntryRef entry = ActiveEntry(d)) {
        char name[257] = {};
        GetCutConditionName(GetCutConditionType(), sADMEntry->GetIndex(entry), name, sizeof name);
        enable = !IsDiableBothSidesCut(name);
        // The flat-bed cutter's V-cut tools rule it out too, in the form this dialog stores them.
        const int16_t type = GetCutConditionType();
        // Having enable in the condition ends the loop at the first excluding tool. A pass whose
        // tool cannot be read is skipped and does not disable the box.
        for (int32_t m = 0; enable && type == kKTWCutType && m < EntryPassCount(entry); ++m) {
            char tool[64] = {};
            if (GetCharConditionItemValue(type, sADMEntry->GetIndex(entry), m, 0, tool, sizeof tool) != 0) continue;
            if (std::strcmp(tool, "17") == 0 || std::strcmp(tool, "27") == 0) enable = false;
        }
    }
    sADMItem->Enable(box, enable);
    // Runs after Enable so that the check-box behaviour works on the box's new state.
    MediaCheckBoxBehavior(box);
    return 0;
}
