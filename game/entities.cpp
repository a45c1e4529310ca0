// The world's entities: the table of entity kinds, the placement of a kind's members at
// random, their bouncing motion, their heading, and how each kind's one mesh is
// re-placed into the render list per member; plus the field of ground markers, which has
// no records at all.
#include "game/game.h"

#include <stdlib.h>
#include <string.h>

#include "display/display.h"

namespace {

const int CULL_ALL = CULL_TEST_X | CULL_TEST_Y | CULL_TEST_Z;


const unsigned MARKER_SEED = 13;   // the same jitter every frame: the markers stand still
// The markers' jitter (x, z), drawn from MARKER_SEED at the first frame.
int marker_jitter[GAME_MARKER_ROWS * GAME_MARKER_ROWS][2];
int marker_jitter_known;

// Random coordinate -4000 ... 4000 and speed component -10 ... 10.
float Random_Coordinate() { return (float)(rand() % 8001 - 4000); }
float Random_Speed() { return (float)(rand() % 21 - 10); }

// A cloud in its lightning phases throws its bolt down before the cloud is drawn.
void Cloud_Lightning(int index) {
    const GameEntity& cloud = level.clouds[index];
    if (cloud.counter >= 0 && cloud.counter <= GAME_LIGHTNING_LAST_PHASE) {
        level.lightning_cloud = index;
        Submit_Lightning();
    }
}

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

// A stinger below the ground line is not drawn (it ends in its next move).
int Stinger_Drawn(const GameEntity& stinger) { return stinger.pos.y >= GAME_GROUND_Y; }

}  // namespace

// The kinds in the order start-up loads their meshes. Placement order (which fixes the
// random draws), drawing order and motion are the running frame's and Game_Reset's.
const EntityKind entity_kinds[KIND_COUNT] = {
    // name, mesh file (its path, loader and scale), mesh,
    //   members, count, counter of the level's targets and its place in the trace,
    //   height, moves, lightning phases, turned, drawn?, before, after, hit by mean radius,
    //   trace key and fields, trace order
    {"ship", MESH_FILE_SHIP, &ship_mesh,
     nullptr, 0, nullptr, -1,
     0, 0, 0, 1, nullptr, nullptr, nullptr, 0,
     nullptr, nullptr, -1},
    {"marker", MESH_FILE_MARKER, &marker_mesh,
     nullptr, 0, nullptr, -1,
     0, 0, 0, 0, nullptr, nullptr, nullptr, 0,
     nullptr, nullptr, -1},
    {"bee", MESH_FILE_BEE, &bee_mesh,
     level.bees, GAME_BEE_COUNT, &level.bees_left, 2,
     40, 1, 0, 1, nullptr, nullptr, nullptr, 1,
     "bees", "sxzXZrt", 1},
    {"ball", MESH_FILE_BALL, &ball_mesh,
     level.balls, GAME_BALL_COUNT, &level.balls_left, 1,
     0, 1, 0, 1, nullptr, nullptr, Test_Ball_Contact, 1,
     "balls", "sxzXZr", 0},
    {"donut", MESH_FILE_DONUT, &donut_mesh,
     level.donuts, GAME_DONUT_COUNT, &level.donuts_left, 3,
     0, 0, 0, 0, nullptr, nullptr, Test_Donut_Eaten, 0,
     "donuts", "sxz", 4},
    {"cloud", MESH_FILE_CLOUD, &cloud_mesh,
     level.clouds, GAME_CLOUD_COUNT, &level.clouds_left, 0,
     160, 1, GAME_CLOUD_PHASES, 1, nullptr, Cloud_Lightning, Test_Cloud_Hits, 1,
     "clouds", "scxzXZr", 3},
    {"lightning", MESH_FILE_LIGHTNING, &lightning_mesh,
     nullptr, 0, nullptr, -1,
     0, 0, 0, 1, nullptr, nullptr, nullptr, 0,
     nullptr, nullptr, -1},
    {"bullet", MESH_FILE_BULLET, &bullet_mesh,
     nullptr, 0, nullptr, -1,
     0, 0, 0, 0, nullptr, nullptr, nullptr, 0,
     nullptr, nullptr, -1},
    {"stinger", MESH_FILE_STINGER, &stinger_mesh,
     level.stingers, GAME_BEE_COUNT, nullptr, -1,
     0, 0, 0, 0, Stinger_Drawn, nullptr, Test_Stinger_Hit, 0,
     "stingers", "scxyzXZ", 2},
};

void Place_Kind(int kind_index) {
    const EntityKind& kind = entity_kinds[kind_index];
    for (int i = 0; i < kind.count; i++) {
        GameEntity& member = kind.members[i];
        memset(&member, 0, sizeof member);
        member.state = 1;
        member.pos.x = Random_Coordinate();
        member.pos.y = kind.height;
        member.pos.z = Random_Coordinate();
        if (kind.moves) {
            member.vel.x = Random_Speed();
            member.vel.z = Random_Speed();
        }
        if (kind.phases) member.counter = rand() % kind.phases;
        if (kind.moves) Entity_Yaw_From_Velocity(&member);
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
    for (GameEntity& ball : level.balls) {
        if (ball.state == 1) Move_Bouncing(&ball);
    }
}

void Move_Clouds() {
    for (GameEntity& cloud : level.clouds) {
        if (cloud.state != 1) continue;
        cloud.counter -= 1;
        if (cloud.counter < 0) cloud.counter = GAME_CLOUD_PHASES - 1;
        Move_Bouncing(&cloud);
    }
}

void Move_Stingers() {
    for (int i = 0; i < GAME_BEE_COUNT; i++) {
        GameEntity& stinger = level.stingers[i];
        if (stinger.state != 1) continue;
        stinger.pos.x += stinger.vel.x;
        stinger.pos.z += stinger.vel.z;
        stinger.pos.y += stinger.vel.y;
        stinger.counter -= 1;
        if (stinger.counter == 0 || stinger.pos.y < GAME_GROUND_Y) {
            stinger.state = 0;
            level.bees[i].track_count = 0;   // its bee watches the ship again
        }
    }
}

void Submit_Kind(int kind_index) {
    const EntityKind& kind = entity_kinds[kind_index];
    for (int i = 0; i < kind.count; i++) {
        const GameEntity& member = kind.members[i];
        if (member.state != 1 || (kind.drawn && !kind.drawn(member))) continue;
        if (kind.before_drawing) kind.before_drawing(i);
        Submit_Member(kind.mesh, &member, kind.turned);
        if (kind.after_drawing) kind.after_drawing(i);
    }
}

void Submit_Lightning() {
    // The bolt stands on the ground under its cloud, turned as the cloud is.
    GameEntity bolt = level.clouds[level.lightning_cloud];
    bolt.pos.y = 0;
    Submit_Member(&lightning_mesh, &bolt, 1);
}

void Submit_Markers() {
    Game_Seed(MARKER_SEED);
    // The draws after that seed are the same every frame, so they are taken once, in
    // the order the field is walked (x before z), and kept for the process.
    if (!marker_jitter_known) {
        for (int k = 0; k < GAME_MARKER_ROWS * GAME_MARKER_ROWS; k++) {
            marker_jitter[k][0] = rand() % 201;
            marker_jitter[k][1] = rand() % 201;
        }
        marker_jitter_known = 1;
    }
    // The field's steps mark no polygon of the marker mesh (culling marks the mesh,
    // the render list marks its own copies), so the polygons stay as one reset leaves
    // them and each marker after the first only needs the mesh's own mark cleared.
    Reset_Mesh(&marker_mesh);
    for (int i = 0; i < GAME_MARKER_ROWS; i++) {
        for (int j = 0; j < GAME_MARKER_ROWS; j++) {
            marker_mesh.state &= ~MESH_CULLED;
            const int* jitter = marker_jitter[i * GAME_MARKER_ROWS + j];
            marker_mesh.position.x = (float)(jitter[0] + 300 * i - 4100);
            marker_mesh.position.y = marker_mesh.bound_radius;
            marker_mesh.position.z = (float)(jitter[1] + 300 * j - 4100);
            if (Cull_Mesh(&marker_mesh, &camera, CULL_ALL) == 0) {
                Mesh_To_World(&marker_mesh, VERTS_MODEL_TO_WORK);
                Render_List_Add_Mesh(&render_list, &marker_mesh, 0, 0);
            }
        }
    }
    // Later draws depend on the frame's start time again.
    Game_Seed(frame_start_ms);
}
