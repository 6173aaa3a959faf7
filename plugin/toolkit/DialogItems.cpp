/*
 * Thin wrappers over the dialog, item, list and entry suites that hold no state of their own. The
 * functions that take an id resolve it through Item and call the suite only on what it returns;
 * ActiveText starts from an item already found, and RulerUnits asks the document suite. The dialog
 * suites must be acquired before use, since only the document suite's pointer is tested here.
 */
#include "toolkit/DialogItems.h"

#include "core/HostSuites.h"
#include "toolkit/WxSuites.h"

#include <AIDocument.h>

namespace dlgitem {

ADMItemRef Item(ADMDialogRef dialog, int32_t id) { return dialog ? sADMDialog->GetItem(dialog, id) : nullptr; }

bool Checked(ADMDialogRef dialog, int32_t id) {
    ADMItemRef item = Item(dialog, id);
    return item && sADMItem->GetBooleanValue(item);
}

void SetChecked(ADMDialogRef dialog, int32_t id, bool on) {
    if (ADMItemRef item = Item(dialog, id)) sADMItem->SetBooleanValue(item, on);
}

void SetNotify(ADMDialogRef dialog, int32_t id, ADMItemNotifyProc proc) {
    if (ADMItemRef item = Item(dialog, id)) sADMItem->SetNotifyProc(item, proc);
}

void UserChanged(ADMDialogRef dialog, int32_t id) {
    if (ADMItemRef item = Item(dialog, id)) sADMItem->SendNotify(item, kADMUserChangedNotifier);
}

std::string ActiveText(ADMItemRef item) {
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    if (!entry) return {};
    char text[256] = {};
    sADMEntry->GetText(entry, text, sizeof text);
    return text;
}

int32_t RulerUnits() {
    // Starting at points means a missing suite, or a call that leaves units alone, ends in the
    // default case.
    int16_t units = kPointsUnits;
    if (sAIDocument && sAIDocument->GetDocumentRulerUnits) sAIDocument->GetDocumentRulerUnits(&units);
    switch (units) {
        case kInchesUnits: return kADMInchUnits;
        case kCentimetersUnits: return kADMCentimeterUnits;
        case kMillimetersUnits: return kADMMillimeterUnits;
        default: return kADMPointUnits;
    }
}

void SetSpin(ADMDialogRef dialog, int32_t id, int32_t units, float lo, float hi, float value) {
    ADMItemRef item = Item(dialog, id);
    if (!item) return;
    sADMItem->SetUnits(item, units);
    sADMItem->SetMinFloatValue(item, lo);
    sADMItem->SetMaxFloatValue(item, hi);
    // Set last, so that value meets the new range and not the item's earlier one.
    sADMItem->SetFloatValue(item, value);
}

}  // namespace dlgitem
