// The hot folder's file names: one stamp for the print and the cut file of
// an output, so the workflow pairs them.
#include "export/RipFileNames.h"

#include "core/Utilities.h"

#include <cstdio>

std::string RipTimeStamp(int month, int day, int hour, int minute, int second, int millisecond) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d%02d%03d", month, day, hour, minute, second, millisecond);
    return buf;
}

std::string RipTimeStampNow() {
    int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    GetCurrentDateTime(year, month, day, hour, minute, second, ms);
    return RipTimeStamp(month, day, hour, minute, second, ms);
}

std::string RipDataName(bool printData, bool printPresent, bool cutPresent, const std::string& stamp) {
    const bool both = printPresent && cutPresent;
    return std::string(printData ? "HWB_PR_" : "HWB_CU_") + (both ? "01_" : "02_") + stamp;
}

std::string RipFinalPath(const std::string& folder, const std::string& dataName, const char* extension) {
    const bool slash = !folder.empty() && folder.back() == '/';
    return folder + (slash ? "" : "/") + dataName + extension;
}
