// The player's comforts on the headless backend with the real game: a scripted pad
// plays exactly as the keyboard, pads come and go, a focus loss pauses and mutes the
// game as P would, and the volume keys step, clamp and tell the settings file.
#include <utility>
#include <vector>

#include "game_support.h"
#include "platform/pad.h"
#include "platform/settings_control.h"

using namespace game_test;

namespace {

// ---- The pad's keys --------------------------------------------------------------------

TEST(Pad, EachControlHoldsItsKeysAndLeavesTheRestAlone) {
    struct Case {
        const char* what;
        PadState pad;
        std::vector<int> keys;
    } cases[] = {
        {"nothing held", {0, 0, 0, 0, 0}, {}},
        {"D-pad up", {PAD_DPAD_UP, 0, 0, 0, 0}, {KEY_UP}},
        {"D-pad down and left", {PAD_DPAD_DOWN | PAD_DPAD_LEFT, 0, 0, 0, 0}, {KEY_DOWN, KEY_LEFT}},
        {"D-pad right", {PAD_DPAD_RIGHT, 0, 0, 0, 0}, {KEY_RIGHT}},
        {"south: jump while the game plays", {PAD_SOUTH, 0, 0, 0, 0}, {KEY_LCTRL}},
        {"east: N for the prompts", {PAD_EAST, 0, 0, 0, 0}, {KEY_N}},
        {"west: the volley", {PAD_WEST, 0, 0, 0, 0}, {KEY_LALT}},
        {"north is free", {PAD_NORTH, 0, 0, 0, 0}, {}},
        {"left shoulder", {PAD_LEFT_SHOULDER, 0, 0, 0, 0}, {KEY_SPACE}},
        {"right shoulder", {PAD_RIGHT_SHOULDER, 0, 0, 0, 0}, {KEY_SPACE}},
        {"Start", {PAD_START, 0, 0, 0, 0}, {KEY_P}},
        {"Back", {PAD_BACK, 0, 0, 0, 0}, {KEY_ESCAPE}},
        {"stick at the dead zone's edge", {0, PAD_STICK_DEAD_ZONE, -PAD_STICK_DEAD_ZONE, 0, 0}, {}},
        {"stick just past it", {0, PAD_STICK_DEAD_ZONE + 1, -PAD_STICK_DEAD_ZONE - 1, 0, 0}, {KEY_RIGHT, KEY_UP}},
        {"stick down and left all the way", {0, -32768, 32767, 0, 0}, {KEY_LEFT, KEY_DOWN}},
        {"triggers at their threshold", {0, 0, 0, PAD_TRIGGER_THRESHOLD, PAD_TRIGGER_THRESHOLD}, {}},
        {"left trigger", {0, 0, 0, 32767, 0}, {KEY_SPACE}},
        {"right trigger", {0, 0, 0, 0, PAD_TRIGGER_THRESHOLD + 1}, {KEY_SPACE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char state[256] = {0};
        state[KEY_W] = 0x80;   // a key the keyboard holds stays held
        Pad_To_Keys(Pad_Held(&c.pad), state);
        for (int code = 0; code < 256; code++) {
            int expected = code == KEY_W;
            for (int k : c.keys) expected |= k == code;
            ASSERT_EQ(state[code], expected ? 0x80 : 0) << "code " << code;
        }
    }
}

// The south button is jump while the game plays and Y while it awaits an answer; held
// through a change it is neither until let go. The D-pad is the same key throughout.
TEST(Pad, TheSouthButtonHeldThroughAPromptsBeginningOrEndIsNeitherUntilLetGo) {
    Pad_Reset();
    struct Step {
        int awaiting;
        unsigned held;
        std::vector<int> keys;
    } steps[] = {
        {0, PAD_SOUTH | PAD_DPAD_UP, {KEY_LCTRL, KEY_UP}},
        {1, PAD_SOUTH | PAD_DPAD_UP, {KEY_UP}},   // a prompt comes up under the jump
        {1, PAD_SOUTH, {}},
        {1, 0, {}},
        {1, PAD_SOUTH, {KEY_Y}},                  // pressed anew: the answer
        {0, PAD_SOUTH, {}},                       // back in the game, still held
        {0, 0, {}},
        {0, PAD_SOUTH, {KEY_LCTRL}},
        {0, 0, {}},
        {1, PAD_SOUTH | PAD_EAST, {KEY_Y, KEY_N}},   // pressed after the prompt came up
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; i++) {
        const Step& step = steps[i];
        SCOPED_TRACE(i);
        Platform_Awaiting_Answer(step.awaiting);
        unsigned char state[256] = {0};
        Pad_To_Keys(step.held, state);
        for (int code = 0; code < 256; code++) {
            int expected = 0;
            for (int k : step.keys) expected |= k == code;
            ASSERT_EQ(state[code], expected ? 0x80 : 0) << "code " << code;
        }
    }
    Platform_Awaiting_Answer(0);
    Pad_Reset();
}

// ---- A run played with the pad, and the same run with the keyboard -------------------

// One line of the script: held for that many polls, on the pad or as the keyboard's keys.
struct ScriptLine {
    int polls;
    PadState pad;
    std::vector<int> keys;
};

const std::vector<ScriptLine> SCRIPT = {
    {1, {PAD_BACK, 0, 0, 0, 0}, {KEY_ESCAPE}},   // leaves the intro
    {40, {0, 0, 0, 0, 0}, {}},                     // the ship respawns
    {10, {PAD_DPAD_UP, 0, 0, 0, 0}, {KEY_UP}},
    {6, {0, -30000, 0, 0, 0}, {KEY_LEFT}},
    {5, {PAD_RIGHT_SHOULDER, 0, -20000, 0, 0}, {KEY_UP, KEY_SPACE}},
    {3, {PAD_SOUTH, 0, 0, 0, 0}, {KEY_LCTRL}},
    {30, {0, 0, 0, 0, 0}, {}},
    {2, {PAD_WEST, 0, 0, 0, 0}, {KEY_LALT}},
    {15, {0, 0, 0, 0, 0}, {}},
    {1, {PAD_START, 0, 0, 0, 0}, {KEY_P}},         // pauses at once from idle counters
    {3, {0, 0, 0, 0, 0}, {}},
    {12, {PAD_START, 0, 0, 0, 0}, {KEY_P}},        // counted past ten again: resumes
    {2, {0, 0, 0, 0, 0}, {}},
    {1, {PAD_BACK, 0, 0, 0, 0}, {KEY_ESCAPE}},     // the exit prompt
    {1, {PAD_EAST, 0, 0, 0, 0}, {KEY_N}},          // answered N: back to the game
    {3, {0, 0, 0, 0, 0}, {}},
    {4, {0, 0, 25000, 0, 30000}, {KEY_DOWN, KEY_SPACE}},
};

const ScriptLine* Script_Line(int poll) {
    for (const ScriptLine& line : SCRIPT) {
        if (poll < line.polls) return &line;
        poll -= line.polls;
    }
    return nullptr;
}

int Script_Keys(int poll, unsigned char state[256]) {
    const ScriptLine* line = Script_Line(poll);
    if (!line) return 0;
    memset(state, 0, 256);
    for (int k : line->keys) state[k] = 0x80;
    return 1;
}

int No_Keys(int poll, unsigned char state[256]) {
    if (!Script_Line(poll)) return 0;
    memset(state, 0, 256);
    return 1;
}

int Script_Pad(int poll, PadState* pad) {
    const ScriptLine* line = Script_Line(poll);
    if (line) *pad = line->pad;
    return 1;
}

// What one Game_Frame call left of the game.
struct FrameState {
    int game_state, polls;
    float x, z, heading, ship_speed;
    int jump_state, volley_state, pause_count, action_count;
    bool operator==(const FrameState& o) const {
        return game_state == o.game_state && polls == o.polls && x == o.x && z == o.z && heading == o.heading &&
               ship_speed == o.ship_speed && jump_state == o.jump_state && volley_state == o.volley_state &&
               pause_count == o.pause_count && action_count == o.action_count;
    }
};

class PadRun : public GameDir {
protected:
    void SetUp() override {
        GameDir::SetUp();
        Make_Dir(nullptr);
    }
    // The game from start-up until the script runs out, one state per Game_Frame call.
    std::vector<FrameState> Run(HeadlessKeySource keys, HeadlessPadSource pad) {
        Headless_Reset();
        Headless_Set_Key_Source(keys);
        Headless_Set_Pad_Source(pad);
        std::vector<FrameState> frames;
        EXPECT_EQ(Game_Init(), 1);
        while (!Platform_Quit_Pending()) {
            Game_Frame();
            frames.push_back({app.game_state, Headless_Keyboard_Reads(), camera.position.x, camera.position.z,
                              camera.angles.y, app.ship_speed, level.jump_state, level.volley_state,
                              app.pause_count, app.action_count});
        }
        Game_Shutdown();
        return frames;
    }
};

TEST_F(PadRun, ThePadPlaysTheGameExactlyAsItsKeysDo) {
    std::vector<FrameState> by_keys = Run(Script_Keys, nullptr);
    std::vector<FrameState> by_pad = Run(No_Keys, Script_Pad);
    ASSERT_EQ(by_pad.size(), by_keys.size());
    for (size_t i = 0; i < by_pad.size(); i++) ASSERT_TRUE(by_pad[i] == by_keys[i]) << "frame " << i;

    // The run went through everything the script asks for.
    int jumped = 0, fired = 0, paused = 0, resumed = 0, prompted = 0, answered = 0, fast = 0;
    for (size_t i = 1; i < by_pad.size(); i++) {
        const FrameState& f = by_pad[i];
        const FrameState& before = by_pad[i - 1];
        jumped |= f.jump_state == 1;
        fired |= f.volley_state == 1;
        fast |= f.ship_speed == 75;
        paused |= f.game_state == GAME_STATE_PAUSED;
        resumed |= paused && before.game_state == GAME_STATE_PAUSED && f.game_state == GAME_STATE_RUNNING;
        prompted |= f.game_state == GAME_STATE_EXIT_PROMPT;
        answered |= before.game_state == GAME_STATE_EXIT_PROMPT && f.game_state == GAME_STATE_RUNNING;
    }
    EXPECT_TRUE(jumped && fired && fast && paused && resumed && prompted && answered)
        << jumped << fired << fast << paused << resumed << prompted << answered;
    EXPECT_NE(by_pad.back().heading, 0) << "the stick turned the ship";
    EXPECT_LT(by_pad.back().z, by_pad[by_pad.size() - 5].z) << "the stick drove it back at the end";
}

// A pad plugged in while the game runs is read from the next poll on, one pulled out is
// dropped; with the gamepad setting off a pad is never read.
int plugged_from = 0, plugged_until = 0;

int Plugged_Up(int poll, PadState* pad) {
    pad->buttons = PAD_DPAD_UP;
    return poll >= plugged_from && poll < plugged_until;
}

class PadPlugging : public GameRun {};

TEST_F(PadPlugging, APadComesAndGoesBetweenPolls) {
    Start_Playing();
    struct Case {
        int gamepad;
        int moved_frames;
    } cases[] = {{1, 10}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamepad);
        PlatformSettings settings;
        settings.gamepad = c.gamepad;
        Platform_Apply_Settings(&settings);
        plugged_from = Headless_Keyboard_Reads() + 5;
        plugged_until = plugged_from + 10;
        Headless_Set_Pad_Source(Plugged_Up);
        float start_z = camera.position.z;
        for (int i = 0; i < 25; i++) Game_Frame();   // one poll per running frame
        EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);
        EXPECT_FLOAT_EQ(camera.position.z - start_z, 15.0f * c.moved_frames);
    }
}

// A jump held on the pad when a prompt comes up does not answer it: the answer is the
// next press. Held on into the new game, that press is no jump either.
std::vector<std::pair<int, unsigned>> pad_timeline;   // from which poll on, what is held

int Timeline_Pad(int poll, PadState* pad) {
    pad->buttons = 0;
    for (const auto& step : pad_timeline) {
        if (poll >= step.first) pad->buttons = step.second;
    }
    return 1;
}

TEST_F(PadPlugging, AJumpHeldIntoAPromptIsNotItsAnswerNorTheAnswerAJump) {
    Until_Ship_Active();
    const int now = Headless_Keyboard_Reads();
    pad_timeline = {{now, PAD_SOUTH},         {now + 40, 0},        {now + 45, PAD_SOUTH},
                    {now + 105, 0},           {now + 108, PAD_SOUTH}};
    Headless_Set_Pad_Source(Timeline_Pad);
    Hold({KEY_R});
    Game_Frame();
    ASSERT_EQ(app.game_state, GAME_STATE_RESTART_PROMPT);
    EXPECT_EQ(level.jump_state, 1) << "the jump the held button started";
    Hold({});
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RESTART) << "answered Y";
    EXPECT_EQ(Headless_Keyboard_Reads(), now + 46) << "answered by the press after the release";

    Game_Frame();   // the new game
    ASSERT_EQ(app.game_state, GAME_STATE_RUNNING);
    while (Headless_Keyboard_Reads() < now + 105) {
        Game_Frame();
        ASSERT_EQ(level.jump_state, -1) << "the answer held on jumped at poll " << Headless_Keyboard_Reads();
    }
    for (int i = 0; i < 8 && level.jump_state == -1; i++) Game_Frame();
    EXPECT_EQ(level.jump_state, 1) << "pressed anew, it jumps";
    pad_timeline.clear();
}

// ---- Focus ---------------------------------------------------------------------------

class FocusLoss : public GameRun {
protected:
    // Frames of P held until the game runs again (0 when it never does within 30).
    int Frames_Of_P_To_Resume() {
        Hold({KEY_P});
        for (int i = 1; i <= 30; i++) {
            Game_Frame();
            if (app.game_state == GAME_STATE_RUNNING) {
                Hold({});
                return i;
            }
        }
        Hold({});
        return 0;
    }
};

TEST_F(FocusLoss, PausesAndMutesAsPDoesAndOnlyPResumes) {
    struct Case {
        const char* what;
        int pause_on_loss, mute_on_loss;
        int pauses, mutes;
    } cases[] = {
        {"both on (the defaults)", 1, 1, 1, 1},
        {"pausing off", 0, 1, 0, 1},
        {"muting off", 1, 0, 1, 0},
    };
    Start_Playing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformSettings settings;
        settings.pause_on_focus_loss = c.pause_on_loss;
        settings.mute_on_focus_loss = c.mute_on_loss;
        Platform_Apply_Settings(&settings);
        Game_Frame();
        ASSERT_EQ(app.game_state, GAME_STATE_RUNNING);
        ASSERT_EQ(Sound_Status(app.snd_music), SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);

        Platform_Focus_Changed(0);
        EXPECT_EQ(Platform_Audio_Gain(), c.mutes ? 0 : PLATFORM_AUDIO_FULL_GAIN);
        Game_Frame();
        if (!c.pauses) {
            EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);
            Platform_Focus_Changed(1);
            EXPECT_EQ(Platform_Audio_Gain(), PLATFORM_AUDIO_FULL_GAIN);
            continue;
        }
        // Paused as P pauses: the tune stopped, the counter at 0, the pause line shown next.
        EXPECT_EQ(app.game_state, GAME_STATE_PAUSED);
        EXPECT_EQ(app.pause_count, 0);
        EXPECT_EQ(Sound_Status(app.snd_music), 0);
        // Back in focus: the sound comes back, the game stays paused without P.
        Platform_Focus_Changed(1);
        EXPECT_EQ(Platform_Audio_Gain(), PLATFORM_AUDIO_FULL_GAIN);
        for (int i = 0; i < 20; i++) Game_Frame();
        EXPECT_EQ(app.game_state, GAME_STATE_PAUSED);
        EXPECT_EQ(Frames_Of_P_To_Resume(), GAME_DEBOUNCE_LIMIT + 1) << "P counted from 0, as after P";
        Game_Frame();
        EXPECT_EQ(Sound_Status(app.snd_music), SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
    }
}

// A loss while the game is paused or waits in a prompt does not pause it again once the
// player has come back to it; a second loss while the focus is already gone is no loss.
TEST_F(FocusLoss, ALossOutsideTheRunningGameIsNotKeptForLater) {
    Start_Playing();
    Hold({KEY_P});
    Game_Frame();
    ASSERT_EQ(app.game_state, GAME_STATE_PAUSED);
    Hold({});
    Platform_Focus_Changed(0);
    Platform_Focus_Changed(0);
    Game_Frame();
    Platform_Focus_Changed(1);
    ASSERT_GT(Frames_Of_P_To_Resume(), 0);
    for (int i = 0; i < 5; i++) Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);

    // Lost inside the exit prompt, which N answers.
    Hold({KEY_ESCAPE});
    Game_Frame();
    ASSERT_EQ(app.game_state, GAME_STATE_EXIT_PROMPT);
    Platform_Focus_Changed(0);
    Platform_Focus_Changed(1);
    Hold({KEY_N});
    Game_Frame();
    ASSERT_EQ(app.game_state, GAME_STATE_RUNNING);
    Hold({});
    for (int i = 0; i < 5; i++) Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);

    // Lost and found again within one running frame: still a loss, which pauses.
    Platform_Focus_Changed(0);
    Platform_Focus_Changed(1);
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_PAUSED);
}

// ---- The volume keys -----------------------------------------------------------------

std::vector<std::pair<int, int>> changes;
void Keep_Change(int setting, int value) { changes.push_back({setting, value}); }

TEST(VolumeKeys, StepClampUnmuteAndTellTheSettingsFile) {
    Headless_Reset();
    Platform_Set_Setting_Listener(Keep_Change);
    struct Step {
        const char* what;
        int steps;   // 0: the mute key
        int volume, muted, gain;
        std::vector<std::pair<int, int>> told;
    } steps[] = {
        {"down", -1, 90, 0, 230, {{PLATFORM_SETTING_VOLUME, 90}}},
        {"up", 1, 100, 0, 256, {{PLATFORM_SETTING_VOLUME, 100}}},
        {"up at the top", 1, 100, 0, 256, {}},
        {"mute", 0, 100, 1, 0, {{PLATFORM_SETTING_MUTED, 1}}},
        {"down while muted unmutes", -1, 90, 0, 230, {{PLATFORM_SETTING_VOLUME, 90}, {PLATFORM_SETTING_MUTED, 0}}},
        {"mute again", 0, 90, 1, 0, {{PLATFORM_SETTING_MUTED, 1}}},
        {"unmute", 0, 90, 0, 230, {{PLATFORM_SETTING_MUTED, 0}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        changes.clear();
        if (s.steps) {
            Platform_Change_Volume(s.steps);
        } else {
            Platform_Toggle_Mute();
        }
        EXPECT_EQ(Platform_Settings()->volume, s.volume);
        EXPECT_EQ(Platform_Settings()->muted, s.muted);
        EXPECT_EQ(Platform_Audio_Gain(), s.gain);
        EXPECT_EQ(changes, s.told);
    }
    for (int i = 0; i < 12; i++) Platform_Change_Volume(-1);
    EXPECT_EQ(Platform_Settings()->volume, 0);
    EXPECT_EQ(Platform_Audio_Gain(), 0);
    Headless_Reset();
}

}  // namespace
