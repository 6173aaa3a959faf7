// The About dialog, the online-information companion and LaunchTheFile,
// the one way the plug-in opens a web page, a document or another program.
// Also the link items of dialogs (a static text that opens its own text).
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>
#include <string>

int32_t goAbout();
ADMErr AboutPluginInitProc(ADMDialogRef dialog);
void ButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// Starts "<plug-in>/QVOnlineInfo.app" with its argument text; 0 or the error.
int32_t CallOnlineInfo(bool atApplicationStart);
// The argument text of the online-information program.
std::string OnlineInfoArguments(bool atApplicationStart);
// An "https:" address goes to the desktop's opener; a document (no
// arguments) too; a program (with arguments) is started with the whole
// argument text as its one argument. Nothing goes through a shell.
// kQVInternetConnectErr when an address cannot be opened, kQVFileNotFoundErr when the target is missing.
int32_t LaunchTheFile(const char* target, const char* arguments);

// Link items: a click opens the item's text; drawn as a link.
void JumpURLNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void JumpURLDrawProc(ADMItemRef item, ADMDrawerRef drawer);
