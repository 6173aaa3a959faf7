// Stand-ins for the commands and callbacks of subsystems this build does not
// have yet. A command says so in an alert and returns an error code; nothing
// here pretends to have done its work. The owner of a function deletes its
// stand-in here when the real one lands.
// Start-up steps (condition files, palettes) only note
// their absence on the standard error stream, so the plug-in still starts.
#include "entry/Commands.h"

#include "core/ErrorAlert.h"
#include "core/Globals.h"
#include "core/Exception.h"
#include "core/Language.h"
#include "core/HostSuites.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

// The command is named by its menu text.
int32_t NotInThisBuild(const char* menuTag) {
    NotInThisBuildAlert(menuTag);
    return kQVFunctionNotSupportErr;
}

// Said once per step and run.
int32_t StepNotInThisBuild(const char* step) {
    static std::set<std::string> said;
    if (said.insert(step).second) std::fprintf(stderr, "Trevani: %s: not in this build\n", step);
    return kQVNoErr;
}

}  // namespace

int32_t JoinPath() { return NotInThisBuild("<kJoinPathMenuText>"); }
int32_t MoveToCutLayer() { return NotInThisBuild("<kMoveToCutLayerMenuText>"); }

int32_t AddToolNotifiers(SPInterfaceMessage*) {
    return StepNotInThisBuild("The free registration-mark tool's notifiers");
}
int32_t CreateFreeRMDialog(AINotifierMessage*) { return StepNotInThisBuild("The free registration-mark palette"); }

// Tools: choosing one says so; the other callbacks answer "unimplemented".
SPErr toolTrackCursor(AIToolMessage*) { return kSPUnimplementedError; }
SPErr toolMouseDown(AIToolMessage*) { return kSPUnimplementedError; }
SPErr toolMouseUp(AIToolMessage*) { return kSPUnimplementedError; }
SPErr toolSelect(AIToolMessage*) {
    NotInThisBuild("<kNotInThisBuildToolsText>");
    return kSPUnimplementedError;
}
SPErr toolDeselect(AIToolMessage*) { return kSPUnimplementedError; }
SPErr DispStartSelectMark(AIAnnotatorMessage*) { return kSPUnimplementedError; }
SPErr DispCutDirectionMark(AIAnnotatorMessage*) { return kSPUnimplementedError; }
