// The exported entry: suite bookkeeping around every host call and the
// routing of (caller, selector) pairs; the menu commands and the two
// notifications the plug-in registers.
#include "entry/PluginMain.h"

#include "conditions/CallRavlin.h"
#include "entry/Commands.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "entry/Startup.h"
#include "entry/Suites.h"
#include "marks/FreeRMTool.h"
#include "core/SettingPredicates.h"
#include "toolkit/WxSuites.h"

#include <cstdint>
#include <cstdio>

// Receives the host's calls in PluginMain and passes them to the commands. Access calls are
// answered first, because they only save or restore g; other calls run between acquireSuites and
// releaseSuites. Start-up, about and shutdown are handled there, and the rest goes to
// handlePluginCaller, which splits menu, notifier, tool and annotator messages. A menu item is
// turned into a slot number by goMenu and run by RunMenuSlot. Handles kept in g decide which item,
// tool, notifier or annotator a message is about.
const int kGoMenuSlotOrder[20] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 13, 14, 15, 16, 8, 9, 17, 18, 19, 20, 12};

namespace {

bool Same(const SPBasicSuite* basic, const char* a, const char* b) { return basic->IsEqual(a, b); }

// The setup dialog with the tabs of the mask.
void RunSettingDialog(int16_t tab, intptr_t tabMask) {
    if (!g || !sADMDialog || !sADMDialog->Modal) return;
    // Set before Modal so that it is in place while the dialog initialises. The mask travels as
    // the dialog's user data; 127 has the seven lowest bits set.
    g->SetupTab = tab;
    sADMDialog->Modal(g->PluginRef, "Trevani Setting Dialog", 16003, 0, SettingDlgInitProc,
                      reinterpret_cast<ADMUserData>(tabMask), 0);
}

// Every command but file plot and the launcher toggle is refused while the
// preset application runs (the check says so itself).
bool Refused() { return IsProcessRunningRavlin(); }

void OnNotify(AINotifierMessage* message) {
    if (!g) return;
    // The handle is tested for null first, since a null one would equal a notifier in g that was
    // not registered.
    if (message->notifier && message->notifier == g->AppStartedNotifier) {
        CreateLauncherDialog();
        CreateFreeRMDialog(message);
        g->HiddenLaunch = false;
        if (g->OnlineInfoCheck) {
            // Set only around the start of the companion program, and cleared again whatever
            // CallOnlineInfo returns.
            g->HiddenLaunch = true;
            CallOnlineInfo(true);
            g->HiddenLaunch = false;
        }
    }
    if (message->notifier && message->notifier == g->DocOpenedNotifier) {
        // Once per run of the host.
        if (sAINotifier) sAINotifier->SetNotifierActive(message->notifier, false);
        // A plug-in that is already set up skips the introduction. Otherwise answer 1 leads
        // straight on to the setup dialog, and another answer ends here.
        if (!g->Setup && sADMDialog && sADMDialog->Modal) {
            int32_t result =
                sADMDialog->Modal(g->PluginRef, "Trevani Intro Dialog", 16076, 0, IntroDlgInitProc, nullptr, 0);
            if (result == 1) RunSettingDialog(0, 127);
        }
    }
}

// The first two annotators return the result of their drawing function. For the free-mark
// annotator, a model without such marks makes the plug-in switch to the selection tool.
SPErr OnAnnotation(AIAnnotatorMessage* message) {
    if (!g) return kNoErr;
    if (message->annotator == g->Annotators[kStartPointTool]) return DispStartSelectMark(message);
    if (message->annotator == g->Annotators[kCutDirectionTool]) return DispCutDirectionMark(message);
    if (message->annotator == g->Annotators[kFreeRMTool] && !IsModelFreeTombo()) {
        // The model has no free marks: leave the tool; its error does not matter.
        if (sAITool) sAITool->SetSelectedToolByName(kSelectTool);
    }
    return kNoErr;
}

// A message without a tool does not match, even while the entry in g->Tools is still null.
bool IsFreeRMTool(const AIToolMessage* message) { return g && message->tool && message->tool == g->Tools[kFreeRMTool]; }

// The free-mark tool's messages; it has no cursor of its own.
SPErr FreeRMToolMessage(const SPBasicSuite* basic, const char* selector, AIToolMessage* tool) {
    if (Same(basic, selector, kSelectorAIToolMouseDown)) return FreeRMToolMouseDown(tool);
    if (Same(basic, selector, kSelectorAIToolMouseUp)) return FreeRMToolMouseUp(tool);
    if (Same(basic, selector, kSelectorAISelectTool) || Same(basic, selector, kSelectorAIReselectTool))
        return FreeRMToolSelect(tool);
    if (Same(basic, selector, kSelectorAIDeselectTool)) return FreeRMToolDeselect(tool);
    return kNoErr;
}

}  // namespace

// Runs the command of one slot; an unknown slot does nothing. Slots 18 and 19 write to g without
// testing it, so callers must make sure it exists, as goMenu does. The commands' return codes are
// dropped here.
void RunMenuSlot(int slot, AIMenuMessage* message) {
    switch (slot) {
        case 1:
            if (!Refused()) goAbout();
            break;
        case 2:
            if (!Refused()) RunSettingDialog(0, 127);
            break;
        case 3:
            if (!Refused()) CallRavlin();
            break;
        case 4:
            // The tests run from left to right: a running preset application stops the command
            // before the preset dialog opens, and the plot dialog follows only when that dialog
            // returns true.
            if (!Refused() && ShowPresetSelectDialog()) PlotDlg(false);
            break;
        case 5:
            // The selection plot asks for the preset before it looks for the application.
            if (ShowPresetSelectDialog() && !Refused()) PlotDlg(true);
            break;
        case 6:
            if (!Refused()) PileRecognite();
            break;
        case 7:
            if (!Refused()) Trapping();
            break;
        case 8:
            if (!Refused()) WriteTombo(message);
            break;
        case 9:
            if (!Refused()) CreatePresetLayer();
            break;
        case 10:
            if (!Refused()) ExtractFrameMain();
            break;
        case 11:
            if (!Refused()) JoinPath();
            break;
        // Toggles from the panel's real state, so it stays right after the user has closed the
        // window.
        case 12: ShowLauncherDialog(!IsLauncherDialogVisible()); break;
        case 13:
            if (!Refused()) WeedTool();
            break;
        case 14:
            if (!Refused()) WeedRemove();
            break;
        case 15:
            if (!Refused()) Shadow();
            break;
        case 16:
            if (!Refused()) ShadowRemove();
            break;
        case 17: FilePlot(); break;
        case 18:
            if (Refused()) break;
            // Slots 18 and 19 share TrotecLaserOutput and differ in these two flags. Both are set
            // each time because g still holds the values of the previous choice.
            if (IsModelTrotecLaserOutput()) {
                g->TLLaserOutputMode = false;
                g->TLPrintOutputMode = true;
                TrotecLaserOutput();
            } else {
                LumivexOutput();
            }
            break;
        case 19:
            if (Refused()) break;
            if (IsModelTrotecLaserOutput()) {
                g->TLLaserOutputMode = true;
                g->TLPrintOutputMode = false;
                TrotecLaserOutput();
            } else {
                // Slot 19 has no other export to fall back on, unlike slot 18, so another model
                // gets an alert.
                ErrorAlert(kQVFunctionNotSupportErr, true);
            }
            break;
        case 20:
            if (!Refused()) MoveToCutLayer();
            break;
        default: break;
    }
}

SPErr goMenu(AIMenuMessage* message) {
    // A null item must stop here, or it would match a slot whose handle in g is null.
    if (!g || !message->menuItem) return kNoErr;
    // What the preset application wrote is read as soon as the host is back.
    CheckRavlinEnded();
    // Looks for the slot holding this handle and stops at the first match; each slot from 1 to 20
    // is in the list once, and a new slot must be added there to be reached. An item that is not
    // found returns no error.
    for (int slot : kGoMenuSlotOrder) {
        if (message->menuItem == g->MenuItems[slot]) {
            RunMenuSlot(slot, message);
            break;
        }
    }
    return kNoErr;
}

// Called when the host updates its menus; the launcher item's check mark then follows the panel's
// visibility.
SPErr updateMenuItem(AIMenuMessage* message) {
    if (!g || !sAIMenu || !message->menuItem) return kNoErr;
    if (message->menuItem == g->MenuItems[kLauncherSlot])
        sAIMenu->CheckItem(message->menuItem, IsLauncherDialogVisible());
    return kNoErr;
}

void report_error(void*, SPErr) {}

// Names the wanted version and the one before it, for example "version 5 or 4" when the row says
// 5. The alert suite may itself be missing, in which case the text goes to the standard error
// stream.
void ReportMissingSuite(const ImportSuite& row) {
    char text[256];
    std::snprintf(text, sizeof text, "Trevani cannot start: the host does not offer \"%s\" (version %d or %d).",
                  row.name, static_cast<int>(row.version), static_cast<int>(row.version - 1));
    if (sAIUser && sAIUser->ErrorAlert) sAIUser->ErrorAlert(text);
    else std::fprintf(stderr, "%s\n", text);
}

// The message is cast to a type only after the caller string has matched, because that string
// tells which structure it points to. A caller or selector that is not handled returns no error.
SPErr handlePluginCaller(const char* caller, const char* selector, void* message) {
    const SPBasicSuite* basic = static_cast<SPMessageData*>(message)->basic;
    SPErr result = kNoErr;
    if (Same(basic, caller, kCallerAIMenu)) {
        auto* menu = static_cast<AIMenuMessage*>(message);
        if (Same(basic, selector, kSelectorAIUpdateMenuItem)) result = updateMenuItem(menu);
        else if (Same(basic, selector, kSelectorAIGoMenuItem)) result = goMenu(menu);
    } else if (Same(basic, caller, kCallerAINotify)) {
        // Notifications report success whatever happened inside OnNotify.
        if (Same(basic, selector, kSelectorAINotify)) OnNotify(static_cast<AINotifierMessage*>(message));
        result = kNoErr;
    }
    // The caller is compared before IsFreeRMTool reads the message; in the other order a menu or
    // notifier message would be read as a tool message.
    if (Same(basic, caller, kCallerAITool) && IsFreeRMTool(static_cast<AIToolMessage*>(message))) {
        result = FreeRMToolMessage(basic, selector, static_cast<AIToolMessage*>(message));
    } else if (Same(basic, caller, kCallerAITool)) {
        auto* tool = static_cast<AIToolMessage*>(message);
        if (Same(basic, selector, kSelectorAITrackToolCursor)) result = toolTrackCursor(tool);
        else if (Same(basic, selector, kSelectorAIToolMouseDown)) result = toolMouseDown(tool);
        else if (Same(basic, selector, kSelectorAIToolMouseUp)) result = toolMouseUp(tool);
        else if (Same(basic, selector, kSelectorAISelectTool) || Same(basic, selector, kSelectorAIReselectTool))
            result = toolSelect(tool);
        else if (Same(basic, selector, kSelectorAIDeselectTool)) result = toolDeselect(tool);
    }
    if (Same(basic, caller, kCallerAIAnnotation)) result = OnAnnotation(static_cast<AIAnnotatorMessage*>(message));
    return result;
}

// C linkage and default visibility keep the name plain and exported, so the host can find it.
extern "C" __attribute__((visibility("default"))) SPErr PluginMain(const char* caller, const char* selector,
                                                                   void* message) {
    if (!caller || !selector || !message) return kBadParameterErr;
    auto* data = static_cast<SPMessageData*>(message);
    const SPBasicSuite* basic = data->basic;
    // The basic suite comes from the message, since at this point no suite has been acquired.
    if (!basic || !basic->IsEqual) return kBadParameterErr;

    // Handled before acquireSuites, so that unloading and reloading take no suites.
    if (basic->IsEqual(caller, kSPAccessCaller)) {
        if (basic->IsEqual(selector, kSPAccessUnloadSelector)) {
            // The host keeps the block while the module is unloaded.
            data->globals = g;
        } else if (basic->IsEqual(selector, kSPAccessReloadSelector)) {
            // After a reload the module's own variables start afresh, so g is taken back from the
            // host and the count of acquired suites begins at zero.
            g = static_cast<Globals*>(data->globals);
            gAcquireCount = 0;
        }
        return kNoErr;
    }

    // Paired with the releaseSuites at the end, which also runs when this fails. The launcher has
    // a hold of its own, which outlasts that release.
    SPErr result = acquireSuites(basic);
    if (result != kNoErr) {
        // Never run with a suite missing that the commands call without looking.
        if (basic->IsEqual(caller, kSPInterfaceCaller) && basic->IsEqual(selector, kSPInterfaceStartupSelector))
            ReportMissingSuite(*gMissingSuite);
    } else if (basic->IsEqual(caller, kSPInterfaceCaller)) {
        auto* interface = static_cast<SPInterfaceMessage*>(message);
        if (basic->IsEqual(selector, kSPInterfaceStartupSelector)) result = StartupPlugin(interface);
        else if (basic->IsEqual(selector, kSPInterfaceAboutSelector)) goAbout();
        else if (basic->IsEqual(selector, kSPInterfaceShutdownSelector)) result = ShutdownPlugin(interface);
    } else {
        result = handlePluginCaller(caller, selector, message);
    }
    if (result != kNoErr && result != kSPSuiteNotFoundError) report_error(message, result);
    releaseSuites(basic);
    return result;
}
