// "AI Block Suite": memory blocks owned by the caller until disposed.
#pragma once

#include "SPTypes.h"

#define kAIBlockSuite "AI Block Suite"
#define kAIBlockSuiteVersion 1004

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIBlockSuite {
    /** A zeroed block of `size` bytes. */
    SPErr (*AllocateBlock)(size_t size, void** block);
    /** kBadParameterErr for a block this suite did not hand out. */
    SPErr (*DisposeBlock)(void* block);
    /** Keeps the contents up to the smaller size; a null block allocates. */
    SPErr (*ReallocateBlock)(void* block, size_t newSize, void** newBlock);
    SPErr (*SizeOfMemoryBlock)(void* block, size_t* size);
} AIBlockSuite;

#ifdef __cplusplus
}
#endif
