// Whether the preset application is open; while it is, the plug-in refuses
// its commands. The check scans the process list for the application bundle.
#include "entry/Commands.h"

#include "core/ErrorAlert.h"
#include "core/Utilities.h"

bool IsProcessRunningRavlin() {
    if (!IsProcessRunning("Ravlin.app")) return false;
    Message3(kRavlinRunningMsg);
    return true;
}
