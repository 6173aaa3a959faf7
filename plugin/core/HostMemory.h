// Growable arrays and plain blocks in host memory, raising failures into the
// caller's error frame through their own frame's result.
#pragma once

#include <cstddef>
#include <cstdint>

// Stores `record` at position `index` of the array block *block (created with
// room for 5 records when missing). The block grows by 5 records at a time
// until the slot fits. 0 or the host's error code.
int32_t SetMemory(const void* record, void** block, std::size_t recordSize, int32_t index);
// The usable size of a block made by SetMemory or AllocateForPathConst; 0 for none.
std::size_t GetMemorySize(const void* block);
void MyDisposePtr(void* block);
void MyDisposeHandle(void* handle);
void* AllocateForPathConst(std::size_t size);
void DisposeForPathConst(void* block);
