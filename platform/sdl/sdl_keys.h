// The SDL backend's keyboard table: SDL scancodes to PC set-1 scan codes (PC set-1
// make codes, E0-prefixed keys at code + 128). Covers every key the game reads and
// the rest of a standard PC keyboard that SDL has a scancode for.
#pragma once

// The scan code of one SDL scancode, or 0 for a key the table does not know.
int Platform_Sdl_Scancode_To_Key(int scancode);

// Builds a 256-byte scan-code snapshot (0x80 down, 0 up) from SDL's keyboard state
// array of count entries, as SDL_GetKeyboardState returns it.
void Platform_Sdl_Map_Keys(const unsigned char* sdl_state, int count, unsigned char state[256]);

// Keeps the window's own keys out of the game's snapshot: F8, F9 and F10 (mute and
// volume), F11 and F12 (full screen, screenshot), and Enter with both Alt keys while
// Enter is held together with an Alt key (Alt+Enter switches between full screen and a
// window; Left Alt alone is a game key). Once Alt+Enter has been seen the
// Alt keys stay out until all of them are released, so letting go of Enter first fires
// nothing either. latch holds that memory between reads; 0 at start.
void Platform_Sdl_Hide_Window_Keys(unsigned char state[256], int* latch);
