// The two text screens: the intro story on a white page, shown once before the first
// frame, and the help table, which the intro draws in black and the running frame in
// white over the scene.
#include "game/game.h"

#include "display/display.h"
#include "input/input.h"
#include "platform/platform.h"

namespace {

// Text line n sits at y = 15 n + 5.
inline int Line_Y(int line) { return 15 * line + 5; }

const int KEY_COLUMN_X = 5, ACTION_COLUMN_X = 120, DESCRIPTION_COLUMN_X = 220;

struct HelpRow {
    int line;   // below the title line
    const char* key;
    const char* action;
    const char* description;
};

// Drawn exactly as listed (the double blank in the jump row included): the table
// describes the controls as the help presents them.
const HelpRow HELP_ROWS[] = {
    {0, "---------Help---------", nullptr, nullptr},
    {2, "Up arrow key", "Forward", "- move the space ship forward."},
    {3, "Down arrow key", "Backward", "- move the space ship backward."},
    {4, "Left arrow key", "Left", "- make the space ship turn left."},
    {5, "Right arrow key", "Right", "- make the space ship turn right."},
    {6, "Left Ctrl key", "Jump", "- make the space ship jump to jump over or on top of a  rolling ball."},
    {7, "Space bar", "Speed Up", "- make the space ship move faster."},
    {8, "C", "Fire Up", "- make the space ship fire a bullet forward to hit a bee."},
    {9, "Left Alt key", "Fire Up", "- make the space ship fire a bullet up to hit a cloud."},
    {10, "ESC", "Exit", "- exit game."},
    {11, nullptr, "Continue", "- starts the game after the introduction screen."},
    {12, "R", "Restart", "- makes the current game end and starts a new game."},
    {13, "H", "Help", "- toggle help on/off."},
    {14, "P", "Pause", "- toggles pause game on/off."},
    {15, "L", "Toggle all light.", nullptr},
    {16, "A", "Toggle ambient light source.", nullptr},
    {17, "I", "Toggle infinite light source.", nullptr},
    {18, "O", "Toggle point light source.", nullptr},
    {19, "S", "Toggle spot light source.", nullptr},
    {20, "W", "Toggle wire frame/solid mode.", nullptr},
    {21, "B", "Toggle backface removal.", nullptr},
};

const char* const STORY[] = {
    "Bodo finds himself transported to a 3D world after hiding from his ghastly sister in laws Wenna and Orla.",
    "Wenna and Orla had brought a slide show from their vacation to Sulfur Bay.  When he tries to hide behind",
    "a bookshelf he falls into a time warp portal and ends up in the 3D world.  He must collect different",
    "items to make his way out of the 3D world and find the time warp portal that will return him to the",
    "2D world that he came from.",
};

const int INTRO_FRAME_MS = 30;

}  // namespace

void Show_Help(int red, int green, int blue, int first_line) {
    int color = red | green << 8 | blue << 16;
    for (const HelpRow& row : HELP_ROWS) {
        int y = Line_Y(first_line + row.line);
        if (row.key) Print_Text_Gdi(row.key, KEY_COLUMN_X, y, color, back_surface);
        if (row.action) Print_Text_Gdi(row.action, ACTION_COLUMN_X, y, color, back_surface);
        if (row.description) Print_Text_Gdi(row.description, DESCRIPTION_COLUMN_X, y, color, back_surface);
    }
}

void Do_Intro() {
    for (;;) {
        if (Platform_Quit_Pending()) return;
        Clock_Mark();
        Surface_Fill(back_surface, 0, nullptr);
        Surface_Fill_Rect(0, 0, GAME_FILL_RIGHT, GAME_FILL_BOTTOM, Pack_Rgb16(255, 255, 255) & 0xFFFF,
                          back_surface);
        Print_Text_Gdi("Tavrelo by Arvendel 2005", 5, Line_Y(0), 0, back_surface);
        for (int i = 0; i < 5; i++) {
            Print_Text_Gdi(STORY[i], 5, Line_Y(2 + i), 0, back_surface);
        }
        Show_Help(0, 0, 0, 9);
        Print_Text_Gdi("Esc - Continue", 462, 738, 0, back_surface);
        Display_Present();
        Keyboard_Poll();
        // Every key but Esc is ignored; the reset to 0 makes an Esc still held when the
        // game starts count from scratch before it opens the exit prompt.
        if (key_state[KEY_ESCAPE]) {
            app.esc_count += 1;
            if (app.esc_count > GAME_DEBOUNCE_LIMIT) {
                app.esc_count = 0;
                return;
            }
        }
        // The 30 ms of one intro frame, measured from its mark, in short sleeps.
        while ((uint32_t)(Clock_Now() - frame_start_ms) < INTRO_FRAME_MS) {
            if (Platform_Quit_Pending()) return;
            Platform_Sleep(1);
        }
    }
}
