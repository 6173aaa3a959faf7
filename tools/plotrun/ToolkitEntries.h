// The functions the plot runner reaches in its dialog-toolkit module, handed
// over in one table, so that the runner names none of them by its symbol.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>
#include <string>

struct ToolkitEntries {
    int32_t (*acquireWxSuite)(const char* name, int32_t version, void** suite);
    void (*startToolkitOnDemand)(bool onDemand);
    int32_t (*startWxWidgetsApp)();
    void (*endWxWidgetsApp)();
    bool (*isWxWidgetsAppRunning)();
    int32_t (*createLauncherDialog)();
    int32_t (*changeLauncherName)();
    int32_t (*showLauncherDialog)(bool show);
    void (*destroyLauncherDialog)();
    bool (*isLauncherDialogVisible)();
    bool (*toolkitIsDark)();
    double (*toolkitScaleFactor)();
    const char* (*toolkitSystemEncoding)();
    void (*toolkitSetTextAlignmentHint)(int32_t hint);
    std::string (*toolkitBundlePath)(ADMPluginRef plugin);
    void (*refuseClick)(ADMDialogRef dialog);
    void (*setDialogReadyProc)(ADMDialogRef dialog, ADMDialogInitProc proc);
    bool (*modalCanBeAnswered)();
    bool (*answerQuestion)(const char* tag, bool* yes);
};

// The module's one exported name.
inline constexpr const char* kToolkitEntriesSymbol = "TrevaniPlotrunToolkitEntries";
extern "C" const ToolkitEntries* TrevaniPlotrunToolkitEntries();
