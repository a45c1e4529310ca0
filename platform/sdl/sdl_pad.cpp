// Game controllers through SDL's game controller API: a fixed table of open pads, read
// at every keyboard read into the pad's keys.
#include "platform/sdl/sdl_pad.h"

#include "platform/pad.h"

namespace {

// Keeps up to eight controllers open and turns what they hold into keys in the keyboard snapshot.
// Starting the subsystem comes first; device events then fill and empty the shared table, and each
// read polls the open pads, merges their held bits and converts them once. Stopping closes what is
// still open and lets a later start begin again with an empty table.
enum { SDL_PAD_CAPACITY = 8 };

// A null entry is a free slot. Closing leaves a gap where the pad was, so loops must go over the
// whole table.
struct SdlPads {
    int started;
    SDL_GameController* open[SDL_PAD_CAPACITY];
};

SdlPads pads = {};

// The search goes on past the first free slot, since the same pad may be open in a later one. With
// all eight slots taken a further pad is ignored, and a failed open leaves its slot null and free.
void Open_Pad(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    int free_slot = -1;
    for (int i = 0; i < SDL_PAD_CAPACITY; i++) {
        SDL_GameController* c = pads.open[i];
        if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;   // open already
        if (!c && free_slot < 0) free_slot = i;
    }
    if (free_slot >= 0) pads.open[free_slot] = SDL_GameControllerOpen(device_index);
}

// An id that matches no open pad changes nothing. The slot is cleared so that the closed handle is
// not polled again.
void Close_Pad(SDL_JoystickID id) {
    for (int i = 0; i < SDL_PAD_CAPACITY; i++) {
        SDL_GameController* c = pads.open[i];
        if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) {
            SDL_GameControllerClose(c);
            pads.open[i] = nullptr;
        }
    }
}

struct ButtonBit {
    SDL_GameControllerButton button;
    unsigned bit;
};

const ButtonBit BUTTON_BITS[] = {
    {SDL_CONTROLLER_BUTTON_A, PAD_SOUTH},
    {SDL_CONTROLLER_BUTTON_B, PAD_EAST},
    {SDL_CONTROLLER_BUTTON_X, PAD_WEST},
    {SDL_CONTROLLER_BUTTON_Y, PAD_NORTH},
    {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
    {SDL_CONTROLLER_BUTTON_START, PAD_START},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_DPAD_RIGHT},
};

}  // namespace

int Platform_Sdl_Pads_Start() {
    if (pads.started) return 1;
    // The face buttons by their place, as the game's table names them, also on pads whose
    // labels are the other way round.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // On failure started stays 0, so events are ignored and a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return 0;
    pads.started = 1;
    return 1;
}

void Platform_Sdl_Pads_Stop() {
    if (!pads.started) return;
    for (int i = 0; i < SDL_PAD_CAPACITY; i++) {
        // The controllers are closed while their subsystem is still running, before it is shut
        // down below.
        if (pads.open[i]) SDL_GameControllerClose(pads.open[i]);
        pads.open[i] = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    pads.started = 0;
}

void Platform_Sdl_Pads_Event(const SDL_Event& e) {
    if (!pads.started) return;
    // SDL gives a device index when a pad is added but an instance id when one is removed, so the
    // two values are not interchangeable.
    if (e.type == SDL_CONTROLLERDEVICEADDED) Open_Pad(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) Close_Pad(e.cdevice.which);
}

void Platform_Sdl_Pads_Read(unsigned char state[256]) {
    unsigned held = 0;
    for (int i = 0; i < SDL_PAD_CAPACITY; i++) {
        SDL_GameController* c = pads.open[i];
        if (!c) continue;
        // Cleared for each pad, so one pad's buttons do not carry over to the next.
        PadState pad = {};
        for (const ButtonBit& bb : BUTTON_BITS) {
            if (SDL_GameControllerGetButton(c, bb.button)) pad.buttons |= bb.bit;
        }
        pad.left_x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        pad.left_y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        pad.left_trigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        pad.right_trigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        // Each pad is judged by its own sticks and triggers, and only the resulting bits are
        // joined: a key counts as held if any pad holds it.
        held |= Pad_Held(&pad);
    }
    Pad_To_Keys(held, state);
}

int Platform_Sdl_Pads_Open() {
    int n = 0;
    for (int i = 0; i < SDL_PAD_CAPACITY; i++) n += pads.open[i] != nullptr;
    return n;
}
