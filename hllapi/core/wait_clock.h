// The one clock of the library's long waits (automatic start, Pause,
// transfers) and of the asynchronous timers.  It runs clockScale times
// faster than real time when the platform says so (the tests' fast clock),
// so every time-out keeps its proportions.
#pragma once

#include <cstdint>

namespace hl {

// Milliseconds of the wait clock; compare differences only.
uint32_t WaitClockMs();
// A real timer period for a period of the wait clock (at least 10 ms).
unsigned ScaledPeriod(unsigned milliseconds);
// True once `milliseconds` of the wait clock have passed since `start`.
bool WaitElapsed(uint32_t start, uint32_t milliseconds);

}  // namespace hl
