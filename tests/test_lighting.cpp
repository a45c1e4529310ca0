// The light table and the per-face lighting pass: every light kind in both pixel
// formats, the polygons the pass leaves alone, the degenerate faces, lights and
// attenuations that must come out defined, and agreement bit for bit with the pass
// written out step by step on the math library's vector functions.
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "display/display.h"
#include "models/models.h"

namespace {

RenderList list;

const uint32_t WHITE = 0xFFFFFF00u;
const uint32_t GREY100 = 0x64646400u;
const uint32_t RED = 0xFF000000u;
const uint32_t GREEN = 0x00FF0000u;

Vector4 Point(float x, float y, float z) {
    Vector4 v;
    Vector4_Set_Point(&v, x, y, z);
    return v;
}

// Polygon i of the list: a triangle with the face normal u x v = (0, -100, 0) and a
// normal length estimate of 100 unless other vertices are given.
RenderPoly* Set_Poly(int i, uint32_t color, int attr = POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_FLAT,
                     int state = POLY_STATE_ACTIVE, Vector4 p0 = Point(0, 0, 0), Vector4 p1 = Point(10, 0, 0),
                     Vector4 p2 = Point(0, 0, 10)) {
    RenderPoly* p = &list.pool[i];
    memset(p, 0, sizeof(*p));
    p->state = state;
    p->attr = attr;
    p->color = color;
    p->verts[0] = p0;
    p->verts[1] = p1;
    p->verts[2] = p2;
    list.order[i] = p;
    if (list.poly_count <= i) list.poly_count = i + 1;
    return p;
}

void Set_Light(int index, int attr, uint32_t ambient, uint32_t diffuse, Vector4 position, Vector4 direction,
           float kc = 0, float kl = 0, float kq = 0, float power = 0) {
    ASSERT_EQ(Light_Init(index, LIGHT_ON, attr, ambient, diffuse, 0, &position, &direction, kc, kl, kq, 0, 0, power),
              index);
}

class LightingPass : public ::testing::Test {
protected:
    void SetUp() override {
        Pack_Rgb16 = Pack_Rgb565;
        pixel_format = 16;
        display_bpp = 16;
        Lights_Reset();
        list.poly_count = 0;
    }
    // Lights the one white polygon with the table's first `count` slots.
    uint32_t Lit_White(int count) {
        RenderPoly* p = Set_Poly(0, 0xFFFF);
        EXPECT_EQ(Light_Render_List16(&list, lights, count), 1);
        return p->color;
    }
};

uint32_t P565(int r, int g, int b) { return (uint32_t)Pack_Rgb565(r, g, b); }

TEST(LightTable, InitAndReset)
{
    Lights_Reset();
    Light saved[MAX_LIGHTS];
    memcpy(saved, lights, sizeof saved);
    Vector4 pos = Point(1, 2, 3), dir = Point(3, 0, 4);
    EXPECT_EQ(Light_Init(8, 1, LIGHT_POINT, 0, 0, 0, &pos, &dir, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(Light_Init(-1, 1, LIGHT_POINT, 0, 0, 0, &pos, &dir, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(memcmp(saved, lights, sizeof saved), 0);

    EXPECT_EQ(Light_Init(2, 1, LIGHT_SPOT, 0x11223344u, 0x55667788u, 0x99AABBCCu, &pos, &dir, 0.5f, 0.25f,
                         0.125f, 10, 20, 3.5f),
              2);
    const Light& l = lights[2];
    EXPECT_EQ(l.state, 1);
    EXPECT_EQ(l.id, 2);
    EXPECT_EQ(l.attr, LIGHT_SPOT);
    EXPECT_EQ(l.ambient_color.rgba, 0x11223344u);
    EXPECT_EQ(l.ambient_color.r, 0x11);
    EXPECT_EQ(l.ambient_color.alpha, 0x44);
    EXPECT_EQ(l.diffuse_color.rgba, 0x55667788u);
    EXPECT_EQ(l.specular_color.rgba, 0x99AABBCCu);
    EXPECT_EQ(l.position.x, 1);
    EXPECT_EQ(l.position.z, 3);
    EXPECT_FLOAT_EQ(l.direction.x, 0.6f);
    EXPECT_EQ(l.direction.y, 0);
    EXPECT_FLOAT_EQ(l.direction.z, 0.8f);
    EXPECT_EQ(l.atten_const, 0.5f);
    EXPECT_EQ(l.atten_linear, 0.25f);
    EXPECT_EQ(l.atten_quad, 0.125f);
    EXPECT_EQ(l.spot_inner_angle, 10);
    EXPECT_EQ(l.spot_outer_angle, 20);
    EXPECT_EQ(l.spot_power, 3.5f);

    // A null position or direction keeps the slot's previous one; a zero direction is
    // too short to normalise and stays zero.
    Vector4 zero = {0, 0, 0, 0};
    EXPECT_EQ(Light_Init(2, 1, LIGHT_POINT, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0), 2);
    EXPECT_EQ(lights[2].position.y, 2);
    EXPECT_FLOAT_EQ(lights[2].direction.z, 0.8f);
    EXPECT_EQ(Light_Init(1, 1, LIGHT_INFINITE, 0, 0, 0, nullptr, &zero, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(lights[1].direction.x, 0);
    EXPECT_EQ(lights[1].direction.z, 0);

    EXPECT_EQ(Lights_Reset(), 1);
    for (int i = 0; i < MAX_LIGHTS; i++) {
        EXPECT_EQ(lights[i].state, 0);
        EXPECT_EQ(lights[i].position.y, 0);
    }
}

TEST_F(LightingPass, EachKindOnAWhiteFace)
{
    // White in 5.6.5 unpacks to (248, 252, 248); a face turned squarely toward a light
    // gains diffuse x base / 256 per channel: 255 x 248 / 256 = 247, 255 x 252 / 256 = 251.
    const struct {
        const char* what;
        int attr;
        uint32_t ambient, diffuse;
        Vector4 position, direction;
        float kc, kl, kq, power;
        uint32_t expected;
    } cases[] = {
        {"ambient grey", LIGHT_AMBIENT, GREY100, 0, Point(0, 0, 0), Point(0, 0, 0), 0, 0, 0, 0, P565(96, 98, 96)},
        {"infinite toward", LIGHT_INFINITE, 0, WHITE, Point(0, 0, 0), Point(0, -1, 0), 0, 0, 0, 0,
         P565(247, 251, 247)},
        {"infinite away", LIGHT_INFINITE, 0, WHITE, Point(0, 0, 0), Point(0, 1, 0), 0, 0, 0, 0, 0},
        {"infinite edge-on", LIGHT_INFINITE, 0, WHITE, Point(0, 0, 0), Point(1, 0, 0), 0, 0, 0, 0, 0},
        {"point below", LIGHT_POINT, 0, GREEN, Point(0, -10, 0), Point(0, 0, 0), 0, 0.1f, 0, 0, P565(0, 251, 0)},
        {"point above", LIGHT_POINT, 0, GREEN, Point(0, 10, 0), Point(0, 0, 0), 0, 0.1f, 0, 0, 0},
        {"simple spot", LIGHT_SPOT_SIMPLE, 0, RED, Point(0, -10, 0), Point(0, 1, 0), 0, 0.1f, 0, 0,
         P565(247, 0, 0)},
        {"simple spot away", LIGHT_SPOT_SIMPLE, 0, RED, Point(0, -10, 0), Point(0, -1, 0), 0, 0.1f, 0, 0, 0},
        // The spot's cone: the line from the light to P0 makes a cosine of 0.8 with the
        // beam, so a power of 0, 1 or 1.9 gives 0.8 and 3.5 gives 0.8 cubed.
        {"spot power 0", LIGHT_SPOT, 0, RED, Point(0, -10, 0), Point(0.6f, 0.8f, 0), 1, 0, 0, 0, P565(158, 0, 0)},
        {"spot power 1", LIGHT_SPOT, 0, RED, Point(0, -10, 0), Point(0.6f, 0.8f, 0), 1, 0, 0, 1, P565(158, 0, 0)},
        {"spot power 1.9", LIGHT_SPOT, 0, RED, Point(0, -10, 0), Point(0.6f, 0.8f, 0), 1, 0, 0, 1.9f,
         P565(158, 0, 0)},
        {"spot power 3.5", LIGHT_SPOT, 0, RED, Point(0, -10, 0), Point(0.6f, 0.8f, 0), 1, 0, 0, 3.5f,
         P565(101, 0, 0)},
        {"spot behind its beam", LIGHT_SPOT, 0, RED, Point(0, 10, 0), Point(0, 1, 0), 1, 0, 0, 1, 0},
        {"first kind bit wins", LIGHT_AMBIENT | LIGHT_INFINITE, GREY100, WHITE, Point(0, 0, 0), Point(0, -1, 0), 0,
         0, 0, 0, P565(96, 98, 96)},
        {"no kind bit", 0, GREY100, WHITE, Point(0, 0, 0), Point(0, -1, 0), 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lights_Reset();
        Set_Light(0, c.attr, c.ambient, c.diffuse, c.position, c.direction, c.kc, c.kl, c.kq, c.power);
        EXPECT_EQ(Lit_White(1), c.expected);
    }
}

TEST_F(LightingPass, SumsSaturateAndSwitchedOffLightsAddNothing)
{
    Set_Light(0, LIGHT_INFINITE, 0, WHITE, Point(0, 0, 0), Point(0, -1, 0));
    Set_Light(1, LIGHT_INFINITE, 0, WHITE, Point(0, 0, 0), Point(0, -1, 0));
    EXPECT_EQ(Lit_White(2), 0xFFFFu);
    EXPECT_EQ(Lit_White(1), P565(247, 251, 247));   // only slots below the count
    lights[0].state = 0;
    EXPECT_EQ(Lit_White(2), P565(247, 251, 247));
    lights[1].state = 0;
    EXPECT_EQ(Lit_White(2), 0u);   // lit by nothing: black
    Lights_Reset();
    EXPECT_EQ(Lit_White(MAX_LIGHTS), 0u);
}

TEST_F(LightingPass, OnlyVisibleFlatAndGouraudPolygonsChange)
{
    Set_Light(0, LIGHT_AMBIENT, GREY100, 0, Point(0, 0, 0), Point(0, 0, 0));
    const int rgb = POLY_ATTR_COLOR_RGB16;
    Set_Poly(0, 0xFFFF, rgb | POLY_ATTR_SHADE_FLAT);
    Set_Poly(1, 0xFFFF, rgb | POLY_ATTR_SHADE_GOURAUD);
    Set_Poly(2, 0xFFFF, rgb | POLY_ATTR_SHADE_PURE);
    Set_Poly(3, 0xFFFF, rgb | POLY_ATTR_SHADE_PHONG);
    Set_Poly(4, 0xFFFF, rgb | POLY_ATTR_SHADE_FLAT, POLY_STATE_ACTIVE | POLY_STATE_BACKFACE);
    Set_Poly(5, 0xFFFF, rgb | POLY_ATTR_SHADE_FLAT, POLY_STATE_ACTIVE | POLY_STATE_CLIPPED);
    Set_Poly(6, 0xFFFF, rgb | POLY_ATTR_SHADE_FLAT, 0);
    // Palette-mode colours are read as 16-bit pixels all the same.
    Set_Poly(7, 0xFFFF, POLY_ATTR_COLOR_8BIT | POLY_ATTR_SHADE_FLAT);
    // Entry 8 exists in the pool but the order does not reach it.
    Set_Poly(8, 0xFFFF, rgb | POLY_ATTR_SHADE_FLAT);
    list.order[8] = &list.pool[0];
    list.poly_count = 8;
    ASSERT_EQ(Light_Render_List16(&list, lights, 4), 1);
    const uint32_t lit = P565(96, 98, 96);
    const uint32_t expected[] = {lit, lit, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, lit, 0xFFFF};
    for (int i = 0; i < 9; i++) EXPECT_EQ(list.pool[i].color, expected[i]) << "polygon " << i;
}

TEST_F(LightingPass, FiveFiveFiveColoursComeApartWithFiveBitGreen)
{
    Pack_Rgb16 = Pack_Rgb555;
    pixel_format = 15;
    Set_Light(0, LIGHT_AMBIENT, GREY100, 0, Point(0, 0, 0), Point(0, 0, 0));
    RenderPoly* white = Set_Poly(0, 0x7FFF);
    RenderPoly* green = Set_Poly(1, 0x03E0);   // full green in 5.5.5; half green and no red read as 5.6.5
    ASSERT_EQ(Light_Render_List16(&list, lights, 1), 1);
    EXPECT_EQ(white->color, (uint32_t)Pack_Rgb555(96, 96, 96));
    EXPECT_EQ(green->color, (uint32_t)Pack_Rgb555(0, 96, 0));

    // Any format but 15 is taken apart as 5.6.5, the same rule that picks the packer.
    Pack_Rgb16 = Pack_Rgb565;
    pixel_format = 0;
    Set_Poly(1, 0x03E0);
    ASSERT_EQ(Light_Render_List16(&list, lights, 1), 1);
    EXPECT_EQ(list.pool[1].color, P565(0, 48, 0));   // green 31 << 2 = 124; 100 x 124 >> 8 = 48
}

TEST_F(LightingPass, DegenerateFacesAndLightsGiveDefinedColours)
{
    // A face smaller than about half a square unit has a normal length estimate of 0:
    // only ambient light reaches it.
    Set_Light(0, LIGHT_AMBIENT, GREY100, 0, Point(0, 0, 0), Point(0, 0, 0));
    Set_Light(1, LIGHT_INFINITE, 0, WHITE, Point(0, 0, 0), Point(0, -1, 0));
    Set_Light(2, LIGHT_POINT, 0, WHITE, Point(0, -10, 0), Point(0, 0, 0), 0, 0.1f);
    Set_Light(3, LIGHT_SPOT, 0, WHITE, Point(0, -10, 0), Point(0, 1, 0), 1, 0, 0, 1);
    RenderPoly* tiny = Set_Poly(0, 0xFFFF, POLY_ATTR_SHADE_FLAT, POLY_STATE_ACTIVE, Point(0, 0, 0),
                                Point(0.5f, 0, 0), Point(0, 0, 0.5f));
    ASSERT_EQ(Light_Render_List16(&list, lights, 4), 1);
    EXPECT_EQ(tiny->color, P565(96, 98, 96));

    // A point or spot light within a unit of P0 has a distance estimate of 0 and adds
    // nothing; so does any light whose attenuation comes to 0.
    const struct {
        const char* what;
        int attr;
        Vector4 position, direction;
        float kc, kl, kq;
    } none[] = {
        {"point at the vertex", LIGHT_POINT, Point(0, -0.9f, 0), Point(0, 0, 0), 1, 0, 0},
        {"spot at the vertex", LIGHT_SPOT, Point(0, -0.5f, 0), Point(0, 1, 0), 1, 0, 0},
        {"point without attenuation", LIGHT_POINT, Point(0, -10, 0), Point(0, 0, 0), 0, 0, 0},
        {"simple spot without attenuation", LIGHT_SPOT_SIMPLE, Point(0, -10, 0), Point(0, 1, 0), 0, 0, 0},
        {"spot without attenuation", LIGHT_SPOT, Point(0, -10, 0), Point(0, 1, 0), 0, 0, 0},
        {"attenuation cancelling out", LIGHT_POINT, Point(0, -10, 0), Point(0, 0, 0), 1, -0.1f, 0},
    };
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        Lights_Reset();
        Set_Light(0, c.attr, 0, WHITE, c.position, c.direction, c.kc, c.kl, c.kq, 1);
        EXPECT_EQ(Lit_White(1), 0u);
    }
}

TEST_F(LightingPass, NearZeroAttenuationSaturatesInsteadOfWrapping)
{
    // Attenuations close to 0 make the intensity enormous or infinite; each term is
    // clamped to 255 before it is added, so the face comes out bright, not dark.
    const float tiny[] = {1e-6f, 1e-30f, 1e-38f, 1e-45f};
    for (float kc : tiny) {
        SCOPED_TRACE(kc);
        Lights_Reset();
        Set_Light(0, LIGHT_POINT, 0, GREEN, Point(0, -10, 0), Point(0, 0, 0), kc);
        Set_Light(1, LIGHT_SPOT_SIMPLE, 0, GREEN, Point(0, -10, 0), Point(0, 1, 0), kc);
        Set_Light(2, LIGHT_SPOT, 0, GREEN, Point(0, -10, 0), Point(0, 1, 0), kc, 0, 0, 1);
        EXPECT_EQ(Lit_White(1), P565(0, 255, 0));
        EXPECT_EQ(Lit_White(3), P565(0, 255, 0));
    }
}

TEST_F(LightingPass, NonFiniteValuesStayDefined)
{
    Set_Light(0, LIGHT_AMBIENT, GREY100, 0, Point(0, 0, 0), Point(0, 0, 0));
    Set_Light(1, LIGHT_INFINITE, 0, WHITE, Point(0, 0, 0), Point(0, -1, 0));
    Set_Light(2, LIGHT_POINT, 0, WHITE, Point(0, -10, 0), Point(0, 0, 0), 0, 0.1f);
    Set_Light(3, LIGHT_SPOT, 0, WHITE, Point(0, -10, 0), Point(0, 1, 0), 1, 0, 0, 1);
    // A vertex at NaN or at infinity: the face gets its ambient light only.
    RenderPoly* a = Set_Poly(0, 0xFFFF, POLY_ATTR_SHADE_FLAT, POLY_STATE_ACTIVE, Point(NAN, 0, 0));
    RenderPoly* b = Set_Poly(1, 0xFFFF, POLY_ATTR_SHADE_FLAT, POLY_STATE_ACTIVE, Point(0, 0, 0),
                             Point(INFINITY, 0, 0));
    // Coordinates far beyond what the length estimate is meant for still convert safely.
    RenderPoly* c = Set_Poly(2, 0xFFFF, POLY_ATTR_SHADE_FLAT, POLY_STATE_ACTIVE, Point(0, 0, 0),
                             Point(3e18f, 0, 0), Point(0, 0, 3e18f));
    ASSERT_EQ(Light_Render_List16(&list, lights, 4), 1);
    EXPECT_EQ(a->color, P565(96, 98, 96));
    EXPECT_EQ(b->color, P565(96, 98, 96));
    EXPECT_EQ(c->color, 0xFFFFu);

    // A light standing at infinity makes an infinite intensity, which saturates like any
    // other large term; spot powers that are huge or NaN.
    Lights_Reset();
    Set_Light(0, LIGHT_POINT, 0, WHITE, Point(0, -INFINITY, 0), Point(0, 0, 0), 1);
    EXPECT_EQ(Lit_White(1), 0xFFFFu);
    Lights_Reset();
    Set_Light(0, LIGHT_SPOT, 0, RED, Point(0, -10, 0), Point(0.6f, 0.8f, 0), 1, 0, 0, 1e30f);
    EXPECT_EQ(Lit_White(1), 0u);   // 0.8 to a huge power is 0
    lights[0].spot_power = NAN;
    EXPECT_EQ(Lit_White(1), P565(158, 0, 0));   // no usable exponent: the plain cosine
}

// The pass as the lighting rules state it, one step at a time on the math library's
// vector functions, for faces and lights where no divisor is 0 and no term negative.
uint32_t Reference_Color(const RenderPoly* p, const Light* table, int count, int* usable) {
    uint32_t color = p->color, R, G, B;
    if (pixel_format == 16) {
        R = ((color >> 11) & 0x1F) << 3;
        G = ((color >> 5) & 0x3F) << 2;
        B = (color & 0x1F) << 3;
    } else {
        R = ((color >> 10) & 0x1F) << 3;
        G = ((color >> 5) & 0x1F) << 3;
        B = (color & 0x1F) << 3;
    }
    uint32_t sr = 0, sg = 0, sb = 0;
    const Vector4 *P0 = &p->verts[0], *P1 = &p->verts[1], *P2 = &p->verts[2];
    for (int k = 0; k < count; k++) {
        const Light& L = table[k];
        if (!L.state) continue;
        Vector4 u, v, n, l;
        Vector4_Between(P0, P1, &u);
        Vector4_Between(P0, P2, &v);
        float I = -1;
        if (L.attr & LIGHT_AMBIENT) {
            sr += (L.ambient_color.r * R) >> 8;
            sg += (L.ambient_color.g * G) >> 8;
            sb += (L.ambient_color.b * B) >> 8;
            continue;
        } else if (L.attr & LIGHT_INFINITE) {
            Vector4_Cross3(&u, &v, &n);
            float nl = Vector4_Approx_Length(&n);
            float dp = Vector4_Dot3(&n, &L.direction);
            if (dp > 0) {
                if (nl == 0) *usable = 0;
                I = 128 * dp / nl;
            }
        } else if (L.attr & LIGHT_POINT) {
            Vector4_Cross3(&u, &v, &n);
            float nl = Vector4_Approx_Length(&n);
            Vector4_Between(P0, &L.position, &l);
            float d = Vector4_Approx_Length(&l);
            float dp = Vector4_Dot3(&n, &l);
            if (dp > 0) {
                float A = L.atten_const + L.atten_linear * d + L.atten_quad * d * d;
                if (nl == 0 || d == 0) *usable = 0;
                I = 128 * dp / (nl * d * A);
            }
        } else if (L.attr & LIGHT_SPOT_SIMPLE) {
            Vector4_Cross3(&v, &u, &n);
            float nl = Vector4_Approx_Length(&n);
            Vector4_Between(P0, &L.position, &l);
            float d = Vector4_Approx_Length(&l);
            float dp = Vector4_Dot3(&n, &L.direction);
            if (dp > 0) {
                float A = L.atten_const + L.atten_linear * d + L.atten_quad * d * d;
                if (nl == 0) *usable = 0;
                I = 128 * dp / (nl * A);
            }
        } else if (L.attr & LIGHT_SPOT) {
            Vector4_Cross3(&v, &u, &n);
            float nl = Vector4_Approx_Length(&n);
            float dp = Vector4_Dot3(&n, &L.direction);
            if (dp > 0) {
                Vector4 s;
                Vector4_Between(&L.position, P0, &s);
                float d = Vector4_Approx_Length(&s);
                if (d == 0 || nl == 0) *usable = 0;
                float c = Vector4_Dot3(&s, &L.direction) / d;
                if (c > 0) {
                    float A = L.atten_const + L.atten_linear * d + L.atten_quad * d * d;
                    float F = c;
                    for (int i = 1; i < (int)L.spot_power; i++) F = F * c;
                    I = 128 * dp * F / (nl * A);
                }
            }
        }
        if (!*usable) return 0;
        if (I < 0) continue;
        sr += (int)((float)(L.diffuse_color.r * R) * I / 32768);
        sg += (int)((float)(L.diffuse_color.g * G) * I / 32768);
        sb += (int)((float)(L.diffuse_color.b * B) * I / 32768);
    }
    if (sr > 255) sr = 255;
    if (sg > 255) sg = 255;
    if (sb > 255) sb = 255;
    return (uint32_t)Pack_Rgb16(sr, sg, sb) & 0xFFFF;
}

float Random(float lo, float hi) { return lo + (hi - lo) * (float)rand() / (float)RAND_MAX; }

Vector4 Random_Point(float range) { return Point(Random(-range, range), Random(-range, range), Random(-range, range)); }

TEST_F(LightingPass, MatchesTheStepByStepPassBitForBit)
{
    srand(2024);
    for (int format = 15; format <= 16; format++) {
        SCOPED_TRACE("pixel format " + std::to_string(format));
        pixel_format = format;
        Pack_Rgb16 = Packer_For_Format(format);
        for (int round = 0; round < 20; round++) {
            Lights_Reset();
            const int kinds[] = {LIGHT_AMBIENT, LIGHT_INFINITE, LIGHT_POINT, LIGHT_SPOT_SIMPLE, LIGHT_SPOT};
            for (int k = 0; k < MAX_LIGHTS; k++) {
                Vector4 pos = Random_Point(400);
                Vector4 dir = Random_Point(1);
                Light_Init(k, rand() % 5 ? LIGHT_ON : LIGHT_OFF, kinds[rand() % 5], (uint32_t)rand() << 8,
                           (uint32_t)rand() << 8, 0, &pos, &dir,
                           Random(0.5f, 2), Random(0, 0.01f), Random(0, 0.0001f), 0, 0, Random(0, 6));
            }
            list.poly_count = 0;
            int n = 0;
            while (n < 500) {
                uint32_t color = (uint32_t)rand() & 0xFFFF;
                int attr = rand() % 2 ? POLY_ATTR_SHADE_FLAT : POLY_ATTR_SHADE_GOURAUD;
                Vector4 p0 = Random_Point(300), p1 = Random_Point(300), p2 = Random_Point(300);
                RenderPoly* p = Set_Poly(n, color, attr, POLY_STATE_ACTIVE, p0, p1, p2);
                int usable = 1;
                Reference_Color(p, lights, MAX_LIGHTS, &usable);
                if (usable) n++;   // keep faces and lights with no zero divisor
            }
            list.poly_count = n;
            uint32_t before[500], expected[500];
            for (int i = 0; i < n; i++) {
                int usable = 1;
                before[i] = list.pool[i].color;
                expected[i] = Reference_Color(&list.pool[i], lights, MAX_LIGHTS, &usable);
            }
            ASSERT_EQ(Light_Render_List16(&list, lights, MAX_LIGHTS), 1);
            for (int i = 0; i < n; i++)
                ASSERT_EQ(list.pool[i].color, expected[i]) << "round " << round << " polygon " << i << " from "
                                                            << before[i];
        }
    }
}

}  // namespace
