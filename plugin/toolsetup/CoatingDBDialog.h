// The coating database management dialog, opened from the tool setup dialog
// of a coating model.
#pragma once

#include "toolkit/DialogLayout.h"

extern const DialogItemRecord sDBManagementDlg[];

// Runs the modal dialog; its changes go to the current database folder.
void DBManagement();
