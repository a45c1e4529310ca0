// The player's settings as the platform applies them, and what the backends share to
// act on them: the output level (master volume, mute, muting while the window has no
// focus), a focus loss for the game to pause on, the folder screenshots go to, and the
// notices for the log. The program's entry point reads the settings file (shell/) and
// hands the values over here before Shell_Run; the defaults are the game as it always
// was. Nothing in the engine or the game calls the first part.
#pragma once

enum {
    PLATFORM_FILTER_NEAREST = 0,
    PLATFORM_FILTER_LINEAR = 1
};

enum {
    PLATFORM_VOLUME_MAX = 100,   // per cent: the mix as it is
    PLATFORM_VOLUME_STEP = 10    // one press of a volume key
};

struct PlatformSettings {
    // How a scaled picture is smoothed where the graphics card scales it; where the
    // processor scales it (a software renderer) it is always nearest.
    int scale_filter = PLATFORM_FILTER_LINEAR;
    int integer_scaling = 0;       // 1: whole multiples of the picture only, bars around
    int vsync = 1;                 // 1: wait for the display's refresh where the driver can
    int volume = PLATFORM_VOLUME_MAX;
    int muted = 0;
    int pause_on_focus_loss = 1;   // the game pauses when the window loses the focus
    int mute_on_focus_loss = 1;    // the sound is silent while the window has no focus
    int gamepad = 1;               // game controllers are read
};

// ---- For the program's entry point -------------------------------------------------

// The settings from now on. The window and display read theirs when they open, so
// this comes before Shell_Run; volume and mute apply at once.
void Platform_Apply_Settings(const PlatformSettings* settings);
// What applies now, volume and mute as the player's keys left them.
const PlatformSettings* Platform_Settings();

// A setting the player changed in the game (a volume or mute key, the full-screen keys),
// for the entry point to keep in the settings file. Called on the game thread.
enum {
    PLATFORM_SETTING_FULLSCREEN = 0,   // value 1 full screen, 0 a window
    PLATFORM_SETTING_VOLUME,           // value 0 ... PLATFORM_VOLUME_MAX
    PLATFORM_SETTING_MUTED             // value 1 muted, 0 not
};
typedef void (*PlatformSettingListener)(int setting, int value);
void Platform_Set_Setting_Listener(PlatformSettingListener listener);

// The platform keeps no log; what it has to say (a screenshot written, or why not) goes
// to this hook as one line without a newline. Null: nobody listens.
typedef void (*PlatformNoticeHook)(const char* text);
void Platform_Set_Notice_Hook(PlatformNoticeHook hook);

// The folder screenshots are written into, made when the first one is taken; null or
// empty: none are taken.
void Platform_Set_Screenshot_Folder(const char* folder);

// ---- For the backends ------------------------------------------------------------

// Back to the defaults: focused, no loss pending, no listener, hook or folder.
void Platform_Reset_Settings();
// The window gained (1) or lost (0) the keyboard focus. A loss with pausing on makes
// Platform_Focus_Lost report it once; with muting on the output is silent until the
// focus comes back.
void Platform_Focus_Changed(int focused);
// The volume keys: one step up or down (which also ends a mute), and mute on or off.
// Each change goes to the setting listener.
void Platform_Change_Volume(int steps);
void Platform_Toggle_Mute();
// Tells the setting listener about a change the backend made (the full-screen keys).
void Platform_Setting_Changed(int setting, int value);
// A line for the notice hook, formatted like printf.
void Platform_Notice(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The screenshot folder; empty when none was given.
const char* Platform_Screenshot_Folder();
