#include "core/Progress.h"

#include "core/HostSuites.h"
#include "core/Utilities.h"

#include <string>

// The host opens its display by itself with the first text or update.
void OpenProgress() {}

// The texts are in the system encoding (CP932 in Japanese); the host shows UTF-8.
void SetProgressText(const char* text) {
    if (!sAIUser || !text) return;
    std::string utf8;
    if (ConvertMacRomanToUtf8(text, utf8) != 0) utf8 = text;
    sAIUser->SetProgressText(utf8.c_str());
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
