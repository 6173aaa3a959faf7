// The host's side of the toolkit: the basic suite it reaches the host by, and
// what the host's automation service says of this run (its answers file,
// whether a person is there). No wx window code here: the plot runner asks
// these before it has loaded any (see WxModalCanBeAnswered).
#include "toolkit/ToolkitEnv.h"
#include "toolkit/ToolkitTestHooks.h"

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/ScopedSuite.h"
#include "core/Utilities.h"

#include "ArtHostAutomationSuite.h"
#include "SPBasic.h"

#include <unistd.h>

namespace {

const SPBasicSuite* gBasicOverride = nullptr;

}  // namespace

const SPBasicSuite* ToolkitHostBasic() {
    if (gBasicOverride) return gBasicOverride;
    if (sSPBasic) return sSPBasic;
    if (g && g->BasicSuite) return static_cast<const SPBasicSuite*>(g->BasicSuite);
    return nullptr;
}

void ToolkitSetHostBasicSuite(const SPBasicSuite* basic) { gBasicOverride = basic; }

std::string ToolkitHostAnswersFilePath() {
    ScopedSuite<ArtHostAutomationSuite> automation(ToolkitHostBasic(), kArtHostAutomationSuite,
                                                   kArtHostAutomationSuiteVersion);
    if (!automation || !automation->GetAnswersFilePath) return {};
    char path[kPathCapacity] = {};
    if (automation->GetAnswersFilePath(path, sizeof path) != kNoErr) return {};
    return path;
}

std::optional<bool> ToolkitHostIsInteractive() {
    ScopedSuite<ArtHostAutomationSuite> automation(ToolkitHostBasic(), kArtHostAutomationSuite,
                                                   kArtHostAutomationSuiteVersion);
    if (!automation || !automation->IsInteractive) return std::nullopt;
    bool yes = false;
    if (automation->IsInteractive(&yes) != kNoErr) return std::nullopt;
    return yes;
}

void ToolkitHostReportUnanswered(const wxString& text) {
    ScopedSuite<ArtHostAutomationSuite> automation(ToolkitHostBasic(), kArtHostAutomationSuite,
                                                   kArtHostAutomationSuiteVersion);
    if (automation && automation->ReportUnanswered) automation->ReportUnanswered(text.utf8_str());
}

bool ToolkitPersonPresent() {
    if (std::optional<bool> interactive = ToolkitHostIsInteractive()) return *interactive;
    return isatty(STDIN_FILENO) != 0;
}

bool ToolkitNobodyToAnswer() { return ToolkitHostAnswersFilePath().empty() && !ToolkitPersonPresent(); }
