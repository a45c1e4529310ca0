// Fault injection on the headless backend: devices, the font and the log failing to
// open, the keyboard failing mid-game, presentation failing for a while. Each case runs
// the whole game through the shell's loop and must end without a crash or a hang.
#include "game_support.h"
#include "platform/text_control.h"
#include "shell/shell.h"

namespace {

using namespace game_test;

class Faults : public GameDir {
protected:
    void SetUp() override {
        GameDir::SetUp();
        Make_Dir(nullptr);
    }
    void TearDown() override {
        Platform_Text_Close();
        Platform_Text_Set_Font(nullptr);
        GameDir::TearDown();
    }
};

// Keys by poll number: Esc leaves the intro, then Up is held; the script ends at
// end_poll, which ends the run where it stands.
int end_poll = 0;
int Up_Source(int poll, unsigned char state[256]) {
    if (poll >= end_poll) return 0;
    memset(state, 0, 256);
    if (poll == 0) state[KEY_ESCAPE] = 0x80;
    if (poll >= 3) state[KEY_UP] = 0x80;
    return 1;
}

struct Watch {
    long frames = 0;
    float first_z = 0, last_z = 0;
};
Watch watch;
void Count_Frame() {
    if (watch.frames++ == 0) watch.first_z = camera.position.z;
    watch.last_z = camera.position.z;
}

int Run_Game(int polls) {
    end_poll = polls;
    watch = Watch();
    Headless_Set_Key_Source(Up_Source);
    Shell_Set_Hooks(nullptr, Count_Frame);
    int status = Shell_Run();
    Shell_Set_Hooks(nullptr, nullptr);
    return status;
}

TEST_F(Faults, DisplayOrKeyboardFailingToOpenEndsStartUpWithExitStatusOne) {
    struct Case {
        int operation;
        const char* line;
    } cases[] = {{HEADLESS_FAIL_DISPLAY, "\nCan't open the display."},
                 {HEADLESS_FAIL_KEYBOARD_OPEN, "\nCan't open the keyboard."}};
    for (const Case& c : cases) {
        Headless_Reset();
        Headless_Fail(c.operation, 0, -1);
        EXPECT_EQ(Run_Game(50), 1);
        EXPECT_EQ(watch.frames, 0);
        std::string log = Log();
        EXPECT_NE(log.find(c.line), std::string::npos) << c.line;
        EXPECT_EQ(log.substr(log.size() - 27), "\nClosing Error Output File.");
    }
}

TEST_F(Faults, WithoutAFontTheGameRunsAndSaysSoOnce) {
    Platform_Text_Close();
    Platform_Text_Set_Font("/nonexistent/font.ttf");
    EXPECT_EQ(Run_Game(40), 0);
    EXPECT_GT(watch.frames, 30);
    std::string log = Log();
    size_t first = log.find("\nNo font found");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("\nNo font found", first + 1), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 27), "\nClosing Error Output File.");
    // The game itself went on: the camera drove forward.
    EXPECT_GT(watch.last_z, watch.first_z);
}

TEST_F(Faults, LogThatCannotBeOpenedEndsStartUpWithNothingWritten) {
    fs::create_directory(dir / "Tavrelo.err");   // a directory cannot be opened as the log
    EXPECT_EQ(Run_Game(20), 1);
    EXPECT_EQ(watch.frames, 0);
    EXPECT_TRUE(fs::is_directory(dir / "Tavrelo.err"));
    EXPECT_EQ(log_stream, nullptr);
}

TEST_F(Faults, KeyboardFailingMidGameKeepsTheLastSnapshotUntilItRecovers) {
    // Polls 10 ... 39 fail: the frames then see the Up held before and keep driving.
    Headless_Fail(HEADLESS_FAIL_KEYBOARD_READ, 10, 30);
    EXPECT_EQ(Run_Game(80), 0);
    EXPECT_GT(watch.frames, 70);
    EXPECT_FLOAT_EQ(watch.last_z - watch.first_z, 15.0f * (float)(watch.frames - 3));
    EXPECT_EQ(Headless_Calls(HEADLESS_FAIL_KEYBOARD_READ), 81);
}

TEST_F(Faults, PresentationFailingForAWhileDropsFramesWithoutStalling) {
    // Every presentation from the 5th to the 404th is refused (each frame retries a few
    // times); the frames go on, paced as ever, and pictures come back afterwards.
    Headless_Fail(HEADLESS_FAIL_PRESENT, 5, 400);
    uint32_t start = Headless_Peek_Ticks();
    EXPECT_EQ(Run_Game(100), 0);
    EXPECT_GT(watch.frames, 90);
    EXPECT_GT(Headless_Presentations(), 20);
    // About 33 ms per frame, however many presentations failed.
    uint32_t per_frame = (Headless_Peek_Ticks() - start) / (uint32_t)watch.frames;
    EXPECT_GE(per_frame, 30u);
    EXPECT_LE(per_frame, 60u);
    std::string log = Log();
    EXPECT_EQ(log.substr(log.size() - 27), "\nClosing Error Output File.");
}

TEST_F(Faults, NoSoundDeviceStillEndsEverySoundInTime) {
    // The headless backend has no audio device: the silent output keeps time, so the
    // farewell wait of a normal exit ends after the sound's length.
    Hold({KEY_ESCAPE});
    ASSERT_EQ(Game_Init(), 1);
    Hold({});
    ASSERT_GE(app.snd_goodbye, 0);
    uint32_t before = Headless_Peek_Ticks();
    Sound_Play(app.snd_goodbye, 0, 0, 0, 0);
    Wait_For_Sound(app.snd_goodbye);
    uint32_t waited = Headless_Peek_Ticks() - before;
    EXPECT_GE(waited + 2, Sound_Ms(app.snd_goodbye));
    EXPECT_LE(waited, Sound_Ms(app.snd_goodbye) + 10);
    EXPECT_EQ(Sound_Status(app.snd_goodbye), 0);
    Game_Shutdown();
}

}  // namespace
