// The media make dialog: names a new condition or renames one. The name is
// at most 64 bytes, cut on a character boundary; a changed name must be new
// among the conditions of the current type.
#include "toolsetup/ToolSetupInternal.h"

#include "conditions/ConditionDocuments.h"
#include "toolsetup/MakeConditionDialog.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxADMDialog.h"
#include "core/SystemText.h"

#include <AIUser.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace toolsetup;

namespace {

// Runs a modal editor over a name buffer that the caller owns. RunMediaMakeDialog leaves the
// buffer, its capacity and the mode in file variables, where the init and OK procedures find them,
// so one run has to end before the next begins. The OK procedure serves items 3 and 4 alike: it
// cuts and checks the name, writes it back and ends the dialog with the ID of the item, after
// MakeCondition in the case of item 4.
constexpr int32_t kNameItem = 5;
constexpr int32_t kMakeConditionItem = 4;

// The name the dialog edits and its capacity, for the dialog's run.
char* gName = nullptr;
std::size_t gCapacity = 0;
bool gEditing = false;

// The longest prefix of text of at most limit bytes that ends on a character boundary.
std::string CutName(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // With a limit of 64, one single-byte character followed by 32 two-byte ones makes 65 bytes; a
    // cut at 64 would split the last character, so 63 bytes remain.
    return text.substr(0, CharBoundaryPrefix(text.c_str(), limit, SystemEncodingForLanguage(CurrentUILanguage())));
}

void CancelProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (IsUserChange(notifier)) sADMDialog->EndModal(sADMItem->GetDialog(item), 2, true);
}

}  // namespace

void MediaMakeOKNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!IsUserChange(notifier)) {
        sADMItem->DefaultNotify(item, notifier);
        return;
    }
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t id = sADMItem->GetID(item);
    const int32_t err = QVGuard([&] {
        ADMItemRef field = Item(d, kNameItem);
        char text[256] = {};
        sADMItem->GetText(field, text, sizeof text);
        const std::string name = CutName(text, kConditionNameLimit);
        sADMItem->SetText(field, name.c_str());
        // An unchanged name skips the check, since a rename would otherwise meet its own entry as
        // a duplicate.
        if (name != (gName ? gName : "")) {
            // The check works on a copy, so what it may write there does not reach the name.
            char checked[kConditionNameLimit + 16] = {};
            std::snprintf(checked, sizeof checked, "%s", name.c_str());
            const int32_t code = CheckCutConditionName(GetCutConditionType(), checked, sizeof checked);
            if (code == kQVMediaNameErr) QVException(kQVMediaNameErr);
            if (code != 0) QVException(kQVOverlapedMediaNameErr);
        }
        sADMItem->DefaultNotify(item, notifier);
        // The caller's buffer changes before MakeCondition runs, so it may differ even when the
        // user cancels afterwards; the return value decides whether to use it.
        if (gName) CopySystemText(gName, gCapacity, name.c_str());
        // Refusing the inner dialog throws past EndModal, and the handler below keeps this dialog
        // open without an alert.
        if (id == kMakeConditionItem && !MakeCondition()) QVException(kQVUserCanceledErr);
        sADMDialog->EndModal(d, id, false);
    });
    if (err) {
        WxRefuseClick(d);
        if (ADMItemRef field = Item(d, kNameItem)) sADMItem->Activate(field, true);
        if (err != kQVUserCanceledErr) ErrorAlert(err, true);
    }
}

ADMErr MediaMakeDlgInitProc(ADMDialogRef d) {
    const int32_t err = QVGuard([&] {
        MakeDialog(d, kMediaMakeLayout);
        Show(d, 1, false);
        ADMItemRef field = Item(d, kNameItem);
        if (field) {
            sADMItem->SetText(field, gName ? gName : "");
            sADMItem->SetMaxTextLength(field, kConditionNameLimit);
        }
        Show(d, kMakeConditionItem, IsGlobalValueZRL3c() && IsModelMiling() && !gEditing);
        if (field) sADMItem->Activate(field, true);
        for (int32_t id : {3, kMakeConditionItem})
            if (ADMItemRef button = Item(d, id)) sADMItem->SetNotifyProc(button, MediaMakeOKNotifyProc);
        if (ADMItemRef cancel = Item(d, 2)) sADMItem->SetNotifyProc(cancel, CancelProc);
        // OK answers Return; a refused name keeps the dialog open (WxRefuseClick).
        sADMDialog->SetDefaultItemID(d, 3);
        sADMDialog->SetCancelItemID(d, 2);
    });
    if (err) ErrorAlert(err, true);
    return err;
}

// Returns 3 or 4 for an accepted name, and 2 for Cancel or when the dialog cannot run.
int32_t RunMediaMakeDialog(char* name, std::size_t capacity, bool editing) {
    if (!g || !sADMDialog || !sADMDialog->Modal) return 2;
    gName = name;
    gCapacity = capacity;
    gEditing = editing;
    const int32_t result = sADMDialog->Modal(g->PluginRef, "Trevani Media Make Dialog", kMediaMakeDialogID, 0,
                                             MediaMakeDlgInitProc, nullptr, 0);
    gName = nullptr;
    return result;
}
