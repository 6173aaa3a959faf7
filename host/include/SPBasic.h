// "SP Basic Suite": the way to every other suite, plus name comparison and
// plain memory blocks. Passed in every message (SPMessageData::basic).
#pragma once

#include "SPTypes.h"

#define kSPBasicSuite "SP Basic Suite"
#define kSPBasicSuiteVersion 4

#ifdef __cplusplus
extern "C" {
#endif

struct SPBasicSuite {
    /** Acquire suite `name` at exactly `version` into *suite. A suite the host does
        not offer at that version answers kSPSuiteNotFoundError and sets *suite to null
        (callers retry one version lower). Each success counts one acquisition. */
    SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    /** Release one acquisition made under the same name and version; a release
        with no acquisition open answers kSPSuiteNotAcquiredError. */
    SPErr (*ReleaseSuite)(const char* name, int32_t version);
    /** True when the two NUL-terminated names are equal (null equals only null). */
    AIBoolean (*IsEqual)(const char* token1, const char* token2);
    /** Allocate `size` bytes (zeroed) into *block; kSPOutOfMemoryError on failure. */
    SPErr (*AllocateBlock)(size_t size, void** block);
    /** Free a block from AllocateBlock or ReallocateBlock; null is allowed. */
    SPErr (*FreeBlock)(void* block);
    /** Resize a block (null allocates); on failure *newblock is null and `block` stays valid. */
    SPErr (*ReallocateBlock)(void* block, size_t newSize, void** newblock);
};

#ifdef __cplusplus
}
#endif
