// The pad's controls as keys: one table of buttons, the stick and the triggers folded
// into the buttons they stand beside.
#include "platform/pad.h"

#include "input/input.h"
#include "platform/platform.h"

namespace {

struct PadKeys {
    unsigned button;
    unsigned char key;
    unsigned char answer_key;   // the key the button is while an answer is awaited, or 0
};

const PadKeys PAD_KEYS[] = {
    {PAD_DPAD_UP, KEY_UP, 0},          {PAD_DPAD_DOWN, KEY_DOWN, 0},
    {PAD_DPAD_LEFT, KEY_LEFT, 0},      {PAD_DPAD_RIGHT, KEY_RIGHT, 0},
    {PAD_SOUTH, KEY_LCTRL, KEY_Y},     {PAD_EAST, KEY_N, 0},
    {PAD_WEST, KEY_LALT, 0},           {PAD_LEFT_SHOULDER, KEY_SPACE, 0},
    {PAD_RIGHT_SHOULDER, KEY_SPACE, 0}, {PAD_START, KEY_P, 0},
    {PAD_BACK, KEY_ESCAPE, 0},
};

// The buttons that are one key in play and another while an answer is awaited.
const unsigned TWO_KEY_BUTTONS = PAD_SOUTH;

struct PadKeyState {
    int awaiting;         // the game waits for a prompt's answer
    unsigned held;        // the buttons held at the latest poll
    unsigned let_go;      // two-key buttons held through a change, standing for nothing
};
PadKeyState pad_keys;

}  // namespace

unsigned Pad_Held(const PadState* pad) {
    unsigned held = pad->buttons;
    if (pad->left_x < -PAD_STICK_DEAD_ZONE) held |= PAD_DPAD_LEFT;
    if (pad->left_x > PAD_STICK_DEAD_ZONE) held |= PAD_DPAD_RIGHT;
    if (pad->left_y < -PAD_STICK_DEAD_ZONE) held |= PAD_DPAD_UP;
    if (pad->left_y > PAD_STICK_DEAD_ZONE) held |= PAD_DPAD_DOWN;
    if (pad->left_trigger > PAD_TRIGGER_THRESHOLD) held |= PAD_LEFT_SHOULDER;
    if (pad->right_trigger > PAD_TRIGGER_THRESHOLD) held |= PAD_RIGHT_SHOULDER;
    return held;
}

void Pad_To_Keys(unsigned held, unsigned char state[256]) {
    pad_keys.let_go &= held;
    pad_keys.held = held;
    for (const PadKeys& pk : PAD_KEYS) {
        if (!(held & pk.button) || (pad_keys.let_go & pk.button)) continue;
        state[pk.answer_key && pad_keys.awaiting ? pk.answer_key : pk.key] = 0x80;
    }
}

void Pad_Reset() { pad_keys = PadKeyState{}; }

void Platform_Awaiting_Answer(int awaiting) {
    awaiting = awaiting != 0;
    if (awaiting == pad_keys.awaiting) return;
    pad_keys.awaiting = awaiting;
    pad_keys.let_go = pad_keys.held & TWO_KEY_BUTTONS;
}
