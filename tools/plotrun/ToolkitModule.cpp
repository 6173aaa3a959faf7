// The plot runner's dialog-toolkit module: the toolkit's wx code, loaded by
// the runner when a job first needs a dialog (ToolkitOnDemand.cpp). This file
// only hands the runner the module's own definitions; the module is linked
// so that its calls among themselves stay inside it.
#include "ToolkitEntries.h"

#include "entry/Commands.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxAnswers.h"
#include "toolkit/WxSuites.h"

extern "C" [[gnu::visibility("default")]] const ToolkitEntries* TrevaniPlotrunToolkitEntries() {
    static const ToolkitEntries kEntries = {
        AcquireWxSuite,        WxStartToolkitOnDemand,      StartWxWidgetsApp,  EndWxWidgetsApp,
        IsWxWidgetsAppRunning, CreateLauncherDialog,        ChangeLauncherName, ShowLauncherDialog,
        DestroyLauncherDialog, IsLauncherDialogVisible,     ToolkitIsDark,      ToolkitScaleFactor,
        ToolkitSystemEncoding, ToolkitSetTextAlignmentHint, ToolkitBundlePath,  WxRefuseClick,
        WxSetDialogReadyProc,  WxModalCanBeAnswered,        WxAnswerQuestion,
    };
    return &kEntries;
}
