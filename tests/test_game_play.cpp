// The running game as a player notices it, driven frame by frame through Game_Frame
// with scripted keys on the headless backend and the real assets.
#include <math.h>

#include <vector>

#include "game_support.h"

using namespace game_test;

namespace {

const uint16_t WHITE_565 = 0xFFFF;
const uint16_t GREEN_565 = 0x07E0;
// The 565 layout keeps the top 5 bits of red, 6 of green and 5 of blue, so (0, 140, 192) becomes
// 0, 140 >> 2 = 35 and 192 >> 3 = 24, and 35 * 32 + 24 = 0x0478.
const uint16_t SKY_565 = 0x0478;      // (0, 140, 192)
const uint16_t GROUND_565 = 0x61E0;   // (103, 62, 3)

// Counts exact matches in the half-open rectangle x0 <= x < x1, y0 <= y < y1 of the presented
// picture. The far edges are clipped to the image, the near ones are not, so x0 and y0 must not be
// negative. Without a picture the result is -1, which makes the "equals 0" checks fail instead of
// passing on nothing.
int Count_Pixels(uint16_t color, int x0, int y0, int x1, int y1) {
    int pitch = 0, width = 0, height = 0;
    const uint16_t* front = Headless_Front(&pitch, &width, &height, nullptr);
    if (!front) return -1;
    int n = 0;
    for (int y = y0; y < y1 && y < height; y++) {
        // The pitch is in bytes and a pixel takes two, hence the halving before it is used as a
        // step in uint16_t units.
        const uint16_t* row = front + y * (pitch / 2);
        for (int x = x0; x < x1 && x < width; x++) n += row[x] == color;
    }
    return n;
}

class GamePlay : public GameRun {};

TEST_F(GamePlay, FirstCallResetsTheGameAndTheSecondDrawsItWithTheHelpOverlay) {
    // The later presentation counts build on this one, so a wrong start ends the test here.
    ASSERT_EQ(Headless_Presentations(), 1);   // the intro
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);
    EXPECT_EQ(Headless_Presentations(), 1) << "the resetting call draws nothing";
    EXPECT_EQ(level.ship.state, SHIP_RESPAWNING);
    EXPECT_EQ(level.ship.counter, 33);
    EXPECT_EQ(game.lives, 5);
    // The full level is 5 balls, 4 bees, 7 clouds and 6 donuts, 22 together; other tests check the
    // single counts after one loss.
    EXPECT_EQ(level.balls_left + level.bees_left + level.clouds_left + level.donuts_left, 22);
    // Every placed member is there at its kind's height; the stingers wait unfired.
    for (const EntityKind& kind : entity_kinds) {
        for (int i = 0; i < kind.count; i++) {
            SCOPED_TRACE(kind.name);
            // A kind with a "left" counter has to be cleared to win the level and starts alive. A
            // kind without one starts with state 0, and its height is not checked because it has
            // not been placed yet.
            EXPECT_EQ(kind.members[i].state, kind.left ? 1 : 0);
            if (kind.left) {
                EXPECT_EQ(kind.members[i].pos.y, kind.height);
            }
        }
    }
    EXPECT_EQ(level.clouds[0].pos.y, 160);
    EXPECT_EQ(level.stingers[0].vel.y, -1);

    Game_Frame();
    ASSERT_EQ(Headless_Presentations(), 2);
    // Sky above the horizon and ground below it, right of the help text.
    EXPECT_GT(Count_Pixels(SKY_565, 900, 100, 1024, 380), 100 * 200);
    // The strip is 124 by 320 pixels, 39680 in all, so the bound of 20000 asks for about half and
    // leaves room for whatever is drawn over the ground.
    EXPECT_GT(Count_Pixels(GROUND_565, 900, 400, 1024, 720), 100 * 200);
    EXPECT_GT(Count_Pixels(GREEN_565, 0, 0, 600, 16), 50) << "score line";
    EXPECT_GT(Count_Pixels(GREEN_565, 0, 734, 800, 768), 50) << "position and switch lines";
    // The help title on text line 3 (y 50) and its rows down to y 365, in white.
    EXPECT_GT(Count_Pixels(WHITE_565, 0, 50, 400, 64), 20);
    EXPECT_GT(Count_Pixels(WHITE_565, 0, 65, 900, 380), 500);

    Hold({KEY_H});
    Game_Frame();
    // Switches of this sort hold 1 or -1, not 1 or 0, so a toggle is a change of sign.
    EXPECT_EQ(app.help_on, -1);
    // This rectangle spans both areas measured above, title and rows, so a single leftover glyph
    // pixel fails it.
    EXPECT_EQ(Count_Pixels(WHITE_565, 0, 50, 900, 380), 0) << "help switched off";
}

TEST_F(GamePlay, EveryFrameRepaintsTheWholeImageIncludingTheLastColumnAndRow) {
    Start_Playing();
    // Whatever the drawing image held before (here a colour nothing in the game uses)
    // is gone after the frame: sky and ground, and black in the column and row they
    // leave out.
    const uint16_t STALE = 0x1234;
    Display_Rows_Drawn(0, back_surface->height - 1);
    for (int y = 0; y < back_surface->height; y++) {
        // The rows are addressed through the pitch, as the image may have padding after its
        // visible width.
        uint16_t* row = back_surface->pixels + y * (back_surface->pitch / 2);
        for (int x = 0; x < back_surface->width; x++) row[x] = STALE;
    }
    Game_Frame();
    EXPECT_EQ(Count_Pixels(STALE, 0, 0, 1024, 768), 0);
    // The column has 768 pixels and the row 1024; the bounds of 700 and 900 tolerate some other
    // pixels there.
    EXPECT_GT(Count_Pixels(0, 1023, 0, 1024, 768), 700) << "the last column is black";
    EXPECT_GT(Count_Pixels(0, 0, 767, 1024, 768), 900) << "the last row is black";
}

TEST_F(GamePlay, StatusLinesShowPositionSwitchesAndSevenDigitCounts) {
    Start_Playing();
    // Has to be read before the frame, because drawing the frame changes triangle_calls while the
    // status line still shows the old value.
    int previous_polys = triangle_calls;
    Game_Frame();
    char expected[256];
    snprintf(expected, sizeof expected,
             "pos:[0.000000, 40.000000, 0.000000] heading:[0.000000] elev:[0.000000], polys[%d]",
             previous_polys);
    EXPECT_STREQ(app.status_position, expected) << "the count is the previous frame's";
    EXPECT_STREQ(app.status_switches,
                 "Lighting [ON]: Ambient=1, Infinite=1, pOint=1, Spot=1 | Zsort [ON], BckFceRM [ON] WireFrame [OFF]");
    EXPECT_STREQ(app.status_score,
                 "Press ESC to exit.  Press <H> for Help.  Lives:0000005  Score:0000000  Donuts:0000000");

    game.lives = 3;
    game.score = 1234567;
    // Seven digits is the least width, not a limit: the eight digits here must come out whole,
    // while lives of 3 is padded to 0000003.
    game.donut_count = 12345678;
    lights[2].state = 0;
    app.lighting_on = -1;
    app.wireframe_on = 1;
    Game_Frame();
    EXPECT_STREQ(app.status_switches,
                 "Lighting [OFF]: Ambient=1, Infinite=1, pOint=0, Spot=1 | Zsort [ON], BckFceRM [ON] WireFrame [ON]");
    EXPECT_STREQ(app.status_score,
                 "Press ESC to exit.  Press <H> for Help.  Lives:0000003  Score:1234567  Donuts:12345678");

    // The longest floats there are: the line is cut where one format of it would be,
    // and a frame that changes only the count changes only the count.
    for (float big : {FLT_MAX, -FLT_MAX}) {
        // FLT_MAX prints as 39 digits, a point and 6 decimals, 46 characters. Five of them make
        // 230, and the fixed text before the polygon count adds 37, so the line passes 255
        // characters before the count is reached.
        camera.position.x = camera.position.y = camera.position.z = camera.angles.y = camera.angles.x = big;
        // The second frame repeats the same values, so a line that is only partly rewritten
        // between frames has to match a full format as well.
        for (int frame = 0; frame < 2; frame++) {
            previous_polys = triangle_calls;
            Game_Frame();
            // The expected text goes through one snprintf into 256 bytes, which cuts at 255
            // characters plus the terminator, the same cut the status line must show.
            snprintf(expected, sizeof expected, "pos:[%f, %f, %f] heading:[%f] elev:[%f], polys[%d]",
                     camera.position.x, camera.position.y, camera.position.z, camera.angles.y, camera.angles.x,
                     previous_polys);
            EXPECT_STREQ(app.status_position, expected) << big << " frame " << frame;
        }
        EXPECT_EQ(strlen(app.status_position), 255u);
    }
    // Going back to short numbers checks that nothing of the 255-character line stays behind the
    // new, shorter one.
    camera.position.x = camera.position.z = camera.angles.y = camera.angles.x = 0;
    camera.position.y = 40;
    previous_polys = triangle_calls;
    Game_Frame();
    snprintf(expected, sizeof expected,
             "pos:[0.000000, 40.000000, 0.000000] heading:[0.000000] elev:[0.000000], polys[%d]", previous_polys);
    EXPECT_STREQ(app.status_position, expected);
}

// Covers the repeat timing of a held toggle key. After firing, the key is ignored for ten frames,
// giving 1, 1 + 11 = 12 and 12 + 11 = 23, so 23 frames are just enough to see the third firing. A
// firing frame lasts at least 100 ms, the others stay below that.
TEST_F(GamePlay, HeldToggleFiresOnTheFirstFrameAndEveryEleventhAndHoldsItFor100Ms) {
    Start_Playing();
    Hold({KEY_W});
    std::vector<int> toggled;
    for (int frame = 1; frame <= 23; frame++) {
        int before = app.wireframe_on;
        uint32_t ms = Timed_Frame();
        if (app.wireframe_on != before) {
            toggled.push_back(frame);
            EXPECT_GE(ms, 100u) << "frame " << frame;
        } else {
            EXPECT_GE(ms, 33u) << "frame " << frame;
            EXPECT_LT(ms, 100u) << "frame " << frame;
        }
    }
    EXPECT_EQ(toggled, (std::vector<int>{1, 12, 23}));

    // Two toggles held together from released keys: only the first in order fires.
    Hold({});
    // The frame without keys is needed: W has just fired in frame 23, and without a release it
    // would still be in its waiting time.
    Game_Frame();
    int wire = app.wireframe_on, back = app.backface_on;
    Hold({KEY_W, KEY_B});
    Game_Frame();
    // W is taken and B ignored in the same frame, so the wireframe switch changes sign and the
    // backface switch keeps its value.
    EXPECT_EQ(app.wireframe_on, -wire);
    EXPECT_EQ(app.backface_on, back);
}

TEST_F(GamePlay, LightTogglesSwitchTheirLightsWords) {
    Start_Playing();
    // The order matters: the key at index i belongs to lights[i].
    const int keys[4] = {KEY_A, KEY_I, KEY_O, KEY_S};
    for (int i = 0; i < 4; i++) {
        // Each press follows a released frame, so it counts as a fresh one and acts in its first
        // frame.
        Hold({});
        Game_Frame();
        Hold({keys[i]});
        Game_Frame();
        EXPECT_EQ(lights[i].state, 0) << "light " << i;
    }
    Hold({});
    Game_Frame();
    Hold({KEY_A});
    Game_Frame();
    // The light states are 1 and 0, and a second press of the same key brings the light back.
    EXPECT_EQ(lights[0].state, 1);
}

TEST_F(GamePlay, SteeringMovesTheCameraAndTheShipRidesAheadWithTheYawLead) {
    Until_Ship_Active();
    float z = camera.position.z;
    Hold({KEY_UP, KEY_SPACE});
    Game_Frame();
    EXPECT_FLOAT_EQ(camera.position.z, z + 75);
    // At heading 0 forward is +z, so the ship sits 300 ahead of the camera on that axis alone.
    EXPECT_NEAR(level.ship.pos.z, camera.position.z + 300, 0.01);
    EXPECT_FLOAT_EQ(level.ship.pos.y, -30);

    Hold({KEY_RIGHT});
    for (int i = 0; i < 20; i++) Game_Frame();
    // The lead has settled by now. It ends at 14 on a right turn but at -15 on a left one, so the
    // two limits are not mirror images.
    EXPECT_EQ(app.yaw_lead, 14);
    // 20 frames at 3 degrees each.
    EXPECT_FLOAT_EQ(camera.angles.y, 60);
    Hold({KEY_LEFT});
    for (int i = 0; i < 20; i++) Game_Frame();
    EXPECT_EQ(app.yaw_lead, -15);
    Hold({});
    for (int i = 0; i < 5; i++) Game_Frame();
    // Without a steering key the lead falls back towards zero by 1 a frame: -15 + 5 = -10.
    EXPECT_EQ(app.yaw_lead, -10);
}

TEST_F(GamePlay, VolleyRisesAndFliesForNineMovesThenEnds) {
    Until_Ship_Active();
    camera.angles.y = 90;   // facing +x
    // The ship's place depends on the heading, so one frame has to pass after the turn before its
    // position can serve as the reference for the shots.
    Game_Frame();
    Vector3 s = level.ship.pos;
    Hold({KEY_LALT});
    Game_Frame();
    Hold({});
    ASSERT_EQ(level.volley_state, 1);
    EXPECT_NE(Sound_Status(app.snd_fire) & SOUND_STATUS_PLAYING, 0);
    // The up shot starts 60 ahead in +x and 60 up; both have moved once already.
    EXPECT_NEAR(level.up_shot.pos.x, s.x + 60, 0.01);
    EXPECT_NEAR(level.up_shot.pos.z, s.z, 0.01);
    for (int move = 1; move <= 9; move++) {
        EXPECT_EQ(level.up_shot.state, 1) << "move " << move;
        // With the ship at y -30 the up shot starts at 30 and is seen at 45, 60 and so on up to
        // 165 at move 9. The firing frame already made move 1, so the check comes before the next
        // Game_Frame.
        EXPECT_FLOAT_EQ(level.up_shot.pos.y, s.y + 60 + 15 * move);
        EXPECT_NEAR(level.forward_shot.pos.x, s.x + 15 * move, 0.01);
        EXPECT_NEAR(level.forward_shot.pos.z, s.z, 0.01);
        Game_Frame();
    }
    EXPECT_EQ(level.up_shot.state, 0) << "tenth update ends it";
    EXPECT_EQ(level.forward_shot.state, 0);
    EXPECT_EQ(level.volley_state, -1);
}

TEST_F(GamePlay, HeldFireKeyFiresAVolleyEveryEleventhFrame) {
    Until_Ship_Active();
    Hold({KEY_LALT});
    std::vector<int> fired;
    for (int frame = 1; frame <= 23; frame++) {
        int before = level.volley_state;
        Game_Frame();
        // Looks for the change from idle (-1) to flying (1). A volley fired in frame 1 ends in
        // frame 10, so it is idle again in frame 11 without firing: the spacing of 11 comes from
        // the key's repeat, not from the flight.
        if (before == -1 && level.volley_state == 1) fired.push_back(frame);
    }
    EXPECT_EQ(fired, (std::vector<int>{1, 12, 23}));
}

// The volley reaches the cloud's box with its up shot in frame F. With a bee in the
// forward shot's way in that same frame, the bee takes the hit and the cloud survives.
TEST_F(GamePlay, AVolleyDestroysOneTargetOnly) {
    for (int with_bee = 0; with_bee <= 1; with_bee++) {
        SCOPED_TRACE(with_bee ? "bee in the way" : "cloud alone");
        // Sends the next Game_Frame through the reset, so score, lives and counts start over and
        // the second case does not inherit the first one's.
        app.game_state = GAME_STATE_START;   // a fresh game each time
        Until_Ship_Active();
        camera.angles.y = 90;
        Game_Frame();
        float r = cloud_mesh.mean_radius;
        // The up shot rises 60 ahead of the ship, which at this heading is +x, so the cloud is put
        // straight above its path.
        Stage(&level.clouds[0], level.ship.pos.x + 60, 160, level.ship.pos.z);
        level.clouds[0].counter = 50;   // no lightning meanwhile
        Hold({KEY_LALT});
        Game_Frame();
        Hold({});
        while (level.up_shot.state == 1 && level.up_shot.pos.y + 15 < 160 - r) Game_Frame();
        // The loop stops one move of 15 below the cloud's lower edge at 160 - r, with the shot
        // still alive. The next frame is therefore the one that hits, and the bee can be staged
        // for exactly that frame.
        ASSERT_EQ(level.up_shot.state, 1);
        if (with_bee) {
            // The bees are tested before the shots move: at the forward shot as it stands.
            Stage(&level.bees[0], level.forward_shot.pos.x, 40, level.forward_shot.pos.z);
            // The second bee stands two moves of 15 further along the forward shot's course, where
            // a shot that survived the first hit would reach it.
            Stage(&level.bees[1], level.forward_shot.pos.x + 30, 40, level.forward_shot.pos.z);
            level.bees[0].pos.y = level.bees[1].pos.y = level.forward_shot.pos.y;
        }
        Game_Frame();
        EXPECT_EQ(level.volley_state, -1);
        EXPECT_EQ(level.up_shot.state, 0);
        EXPECT_EQ(game.score, 10);
        if (with_bee) {
            EXPECT_EQ(level.bees[0].state, 0);
            EXPECT_EQ(level.bees_left, 3);
            EXPECT_EQ(level.clouds[0].state, 1);
            EXPECT_EQ(level.clouds_left, 7);
            // Twelve frames are longer than the whole life of a volley, so any shot still flying
            // would have had time to reach the second bee or the cloud.
            for (int i = 0; i < 12; i++) Game_Frame();
            EXPECT_EQ(level.bees[1].state, 1) << "the second bee in line is never hit";
            EXPECT_EQ(game.score, 10);
        } else {
            EXPECT_EQ(level.clouds[0].state, 0);
            EXPECT_EQ(level.clouds_left, 6);
        }
    }
}

TEST_F(GamePlay, BallOnTheGroundRunsTheShipOverAndRollsOn) {
    Until_Ship_Active();
    Stage(&level.balls[0], level.ship.pos.x + 20, 0, level.ship.pos.z - 20);
    uint32_t ms = Timed_Frame();
    EXPECT_EQ(game.lives, 4);
    EXPECT_EQ(level.ship.state, SHIP_RESPAWNING);
    EXPECT_EQ(level.balls[0].state, 1);
    EXPECT_EQ(game.score, 0);
    EXPECT_GE(ms, Sound_Ms(app.snd_squash)) << "the squash freezes the game until it has played";
    EXPECT_EQ(Sound_Status(app.snd_squash), 0);
    // Left where it was, the ball could run the ship over again as soon as the respawn ends, and
    // the lives check below would fail.
    level.balls[0].pos.x += 1000;   // rolled on
    int away = 0;   // frames after the hit, each counting the respawn down once
    // The limit of 50 turns a respawn that does not end into a failed check instead of a hang.
    while (level.ship.state != SHIP_ACTIVE && away < 50) {
        Game_Frame();
        away++;
    }
    EXPECT_EQ(away, 33);
    EXPECT_EQ(game.lives, 4) << "nothing hurts a respawning ship";
}

// A jump over a ball that is put under the ship only in one phase of the jump.
TEST_F(GamePlay, JumpStompsABallOnlyWhenComingDownAndLandingOnItIsBeingRunOver) {
    enum { RISING, FALLING, LANDING };
    struct Case {
        int phase;
        int lives, score, ball_state;
    };
    // Rising past the ball changes nothing, falling onto it scores 10 and removes it, and touching
    // down on it costs a life and leaves the ball alive.
    const Case cases[] = {{RISING, 5, 0, 1}, {FALLING, 5, 10, 0}, {LANDING, 4, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        app.game_state = GAME_STATE_START;
        Until_Ship_Active();
        Hold({KEY_LCTRL});
        Game_Frame();
        Hold({});
        ASSERT_EQ(level.jump_state, 1);
        Stage(&level.balls[0], level.ship.pos.x + 1000, 0, level.ship.pos.z);
        int frames = 0;
        while (level.jump_state == 1 && frames++ < 100) {
            // Predicts the coming frame's jump step, position first and then velocity with a
            // gravity of -0.2, because the ball must be in place before Game_Frame runs. From y
            // -20 and velocity -1.2 the ship gets to -21.2 with -1.4, which is FALLING. Above -15
            // the phase is -1 and the ball stays away. Changes to the jump's step or limits have
            // to be repeated here.
            float next_y = level.ship.pos.y + level.ship.vel.y;
            float next_vel = level.ship.vel.y + -0.2f;
            int phase = next_y <= -30 ? LANDING
                        : (next_y > -30 && next_y < -15) ? (next_vel > 0 ? RISING : FALLING)
                                                         : -1;
            // Under the ship in the chosen phase only, far off otherwise.
            level.balls[0].pos.x = phase == c.phase ? level.ship.pos.x : level.ship.pos.x + 1000;
            Game_Frame();
        }
        EXPECT_EQ(level.jump_state, -1);
        EXPECT_EQ(game.lives, c.lives);
        EXPECT_EQ(game.score, c.score);
        EXPECT_EQ(level.balls[0].state, c.ball_state);
        // Only the stomp lowers the count; a ball that ran the ship over is still left to be
        // destroyed.
        EXPECT_EQ(level.balls_left, c.score ? 4 : 5);
    }
}

TEST_F(GamePlay, DonutIsEatenWhileRespawningButNeverDuringAJump) {
    Game_Frame();   // reset: the ship respawns at (0, 0, 0)
    Clear_World();
    Stage(&level.donuts[0], 30, 0, -40);
    Game_Frame();
    EXPECT_EQ(level.ship.state, SHIP_RESPAWNING);
    EXPECT_EQ(level.donuts[0].state, 0);
    EXPECT_EQ(game.donut_count, 1);
    EXPECT_EQ(level.donuts_left, 5);
    EXPECT_EQ(game.score, 0);

    for (int i = 0; i < 40 && level.ship.state != SHIP_ACTIVE; i++) Game_Frame();
    // One frame more after the ship becomes active, so that the donut and the jump start from its
    // position in play.
    Game_Frame();
    Hold({KEY_LCTRL});
    Stage(&level.donuts[1], level.ship.pos.x, 0, level.ship.pos.z);
    Game_Frame();
    Hold({});
    ASSERT_EQ(level.jump_state, 1);
    int frames = 0;
    while (level.jump_state == 1 && frames++ < 100) {
        // Checked before each frame, so it also covers the frame in which the jump began with the
        // donut already under the ship.
        EXPECT_EQ(level.donuts[1].state, 1);
        level.donuts[1].pos.x = level.ship.pos.x;
        level.donuts[1].pos.z = level.ship.pos.z;
        Game_Frame();
    }
    EXPECT_EQ(level.donuts[1].state, 0) << "eaten in the landing frame";
    EXPECT_EQ(game.donut_count, 2);
}

TEST_F(GamePlay, BeeFiresOnTheThirdFrameNearTheShipAlongItsBearing) {
    struct Case {
        float dx, dz;   // bee minus ship
        int fires;
        float vel_x, vel_z;
    };
    // In these cases the course is (7 sin b, 7 cos b) for a bearing b taken from the offset: 150,
    // 150 gives 45 degrees and 7 * 0.7071 = 4.9497 on both axes. That case is about 212 away and
    // still fires while 201, 0 does not, so the range is tested per axis and not as a radius.
    const Case cases[] = {
        {100, 0, 1, 0, 7},      // ship due -x of the bee: bearing 0, course +z
        {0, -100, 1, -7, 0},    // ship due +z: bearing -90, course -x
        {150, 150, 1, 4.9497f, 4.9497f},
        {0, 0, 1, 0, 7},        // exactly at the bee: the course of bearing 0
        {201, 0, 0, 0, 0},      // outside the bee's square
    };
    Until_Ship_Active();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz);
        Clear_World();
        Stage(&level.bees[0], level.ship.pos.x + c.dx, 40, level.ship.pos.z + c.dz);
        for (int frame = 1; frame <= 2; frame++) {
            Game_Frame();
            EXPECT_EQ(level.stingers[0].state, 0) << "frame " << frame;
        }
        Game_Frame();
        ASSERT_EQ(level.stingers[0].state, c.fires);
        if (!c.fires) {
            EXPECT_EQ(level.bees[0].track_count, 0);
            continue;
        }
        EXPECT_EQ(level.bees[0].track_count, 3);
        EXPECT_EQ(level.stingers[0].counter, 146) << "fired and moved once";
        EXPECT_NEAR(level.stingers[0].vel.x, c.vel_x, 0.001);
        EXPECT_NEAR(level.stingers[0].vel.z, c.vel_z, 0.001);
        EXPECT_EQ(level.stingers[0].vel.y, -1);
        // At zero offset the bearing has no direction to work from, so this guards against a NaN
        // getting into the position.
        EXPECT_TRUE(isfinite(level.stingers[0].pos.x) && isfinite(level.stingers[0].pos.z));
        EXPECT_FLOAT_EQ(level.stingers[0].pos.y, 29);
    }

    // While its stinger flies the bee does not track; after it has landed the bee needs
    // three frames of watching again.
    Clear_World();
    Stage(&level.bees[0], level.ship.pos.x + 100, 40, level.ship.pos.z);
    for (int i = 0; i < 3; i++) Game_Frame();
    ASSERT_EQ(level.stingers[0].state, 1);
    // Starts at 1 because the firing frame already moved the stinger. Its height after n frames is
    // 30 - n, so it is at -30 after 60, and the 61st update ends it.
    int flight = 1;
    while (level.stingers[0].state == 1 && flight < 200) {
        Game_Frame();
        flight++;
    }
    EXPECT_EQ(flight, 61) << "from 30 down to the ground at 1 a frame";
    EXPECT_EQ(level.bees[0].track_count, 0);
    Game_Frame();
    Game_Frame();
    EXPECT_EQ(level.stingers[0].state, 0);
    Game_Frame();
    EXPECT_EQ(level.stingers[0].state, 1);
}

TEST_F(GamePlay, StingerReachingTheShipCostsALifeAndFreesItsBee) {
    Until_Ship_Active();
    // 1000 away the bee cannot see the ship, so it does not start counting again in the frame that
    // is to reset its count to 0.
    Stage(&level.bees[0], level.ship.pos.x + 1000, 40, level.ship.pos.z);
    Stage(&level.stingers[0], level.ship.pos.x + 10, -10, level.ship.pos.z);
    level.stingers[0].counter = 100;
    level.stingers[0].vel = {0, -1, 0};
    // A count of 3 is how a bee stands while its stinger is in flight; the hit must clear it or
    // the bee would not track again.
    level.bees[0].track_count = 3;
    uint32_t ms = Timed_Frame();
    EXPECT_EQ(game.lives, 4);
    EXPECT_EQ(level.stingers[0].state, 0);
    EXPECT_EQ(level.bees[0].track_count, 0);
    EXPECT_GE(ms, Sound_Ms(app.snd_sting));
}

// A cloud over the ship shows its bolt in phases 6 ... 0 and strikes an active ship in
// the first of them; a respawning ship is safe.
TEST_F(GamePlay, LightningShowsAndStrikesInPhasesSixToZero) {
    Until_Ship_Active();
    Stage(&level.clouds[0], level.ship.pos.x, 160, level.ship.pos.z);
    // The counter drops by 1 a frame, so phase 6 comes in frame 2.
    level.clouds[0].counter = 8;
    std::vector<int> strikes;
    for (int frame = 1; frame <= 110; frame++) {
        // Cleared by hand before each frame, so the check below sees what this frame set and not a
        // value left from an earlier one.
        level.lightning_cloud = -1;
        int before = game.lives;
        uint32_t ms = Timed_Frame();
        int phase = level.clouds[0].counter;
        EXPECT_EQ(level.lightning_cloud == 0, phase <= 6) << "frame " << frame << " phase " << phase;
        if (game.lives != before) {
            strikes.push_back(frame);
            EXPECT_EQ(phase, 6);
            EXPECT_GE(ms, Sound_Ms(app.snd_thunder));
        }
    }
    // The cloud's counter comes round every 100 frames, hence 2 and 102. The first strike leaves
    // the ship respawning for 33 frames, which covers phases 5 to 0 of the same bolt and is over
    // long before the next one.
    EXPECT_EQ(strikes, (std::vector<int>{2, 102}));
}

TEST_F(GamePlay, LevelIsWonOnlyOnceTheShipIsActiveAndTheNextKeepsScoreDonutsAndLives) {
    Game_Frame();   // reset: the ship respawns for 33 frames
    Clear_World();
    // Clear_World removes the members but leaves these counts alone, and the level is won by the
    // counts, so they are zeroed here.
    level.clouds_left = level.balls_left = level.bees_left = level.donuts_left = 0;
    game.score = 30;
    game.donut_count = 2;
    game.lives = 3;
    int running = 0;
    while (app.game_state == GAME_STATE_RUNNING && running < 50) {
        Game_Frame();
        running++;
    }
    // 33 frames of respawning plus the one that notices the win.
    EXPECT_EQ(running, 34) << "won in the first frame after the ship became active";
    ASSERT_EQ(app.game_state, GAME_STATE_LEVEL_WON);

    // Esc is held through the level change to check that it neither opens the exit prompt nor adds
    // to its count.
    Hold({KEY_ESCAPE});
    uint32_t ms = Timed_Frame();
    EXPECT_GE(ms, Sound_Ms(app.snd_score));
    EXPECT_EQ(app.game_state, GAME_STATE_NEXT_LEVEL);
    EXPECT_EQ(app.esc_count, 0);
    Hold({});
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);
    EXPECT_EQ(game.score, 30);
    EXPECT_EQ(game.donut_count, 2);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(level.clouds_left + level.balls_left + level.bees_left + level.donuts_left, 22);
    EXPECT_EQ(level.ship.state, SHIP_RESPAWNING);
}

TEST_F(GamePlay, SixthHitEndsTheGame) {
    Until_Ship_Active();
    for (int hit = 1; hit <= 6; hit++) {
        SCOPED_TRACE(hit);
        for (int i = 0; i < 40 && level.ship.state != SHIP_ACTIVE; i++) Game_Frame();
        ASSERT_EQ(level.ship.state, SHIP_ACTIVE);
        Stage(&level.balls[0], level.ship.pos.x, 0, level.ship.pos.z);
        uint32_t ms = Timed_Frame();
        // Takes the ball away so that it cannot hit again while the loop waits for the ship to
        // come back.
        level.balls[0].state = 0;
        EXPECT_GE(ms, Sound_Ms(app.snd_squash)) << "the hazard's own sound still plays to its end";
        if (hit < 6) {
            EXPECT_EQ(game.lives, 5 - hit);
            EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);
        }
    }
    // The fifth hit already brought the lives to 0 with the game still running. The sixth ends the
    // game and leaves 0, not -1.
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(level.ship.state, SHIP_DEAD);
    EXPECT_EQ(app.game_state, GAME_STATE_GAME_OVER);

    Hold({KEY_Y});
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RESTART);
    Hold({});
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);
    EXPECT_EQ(game.lives, 5);
}

TEST_F(GamePlay, EscStillHeldAfterTheIntroNeedsElevenCountedFrames) {
    Hold({KEY_ESCAPE});
    EXPECT_EQ(app.esc_count, 0);
    Game_Frame();   // reset
    // Esc has not been released since the intro and its count starts at 0, so it must pass 10: ten
    // frames go by, and the eleventh opens the prompt.
    for (int frame = 1; frame <= 10; frame++) {
        Game_Frame();
        ASSERT_EQ(app.game_state, GAME_STATE_RUNNING) << "running frame " << frame;
    }
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_EXIT_PROMPT);
    EXPECT_EQ(Sound_Status(app.snd_music), 0);

    // Back to the game; once the keys were released a single press is enough.
    Hold({KEY_N});
    Game_Frame();
    ASSERT_EQ(app.game_state, GAME_STATE_RUNNING);
    Hold({});
    // This frame without keys is what lets the next Esc act at once; otherwise it would have to be
    // counted up again as above.
    Game_Frame();
    Hold({KEY_ESCAPE});
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_EXIT_PROMPT);
}

TEST_F(GamePlay, PauseNeedsPCountedPastTenAgainAndPausedFramesAreNotPaced) {
    Start_Playing();
    Hold({KEY_P});
    Game_Frame();
    ASSERT_EQ(app.game_state, GAME_STATE_PAUSED);
    // Pausing sets the count back to 0, so the P that is still held does not end the pause in the
    // next frame but only in the eleventh.
    EXPECT_EQ(app.pause_count, 0);
    for (int frame = 1; frame <= 10; frame++) {
        uint32_t ms = Timed_Frame();
        ASSERT_EQ(app.game_state, GAME_STATE_PAUSED);
        EXPECT_LT(ms, 33u);
    }
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RUNNING);
    // The tune is checked a frame later than the return to RUNNING, after the game has run once
    // more.
    Game_Frame();
    EXPECT_NE(Sound_Status(app.snd_music) & SOUND_STATUS_LOOPING, 0) << "the tune restarts";
}

TEST_F(GamePlay, RestartKeyOpensItsPromptAtOnce) {
    Start_Playing();
    Hold({KEY_R});
    Game_Frame();
    EXPECT_EQ(app.game_state, GAME_STATE_RESTART_PROMPT);
    EXPECT_EQ(Sound_Status(app.snd_music), 0);
}

TEST_F(GamePlay, MarkersStandStillFromFrameToFrame) {
    Start_Playing();
    Clear_World();   // with the ship respawning, only the marker field is drawn
    Game_Frame();
    int count = render_list.poly_count;
    ASSERT_GT(count, 0);
    // A whole number of markers shows that nothing else got into the list and that no marker was
    // drawn in part.
    EXPECT_EQ(count % marker_mesh.poly_count, 0);
    std::vector<Vector4> first;
    // The vertices are copied because the next frame fills the same render list again.
    for (int i = 0; i < count; i++) first.push_back(render_list.pool[i].src_verts[0]);
    EXPECT_EQ(app.last_seed, frame_start_ms) << "reseeded from the frame's start";
    uint32_t seed = app.last_seed;
    Game_Frame();
    // With an equal seed the comparison below would prove nothing: the markers have to stay put
    // although the random numbers were reseeded with another value.
    ASSERT_NE(app.last_seed, seed);
    // The polygons are compared by index, which needs lists of the same length.
    ASSERT_EQ(render_list.poly_count, count);
    for (int i = 0; i < count; i++) {
        ASSERT_EQ(render_list.pool[i].src_verts[0].x, first[i].x) << i;
        ASSERT_EQ(render_list.pool[i].src_verts[0].z, first[i].z) << i;
    }
}

}  // namespace
