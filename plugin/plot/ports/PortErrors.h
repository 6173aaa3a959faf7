// Error codes of the device side that the rest of the plug-in does not raise.
#pragma once

#include <cstdint>

inline constexpr int32_t kQVUSBHardwareErr = 28696;
inline constexpr int32_t kQVNotTavoroPlotterErr = 28704;
inline constexpr int32_t kQVMediaUndetectingErr = 28716;
inline constexpr int32_t kQVNotGigabitErr = 28736;
inline constexpr int32_t kQVCameraNotReadyErr = 28743;
inline constexpr int32_t kQVPortInUseErr = -97;
