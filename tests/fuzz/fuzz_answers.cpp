// An answers file as it is applied: the input is the file; a dialog with an
// item of every kind opens twice, with a yes/no question between, and each
// takes its answer through the user's path. Whatever the answers say, every
// dialog must end (a hang is a find) and nothing may go wrong in memory.
// Needs a display (scripts/fuzz starts one; ctest runs under xvfb-run).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/ctrlsub.h>
#include <wx/log.h>

#include "FuzzSupport.h"
#include "toolkit/ADMSuites.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/ToolkitTestHooks.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxAnswers.h"
#include "toolkit/WxSuites.h"

namespace {

void IgnoreAlert(const std::string&) {}

ADMErr Init(ADMDialogRef dialog) {
    auto make = [&](int32_t id, const char* type, ADMRect r) {
        return sADMDialog->CreateItem(dialog, id, type, &r, nullptr, nullptr, 0);
    };
    make(1, kADMTextPushButtonType, {10, 150, 90, 174});
    make(2, kADMTextPushButtonType, {100, 150, 180, 174});
    make(8, kADMTextPushButtonType, {190, 150, 270, 174});
    make(3, kADMTextEditType, {10, 10, 200, 34});
    make(4, kADMTextCheckBoxType, {10, 40, 200, 60});
    sADMItem->SetUnits(make(6, kADMTextEditType, {10, 70, 200, 94}), 3);
    sADMItem->Enable(make(9, kADMTextEditType, {10, 100, 200, 124}), false);
    ADMItemRef popup = make(10, kADMPopupListType, {210, 10, 330, 34});
    // A popup list is a choice or a combo box: both hold items.
    auto* items = dynamic_cast<wxItemContainer*>(ToWxItem(popup)->Control());
    if (!items) trvfuzz::Fail("a popup list holds no items");
    items->Append("9600bps");
    items->Append("19200bps");
    items->SetSelection(0);
    make(12, kADMSliderType, {210, 40, 330, 60});
    make(13, kADMPictureRadioButtonType, {210, 70, 240, 100});
    ADMListRef box = sADMItem->GetList(make(14, kADMListBoxType, {340, 10, 480, 100}));
    ADMListRef menu = sADMItem->GetList(make(15, kADMPopupListType, {340, 110, 480, 134}));
    for (ADMListRef list : {box, menu}) {
        int32_t id = 5;
        for (const char* text : {"Alpha", "Beta", "Gamma"}) {
            ADMEntryRef entry = sADMEntry->Create(list);
            sADMEntry->SetText(entry, text);
            sADMEntry->SetID(entry, id++);
        }
    }
    // A button that opens a popup menu, and a list box whose rows track presses.
    sADMItem->SetNotifyProc(make(16, kADMTextPushButtonType, {10, 180, 90, 204}), [](ADMItemRef, ADMNotifierRef) {
        ADMListRef m = nullptr;
        sADMBasic->CreateMenu(&m);
        for (const char* t : {"One", "Two"})
            sADMEntry->SetText(sADMList->InsertEntry(m, sADMList->NumberOfEntries(m)), t);
        sADMBasic->DisplayMenu(m, nullptr, ADMPoint{0, 0});
        sADMList->GetActiveEntry(m);
        sADMBasic->DestroyMenu(m);
    });
    ADMListRef tracked = sADMItem->GetList(make(17, kADMListBoxType, {340, 140, 480, 220}));
    for (const char* t : {"Row 0", "Row 1", "Row 2"}) sADMEntry->SetText(sADMEntry->Create(tracked), t);
    sADMList->SetMask(tracked, 0x00000004u);
    sADMList->SetTrackProc(tracked, [](ADMEntryRef, ADMTrackerRef) -> ADMBoolean { return true; });
    return 0;
}

bool Start() {
    BindWxSuites();
    ToolkitSetAlertHook(IgnoreAlert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!std::getenv("DISPLAY") || StartWxWidgetsApp() != 0) trvfuzz::Fail("wx does not start (no display?)");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = Start();
    (void)started;
    WxSetAnswersFile(trvfuzz::WriteScratchFile("answers.json", data, size));
    sADMDialog->Modal(nullptr, "Answer Test", 16990, 0, Init, nullptr, 0);
    bool yes = false;
    WxAnswerQuestion("kCautionTest", &yes);
    sADMDialog->Modal(nullptr, "Answer Test", 16991, 0, Init, nullptr, 0);
    WxSetAnswersFile("");
    return 0;
}
