// Gamepad to keys: a pad's buttons and sticks become keys of the game's 256-byte
// snapshot, so that the game and its debounce rules see ordinary keys and nothing else.
// Shared by the backends that have pads: the SDL backend's game controllers and the
// headless backend's scripted pad.
//
// One control stands for a play key and for a prompt's answer: the south button is Left
// Ctrl (jump) while the game plays and Y while it waits for an answer
// (Platform_Awaiting_Answer). Pressed through the change, it stands for neither until it
// is let go, as a keyboard player's jump key never answers a prompt. Y and N are not among
// the keys whose release returns the debounce counters to idle, so holding a pad's button
// changes nothing about how the keyboard's keys are counted beyond what holding the
// keyboard's own key for that action would.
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

// The buttons one pad holds, its stick and triggers folded into the buttons they stand
// beside: the D-pad's for the stick, the shoulders' for the triggers.
unsigned Pad_Held(const PadState* pad);

// Sets the keys that the buttons held at one keyboard poll (those of every pad, joined)
// stand for in state (0x80), leaving every other byte as it is:
//   D-pad or left stick    arrows (drive and turn)
//   south                  Left Ctrl (jump); Y while an answer is awaited
//   east                   N (prompts)
//   west                   Left Alt (volley)
//   either shoulder or trigger  Space (speed)
//   Start                  P (pause and resume)
//   Back                   Esc (leave, the intro)
// Called once per poll, also when no pad is there (held 0), so that what was held is known.
void Pad_To_Keys(unsigned held, unsigned char state[256]);

// Back to no buttons held and the game playing (a new run of the headless backend).
void Pad_Reset();
