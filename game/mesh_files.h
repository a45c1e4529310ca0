// The game's mesh files: each one's path (exactly as the log names it), the loader that
// reads it and the scale the game loads it with. The entity kinds (game/entities.cpp)
// load them so, and the asset generator (tools/make_assets.cpp) writes each mesh at the
// inverse of its scale, so that it comes out of the loader at its size in the world.
// Plain data with no other header, so that the generator compiles on its own.
#pragma once

enum { MESH_LOADER_PLG = 0, MESH_LOADER_COB = 1 };

struct MeshFile {
    const char* path;
    int loader;   // MESH_LOADER_*
    float scale_x, scale_y, scale_z;
};

constexpr MeshFile MESH_FILE_SHIP = {"VEKmesh/tank2.PLG", MESH_LOADER_PLG, 0.75f, 0.75f, 0.75f};
constexpr MeshFile MESH_FILE_MARKER = {"VEKmesh/marker1.PLG", MESH_LOADER_PLG, 3, 3, 3};
constexpr MeshFile MESH_FILE_BEE = {"VEKmesh/bee.PLG", MESH_LOADER_PLG, 3, 3, 3};
constexpr MeshFile MESH_FILE_BALL = {"VEKmesh/ball.COB", MESH_LOADER_COB, 8, 4, 4};
constexpr MeshFile MESH_FILE_DONUT = {"VEKmesh/donut.COB", MESH_LOADER_COB, 2, 2, 2};
constexpr MeshFile MESH_FILE_CLOUD = {"VEKmesh/cloud.COB", MESH_LOADER_COB, 60, 24, 24};
constexpr MeshFile MESH_FILE_LIGHTNING = {"VEKmesh/lightning.PLG", MESH_LOADER_PLG, 3, 13, 3};
constexpr MeshFile MESH_FILE_BULLET = {"VEKmesh/bullet.COB", MESH_LOADER_COB, 1, 1, 1};
constexpr MeshFile MESH_FILE_STINGER = {"VEKmesh/stinger.COB", MESH_LOADER_COB, 2, 2, 2};
