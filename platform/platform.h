// Platform seam: the handful of operations the shell, display, keyboard and sound
// subsystems need from the machine. Nothing else in the engine or the game talks to
// the window system, the audio device or the font library.
//
// Three backends implement this header and are chosen at link time:
//   platform/sdl/       the real game (SDL2 window, audio device, SDL2_ttf text);
//   platform/headless/  tests, tools and benchmarks (memory images, scripted keys,
//                       a virtual clock, silent audio); its controls are in
//                       platform/headless/headless.h;
//   platform/web/       the game in a web page (canvas, key events, Web Audio, canvas
//                       text), built with emscripten.
// The text renderer (platform/text.cpp) is shared by the first two; in the web build
// the headless backend reads the native glyph cache instead (platform/web/). All three
// share the player's settings with the output level and the focus
// (platform/settings.cpp, controlled through platform/settings_control.h); the first
// two share the pad's mapping onto keys (platform/pad.h).
//
// All calls come from the one game thread, except the audio mixer callback, which a
// backend may run on its own thread between Platform_Audio_Lock/Unlock pairs.
#pragma once
#include <stdint.h>

// ---- Window and loop -----------------------------------------------------------
// Called by the shell's entry point before the game starts; 1 opened, 0 failed. Where
// there is no display to put a window on, a backend may still return 1 without a
// window: Platform_Display_Open then fails, and start-up reports why.
int Platform_Window_Open(const char* title, int width, int height);
// Called by the shell after Game_Shutdown.
void Platform_Window_Close();
// The window's handle for the device layers; null until the window is open.
void* Platform_Window_Handle();

enum {
    PLATFORM_EVENT_NONE = 0,   // nothing pending
    PLATFORM_EVENT_QUIT = 1,   // the loop must end (window closed, or a requested end)
    PLATFORM_EVENT_OTHER = 2   // something was taken and handled; the loop carries on
};
// Takes one pending event, without blocking. Called once per turn of the shell's loop.
int Platform_Next_Event();
// The game's way to end the loop (its "post the destroy message"): the shell's loop
// receives PLATFORM_EVENT_QUIT on a later turn.
void Platform_Request_Quit();
// 1 once a quit is on its way (a close request from the desktop, or Platform_Request_Quit).
// Waiting loops (prompts, the intro, sound waits) look at it so that closing the window
// ends the game wherever it stands. Never cleared.
int Platform_Quit_Pending();
// 1 once for each time the window lost the keyboard focus (Alt+Tab, another window
// raised) while pausing on a focus loss is on (platform/settings_control.h), 0 otherwise.
// The running frame asks once, after presenting, and pauses the game as P would; the
// other states ask too and let a loss they have no use for go.
int Platform_Focus_Lost();
// The game says when it starts (1) and stops (0) waiting for a prompt's answer. A pad's
// button that stands for a play key and for an answer (its south button: jump, and Y)
// is the one or the other by that, and one held across the change stands for neither
// until it is let go: a jump held when a prompt comes up is not taken for its answer,
// nor is an answer held into the game taken for a jump. The keyboard's keys are as
// they are either way.
void Platform_Awaiting_Answer(int awaiting);

// ---- Losing the window system -----------------------------------------------------
// The window system can go away under a running game: its server ends (a crashed
// session, a killed X server), or another program destroys the game's window. The game
// cannot go on without its display, so the backend ends the process there and then:
// it calls the hook set here (by the shell, before the game starts) with a few words on
// what was lost, then exits with status 1, never returning to the game. The hook runs
// inside the window system's own error handling, on the thread that found the loss: it
// may write and close the log and say one line on standard error, and must call no
// platform function. Backends without a window system that can go away (headless, web)
// never call it.
typedef void (*PlatformDisplayLost)(const char* what);
void Platform_Set_Display_Lost_Hook(PlatformDisplayLost hook);

// ---- Display -------------------------------------------------------------------
// Prepares presentation of width x height 16-bit images. Returns the pixel format the
// images must be packed in (15 for 5.5.5, 16 for 5.6.5), or 0 when no display exists.
int Platform_Display_Open(int width, int height, int windowed);
// Why the window or the display could not be opened, in a few words for the player
// ("no graphical session (DISPLAY is not set)"); empty when nothing failed.
const char* Platform_Display_Error();
// Shows a finished image. pixels points at pixel (0, 0), pitch is in bytes, format is
// 15 or 16. Returns 1 when shown, 0 when the image could not be shown this time.
// Paced like a display: an image comes on screen at most once per refresh, so a call
// may wait up to one refresh period (never longer) for the previous image's turn.
int Platform_Present(const uint16_t* pixels, int pitch, int width, int height, int format);
// Platform_Present with what the caller knows of the image: unchanged[y] nonzero says
// that row y holds exactly what it held in the image of the latest presentation (null:
// nothing is known). Such rows need no compare; a platform that lost the picture on
// the screen (or never took the image before) shows every row all the same.
int Platform_Present_Rows(const uint16_t* pixels, int pitch, int width, int height, int format,
                          const unsigned char* unchanged);
// Shows the image of the latest Platform_Present again: the caller has changed nothing in
// it since (a pause screen held still). Paced the same way; costs no conversion where the
// screen still holds the picture. Returns 1 when shown, 0 when there is nothing to show.
int Platform_Present_Again();
void Platform_Display_Close();

// ---- Keyboard ------------------------------------------------------------------
// 1 when a keyboard source is ready, 0 when there is none.
int Platform_Keyboard_Open();
// Fills 256 bytes indexed by PC set-1 scan code (PC set-1 make code, E0-prefixed
// keys at code + 128): 0x80 for a key down, 0 otherwise. Also pumps the window
// system's events. Returns 1 on success; 0 leaves the state untouched.
int Platform_Keyboard_Read(unsigned char state[256]);
void Platform_Keyboard_Close();

// ---- Time ----------------------------------------------------------------------
// Monotonic milliseconds from an arbitrary origin, wrapping at 2^32.
uint32_t Platform_Ticks();
// Gives the processor away for about ms milliseconds (waiting loops call it with 1).
void Platform_Sleep(uint32_t ms);

// ---- Audio: 8-bit unsigned mono at 11025 samples per second ---------------------
enum { PLATFORM_AUDIO_RATE = 11025 };
// Fills count samples; called by the backend whenever the output needs more. Returns
// how many sounds began in them (a backend may measure how long a key takes to be heard).
typedef int (*PlatformAudioMixer)(unsigned char* out, int count);
// Opens the output. Returns 1 when a device plays the mixer's samples in real time,
// 0 when there is none (the caller then keeps time itself with Platform_Ticks).
int Platform_Audio_Open(PlatformAudioMixer mixer);
// Keep the mixer callback out while the caller changes what it reads.
void Platform_Audio_Lock();
void Platform_Audio_Unlock();
void Platform_Audio_Close();
// The level the mixer scales its output by: 0 (silent) ... PLATFORM_AUDIO_FULL_GAIN (as
// mixed), from the master volume, the mute key and muting while the window has no
// focus. The mixer reads it on the audio thread; it never touches the sounds' data.
enum { PLATFORM_AUDIO_FULL_GAIN = 256 };
int Platform_Audio_Gain();

// ---- Text ------------------------------------------------------------------------
// One rendered glyph: an 8-bit coverage map (0 transparent ... 255 solid).
struct PlatformGlyph {
    const unsigned char* coverage;
    int width, height, pitch;   // coverage size and row stride in bytes
    int left, top;              // offset of the map from the pen position (top-left of the line)
    int advance;                // pen movement to the next glyph
    // Different for every rasterisation in the process's life (a new font gives new
    // numbers), so that what the engine derives from a map, such as pre-blended
    // pixels, is known to belong to this map.
    int version;
};
// Finds and opens the font once; 1 ready, 0 no font. Later calls return the first result.
int Platform_Text_Open();
// Why the last Platform_Text_Open found no font, for the log: a short text naming the
// font file that was refused, or null when no font file was found at all.
const char* Platform_Text_Problem();
// The glyph for one byte of text, rendered on first use and cached; null without a font.
const PlatformGlyph* Platform_Text_Glyph(unsigned char ch);
void Platform_Text_Close();
