// Names of the files one export drops into the raster workflow's hot folder:
// the time stamp they share, the data names and the final paths. Not the
// writing of the files (InsertPSComment.h).
#pragma once

#include <cstdint>
#include <string>

// Month, day, hour, minute, second and millisecond as 13 digits ("%02d..%03d").
std::string RipTimeStamp(int month, int day, int hour, int minute, int second, int millisecond);
// The stamp of now, local time.
std::string RipTimeStampNow();

// "HWB_PR_01_<stamp>" when the job has both print and cut layers, else "HWB_PR_02_<stamp>";
// the cut data likewise with "HWB_CU_".
std::string RipDataName(bool printData, bool printPresent, bool cutPresent, const std::string& stamp);

// The folder and the name with the extension (".tvrpps", ".tvrcps"): joined
// by "/" unless the folder already ends with one.
std::string RipFinalPath(const std::string& folder, const std::string& dataName, const char* extension);

inline constexpr const char* kRipPrintExtension = ".tvrpps";
inline constexpr const char* kRipCutExtension = ".tvrcps";
