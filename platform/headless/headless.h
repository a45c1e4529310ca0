// Controls of the headless backend, for tests, tools and benchmarks. The backend keeps
// its front image in memory, feeds the keyboard from a key source, runs a virtual clock
// and has no audio device (the sound module then keeps time on that clock).
//
// Virtual clock: every Platform_Ticks() call returns the current value and then
// advances it by 1 ms; Platform_Sleep(ms) advances it by ms; a presentation that comes
// sooner than one refresh period (HEADLESS_REFRESH_HZ) after the previous one first
// advances it to that period's end, as a display would hold it back. Nothing else moves
// it, so waits finish at once and every run is repeatable to the bit.
#pragma once
#include <stdint.h>

enum { HEADLESS_REFRESH_HZ = 60 };   // the virtual display's refresh rate

// Back to the defaults: pixel format 16, clock at 0, no key source (every poll reads
// no key down), no pad, no faults, no quit pending, no presentations, no hooks, and the
// shared settings at their defaults with the window focused.
void Headless_Reset();

// The pixel format Platform_Display_Open reports from now on: 15 (5.5.5) or 16 (5.6.5).
void Headless_Set_Pixel_Format(int format);

void Headless_Set_Ticks(uint32_t ms);
uint32_t Headless_Peek_Ticks();       // the clock without advancing it
uint32_t Headless_Slept_Ms();         // total of all sleeps (Platform_Sleep and paced
                                      // presentation) since the reset

// Key source: called once per Platform_Keyboard_Read with the poll number (0-based).
// Returns 1 after filling state (0x80 for a key down), or 0 when the script has run out:
// that read then fails (state untouched) and a quit becomes pending.
typedef int (*HeadlessKeySource)(int poll, unsigned char state[256]);
void Headless_Set_Key_Source(HeadlessKeySource source);
// A constant snapshot returned by every read while no key source is set (null: no key).
void Headless_Set_Keys(const unsigned char state[256]);
int Headless_Keyboard_Reads();        // Platform_Keyboard_Read calls since the reset

// Pad source: asked at every successful Platform_Keyboard_Read, after the keys, with the
// same poll number. Returns 1 with the pad's state filled while a pad is plugged in, 0
// while none is; the pad's keys are added to the snapshot (platform/pad.h) unless the
// gamepad setting is off. Null: no pad.
struct PadState;
typedef int (*HeadlessPadSource)(int poll, PadState* pad);
void Headless_Set_Pad_Source(HeadlessPadSource source);

// The last presented image, or null before the first presentation. It stays valid until
// the next presentation, and after the display has closed (then as a copy).
const uint16_t* Headless_Front(int* pitch, int* width, int* height, int* format);
int Headless_Presentations();         // successful Platform_Present calls since the reset
// The rows the latest presentation's caller said were as in the image before it (one
// byte a row), or null when it said nothing. Valid as long as the image is.
const unsigned char* Headless_Unchanged_Rows();
// Called after each successful presentation with the image and its 1-based number.
typedef void (*HeadlessPresentHook)(const uint16_t* pixels, int pitch, int width, int height,
                                    int format, int number);
void Headless_Set_Present_Hook(HeadlessPresentHook hook);

// Fault injection: of the calls to the operation, the ones numbered first .. first +
// count - 1 (0-based; count -1 means for ever after) fail.
enum {
    HEADLESS_FAIL_WINDOW = 0,     // Platform_Window_Open returns 0
    HEADLESS_FAIL_DISPLAY,        // Platform_Display_Open returns 0
    HEADLESS_FAIL_KEYBOARD_OPEN,  // Platform_Keyboard_Open returns 0
    HEADLESS_FAIL_KEYBOARD_READ,  // Platform_Keyboard_Read returns 0, state untouched
    HEADLESS_FAIL_PRESENT,        // Platform_Present returns 0, nothing shown
    HEADLESS_FAIL_COUNT
};
void Headless_Fail(int operation, int first, int count);
int Headless_Calls(int operation);    // calls made to the operation since the reset
