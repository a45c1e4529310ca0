// Application shell: the process entry algorithm, the one window and the loop that
// runs exactly one Game_Frame per turn.
//
// Owns: main_window, written once by Shell_Run before the game starts, and app_instance,
// which stays null (the platform seam needs no process instance).
#pragma once

extern void* main_window;    // the platform's window handle
extern void* app_instance;   // the process instance: none here, null

// Opens the window "Tavrelo by Arvendel 2005" (1024 x 768), runs Game_Init, the loop and
// Game_Shutdown, closes the window and returns the process exit status: 0 after a normal
// end, 1 when start-up failed (the window, a device, the log or an asset; each case has
// said why in one line on standard error). When the display goes away while the game
// runs, the platform ends the process with status 1 instead, after Game_Display_Lost.
int Shell_Run();

// Observers for tools that drive the real loop (the replay tool): after_init runs once
// when Game_Init has returned 1, after_frame after every Game_Frame call. Null: none.
typedef void (*ShellHook)();
void Shell_Set_Hooks(ShellHook after_init, ShellHook after_frame);
