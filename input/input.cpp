// Keyboard input: the input object, the keyboard device and the snapshot that every
// poll refreshes from the platform's keyboard.
#include "input/input.h"

#include <string.h>

#include "platform/platform.h"

KeyState key_state;
void* input_object = nullptr;
void* keyboard_device = nullptr;

// Stand-ins for the two handles: the platform keeps the keyboard itself, so all the
// module needs is a mark that each exists.
static int input_object_token;
static int keyboard_device_token;

int Input_Create() {
    input_object = &input_object_token;
    return 1;
}

int Keyboard_Open() {
    if (!input_object) return 0;
    if (!Platform_Keyboard_Open()) return 0;   // no keyboard source: the device stays null
    keyboard_device = &keyboard_device_token;
    return 1;
}

int Keyboard_Poll() {
    if (!keyboard_device) {
        memset(key_state, 0, sizeof key_state);
        return 0;
    }
    // A failed read keeps the previous snapshot; the next poll simply tries again.
    return Platform_Keyboard_Read(key_state) ? 1 : 0;
}

int Keyboard_Close() {
    if (keyboard_device) Platform_Keyboard_Close();
    return 1;
}

int Input_Release() {
    return 1;
}
