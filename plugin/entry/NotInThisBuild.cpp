// Stand-ins for the commands and callbacks of subsystems this build does not
// have yet. A command says so in an alert and returns an error code; nothing
// here pretends to have done its work. The owner of a function deletes its
// stand-in here when the real one lands.
#include "entry/Commands.h"

#include "core/ErrorAlert.h"
#include "core/Globals.h"
#include "core/Exception.h"
#include "core/Language.h"
#include "core/HostSuites.h"

#include <cstdio>
#include <string>

namespace {

// The command is named by its menu text.
int32_t NotInThisBuild(const char* menuTag) {
    NotInThisBuildAlert(menuTag);
    return kQVFunctionNotSupportErr;
}

}  // namespace

int32_t TrotecLaserOutput() { return NotInThisBuild("<kTrotecLaserOutputMenuText>"); }
