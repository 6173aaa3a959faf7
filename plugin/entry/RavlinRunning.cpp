// Whether the preset application is open; while it is, the plug-in refuses
// its commands. The check scans the process list for the program the Preset
// command starts, not for any process that names it.
#include "entry/Commands.h"

#include "conditions/PresetFolders.h"
#include "core/ErrorAlert.h"
#include "core/Utilities.h"

#include <string>

bool IsProcessRunningRavlin() {
    std::string ravlin;
    if (GetRavlinExecutablePath(ravlin) != 0 || !IsProgramRunning(ravlin.c_str())) return false;
    Message3(kRavlinRunningMsg);
    return true;
}
