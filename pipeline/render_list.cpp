// The render list: emptying it, copying mesh polygons into it, and the polygon stages
// that run on those copies in world and camera space (back-face marking, projection,
// screen mapping). Each stage is one pass over order[] with the arithmetic inline.
#include "pipeline/pipeline.h"

// poly_count as a loop bound that can never index past order[].
static inline int Live_Count(const RenderList* list)
{
    return list->poly_count < RENDER_LIST_MAX_POLYS ? list->poly_count : RENDER_LIST_MAX_POLYS;
}

void Render_List_Reset(RenderList* list)
{
    list->poly_count = 0;
}

int Render_List_Add_Poly(RenderList* list, const MeshPoly* poly)
{
    // The unsigned compare also refuses a corrupt negative count.
    if ((unsigned)list->poly_count >= (unsigned)RENDER_LIST_MAX_POLYS)
        return 0;

    int n = list->poly_count;
    RenderPoly* dst = &list->pool[n];
    list->order[n] = dst;

    dst->state = poly->state;
    dst->attr = poly->attr;
    dst->color = poly->color;
    for (int k = 0; k < 3; ++k) {
        const Vector4* v = &poly->verts[poly->vert_indices[k]];
        dst->verts[k] = *v;
        dst->src_verts[k] = *v;
    }

    list->poly_count = n + 1;
    return 1;
}

int Render_List_Add_Mesh(RenderList* list, MeshObject* obj, int use_model_verts, int prelit)
{
    if (!(obj->state & MESH_ACTIVE) || (obj->state & MESH_CULLED) || !(obj->state & MESH_VISIBLE))
        return 0;

    Vector4* source = use_model_verts ? obj->model_verts : obj->work_verts;
    int count = obj->poly_count;
    if (count > MESH_MAX_POLYS) count = MESH_MAX_POLYS;
    for (int i = 0; i < count; ++i) {
        MeshPoly* poly = &obj->polys[i];
        if (!Poly_Is_Eligible(poly->state))
            continue;

        // The polygon's verts is borrowed for this one insertion and given back.
        Vector4* saved_verts = poly->verts;
        poly->verts = source;

        uint32_t c = poly->color;
        if (prelit == 1)
            poly->color = c >> 16;

        if (!Render_List_Add_Poly(list, poly)) {
            // Nothing was copied, so the polygon gets back its colour word whole.
            poly->color = c;
            poly->verts = saved_verts;
            return 0;
        }

        if (prelit == 1)
            poly->color = c & 0xFFFFu;
        poly->verts = saved_verts;
    }
    return 1;
}

void Render_List_Mark_Back_Faces(RenderList* list, const Camera* cam)
{
    float eye_x = cam->position.x, eye_y = cam->position.y, eye_z = cam->position.z;
    int count = Live_Count(list);
    for (int i = 0; i < count; ++i) {
        RenderPoly* poly = list->order[i];
        if (!Poly_Is_Eligible(poly->state) || (poly->attr & POLY_ATTR_TWO_SIDED))
            continue;

        // n = (Q - P) x (R - P), tested against the vector from P to the eye; the
        // operations are those of Vector4_Between, Vector4_Cross3 and Vector4_Dot3.
        const Vector4* p = &poly->verts[0];
        const Vector4* q = &poly->verts[1];
        const Vector4* r = &poly->verts[2];
        float ux = q->x - p->x, uy = q->y - p->y, uz = q->z - p->z;
        float vx = r->x - p->x, vy = r->y - p->y, vz = r->z - p->z;
        float nx = uy * vz - uz * vy;
        float ny = -(ux * vz - uz * vx);
        float nz = ux * vy - uy * vx;
        float ex = eye_x - p->x, ey = eye_y - p->y, ez = eye_z - p->z;
        float dot = nx * ex + ny * ey + nz * ez;

        // Edge-on (0) counts as facing away. A NaN product compares false: such a
        // polygon stays eligible and is caught by the projection's depth test or the
        // drawing's range test.
        if (dot <= 0.0f)
            poly->state |= POLY_STATE_BACKFACE;
    }
}

// Polygons are not clipped against the near plane: whole objects are culled by their
// bounding spheres, so a kept object can still have vertices at or behind the eye
// (the tall lightning bolt, the large clouds). Dividing by such a depth gives
// infinite or mirrored coordinates, which would be drawn as a wrong triangle across
// the screen or converted to int out of range. So the projection tests the three
// depths, one compare each, and a polygon with any depth that is not > 0 (zero,
// negative or NaN) is marked POLY_STATE_CLIPPED and left in camera coordinates;
// every later stage skips it, and it is not drawn this frame. The mark lives on the
// render copy only, which the next frame's insertions overwrite. Depths that are
// positive but so small that the screen coordinates leave the int range are caught
// by the drawing pass, which range-checks before it converts.
void Render_List_Project(RenderList* list, const Camera* cam)
{
    float d = cam->view_distance;
    float aspect = cam->aspect;
    int count = Live_Count(list);
    for (int i = 0; i < count; ++i) {
        if (i + RENDER_LIST_PREFETCH < count)
            __builtin_prefetch(list->order[i + RENDER_LIST_PREFETCH]->verts, 1);
        RenderPoly* poly = list->order[i];
        if (!Poly_Is_Eligible(poly->state))
            continue;
        Vector4* v = poly->verts;
        if (!(v[0].z > 0.0f) || !(v[1].z > 0.0f) || !(v[2].z > 0.0f)) {
            poly->state |= POLY_STATE_CLIPPED;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            float z = v[k].z;
            v[k].x = d * v[k].x / z;
            v[k].y = d * v[k].y * aspect / z;
        }
    }
}

void Render_List_To_Screen(RenderList* list, const Camera* cam)
{
    int count = Live_Count(list);
    for (int i = 0; i < count; ++i) {
        if (i + RENDER_LIST_PREFETCH < count)
            __builtin_prefetch(list->order[i + RENDER_LIST_PREFETCH]->verts, 1);
        RenderPoly* poly = list->order[i];
        if (!Poly_Is_Eligible(poly->state))
            continue;
        // Screen y grows downward, hence the minus.
        float a = 0.5f * cam->screen_width - 0.5f;
        float b = 0.5f * cam->screen_height - 0.5f;
        Vector4* v = poly->verts;
        for (int k = 0; k < 3; ++k) {
            v[k].x = a + a * v[k].x;
            v[k].y = b - b * v[k].y;
        }
    }
}
