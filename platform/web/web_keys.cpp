// KeyboardEvent.code to PC set-1 scan code for the keys the game reads. Physical
// keys, not characters: W is the key right of Q whatever the layout prints on it, as
// with the SDL backend's scancodes.
#include "platform/web/web_keys.h"

#include "input/input.h"

const WebKeyPair web_key_pairs[] = {
    {"Escape", KEY_ESCAPE},
    {"Digit1", KEY_1}, {"Digit2", KEY_2}, {"Digit3", KEY_3}, {"Digit4", KEY_4},
    {"Digit5", KEY_5}, {"Digit6", KEY_6}, {"Digit7", KEY_7}, {"Digit8", KEY_8},
    {"Digit9", KEY_9}, {"Digit0", KEY_0},
    {"Minus", KEY_MINUS},
    {"KeyW", KEY_W}, {"KeyR", KEY_R}, {"KeyY", KEY_Y}, {"KeyI", KEY_I}, {"KeyO", KEY_O},
    {"KeyP", KEY_P}, {"KeyA", KEY_A}, {"KeyS", KEY_S}, {"KeyH", KEY_H}, {"KeyL", KEY_L},
    {"KeyZ", KEY_Z}, {"KeyB", KEY_B}, {"KeyN", KEY_N},
    {"ControlLeft", KEY_LCTRL},
    {"AltLeft", KEY_LALT},
    {"Space", KEY_SPACE},
    {"Pause", KEY_PAUSE},
    {"ArrowUp", KEY_UP}, {"ArrowLeft", KEY_LEFT}, {"ArrowRight", KEY_RIGHT}, {"ArrowDown", KEY_DOWN},
};

const int WEB_KEY_PAIR_COUNT = (int)(sizeof web_key_pairs / sizeof web_key_pairs[0]);
