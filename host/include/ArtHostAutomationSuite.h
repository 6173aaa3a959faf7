// "ArtHost Automation Suite": the stand-in host's scripting hooks, so that
// modal dialogs can run without a person. Only arthost and the in-process test
// host offer it; a real host answers kSPSuiteNotFoundError.
#pragma once

#include "SPTypes.h"

#define kArtHostAutomationSuite "ArtHost Automation Suite"
#define kArtHostAutomationSuiteVersion 2

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ArtHostAutomationSuite {
    /** The answers file given to arthost with --answers (absolute path), or ""
        when there is none. kBufferTooSmallErr when it does not fit. */
    SPErr (*GetAnswersFilePath)(char* buf, size_t len);
    /** *yes = true when a person may be asked (a terminal, and no automation). */
    SPErr (*IsInteractive)(bool* yes);
    /** A modal dialog or question of the run failed for want of an answer (none in
        the answers file, one that does not fit, or nobody to ask); `text` says which. */
    SPErr (*ReportUnanswered)(const char* text);
} ArtHostAutomationSuite;

#ifdef __cplusplus
}
#endif
