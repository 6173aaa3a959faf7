// The import table of host suites and the bookkeeping around every host call
// that fills and empties the suite pointers (core/HostSuites.h).
#pragma once

#include "core/HostSuites.h"

#include <cstdint>

// One row of the import table. The version is lowered for good when the suite
// had to be taken one version lower, so it is released under that version.
struct ImportSuite {
    const char* name;
    int32_t version;
    const void** pointer;
    bool fromHost;  // acquired from the host (toolkit-bound rows are not)
    bool required;  // the plug-in cannot run without it
};
inline constexpr int kImportSuiteCount = 66;
extern ImportSuite imports[kImportSuiteCount];

// Nesting depth of open acquisitions of the table.
extern int32_t gAcquireCount;

// The first required row the host offered at neither version, or null.
extern const ImportSuite* gMissingSuite;

// kSPSuiteNotFoundError when a required suite is missing (gMissingSuite); the
// count is raised all the same, so releaseSuites always follows.
SPErr acquireSuites(const SPBasicSuite* basic);
SPErr releaseSuites(const SPBasicSuite* basic);
