// The wait clock and the platform's start services table.
#include "wait_clock.h"

#include "hl_platform.h"

namespace hl {

PlatformStartOps platformStart;

namespace {

uint32_t Scale() { return platformStart.clockScale > 1 ? platformStart.clockScale : 1; }

}  // namespace

uint32_t WaitClockMs() { return PlatformTickCount() * Scale(); }

unsigned ScaledPeriod(unsigned milliseconds) {
    unsigned period = milliseconds / Scale();
    return period < 10 ? 10 : period;
}

bool WaitElapsed(uint32_t start, uint32_t milliseconds) {
    return WaitClockMs() - start >= milliseconds;
}

}  // namespace hl
