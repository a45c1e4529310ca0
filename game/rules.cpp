// The rules of play: what hurts the ship, what the player's shots and jumps destroy,
// what scores, how bees hunt the ship with their stingers, and when a level is won.
// Every test is a plain comparison of positions, made where the frame moves or
// places the member concerned.
#include "game/game.h"

#include "sound/sound.h"

namespace {

const float BEE_WATCH = 200;     // half-side of the square in which a bee sees the ship
const int BEE_TRACK_FRAMES = 3;
const int POINTS = 10;

const float STINGER_OFFSET = 20;
const float STINGER_DROP = 10;
const float STINGER_SPEED = 7;
const int STINGER_LIFE = 147;

// The half-size a kind's hit tests measure with: its mesh's mean radius.
float Hit_Radius(int kind) {
    const EntityKind& k = entity_kinds[kind];
    return k.hit_by_mean_radius ? k.mesh->mean_radius : 0;
}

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
    if (game.lives == 0) {
        level.ship.state = SHIP_DEAD;
        app.game_state = GAME_STATE_GAME_OVER;
        return;
    }
    game.lives -= 1;
    level.ship.state = SHIP_RESPAWNING;
    level.ship.counter = SHIP_RESPAWN_FRAMES;
    Sound_Play(app.snd_life_lost, SOUND_PLAY_ONCE, 0, 0, 0);
}

void Fire_Stinger(int index) {
    const GameEntity& bee = level.bees[index];
    Vector3 bearing;
    Vector3_Set(&bearing, bee.pos.x - level.ship.pos.x, bee.pos.z - level.ship.pos.z, 0);
    Spherical3 s;
    Point_To_Spherical(&bearing, &s);
    float a = s.azimuth * 57.29578f;
    // With the ship exactly at the bee's x and z the bearing is 0/0 and has no value:
    // such a stinger takes the course of bearing 0 (it flies toward +z).
    if (a != a) a = 0;
    float sn = Table_Sin(a);
    float cs = Table_Cos(a);
    GameEntity& stinger = level.stingers[index];
    stinger.pos.x = bee.pos.x + STINGER_OFFSET * sn;
    stinger.pos.y = bee.pos.y - STINGER_DROP;
    stinger.pos.z = bee.pos.z + STINGER_OFFSET * cs;
    stinger.vel.x = STINGER_SPEED * sn;
    stinger.vel.z = STINGER_SPEED * cs;
    stinger.state = 1;
    stinger.counter = STINGER_LIFE;
}

void Update_Bees() {
    float reach = Hit_Radius(KIND_BEE);
    for (int i = 0; i < GAME_BEE_COUNT; i++) {
        GameEntity& bee = level.bees[i];
        if (bee.state != 1) continue;
        Move_Bouncing(&bee);

        if (level.volley_state == 1 && level.forward_shot.state == 1 &&
            Within(level.forward_shot.pos.x, bee.pos.x, reach) &&
            Within(level.forward_shot.pos.y, bee.pos.y, reach) &&
            Within(level.forward_shot.pos.z, bee.pos.z, reach)) {
            level.forward_shot.state = 0;
            level.up_shot.counter = 0;   // the volley ends at its next update
            level.volley_state = -1;
            bee.state = 0;
            game.score += POINTS;
            level.bees_left -= 1;
            Sound_Play(app.snd_score, SOUND_PLAY_ONCE, 0, 0, 0);
            continue;
        }

        // A bee watches the ship (where the previous frame placed it) only while its
        // stinger is idle, and fires on the third frame in a row that it sees it.
        if (level.stingers[i].state != 0) continue;
        if (Within(level.ship.pos.x, bee.pos.x, BEE_WATCH) && Within(level.ship.pos.z, bee.pos.z, BEE_WATCH)) {
            if (bee.track_count <= 2) {
                bee.track[bee.track_count].x = level.ship.pos.x;
                bee.track[bee.track_count].z = level.ship.pos.z;
                bee.track_count += 1;
            }
        } else {
            bee.track_count = 0;
        }
        if (bee.track_count == BEE_TRACK_FRAMES) Fire_Stinger(i);
    }
}

void Test_Stinger_Hit(int index) {
    GameEntity& stinger = level.stingers[index];
    if (level.ship.state != SHIP_ACTIVE) return;
    if (!Within(stinger.pos.x, level.ship.pos.x, SHIP_REACH) ||
        !Within(stinger.pos.y, level.ship.pos.y, SHIP_REACH) ||
        !Within(stinger.pos.z, level.ship.pos.z, SHIP_REACH)) {
        return;
    }
    Lose_Life();
    stinger.state = 0;
    stinger.counter = 0;
    level.bees[index].track_count = 0;
    Hazard_Sound(app.snd_sting);
}

void Test_Ball_Contact(int index) {
    GameEntity& ball = level.balls[index];
    if (level.ship.state != SHIP_ACTIVE) return;
    float reach = Hit_Radius(KIND_BALL) + SHIP_REACH;
    int d = Approx_Distance_2D((int)(ball.pos.x - level.ship.pos.x), (int)(ball.pos.z - level.ship.pos.z));
    if (!(d < reach)) return;
    if (level.ship.pos.y == GAME_GROUND_Y) {
        // On the ground: run over. The ball rolls on.
        Lose_Life();
        Hazard_Sound(app.snd_squash);
    } else if (level.ship.pos.y > GAME_GROUND_Y && level.ship.pos.y < -15 && level.ship.vel.y < 0) {
        // Coming down on it: stomped.
        ball.state = 0;
        game.score += POINTS;
        level.balls_left -= 1;
        Sound_Play(app.snd_score, SOUND_PLAY_ONCE, 0, 0, 0);
    }
}

void Test_Donut_Eaten(int index) {
    GameEntity& donut = level.donuts[index];
    // The ship's state is not looked at: a respawning ship eats at its last position.
    if (level.jump_state != -1) return;
    if (!Within(level.ship.pos.x, donut.pos.x, SHIP_REACH) || !Within(level.ship.pos.z, donut.pos.z, SHIP_REACH)) {
        return;
    }
    donut.state = 0;
    game.donut_count += 1;
    level.donuts_left -= 1;
    Sound_Play(app.snd_donut, SOUND_PLAY_ONCE, 0, 0, 0);
}

namespace {

void Test_Lightning_Strike(int index) {
    const GameEntity& cloud = level.clouds[index];
    if (level.ship.state != SHIP_ACTIVE) return;
    if (cloud.counter < 0 || cloud.counter > GAME_LIGHTNING_LAST_PHASE) return;
    // Height is ignored: the bolt reaches the ground.
    if (!Within(level.ship.pos.x, cloud.pos.x, SHIP_REACH) || !Within(level.ship.pos.z, cloud.pos.z, SHIP_REACH)) {
        return;
    }
    Lose_Life();
    Hazard_Sound(app.snd_thunder);
}

void Test_Cloud_Shot(int index) {
    GameEntity& cloud = level.clouds[index];
    float r = Hit_Radius(KIND_CLOUD);
    if (level.volley_state != 1 || level.up_shot.state != 1) return;
    if (!(cloud.pos.y - r <= level.up_shot.pos.y && level.up_shot.pos.y <= cloud.pos.y + r + 15)) return;
    if (!Within(level.up_shot.pos.x, cloud.pos.x, r) || !Within(level.up_shot.pos.z, cloud.pos.z, r)) return;
    level.up_shot.state = 0;
    level.up_shot.counter = 0;
    level.volley_state = -1;
    cloud.state = 0;
    game.score += POINTS;
    level.clouds_left -= 1;
    Sound_Play(app.snd_score, SOUND_PLAY_ONCE, 0, 0, 0);
}

}  // namespace

void Test_Cloud_Hits(int index) {
    Test_Lightning_Strike(index);
    Test_Cloud_Shot(index);
}

int Level_Is_Won() {
    if (level.ship.state != SHIP_ACTIVE) return 0;
    for (const EntityKind& kind : entity_kinds) {
        if (kind.left && *kind.left > 0) return 0;
    }
    return 1;
}
