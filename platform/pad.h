// Gamepad to keys: a pad's buttons and sticks become keys of the game's 256-byte
// snapshot, so that the game and its debounce rules see ordinary keys and nothing else.
// Shared by the backends that have pads: the SDL backend's game controllers and the
// headless backend's scripted pad.
//
// One control may stand for two keys, one for play and one for the prompts: the south
// button is Left Ctrl (jump) and Y. That is safe because the running frame never reads
// Y or N and the prompts never read Left Ctrl or Left Alt, and because Y and N are not
// among the keys whose release returns the debounce counters to idle: holding a pad's
// button changes nothing about how the keyboard's keys are counted beyond what holding
// the keyboard's own key for that action would.
#pragma once

// Buttons by their place on the pad (south is A on most pads, whatever its label).
enum {
    PAD_SOUTH = 1 << 0,
    PAD_EAST = 1 << 1,
    PAD_WEST = 1 << 2,
    PAD_NORTH = 1 << 3,
    PAD_BACK = 1 << 4,
    PAD_START = 1 << 5,
    PAD_LEFT_SHOULDER = 1 << 6,
    PAD_RIGHT_SHOULDER = 1 << 7,
    PAD_DPAD_UP = 1 << 8,
    PAD_DPAD_DOWN = 1 << 9,
    PAD_DPAD_LEFT = 1 << 10,
    PAD_DPAD_RIGHT = 1 << 11
};

enum {
    PAD_AXIS_MAX = 32767,
    // A stick counts as pushed beyond a quarter of its way, a trigger as pressed beyond
    // a quarter of its travel: worn sticks rest off centre.
    PAD_STICK_DEAD_ZONE = 8192,
    PAD_TRIGGER_THRESHOLD = 8192
};

// One pad as read at one keyboard poll.
struct PadState {
    unsigned buttons;                  // PAD_* held
    int left_x, left_y;                // left stick, -32768 ... 32767; y grows downward
    int left_trigger, right_trigger;   // 0 ... 32767
};

// Sets the keys the pad holds in state (0x80), leaving every other byte as it is:
//   D-pad or left stick    arrows (drive and turn)
//   south                  Left Ctrl (jump) and Y (prompts)
//   east                   N (prompts)
//   west                   Left Alt (volley)
//   either shoulder or trigger  Space (speed)
//   Start                  P (pause and resume)
//   Back                   Esc (leave, the intro)
void Pad_To_Keys(const PadState* pad, unsigned char state[256]);
