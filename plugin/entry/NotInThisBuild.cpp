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

int32_t JoinPath() { return NotInThisBuild("<kJoinPathMenuText>"); }
int32_t MoveToCutLayer() { return NotInThisBuild("<kMoveToCutLayerMenuText>"); }

int32_t TrotecLaserOutput() { return NotInThisBuild("<kTrotecLaserOutputMenuText>"); }

// The start-point and cut-direction tools: choosing one says so; the other
// callbacks answer "unimplemented". The free-mark tool has its own (marks/FreeRMTool.h).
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
