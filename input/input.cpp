// Keyboard input: the input object, the keyboard device and the snapshot that every
// poll refreshes from the platform's keyboard.
#include "input/input.h"

#include <string.h>

#include "display/recording.h"
#include "platform/platform.h"

KeyState key_state;
int keyboard_polls = 0;
void* input_object = nullptr;
void* keyboard_device = nullptr;

// The platform keeps the keyboard itself, so the two handles only mark what exists:
// each points at the snapshot that the device fills.

int Input_Create() {
    input_object = key_state;
    return 1;
}

int Keyboard_Open() {
    if (!input_object) return 0;
    if (!Platform_Keyboard_Open()) return 0;   // no keyboard source: the device stays null
    keyboard_device = key_state;
    return 1;
}

int Keyboard_Poll() {
    if (!keyboard_device) {
        memset(key_state, 0, sizeof key_state);
        return 0;
    }
    keyboard_polls++;
    // While a recording is shown at its pace, the player's own Esc ends it; every other
    // key of the live keyboard is ignored.
    if (Playback_Paced()) {
        unsigned char live[256];
        if (Platform_Keyboard_Read(live) && live[KEY_ESCAPE]) Playback_End();
    }
    // A failed read keeps the previous snapshot; the next poll simply tries again.
    return Recording_Keyboard_Poll(key_state) ? 1 : 0;
}

int Keyboard_Close() {
    if (keyboard_device) Platform_Keyboard_Close();
    return 1;
}

int Input_Release() {
    return 1;
}
