// "SP Blocks Suite": named memory blocks owned by the host. A block lives until
// it is freed: it survives "SP Access"/"Unload" and "Reload" of its plug-in.
#pragma once

#include "SPTypes.h"

#define kSPBlocksSuite "SP Blocks Suite"
#define kSPBlocksSuiteVersion 2

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SPBlocksSuite {
    /** Allocate `size` zeroed bytes, aligned for any type, under a name kept for
        debugging (for example "globals"). kSPOutOfMemoryError on failure. */
    SPErr (*AllocateBlock)(size_t size, const char* debugName, void** block);
    /** Free a block of this suite; null is allowed; an unknown pointer is kBadParameterErr. */
    SPErr (*FreeBlock)(void* block);
    /** Resize a block, keeping its contents; on failure the old block stays. */
    SPErr (*ReallocateBlock)(void* block, size_t newSize, const char* debugName, void** newblock);
} SPBlocksSuite;

#ifdef __cplusplus
}
#endif
