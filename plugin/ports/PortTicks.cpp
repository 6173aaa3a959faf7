// The tick clock of the device side on the monotonic clock.
#include "ports/PortTicks.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// Counts, waits and converts ticks of the steady clock, all through one shared speed factor.
std::atomic<int32_t> sSpeedup{1};

// 16,666,666 ns at factor 1, and 1,666,666 ns at factor 10.
int64_t NanosecondsPerTick() { return 1'000'000'000LL / (60LL * sSpeedup.load(std::memory_order_relaxed)); }
}  // namespace

int64_t TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / NanosecondsPerTick();
}

void WaitTicks(int64_t ticks) {
    if (ticks <= 0) return;
    std::this_thread::sleep_for(std::chrono::nanoseconds(ticks * NanosecondsPerTick()));
}

int64_t TicksToMilliseconds(int64_t ticks) {
    if (ticks <= 0) return 0;
    // Rounds up, so one tick gives 17 ms and a short remaining time never becomes a poll of 0 ms.
    return (ticks * NanosecondsPerTick() + 999'999) / 1'000'000;
}

void SetTickSpeedup(int32_t factor) { sSpeedup.store(factor < 1 ? 1 : factor, std::memory_order_relaxed); }
int32_t GetTickSpeedup() { return sSpeedup.load(std::memory_order_relaxed); }
