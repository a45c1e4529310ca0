// The player's settings on the platform side and what they act on: the output level
// the mixer reads on the audio thread, the focus and its loss, the volume keys, and the
// listener and notice hooks of the program's entry point.
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>

#include <atomic>

#include "platform/platform.h"
#include "platform/settings_control.h"

namespace {

struct SettingsState {
    PlatformSettings settings;
    int focused = 1;
    // Raised by a focus loss and cleared by Platform_Focus_Lost or a reset; regaining focus leaves
    // it set, so a brief loss is still reported.
    int loss_pending = 0;
    PlatformSettingListener listener = nullptr;
    PlatformNoticeHook notice = nullptr;
    char screenshot_folder[PATH_MAX] = "";
};

SettingsState state;

// The mixer reads it on the audio thread; everything else here is the game thread's.
std::atomic<int> output_gain{PLATFORM_AUDIO_FULL_GAIN};

// Has to run after any change to volume, muted, focused or mute_on_focus_loss, since the audio
// thread sees only the stored result.
void Update_Gain() {
    const PlatformSettings& s = state.settings;
    int silent = s.muted || (!state.focused && s.mute_on_focus_loss);
    // Multiplying before dividing matters in integers: 50 / 100 alone would be 0, while this order
    // gives half of full gain for volume 50.
    output_gain.store(silent ? 0 : s.volume * PLATFORM_AUDIO_FULL_GAIN / PLATFORM_VOLUME_MAX,
                      std::memory_order_relaxed);
}

int Clamp_Volume(int volume) {
    return volume < 0 ? 0 : volume > PLATFORM_VOLUME_MAX ? PLATFORM_VOLUME_MAX : volume;
}

}  // namespace

void Platform_Apply_Settings(const PlatformSettings* settings) {
    state.settings = *settings;
    // Out-of-range input is stored clamped, so 130 reads back from Platform_Settings as 100.
    state.settings.volume = Clamp_Volume(settings->volume);
    Update_Gain();
}

const PlatformSettings* Platform_Settings() { return &state.settings; }

void Platform_Set_Setting_Listener(PlatformSettingListener listener) { state.listener = listener; }
void Platform_Set_Notice_Hook(PlatformNoticeHook hook) { state.notice = hook; }

void Platform_Set_Screenshot_Folder(const char* folder) {
    snprintf(state.screenshot_folder, sizeof state.screenshot_folder, "%s", folder ? folder : "");
}

const char* Platform_Screenshot_Folder() { return state.screenshot_folder; }

void Platform_Reset_Settings() {
    // The fresh value takes its defaults from the member initialisers; output_gain lies outside
    // the struct, hence the recomputation after it.
    state = SettingsState{};
    Update_Gain();
}

void Platform_Focus_Changed(int focused) {
    // Reduced to 0 or 1 so the comparison below recognises a repeated report, which must not raise
    // a second loss.
    focused = focused ? 1 : 0;
    if (focused == state.focused) return;
    state.focused = focused;
    if (!focused && state.settings.pause_on_focus_loss) state.loss_pending = 1;
    Update_Gain();
}

int Platform_Focus_Lost() {
    int lost = state.loss_pending;
    state.loss_pending = 0;
    return lost;
}

int Platform_Audio_Gain() { return output_gain.load(std::memory_order_relaxed); }

void Platform_Setting_Changed(int setting, int value) {
    if (state.listener) state.listener(setting, value);
}

void Platform_Change_Volume(int steps) {
    PlatformSettings& s = state.settings;
    // Clamped after the step: 95 plus one step is 105, stored as 100.
    int volume = Clamp_Volume(s.volume + steps * PLATFORM_VOLUME_STEP);
    int was_muted = s.muted;
    s.muted = 0;
    int changed = volume != s.volume;
    s.volume = volume;
    Update_Gain();
    // The listener runs after state and gain are updated. At volume 100 while muted, a step up
    // reports only the unmute.
    if (changed) Platform_Setting_Changed(PLATFORM_SETTING_VOLUME, volume);
    if (was_muted) Platform_Setting_Changed(PLATFORM_SETTING_MUTED, 0);
}

void Platform_Toggle_Mute() {
    state.settings.muted = !state.settings.muted;
    Update_Gain();
    Platform_Setting_Changed(PLATFORM_SETTING_MUTED, state.settings.muted);
}

// The text lives on this stack frame, so the hook must copy what it keeps; longer output is cut to
// the buffer.
void Platform_Notice(const char* format, ...) {
    if (!state.notice) return;
    char text[PATH_MAX + 256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    state.notice(text);
}
