// The entry algorithm: open the window, start the game, run one game frame per turn
// of a loop that never blocks, and shut the game down when the loop ends.
#include "shell/shell.h"

#include <stdio.h>

#include "game/game.h"
#include "platform/platform.h"

void* main_window = nullptr;
// The device layers reach the machine through the platform seam, which needs no process
// instance: there is none to store, and this stays null.
void* app_instance = nullptr;

static ShellHook after_init_hook = nullptr;
static ShellHook after_frame_hook = nullptr;

void Shell_Set_Hooks(ShellHook after_init, ShellHook after_frame) {
    after_init_hook = after_init;
    after_frame_hook = after_frame;
}

int Shell_Run() {
    if (!Platform_Window_Open("Tavrelo by Arvendel 2005", GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT)) {
        // Nothing touched, nothing logged; but a desktop program that cannot start says
        // so and fails, rather than ending silently with success.
        fprintf(stderr, "Tavrelo: Can't open the window (no graphical session?). Nothing was logged.\n");
        return 1;
    }
    main_window = Platform_Window_Handle();
    Platform_Set_Display_Lost_Hook(Game_Display_Lost);

    int ready = Game_Init();
    if (ready == 1) {
        if (after_init_hook) after_init_hook();
        for (;;) {
            // One event per turn; a quit ends the loop before another frame runs.
            if (Platform_Next_Event() == PLATFORM_EVENT_QUIT) {
                break;
            }
            Game_Frame();
            if (after_frame_hook) after_frame_hook();
        }
    }
    Game_Shutdown();
    Platform_Window_Close();
    return ready == 1 ? 0 : 1;
}
