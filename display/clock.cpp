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

// Waits until ms have passed since the mark. Between polls it gives the processor
// away for a millisecond instead of spinning; it never returns early, and it returns
// a reading taken after the wait ended, not the one that ended it.
uint32_t Clock_Wait(uint32_t ms)
{
    while ((uint32_t)(Clock_Now() - frame_start_ms) < ms) {
        Platform_Sleep(1);
    }
    return Clock_Now();
}
