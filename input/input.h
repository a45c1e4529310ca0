// Keyboard input: the input device's lifetime and the per-poll key snapshot.
//
// Owns: key_state (256 bytes indexed by PC set-1 scan code, nonzero = down at the
// last Keyboard_Poll) and the input object / keyboard device handles.
// The game polls once per frame and inside its waiting loops, then tests bytes.
#pragma once

typedef unsigned char KeyState[256];
extern KeyState key_state;
// Keyboard_Poll calls with a device since the program started (the replay trace counts them).
extern int keyboard_polls;

// PC set-1 scan codes: the make code of each key, keys that send an E0 prefix at code +
// 128 (Up = 200). Every key a standard PC keyboard has that the platform backends map;
// the game reads Esc, 1 ... 0, Minus, W, R, Y, I, O, P, LCtrl, A, S, H, L, Z, B, N, LAlt,
// Space, Pause and the arrows. Alt+Enter (either Alt, either Enter) and F11 belong to the
// window: they switch between full screen and a window and never reach key_state. In
// the SDL backend F8, F9, F10 (mute and volume) and F12 (screenshot) are the window's too.
enum {
    KEY_ESCAPE = 1, KEY_1 = 2, KEY_2 = 3, KEY_3 = 4, KEY_4 = 5, KEY_5 = 6, KEY_6 = 7,
    KEY_7 = 8, KEY_8 = 9, KEY_9 = 10, KEY_0 = 11, KEY_MINUS = 12, KEY_EQUALS = 13,
    KEY_BACKSPACE = 14, KEY_TAB = 15, KEY_Q = 16, KEY_W = 17, KEY_E = 18, KEY_R = 19,
    KEY_T = 20, KEY_Y = 21, KEY_U = 22, KEY_I = 23, KEY_O = 24, KEY_P = 25,
    KEY_LEFTBRACKET = 26, KEY_RIGHTBRACKET = 27, KEY_ENTER = 28, KEY_LCTRL = 29,
    KEY_A = 30, KEY_S = 31, KEY_D = 32, KEY_F = 33, KEY_G = 34, KEY_H = 35, KEY_J = 36,
    KEY_K = 37, KEY_L = 38, KEY_SEMICOLON = 39, KEY_APOSTROPHE = 40, KEY_GRAVE = 41,
    KEY_LSHIFT = 42, KEY_BACKSLASH = 43, KEY_Z = 44, KEY_X = 45, KEY_C = 46, KEY_V = 47,
    KEY_B = 48, KEY_N = 49, KEY_M = 50, KEY_COMMA = 51, KEY_PERIOD = 52, KEY_SLASH = 53,
    KEY_RSHIFT = 54, KEY_PAD_MULTIPLY = 55, KEY_LALT = 56, KEY_SPACE = 57,
    KEY_CAPSLOCK = 58, KEY_F1 = 59, KEY_F2 = 60, KEY_F3 = 61, KEY_F4 = 62, KEY_F5 = 63,
    KEY_F6 = 64, KEY_F7 = 65, KEY_F8 = 66, KEY_F9 = 67, KEY_F10 = 68, KEY_NUMLOCK = 69,
    KEY_SCROLLLOCK = 70, KEY_PAD_7 = 71, KEY_PAD_8 = 72, KEY_PAD_9 = 73,
    KEY_PAD_MINUS = 74, KEY_PAD_4 = 75, KEY_PAD_5 = 76, KEY_PAD_6 = 77, KEY_PAD_PLUS = 78,
    KEY_PAD_1 = 79, KEY_PAD_2 = 80, KEY_PAD_3 = 81, KEY_PAD_0 = 82, KEY_PAD_PERIOD = 83,
    KEY_F11 = 87, KEY_F12 = 88, KEY_PAD_ENTER = 156, KEY_RCTRL = 157, KEY_PAD_DIVIDE = 181,
    KEY_PRINTSCREEN = 183, KEY_RALT = 184, KEY_PAUSE = 197, KEY_HOME = 199, KEY_UP = 200,
    KEY_PAGEUP = 201, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_END = 207, KEY_DOWN = 208,
    KEY_PAGEDOWN = 209, KEY_INSERT = 210, KEY_DELETE = 211, KEY_LWIN = 219, KEY_RWIN = 220,
    KEY_MENU = 221,
};

// Every key of the table above with its name, as demo files and messages write it
// ("Esc", "LCtrl", "Up", "F1", "PadEnter").
struct KeyName {
    int code;
    const char* name;
};
extern const KeyName key_names[];
extern const int KEY_NAME_COUNT;
// The code of a named key, or -1; the name of a code, or null.
int Key_Code_From_Name(const char* name);
const char* Key_Name(int code);

// The input object and the keyboard device: null until created, and left as they are
// when released.
extern void* input_object;
extern void* keyboard_device;

int Input_Create();
int Keyboard_Open();
int Keyboard_Poll();
int Keyboard_Close();
int Input_Release();
