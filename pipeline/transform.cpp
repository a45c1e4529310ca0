// Moving points between spaces: the per-object rotation, placement and bounding-sphere
// cull, the per-frame reset of an object's flags, and the render list's world-to-camera
// stage. The vertex loops multiply by the matrix inline, with exactly the float
// operations of Vector4_Times_Matrix in the same order, so results stay bit for bit
// those of the math library without a call per vertex.
#include <math.h>
#include "pipeline/pipeline.h"

// out = v x m for a row vector v (all four components). out must not alias v. Each
// sum starts from 0 like the library's, which matters for the sign of a zero result.
static inline void Point_Times_Matrix(const Vector4* v, const Matrix4x4* m, Vector4* out)
{
    float x = v->x, y = v->y, z = v->z, w = v->w;
    out->x = 0.0f + x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0] + w * m->m[3][0];
    out->y = 0.0f + x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1] + w * m->m[3][1];
    out->z = 0.0f + x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2] + w * m->m[3][2];
    out->w = 0.0f + x * m->m[0][3] + y * m->m[1][3] + z * m->m[2][3] + w * m->m[3][3];
}

enum { EULER_BIT_X = 1, EULER_BIT_Y = 2, EULER_BIT_Z = 4 };

void Build_Euler_Rotation(float ax, float ay, float az, Matrix4x4* m)
{
    *m = MATRIX4X4_IDENTITY;

    // Nearly-zero angles build no matrix, so a heading-only entity costs one matrix and
    // no product. (A NaN angle compares false here and is treated as zero.)
    int mask = 0;
    if (fabs((double)ax) > 0.00001) mask |= EULER_BIT_X;
    if (fabs((double)ay) > 0.00001) mask |= EULER_BIT_Y;
    if (fabs((double)az) > 0.00001) mask |= EULER_BIT_Z;
    if (mask == 0)
        return;

    Matrix4x4 rx, ry, rz;
    if (mask & EULER_BIT_X) {
        float c = Table_Cos(ax), s = Table_Sin(ax);
        Matrix4x4_Set(&rx,
                      1.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, c, s, 0.0f,
                      0.0f, -s, c, 0.0f,
                      0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (mask & EULER_BIT_Y) {
        float c = Table_Cos(ay), s = Table_Sin(ay);
        Matrix4x4_Set(&ry,
                      c, 0.0f, -s, 0.0f,
                      0.0f, 1.0f, 0.0f, 0.0f,
                      s, 0.0f, c, 0.0f,
                      0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (mask & EULER_BIT_Z) {
        float c = Table_Cos(az), s = Table_Sin(az);
        Matrix4x4_Set(&rz,
                      c, s, 0.0f, 0.0f,
                      -s, c, 0.0f, 0.0f,
                      0.0f, 0.0f, 1.0f, 0.0f,
                      0.0f, 0.0f, 0.0f, 1.0f);
    }

    // Always in the order Rx, Ry, Rz, leaving out the absent ones.
    Matrix4x4 pair;
    switch (mask) {
    case EULER_BIT_X: *m = rx; break;
    case EULER_BIT_Y: *m = ry; break;
    case EULER_BIT_Z: *m = rz; break;
    case EULER_BIT_X | EULER_BIT_Y: Matrix4x4_Multiply(&rx, &ry, m); break;
    case EULER_BIT_X | EULER_BIT_Z: Matrix4x4_Multiply(&rx, &rz, m); break;
    case EULER_BIT_Y | EULER_BIT_Z: Matrix4x4_Multiply(&ry, &rz, m); break;
    default:
        Matrix4x4_Multiply(&rx, &ry, &pair);
        Matrix4x4_Multiply(&pair, &rz, m);
        break;
    }
}

void Transform_Mesh(MeshObject* obj, const Matrix4x4* m, int selector, int rotate_axes)
{
    const Vector4* src;
    Vector4* dst;
    switch (selector) {
    case VERTS_MODEL: src = obj->model_verts; dst = obj->model_verts; break;
    case VERTS_WORK: src = obj->work_verts; dst = obj->work_verts; break;
    case VERTS_MODEL_TO_WORK: src = obj->model_verts; dst = obj->work_verts; break;
    default: src = 0; dst = 0; break;
    }

    if (src) {
        // The product goes through a temporary, so in-place lists are safe.
        int count = obj->vertex_count;
        if (count > MESH_MAX_VERTS) count = MESH_MAX_VERTS;
        for (int i = 0; i < count; ++i) {
            Vector4 t;
            Point_Times_Matrix(&src[i], m, &t);
            dst[i] = t;
        }
    }

    if (rotate_axes) {
        Vector4 t;
        Point_Times_Matrix(&obj->axis_x, m, &t);
        obj->axis_x = t;
        Point_Times_Matrix(&obj->axis_y, m, &t);
        obj->axis_y = t;
        Point_Times_Matrix(&obj->axis_z, m, &t);
        obj->axis_z = t;
    }
}

void Mesh_To_World(MeshObject* obj, int selector)
{
    // VERTS_MODEL_TO_WORK places the unrotated model and so discards any rotation in
    // work_verts; every other selector moves the rotated work_verts.
    const Vector4* src = selector == VERTS_MODEL_TO_WORK ? obj->model_verts : obj->work_verts;
    Vector4* dst = obj->work_verts;
    float px = obj->position.x, py = obj->position.y, pz = obj->position.z;
    int count = obj->vertex_count;
    if (count > MESH_MAX_VERTS) count = MESH_MAX_VERTS;
    for (int i = 0; i < count; ++i) {
        float x = src[i].x + px;
        float y = src[i].y + py;
        float z = src[i].z + pz;
        dst[i].x = x;
        dst[i].y = y;
        dst[i].z = z;
        dst[i].w = 1.0f;
    }
}

int Cull_Mesh(MeshObject* obj, const Camera* cam, int tests)
{
    Vector4 c;
    Vector4_Times_Matrix(&obj->position, &cam->world_to_camera, &c);
    float r = obj->bound_radius;

    // Z first, then X, then Y; the first test that culls ends the check. The side tests
    // compare the centre with the half-width at the centre's own depth, without
    // correcting the radius for the slant of the planes.
    int culled = 0;
    if (tests & CULL_TEST_Z) {
        if (c.z - r > cam->far_z || c.z + r < cam->near_z)
            culled = 1;
    }
    if (!culled && (tests & CULL_TEST_X)) {
        float k = 0.5f * cam->plane_width * c.z / cam->view_distance;
        if (c.x - r > k || c.x + r < -k)
            culled = 1;
    }
    if (!culled && (tests & CULL_TEST_Y)) {
        float k = 0.5f * cam->plane_height * c.z / cam->view_distance;
        if (c.y - r > k || c.y + r < -k)
            culled = 1;
    }

    if (culled) {
        obj->state |= MESH_CULLED;
        return 1;
    }
    return 0;
}

void Reset_Mesh(MeshObject* obj)
{
    obj->state &= ~MESH_CULLED;
    int count = obj->poly_count;
    if (count > MESH_MAX_POLYS) count = MESH_MAX_POLYS;
    // Written only where a mark is set, so that a mesh with none (the usual case) is
    // only read.
    for (int i = 0; i < count; ++i) {
        MeshPoly* poly = &obj->polys[i];
        int state = poly->state;
        if ((state & POLY_STATE_ACTIVE) && (state & (POLY_STATE_CLIPPED | POLY_STATE_BACKFACE)))
            poly->state = state & ~(POLY_STATE_CLIPPED | POLY_STATE_BACKFACE);
    }
}

void Render_List_To_Camera(RenderList* list, const Camera* cam)
{
    const Matrix4x4* m = &cam->world_to_camera;
    int count = list->poly_count;
    if (count > RENDER_LIST_MAX_POLYS) count = RENDER_LIST_MAX_POLYS;
    for (int i = 0; i < count; ++i) {
        RenderPoly* poly = list->order[i];
        if (!Poly_Is_Eligible(poly->state))
            continue;
        for (int k = 0; k < 3; ++k) {
            Vector4 t;
            Point_Times_Matrix(&poly->verts[k], m, &t);
            poly->verts[k] = t;
        }
    }
}
