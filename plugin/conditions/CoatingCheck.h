// Stored coating conditions checked against the loaded coating databases:
// those no database allows any more are deleted, the others get the
// database's current derived values. Not here: reading the databases
// (CoatingDB) or the dialogs that run the check.
#pragma once

#include <cstdint>

// Whether a row of a loaded database allows condition n of the type (its
// ink, media, nozzle type, coating thickness and gap); false on a read error.
bool ValidateConditionByCoatDB(int16_t type, int32_t n);
// Writes into condition n the derived values of the first allowing row that
// differs from them; true when something was written.
bool UpdateConditionByCoatDB(int16_t type, int32_t n);
// The check of every condition of the coating type, each kind of change
// told once; with write, a changed tree goes to the user file. Does nothing
// while no database is loaded: every condition would be deleted.
int32_t ValidateDOMTree(bool write);
