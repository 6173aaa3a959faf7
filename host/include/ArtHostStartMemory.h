// Whether a program that links the dialog toolkit has memory enough to get to
// its main: the toolkit's libraries allocate while they are loaded, before any
// of the program's code runs, and end the process when that fails. A program
// asks this first, from its .preinit_array, and says so instead.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace arthost {

/** True when `bytes` of address space can still be had (none is kept). */
inline bool startMemoryLeft(size_t bytes = size_t{8} << 20) {
    void* p = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    ::munmap(p, bytes);
    return true;
}

/** Writes `text` to stderr and ends the process with `status`; safe before
    any library has started. */
[[noreturn]] inline void endForWantOfMemory(const char* text, int status) {
    for (size_t done = 0, size = std::strlen(text); done < size;) {
        const ssize_t n = ::write(STDERR_FILENO, text + done, size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::_exit(status);
}

}  // namespace arthost
