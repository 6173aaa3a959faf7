// The heap a stage of the pipeline holds at most above what was held before
// it, from the program's own operator new. Include it in one source file of a
// benchmark program: it replaces the program's operator new and delete.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace plot_heap_peak {

inline std::atomic<size_t> gLive{0}, gPeak{0};

inline void* Allocate(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    const size_t live = gLive += malloc_usable_size(p);
    size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {}
    return p;
}

inline void Release(void* p) {
    if (p == nullptr) return;
    gLive -= malloc_usable_size(p);
    std::free(p);
}

// The bytes f() held at most beyond those held when it began.
template <class F>
size_t PeakAbove(F&& f) {
    const size_t before = gLive.load();
    gPeak = before;
    f();
    return gPeak.load() - before;
}

}  // namespace plot_heap_peak

void* operator new(size_t size) { return plot_heap_peak::Allocate(size); }
void operator delete(void* p) noexcept { plot_heap_peak::Release(p); }
void operator delete(void* p, size_t) noexcept { plot_heap_peak::Release(p); }
