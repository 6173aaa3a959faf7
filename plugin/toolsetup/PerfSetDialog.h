// The perforation condition list dialog (list, add, delete, the chosen
// shape's details) and the dialog that adds a shape. Both change only the
// perforation document in memory; the tool setup dialog's OK writes it.
#pragma once

#include "toolkit/DialogLayout.h"

#include <cstdint>

// Runs the list with entry `index` selected (-1: none).
void PerfSetDialog(int32_t index);
// Runs the add dialog: the index of the added shape, or -1 when none was added.
int32_t PerfAddDialog();

extern const DialogItemRecord sPerfCutSetDlg[];
extern const DialogItemRecord sPerfCutAddDlg[];
