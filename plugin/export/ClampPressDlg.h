// The clamp press setup dialog of the RIP export. Not the comment block that
// writes its choices (RipComment.h).
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

inline constexpr int16_t kClampPressLayout = 31;

ADMErr ClampPressSetupDlgInitProc(ADMDialogRef dialog);
void ClampPressOKButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
