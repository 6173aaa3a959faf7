// Host memory blocks that know their own size (a small header before the
// caller's bytes), so an array block can grow to any index.
#include "core/HostMemory.h"

#include "core/Exception.h"
#include "core/HostSuites.h"

#include <cstring>

namespace {

// Keeps each block's byte count in a header just before the address the caller holds, and steps
// back over that header to read the size, resize or free. SetMemory and AllocateForPathConst both
// get their memory through Reallocate, which needs sSPBasic to be set. The header's alignment also
// pads its size, so the caller's bytes start on an equally aligned address.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
};

BlockHeader* HeaderOf(const void* block) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockHeader));
}

SPErr Reallocate(void* block, std::size_t size, void** out) {
    *out = nullptr;
    if (!sSPBasic) return kSPSuiteNotFoundError;
    void* raw = block ? HeaderOf(block) : nullptr;
    void* grown = nullptr;
    SPErr err = sSPBasic->ReallocateBlock(raw, sizeof(BlockHeader) + size, &grown);
    if (err != kNoErr) return err;
    if (!grown) return kSPOutOfMemoryError;
    auto* header = static_cast<BlockHeader*>(grown);
    // Read from the moved block before the next line overwrites it; a new block counts as 0, so
    // all its bytes are cleared.
    std::size_t old = block ? header->size : 0;
    header->size = size;
    char* bytes = reinterpret_cast<char*>(header + 1);
    if (size > old) std::memset(bytes + old, 0, size - old);
    *out = bytes;
    return kNoErr;
}

}  // namespace

std::size_t GetMemorySize(const void* block) { return block ? HeaderOf(block)->size : 0; }

int32_t SetMemory(const void* record, void** block, std::size_t recordSize, int32_t index) {
    return QVGuard([&] {
        if (!record || !block || recordSize == 0 || index < 0) QVException(kQVUnknownErr);
        const std::size_t step = 5 * recordSize;
        std::size_t size = GetMemorySize(*block);
        std::size_t wanted = size == 0 ? step : size;
        // With 8-byte records a new block has 40 bytes: index 3 needs 32 and stays, index 4 needs
        // 40, which >= treats as full, so wanted becomes 80.
        const std::size_t need = (static_cast<std::size_t>(index) + 1) * recordSize;
        while (need >= wanted) wanted += step;
        if (!*block || wanted != size) {
            void* grown = nullptr;
            // *block changes only after this check, so a failed grow leaves the caller's pointer
            // as it was.
            QVException(Reallocate(*block, wanted, &grown));
            *block = grown;
        }
        std::memcpy(static_cast<char*>(*block) + static_cast<std::size_t>(index) * recordSize, record, recordSize);
    });
}

void MyDisposePtr(void* block) {
    if (block && sSPBasic) sSPBasic->FreeBlock(HeaderOf(block));
}

void MyDisposeHandle(void* handle) { MyDisposePtr(handle); }

void* AllocateForPathConst(std::size_t size) {
    void* block = nullptr;
    if (Reallocate(nullptr, size, &block) != kNoErr) return nullptr;
    return block;
}

void DisposeForPathConst(void* block) { MyDisposePtr(block); }
