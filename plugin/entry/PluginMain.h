// The plug-in's entry point and the routing of host messages to handlers.
#pragma once

#include "SPTypes.h"

#include <cstdint>

SPErr handlePluginCaller(const char* caller, const char* selector, void* message);
SPErr goMenu(AIMenuMessage* message);
SPErr updateMenuItem(AIMenuMessage* message);
void report_error(void* message, SPErr code);
// Tells the user which suite the host lacks, so that start-up stops with a reason.
void ReportMissingSuite(const struct ImportSuite& row);

// The command of one menu slot (1..20), as goMenu runs it.
void RunMenuSlot(int slot, AIMenuMessage* message);

// The slot order in which goMenu compares the message's item.
extern const int kGoMenuSlotOrder[20];
