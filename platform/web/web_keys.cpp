// KeyboardEvent.code to DirectInput scan code for the keys the game reads. Physical
// keys, not characters: W is the key right of Q whatever the layout prints on it, as
// with the SDL backend's scancodes.
#include "platform/web/web_keys.h"

#include "input/input.h"

const WebKeyPair web_key_pairs[] = {
    {"Escape", DIK_ESCAPE},
    {"Digit1", DIK_1}, {"Digit2", DIK_2}, {"Digit3", DIK_3}, {"Digit4", DIK_4},
    {"Digit5", DIK_5}, {"Digit6", DIK_6}, {"Digit7", DIK_7}, {"Digit8", DIK_8},
    {"Digit9", DIK_9}, {"Digit0", DIK_0},
    {"Minus", DIK_MINUS},
    {"KeyW", DIK_W}, {"KeyR", DIK_R}, {"KeyY", DIK_Y}, {"KeyI", DIK_I}, {"KeyO", DIK_O},
    {"KeyP", DIK_P}, {"KeyA", DIK_A}, {"KeyS", DIK_S}, {"KeyH", DIK_H}, {"KeyL", DIK_L},
    {"KeyZ", DIK_Z}, {"KeyB", DIK_B}, {"KeyN", DIK_N},
    {"ControlLeft", DIK_LCONTROL},
    {"AltLeft", DIK_LMENU},
    {"Space", DIK_SPACE},
    {"Pause", DIK_PAUSE},
    {"ArrowUp", DIK_UP}, {"ArrowLeft", DIK_LEFT}, {"ArrowRight", DIK_RIGHT}, {"ArrowDown", DIK_DOWN},
};

const int WEB_KEY_PAIR_COUNT = (int)(sizeof web_key_pairs / sizeof web_key_pairs[0]);
