// The port layer: the one way the plug-in talks to a plotter. Three channels
// (plot, status, HQS) carried by the serial, USB or network transport that
// the "PortType" setting names; the status and HQS channels exist on the
// network only. With file output the opens and closes do nothing, so callers
// run one sequence for both. Not here: the transports themselves.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

// Whether the running job goes to a file: the job's state answers, and
// registers itself here when linked (it stands above the ports). Without an
// answer every job uses the port.
using FileOutputCheck = bool (*)();
void SetFileOutputCheck(FileOutputCheck check);

int32_t PortOpen();
int32_t PortOpenForHqs();
int32_t PortOpenForStatus();
bool PortOpenForStatusLanNoException();
// 0, or the write error when a network plotter did not take every byte.
int32_t PortClose();
void PortCloseForHqs();
void PortCloseForStatus();
// The status reader's close: at once once cancel is set.
void PortCloseForStatus(const std::atomic<bool>& cancel);

// One reply of a channel into buffer (length bytes; replies are cut to fit).
int32_t ReadBuff(char* buffer, long length);
int32_t ReadBuffForHqs(char* buffer, long length);
int32_t ReadBuffForStatus(char* buffer, long length);
// The status reader's read: given up soon after cancel is set.
int32_t ReadBuffForStatus(char* buffer, long length, const std::atomic<bool>& cancel);
// Drops what is waiting on the plot channel.
void ReadBuffClear();

int32_t PortWrite(const char* data, int64_t length);
int32_t PortWriteForHqs(const char* data, int64_t length);

// Device names of a port type (0 serial, 1 USB, other: network), one a call:
// true with the next name, false (and back to the first) after the last.
// name holds capacity bytes.
bool GetPortName(long portType, char* name, size_t capacity);

// Held from the open to the close of every use of the status channel, by the
// main thread and the status worker alike.
std::mutex& StatusChannelLock();

// Hooks that do nothing on this platform and answer 0.
int32_t SendStart(int16_t kind);
int32_t SendEnd();
int32_t GetCurrentPosition(double* x, double* y);
int32_t ReadPlateSizeForGravo(double* width, double* height);
int32_t CameraCalibration();
