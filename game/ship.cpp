// The ship: steering the camera over the ground, the ship model riding ahead of it,
// the jump, the volley of two bullets, and the respawn count-down.
#include "game/game.h"

#include <string.h>

#include "input/input.h"
#include "sound/sound.h"

GameEntity ship;
GameEntity up_shot;
GameEntity forward_shot;
float ship_speed = 0;
float yaw_lead = 0;
int jump_state = -1;
int volley_state = -1;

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
    if (!Key_Down(DIK_LCONTROL)) return;
    action_count += 1;
    if (action_count > GAME_DEBOUNCE_LIMIT && jump_state == -1 &&
        (!needs_active_ship || ship.state == SHIP_ACTIVE)) {
        action_count = 0;
        jump_state = 1;
        ship.vel.y = JUMP_SPEED;
        ship.pos.y = camera.position.y - SHIP_BELOW;
    }
}

}  // namespace

void Steer_Ship() {
    ship_speed = Key_Down(DIK_SPACE) ? 75.0f : 15.0f;
    if (Key_Down(DIK_UP)) {
        camera.position.x += Table_Sin(camera.angles.y) * ship_speed;
        camera.position.z += Table_Cos(camera.angles.y) * ship_speed;
    }
    if (Key_Down(DIK_DOWN)) {
        camera.position.x -= Table_Sin(camera.angles.y) * ship_speed;
        camera.position.z -= Table_Cos(camera.angles.y) * ship_speed;
    }
    if (Key_Down(DIK_RIGHT)) {
        camera.angles.y += 3;
        yaw_lead += 2;
        if (yaw_lead > 15) yaw_lead = 15;
    }
    if (Key_Down(DIK_LEFT)) {
        camera.angles.y -= 3;
        yaw_lead -= 2;
        if (yaw_lead < -15) yaw_lead = -15;
    } else if (yaw_lead > 0) {
        yaw_lead -= 1;   // relaxes whenever Left is up, also while Right is held
    } else if (yaw_lead < 0) {
        yaw_lead += 1;
    }
}

void Start_Jump() {
    Evaluate_Jump(1);
    Evaluate_Jump(0);   // lets a jump start while respawning; it rises once active
}

void Fire_Volley() {
    if (!Key_Down(DIK_LMENU)) return;
    action_count += 1;
    if (action_count <= GAME_DEBOUNCE_LIMIT || volley_state != -1 || ship.state != SHIP_ACTIVE) {
        return;
    }
    Sound_Play(snd_fire, SOUND_PLAY_ONCE, 0, 0, 0);
    action_count = 0;
    volley_state = 1;
    float a = camera.angles.y + yaw_lead;
    float c = Table_Cos(a);
    float s = Table_Sin(a);
    // From where the previous frame placed the ship.
    up_shot.pos.x = ship.pos.x + SHOT_OFFSET * s;
    up_shot.pos.y = ship.pos.y + SHOT_OFFSET;
    up_shot.pos.z = ship.pos.z + SHOT_OFFSET * c;
    forward_shot.pos.x = ship.pos.x;
    forward_shot.pos.y = ship.pos.y + SHOT_OFFSET;
    forward_shot.pos.z = ship.pos.z;
    up_shot.vel.y = SHOT_SPEED;
    forward_shot.vel.x = SHOT_SPEED * s;
    forward_shot.vel.z = SHOT_SPEED * c;
    up_shot.state = 1;
    forward_shot.state = 1;
    up_shot.counter = VOLLEY_FRAMES;
}

void Update_Shots() {
    if (up_shot.state != 1) return;
    up_shot.counter -= 1;
    if (up_shot.counter > 0) {
        up_shot.pos.y += up_shot.vel.y;
        forward_shot.pos.z += forward_shot.vel.z;
        forward_shot.pos.x += forward_shot.vel.x;
    } else {
        up_shot.state = 0;
        forward_shot.state = 0;
        up_shot.counter = 0;
        volley_state = -1;
    }
}

void Count_Down_Respawn() {
    if (ship.state != SHIP_RESPAWNING) return;
    ship.counter -= 1;
    if (ship.counter == 0) ship.state = SHIP_ACTIVE;
}

void Submit_Ship() {
    if (ship.state != SHIP_ACTIVE) return;
    float h = camera.angles.y;
    Reset_Mesh(&ship_mesh);
    ship.pos.x = camera.position.x + Table_Sin(h) * SHIP_AHEAD;
    ship.pos.z = camera.position.z + Table_Cos(h) * SHIP_AHEAD;
    if (jump_state == 1) {
        ship.pos.y += ship.vel.y;
        ship.vel.y += GRAVITY;
        if (ship.pos.y <= -30) {
            jump_state = -1;
            ship.vel.y = 0;
            ship.pos.y = -30;
        }
    } else {
        ship.pos.y = camera.position.y - SHIP_BELOW;
    }
    ship_mesh.position.x = ship.pos.x;
    ship_mesh.position.y = ship.pos.y;
    ship_mesh.position.z = ship.pos.z;
    Matrix4x4 rotation;
    Build_Euler_Rotation(0, h + yaw_lead, 0, &rotation);
    Transform_Mesh(&ship_mesh, &rotation, VERTS_MODEL_TO_WORK, 1);
    Mesh_To_World(&ship_mesh, VERTS_WORK);
    Render_List_Add_Mesh(&render_list, &ship_mesh, 0, 0);   // never culled
}

void Submit_Shots() {
    if (up_shot.state != 1) return;
    // Both bullets ride on the up shot's life, whatever the forward shot's state.
    const GameEntity* shots[2] = {&up_shot, &forward_shot};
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
    memset(&ship, 0, sizeof ship);
    ship.state = SHIP_RESPAWNING;
    ship.counter = SHIP_RESPAWN_FRAMES;
    jump_state = -1;
}

void Reset_Shots() {
    memset(&up_shot, 0, sizeof up_shot);
    memset(&forward_shot, 0, sizeof forward_shot);
    up_shot.vel.y = SHOT_SPEED;
    volley_state = -1;
}
