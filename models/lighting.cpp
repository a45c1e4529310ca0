// The per-face lighting pass: once per frame, before the camera transform, every
// visible flat or Gouraud polygon of the render list gets one lit colour computed from
// its own 16-bit colour and the lights of the table. Only the render list's copies
// change; the meshes keep their unlit colours, so every frame is lit afresh.
//
// The vector arithmetic is written out here rather than called: the same single-
// precision operations in the same order as Vector4_Between, Vector4_Cross3,
// Vector4_Dot3 and Vector4_Approx_Length, so the results are bit for bit theirs, but
// without a call per light per polygon.
//
// Degenerate cases, each with a defined outcome:
// - A face whose normal length estimate is 0 (smaller than about half a square unit)
//   has no usable normal: only ambient lights add to it.
// - A point or spot light within a unit of the face's first vertex (distance estimate
//   0), and any light whose divisor (normal length x distance x attenuation) comes
//   out 0, adds nothing to that face.
// - A diffuse term is clamped to 255 before it is added, so a near-zero attenuation
//   cannot carry the unsigned sums round past 2^32 to a dark colour; a term that is
//   NaN (say from a vertex at infinity) adds nothing.
// - Float values go to int only through range-checked conversions.
#include <limits.h>
#include <stdint.h>
#include "display/display.h"
#include "models/models.h"

namespace {

// Approx_Distance3 on the float components, saturating as it does: NaN counts as 0
// and a component of 2^52 units or more as 2^52, all in 64-bit integers, so every
// length comes out as Vector4_Approx_Length gives it and no conversion is out of range.
inline int64_t Length_Fixed(float v) {
    const float limit = 4611686018427387904.0f;   // 2^62 in 22.10 fixed point
    float s = (v < 0 ? -v : v) * 1024.0f;
    if (!(s == s)) return 0;
    if (s >= limit) return (int64_t)1 << 62;
    return (int64_t)s;
}

inline float Approx_Length(float x, float y, float z) {
    int64_t a = Length_Fixed(x), b = Length_Fixed(y), c = Length_Fixed(z), t;
    if (b < a) { t = a; a = b; b = t; }
    if (c < b) { t = b; b = c; c = t; }
    if (b < a) { t = a; a = b; b = t; }
    int64_t d = c + 11 * (b >> 5) + (a >> 2);
    return (float)(d >> 10);
}

// trunc(x) as a colour term: at most 255, NaN adds nothing, and a negative term (only
// a negative attenuation makes one) is added as the unsigned sum would add it.
inline uint32_t Diffuse_Term(float x) {
    if (x >= 255.0f) return 255;
    if (x > -2147483648.0f) return (uint32_t)(int)x;
    if (x != x) return 0;
    return 0x80000000u;
}

// trunc(spot_power) without an out-of-range conversion.
inline int Spot_Exponent(float power) {
    if (power >= 2147483648.0f) return INT_MAX;
    if (power > -2147483648.0f) return (int)power;
    return power != power ? 0 : INT_MIN;
}

struct ActiveLight {
    int kind;   // the one kind bit that applies
    uint32_t ar, ag, ab;     // ambient colour bytes
    uint32_t dr, dg, db;     // diffuse colour bytes
    float px, py, pz;        // position
    float dx, dy, dz;        // direction
    float kc, kl, kq;
    int exponent;
};

// The lights of the table that are on, each reduced to the kind that wins (ambient,
// infinite, point, simple spot, spot: the first set bit in that order); the count.
// *need_normal is set when any of them is not ambient.
int Gather_Active_Lights(const Light* light_table, int num_lights, ActiveLight active[MAX_LIGHTS],
                         int* need_normal) {
    int num_active = 0;
    *need_normal = 0;
    for (int k = 0; k < num_lights; k++) {
        const Light* l = &light_table[k];
        if (!l->state) continue;
        int kind;
        if (l->attr & LIGHT_AMBIENT) kind = LIGHT_AMBIENT;
        else if (l->attr & LIGHT_INFINITE) kind = LIGHT_INFINITE;
        else if (l->attr & LIGHT_POINT) kind = LIGHT_POINT;
        else if (l->attr & LIGHT_SPOT_SIMPLE) kind = LIGHT_SPOT_SIMPLE;
        else if (l->attr & LIGHT_SPOT) kind = LIGHT_SPOT;
        else continue;
        ActiveLight* a = &active[num_active++];
        a->kind = kind;
        a->ar = l->ambient_color.r;
        a->ag = l->ambient_color.g;
        a->ab = l->ambient_color.b;
        a->dr = l->diffuse_color.r;
        a->dg = l->diffuse_color.g;
        a->db = l->diffuse_color.b;
        a->px = l->position.x;
        a->py = l->position.y;
        a->pz = l->position.z;
        a->dx = l->direction.x;
        a->dy = l->direction.y;
        a->dz = l->direction.z;
        a->kc = l->atten_const;
        a->kl = l->atten_linear;
        a->kq = l->atten_quad;
        a->exponent = Spot_Exponent(l->spot_power);
        if (kind != LIGHT_AMBIENT) *need_normal = 1;
    }
    return num_active;
}

// A face's normal n = u x v of its first three vertices, and its length estimate.
struct FaceNormal {
    float x, y, z, length;
};

inline FaceNormal Face_Normal(const Vector4* P0, const Vector4* P1, const Vector4* P2) {
    float ux = P1->x - P0->x, uy = P1->y - P0->y, uz = P1->z - P0->z;
    float vx = P2->x - P0->x, vy = P2->y - P0->y, vz = P2->z - P0->z;
    FaceNormal n;
    n.x = uy * vz - uz * vy;
    n.y = -(ux * vz - uz * vx);
    n.z = ux * vy - uy * vx;
    n.length = Approx_Length(n.x, n.y, n.z);
    return n;
}

// The diffuse intensity that a light other than an ambient one gives the face whose
// first vertex is P0 and whose normal is n: 1 with *intensity set, or 0 when the light
// adds nothing to it. The spot kinds use v x u, which is exactly -n.
inline int Diffuse_Intensity(const ActiveLight* L, const Vector4* P0, const FaceNormal* n,
                             float* intensity) {
    const float nx = n->x, ny = n->y, nz = n->z, nl = n->length;
    if (nl == 0) return 0;
    if (L->kind == LIGHT_INFINITE) {
        float dp = nx * L->dx + ny * L->dy + nz * L->dz;
        if (!(dp > 0)) return 0;
        *intensity = 128 * dp / nl;
    } else if (L->kind == LIGHT_POINT) {
        float lx = L->px - P0->x, ly = L->py - P0->y, lz = L->pz - P0->z;
        float d = Approx_Length(lx, ly, lz);
        float dp = nx * lx + ny * ly + nz * lz;
        if (!(dp > 0) || d == 0) return 0;
        float atten = L->kc + L->kl * d + L->kq * d * d;
        float divisor = nl * d * atten;
        if (divisor == 0) return 0;
        *intensity = 128 * dp / divisor;
    } else if (L->kind == LIGHT_SPOT_SIMPLE) {
        float d = Approx_Length(L->px - P0->x, L->py - P0->y, L->pz - P0->z);
        float dp = (-nx) * L->dx + (-ny) * L->dy + (-nz) * L->dz;
        if (!(dp > 0)) return 0;
        float atten = L->kc + L->kl * d + L->kq * d * d;
        float divisor = nl * atten;
        if (divisor == 0) return 0;
        *intensity = 128 * dp / divisor;
    } else {
        float dp = (-nx) * L->dx + (-ny) * L->dy + (-nz) * L->dz;
        if (!(dp > 0)) return 0;
        float sx = P0->x - L->px, sy = P0->y - L->py, sz = P0->z - L->pz;
        float d = Approx_Length(sx, sy, sz);
        if (d == 0) return 0;
        float c = (sx * L->dx + sy * L->dy + sz * L->dz) / d;
        if (!(c > 0)) return 0;
        float atten = L->kc + L->kl * d + L->kq * d * d;
        // F = c^max(1, exponent) by repeated multiplication; once a product leaves F
        // unchanged (0, 1, infinity) every later one would too.
        float f = c;
        for (int count = 1; count < L->exponent; count++) {
            float next = f * c;
            if (next == f) break;
            f = next;
        }
        float divisor = nl * atten;
        if (divisor == 0) return 0;
        *intensity = 128 * dp * f / divisor;
    }
    return 1;
}

}  // namespace

int Light_Render_List16(RenderList* list, const Light* light_table, int num_lights) {
    if (!list || !light_table) return 1;
    if (num_lights > MAX_LIGHTS) num_lights = MAX_LIGHTS;

    ActiveLight active[MAX_LIGHTS];
    int need_normal;
    const int num_active = Gather_Active_Lights(light_table, num_lights, active, &need_normal);

    // Colours are taken apart by the rule the packer was chosen by.
    const int format = pixel_format;
    PackRgbFunc pack = Current_Packer();

    for (int i = 0; i < list->poly_count; i++) {
        RenderPoly* p = list->order[i];
        if ((p->state & (POLY_STATE_ACTIVE | POLY_STATE_CLIPPED | POLY_STATE_BACKFACE)) != POLY_STATE_ACTIVE)
            continue;
        if (!(p->attr & (POLY_ATTR_SHADE_FLAT | POLY_ATTR_SHADE_GOURAUD))) continue;

        int red, green, blue;
        Unpack_Rgb16(p->color, format, &red, &green, &blue);
        const uint32_t R = (uint32_t)red, G = (uint32_t)green, B = (uint32_t)blue;

        const Vector4* P0 = &p->verts[0];
        FaceNormal n = {0, 0, 0, 0};
        if (need_normal) n = Face_Normal(P0, &p->verts[1], &p->verts[2]);

        uint32_t sr = 0, sg = 0, sb = 0;
        for (int k = 0; k < num_active; k++) {
            const ActiveLight* L = &active[k];
            if (L->kind == LIGHT_AMBIENT) {
                sr += (L->ar * R) >> 8;
                sg += (L->ag * G) >> 8;
                sb += (L->ab * B) >> 8;
                continue;
            }
            float intensity;
            if (!Diffuse_Intensity(L, P0, &n, &intensity)) continue;
            sr += Diffuse_Term((float)(L->dr * R) * intensity / 32768);
            sg += Diffuse_Term((float)(L->dg * G) * intensity / 32768);
            sb += Diffuse_Term((float)(L->db * B) * intensity / 32768);
        }

        if (sr > 255) sr = 255;
        if (sg > 255) sg = 255;
        if (sb > 255) sb = 255;
        p->color = (uint32_t)pack((int)sr, (int)sg, (int)sb) & 0xFFFF;
    }
    return 1;
}
