// The pad's controls as keys: one table of buttons, the stick and the triggers folded
// into the buttons they stand beside.
#include "platform/pad.h"

#include "input/input.h"

namespace {

struct PadKeys {
    unsigned button;
    unsigned char key;
    unsigned char prompt_key;   // the key the button is in the prompts, or 0
};

const PadKeys PAD_KEYS[] = {
    {PAD_DPAD_UP, KEY_UP, 0},          {PAD_DPAD_DOWN, KEY_DOWN, 0},
    {PAD_DPAD_LEFT, KEY_LEFT, 0},      {PAD_DPAD_RIGHT, KEY_RIGHT, 0},
    {PAD_SOUTH, KEY_LCTRL, KEY_Y},     {PAD_EAST, KEY_N, 0},
    {PAD_WEST, KEY_LALT, 0},           {PAD_LEFT_SHOULDER, KEY_SPACE, 0},
    {PAD_RIGHT_SHOULDER, KEY_SPACE, 0}, {PAD_START, KEY_P, 0},
    {PAD_BACK, KEY_ESCAPE, 0},
};

}  // namespace

void Pad_To_Keys(const PadState* pad, unsigned char state[256]) {
    unsigned held = pad->buttons;
    if (pad->left_x < -PAD_STICK_DEAD_ZONE) held |= PAD_DPAD_LEFT;
    if (pad->left_x > PAD_STICK_DEAD_ZONE) held |= PAD_DPAD_RIGHT;
    if (pad->left_y < -PAD_STICK_DEAD_ZONE) held |= PAD_DPAD_UP;
    if (pad->left_y > PAD_STICK_DEAD_ZONE) held |= PAD_DPAD_DOWN;
    if (pad->left_trigger > PAD_TRIGGER_THRESHOLD) held |= PAD_LEFT_SHOULDER;
    if (pad->right_trigger > PAD_TRIGGER_THRESHOLD) held |= PAD_RIGHT_SHOULDER;
    for (const PadKeys& pk : PAD_KEYS) {
        if (!(held & pk.button)) continue;
        state[pk.key] = 0x80;
        if (pk.prompt_key) state[pk.prompt_key] = 0x80;
    }
}
