// Headless backend: the platform seam in memory, for tests, tools and benchmarks.
// One window that is never shown, a front image copied on every presentation, a
// keyboard fed by a key source (and a pad by a pad source), a virtual clock and fault
// injection. Audio lives in
// its own file of this backend.
#include "platform/headless/headless.h"

#include <stdlib.h>
#include <string.h>

#include "display/pixel.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/settings_control.h"

namespace {

struct HeadlessState {
    int window_open;
    int quit_pending;
    int quit_delivered;
    int pixel_format;
    int display_open;
    uint32_t ticks;
    uint32_t slept;
    HeadlessKeySource key_source;
    HeadlessPadSource pad_source;
    int use_constant_keys;
    unsigned char constant_keys[256];
    int keyboard_reads;
    int keyboard_open;
    int presentations;
    uint32_t last_present;   // virtual tick of the latest presentation
    HeadlessPresentHook present_hook;
    int fail_first[HEADLESS_FAIL_COUNT];
    int fail_count[HEADLESS_FAIL_COUNT];
    int calls[HEADLESS_FAIL_COUNT];
};

HeadlessState hs = {0, 0, 0, PIXEL_FORMAT_565, 0, 0, 0, nullptr, nullptr, 0, {0}, 0, 0, 0, 0, nullptr, {0}, {0}, {0}};

// The last presented image. Presentation keeps a pointer to the caller's image, which
// the display leaves alone until its next presentation (it then draws into the other
// one), so showing a frame costs no copy. When the display closes, the last image is
// copied here so that it can still be read.
const uint16_t* front_pixels = nullptr;
uint16_t* front_keep = nullptr;
int front_pitch = 0, front_width = 0, front_height = 0, front_format = 0;
// The rows its presenter said were as in the image before (null: none said).
const unsigned char* front_unchanged = nullptr;

int window_token;

// Counts a call to an operation and tells whether this one is made to fail.
int Should_Fail(int operation) {
    int n = hs.calls[operation]++;
    int count = hs.fail_count[operation];
    if (count == 0) return 0;
    if (n < hs.fail_first[operation]) return 0;
    return count < 0 || n < hs.fail_first[operation] + count;
}

}  // namespace

void Headless_Reset() {
    hs.window_open = 0;
    hs.quit_pending = 0;
    hs.quit_delivered = 0;
    hs.pixel_format = PIXEL_FORMAT_565;
    hs.display_open = 0;
    hs.ticks = 0;
    hs.slept = 0;
    hs.key_source = nullptr;
    hs.pad_source = nullptr;
    Pad_Reset();
    hs.use_constant_keys = 0;
    memset(hs.constant_keys, 0, sizeof hs.constant_keys);
    hs.keyboard_reads = 0;
    hs.keyboard_open = 0;
    hs.presentations = 0;
    hs.last_present = 0;
    hs.present_hook = nullptr;
    for (int i = 0; i < HEADLESS_FAIL_COUNT; i++) {
        hs.fail_first[i] = 0;
        hs.fail_count[i] = 0;
        hs.calls[i] = 0;
    }
    front_pixels = nullptr;
    front_unchanged = nullptr;
    front_pitch = front_width = front_height = front_format = 0;
    Platform_Reset_Settings();
}

void Headless_Set_Pixel_Format(int format) { hs.pixel_format = format; }
void Headless_Set_Ticks(uint32_t ms) { hs.ticks = ms; }
uint32_t Headless_Peek_Ticks() { return hs.ticks; }
uint32_t Headless_Slept_Ms() { return hs.slept; }
void Headless_Set_Key_Source(HeadlessKeySource source) { hs.key_source = source; }
void Headless_Set_Pad_Source(HeadlessPadSource source) { hs.pad_source = source; }

void Headless_Set_Keys(const unsigned char state[256]) {
    if (state) {
        memcpy(hs.constant_keys, state, 256);
        hs.use_constant_keys = 1;
    } else {
        memset(hs.constant_keys, 0, 256);
        hs.use_constant_keys = 0;
    }
}

int Headless_Keyboard_Reads() { return hs.keyboard_reads; }

const uint16_t* Headless_Front(int* pitch, int* width, int* height, int* format) {
    if (hs.presentations == 0 || !front_pixels) return nullptr;
    if (pitch) *pitch = front_pitch;
    if (width) *width = front_width;
    if (height) *height = front_height;
    if (format) *format = front_format;
    return front_pixels;
}

int Headless_Presentations() { return hs.presentations; }
const unsigned char* Headless_Unchanged_Rows() { return front_unchanged; }
void Headless_Set_Present_Hook(HeadlessPresentHook hook) { hs.present_hook = hook; }

void Headless_Fail(int operation, int first, int count) {
    if (operation < 0 || operation >= HEADLESS_FAIL_COUNT) return;
    hs.fail_first[operation] = first;
    hs.fail_count[operation] = count;
}

int Headless_Calls(int operation) {
    if (operation < 0 || operation >= HEADLESS_FAIL_COUNT) return 0;
    return hs.calls[operation];
}

// ---- Window and loop -------------------------------------------------------------

int Platform_Window_Open(const char*, int, int) {
    if (Should_Fail(HEADLESS_FAIL_WINDOW)) return 0;
    hs.window_open = 1;
    return 1;
}

void Platform_Window_Close() { hs.window_open = 0; }

void* Platform_Window_Handle() { return hs.window_open ? &window_token : nullptr; }

int Platform_Next_Event() {
    // A pending quit is delivered on every later poll, so a loop that skips one still ends.
    if (hs.quit_pending) {
        hs.quit_delivered = 1;
        return PLATFORM_EVENT_QUIT;
    }
    return PLATFORM_EVENT_NONE;
}

// Nothing here can go away under the game.
void Platform_Set_Display_Lost_Hook(PlatformDisplayLost) {}

void Platform_Request_Quit() { hs.quit_pending = 1; }
int Platform_Quit_Pending() { return hs.quit_pending; }

// ---- Display -----------------------------------------------------------------------

int Platform_Display_Open(int, int, int) {
    if (Should_Fail(HEADLESS_FAIL_DISPLAY)) return 0;
    hs.display_open = 1;
    return hs.pixel_format == PIXEL_FORMAT_555 ? PIXEL_FORMAT_555 : PIXEL_FORMAT_565;
}

// An injected display fault has no reason to give beyond the failure itself.
const char* Platform_Display_Error() { return ""; }

int Platform_Present(const uint16_t* pixels, int pitch, int width, int height, int format) {
    return Platform_Present_Rows(pixels, pitch, width, height, format, nullptr);
}

int Platform_Present_Rows(const uint16_t* pixels, int pitch, int width, int height, int format,
                          const unsigned char* unchanged) {
    if (Should_Fail(HEADLESS_FAIL_PRESENT)) return 0;
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 2) return 0;
    // Paced like a display refreshing HEADLESS_REFRESH_HZ times a second: an image comes
    // on screen no sooner than one refresh period after the one before it. The wait is
    // taken in whole 2 ms steps, the stride of the frame clock's own wait (a reading and
    // a 1 ms sleep), so that a presentation held back inside a running frame leaves every
    // reading that frame's 33 ms wait ends on as it was.
    if (hs.presentations > 0) {
        uint32_t since = hs.ticks - hs.last_present;
        uint32_t period = (1000 + HEADLESS_REFRESH_HZ - 1) / HEADLESS_REFRESH_HZ;
        if (since < period) {
            uint32_t wait = period - since;
            wait += wait & 1;
            hs.ticks += wait;
            hs.slept += wait;
        }
    }
    hs.last_present = hs.ticks;
    front_pixels = pixels;
    front_pitch = pitch;
    front_width = width;
    front_height = height;
    front_format = format;
    front_unchanged = unchanged;
    hs.presentations++;
    if (hs.present_hook) {
        hs.present_hook(pixels, pitch, width, height, format, hs.presentations);
    }
    return 1;
}

// The same image once more, counted and hooked like any presentation.
int Platform_Present_Again() {
    if (!front_pixels) return 0;
    return Platform_Present(front_pixels, front_pitch, front_width, front_height, front_format);
}

void Platform_Display_Close() {
    hs.display_open = 0;
    front_unchanged = nullptr;   // the presenter's rows go with its display
    if (front_pixels && front_pixels != front_keep) {
        size_t bytes = (size_t)front_pitch * (size_t)front_height;
        uint16_t* keep = (uint16_t*)realloc(front_keep, bytes);
        if (keep) {
            memcpy(keep, front_pixels, bytes);
            front_keep = keep;
            front_pixels = keep;
        } else {
            front_pixels = nullptr;
            hs.presentations = 0;
        }
    }
}

// ---- Keyboard ----------------------------------------------------------------------

int Platform_Keyboard_Open() {
    if (Should_Fail(HEADLESS_FAIL_KEYBOARD_OPEN)) return 0;
    hs.keyboard_open = 1;
    return 1;
}

int Platform_Keyboard_Read(unsigned char state[256]) {
    int poll = hs.keyboard_reads++;
    if (Should_Fail(HEADLESS_FAIL_KEYBOARD_READ)) return 0;
    if (hs.key_source) {
        if (!hs.key_source(poll, state)) {
            hs.quit_pending = 1;   // the script has run out: the run ends where it stands
            return 0;
        }
    } else {
        memcpy(state, hs.constant_keys, 256);
    }
    PadState pad = {};
    int pad_read = hs.pad_source && hs.pad_source(poll, &pad) && Platform_Settings()->gamepad;
    Pad_To_Keys(pad_read ? Pad_Held(&pad) : 0, state);
    return 1;
}

void Platform_Keyboard_Close() { hs.keyboard_open = 0; }

// ---- Time --------------------------------------------------------------------------

uint32_t Platform_Ticks() { return hs.ticks++; }

void Platform_Sleep(uint32_t ms) {
    hs.ticks += ms;
    hs.slept += ms;
}
