// Control of the window for the program's entry point: whether the window starts full
// screen (the default) or as a 1024 x 768 window, as Alt+Enter would leave it, and the
// icon the desktop shows for it. Called before Shell_Run opens the window. Only the SDL
// backend has a window to start; the headless backend does not provide this.
#pragma once

void Platform_Window_Start_Windowed(int windowed);
// RGBA bytes, four per pixel, rows from the top, size x size; they must stay valid while
// the window is open. A backend whose windows have no icon of their own ignores it.
void Platform_Window_Set_Icon(const unsigned char* rgba, int size);
