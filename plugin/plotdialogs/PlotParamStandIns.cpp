/*
 * Answers two ID-cut calls without doing their work: preparation reports success, output reports
 * an error.
 */
#include "plotdialogs/PlotParamStandIns.h"

#include "core/Exception.h"
#include "core/HostSuites.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

// Without the host's alert suite the text goes to stderr; the caller gets the error either way.
int32_t NotInThisBuild(const char* what) {
    const std::string text = std::string(what) + ": not in this build";
    if (sAIUser && sAIUser->ErrorAlert) sAIUser->ErrorAlert(text.c_str());
    else std::fprintf(stderr, "Trevani: %s\n", text.c_str());
    return kQVFunctionNotSupportErr;
}

// Notes each step name once per run, and succeeds so the caller carries on.
int32_t Silent(const char* step) {
    static std::set<std::string> said;
    if (said.insert(step).second) std::fprintf(stderr, "Trevani: %s: not in this build\n", step);
    return kQVNoErr;
}

}  // namespace

int32_t IDCutOutput(ADMDialogRef) { return Silent("ID-cut preparation"); }
int32_t OutputCutCommand(ADMDialogRef) { return NotInThisBuild("ID-cut output"); }
