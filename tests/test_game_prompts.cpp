// The blocking prompts: every answer of every prompt (with Y and N held together), the
// music they stop, how they wait for the answer, a window closed meanwhile, the picture
// the pause screen and the prompts show, and a tap of P on paced presentation.
#include <vector>

#include "game_support.h"

using namespace game_test;

namespace {

const int NO_KEY = -1;

struct PromptCase {
    int state;
    int key1, key2;
    int next_state;
    int music_stopped;
};

const PromptCase PROMPT_CASES[] = {
    {GAME_STATE_RESTART_PROMPT, KEY_N, NO_KEY, GAME_STATE_RUNNING, 0},
    {GAME_STATE_RESTART_PROMPT, KEY_Y, NO_KEY, GAME_STATE_RESTART, 1},
    {GAME_STATE_RESTART_PROMPT, KEY_Y, KEY_N, GAME_STATE_RUNNING, 0},
    {GAME_STATE_EXIT_PROMPT, KEY_Y, NO_KEY, GAME_STATE_EXITING, 1},
    {GAME_STATE_EXIT_PROMPT, KEY_N, NO_KEY, GAME_STATE_RUNNING, 0},
    {GAME_STATE_EXIT_PROMPT, KEY_Y, KEY_N, GAME_STATE_EXITING, 1},
    {GAME_STATE_GAME_OVER, KEY_N, NO_KEY, GAME_STATE_EXITING, 1},
    {GAME_STATE_GAME_OVER, KEY_Y, NO_KEY, GAME_STATE_RESTART, 0},
    {GAME_STATE_GAME_OVER, KEY_Y, KEY_N, GAME_STATE_EXITING, 1},
    {GAME_STATE_LEVEL_WON, KEY_ESCAPE, NO_KEY, GAME_STATE_NEXT_LEVEL, 0},
};

class GamePrompts : public GameRun {
protected:
    // A running frame has started the looping tune.
    void Music_Playing() {
        Start_Playing();
        ASSERT_NE(Sound_Status(app.snd_music) & SOUND_STATUS_LOOPING, 0);
    }
};

TEST_F(GamePrompts, EveryAnswerLeadsToItsStateAndStopsTheTuneWhereItShould) {
    for (const PromptCase& c : PROMPT_CASES) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " keys " << c.key1 << " " << c.key2);
        app.game_state = GAME_STATE_START;
        Hold({});
        Music_Playing();
        app.game_state = c.state;
        if (c.key2 == NO_KEY) {
            Hold({c.key1});
        } else {
            Hold({c.key1, c.key2});
        }
        Game_Frame();
        EXPECT_EQ(app.game_state, c.next_state);
        EXPECT_EQ(Sound_Status(app.snd_music) == 0, c.music_stopped == 1);
        if (c.state == GAME_STATE_LEVEL_WON) {
            EXPECT_EQ(app.esc_count, 0);
        }
    }
}

TEST_F(GamePrompts, PromptDrawsItsLineAndWaitsSleepingUntilTheAnswer) {
    Start_Playing();
    int presented = Headless_Presentations();
    app.game_state = GAME_STATE_RESTART_PROMPT;
    Hold({KEY_SPACE, KEY_ESCAPE});   // not answers
    Hold_Later(6, {KEY_N});
    int reads = Headless_Keyboard_Reads();
    uint32_t slept = Headless_Slept_Ms();
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);
    EXPECT_EQ(Headless_Keyboard_Reads() - reads, 7);
    EXPECT_GE(Headless_Slept_Ms() - slept, 6u);
    EXPECT_EQ(Headless_Presentations(), presented + 1) << "drawn once, not redrawn while waiting";
    // White prompt text at (724, 738).
    int pitch = 0;
    const uint16_t* front = Headless_Front(&pitch, nullptr, nullptr, nullptr);
    int white = 0;
    for (int y = 738; y < 754; y++) {
        for (int x = 724; x < 900; x++) white += front[y * (pitch / 2) + x] == 0xFFFF;
    }
    EXPECT_GT(white, 20);
}

TEST_F(GamePrompts, ClosingTheWindowInAPromptReturnsWithoutAnAnswer) {
    const int states[] = {GAME_STATE_RESTART_PROMPT, GAME_STATE_EXIT_PROMPT, GAME_STATE_GAME_OVER,
                          GAME_STATE_LEVEL_WON};
    Start_Playing();
    script_running = 0;
    for (int state : states) {
        SCOPED_TRACE(state);
        app.game_state = state;
        Game_Frame();
        EXPECT_EQ(app.game_state, state);
        EXPECT_EQ(Platform_Quit_Pending(), 1);
    }
}

TEST_F(GamePrompts, LastLifeLostInAFrameThatEndsInAnotherPromptLeavesTheShipDead) {
    Until_Ship_Active();
    game.lives = 0;
    Stage(&level.balls[0], level.ship.pos.x, 0, level.ship.pos.z);
    Hold({KEY_R});
    Game_Frame();
    EXPECT_EQ(level.ship.state, SHIP_DEAD);
    EXPECT_EQ(app.game_state, GAME_STATE_RESTART_PROMPT) << "a later step overwrites the game over";
    Hold({KEY_N});
    Game_Frame();
    ASSERT_EQ(app.game_state, GAME_STATE_RUNNING);
    Hold({});
    level.clouds_left = level.balls_left = level.bees_left = level.donuts_left = 0;
    for (int i = 0; i < 40; i++) Game_Frame();
    EXPECT_EQ(level.ship.state, SHIP_DEAD) << "a dead ship neither respawns";
    EXPECT_EQ(app.game_state, GAME_STATE_RUNNING) << "nor wins the level";
}

}  // namespace

namespace {

// ---- What the pause screen and the prompts show, and how a tap of P is seen ----------

// Every presented image, copied out by the presentation hook.
std::vector<std::vector<uint16_t>> shown;

void Keep_Shown(const uint16_t* pixels, int pitch, int width, int height, int, int) {
    std::vector<uint16_t> image((size_t)width * height);
    for (int y = 0; y < height; y++)
        memcpy(&image[(size_t)y * width], (const char*)pixels + (size_t)y * pitch, (size_t)width * 2);
    shown.push_back(image);
}

// The prompt line's box: from (724, 738) to the right and bottom edges.
bool In_Prompt_Box(size_t i) { return i % 1024 >= 724 && i / 1024 >= 738; }

// Pixels of b that differ from a, outside and inside the prompt line's box.
void Differences(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int* outside,
                 int* inside) {
    *outside = *inside = 0;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i] != b[i]) (In_Prompt_Box(i) ? *inside : *outside) += 1;
    }
}

class PromptPictures : public GamePrompts {
protected:
    void SetUp() override {
        GamePrompts::SetUp();
        shown.clear();
        Headless_Set_Present_Hook(Keep_Shown);
    }
    // The game started again with the display in the given pixel format.
    void Start_In_Format(int format) {
        Game_Shutdown();
        Headless_Reset();
        Headless_Set_Pixel_Format(format);
        Headless_Set_Key_Source(Script_Source);
        Headless_Set_Present_Hook(Keep_Shown);
        Hold({KEY_ESCAPE});
        ASSERT_EQ(Game_Init(), 1);
        ASSERT_EQ(pixel_format, format);
        Hold({});
        Start_Playing();
    }
    // What ends the running state besides a key: the level cleared, or the last life lost
    // under a ball the ship runs over on the ground.
    enum Ending { BY_KEY, LEVEL_CLEARED, LAST_LIFE_LOST };
    // Drives forward, so that each frame differs from the one before, then runs the
    // frame in which the keys held (or the ending given) take the game out of the
    // running state.
    void Leave_Running(std::initializer_list<int> keys, int expected_state, Ending ending = BY_KEY) {
        Hold({KEY_UP});
        for (int i = 0; i < 3; i++) Game_Frame();
        if (ending != BY_KEY) level.ship.state = SHIP_ACTIVE;
        if (ending == LEVEL_CLEARED) {
            level.clouds_left = level.balls_left = level.bees_left = level.donuts_left = 0;
        } else if (ending == LAST_LIFE_LOST) {
            // A ball at rest where the ship stands once it is shown (it stays there while
            // no key is held).
            Hold({});
            Game_Frame();
            game.lives = 0;
            GameEntity& ball = level.balls[0];
            ball.state = 1;
            ball.pos.x = level.ship.pos.x;
            ball.pos.z = level.ship.pos.z;
            ball.vel.x = ball.vel.z = 0;
        }
        Hold(keys);
        Game_Frame();
        ASSERT_EQ(app.game_state, expected_state);
    }
};

TEST_F(PromptPictures, PauseAndPromptsShowTheLastFrameUnderTheirLineSteadily) {
    for (int format : {16, 15}) {
        SCOPED_TRACE(format);
        ASSERT_NO_FATAL_FAILURE(Start_In_Format(format));
        int outside = 0, inside = 0;

        // Paused: the first image is the last frame with the line over it, and every
        // later one is that same image.
        ASSERT_NO_FATAL_FAILURE(Leave_Running({KEY_P}, GAME_STATE_PAUSED));
        std::vector<uint16_t> last_frame = shown.back();
        ASSERT_NE(shown[shown.size() - 2], last_frame) << "the frames differ from each other";
        Hold({});
        for (int i = 0; i < 5; i++) Game_Frame();
        ASSERT_EQ(app.game_state, GAME_STATE_PAUSED);
        std::vector<uint16_t> pause_screen = shown[shown.size() - 5];
        Differences(last_frame, pause_screen, &outside, &inside);
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 50) << "the pause line";
        for (size_t i = shown.size() - 4; i < shown.size(); i++) EXPECT_EQ(shown[i], pause_screen) << i;

        // The restart and exit prompts, the game over and the level won (last: it leaves
        // the level empty), each over the last frame.
        struct Case {
            int key;
            Ending ending;
            int state;
            int answer;
        } cases[] = {{KEY_R, BY_KEY, GAME_STATE_RESTART_PROMPT, KEY_N},
                     {KEY_ESCAPE, BY_KEY, GAME_STATE_EXIT_PROMPT, KEY_N},
                     {-1, LAST_LIFE_LOST, GAME_STATE_GAME_OVER, KEY_Y},
                     {-1, LEVEL_CLEARED, GAME_STATE_LEVEL_WON, KEY_ESCAPE}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.state);
            if (app.game_state == GAME_STATE_RESTART) Game_Frame();   // a new game after Y
            app.game_state = GAME_STATE_RUNNING;
            app.esc_count = app.pause_count = GAME_DEBOUNCE_IDLE;
            if (c.ending == LAST_LIFE_LOST) {
                ASSERT_NO_FATAL_FAILURE(Leave_Running({}, c.state, c.ending));
            } else if (c.key < 0) {
                ASSERT_NO_FATAL_FAILURE(Leave_Running({KEY_UP}, c.state, c.ending));
            } else {
                ASSERT_NO_FATAL_FAILURE(Leave_Running({KEY_UP, c.key}, c.state));
            }
            last_frame = shown.back();
            Hold({c.answer});
            Game_Frame();
            Differences(last_frame, shown.back(), &outside, &inside);
            EXPECT_EQ(outside, 0);
            EXPECT_GT(inside, 30) << "the prompt's line";
        }
    }
}

// P held for a tap of 100 ms of real-length frames: the paused frames, one per refresh,
// do not count P past the limit while it is still down, so the game stays paused; a
// second, longer press resumes it.
uint32_t p_down_from = 0, p_down_until = 0;

int Timed_P_Source(int poll, unsigned char state[256]) {
    memset(state, 0, 256);
    uint32_t now = Headless_Peek_Ticks();
    if (now >= p_down_from && now < p_down_until) state[KEY_P] = 0x80;
    return poll < SCRIPT_MAX_POLLS;
}

TEST_F(GamePrompts, ATapOfPPausesAndAPressResumes) {
    Start_Playing();
    Headless_Set_Key_Source(Timed_P_Source);
    struct Tap {
        uint32_t ms;
        int state_after;
    } taps[] = {{100, GAME_STATE_PAUSED}, {200, GAME_STATE_RUNNING}};
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.ms);
        p_down_from = Headless_Peek_Ticks();
        p_down_until = p_down_from + tap.ms;
        while (Headless_Peek_Ticks() < p_down_until + 300) Game_Frame();
        EXPECT_EQ(app.game_state, tap.state_after);
    }
}

}  // namespace
