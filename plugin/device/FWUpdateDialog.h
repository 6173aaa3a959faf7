// The firmware transfer wizard: six pages that lead the user from choosing
// the firmware file through the connection check and the plotter's boot
// step to the transfer and its result.
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/DialogLayout.h"

#include <cstdint>

// Runs the wizard modally from its first page.
int32_t FWUpdateDialog();
ADMErr FWUpdateDlgInitProc(ADMDialogRef dialog);
// Shows the current page; kQVUnknownErr for a page outside 1 to 6.
int32_t PageChange(ADMDialogRef dialog);
// The page shown now (1 to 6).
int16_t FWUpdateCurrentPage();

// The wizard's Setup button opens the setup dialog, which stands beside the
// device dialogs and registers its opener here when linked; without one the
// button does nothing.
using SetupDialogOpener = void (*)();
void SetFWUpdateSetupOpener(SetupDialogOpener opener);

extern const DialogItemRecord sFWUpdateDlg[];
