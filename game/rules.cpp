// The rules of play: what hurts the ship, what the player's shots and jumps destroy,
// what scores, how bees hunt the ship with their stingers, and when a level is won.
// Every test is a plain comparison of positions, made where the frame moves or
// places the member concerned.
#include "game/game.h"

#include "sound/sound.h"

namespace {

const float HAZARD_REACH = 46;   // ship's half-size for hazards and donuts
const float BEE_WATCH = 200;     // half-side of the square in which a bee sees the ship
const int BEE_TRACK_FRAMES = 3;
const int POINTS = 10;

const float STINGER_OFFSET = 20;
const float STINGER_DROP = 10;
const float STINGER_SPEED = 7;
const int STINGER_LIFE = 147;

// Box test: value within reach of point, both ends included.
inline int Within(float value, float point, float reach) {
    return point - reach <= value && value <= point + reach;
}

// A hazard hit: the life first, then its own sound played to its end, freezing the
// game meanwhile (the life-lost sound plays at the same time).
void Hazard_Sound(int id) {
    Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0);
    Wait_For_Sound(id);
}

}  // namespace

void Lose_Life() {
    if (lives == 0) {
        ship.state = SHIP_DEAD;
        game_state = GAME_STATE_GAME_OVER;
        return;
    }
    lives -= 1;
    ship.state = SHIP_RESPAWNING;
    ship.counter = SHIP_RESPAWN_FRAMES;
    Sound_Play(snd_life_lost, SOUND_PLAY_ONCE, 0, 0, 0);
}

void Fire_Stinger(int index) {
    const GameEntity& bee = bees[index];
    Vector3 bearing;
    Vector3_Set(&bearing, bee.pos.x - ship.pos.x, bee.pos.z - ship.pos.z, 0);
    Spherical3 s;
    Point_To_Spherical(&bearing, &s);
    float a = s.azimuth * 57.29578f;
    // With the ship exactly at the bee's x and z the bearing is 0/0 and has no value:
    // such a stinger takes the course of bearing 0 (it flies toward +z).
    if (a != a) a = 0;
    float sn = Table_Sin(a);
    float cs = Table_Cos(a);
    GameEntity& stinger = stingers[index];
    stinger.pos.x = bee.pos.x + STINGER_OFFSET * sn;
    stinger.pos.y = bee.pos.y - STINGER_DROP;
    stinger.pos.z = bee.pos.z + STINGER_OFFSET * cs;
    stinger.vel.x = STINGER_SPEED * sn;
    stinger.vel.z = STINGER_SPEED * cs;
    stinger.state = 1;
    stinger.counter = STINGER_LIFE;
}

void Update_Bees() {
    float reach = bee_mesh.mean_radius;
    for (int i = 0; i < GAME_BEE_COUNT; i++) {
        GameEntity& bee = bees[i];
        if (bee.state != 1) continue;
        Move_Bouncing(&bee);

        if (volley_state == 1 && forward_shot.state == 1 &&
            Within(forward_shot.pos.x, bee.pos.x, reach) &&
            Within(forward_shot.pos.y, bee.pos.y, reach) &&
            Within(forward_shot.pos.z, bee.pos.z, reach)) {
            forward_shot.state = 0;
            up_shot.counter = 0;   // the volley ends at its next update
            volley_state = -1;
            bee.state = 0;
            score += POINTS;
            bees_left -= 1;
            Sound_Play(snd_score, SOUND_PLAY_ONCE, 0, 0, 0);
            continue;
        }

        // A bee watches the ship (where the previous frame placed it) only while its
        // stinger is idle, and fires on the third frame in a row that it sees it.
        if (stingers[i].state != 0) continue;
        if (Within(ship.pos.x, bee.pos.x, BEE_WATCH) && Within(ship.pos.z, bee.pos.z, BEE_WATCH)) {
            if (bee.track_count <= 2) {
                bee.track[bee.track_count].x = ship.pos.x;
                bee.track[bee.track_count].z = ship.pos.z;
                bee.track_count += 1;
            }
        } else {
            bee.track_count = 0;
        }
        if (bee.track_count == BEE_TRACK_FRAMES) Fire_Stinger(i);
    }
}

void Test_Stinger_Hit(int index) {
    GameEntity& stinger = stingers[index];
    if (ship.state != SHIP_ACTIVE) return;
    if (!Within(stinger.pos.x, ship.pos.x, HAZARD_REACH) ||
        !Within(stinger.pos.y, ship.pos.y, HAZARD_REACH) ||
        !Within(stinger.pos.z, ship.pos.z, HAZARD_REACH)) {
        return;
    }
    Lose_Life();
    stinger.state = 0;
    stinger.counter = 0;
    bees[index].track_count = 0;
    Hazard_Sound(snd_sting);
}

void Test_Ball_Contact(int index, float reach) {
    GameEntity& ball = balls[index];
    if (ship.state != SHIP_ACTIVE) return;
    int d = Approx_Distance_2D((int)(ball.pos.x - ship.pos.x), (int)(ball.pos.z - ship.pos.z));
    if (!(d < reach)) return;
    if (ship.pos.y == -30) {
        // On the ground: run over. The ball rolls on.
        Lose_Life();
        Hazard_Sound(snd_squash);
    } else if (ship.pos.y > -30 && ship.pos.y < -15 && ship.vel.y < 0) {
        // Coming down on it: stomped.
        ball.state = 0;
        score += POINTS;
        balls_left -= 1;
        Sound_Play(snd_score, SOUND_PLAY_ONCE, 0, 0, 0);
    }
}

void Test_Donut_Eaten(int index) {
    GameEntity& donut = donuts[index];
    // The ship's state is not looked at: a respawning ship eats at its last position.
    if (jump_state != -1) return;
    if (!Within(ship.pos.x, donut.pos.x, HAZARD_REACH) || !Within(ship.pos.z, donut.pos.z, HAZARD_REACH)) {
        return;
    }
    donut.state = 0;
    donut_count += 1;
    donuts_left -= 1;
    Sound_Play(snd_donut, SOUND_PLAY_ONCE, 0, 0, 0);
}

void Test_Lightning_Strike(int index) {
    const GameEntity& cloud = clouds[index];
    if (ship.state != SHIP_ACTIVE) return;
    if (cloud.counter < 0 || cloud.counter > 6) return;
    // Height is ignored: the bolt reaches the ground.
    if (!Within(ship.pos.x, cloud.pos.x, HAZARD_REACH) || !Within(ship.pos.z, cloud.pos.z, HAZARD_REACH)) {
        return;
    }
    Lose_Life();
    Hazard_Sound(snd_thunder);
}

void Test_Cloud_Shot(int index) {
    GameEntity& cloud = clouds[index];
    float r = cloud_mesh.mean_radius;
    if (volley_state != 1 || up_shot.state != 1) return;
    if (!(cloud.pos.y - r <= up_shot.pos.y && up_shot.pos.y <= cloud.pos.y + r + 15)) return;
    if (!Within(up_shot.pos.x, cloud.pos.x, r) || !Within(up_shot.pos.z, cloud.pos.z, r)) return;
    up_shot.state = 0;
    up_shot.counter = 0;
    volley_state = -1;
    cloud.state = 0;
    score += POINTS;
    clouds_left -= 1;
    Sound_Play(snd_score, SOUND_PLAY_ONCE, 0, 0, 0);
}

int Level_Is_Won() {
    return ship.state == SHIP_ACTIVE && clouds_left <= 0 && balls_left <= 0 && bees_left <= 0 &&
           donuts_left <= 0;
}
