// The About dialog and the online-information companion. Web pages,
// documents and programs open through LaunchTheFile (toolkit/Links.h).
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/Links.h"

#include <cstdint>
#include <string>

int32_t goAbout();
ADMErr AboutPluginInitProc(ADMDialogRef dialog);
void ButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// Starts "<plug-in>/QVOnlineInfo.app" with its argument text; 0 or the error.
int32_t CallOnlineInfo(bool atApplicationStart);
// The argument text of the online-information program.
std::string OnlineInfoArguments(bool atApplicationStart);
