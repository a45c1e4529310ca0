// The world's entities: the fixed tables of balls, bees, stingers, clouds and donuts,
// their placement at random, their bouncing motion, their heading, and how each
// family's one mesh is re-placed into the render list per member; plus the field of
// ground markers, which has no records at all.
#include "game/game.h"

#include <stdlib.h>
#include <string.h>

#include "display/display.h"

GameEntity balls[GAME_BALL_COUNT];
GameEntity bees[GAME_BEE_COUNT];
GameEntity stingers[GAME_BEE_COUNT];
GameEntity clouds[GAME_CLOUD_COUNT];
GameEntity donuts[GAME_DONUT_COUNT];
int lightning_cloud = 0;

namespace {

const int CULL_ALL = CULL_TEST_X | CULL_TEST_Y | CULL_TEST_Z;

const float BEE_HEIGHT = 40;
const float CLOUD_HEIGHT = 160;
const int CLOUD_PHASES = 100;   // lightning phase runs 99 ... 0
const int LIGHTNING_LAST_PHASE = 6;
const float STINGER_FLOOR = -30;

const unsigned MARKER_SEED = 13;   // the same jitter every frame: the markers stand still

// Random coordinate -4000 ... 4000 and speed component -10 ... 10.
float Random_Coordinate() { return (float)(rand() % 8001 - 4000); }
float Random_Speed() { return (float)(rand() % 21 - 10); }

// Places one member: turned families rotate into the work list first; the hit tests
// that follow a submission run whether or not the member was culled.
void Submit_Member(MeshObject* mesh, const GameEntity* member, int turned) {
    Reset_Mesh(mesh);
    if (turned) {
        Matrix4x4 rotation;
        Build_Euler_Rotation(member->rot.x, member->rot.y, member->rot.z, &rotation);
        Transform_Mesh(mesh, &rotation, VERTS_MODEL_TO_WORK, 1);
    }
    mesh->position.x = member->pos.x;
    mesh->position.y = member->pos.y;
    mesh->position.z = member->pos.z;
    if (Cull_Mesh(mesh, &camera, CULL_ALL) == 0) {
        Mesh_To_World(mesh, turned ? VERTS_WORK : VERTS_MODEL_TO_WORK);
        Render_List_Add_Mesh(&render_list, mesh, 0, 0);
    }
}

}  // namespace

void Place_Balls() {
    for (GameEntity& ball : balls) {
        memset(&ball, 0, sizeof ball);
        ball.state = 1;
        ball.pos.x = Random_Coordinate();
        ball.pos.y = 0;
        ball.pos.z = Random_Coordinate();
        ball.vel.x = Random_Speed();
        ball.vel.z = Random_Speed();
        ball.vel.y = 0;
        Entity_Yaw_From_Velocity(&ball);
    }
}

void Place_Bees() {
    for (GameEntity& bee : bees) {
        memset(&bee, 0, sizeof bee);
        bee.state = 1;
        bee.track_count = 0;
        bee.pos.x = Random_Coordinate();
        bee.pos.y = BEE_HEIGHT;
        bee.pos.z = Random_Coordinate();
        bee.vel.x = Random_Speed();
        bee.vel.z = Random_Speed();
        bee.vel.y = 0;
        Entity_Yaw_From_Velocity(&bee);
    }
}

void Place_Clouds() {
    for (GameEntity& cloud : clouds) {
        memset(&cloud, 0, sizeof cloud);
        cloud.state = 1;
        cloud.pos.x = Random_Coordinate();
        cloud.pos.y = CLOUD_HEIGHT;
        cloud.pos.z = Random_Coordinate();
        cloud.vel.x = Random_Speed();
        cloud.vel.z = Random_Speed();
        cloud.vel.y = 0;
        cloud.counter = rand() % CLOUD_PHASES;
        Entity_Yaw_From_Velocity(&cloud);
    }
}

void Place_Donuts() {
    for (GameEntity& donut : donuts) {
        memset(&donut, 0, sizeof donut);
        donut.state = 1;
        donut.pos.x = Random_Coordinate();
        donut.pos.y = 0;
        donut.pos.z = Random_Coordinate();
    }
}

void Reset_Stingers() {
    for (GameEntity& stinger : stingers) {
        stinger.state = 0;
        stinger.counter = 0;
        stinger.pos.x = stinger.pos.y = stinger.pos.z = 0;
        stinger.vel.x = 0;
        stinger.vel.y = -1;   // kept for the whole game: firing sets only x and z
        stinger.vel.z = 0;
    }
}

// The one-argument arc tangent cannot tell a velocity from its opposite; with no
// velocity at all the yaw is not a number, which the rotation builder treats as none.
void Entity_Yaw_From_Velocity(GameEntity* entity) {
    Vector3 p;
    Vector3_Set(&p, -entity->vel.x, -entity->vel.z, 0);
    Spherical3 s;
    Point_To_Spherical(&p, &s);
    float yaw = s.azimuth * 57.29578f;
    if (yaw < 0) yaw += 360;
    entity->rot.y = yaw;
}

void Move_Bouncing(GameEntity* entity) {
    entity->pos.x += entity->vel.x;
    entity->pos.z += entity->vel.z;
    int turned = 0;
    if (entity->pos.x > WORLD_LIMIT || entity->pos.x < -WORLD_LIMIT) {
        entity->vel.x = -entity->vel.x;
        turned = 1;
    }
    if (entity->pos.z > WORLD_LIMIT || entity->pos.z < -WORLD_LIMIT) {
        entity->vel.z = -entity->vel.z;
        turned = 1;
    }
    // Not clamped: the member walks back in over the next frame.
    if (turned) Entity_Yaw_From_Velocity(entity);
}

void Move_Balls() {
    for (GameEntity& ball : balls) {
        if (ball.state == 1) Move_Bouncing(&ball);
    }
}

void Move_Clouds() {
    for (GameEntity& cloud : clouds) {
        if (cloud.state != 1) continue;
        cloud.counter -= 1;
        if (cloud.counter < 0) cloud.counter = CLOUD_PHASES - 1;
        Move_Bouncing(&cloud);
    }
}

void Move_Stingers() {
    for (int i = 0; i < GAME_BEE_COUNT; i++) {
        GameEntity& stinger = stingers[i];
        if (stinger.state != 1) continue;
        stinger.pos.x += stinger.vel.x;
        stinger.pos.z += stinger.vel.z;
        stinger.pos.y += stinger.vel.y;
        stinger.counter -= 1;
        if (stinger.counter == 0 || stinger.pos.y < STINGER_FLOOR) {
            stinger.state = 0;
            bees[i].track_count = 0;   // its bee watches the ship again
        }
    }
}

void Submit_Bees() {
    for (const GameEntity& bee : bees) {
        if (bee.state == 1) Submit_Member(&bee_mesh, &bee, 1);
    }
}

void Submit_Stingers() {
    for (int i = 0; i < GAME_BEE_COUNT; i++) {
        if (stingers[i].state != 1 || stingers[i].pos.y < STINGER_FLOOR) continue;
        Submit_Member(&stinger_mesh, &stingers[i], 0);
        Test_Stinger_Hit(i);
    }
}

void Submit_Balls() {
    float reach = ball_mesh.mean_radius + 46;
    for (int i = 0; i < GAME_BALL_COUNT; i++) {
        if (balls[i].state != 1) continue;
        Submit_Member(&ball_mesh, &balls[i], 1);
        Test_Ball_Contact(i, reach);
    }
}

void Submit_Donuts() {
    for (int i = 0; i < GAME_DONUT_COUNT; i++) {
        if (donuts[i].state != 1) continue;
        Submit_Member(&donut_mesh, &donuts[i], 0);
        Test_Donut_Eaten(i);
    }
}

void Submit_Clouds() {
    for (int i = 0; i < GAME_CLOUD_COUNT; i++) {
        if (clouds[i].state != 1) continue;
        if (clouds[i].counter >= 0 && clouds[i].counter <= LIGHTNING_LAST_PHASE) {
            lightning_cloud = i;
            Submit_Lightning();
        }
        Submit_Member(&cloud_mesh, &clouds[i], 1);
        Test_Lightning_Strike(i);
        Test_Cloud_Shot(i);
    }
}

void Submit_Lightning() {
    // The bolt stands on the ground under its cloud, turned as the cloud is.
    GameEntity bolt = clouds[lightning_cloud];
    bolt.pos.y = 0;
    Submit_Member(&lightning_mesh, &bolt, 1);
}

void Submit_Markers() {
    Game_Seed(MARKER_SEED);
    for (int i = 0; i < GAME_MARKER_ROWS; i++) {
        for (int j = 0; j < GAME_MARKER_ROWS; j++) {
            Reset_Mesh(&marker_mesh);
            // x is drawn before z.
            int jitter_x = rand() % 201;
            marker_mesh.position.x = (float)(jitter_x + 300 * i - 4100);
            marker_mesh.position.y = marker_mesh.bound_radius;
            int jitter_z = rand() % 201;
            marker_mesh.position.z = (float)(jitter_z + 300 * j - 4100);
            if (Cull_Mesh(&marker_mesh, &camera, CULL_ALL) == 0) {
                Mesh_To_World(&marker_mesh, VERTS_MODEL_TO_WORK);
                Render_List_Add_Mesh(&render_list, &marker_mesh, 0, 0);
            }
        }
    }
    // Later draws depend on the frame's start time again.
    Game_Seed(frame_start_ms);
}
