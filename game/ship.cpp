// The ship: steering the camera over the ground, the ship model riding ahead of it,
// the jump, the volley of two bullets, and the respawn count-down.
#include "game/game.h"

#include <string.h>

#include "input/input.h"
#include "sound/sound.h"


namespace {

// The ship model rides this far ahead of the camera and this far below it.
const float SHIP_AHEAD = 300;
const float SHIP_BELOW = 70;

const float JUMP_SPEED = 4;
const float GRAVITY = -0.2f;

const float SHOT_OFFSET = 60;    // the up shot starts this far ahead, both this far up
const float SHOT_SPEED = 15;
const int VOLLEY_FRAMES = 10;

inline int Key_Down(int code) { return key_state[code] != 0; }

// One evaluation of the jump key; the first of a frame also needs the ship active.
void Evaluate_Jump(int needs_active_ship) {
    if (!Key_Down(KEY_LCTRL)) return;
    app.action_count += 1;
    if (app.action_count > GAME_DEBOUNCE_LIMIT && level.jump_state == -1 &&
        (!needs_active_ship || level.ship.state == SHIP_ACTIVE)) {
        app.action_count = 0;
        level.jump_state = 1;
        level.ship.vel.y = JUMP_SPEED;
        level.ship.pos.y = camera.position.y - SHIP_BELOW;
    }
}

}  // namespace

void Steer_Ship() {
    app.ship_speed = Key_Down(KEY_SPACE) ? 75.0f : 15.0f;
    if (Key_Down(KEY_UP)) {
        camera.position.x += Table_Sin(camera.angles.y) * app.ship_speed;
        camera.position.z += Table_Cos(camera.angles.y) * app.ship_speed;
    }
    if (Key_Down(KEY_DOWN)) {
        camera.position.x -= Table_Sin(camera.angles.y) * app.ship_speed;
        camera.position.z -= Table_Cos(camera.angles.y) * app.ship_speed;
    }
    if (Key_Down(KEY_RIGHT)) {
        camera.angles.y += 3;
        app.yaw_lead += 2;
        if (app.yaw_lead > 15) app.yaw_lead = 15;
    }
    if (Key_Down(KEY_LEFT)) {
        camera.angles.y -= 3;
        app.yaw_lead -= 2;
        if (app.yaw_lead < -15) app.yaw_lead = -15;
    } else if (app.yaw_lead > 0) {
        app.yaw_lead -= 1;   // relaxes whenever Left is up, also while Right is held
    } else if (app.yaw_lead < 0) {
        app.yaw_lead += 1;
    }
}

void Start_Jump() {
    Evaluate_Jump(1);
    Evaluate_Jump(0);   // lets a jump start while respawning; it rises once active
}

void Fire_Volley() {
    if (!Key_Down(KEY_LALT)) return;
    app.action_count += 1;
    if (app.action_count <= GAME_DEBOUNCE_LIMIT || level.volley_state != -1 || level.ship.state != SHIP_ACTIVE) {
        return;
    }
    Sound_Play(app.snd_fire, SOUND_PLAY_ONCE, 0, 0, 0);
    app.action_count = 0;
    level.volley_state = 1;
    float a = camera.angles.y + app.yaw_lead;
    float c = Table_Cos(a);
    float s = Table_Sin(a);
    // From where the previous frame placed the ship.
    level.up_shot.pos.x = level.ship.pos.x + SHOT_OFFSET * s;
    level.up_shot.pos.y = level.ship.pos.y + SHOT_OFFSET;
    level.up_shot.pos.z = level.ship.pos.z + SHOT_OFFSET * c;
    level.forward_shot.pos.x = level.ship.pos.x;
    level.forward_shot.pos.y = level.ship.pos.y + SHOT_OFFSET;
    level.forward_shot.pos.z = level.ship.pos.z;
    level.up_shot.vel.y = SHOT_SPEED;
    level.forward_shot.vel.x = SHOT_SPEED * s;
    level.forward_shot.vel.z = SHOT_SPEED * c;
    level.up_shot.state = 1;
    level.forward_shot.state = 1;
    level.up_shot.counter = VOLLEY_FRAMES;
}

void Update_Shots() {
    if (level.up_shot.state != 1) return;
    level.up_shot.counter -= 1;
    if (level.up_shot.counter > 0) {
        level.up_shot.pos.y += level.up_shot.vel.y;
        level.forward_shot.pos.z += level.forward_shot.vel.z;
        level.forward_shot.pos.x += level.forward_shot.vel.x;
    } else {
        level.up_shot.state = 0;
        level.forward_shot.state = 0;
        level.up_shot.counter = 0;
        level.volley_state = -1;
    }
}

void Count_Down_Respawn() {
    if (level.ship.state != SHIP_RESPAWNING) return;
    level.ship.counter -= 1;
    if (level.ship.counter == 0) level.ship.state = SHIP_ACTIVE;
}

void Submit_Ship() {
    if (level.ship.state != SHIP_ACTIVE) return;
    float h = camera.angles.y;
    Reset_Mesh(&ship_mesh);
    level.ship.pos.x = camera.position.x + Table_Sin(h) * SHIP_AHEAD;
    level.ship.pos.z = camera.position.z + Table_Cos(h) * SHIP_AHEAD;
    if (level.jump_state == 1) {
        level.ship.pos.y += level.ship.vel.y;
        level.ship.vel.y += GRAVITY;
        if (level.ship.pos.y <= GAME_GROUND_Y) {
            level.jump_state = -1;
            level.ship.vel.y = 0;
            level.ship.pos.y = GAME_GROUND_Y;
        }
    } else {
        level.ship.pos.y = camera.position.y - SHIP_BELOW;
    }
    ship_mesh.position.x = level.ship.pos.x;
    ship_mesh.position.y = level.ship.pos.y;
    ship_mesh.position.z = level.ship.pos.z;
    Matrix4x4 rotation;
    Build_Euler_Rotation(0, h + app.yaw_lead, 0, &rotation);
    Transform_Mesh(&ship_mesh, &rotation, VERTS_MODEL_TO_WORK, 1);
    Mesh_To_World(&ship_mesh, VERTS_WORK);
    Render_List_Add_Mesh(&render_list, &ship_mesh, 0, 0);   // never culled
}

void Submit_Shots() {
    if (level.up_shot.state != 1) return;
    // Both bullets ride on the up shot's life, whatever the forward shot's state.
    const GameEntity* shots[2] = {&level.up_shot, &level.forward_shot};
    for (const GameEntity* shot : shots) {
        Reset_Mesh(&bullet_mesh);
        bullet_mesh.position.x = shot->pos.x;
        bullet_mesh.position.y = shot->pos.y;
        bullet_mesh.position.z = shot->pos.z;
        if (Cull_Mesh(&bullet_mesh, &camera, CULL_TEST_X | CULL_TEST_Y | CULL_TEST_Z) == 0) {
            Mesh_To_World(&bullet_mesh, VERTS_MODEL_TO_WORK);
            Render_List_Add_Mesh(&render_list, &bullet_mesh, 0, 0);
        }
    }
}

void Reset_Ship() {
    memset(&level.ship, 0, sizeof level.ship);
    level.ship.state = SHIP_RESPAWNING;
    level.ship.counter = SHIP_RESPAWN_FRAMES;
    level.jump_state = -1;
}

void Reset_Shots() {
    memset(&level.up_shot, 0, sizeof level.up_shot);
    memset(&level.forward_shot, 0, sizeof level.forward_shot);
    level.up_shot.vel.y = SHOT_SPEED;
    level.volley_state = -1;
}
