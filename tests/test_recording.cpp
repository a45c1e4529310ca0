// Recordings of live play: a headless run recorded as it plays gives back exactly its
// own trace when the replay tool plays the recording; a recording from another version
// or in another pixel format is refused, and one cut short or garbled anywhere is
// refused with the byte where it goes wrong, never misplayed.
#include <stdlib.h>
#include <unistd.h>
#include <sys/wait.h>

#include <vector>

#include "display/recording.h"
#include "game_support.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "shell/trace.h"

using namespace game_test;

namespace {

// A short game through every kind of state: the intro, driving, a volley, a jump, a
// toggle, a pause, the restart prompt answered N, and the exit.
int Session_Source(int poll, unsigned char state[256]) {
    struct Step {
        int until;   // polls up to here hold these keys
        std::vector<int> keys;
    } steps[] = {
        {1, {KEY_ESCAPE}}, {40, {}}, {60, {KEY_UP}}, {61, {KEY_LALT}}, {64, {}}, {65, {KEY_LCTRL}},
        {70, {}}, {71, {KEY_W}}, {75, {}}, {76, {KEY_P}}, {80, {}}, {92, {KEY_P}}, {96, {}},
        {97, {KEY_R}}, {98, {KEY_N}}, {102, {}}, {103, {KEY_ESCAPE}}, {105, {}}, {100000, {KEY_Y}},
    };
    if (poll >= 2000) return 0;
    memset(state, 0, 256);
    for (const Step& s : steps) {
        if (poll < s.until) {
            for (int k : s.keys) state[k] = 0x80;
            break;
        }
    }
    return 1;
}

void After_Init() { Trace_After_Init(0); }
void After_Frame() { Trace_After_Frame(0); }

class Recordings : public GameDir {
protected:
    void SetUp() override {
        GameDir::SetUp();
        Make_Dir(nullptr);
    }
    void TearDown() override {
        Recording_Stop();
        Shell_Set_Hooks(nullptr, nullptr);
        GameDir::TearDown();
    }

    // Plays the session, recording it into recording and tracing it into live.
    void Record_Session(const std::string& recording, const std::string& live) {
        char error[256] = "";
        ASSERT_EQ(Recording_Start(recording.c_str(), Options_Version(), error, (int)sizeof error), 1) << error;
        ASSERT_EQ(Trace_Open(live.c_str()), 1);
        Shell_Set_Hooks(After_Init, After_Frame);
        Headless_Set_Key_Source(Session_Source);
        EXPECT_EQ(Shell_Run(), 0);
        Trace_Close();
        Recording_Stop();
        Shell_Set_Hooks(nullptr, nullptr);
    }
    // The replay tool, another process, on a recording; its exit status (124: it had not
    // ended after 30 s).
    int Replay(const std::string& recording, const std::string& trace) {
        std::string cmd = "cd '" + dir.string() + "' && timeout 30 '" TAVRELO_BUILD_DIR "/tavrelo-replay' '" +
                          recording + "' --trace '" + trace + "' > /dev/null 2> '" + (dir / "err").string() + "'";
        int rc = system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(Recordings, AHeadlessRunPlaysBackToItsOwnTrace) {
    std::string recording = (dir / "game.rec").string(), live = (dir / "live.trace").string();
    char error[256] = "";
    ASSERT_NO_FATAL_FAILURE(Record_Session(recording, live));
    std::string live_trace = Read_Whole_File(live);
    ASSERT_NE(live_trace.find("\"game_state\":8"), std::string::npos) << "the session reached its end";
    for (int state : {GAME_STATE_PAUSED, GAME_STATE_RESTART_PROMPT, GAME_STATE_EXIT_PROMPT}) {
        EXPECT_NE(live_trace.find("\"game_state\":" + std::to_string(state) + ","), std::string::npos) << state;
    }

    // The replay tool, another process, plays the recording back.
    std::string replayed = (dir / "replayed.trace").string();
    ASSERT_EQ(Replay(recording, replayed), 0) << Read_Whole_File((dir / "err").string());
    EXPECT_TRUE(Read_Whole_File(replayed) == live_trace) << "the replayed trace differs from the live one";

    // Shown in another pixel format, the recording is refused, not misplayed.
    ASSERT_EQ(Playback_Start(recording.c_str(), Options_Version(), 0, error, (int)sizeof error), 1) << error;
    Headless_Reset();
    Headless_Set_Pixel_Format(PIXEL_FORMAT_555);
    Shell_Run();
    EXPECT_NE(std::string(Playback_Problem()).find("pixel format 16"), std::string::npos) << Playback_Problem();
}

// A recording that stops while the game runs (the game killed, the window closed, the
// file cut there) plays up to its last poll and the game then ends, as it does when Esc
// ends a playback in the middle of a game.
int frames_until_esc = 0;
void Esc_After_Frames() {
    if (--frames_until_esc == 0) Playback_End();
}

TEST_F(Recordings, APlaybackEndingInTheRunningGameEndsTheGame) {
    std::string recording = (dir / "game.rec").string();
    ASSERT_NO_FATAL_FAILURE(Record_Session(recording, (dir / "live.trace").string()));
    // Cut after the 50th poll: the ship is driving then.
    std::string text = Read_Whole_File(recording);
    size_t cut = 0;
    for (int polls = 0; polls < 50; polls++) {
        cut = text.find("\nk", cut);
        ASSERT_NE(cut, std::string::npos);
        cut++;
    }
    cut = text.find('\n', cut) + 1;
    std::string cut_name = (dir / "cut.rec").string(), trace = (dir / "cut.trace").string();
    FILE* f = fopen(cut_name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, cut, f);
    fclose(f);
    char error[256] = "";
    ASSERT_EQ(Playback_Start(cut_name.c_str(), Options_Version(), 0, error, (int)sizeof error), 1) << error;
    ASSERT_EQ(Trace_Open(trace.c_str()), 1);
    Headless_Reset();
    Shell_Set_Hooks(After_Init, After_Frame);
    alarm(30);   // a game that never ends fails here instead of holding the run
    EXPECT_EQ(Shell_Run(), 0);
    alarm(0);
    Trace_Close();
    EXPECT_EQ(Playback_Problem()[0], 0) << Playback_Problem();
    std::string last = Read_Whole_File(trace);
    last = last.substr(last.rfind("\n", last.size() - 2) + 1);
    EXPECT_NE(last.find("\"game_state\":5,"), std::string::npos) << "the trace ends in the running game: " << last;

    // Esc while the game runs ends the playback there; the game then ends.
    Recording_Stop();
    ASSERT_EQ(Playback_Start(recording.c_str(), Options_Version(), 0, error, (int)sizeof error), 1) << error;
    Headless_Reset();
    frames_until_esc = 50;
    Shell_Set_Hooks(nullptr, Esc_After_Frames);
    alarm(30);
    EXPECT_EQ(Shell_Run(), 0);
    alarm(0);
    EXPECT_EQ(app.game_state, GAME_STATE_RUNNING) << "Esc came in the running game";
    EXPECT_EQ(Playback_Finished(), 1);
}

// Every cut of a small recording: at the end of a whole line after the header it plays
// up to there; anywhere else it is refused, naming a byte offset. And garbled lines.
TEST(RecordingFile, CutOrGarbledRecordingsAreRefusedWithTheirByteOffset) {
    const std::string good =
        "Tavrelo recording 1\nversion 1.0.0\npixel-format 16\nt 12\nt 0\nk 1 200\nx\nf\nk\nt 4294967295\n";
    RecordingInfo info;
    char error[256];
    ASSERT_EQ(Recording_Parse(good.data(), (long)good.size(), "1.0.0", &info, error, (int)sizeof error), 1) << error;
    EXPECT_EQ(info.pixel_format, 16);
    EXPECT_EQ(info.polls, 3);
    EXPECT_EQ(info.readings, 3);
    EXPECT_EQ(info.focus_losses, 1);
    size_t header_end = good.find("t 12");
    for (size_t cut = 0; cut < good.size(); cut++) {
        SCOPED_TRACE(cut);
        error[0] = 0;
        int ok = Recording_Parse(good.data(), (long)cut, "1.0.0", &info, error, (int)sizeof error);
        bool whole_lines = cut >= header_end && good[cut - 1] == '\n';
        EXPECT_EQ(ok, whole_lines ? 1 : 0) << error;
        if (!ok) {
            EXPECT_NE(std::string(error).find("byte"), std::string::npos) << error;
        }
    }
    struct Case {
        const char* text;
        const char* said;
    } cases[] = {
        {"Tavrelo recording 2\nversion 1.0.0\npixel-format 16\n", "not a recording of this game (byte 0)"},
        {"Tavrelo recording 1\nversion 0.9.9\npixel-format 16\n", "another version of the game (0.9.9)"},
        {"Tavrelo recording 1\nversion 1.0.0\npixel-format 24\n", "no pixel format line at byte 34"},
        {"Tavrelo recording 1\nversion 1.0.0\npixel-format 16\nk 200 1\n", "bad keyboard poll at byte 50"},
        {"Tavrelo recording 1\nversion 1.0.0\npixel-format 16\nk 256\n", "bad keyboard poll at byte 50"},
        {"Tavrelo recording 1\nversion 1.0.0\npixel-format 16\nt -1\n", "bad clock reading at byte 50"},
        {"Tavrelo recording 1\nversion 1.0.0\npixel-format 16\nt 4294967296\n", "bad clock reading at byte 50"},
        {"Tavrelo recording 1\nversion 1.0.0\npixel-format 16\nt 1\nz\n", "unknown line at byte 54"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Recording_Parse(c.text, (long)strlen(c.text), "1.0.0", &info, error, (int)sizeof error), 0);
        EXPECT_NE(std::string(error).find(c.said), std::string::npos) << error;
    }
}

}  // namespace
