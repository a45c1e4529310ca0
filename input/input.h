// Keyboard input: the input device's lifetime and the per-poll key snapshot.
//
// Owns: key_state (256 bytes indexed by DirectInput scan code, nonzero = down at the
// last Keyboard_Poll) and the input object / keyboard device handles.
// The game polls once per frame and inside its waiting loops, then tests bytes.
#pragma once

typedef unsigned char KeyState[256];
extern KeyState key_state;

// Scan codes the game reads.
enum {
    DIK_ESCAPE = 1,
    DIK_1 = 2, DIK_2 = 3, DIK_3 = 4, DIK_4 = 5, DIK_5 = 6,
    DIK_6 = 7, DIK_7 = 8, DIK_8 = 9, DIK_9 = 10, DIK_0 = 11,
    DIK_MINUS = 12,
    DIK_W = 17,
    DIK_R = 19,
    DIK_Y = 21,
    DIK_I = 23,
    DIK_O = 24,
    DIK_P = 25,
    DIK_LCONTROL = 29,
    DIK_A = 30,
    DIK_S = 31,
    DIK_H = 35,
    DIK_L = 38,
    DIK_Z = 44,
    DIK_B = 48,
    DIK_N = 49,
    DIK_LMENU = 56,   // Left Alt
    DIK_SPACE = 57,
    DIK_PAUSE = 197,
    DIK_UP = 200,
    DIK_LEFT = 203,
    DIK_RIGHT = 205,
    DIK_DOWN = 208
};

// Keys that belong to the window rather than the game: Alt+Enter (either Alt, either
// Enter) and F11 switch between full screen and a window, and never reach key_state.
enum {
    DIK_RETURN = 28,
    DIK_F11 = 87,
    DIK_NUMPADENTER = 156,
    DIK_RMENU = 184   // Right Alt
};

// The input object and the keyboard device: null until created, and left as they are
// when released.
extern void* input_object;
extern void* keyboard_device;

int Input_Create();
int Keyboard_Open();
int Keyboard_Poll();
int Keyboard_Close();
int Input_Release();
