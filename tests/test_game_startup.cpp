// Start-up and shutdown of the whole game: what the log records and in which order,
// an asset that is missing, devices that cannot open, and closing the window while
// the game waits (in the intro, a prompt or a sound).
#include <regex>
#include <vector>

#include "game_support.h"
#include "shell/shell.h"

using namespace game_test;

namespace {

// Positions of each occurrence of any of the texts, in file order, tagged by index.
std::vector<std::pair<size_t, int>> Occurrences(const std::string& log, const std::vector<std::string>& texts) {
    std::vector<std::pair<size_t, int>> found;
    for (int t = 0; t < (int)texts.size(); t++) {
        // Searching again from one past the last hit, not past its whole length, means that
        // overlapping matches are found too.
        for (size_t at = log.find(texts[t]); at != std::string::npos; at = log.find(texts[t], at + 1)) {
            found.push_back({at, t});
        }
    }
    // Pairs sort by position first, so the matches of different texts interleave as they stand in
    // the log. Without the sort, all hits of text 0 would precede those of text 1 and the order of
    // the loads would be lost.
    std::sort(found.begin(), found.end());
    return found;
}

const std::string PLG_ACCOUNT = "Object Descriptor: ";
const std::string COB_ACCOUNT = "\nCOB Reader Object Name: ";
// There is no newline at the end: the tests compare this with the log's last characters, so
// anything written after it makes them fail.
const std::string CLOSING = "\nClosing Error Output File.";

// Adds nothing to GameDir. Each test calls Make_Dir itself before starting the game, which lets it
// name a mesh to leave out.
class GameStartup : public GameDir {};

TEST_F(GameStartup, LogHoldsHeaderStartLineLoaderAccountsAndTheIntroInOrder) {
    Make_Dir(nullptr);
    // The intro runs inside Game_Init and waits for Esc, so the key must already be down when the
    // call is made.
    Hold({KEY_ESCAPE});
    ASSERT_EQ(Game_Init(), 1);
    Game_Shutdown();
    std::string log = Log();

    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // log starts with the text.
    EXPECT_EQ(log.rfind("\nOpening Error Output File (Tavrelo.err) on ", 0), 0u);
    std::smatch start;
    ASSERT_TRUE(std::regex_search(log, start, std::regex("\n\n---START---\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d---\n")));
    size_t start_at = start.position(0);

    // The nine loads in their order: three PLG, three COB, a PLG and two COB.
    std::vector<std::pair<size_t, int>> loads = Occurrences(log, {PLG_ACCOUNT, COB_ACCOUNT});
    // The tag is the text's index in the list passed above: 0 for a PLG account, 1 for a COB
    // account.
    std::vector<int> kinds;
    for (auto& l : loads) kinds.push_back(l.second);
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 0, 1, 1, 1, 0, 1, 1}));
    // The comparison above does not stop the test when it fails, and front() needs at least one
    // element.
    ASSERT_FALSE(loads.empty());
    EXPECT_GT(loads.front().first, start_at);

    size_t before = log.find("\nBefore Do_Intro()");
    size_t after = log.find("\nAfter Do_Intro()");
    ASSERT_NE(before, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    EXPECT_GT(before, log.rfind("\nMaterial ")) << "the last loader's account comes first";
    EXPECT_GT(after, before);
    EXPECT_EQ(log.find("Can't open"), std::string::npos);
    // The sizes are unsigned: with a log shorter than the closing line, the subtraction below
    // would wrap and substr would throw.
    ASSERT_GE(log.size(), CLOSING.size());
    EXPECT_EQ(log.substr(log.size() - CLOSING.size()), CLOSING);
    EXPECT_EQ(log.find("\nAfter Do_Intro()") + strlen("\nAfter Do_Intro()"), log.size() - CLOSING.size())
        << "nothing between the intro and the closing line";
}

TEST_F(GameStartup, MissingBallMeshEndsStartUpWithItsMessageAfterThePlgMeshesLoaded) {
    Make_Dir("ball.COB");
    ASSERT_EQ(Game_Init(), 0);
    std::string log = Log();
    std::smatch tail;
    // The message must be followed by one non-empty line and a line of digits, and then nothing:
    // the closing line is not there until Game_Shutdown runs below.
    ASSERT_TRUE(std::regex_search(log, tail, std::regex("Can't open file: VEKmesh/ball\\.COB\n[^\n]+\n[0-9]+\n$")))
        << log.substr(log.size() > 300 ? log.size() - 300 : 0);
    // The ball is the fourth load, so exactly the three PLG meshes before it have left accounts.
    EXPECT_EQ(Occurrences(log, {PLG_ACCOUNT}).size(), 3u);
    EXPECT_GT(ship_mesh.poly_count, 0);
    EXPECT_GT(marker_mesh.poly_count, 0);
    EXPECT_GT(bee_mesh.poly_count, 0);
    EXPECT_EQ(donut_mesh.poly_count, 0) << "no later mesh is tried";
    EXPECT_EQ(log.find("donut"), std::string::npos);
    EXPECT_EQ(log.find("Before Do_Intro()"), std::string::npos);
    EXPECT_EQ(Headless_Presentations(), 0) << "the intro is never shown";
    EXPECT_EQ(Headless_Keyboard_Reads(), 0);

    // Shutdown also has to work after a failed Game_Init, and the log is read again because this
    // call adds the closing line.
    Game_Shutdown();
    log = Log();
    EXPECT_EQ(log.substr(log.size() - CLOSING.size()), CLOSING);
}

TEST_F(GameStartup, ShellExitsNonZeroWhenAnAssetIsMissing) {
    Make_Dir("stinger.COB");
    // Shell_Run does both start-up and shutdown: the closing line is expected below without a call
    // to Game_Shutdown here.
    EXPECT_EQ(Shell_Run(), 1);
    std::string log = Log();
    EXPECT_NE(log.find("Can't open file: VEKmesh/stinger.COB\n"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - CLOSING.size()), CLOSING);
}

// Every start-up that ends early: exit status 1 and exactly one line on standard error
// naming the reason and where the log is; the log keeps its own lines.
TEST_F(GameStartup, EveryEarlyEndSaysWhyInOneLineOnStandardError) {
    enum { NONE = -1 };
    struct Case {
        const char* what;
        int fault;               // a headless fault, or NONE
        const char* skip_mesh;   // a mesh left out, or null
        const char* replace;     // a path made a directory instead, or null
        std::string line;        // expected, "@" standing for the game's folder
        const char* log_line;    // the device's line in the log, or null
    };
    // Standard error names files by their full path, while the log keeps the path relative to the
    // game's folder, as the tests above expect.
    const Case cases[] = {
        {"window", HEADLESS_FAIL_WINDOW, nullptr, nullptr,
         "Tavrelo: Can't open the window (no graphical session?). Nothing was logged.", nullptr},
        {"display", HEADLESS_FAIL_DISPLAY, nullptr, nullptr,
         "Tavrelo: Can't open the display. Details are in the log @/Tavrelo.err", "\nCan't open the display."},
        {"keyboard", HEADLESS_FAIL_KEYBOARD_OPEN, nullptr, nullptr,
         "Tavrelo: Can't open the keyboard. Details are in the log @/Tavrelo.err", "\nCan't open the keyboard."},
        {"missing asset", NONE, "ball.COB", nullptr,
         "Tavrelo: Can't open file: @/VEKmesh/ball.COB. Details are in the log @/Tavrelo.err", nullptr},
        {"refused asset", NONE, nullptr, "VEKmesh/bee.PLG",
         "Tavrelo: Can't open file: @/VEKmesh/bee.PLG. Details are in the log @/Tavrelo.err", nullptr},
        {"log", NONE, nullptr, "Tavrelo.err", "Tavrelo: Can't write the log @/Tavrelo.err: Is a directory.", nullptr},
        {"log and display", HEADLESS_FAIL_DISPLAY, nullptr, "Tavrelo.err",
         "Tavrelo: Can't open the display. And can't write the log @/Tavrelo.err: Is a directory.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make_Dir(c.skip_mesh);
        if (c.replace) {
            // Removing a path that does not exist is not an error, so this serves both a mesh and
            // a log that may not have been created yet.
            fs::remove(dir / c.replace);
            fs::create_directory(dir / c.replace);
        }
        Headless_Reset();
        Headless_Set_Key_Source(Script_Source);
        if (c.fault != NONE) Headless_Fail(c.fault, 0, -1);
        // Only Shell_Run runs during the capture, so the text can be compared whole.
        testing::internal::CaptureStderr();
        int status = Shell_Run();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        std::string line = c.line;
        // One "@" is replaced per pass; the missing asset line needs two. The loop ends only
        // because the folder's own path holds no "@".
        for (size_t at; (at = line.find('@')) != std::string::npos;) line.replace(at, 1, dir.string());
        EXPECT_EQ(err, line + "\n") << "one line on standard error";

        std::string log = fs::is_regular_file(dir / "Tavrelo.err") ? Log() : "";
        // The name has to be compared, because the refused asset case also replaces a path and yet
        // has a normal log.
        if (c.fault == HEADLESS_FAIL_WINDOW || (c.replace && std::string(c.replace) == "Tavrelo.err")) {
            EXPECT_EQ(log, "") << "no log";
        } else {
            EXPECT_EQ(log.substr(log.size() - CLOSING.size()), CLOSING);
            EXPECT_EQ(Headless_Keyboard_Reads(), 0) << "no intro waits for keys";
        }
        if (c.log_line) {
            // A device that fails is reported after the start line and before any mesh is loaded.
            size_t start = log.find("---START---"), at = log.find(c.log_line);
            ASSERT_NE(start, std::string::npos);
            ASSERT_NE(at, std::string::npos);
            EXPECT_GT(at, start);
            EXPECT_EQ(log.find(PLG_ACCOUNT), std::string::npos) << "nothing is loaded";
        }
        // The working directory is moved out of the folder before the folder is deleted.
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }
    // The last folder is already deleted, so the fixture must not go on naming it.
    dir.clear();
}

// A whole session through the shell's loop: Esc leaves the intro, Up drives for ten
// frames, Esc opens the exit prompt and Y ends the game after the farewell sound.
int Session_Source(int poll, unsigned char state[256]) {
    memset(state, 0, 256);
    if (poll == 0) state[KEY_ESCAPE] = 0x80;
    if (poll >= 1 && poll <= 10) state[KEY_UP] = 0x80;
    if (poll == 12) state[KEY_ESCAPE] = 0x80;
    if (poll >= 13) state[KEY_Y] = 0x80;
    // The limit ends the script even if the game never reaches its exit.
    return poll < 200;
}

TEST_F(GameStartup, ASessionThroughTheShellEndsWithExitStatusZeroAndTheClosingLine) {
    Make_Dir(nullptr);
    Headless_Set_Key_Source(Session_Source);
    EXPECT_EQ(Shell_Run(), 0);
    EXPECT_EQ(app.game_state, GAME_STATE_DONE);
    EXPECT_FLOAT_EQ(camera.position.z, 150);
    // Polls 0 to 13: one in the intro, ten with Up, one with no key, one with Esc and one with Y.
    // The farewell reads no keys.
    EXPECT_EQ(Headless_Keyboard_Reads(), 14) << "the exit prompt answered at its first poll";
    std::string log = Log();
    EXPECT_NE(log.find("\nAfter Do_Intro()"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - CLOSING.size()), CLOSING);
}

TEST_F(GameStartup, ClosingTheWindowDuringTheIntroEndsTheGameNormally) {
    Make_Dir(nullptr);
    script_running = 0;   // the first poll finds the window closed
    EXPECT_EQ(Shell_Run(), 0);
    // The page is drawn before the first poll, and no game frame follows it.
    EXPECT_EQ(Headless_Presentations(), 1);
    std::string log = Log();
    EXPECT_NE(log.find("\nBefore Do_Intro()\nAfter Do_Intro()"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - CLOSING.size()), CLOSING);
}

TEST_F(GameStartup, IntroRedrawsEvery30MsSleepingAndIgnoresEveryKeyButEsc) {
    Make_Dir(nullptr);
    Hold({KEY_Y, KEY_N, KEY_P, KEY_SPACE});
    Hold_Later(5, {KEY_ESCAPE});
    uint32_t start = Headless_Peek_Ticks();
    ASSERT_EQ(Game_Init(), 1);
    // Polls 0 to 4 see only the other keys and poll 5 sees Esc, which makes six images with five
    // waits of 30 ms between them.
    EXPECT_EQ(Headless_Presentations(), 6);
    EXPECT_EQ(Headless_Keyboard_Reads(), 6);
    EXPECT_GE(Headless_Peek_Ticks() - start, 5u * 30);
    EXPECT_GE(Headless_Slept_Ms(), 5u * 10) << "the waits between intro frames sleep";
    EXPECT_EQ(app.esc_count, 0);
    // The white page with black text.
    int pitch = 0;
    // The pitch is in bytes and a pixel takes two, so half of it is the step from one row to the
    // next.
    const uint16_t* front = Headless_Front(&pitch, nullptr, nullptr, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front[700 * (pitch / 2) + 1000], 0xFFFF);
    int black = 0;
    for (int y = 140; y < 155; y++) {
        for (int x = 0; x < 200; x++) black += front[y * (pitch / 2) + x] == 0;
    }
    EXPECT_GT(black, 20) << "help title on text line 9";
    Game_Shutdown();
}

// These tests make no folder and never call Game_Init; they rely on GameRun for a game that is
// ready.
class GameWaits : public GameRun {};

TEST_F(GameWaits, SoundWaitEndsAtOnceForASlotWithoutASoundAndWhenTheWindowCloses) {
    uint32_t before = Headless_Peek_Ticks();
    EXPECT_EQ(Wait_For_Sound(200), 1);
    EXPECT_LT(Headless_Peek_Ticks() - before, 5u);

    Start_Playing();
    app.game_state = GAME_STATE_EXITING;
    // The quit is requested before the frame, so the wait for the farewell finds it pending. Half
    // the sound's length separates a wait cut short from one played out.
    Platform_Request_Quit();
    before = Headless_Peek_Ticks();
    Game_Frame();
    EXPECT_LT(Headless_Peek_Ticks() - before, Sound_Ms(app.snd_goodbye) / 2);
    EXPECT_EQ(app.game_state, GAME_STATE_DONE);
}

TEST_F(GameWaits, ExitingPlaysTheFarewellToItsEndThenAsksTheLoopToEnd) {
    Start_Playing();
    app.game_state = GAME_STATE_EXITING;
    uint32_t before = Headless_Peek_Ticks();
    Game_Frame();
    EXPECT_GE(Headless_Peek_Ticks() - before, Sound_Ms(app.snd_goodbye));
    EXPECT_EQ(Sound_Status(app.snd_goodbye), 0);
    EXPECT_EQ(app.game_state, GAME_STATE_DONE);
    // The pending flag is checked before the event is fetched, since fetching may use it up.
    EXPECT_EQ(Platform_Quit_Pending(), 1);
    EXPECT_EQ(Platform_Next_Event(), PLATFORM_EVENT_QUIT);
    int presented = Headless_Presentations();
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_DONE);
    EXPECT_EQ(Headless_Presentations(), presented) << "the final state does nothing";
}

}  // namespace
