// The plotter's status in the plot parameter dialog: a 500 ms item timer on
// the main thread hands each read to a detached worker, one at a time, and
// shows the result of the read before. The worker touches only the atomics
// below; the network exchange never runs on the dialog's thread.
#include "plotdialogs/PlotParamDialog.h"

#include "plot/DeviceQueries.h"
#include "toolkit/ADMSuites.h"
#include "toolkit/WxSuites.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> isToggleStatusProcessingDone{true};
std::atomic<int16_t> sLatestToggleStatus{1};
std::atomic<bool> cancelReadToggleStatus{false};
ADMTimerRef sToggleStatusTimerRef = nullptr;
ADMTimerRef sSaveToggleStatusTimerRef = nullptr;
ADMItemRef sTimerItem = nullptr;  // item 78, which carries the timer

void WaitForRead() {
    while (!isToggleStatusProcessingDone.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void ReadToggleStatusThreadFunc(std::atomic<bool>& cancelFlag) {
    short value = 1;
    ReadToggleStatus(&value, cancelFlag);
    sLatestToggleStatus.store(value);
    isToggleStatusProcessingDone.store(true);
}

ADMItemRef TimerItem(ADMItemRef item) {
    ADMDialogRef dialog = item ? sADMItem->GetDialog(item) : nullptr;
    return dialog ? sADMDialog->GetItem(dialog, 78) : nullptr;
}

}  // namespace

void ResetToggleStatusState() {
    sToggleStatusTimerRef = nullptr;
    sSaveToggleStatusTimerRef = nullptr;
    sTimerItem = nullptr;
    isToggleStatusProcessingDone.store(true);
}

void CreateToggleStatusTimer(ADMItemRef item) {
    if (sToggleStatusTimerRef) return;
    cancelReadToggleStatus.store(false);
    ADMItemRef carrier = TimerItem(item);
    if (!carrier) return;
    sTimerItem = carrier;
    sToggleStatusTimerRef =
        sADMItem->CreateTimer(carrier, 500, 0, ToggleStatusTimerProc, ToggleStatusTimerAbortProc, 0);
}

ADMBoolean ToggleStatusTimerProc(ADMItemRef item, ADMTimerRef) {
    if (isToggleStatusProcessingDone.load()) {
        isToggleStatusProcessingDone.store(false);
        std::thread(ReadToggleStatusThreadFunc, std::ref(cancelReadToggleStatus)).detach();
    }
    const int16_t status = sLatestToggleStatus.load();
    int32_t shown = 0;
    bool vacuum = true;
    switch (status) {
        case 0: shown = 79; break;
        case 1: shown = 0; break;
        case 2: shown = 80; break;
        case 3:
            shown = 81;
            vacuum = false;
            break;
        case 4:
            shown = 82;
            vacuum = false;
            break;
        case 6:
            shown = 83;
            vacuum = false;
            break;
        default: return true;  // an unknown value changes nothing
    }
    ADMDialogRef dialog = sADMItem->GetDialog(item);
    for (int32_t id = 79; id <= 83; ++id) ppdlg::Show(dialog, id, id == shown);
    ppdlg::Enable(dialog, 54, vacuum);
    return true;
}

void ToggleStatusTimerAbortProc(ADMItemRef, ADMTimerRef, ADMActionMask) {
    WaitForRead();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void PauseToggleStatusTimerProc(ADMItemRef) {
    if (sSaveToggleStatusTimerRef) return;
    sSaveToggleStatusTimerRef = sToggleStatusTimerRef;
    if (!sSaveToggleStatusTimerRef) return;
    cancelReadToggleStatus.store(true);
    WaitForRead();
    // The polling stops while the other window is open.
    if (sTimerItem) sADMItem->AbortTimer(sTimerItem, sToggleStatusTimerRef);
    sToggleStatusTimerRef = nullptr;
}

void ResumeToggleStatusTimerProc(ADMItemRef item) {
    if (!sSaveToggleStatusTimerRef) return;
    CreateToggleStatusTimer(sTimerItem ? sTimerItem : item);
    sSaveToggleStatusTimerRef = nullptr;
}

void StopToggleStatusTimer(ADMItemRef) {
    if (!sToggleStatusTimerRef) {
        // Stopped while paused: no timer to destroy, and none to resume.
        sSaveToggleStatusTimerRef = nullptr;
        return;
    }
    cancelReadToggleStatus.store(true);
    if (sTimerItem) sADMItem->AbortTimer(sTimerItem, sToggleStatusTimerRef);
    // The dialog layer's abort does not always call back; wait here as the abort proc does.
    WaitForRead();
    sToggleStatusTimerRef = nullptr;
}

int16_t LatestToggleStatus() { return sLatestToggleStatus.load(); }
bool IsToggleStatusProcessingDone() { return isToggleStatusProcessingDone.load(); }
bool IsToggleStatusPolling() { return sToggleStatusTimerRef != nullptr; }
bool IsToggleStatusPaused() { return sSaveToggleStatusTimerRef != nullptr; }
