// The frame clock: milliseconds from the platform with one remembered mark. All
// differences are unsigned 32-bit, so a mark just before the tick counter wraps still
// measures correctly.
#include "display/display.h"
#include "display/recording.h"

#include "platform/platform.h"

uint32_t frame_start_ms = 0;

// Every clock reading of the game comes through here, so that a recording of live
// play holds them all.
uint32_t Clock_Now()
{
    return Recording_Clock_Reading();
}

uint32_t Clock_Mark()
{
    frame_start_ms = Clock_Now();
    return frame_start_ms;
}

// Waits until ms have passed since the mark, giving the processor away meanwhile: one
// sleep to the deadline (less the last millisecond), then polls a millisecond apart. It
// never returns early, and it returns a reading taken after the wait ended, not the one
// that ended it.
//
// The first sleep is rounded to whole steps of a reading and a one-millisecond sleep, the
// cost of each poll, so that on a clock that only moves when read or slept on (the
// headless backend's) the wait ends on the very readings a poll every millisecond gives.
uint32_t Clock_Wait(uint32_t ms)
{
    uint32_t elapsed = Clock_Now() - frame_start_ms;
    if (elapsed < ms) {
        uint32_t left = ms - elapsed;
        Platform_Sleep(left + (left & 1) - 1);
        while ((uint32_t)(Clock_Now() - frame_start_ms) < ms) {
            Platform_Sleep(1);
        }
    }
    return Clock_Now();
}
