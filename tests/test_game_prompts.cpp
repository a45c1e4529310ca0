// The blocking prompts: every answer of every prompt (with Y and N held together), the
// music they stop, how they wait for the answer, and a window closed meanwhile.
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
    {GAME_STATE_RESTART_PROMPT, DIK_N, NO_KEY, GAME_STATE_RUNNING, 0},
    {GAME_STATE_RESTART_PROMPT, DIK_Y, NO_KEY, GAME_STATE_RESTART, 1},
    {GAME_STATE_RESTART_PROMPT, DIK_Y, DIK_N, GAME_STATE_RUNNING, 0},
    {GAME_STATE_EXIT_PROMPT, DIK_Y, NO_KEY, GAME_STATE_EXITING, 1},
    {GAME_STATE_EXIT_PROMPT, DIK_N, NO_KEY, GAME_STATE_RUNNING, 0},
    {GAME_STATE_EXIT_PROMPT, DIK_Y, DIK_N, GAME_STATE_EXITING, 1},
    {GAME_STATE_GAME_OVER, DIK_N, NO_KEY, GAME_STATE_EXITING, 1},
    {GAME_STATE_GAME_OVER, DIK_Y, NO_KEY, GAME_STATE_RESTART, 0},
    {GAME_STATE_GAME_OVER, DIK_Y, DIK_N, GAME_STATE_EXITING, 1},
    {GAME_STATE_LEVEL_WON, DIK_ESCAPE, NO_KEY, GAME_STATE_NEXT_LEVEL, 0},
};

class GamePrompts : public GameRun {
protected:
    // A running frame has started the looping tune.
    void Music_Playing() {
        Start_Playing();
        ASSERT_NE(Sound_Status(snd_music) & SOUND_STATUS_LOOPING, 0);
    }
};

TEST_F(GamePrompts, EveryAnswerLeadsToItsStateAndStopsTheTuneWhereItShould) {
    for (const PromptCase& c : PROMPT_CASES) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " keys " << c.key1 << " " << c.key2);
        game_state = GAME_STATE_START;
        Hold({});
        Music_Playing();
        game_state = c.state;
        if (c.key2 == NO_KEY) {
            Hold({c.key1});
        } else {
            Hold({c.key1, c.key2});
        }
        Game_Frame();
        EXPECT_EQ(game_state, c.next_state);
        EXPECT_EQ(Sound_Status(snd_music) == 0, c.music_stopped == 1);
        if (c.state == GAME_STATE_LEVEL_WON) {
            EXPECT_EQ(esc_count, 0);
        }
    }
}

TEST_F(GamePrompts, PromptDrawsItsLineAndWaitsSleepingUntilTheAnswer) {
    Start_Playing();
    int presented = Headless_Presentations();
    game_state = GAME_STATE_RESTART_PROMPT;
    Hold({DIK_SPACE, DIK_ESCAPE});   // not answers
    Hold_Later(6, {DIK_N});
    int reads = Headless_Keyboard_Reads();
    uint32_t slept = Headless_Slept_Ms();
    Game_Frame();
    EXPECT_EQ(game_state, GAME_STATE_RUNNING);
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
        game_state = state;
        Game_Frame();
        EXPECT_EQ(game_state, state);
        EXPECT_EQ(Platform_Quit_Pending(), 1);
    }
}

TEST_F(GamePrompts, LastLifeLostInAFrameThatEndsInAnotherPromptLeavesTheShipDead) {
    Until_Ship_Active();
    lives = 0;
    Stage(&balls[0], ship.pos.x, 0, ship.pos.z);
    Hold({DIK_R});
    Game_Frame();
    EXPECT_EQ(ship.state, SHIP_DEAD);
    EXPECT_EQ(game_state, GAME_STATE_RESTART_PROMPT) << "a later step overwrites the game over";
    Hold({DIK_N});
    Game_Frame();
    ASSERT_EQ(game_state, GAME_STATE_RUNNING);
    Hold({});
    clouds_left = balls_left = bees_left = donuts_left = 0;
    for (int i = 0; i < 40; i++) Game_Frame();
    EXPECT_EQ(ship.state, SHIP_DEAD) << "a dead ship neither respawns";
    EXPECT_EQ(game_state, GAME_STATE_RUNNING) << "nor wins the level";
}

}  // namespace
