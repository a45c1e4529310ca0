// The names of the keys, for demo files and messages.
#include <string.h>

#include "input/input.h"

// Turns key names into scan codes and back through one table, so text written with Key_Name reads
// back to the same code with Key_Code_From_Name. Both lookups scan the rows from the top and stop
// at the first match, so each name and each code must stay unique for the round trip to hold.
const KeyName key_names[] = {
    {KEY_ESCAPE, "Esc"}, {KEY_1, "1"}, {KEY_2, "2"}, {KEY_3, "3"}, {KEY_4, "4"},
    {KEY_5, "5"}, {KEY_6, "6"}, {KEY_7, "7"}, {KEY_8, "8"}, {KEY_9, "9"}, {KEY_0, "0"},
    {KEY_MINUS, "Minus"}, {KEY_EQUALS, "Equals"}, {KEY_BACKSPACE, "Backspace"},
    {KEY_TAB, "Tab"}, {KEY_Q, "Q"}, {KEY_W, "W"}, {KEY_E, "E"}, {KEY_R, "R"}, {KEY_T, "T"},
    {KEY_Y, "Y"}, {KEY_U, "U"}, {KEY_I, "I"}, {KEY_O, "O"}, {KEY_P, "P"},
    {KEY_LEFTBRACKET, "LeftBracket"}, {KEY_RIGHTBRACKET, "RightBracket"},
    {KEY_ENTER, "Enter"}, {KEY_LCTRL, "LCtrl"}, {KEY_A, "A"}, {KEY_S, "S"}, {KEY_D, "D"},
    {KEY_F, "F"}, {KEY_G, "G"}, {KEY_H, "H"}, {KEY_J, "J"}, {KEY_K, "K"}, {KEY_L, "L"},
    {KEY_SEMICOLON, "Semicolon"}, {KEY_APOSTROPHE, "Apostrophe"}, {KEY_GRAVE, "Grave"},
    {KEY_LSHIFT, "LShift"}, {KEY_BACKSLASH, "Backslash"}, {KEY_Z, "Z"}, {KEY_X, "X"},
    {KEY_C, "C"}, {KEY_V, "V"}, {KEY_B, "B"}, {KEY_N, "N"}, {KEY_M, "M"},
    {KEY_COMMA, "Comma"}, {KEY_PERIOD, "Period"}, {KEY_SLASH, "Slash"},
    {KEY_RSHIFT, "RShift"}, {KEY_PAD_MULTIPLY, "PadMultiply"}, {KEY_LALT, "LAlt"},
    {KEY_SPACE, "Space"}, {KEY_CAPSLOCK, "CapsLock"}, {KEY_F1, "F1"}, {KEY_F2, "F2"},
    {KEY_F3, "F3"}, {KEY_F4, "F4"}, {KEY_F5, "F5"}, {KEY_F6, "F6"}, {KEY_F7, "F7"},
    {KEY_F8, "F8"}, {KEY_F9, "F9"}, {KEY_F10, "F10"}, {KEY_NUMLOCK, "NumLock"},
    {KEY_SCROLLLOCK, "ScrollLock"}, {KEY_PAD_7, "Pad7"}, {KEY_PAD_8, "Pad8"},
    {KEY_PAD_9, "Pad9"}, {KEY_PAD_MINUS, "PadMinus"}, {KEY_PAD_4, "Pad4"},
    {KEY_PAD_5, "Pad5"}, {KEY_PAD_6, "Pad6"}, {KEY_PAD_PLUS, "PadPlus"},
    {KEY_PAD_1, "Pad1"}, {KEY_PAD_2, "Pad2"}, {KEY_PAD_3, "Pad3"}, {KEY_PAD_0, "Pad0"},
    {KEY_PAD_PERIOD, "PadPeriod"}, {KEY_F11, "F11"}, {KEY_F12, "F12"},
    {KEY_PAD_ENTER, "PadEnter"}, {KEY_RCTRL, "RCtrl"}, {KEY_PAD_DIVIDE, "PadDivide"},
    {KEY_PRINTSCREEN, "PrintScreen"}, {KEY_RALT, "RAlt"}, {KEY_PAUSE, "Pause"},
    {KEY_HOME, "Home"}, {KEY_UP, "Up"}, {KEY_PAGEUP, "PageUp"}, {KEY_LEFT, "Left"},
    {KEY_RIGHT, "Right"}, {KEY_END, "End"}, {KEY_DOWN, "Down"}, {KEY_PAGEDOWN, "PageDown"},
    {KEY_INSERT, "Insert"}, {KEY_DELETE, "Delete"}, {KEY_LWIN, "LWin"}, {KEY_RWIN, "RWin"},
    {KEY_MENU, "Menu"},
};

// Computed here because the header declares the array without a bound, so sizeof cannot measure it
// elsewhere; a new row is counted automatically.
const int KEY_NAME_COUNT = (int)(sizeof key_names / sizeof key_names[0]);

// The match is exact and case-sensitive: "Esc" gives 1 but "esc" gives -1. Digits name keys, not
// codes, so "1" gives 2. The name must not be null, since strcmp reads it.
int Key_Code_From_Name(const char* name) {
    for (const KeyName& k : key_names) {
        if (strcmp(k.name, name) == 0) return k.code;
    }
    // No row has a negative code, so -1 cannot be mistaken for a key.
    return -1;
}

// The result points at a string literal, valid for the whole run and never to be freed.
const char* Key_Name(int code) {
    for (const KeyName& k : key_names) {
        if (k.code == code) return k.name;
    }
    // Codes in the table's gaps, such as 0 or 84, end here, so test the result before printing it.
    return nullptr;
}
