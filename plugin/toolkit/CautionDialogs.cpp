// The plug-in's caution, message and help dialogs, built from their layouts.
// The text goes to the dialog as its user value. When no dialog can be
// answered in this run (no display, or nobody and no answers file), the
// same text goes to the host's alert instead, so that it is still seen and
// recorded. Not here: the error alerts and the plain yes/no caution
// (core/ErrorAlert.cpp).
#include "toolkit/CautionDialogs.h"
#include "core/SystemText.h"

#include "core/ErrorAlert.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxSuites.h"

#include <cstdint>
#include <string>

namespace {

// The caution texts are cut to this, as the dialog's text item holds no more.
constexpr std::size_t kCautionTextMax = 512;

// State of the dialog being shown (host main thread only).
bool sShowCancel = true;
bool sCheckBox = false;

std::string TextOfTag(const char* tag) {
    if (!tag) return {};
    std::string text = Tag2Msg(tag);
    if (text.size() >= kCautionTextMax)
        text.resize(
            CharBoundaryPrefix(text.c_str(), kCautionTextMax - 1, SystemEncodingForLanguage(CurrentUILanguage())));
    return text;
}

std::string CautionText(CautionID id) { return TextOfTag(CautionTagOf(id)); }

// The host's yes/no alert in place of a dialog: true for yes.
bool AskHost(const std::string& text) {
    AIBoolean yes = false;
    if (!sAIUser || !sAIUser->YesNoAlert) return false;
    if (sAIUser->YesNoAlert(SystemTextForHost(text.c_str()).c_str(), &yes) != kNoErr) return false;
    return yes;
}

void TellHost(const std::string& text) {
    if (sAIUser && sAIUser->MessageAlert) sAIUser->MessageAlert(SystemTextForHost(text.c_str()).c_str());
}

const char* UserText(ADMDialogRef dialog) { return static_cast<const char*>(sADMDialog->GetUserData(dialog)); }

ADMErr Caution2InitProc(ADMDialogRef dialog) {
    MakeDialog(dialog, 24);
    sADMItem->SetText(sADMDialog->GetItem(dialog, 3), UserText(dialog));
    sADMItem->Show(sADMDialog->GetItem(dialog, 2), sShowCancel);
    ADMItemRef check = sADMDialog->GetItem(dialog, 4);
    sADMItem->SetBooleanValue(check, false);
    sADMItem->SetNotifyProc(check, [](ADMItemRef item, ADMNotifierRef notifier) {
        sADMItem->DefaultNotify(item, notifier);
        if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier))
            sCheckBox = sADMItem->GetBooleanValue(item);
    });
    return 0;
}

ADMErr CautionInitProc(ADMDialogRef dialog) {
    MakeDialog(dialog, 25);
    sADMItem->SetText(sADMDialog->GetItem(dialog, 3), UserText(dialog));
    sADMItem->Show(sADMDialog->GetItem(dialog, 2), sShowCancel);
    return 0;
}

ADMErr NoIconMsgInitProc(ADMDialogRef dialog) {
    MakeDialog(dialog, 26);
    sADMItem->SetText(sADMDialog->GetItem(dialog, 2), UserText(dialog));
    return 0;
}

ADMErr HelpDlgInitProc(ADMDialogRef dialog) {
    MakeDialog(dialog, static_cast<DialogID>(reinterpret_cast<intptr_t>(sADMDialog->GetUserData(dialog))));
    return 0;
}

int32_t RunModal(const char* name, int32_t resource, ADMDialogInitProc init, const void* userValue) {
    if (!sADMDialog || !sADMDialog->Modal) return 0;
    return sADMDialog->Modal(g ? g->PluginRef : nullptr, name, resource, 0, init, const_cast<void*>(userValue), 0);
}

}  // namespace

uint8_t Caution2(int32_t id, uint8_t* showAgain, bool showCancel) {
    return Caution2OfTag(CautionTagOf(id), showAgain, showCancel);
}

uint8_t Caution2OfTag(const char* tag, uint8_t* showAgain, bool showCancel) {
    if (showAgain) *showAgain = 1;
    const std::string text = TextOfTag(tag);
    if (!tag) return 1;
    if (!WxModalCanBeAnswered()) return (AskHost(text) || !showCancel) ? 1 : 0;
    sShowCancel = showCancel;
    sCheckBox = false;
    const int32_t result = RunModal("Trevani Caution2 Dialog", 16057, Caution2InitProc, text.c_str());
    if (showAgain) *showAgain = sCheckBox ? 0 : 1;
    return result == 1 ? 1 : 0;
}

void Caution3(CautionID id) {
    if (!CautionTagOf(id)) return;
    const std::string text = CautionText(id);
    if (!WxModalCanBeAnswered()) return TellHost(text);
    sShowCancel = false;
    RunModal("Trevani Caution Dialog", 16052, CautionInitProc, text.c_str());
}

void CautionOfTag(const char* tag) {
    if (!tag) return;
    const std::string text = TextOfTag(tag);
    if (!WxModalCanBeAnswered()) return TellHost(text);
    sShowCancel = false;
    RunModal("Trevani Caution Dialog", 16052, CautionInitProc, text.c_str());
}

bool Caution4(CautionID id) {
    if (!CautionTagOf(id)) return false;
    const std::string text = CautionText(id);
    if (!WxModalCanBeAnswered()) return AskHost(text);
    sShowCancel = true;
    return RunModal("Trevani Caution Dialog", 16052, CautionInitProc, text.c_str()) == 1;
}

int32_t Message(CautionID id) {
    if (!CautionTagOf(id)) return 0;
    const std::string text = CautionText(id);
    if (!WxModalCanBeAnswered()) {
        TellHost(text);
        return 1;
    }
    return RunModal("Trevani Caution Dialog", 16079, NoIconMsgInitProc, text.c_str());
}

int32_t NoIconMessage(CautionID id) { return Message(id); }

void HelpDialog(DialogID dialogID) {
    if (!WxModalCanBeAnswered()) return;
    RunModal("Trevani Help Dialog", 16078, HelpDlgInitProc,
             reinterpret_cast<const void*>(static_cast<intptr_t>(dialogID)));
}
