// Opening addresses, documents and programs for the user, and the link items
// of the dialogs that do it on a click. Targets are started with posix_spawn
// (through MyRunProsessAsync), never through a shell, so a text from a
// language or version file cannot become a command.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>

// An "https:" address goes to the desktop's opener; a document (no
// arguments) too; a program (with arguments) is started with the whole
// argument text as its one argument. Nothing goes through a shell.
// kQVInternetConnectErr when an address cannot be opened, kQVFileNotFoundErr when the target is missing.
int32_t LaunchTheFile(const char* target, const char* arguments);

// Link items: a click opens the item's text; drawn as a link.
void JumpURLNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void JumpURLDrawProc(ADMItemRef item, ADMDrawerRef drawer);
