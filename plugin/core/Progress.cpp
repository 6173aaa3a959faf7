#include "core/Progress.h"

#include "core/HostSuites.h"

// The host opens its display by itself with the first text or update.
void OpenProgress() {}

void SetProgressText(const char* text) {
    if (sAIUser && text) sAIUser->SetProgressText(text);
}

void UpdateProgress(int32_t current, int32_t maximum) {
    if (sAIUser) sAIUser->UpdateProgress(current, maximum);
}

bool ProgressCancel() {
    AIBoolean cancelled = false;
    if (sAIUser && sAIUser->Cancel) sAIUser->Cancel(&cancelled);
    return cancelled;
}

void CloseProgress() {
    if (sAIUser) sAIUser->CloseProgress();
}
