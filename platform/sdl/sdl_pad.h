// The SDL backend's game controllers: every pad SDL knows (Debian's SDL carries the
// common pads' mappings) is opened as it is plugged in and dropped as it is pulled out,
// and every keyboard read adds the keys of the pads held (platform/pad.h).
#pragma once
#include <SDL.h>

// Starts SDL's game controller subsystem (the pads already plugged in arrive as events).
// 0 when it cannot be started: the game then runs without pads.
int Platform_Sdl_Pads_Start();
void Platform_Sdl_Pads_Stop();
// A pad plugged in or pulled out; other events are let go.
void Platform_Sdl_Pads_Event(const SDL_Event& e);
// Adds the keys of every open pad to the snapshot.
void Platform_Sdl_Pads_Read(unsigned char state[256]);
// Pads open now.
int Platform_Sdl_Pads_Open();
