// The serial transport: the plot channel over a serial line driven through
// POSIX terminal I/O. Devices are found by scanning the tty class of sysfs
// for ttys backed by hardware (built-in ports, USB-to-serial adapters) and
// opened as their /dev node. Not here: which channel a caller wants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Where devices are looked for: the /dev folder and the sysfs tty class
// folder. Tests point them at a folder of their own and /dev/pts.
void SetSerialScanRoots(const char* devFolder, const char* sysTtyFolder);

// The name and /dev path of the number-th serial device (from 1, by name).
bool GetSerialPortNameX(int16_t number, char* name, size_t nameCapacity, char* path, size_t pathCapacity);
int32_t SerialPortOpenX();
void SerialPortCloseX();
int32_t SerialReadBuffX(char* buffer, long length);
void SerialReadBuffClearX();
// A line that takes nothing for a minute ends the write with kQVReadTimeOverErr;
// the job's cancel ends it with kQVUserCanceledErr.
int32_t SerialPortWriteX(long length, const char* data);
int32_t SerialPortWriteTrotecX(long length, const char* data);
// Terminal value of a setting text: kind 0 speed, 1 data bits, 2 parity.
// Raises kQVUnknownErr for a text outside the table.
uint32_t GetParamData(int16_t kind, const char* text);

// For tests: whether a descriptor is held, and the ticks the last close waited.
bool IsSerialPortHeld();
int64_t LastSerialCloseWaitTicks();
