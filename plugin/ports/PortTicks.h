// The device side's clock: ticks of 1/60 second, as every wait and time-out
// of the ports and the device queries is counted. Tests may run the clock
// faster so that a 5-second time-out costs them a fraction of that; the
// counts in ticks stay what they are. Not here: what is waited for.
#pragma once

#include <cstdint>

// Ticks since an arbitrary start; never goes back.
int64_t TickCount();
// Sleeps the calling thread for the given number of ticks (none for <= 0).
void WaitTicks(int64_t ticks);
// Milliseconds of real time that the given ticks last (for poll time-outs).
int64_t TicksToMilliseconds(int64_t ticks);
// Runs the clock `factor` times faster (1 is real time). Tests only; set it
// before any port is used.
void SetTickSpeedup(int32_t factor);
int32_t GetTickSpeedup();
