// SDL backend: the one window (full screen on the desktop's own resolution, or a
// 1024 x 768 window after Alt+Enter), presentation through a streaming texture in the
// image's own 16-bit format, letterboxed to keep the 4:3 picture, the keyboard
// snapshot, the millisecond clock and the audio device.
//
// Where the only renderer is the processor itself (a software GL such as llvmpipe, or
// SDL's software renderer), uploading a texture and scaling it through that renderer
// costs far more than the game's whole frame; there the image is scaled and converted
// straight into the window's own surface instead, nearest pixel, with the same
// letterbox.
//
// Either way a presentation shows at most one image per display refresh: with the
// renderer's vertical sync where the driver gives it, otherwise by sleeping until one
// refresh period of the display mode (60 Hz when it names none) has passed since the
// previous image. When one way cannot show the image at all (a window surface of a
// depth it does not convert, or none to be had), the other takes over.
//
// Window-system events are handled wherever the game happens to be: the shell's loop
// takes them one per turn, every keyboard read drains them, and Platform_Quit_Pending
// drains them too, so a close request is seen inside prompts and sound waits. A hang-up
// (the terminal closed) asks for the end like the desktop's quit. The window's own keys
// are handled there as well: Alt+Enter and F11 (full screen), F8, F9 and F10 (mute and
// volume, shown over the picture for a second; sdl_overlay.h) and F12 (a screenshot of
// the picture shown last). Focus changes go to the shared settings (settings_control.h),
// game controllers come and go (sdl_pad.h).
//
// The player's settings decide the presentation: vertical sync, the scaling filter of the
// texture path (the window-surface path scales nearest, whatever the setting), and
// scaling by whole multiples on either path.
//
// A video driver that shows nothing (SDL's "offscreen" and "dummy") is only used when
// SDL_VIDEODRIVER names it; picked by itself it means there is no display to show the
// game on, and the display is reported as not opening.
#include <SDL.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/pixel.h"
#include "platform/files.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/png_file.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/settings_control.h"
#include "platform/window_control.h"

namespace {

// What the audio callback saw, written by the audio thread only (inside SDL's device
// lock) and read after the device is closed. An underrun here is a callback that comes
// more than two blocks' time after the one before, once the device has started: by
// then the block that one filled has played out, and the block the device holds
// besides it too, so the output waited for the mixer. Both causes show: the device
// thread starved of the processor, and the game thread holding Platform_Audio_Lock too
// long.
struct AudioStats {
    int asked, block;          // samples per block asked for and given
    Uint64 callbacks;
    Uint64 samples;
    Uint64 underruns;
    Uint64 first_start;        // performance counter at the first callback
    Uint64 last_start;         // and at the last
    Uint64 start_gap;          // from the first callback to the second, in counter units
    Uint64 longest_gap;        // between two callbacks after that
    Uint64 longest_gap_end;    // the counter at the callback that ended it
    // Key to mixed sound: from the game's event pump taking a key of the number row going
    // down (the event's time) to the callback whose block first holds a sound begun
    // after it, in ms. A press waits up to one frame for the pump before that.
    enum { LATENCY_CAPACITY = 4096 };
    Uint32 latency_ms[LATENCY_CAPACITY];
    int latencies;
};

// The time of the latest number-row key press not yet heard, plus one (0: none); set by
// the game thread's event pump, taken by the audio callback.
SDL_atomic_t sound_key_down;

struct SdlState {
    int video_started;
    SDL_Window* window;
    int window_width, window_height;   // the size of the windowed mode
    int fullscreen;
    SDL_Renderer* renderer;
    int logical_width, logical_height;
    SDL_Texture* texture;
    int texture_width, texture_height, texture_format;
    int quit_pending;
    uint32_t last_pump;   // tick of Platform_Quit_Pending's last drain
    int alt_enter_latch;  // Alt+Enter seen: the Alt keys stay out of the snapshot until released
    char display_error[256];   // why there is no display, for the start-up message
    // Presentation pacing, in performance-counter units.
    int vsync;                 // the renderer waits for the display itself
    int fast_presents;         // presentations in a row that came sooner than vsync allows
    Uint64 refresh_period;
    Uint64 last_present;
    SDL_AudioDeviceID audio;
    PlatformAudioMixer mixer;
    AudioStats audio_stats;
    // Presenting into the window surface (no renderer): the conversion table of the
    // surface's format, and the source column and row of every destination pixel.
    int use_window_surface;
    int lut_format;            // 15 or 16: which image format lut converts
    Uint32 lut_surface_format;
    Uint32 lut[65536];
    int map_width, map_height, map_x, map_y, map_dw, map_dh;
    int map_src_width, map_src_height;
    int x_map[8192];
    int y_map[8192];
    int dx_first[8193];        // the first destination column showing source column x or later
    Uint32 converted_row[8192];
    void* bars_pixels;         // the surface memory whose bars are drawn
    uint16_t* previous;        // the image shown last, to skip rows that did not change
    size_t previous_words;
    int previous_valid;
    // The game's image shown last, whole in previous (for screenshots and for showing it
    // again with or without the volume notice): its size and format.
    int shown_valid;
    int shown_width, shown_height, shown_format;
    int integer_scale_on;      // the renderer scales by whole multiples now
    // The volume notice: shown until overlay_until (SDL's 64-bit ticks); overlay_shown
    // says whether the picture on the screen has it (overlay says where).
    Uint64 overlay_until;
    int overlay_shown;
    SdlOverlay overlay;
    uint16_t overlay_row[8192];   // a source row with the notice's part put in
};

SdlState sdl = {};

volatile sig_atomic_t hangup_seen = 0;

void On_Hangup(int) { hangup_seen = 1; }

// A hang-up is handled like SDL's own handling of SIGINT and SIGTERM: the game is asked
// to end. A process started with hang-ups ignored keeps ignoring them.
void Catch_Hangup() {
    struct sigaction old_action;
    if (sigaction(SIGHUP, nullptr, &old_action) != 0 || old_action.sa_handler == SIG_IGN) return;
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = On_Hangup;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
}

void Note_Hangup() {
    if (hangup_seen) sdl.quit_pending = 1;
}

void Set_Display_Error(const char* format, const char* detail) {
    snprintf(sdl.display_error, sizeof sdl.display_error, format, detail ? detail : "");
}

// Gives the window the desktop's own size and place before it goes full screen. With
// a window manager this changes nothing; without one (a bare X server) nobody else
// would resize the window, and the picture would be laid out for a window it is not.
void Cover_Desktop() {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(sdl.window);
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return;
    SDL_SetWindowPosition(sdl.window, 0, 0);
    SDL_SetWindowSize(sdl.window, mode.w, mode.h);
}

void Measure_Refresh();
void Take_Screenshot();

void Toggle_Fullscreen() {
    if (!sdl.window) return;
    if (sdl.fullscreen) {
        if (SDL_SetWindowFullscreen(sdl.window, 0) != 0) return;
        SDL_SetWindowSize(sdl.window, sdl.window_width, sdl.window_height);
        SDL_SetWindowPosition(sdl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        sdl.fullscreen = 0;
    } else {
        Cover_Desktop();
        if (SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
        sdl.fullscreen = 1;
    }
    Measure_Refresh();   // the window may now be on another display
}

// The full-screen keys: the window's mode changes, and the player's choice is kept.
void Switch_Window_Mode() {
    int was = sdl.fullscreen;
    Toggle_Fullscreen();
    if (sdl.fullscreen != was) Platform_Setting_Changed(PLATFORM_SETTING_FULLSCREEN, sdl.fullscreen);
}

void Show_Volume() { sdl.overlay_until = SDL_GetTicks64() + SDL_OVERLAY_SHOW_MS; }

int Overlay_Wanted() { return SDL_GetTicks64() < sdl.overlay_until; }

void Handle_Event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        sdl.quit_pending = 1;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) sdl.quit_pending = 1;
        // The desktop lost what was shown: the next presentation sends the whole picture.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            sdl.previous_valid = 0;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Platform_Focus_Changed(0);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Platform_Focus_Changed(1);
        break;
    case SDL_KEYDOWN: {
        SDL_Scancode key = e.key.keysym.scancode;
        // Held, the volume keys go on stepping with the keyboard's repeat.
        if (key == SDL_SCANCODE_F9 || key == SDL_SCANCODE_F10) {
            Platform_Change_Volume(key == SDL_SCANCODE_F10 ? 1 : -1);
            Show_Volume();
            break;
        }
        if (e.key.repeat) break;
        // The keys that play a sound each, for the audio measurement.
        if ((key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) || key == SDL_SCANCODE_MINUS) {
            SDL_AtomicSet(&sound_key_down, (int)(e.key.timestamp & 0x3fffffff) + 1);
        }
        if ((e.key.keysym.mod & KMOD_ALT) && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER)) {
            sdl.alt_enter_latch = 1;
            Switch_Window_Mode();
        } else if (key == SDL_SCANCODE_F11) {
            Switch_Window_Mode();
        } else if (key == SDL_SCANCODE_F8) {
            Platform_Toggle_Mute();
            Show_Volume();
        } else if (key == SDL_SCANCODE_F12) {
            Take_Screenshot();
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        Platform_Sdl_Pads_Event(e);
        break;
    default:
        break;
    }
}

void Refresh_Overlay();

void Drain_Events() {
    Note_Hangup();
    if (!sdl.video_started) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle_Event(e);
    Refresh_Overlay();
}

void Destroy_Texture() {
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    sdl.texture = nullptr;
    sdl.texture_width = sdl.texture_height = sdl.texture_format = 0;
}

void Audio_Callback(void*, Uint8* stream, int len) {
    AudioStats* st = &sdl.audio_stats;
    Uint64 now = SDL_GetPerformanceCounter();
    if (st->callbacks == 0) {
        st->first_start = now;
    } else if (st->callbacks == 1) {
        // The wait for the second block is the device starting (a sound server may take
        // a second), not an underrun.
        st->start_gap = now - st->last_start;
    } else {
        Uint64 gap = now - st->last_start;
        if (gap > st->longest_gap) {
            st->longest_gap = gap;
            st->longest_gap_end = now;
        }
        if (gap > 2 * (Uint64)len * SDL_GetPerformanceFrequency() / PLATFORM_AUDIO_RATE) st->underruns++;
    }
    st->last_start = now;
    st->callbacks++;
    st->samples += (Uint64)len;
    int began = 0;
    if (sdl.mixer) {
        began = sdl.mixer(stream, len);
    } else {
        memset(stream, 128, (size_t)len);
    }
    if (began > 0) {
        int pressed = SDL_AtomicSet(&sound_key_down, 0);
        if (pressed && st->latencies < AudioStats::LATENCY_CAPACITY) {
            st->latency_ms[st->latencies++] = SDL_GetTicks() - (Uint32)(pressed - 1);
        }
    }
}

}  // namespace

// ---- Window and loop -------------------------------------------------------------

// Set by the entry point before the window opens (platform/window_control.h).
static int start_windowed = 0;

void Platform_Window_Start_Windowed(int windowed) { start_windowed = windowed ? 1 : 0; }

namespace {
const unsigned char* window_icon;   // RGBA, window_icon_side x window_icon_side; null: none
int window_icon_side;
}  // namespace

void Platform_Window_Set_Icon(const unsigned char* rgba, int size) {
    window_icon = size > 0 ? rgba : nullptr;
    window_icon_side = size;
}


namespace {

// 1 when SDL's video came up on a driver that puts the window on a screen, or on any
// driver that SDL_VIDEODRIVER asked for by name; otherwise video is shut again and the
// reason kept for the start-up message.
int Start_Video() {
    const int subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (SDL_Init(subsystems) != 0) {
        Set_Display_Error("SDL could not start its video: %s", SDL_GetError());
        return 0;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    int invisible = driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && asked[0])) {
        SDL_QuitSubSystem(subsystems);
        const char* x_display = SDL_getenv("DISPLAY");
        const char* wayland_display = SDL_getenv("WAYLAND_DISPLAY");
        if ((x_display && x_display[0]) || (wayland_display && wayland_display[0])) {
            Set_Display_Error("no display server answers at DISPLAY=\"%s\"", x_display ? x_display : "");
        } else {
            Set_Display_Error("%s", "no graphical session (DISPLAY is not set)");
        }
        return 0;
    }
    return 1;
}

}  // namespace

// Without a display the window is not there, but the call still succeeds: the display
// then fails to open, and start-up ends saying why (Platform_Display_Error).
int Platform_Window_Open(const char* title, int width, int height) {
    if (sdl.window) return 1;
    Catch_Hangup();
    sdl.display_error[0] = 0;
    if (!Start_Video()) return 1;
    sdl.video_started = 1;
    sdl.window_width = width;
    sdl.window_height = height;
    // Full screen on the desktop's own resolution, created at the desktop's size so that
    // it covers the screen even where no window manager does it (see Cover_Desktop).
    int create_x = SDL_WINDOWPOS_CENTERED, create_y = SDL_WINDOWPOS_CENTERED;
    int create_w = width, create_h = height;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        create_x = create_y = 0;
        create_w = mode.w;
        create_h = mode.h;
    }
    sdl.window = SDL_CreateWindow(title, create_x, create_y, create_w, create_h,
                                  SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!sdl.window) {
        Set_Display_Error("SDL could not create the window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        sdl.video_started = 0;
        return 1;
    }
    sdl.fullscreen = 1;
    if (window_icon) {
        // SDL copies the pixels into the window system's own icon property.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom((void*)window_icon, window_icon_side, window_icon_side,
                                                               32, window_icon_side * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(sdl.window, icon);
            SDL_FreeSurface(icon);
        }
    }
    Platform_Sdl_X11_Watch(sdl.window);
    if (start_windowed) Toggle_Fullscreen();
    SDL_ShowCursor(SDL_DISABLE);
    if (Platform_Settings()->gamepad) Platform_Sdl_Pads_Start();
    return 1;
}

void Platform_Window_Close() {
    Platform_Sdl_Pads_Stop();
    Platform_Display_Close();
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    Platform_Sdl_X11_Unwatch();
    sdl.window = nullptr;
    if (sdl.video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    sdl.video_started = 0;
}

void* Platform_Window_Handle() { return sdl.window; }

int Platform_Next_Event() {
    Note_Hangup();
    if (sdl.quit_pending) return PLATFORM_EVENT_QUIT;
    if (!sdl.video_started) return PLATFORM_EVENT_NONE;
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return PLATFORM_EVENT_NONE;
    Handle_Event(e);
    return sdl.quit_pending ? PLATFORM_EVENT_QUIT : PLATFORM_EVENT_OTHER;
}

void Platform_Request_Quit() { sdl.quit_pending = 1; }

int Platform_Quit_Pending() {
    Note_Hangup();
    // Waiting loops call this in steps of about a millisecond; drain no more often.
    uint32_t now = SDL_GetTicks();
    if (!sdl.quit_pending && now != sdl.last_pump) {
        sdl.last_pump = now;
        Drain_Events();
    }
    return sdl.quit_pending;
}

// ---- Display -----------------------------------------------------------------------

namespace {

typedef const unsigned char* (*GlGetStringFunc)(unsigned int);

// True when the renderer draws with the processor: SDL's software renderer, or a GL
// whose implementation is a software rasteriser.
int Renderer_Is_Software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return 0;
    if ((info.flags & SDL_RENDERER_SOFTWARE) || strcmp(info.name, "software") == 0) return 1;
    if (strncmp(info.name, "opengl", 6) != 0) return 0;
    GlGetStringFunc get_string = (GlGetStringFunc)SDL_GL_GetProcAddress("glGetString");
    if (!get_string) return 0;
    const char* name = (const char*)get_string(0x1F01);   // GL_RENDERER
    if (!name) return 0;
    return strstr(name, "llvmpipe") || strstr(name, "softpipe") || strstr(name, "Software") ||
           strstr(name, "swrast");
}

// ---- Pacing ----

enum { SDL_DEFAULT_REFRESH_HZ = 60 };

// One refresh period of the display the window is on.
void Measure_Refresh() {
    SDL_DisplayMode mode;
    int hz = 0;
    if (sdl.window && SDL_GetWindowDisplayMode(sdl.window, &mode) == 0) hz = mode.refresh_rate;
    if (hz <= 0) {
        int display = sdl.window ? SDL_GetWindowDisplayIndex(sdl.window) : 0;
        if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0) hz = mode.refresh_rate;
    }
    if (hz <= 0) hz = SDL_DEFAULT_REFRESH_HZ;
    sdl.refresh_period = SDL_GetPerformanceFrequency() / (Uint64)hz;
}

// Sleeps until one refresh period has passed since the previous presentation (never
// longer, and not at all when the renderer keeps to the display itself).
void Pace_Presentation(int even_with_vsync) {
    if ((sdl.vsync && !even_with_vsync) || sdl.last_present == 0) return;
    Uint64 now = SDL_GetPerformanceCounter();
    Uint64 due = sdl.last_present + sdl.refresh_period;
    if (now >= due) return;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 wait_ns = (due - now) * 1000000000ull / frequency;
    struct timespec wait = {(time_t)(wait_ns / 1000000000ull), (long)(wait_ns % 1000000000ull)};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

// Called as an image has been handed over. Vertical sync that does not hold presentations
// back (some drivers accept it and ignore it) is given up after a few presentations that
// came sooner than a refresh allows, and the pacing above takes over.
void Presented() {
    Uint64 now = SDL_GetPerformanceCounter();
    if (sdl.vsync && sdl.last_present != 0) {
        if (now - sdl.last_present < sdl.refresh_period * 3 / 4) {
            if (++sdl.fast_presents >= 3) {
                sdl.vsync = 0;
                if (sdl.renderer) SDL_RenderSetVSync(sdl.renderer, 0);
            }
        } else {
            sdl.fast_presents = 0;
        }
    }
    sdl.last_present = now;
}

// ---- The image shown last ----

// Room for a copy of the image shown last, so that what did not change costs nothing.
void Keep_Previous(int width, int height) {
    size_t image_words = (size_t)width * (size_t)height;
    if (sdl.previous_words == image_words) return;
    free(sdl.previous);
    sdl.previous = (uint16_t*)malloc(image_words * sizeof(uint16_t));
    sdl.previous_words = sdl.previous ? image_words : 0;
    sdl.previous_valid = 0;
}

// 1 when the image equals the copy of the one shown last (rows of width pixels).
int Same_As_Previous(const uint16_t* pixels, int pitch, int width, int height) {
    if (!sdl.previous_valid || !sdl.previous) return 0;
    const size_t row_bytes = (size_t)width * sizeof(uint16_t);
    for (int y = 0; y < height; y++) {
        const uint16_t* src = (const uint16_t*)((const Uint8*)pixels + (size_t)y * pitch);
        if (memcmp(sdl.previous + (size_t)y * width, src, row_bytes) != 0) return 0;
    }
    return 1;
}

void Copy_To_Previous(const uint16_t* pixels, int pitch, int width, int height) {
    if (!sdl.previous) return;
    if (pixels == sdl.previous) {   // the kept image shown again
        sdl.previous_valid = 1;
        return;
    }
    const size_t row_bytes = (size_t)width * sizeof(uint16_t);
    for (int y = 0; y < height; y++) {
        memcpy(sdl.previous + (size_t)y * width, (const Uint8*)pixels + (size_t)y * pitch, row_bytes);
    }
    sdl.previous_valid = 1;
}

// ---- Presenting through the window's own surface ----

// n pixels of a window surface row from the converted source row through the column
// map. The window system reads them from memory and this process does not read them
// back, so where the processor can, they bypass the caches (no reading of each line
// before it is written; call Spread_Done before the window system is told).
inline void Spread(Uint32* row, const Uint32* converted, const int* x_map, int first, int end)
{
#if defined(__SSE2__)
    for (int dx = first; dx < end; dx++) _mm_stream_si32((int*)(row + dx), (int)converted[x_map[dx]]);
#else
    for (int dx = first; dx < end; dx++) row[dx] = converted[x_map[dx]];
#endif
}

inline void Spread_Done()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

enum { PRESENT_SHOWN = 1, PRESENT_FAILED = 0, PRESENT_UNSUPPORTED = -1 };

// Fills lut with the window surface's pixel for every image pixel of the format.
void Build_Lut(const SDL_PixelFormat* f, int format) {
    for (int c = 0; c < 65536; c++) {
        int r, g, b;
        Expand_Rgb16((unsigned)c, format, &r, &g, &b);
        sdl.lut[c] = SDL_MapRGB(f, (Uint8)r, (Uint8)g, (Uint8)b);
    }
    sdl.lut_format = format;
    sdl.lut_surface_format = f->format;
}

// The letterbox for a surface of w x h and the maps from destination to source pixels:
// the largest picture that fits, or with integer scaling the largest whole multiple
// (a surface smaller than the picture itself still gets it scaled down to fit).
void Build_Maps(int w, int h, int src_w, int src_h) {
    int dw = w, dh = (int)((long long)w * src_h / src_w);
    if (dh > h) {
        dh = h;
        dw = (int)((long long)h * src_w / src_h);
    }
    int multiple = w / src_w < h / src_h ? w / src_w : h / src_h;
    if (Platform_Settings()->integer_scaling && multiple >= 1) {
        dw = src_w * multiple;
        dh = src_h * multiple;
    }
    if (dw > 8192) dw = 8192;
    if (dh > 8192) dh = 8192;
    sdl.map_dw = dw;
    sdl.map_dh = dh;
    sdl.map_x = (w - dw) / 2;
    sdl.map_y = (h - dh) / 2;
    for (int x = 0; x < dw; x++) sdl.x_map[x] = (int)(((long long)x * src_w + src_w / 2) / dw);
    for (int y = 0; y < dh; y++) sdl.y_map[y] = (int)(((long long)y * src_h + src_h / 2) / dh);
    for (int sx = 0, dx = 0; sx <= src_w; sx++) {
        while (dx < dw && sdl.x_map[dx] < sx) dx++;
        sdl.dx_first[sx] = dx;
    }
    sdl.map_width = w;
    sdl.map_height = h;
    sdl.map_src_width = src_w;
    sdl.map_src_height = src_h;
}

// The source columns of one row that changed since the image shown last, as a few runs
// (nearby changes merged, so that a row's handful of moving pixels costs a handful of
// conversions rather than the whole row's).
enum { PRESENT_MAX_RUNS = 32, PRESENT_CHUNK = 8, PRESENT_MERGE_GAP = 16 };

struct ChangedRuns {
    int count;
    int first[PRESENT_MAX_RUNS], end[PRESENT_MAX_RUNS];
};

// A window smaller than the picture shows only some of its rows; the copy of the image
// shown last (which a screenshot writes, and the next compare starts from) takes the
// others too, rows from to before end, unless the caller knows them unchanged.
void Keep_Unshown_Rows(const uint16_t* pixels, int pitch, int width, int from, int end, int whole,
                       const unsigned char* unchanged) {
    if (!sdl.previous) return;
    const size_t row_bytes = (size_t)width * sizeof(uint16_t);
    for (int y = from; y < end; y++) {
        if (!whole && unchanged && unchanged[y]) continue;
        const uint16_t* src = (const uint16_t*)((const Uint8*)pixels + (size_t)y * pitch);
        uint16_t* previous = sdl.previous + (size_t)y * width;
        if (previous != src) memcpy(previous, src, row_bytes);
    }
}

// Compares a source row with its copy of the image shown last and, where they differ,
// eight pixels at a time, taking the changed runs into the copy as it goes.
void Find_Changes(const uint16_t* src, uint16_t* previous, int width, ChangedRuns* runs) {
    runs->count = 0;
    // Most rows of a frame are as they were: the library's compare sees that fastest.
    if (memcmp(src, previous, (size_t)width * sizeof(uint16_t)) == 0) return;
    for (int x = 0; x < width; x += PRESENT_CHUNK) {
        int n = width - x < PRESENT_CHUNK ? width - x : PRESENT_CHUNK;
        if (n == PRESENT_CHUNK) {
            uint64_t a0, a1, b0, b1;
            memcpy(&a0, src + x, 8);
            memcpy(&a1, src + x + 4, 8);
            memcpy(&b0, previous + x, 8);
            memcpy(&b1, previous + x + 4, 8);
            if (((a0 ^ b0) | (a1 ^ b1)) == 0) continue;
        } else if (memcmp(src + x, previous + x, (size_t)n * sizeof(uint16_t)) == 0) {
            continue;
        }
        memcpy(previous + x, src + x, (size_t)n * sizeof(uint16_t));
        int last = runs->count - 1;
        if (last >= 0 && x - runs->end[last] <= PRESENT_MERGE_GAP) {
            runs->end[last] = x + n;
        } else if (runs->count < PRESENT_MAX_RUNS) {
            runs->first[runs->count] = x;
            runs->end[runs->count] = x + n;
            runs->count++;
        } else {
            runs->end[last] = x + n;   // too many: the last run reaches on
        }
    }
}

// PRESENT_UNSUPPORTED when this window has no surface of a kind converted here (at
// some desktop depths there is none at all): presentation then goes through a texture.
// unchanged (may be null): the rows the caller knows to be as in the image before.
int Present_To_Window_Surface(const uint16_t* pixels, int pitch, int width, int height, int format,
                              const unsigned char* unchanged) {
    SDL_Surface* s = SDL_GetWindowSurface(sdl.window);
    if (!s || s->format->BytesPerPixel != 4 || width > 8192) return PRESENT_UNSUPPORTED;
    if (sdl.lut_format != format || sdl.lut_surface_format != s->format->format) {
        Build_Lut(s->format, format);
        sdl.previous_valid = 0;
    }
    int new_layout = sdl.map_width != s->w || sdl.map_height != s->h || sdl.map_src_width != width ||
                     sdl.map_src_height != height || sdl.bars_pixels != s->pixels;
    if (new_layout) {
        Build_Maps(s->w, s->h, width, height);
        sdl.previous_valid = 0;
    }
    Keep_Previous(width, height);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return 0;
    if (new_layout) {
        // Black bars around the picture; the picture itself is written where it changes.
        Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
        for (int y = 0; y < s->h; y++) {
            Uint32* row = (Uint32*)((Uint8*)s->pixels + (size_t)y * s->pitch);
            for (int x = 0; x < s->w; x++) row[x] = black;
        }
        sdl.bars_pixels = s->pixels;
    }
    const int direct_565 = format == PIXEL_FORMAT_565 && s->format->format == SDL_PIXELFORMAT_RGB888;
    const Uint32* lut = sdl.lut;
    const int* x_map = sdl.x_map;
    Uint32* converted = sdl.converted_row;
    const int* dx_first = sdl.dx_first;
    const size_t row_bytes = (size_t)width * sizeof(uint16_t);
    // The volume notice: its rows are sent while it shows and once more as it goes.
    int overlay = Overlay_Wanted() && Platform_Sdl_Compose_Overlay(pixels, pitch, width, height, format,
                                                                   Platform_Settings()->volume,
                                                                   Platform_Settings()->muted, &sdl.overlay);
    int overlay_rows = overlay || sdl.overlay_shown;
    // Without a copy of the last image (the first presentation, a new layout) every row
    // counts as changed throughout.
    const int whole = !sdl.previous_valid || !sdl.previous;
    ChangedRuns runs = {0, {0}, {0}};
    int last_src = -1;
    // Changed destination rows, gathered into bands for the update.
    SDL_Rect bands[64];
    int band_count = 0, bands_full = 0;
    for (int y = 0; y < sdl.map_dh; y++) {
        Uint32* row = (Uint32*)((Uint8*)s->pixels + (size_t)(y + sdl.map_y) * s->pitch) + sdl.map_x;
        int sy = sdl.y_map[y];
        if (sy != last_src) {
            Keep_Unshown_Rows(pixels, pitch, width, last_src + 1, sy, whole, unchanged);
            const uint16_t* src = (const uint16_t*)((const Uint8*)pixels + (size_t)sy * pitch);
            uint16_t* previous = sdl.previous ? sdl.previous + (size_t)sy * width : nullptr;
            int under_overlay = overlay_rows && sy >= sdl.overlay.y && sy < sdl.overlay.y + SDL_OVERLAY_HEIGHT;
            if (whole || under_overlay) {
                runs.count = 1;
                runs.first[0] = 0;
                runs.end[0] = width;
                if (previous && previous != src) memcpy(previous, src, row_bytes);
                if (overlay && under_overlay) {
                    memcpy(sdl.overlay_row, src, row_bytes);
                    memcpy(sdl.overlay_row + sdl.overlay.x, sdl.overlay.pixels + (sy - sdl.overlay.y) * SDL_OVERLAY_WIDTH,
                           SDL_OVERLAY_WIDTH * sizeof(uint16_t));
                    src = sdl.overlay_row;
                }
            } else if (unchanged && unchanged[sy]) {
                runs.count = 0;   // the copy already holds it, and the screen shows it
            } else {
                Find_Changes(src, previous, width, &runs);
            }
            // Each changed run converted once (loops the compiler vectorises), then spread
            // over the destination columns that show it.
            for (int r = 0; r < runs.count; r++) {
                int a = runs.first[r], b = runs.end[r];
                if (direct_565) {
                    for (int x = a; x < b; x++) {
                        int red, green, blue;
                        Expand_Rgb16(src[x], PIXEL_FORMAT_565, &red, &green, &blue);
                        converted[x] = (Uint32)red << 16 | (Uint32)green << 8 | (Uint32)blue;
                    }
                } else {
                    for (int x = a; x < b; x++) converted[x] = lut[src[x]];
                }
                Spread(row, converted, x_map, dx_first[a], dx_first[b]);
            }
            last_src = sy;
        } else {
            // The same source row again (a picture scaled up): its changed columns spread
            // once more from the converted row.
            for (int r = 0; r < runs.count; r++) Spread(row, converted, x_map, dx_first[runs.first[r]], dx_first[runs.end[r]]);
        }
        if (runs.count == 0 || bands_full) continue;
        int dy = y + sdl.map_y;
        if (band_count > 0 && bands[band_count - 1].y + bands[band_count - 1].h == dy) {
            bands[band_count - 1].h++;
        } else if (band_count < 64) {
            bands[band_count++] = SDL_Rect{sdl.map_x, dy, sdl.map_dw, 1};
        } else {
            // Too many bands: one more reaching to the bottom covers the rest, whose rows
            // are still converted (and kept) as they come.
            bands[63].h = sdl.map_y + sdl.map_dh - bands[63].y;
            bands_full = 1;
        }
    }
    Keep_Unshown_Rows(pixels, pitch, width, last_src + 1, height, whole, unchanged);
    Spread_Done();
    sdl.previous_valid = sdl.previous != nullptr;
    sdl.overlay_shown = overlay;
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    int shown = 1;   // with no band, the picture on the screen is already this one
    if (new_layout) {
        shown = SDL_UpdateWindowSurface(sdl.window) == 0;
    } else if (band_count > 0) {
        shown = SDL_UpdateWindowSurfaceRects(sdl.window, bands, band_count) == 0;
    }
    // The copy now holds this image, but the screen may not: the next presentation sends
    // every row again.
    if (!shown) sdl.previous_valid = 0;
    Presented();
    return shown ? PRESENT_SHOWN : PRESENT_FAILED;
}

// ---- Presenting through a streaming texture ----

// A renderer for the window, with vertical sync where the driver gives it (unless the
// settings turn it off), falling back to SDL's software renderer. 1 when there is one.
int Create_Renderer() {
    sdl.integer_scale_on = 0;
    if (Platform_Settings()->vsync) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    Platform_Sdl_X11_Watch(sdl.window);   // the renderer may have made the X window anew
    if (!sdl.renderer) return 0;
    // SDL's own software renderer waits for nothing, whatever it reports.
    SDL_RendererInfo info;
    sdl.vsync = SDL_GetRendererInfo(sdl.renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE) &&
                strcmp(info.name, "software") != 0;
    if (!sdl.vsync) SDL_RenderSetVSync(sdl.renderer, 0);
    sdl.fast_presents = 0;
    return 1;
}

// The picture keeps its shape on any screen: scaled to fit, black bars beside it.
int Prepare_Renderer(int width, int height) {
    if (SDL_RenderSetLogicalSize(sdl.renderer, width, height) != 0) return 0;
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderPresent(sdl.renderer);
    return 1;
}

// The window surface could not show the picture: from now on a texture does.
int Switch_To_Texture() {
    sdl.use_window_surface = 0;
    sdl.vsync = 0;
    sdl.previous_valid = 0;
    if (!Create_Renderer()) return 0;
    return Prepare_Renderer(sdl.logical_width, sdl.logical_height);
}

// Scaling by whole multiples where the settings ask for it and the window holds the
// picture at least once; a smaller window gets the picture scaled down to fit.
void Apply_Integer_Scale() {
    int want = 0;
    if (Platform_Settings()->integer_scaling) {
        int w = 0, h = 0;
        want = SDL_GetRendererOutputSize(sdl.renderer, &w, &h) == 0 && w >= sdl.logical_width &&
               h >= sdl.logical_height;
    }
    if (want == sdl.integer_scale_on) return;
    SDL_RenderSetIntegerScale(sdl.renderer, want ? SDL_TRUE : SDL_FALSE);
    sdl.integer_scale_on = want;
}

int Present_Through_Texture(const uint16_t* pixels, int pitch, int width, int height, int format) {
    if (!sdl.renderer) return 0;
    int same_texture = sdl.texture && sdl.texture_width == width && sdl.texture_height == height &&
                       sdl.texture_format == format;
    int overlay = Overlay_Wanted();
    // The picture on the screen already (a pause screen shown again): nothing goes through
    // the renderer, which may be the processor itself; only the pacing remains.
    Keep_Previous(width, height);
    if (same_texture && !overlay && !sdl.overlay_shown && Same_As_Previous(pixels, pitch, width, height)) {
        Pace_Presentation(1);
        sdl.last_present = SDL_GetPerformanceCounter();
        return 1;
    }
    sdl.previous_valid = 0;
    if (!same_texture) {
        // Made again only when the image changes size or format: once per run.
        Destroy_Texture();
        Uint32 sdl_format = format == PIXEL_FORMAT_555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
        sdl.texture = SDL_CreateTexture(sdl.renderer, sdl_format, SDL_TEXTUREACCESS_STREAMING,
                                        width, height);
        if (!sdl.texture) return 0;
        sdl.texture_width = width;
        sdl.texture_height = height;
        sdl.texture_format = format;
    }
    if (SDL_UpdateTexture(sdl.texture, nullptr, pixels, pitch) != 0) return 0;
    overlay = overlay && Platform_Sdl_Compose_Overlay(pixels, pitch, width, height, format, Platform_Settings()->volume,
                                                      Platform_Settings()->muted, &sdl.overlay);
    if (overlay) {
        SDL_Rect box = {sdl.overlay.x, sdl.overlay.y, SDL_OVERLAY_WIDTH, SDL_OVERLAY_HEIGHT};
        SDL_UpdateTexture(sdl.texture, &box, sdl.overlay.pixels, SDL_OVERLAY_WIDTH * (int)sizeof(uint16_t));
    }
    sdl.overlay_shown = overlay;
    Apply_Integer_Scale();
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    if (SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr) != 0) return 0;
    SDL_RenderPresent(sdl.renderer);
    Presented();
    Copy_To_Previous(pixels, pitch, width, height);
    return 1;
}

}  // namespace

int Platform_Display_Open(int width, int height, int windowed) {
    if (!sdl.window) {
        if (!sdl.display_error[0]) Set_Display_Error("%s", "there is no window");
        return 0;
    }
    Measure_Refresh();
    sdl.last_present = 0;
    sdl.shown_valid = 0;
    if (!sdl.renderer && !sdl.use_window_surface) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY,
                    Platform_Settings()->scale_filter == PLATFORM_FILTER_NEAREST ? "nearest" : "linear");
        if (!Create_Renderer()) {
            Set_Display_Error("SDL could not create a renderer: %s", SDL_GetError());
            return 0;
        }
        // TAVRELO_PRESENT=texture or =surface forces one way, for tests and comparisons.
        const char* force = SDL_getenv("TAVRELO_PRESENT");
        int software = force ? strcmp(force, "surface") == 0 : Renderer_Is_Software(sdl.renderer);
        if (software) {
            SDL_DestroyRenderer(sdl.renderer);
            sdl.renderer = nullptr;
            sdl.vsync = 0;
            // The window's own memory, not a framebuffer that SDL would put through a renderer.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            sdl.use_window_surface = 1;
            sdl.map_width = sdl.map_height = 0;
            sdl.lut_format = 0;
            sdl.bars_pixels = nullptr;
        }
    }
    if (sdl.use_window_surface) {
        sdl.logical_width = width;
        sdl.logical_height = height;
        if (windowed && sdl.fullscreen) Toggle_Fullscreen();
        return 16;
    }
    sdl.logical_width = width;
    sdl.logical_height = height;
    if (!Prepare_Renderer(width, height)) {
        Set_Display_Error("SDL could not scale the picture: %s", SDL_GetError());
        return 0;
    }
    if (windowed && sdl.fullscreen) Toggle_Fullscreen();
    // The back buffer is plain memory, so the game packs 5.6.5 and the texture follows.
    return 16;
}

namespace {

int Present_Image(const uint16_t* pixels, int pitch, int width, int height, int format,
                  const unsigned char* unchanged = nullptr) {
    if (sdl.use_window_surface) {
        int result = Present_To_Window_Surface(pixels, pitch, width, height, format, unchanged);
        if (result != PRESENT_UNSUPPORTED) return result;
        if (!Switch_To_Texture()) return 0;
    }
    return Present_Through_Texture(pixels, pitch, width, height, format);
}

// The volume notice came or went while the game shows nothing new (a prompt waiting
// for its answer): the kept picture goes to the screen again, with or without it.
// While the game presents by itself its next picture does this.
void Refresh_Overlay() {
    if (Overlay_Wanted() == sdl.overlay_shown || !sdl.shown_valid || !sdl.previous) return;
    Uint64 idle = SDL_GetPerformanceFrequency() / 10;
    if (sdl.last_present != 0 && SDL_GetPerformanceCounter() - sdl.last_present < idle) return;
    Present_Image(sdl.previous, sdl.shown_width * (int)sizeof(uint16_t), sdl.shown_width, sdl.shown_height,
                  sdl.shown_format);
}

// F12: the game's picture shown last as a PNG named by the date and time, in the
// screenshot folder; one notice names the file.
void Take_Screenshot() {
    const char* folder = Platform_Screenshot_Folder();
    if (!folder[0]) {
        Platform_Notice("Screenshot not taken: there is no folder for it (no home folder).");
        return;
    }
    if (!sdl.shown_valid || !sdl.previous) {
        Platform_Notice("Screenshot not taken: nothing has been shown yet.");
        return;
    }
    if (!Platform_Make_Folders(folder, 0755)) {
        Platform_Notice("Screenshot not written: can't make the folder %s: %s.", folder, strerror(errno));
        return;
    }
    char stamp[32];
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    char path[PATH_MAX + 64];
    // Two in the same second get a number after the time.
    snprintf(path, sizeof path, "%s/Tavrelo_%s.png", folder, stamp);
    for (int n = 2; n < 100 && access(path, F_OK) == 0; n++) {
        snprintf(path, sizeof path, "%s/Tavrelo_%s_%d.png", folder, stamp, n);
    }
    if (Png_Write_Image16(path, sdl.previous, sdl.shown_width * (int)sizeof(uint16_t), sdl.shown_width,
                          sdl.shown_height, sdl.shown_format)) {
        Platform_Notice("Screenshot written: %s", path);
    } else {
        Platform_Notice("Screenshot not written: %s: %s.", path, strerror(errno));
    }
}

}  // namespace

int Platform_Present(const uint16_t* pixels, int pitch, int width, int height, int format) {
    return Platform_Present_Rows(pixels, pitch, width, height, format, nullptr);
}

int Platform_Present_Rows(const uint16_t* pixels, int pitch, int width, int height, int format,
                          const unsigned char* unchanged) {
    if (!pixels || width <= 0 || height <= 0) return 0;
    Pace_Presentation(0);
    // What the caller knows of the rows holds for the image given last: the window-surface
    // presenter uses it only while its copy holds that image (same size and format).
    int shown = Present_Image(pixels, pitch, width, height, format, unchanged);
    // The kept copy holds this image whole once it has been shown.
    sdl.shown_valid = shown == 1 && sdl.previous && sdl.previous_valid;
    sdl.shown_width = width;
    sdl.shown_height = height;
    sdl.shown_format = format;
    return shown;
}

const char* Platform_Display_Error() { return sdl.display_error; }

// The screen still holds the picture (unless the desktop lost it, an uncovered or resized
// window clearing previous_valid): only the pacing remains, without even a compare. The
// volume notice, while it shows or as it goes, is drawn over the kept picture instead.
int Platform_Present_Again() {
    if (!sdl.shown_valid || !sdl.previous || !sdl.previous_valid) return 0;
    if (Overlay_Wanted() || sdl.overlay_shown) {
        Pace_Presentation(0);
        return Present_Image(sdl.previous, sdl.shown_width * (int)sizeof(uint16_t), sdl.shown_width,
                             sdl.shown_height, sdl.shown_format);
    }
    Pace_Presentation(1);
    sdl.last_present = SDL_GetPerformanceCounter();
    return 1;
}

void Platform_Display_Close() {
    free(sdl.previous);
    sdl.previous = nullptr;
    sdl.previous_words = 0;
    sdl.previous_valid = 0;
    sdl.shown_valid = 0;
    sdl.overlay_shown = 0;
    Destroy_Texture();
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    sdl.renderer = nullptr;
    sdl.use_window_surface = 0;
}

// ---- Keyboard ----------------------------------------------------------------------

int Platform_Keyboard_Open() { return sdl.video_started ? 1 : 0; }

int Platform_Keyboard_Read(unsigned char state[256]) {
    if (!sdl.video_started) return 0;
    Drain_Events();
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys) return 0;
    Platform_Sdl_Map_Keys(keys, count, state);
    Platform_Sdl_Hide_Window_Keys(state, &sdl.alt_enter_latch);
    if (Platform_Settings()->gamepad) {
        Platform_Sdl_Pads_Read(state);
    } else {
        Pad_To_Keys(0, state);   // no pad read: none held
    }
    return 1;
}

void Platform_Keyboard_Close() {}

// ---- Time --------------------------------------------------------------------------

uint32_t Platform_Ticks() { return SDL_GetTicks(); }

void Platform_Sleep(uint32_t ms) { SDL_Delay(ms); }

// ---- Audio -------------------------------------------------------------------------

// Blocks of 256 samples, about 23 ms each: a sound starts within one block of its key.
// A device that wants another size gives it, and the mixer fills blocks of that size
// rather than SDL queueing ours to fit; the format, rate and channels stay the game's,
// and SDL converts them to whatever the device really plays.
enum { SDL_AUDIO_BLOCK = 256 };

int Platform_Audio_Open(PlatformAudioMixer mixer) {
    if (sdl.audio) return 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = PLATFORM_AUDIO_RATE;
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = SDL_AUDIO_BLOCK;
    want.callback = Audio_Callback;
    sdl.mixer = mixer;
    SDL_zero(sdl.audio_stats);
    SDL_AtomicSet(&sound_key_down, 0);
    sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!sdl.audio) {
        sdl.mixer = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    sdl.audio_stats.asked = want.samples;
    sdl.audio_stats.block = have.samples;
    SDL_PauseAudioDevice(sdl.audio, 0);
    return 1;
}

void Platform_Audio_Lock() {
    if (sdl.audio) SDL_LockAudioDevice(sdl.audio);
}

void Platform_Audio_Unlock() {
    if (sdl.audio) SDL_UnlockAudioDevice(sdl.audio);
}

namespace {

// TAVRELO_AUDIO_STATS=FILE: the device's blocks and underruns go to FILE (appended, one
// line, and one more on how long the number keys took to be mixed) when it closes, for
// measuring a long run; nothing is written without it.
void Write_Audio_Stats() {
    const char* path = SDL_getenv("TAVRELO_AUDIO_STATS");
    if (!path || !path[0]) return;
    FILE* f = fopen(path, "a");
    if (!f) return;
    AudioStats& st = sdl.audio_stats;
    const char* driver = SDL_GetCurrentAudioDriver();
    const double frequency = (double)SDL_GetPerformanceFrequency();
    fprintf(f,
            "audio driver %s: blocks of %d samples (asked %d), %llu callbacks, %.1f s of sound, %llu underruns "
            "(callbacks more than two blocks after the one before, from the third on), longest gap %.1f ms "
            "(ending %.1f s after the first callback), the device's start %.1f ms\n",
            driver ? driver : "?", st.block, st.asked, (unsigned long long)st.callbacks,
            (double)st.samples / PLATFORM_AUDIO_RATE, (unsigned long long)st.underruns,
            (double)st.longest_gap * 1000.0 / frequency,
            (double)(st.longest_gap_end - st.first_start) / frequency, (double)st.start_gap * 1000.0 / frequency);
    if (st.latencies > 0) {
        Uint32* v = st.latency_ms;
        const int n = st.latencies;
        std::sort(v, v + n);
        fprintf(f,
                "number key seen to mixed sound: %d presses heard, median %u ms, 95th percentile %u ms, "
                "shortest %u ms, longest %u ms (a press waits up to a frame to be seen)\n",
                n, (unsigned)v[n / 2], (unsigned)v[n * 95 / 100], (unsigned)v[0], (unsigned)v[n - 1]);
    }
    fclose(f);
}

}  // namespace

void Platform_Audio_Close() {
    if (!sdl.audio) return;
    SDL_CloseAudioDevice(sdl.audio);   // the audio thread has ended when this returns
    Write_Audio_Stats();
    sdl.audio = 0;
    sdl.mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
