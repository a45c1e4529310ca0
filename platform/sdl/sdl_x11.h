// The SDL backend's watch on its X server: when the connection breaks or the game's
// window is destroyed from outside, Xlib's own handlers would end the process at once
// (status 1, and the game's log never closed). These handlers end it the platform's
// way instead (platform.h, "Losing the window system").
#pragma once
#include <SDL.h>

// Called once the window exists, and again whenever a renderer is made for it (SDL
// makes the X window anew when the renderer needs another visual): on X11 installs the
// handlers the first time and remembers the window's current X window; under another
// video driver does nothing.
void Platform_Sdl_X11_Watch(SDL_Window* window);
// Called before SDL's video shuts down: puts back the handlers found at the watch.
void Platform_Sdl_X11_Unwatch();
