// 3D pipeline: the scene records that carry geometry from the loaders to the
// rasterisers, the camera, placing and culling meshes, the render list with its
// stages (back faces, camera transform, projection, screen mapping), the depth sort
// and drawing the render list.
//
// Owns no globals: the game holds the one Camera, the one RenderList and its
// MeshObjects as static records. Nothing here allocates.
//
// Per-frame order: Render_List_Reset; Camera_Build_Euler_Matrix; per entity
// Reset_Mesh / Build_Euler_Rotation / Transform_Mesh / Cull_Mesh / Mesh_To_World /
// Render_List_Add_Mesh; Render_List_Mark_Back_Faces; lighting (models/);
// Render_List_To_Camera; Render_List_Sort; Render_List_Project; Render_List_To_Screen;
// Render_List_Draw_Solid or Render_List_Draw_Wire inside the back-buffer lock.
#pragma once
#include <stdint.h>
#include "math/mathlib.h"

// ---- Scene records -------------------------------------------------------------
enum {
    MESH_MAX_VERTS = 1024,
    MESH_MAX_POLYS = 1024,
    RENDER_LIST_MAX_POLYS = 32768
};

enum {
    MESH_ACTIVE = 0x1,
    MESH_VISIBLE = 0x2,
    MESH_CULLED = 0x4
};

enum {
    POLY_STATE_ACTIVE = 0x1,
    POLY_STATE_CLIPPED = 0x2,
    POLY_STATE_BACKFACE = 0x4
};

// A render polygon takes part in a stage after insertion (transform, lighting,
// projection, drawing) only when it is active and neither clipped nor a back face.
// Render_List_Project is the one stage that sets POLY_STATE_CLIPPED: it marks a
// polygon with a vertex at or behind the eye, which no later stage may convert.
static inline int Poly_Is_Eligible(int state)
{
    return (state & (POLY_STATE_ACTIVE | POLY_STATE_CLIPPED | POLY_STATE_BACKFACE))
           == POLY_STATE_ACTIVE;
}

// After a depth sort order[] visits the pool in no useful order, so the stages that
// run after it (projection, screen mapping, drawing) ask for the polygon this many
// entries ahead while they work on the current one.
enum { RENDER_LIST_PREFETCH = 8 };

enum {
    POLY_ATTR_TWO_SIDED = 0x1,
    POLY_ATTR_COLOR_8BIT = 0x4,
    POLY_ATTR_COLOR_RGB16 = 0x8,
    POLY_ATTR_SHADE_PURE = 0x20,
    POLY_ATTR_SHADE_FLAT = 0x40,
    POLY_ATTR_SHADE_GOURAUD = 0x80,
    POLY_ATTR_SHADE_PHONG = 0x100,
    POLY_ATTR_SHADE_TEXTURE = 0x200
};

struct MeshPoly {
    int state;
    int attr;
    uint32_t color;          // low 16 bits: the colour; high 16 bits: an optional pre-lit colour
    Vector4* verts;          // the list vert_indices select from (the owner's model_verts)
    int vert_indices[3];
};

struct MeshObject {
    int id;
    char name[64];
    int state;
    int attr;
    float mean_radius;
    float bound_radius;
    Vector4 position;
    Vector4 orientation;
    Vector4 axis_x, axis_y, axis_z;
    int vertex_count;
    Vector4 model_verts[MESH_MAX_VERTS];
    Vector4 work_verts[MESH_MAX_VERTS];
    int poly_count;
    MeshPoly polys[MESH_MAX_POLYS];
};

// Laid out for the stages: what every stage after insertion reads and writes (state,
// attr, color and the working vertices, 60 bytes) fills the record's first cache line;
// the copies kept as inserted and the links, which no stage reads, fill the second.
struct alignas(64) RenderPoly {
    int state;
    int attr;
    uint32_t color;
    Vector4 verts[3];
    Vector4 src_verts[3];
    // The pool entries inserted after and before this one. The k-th insertion always
    // fills pool[k], so these are the pool's neighbours, set once by
    // Render_List_Commit and never rewritten: next of pool[k] is pool[k + 1] (null for
    // the last slot), prev is pool[k - 1] (null for pool[0]). Entries at and beyond
    // poly_count are not in use, whatever a link names.
    RenderPoly* next;
    RenderPoly* prev;
};

struct RenderList {
    int state;
    int attr;
    RenderPoly* order[RENDER_LIST_MAX_POLYS];
    RenderPoly pool[RENDER_LIST_MAX_POLYS];
    int poly_count;
};

// ---- Camera --------------------------------------------------------------------
enum {
    EULER_XYZ = 0,
    EULER_YXZ = 1,
    EULER_XZY = 2,
    EULER_YZX = 3,
    EULER_ZYX = 4,
    EULER_ZXY = 5
};

struct Camera {
    int state;
    int attr;
    Vector4 position;
    Vector4 angles;
    Vector4 axis_u, axis_v, axis_n;
    Vector4 target;
    float view_distance;
    float fov;
    float near_z;
    float far_z;
    Plane3 clip_right, clip_left, clip_top, clip_bottom;
    float plane_width;
    float plane_height;
    float screen_width;
    float screen_height;
    float screen_center_x;
    float screen_center_y;
    float aspect;
    Matrix4x4 world_to_camera;
    Matrix4x4 camera_to_perspective;
    Matrix4x4 perspective_to_screen;
};

void Camera_Init(Camera* cam, int attr, const Vector4* position, const Vector4* angles,
                 const Vector4* target, float near_z, float far_z, float fov,
                 float screen_width, float screen_height);
void Camera_Build_Euler_Matrix(Camera* cam, int order);

// ---- Placement, transform and culling ------------------------------------------
enum {
    VERTS_MODEL = 0,
    VERTS_WORK = 1,
    VERTS_MODEL_TO_WORK = 2
};

enum {
    CULL_TEST_X = 1,
    CULL_TEST_Y = 2,
    CULL_TEST_Z = 4
};

void Build_Euler_Rotation(float ax, float ay, float az, Matrix4x4* m);
void Transform_Mesh(MeshObject* obj, const Matrix4x4* m, int selector, int rotate_axes);
void Mesh_To_World(MeshObject* obj, int selector);
int Cull_Mesh(MeshObject* obj, const Camera* cam, int tests);
void Reset_Mesh(MeshObject* obj);

// ---- Render list and projection ------------------------------------------------
void Render_List_Reset(RenderList* list);
// Touches every page of the list and of the depth sort's scratch space once (start-up
// calls it), so that no frame of a long run faults in memory when its scene grows.
// Empties the list and links the pool entries to their neighbours.
void Render_List_Commit(RenderList* list);
int Render_List_Add_Poly(RenderList* list, const MeshPoly* poly);
int Render_List_Add_Mesh(RenderList* list, MeshObject* obj, int use_model_verts, int prelit);
void Render_List_Mark_Back_Faces(RenderList* list, const Camera* cam);
void Render_List_To_Camera(RenderList* list, const Camera* cam);
void Render_List_Project(RenderList* list, const Camera* cam);
void Render_List_To_Screen(RenderList* list, const Camera* cam);

// ---- Depth sort ----------------------------------------------------------------
enum {
    SORT_MEAN_Z = 0,
    SORT_MIN_Z = 1,
    SORT_MAX_Z = 2
};

void Render_List_Sort(RenderList* list, int mode);
int Compare_Mean_Z(const void* a, const void* b);
int Compare_Min_Z(const void* a, const void* b);
int Compare_Max_Z(const void* a, const void* b);

// ---- Drawing -------------------------------------------------------------------
void Render_List_Draw_Wire(const RenderList* list, uint16_t* pixels, int pitch);
void Render_List_Draw_Solid(const RenderList* list, uint16_t* pixels, int pitch);
