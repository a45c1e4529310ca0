// The render list: insertion, back faces, the camera, projection and screen stages, and
// the depth sort.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "pipeline/pipeline.h"

namespace {

RenderList list;
MeshObject mesh;

bool Same_Bits(const void* a, const void* b, size_t n) { return memcmp(a, b, n) == 0; }

// Bit for bit, except that any two NaNs match (their payloads depend on operand order).
bool Same_Point(const Vector4& a, const Vector4& b)
{
    const float* p = &a.x;
    const float* q = &b.x;
    for (int i = 0; i < 4; ++i)
        if (!(p[i] != p[i] && q[i] != q[i]) && memcmp(&p[i], &q[i], sizeof(float)) != 0) return false;
    return true;
}

void Game_Camera(Camera* cam)
{
    Build_Trig_Tables();
    memset(cam, 0, sizeof *cam);
    Vector4 pos = {0, 0, 0, 1}, ang = {0, 0, 0, 1};
    Camera_Init(cam, 8, &pos, &ang, nullptr, 200, 12000, 120, 1024, 768);
    Camera_Build_Euler_Matrix(cam, EULER_ZYX);
}

// Inserts one triangle with the given vertices, state and attributes.
RenderPoly* Add(Vector4 a, Vector4 b, Vector4 c, int state = POLY_STATE_ACTIVE, int attr = 0,
                uint32_t color = 0x1234)
{
    Vector4 verts[3] = {a, b, c};
    MeshPoly poly = {state, attr, color, verts, {0, 1, 2}};
    if (!Render_List_Add_Poly(&list, &poly)) return nullptr;
    return &list.pool[list.poly_count - 1];
}

RenderPoly* Add_Depths(float z0, float z1, float z2, int state = POLY_STATE_ACTIVE)
{
    return Add(Vector4{0, 0, z0, 1}, Vector4{1, 0, z1, 1}, Vector4{0, 1, z2, 1}, state);
}

class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Render_List_Reset(&list);
        memset(&mesh, 0, sizeof mesh);
        mesh.state = MESH_ACTIVE | MESH_VISIBLE;
        mesh.vertex_count = 4;
        for (int i = 0; i < 4; ++i) {
            mesh.model_verts[i] = Vector4{(float)i, 0, 0, 1};
            mesh.work_verts[i] = Vector4{(float)i, 100, 0, 1};
        }
        mesh.poly_count = 4;
        int states[4] = {POLY_STATE_ACTIVE, POLY_STATE_ACTIVE | POLY_STATE_BACKFACE,
                         POLY_STATE_ACTIVE | POLY_STATE_CLIPPED, 0};
        for (int i = 0; i < 4; ++i) {
            MeshPoly& p = mesh.polys[i];
            p.state = states[i];
            p.attr = POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_FLAT;
            p.color = 0xBEEF0000u | (uint32_t)(0x100 + i);
            p.verts = mesh.model_verts;
            p.vert_indices[0] = i;
            p.vert_indices[1] = (i + 1) % 4;
            p.vert_indices[2] = (i + 2) % 4;
        }
    }
};

TEST_F(RenderListTest, AddPolyCopiesAndLinks)
{
    Vector4 verts[5] = {{1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}, {-1, -2, -3, 1}, {0, 0, 0, 1}};
    MeshPoly poly = {POLY_STATE_ACTIVE | POLY_STATE_BACKFACE, 0x48, 0xABCD1234u, verts, {3, 0, 2}};
    ASSERT_EQ(Render_List_Add_Poly(&list, &poly), 1);
    ASSERT_EQ(Render_List_Add_Poly(&list, &poly), 1);
    ASSERT_EQ(Render_List_Add_Poly(&list, &poly), 1);
    EXPECT_EQ(list.poly_count, 3);

    RenderPoly* p = &list.pool[0];
    EXPECT_EQ(p->state, POLY_STATE_ACTIVE | POLY_STATE_BACKFACE);   // state is not checked here
    EXPECT_EQ(p->attr, 0x48);
    EXPECT_EQ(p->color, 0xABCD1234u);
    EXPECT_TRUE(Same_Bits(&p->verts[0], &verts[3], sizeof(Vector4)));
    EXPECT_TRUE(Same_Bits(&p->verts[1], &verts[0], sizeof(Vector4)));
    EXPECT_TRUE(Same_Bits(&p->verts[2], &verts[2], sizeof(Vector4)));
    EXPECT_TRUE(Same_Bits(p->src_verts, p->verts, sizeof p->verts));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(list.order[k], &list.pool[k]);

    // Copies are independent of each other and of the source.
    list.pool[0].verts[0].x = 99;
    EXPECT_EQ(list.pool[1].verts[0].x, -1.0f);
    EXPECT_EQ(verts[3].x, -1.0f);

    // Reset only empties the count.
    Render_List_Reset(&list);
    EXPECT_EQ(list.poly_count, 0);
    EXPECT_EQ(list.pool[1].color, 0xABCD1234u);
}

// The links name each pool entry's neighbours from start-up on; filling and emptying
// the list never rewrites them.
TEST_F(RenderListTest, CommitEmptiesTheListAndLinksThePoolOnce)
{
    Vector4 verts[3] = {{1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}};
    MeshPoly poly = {POLY_STATE_ACTIVE, 0, 7, verts, {0, 1, 2}};
    ASSERT_EQ(Render_List_Add_Poly(&list, &poly), 1);
    Render_List_Commit(&list);
    EXPECT_EQ(list.poly_count, 0);
    for (int round = 0; round < 2; ++round) {
        for (int k : {0, 1, 2, 1000, RENDER_LIST_MAX_POLYS - 1}) {
            EXPECT_EQ(list.pool[k].prev, k > 0 ? &list.pool[k - 1] : nullptr) << k;
            EXPECT_EQ(list.pool[k].next, k + 1 < RENDER_LIST_MAX_POLYS ? &list.pool[k + 1] : nullptr) << k;
        }
        for (int i = 0; i < 3; ++i) ASSERT_EQ(Render_List_Add_Poly(&list, &poly), 1);
        Render_List_Reset(&list);
    }
    // Each record starts a cache line, and the stages' fields share its first one.
    EXPECT_EQ((uintptr_t)&list.pool[0] % 64, 0u);
    EXPECT_LE((uintptr_t)(&list.pool[0].verts[3]) - (uintptr_t)&list.pool[0], 64u);
}

TEST_F(RenderListTest, FullListRefusesFurtherPolygons)
{
    Vector4 verts[3] = {{1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}};
    MeshPoly poly = {POLY_STATE_ACTIVE, 0, 7, verts, {0, 1, 2}};
    for (int i = 0; i < RENDER_LIST_MAX_POLYS - 1; ++i)
        ASSERT_EQ(Render_List_Add_Poly(&list, &poly), 1);
    verts[0].x = 42;
    EXPECT_EQ(Render_List_Add_Poly(&list, &poly), 1);   // the 32768th fills the last slot
    EXPECT_EQ(list.pool[RENDER_LIST_MAX_POLYS - 1].verts[0].x, 42.0f);
    EXPECT_EQ(list.order[RENDER_LIST_MAX_POLYS - 1], &list.pool[RENDER_LIST_MAX_POLYS - 1]);
    EXPECT_EQ(Render_List_Add_Poly(&list, &poly), 0);
    EXPECT_EQ(list.poly_count, RENDER_LIST_MAX_POLYS);

    // A full list also stops a mesh at its first polygon.
    EXPECT_EQ(Render_List_Add_Mesh(&list, &mesh, 0, 1), 0);
    EXPECT_EQ(mesh.polys[0].verts, mesh.model_verts);
    EXPECT_EQ(mesh.polys[0].color, 0xBEEF0100u);   // a refused polygon keeps its colour word
}

TEST_F(RenderListTest, AddMeshTakesDrawableObjectsAndEligiblePolygons)
{
    for (int state : {1, 7, 2, 0, MESH_ACTIVE | MESH_VISIBLE | MESH_CULLED}) {
        mesh.state = state;
        EXPECT_EQ(Render_List_Add_Mesh(&list, &mesh, 0, 0), 0) << state;
        EXPECT_EQ(list.poly_count, 0) << state;
    }

    mesh.state = MESH_ACTIVE | MESH_VISIBLE;
    EXPECT_EQ(Render_List_Add_Mesh(&list, &mesh, 0, 0), 1);
    ASSERT_EQ(list.poly_count, 1);   // back face, clipped and inactive polygons stay out
    EXPECT_EQ(list.pool[0].color, 0xBEEF0100u);
    EXPECT_EQ(list.pool[0].verts[1].y, 100.0f);   // from work_verts
    EXPECT_EQ(list.pool[0].verts[1].x, 1.0f);

    EXPECT_EQ(Render_List_Add_Mesh(&list, &mesh, 1, 2), 1);   // model verts; pre-lit only when 1
    EXPECT_EQ(list.pool[1].verts[1].y, 0.0f);
    EXPECT_EQ(list.pool[1].color, 0xBEEF0100u);

    // Pre-lit: the high half is what gets copied, and the mesh keeps only its low half.
    EXPECT_EQ(Render_List_Add_Mesh(&list, &mesh, 0, 1), 1);
    EXPECT_EQ(list.pool[2].color, 0xBEEFu);
    EXPECT_EQ(mesh.polys[0].color, 0x0100u);
    EXPECT_EQ(mesh.polys[1].color, 0xBEEF0101u);   // skipped polygons are untouched

    for (int i = 0; i < 4; ++i) EXPECT_EQ(mesh.polys[i].verts, mesh.model_verts) << i;
    EXPECT_EQ(mesh.polys[0].state, POLY_STATE_ACTIVE);
}

TEST_F(RenderListTest, BackFacesClockwiseFromTheEye)
{
    Camera cam;
    Game_Camera(&cam);
    Vector4 a = {0, 0, 10, 1}, b = {0, 1, 10, 1}, c = {1, 0, 10, 1};
    struct Case { Vector4 p, q, r; int state, attr, back; } cases[] = {
        {a, b, c, POLY_STATE_ACTIVE, 0, 0},
        {a, c, b, POLY_STATE_ACTIVE, 0, 1},
        {a, c, b, POLY_STATE_ACTIVE, POLY_ATTR_TWO_SIDED, 0},
        {a, c, b, POLY_STATE_ACTIVE | POLY_STATE_CLIPPED, 0, 0},
        {a, c, b, 0, 0, 0},
        {a, b, Vector4{0, 2, 10, 1}, POLY_STATE_ACTIVE, 0, 1},   // degenerate: product 0
        {Vector4{0, 0, 0, 1}, Vector4{0, 1, 10, 1}, Vector4{1, 0, 10, 1}, POLY_STATE_ACTIVE, 0, 1},   // edge-on
        {a, b, Vector4{NAN, 0, 10, 1}, POLY_STATE_ACTIVE, 0, 0},
    };
    for (const Case& k : cases) Add(k.p, k.q, k.r, k.state, k.attr);
    Render_List_Mark_Back_Faces(&list, &cam);
    for (int i = 0; i < (int)(sizeof cases / sizeof cases[0]); ++i) {
        EXPECT_EQ(list.pool[i].state, cases[i].state | (cases[i].back ? POLY_STATE_BACKFACE : 0)) << i;
    }

    // The inline test decides exactly as the library's vector operations would.
    Render_List_Reset(&list);
    cam.position = Vector4{3.25f, -17, 40, 1};
    unsigned seed = 99;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (float)((int)(seed >> 9 & 0xFFF) - 0x800) / 8.0f;
    };
    for (int i = 0; i < 2000; ++i)
        Add(Vector4{next(), next(), next(), 1}, Vector4{next(), next(), next(), 1},
            Vector4{next(), next(), next(), 1});
    Render_List_Mark_Back_Faces(&list, &cam);
    for (int i = 0; i < list.poly_count; ++i) {
        const RenderPoly& p = list.pool[i];
        Vector4 u, v, n, e;
        Vector4_Between(&p.verts[0], &p.verts[1], &u);
        Vector4_Between(&p.verts[0], &p.verts[2], &v);
        Vector4_Cross3(&u, &v, &n);
        Vector4_Between(&p.verts[0], &cam.position, &e);
        int back = Vector4_Dot3(&n, &e) <= 0.0f;
        ASSERT_EQ(p.state, POLY_STATE_ACTIVE | (back ? POLY_STATE_BACKFACE : 0)) << i;
    }

    // The eye is the camera's position: moved behind the plane z = 10, the same front
    // face turns away.
    cam.position = Vector4{0, 0, 0, 1};
    Render_List_Reset(&list);
    Add(a, b, c);
    cam.position.z = 20;
    Render_List_Mark_Back_Faces(&list, &cam);
    EXPECT_EQ(list.pool[0].state, POLY_STATE_ACTIVE | POLY_STATE_BACKFACE);
}

// The stage multiplies inline; it must give exactly the library's product.
TEST_F(RenderListTest, ToCameraMatchesTheLibraryBitForBit)
{
    Camera cam;
    Game_Camera(&cam);
    cam.position = Vector4{-310.5f, 40, 1234.25f, 1};
    cam.angles = Vector4{13, 217.5f, -8, 1};
    Camera_Build_Euler_Matrix(&cam, EULER_ZYX);
    cam.world_to_camera.m[2][1] = -0.0f;
    Vector4 pts[] = {{-0.0f, -0.0f, -0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f, 1}, {1e-30f, 7, -3, 1}, {12345.6f, -0.001f, 8e5f, 1},
                     {INFINITY, 0, 1, 1}, {NAN, 1, 2, 1}, {3, 4, 5, -0.0f}, {-2e38f, 2e38f, 1, 1}};
    int n = (int)(sizeof pts / sizeof pts[0]);
    for (int i = 0; i < n; ++i) Add(pts[i], pts[(i + 1) % n], pts[(i + 3) % n]);
    Render_List_To_Camera(&list, &cam);
    for (int i = 0; i < n; ++i) {
        Vector4 src[3] = {pts[i], pts[(i + 1) % n], pts[(i + 3) % n]};
        for (int k = 0; k < 3; ++k) {
            Vector4 ref;
            Vector4_Times_Matrix(&src[k], &cam.world_to_camera, &ref);
            EXPECT_TRUE(Same_Point(ref, list.pool[i].verts[k])) << i << " " << k;
        }
        EXPECT_TRUE(Same_Bits(list.pool[i].src_verts, src, sizeof src)) << i;
    }
}

TEST_F(RenderListTest, ProjectAndMapToTheGameScreen)
{
    Camera cam;
    Game_Camera(&cam);
    RenderPoly* p = Add(Vector4{100, 75, 173.20509f, 1}, Vector4{-100, -75, 173.20509f, 1},
                        Vector4{0, 0, 500, 1});
    Render_List_Project(&list, &cam);
    EXPECT_NEAR(p->verts[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(p->verts[0].y, 1.0f, 1e-6f);
    EXPECT_EQ(p->verts[0].z, 173.20509f);   // z and w keep their camera values
    EXPECT_EQ(p->verts[0].w, 1.0f);
    EXPECT_EQ(p->verts[2].x, 0.0f);
    EXPECT_EQ(p->state, POLY_STATE_ACTIVE);

    Render_List_To_Screen(&list, &cam);
    EXPECT_NEAR(p->verts[0].x, 1023.0f, 1e-3f);
    EXPECT_NEAR(p->verts[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(p->verts[1].x, 0.0f, 1e-3f);
    EXPECT_NEAR(p->verts[1].y, 767.0f, 1e-3f);
    EXPECT_EQ(p->verts[2].x, 511.5f);
    EXPECT_EQ(p->verts[2].y, 383.5f);
}

TEST_F(RenderListTest, IneligiblePolygonsKeepTheirCoordinates)
{
    Camera cam;
    Game_Camera(&cam);
    cam.position = Vector4{5, 6, 7, 1};
    Camera_Build_Euler_Matrix(&cam, EULER_ZYX);
    int states[] = {POLY_STATE_ACTIVE | POLY_STATE_BACKFACE, POLY_STATE_ACTIVE | POLY_STATE_CLIPPED, 0};
    for (int s : states) Add(Vector4{1, 2, 300, 1}, Vector4{3, 4, 300, 1}, Vector4{5, 6, 300, 1}, s);
    RenderPoly* live = Add(Vector4{1, 2, 300, 1}, Vector4{3, 4, 300, 1}, Vector4{5, 6, 300, 1});
    Render_List_To_Camera(&list, &cam);
    Render_List_Project(&list, &cam);
    Render_List_To_Screen(&list, &cam);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Same_Bits(list.pool[i].verts, list.pool[i].src_verts, sizeof list.pool[i].verts)) << i;
        EXPECT_EQ(list.pool[i].state, states[i]) << i;
    }
    EXPECT_FALSE(Same_Bits(live->verts, live->src_verts, sizeof live->verts));
    EXPECT_NEAR(live->verts[0].x, 511.5f + 511.5f * 1.7320509f * -4 / 293, 1e-2f);
}

TEST_F(RenderListTest, EmptyListPassesEveryStage)
{
    Camera cam;
    Game_Camera(&cam);
    list.pool[0].state = POLY_STATE_ACTIVE;
    list.pool[0].verts[0] = Vector4{1, 2, 3, 1};
    Render_List_Mark_Back_Faces(&list, &cam);
    Render_List_To_Camera(&list, &cam);
    Render_List_Sort(&list, SORT_MEAN_Z);
    Render_List_Project(&list, &cam);
    Render_List_To_Screen(&list, &cam);
    EXPECT_EQ(list.poly_count, 0);
    EXPECT_EQ(list.pool[0].state, POLY_STATE_ACTIVE);
    EXPECT_EQ(list.pool[0].verts[0].x, 1.0f);
}

// A vertex at or behind the eye, or with a NaN depth, is not projected: the polygon is
// marked clipped for this frame and keeps its camera coordinates. Tiny positive
// depths still project (the drawing pass range-checks what they give).
TEST_F(RenderListTest, ProjectClipsPolygonsReachingTheEye)
{
    Camera cam;
    Game_Camera(&cam);
    struct Case { float z0, z1, z2; int clipped; } cases[] = {
        {100, 100, 100, 0}, {0, 100, 100, 1}, {100, -0.0f, 100, 1}, {100, 100, -5, 1},
        {NAN, 100, 100, 1}, {100, 100, -INFINITY, 1}, {1e-38f, 100, 100, 0}, {INFINITY, 1, 1, 0},
    };
    for (const Case& k : cases)
        Add(Vector4{10, 20, k.z0, 1}, Vector4{30, 40, k.z1, 1}, Vector4{50, 60, k.z2, 1});
    Render_List_Project(&list, &cam);
    for (int i = 0; i < (int)(sizeof cases / sizeof cases[0]); ++i) {
        const RenderPoly& p = list.pool[i];
        EXPECT_EQ(p.state, POLY_STATE_ACTIVE | (cases[i].clipped ? POLY_STATE_CLIPPED : 0)) << i;
        if (cases[i].clipped) {
            EXPECT_TRUE(Same_Bits(p.verts, p.src_verts, sizeof p.verts)) << i;
        } else {
            EXPECT_NE(p.verts[1].x, 30.0f) << i;
        }
    }
    EXPECT_TRUE(isinf(list.pool[6].verts[0].x));
    // The next frame's reset and insertion start the polygon afresh.
    Render_List_Reset(&list);
    RenderPoly* p = Add_Depths(100, 100, 100);
    EXPECT_EQ(p->state, POLY_STATE_ACTIVE);
}

// ---- Depth sort -------------------------------------------------------------------

std::vector<int> Order_Of(const RenderList& l)
{
    std::vector<int> out;
    for (int i = 0; i < l.poly_count; ++i) out.push_back((int)(l.order[i] - l.pool));
    return out;
}

TEST_F(RenderListTest, SortIsDescendingByTheModesKey)
{
    Add_Depths(100, 100, 100);
    Add_Depths(300, 300, 300);
    Add_Depths(200, 200, 200);
    Render_List_Sort(&list, SORT_MEAN_Z);
    EXPECT_EQ(Order_Of(list), (std::vector<int>{1, 2, 0}));

    struct Case { int mode; std::vector<int> order; } cases[] = {
        {SORT_MEAN_Z, {1, 0}},   // keys about 340 and 400
        {SORT_MAX_Z, {0, 1}},    // 1000 and 400
        {SORT_MIN_Z, {1, 0}},    // 10 and 400
        {3, {0, 1}},             // not a mode: unchanged
        {-1, {0, 1}},
    };
    for (const Case& k : cases) {
        Render_List_Reset(&list);
        Add_Depths(10, 1000, 10);
        Add_Depths(400, 400, 400);
        Render_List_Sort(&list, k.mode);
        EXPECT_EQ(Order_Of(list), k.order) << k.mode;
    }
}

TEST_F(RenderListTest, SortMovesPointersOnlyAndIncludesEveryEntry)
{
    // A back face sorts by the world depths it still holds, like any other entry.
    Add_Depths(5, 5, 5);
    Add_Depths(50, 50, 50, POLY_STATE_ACTIVE | POLY_STATE_BACKFACE);
    Add_Depths(20, 20, 20, 0);
    Add_Depths(30, 30, 30);
    static RenderPoly before[4];
    memcpy(before, list.pool, sizeof before);
    Render_List_Sort(&list, SORT_MIN_Z);
    EXPECT_EQ(Order_Of(list), (std::vector<int>{1, 3, 2, 0}));
    EXPECT_TRUE(Same_Bits(before, list.pool, sizeof before));

    // An empty list and a single entry stay as they are.
    Render_List_Reset(&list);
    list.order[0] = &list.pool[3];
    Render_List_Sort(&list, SORT_MEAN_Z);
    EXPECT_EQ(list.order[0], &list.pool[3]);
    Add_Depths(1, 2, 3);
    Render_List_Sort(&list, SORT_MAX_Z);
    EXPECT_EQ(list.order[0], &list.pool[0]);
}

TEST(DepthSort, ComparersUseSinglePrecisionMeanAndReturnUnitResults)
{
    static RenderPoly a, b;
    RenderPoly* pa = &a;
    RenderPoly* pb = &b;
    auto set = [](RenderPoly& p, float z0, float z1, float z2) {
        p.verts[0].z = z0; p.verts[1].z = z1; p.verts[2].z = z2;
    };
    set(a, 1, 2, 3);
    set(b, 3, 2, 1);
    EXPECT_EQ(Compare_Mean_Z(&pa, &pb), 0);
    EXPECT_EQ(Compare_Min_Z(&pa, &pb), 0);
    EXPECT_EQ(Compare_Max_Z(&pa, &pb), 0);
    set(b, 1, 2, 3.5f);
    EXPECT_EQ(Compare_Mean_Z(&pa, &pb), 1);
    EXPECT_EQ(Compare_Mean_Z(&pb, &pa), -1);
    EXPECT_EQ(Compare_Max_Z(&pa, &pb), 1);
    EXPECT_EQ(Compare_Min_Z(&pa, &pb), 0);
    // The mean is the float sum times 0.33333, so equal sums tie.
    set(a, 1, 1, 1);
    set(b, 3, 0, 0);
    EXPECT_EQ(Compare_Mean_Z(&pa, &pb), 0);   // (1+1+1) and (3+0+0) give the same key
}

// NaN keys would make "neither greater nor smaller" hold against everything, an order
// qsort cannot work with; they go after every number instead.
TEST_F(RenderListTest, NanKeysSortLastAndNumbersStayOrdered)
{
    static RenderPoly a, b;
    RenderPoly* pa = &a;
    RenderPoly* pb = &b;
    a.verts[0].z = a.verts[1].z = a.verts[2].z = NAN;
    b.verts[0].z = b.verts[1].z = b.verts[2].z = 5;
    EXPECT_EQ(Compare_Mean_Z(&pa, &pb), 1);
    EXPECT_EQ(Compare_Mean_Z(&pb, &pa), -1);
    EXPECT_EQ(Compare_Mean_Z(&pa, &pa), 0);
    b.verts[0].z = INFINITY;
    b.verts[1].z = -INFINITY;   // the mean is NaN, max and min are not
    EXPECT_EQ(Compare_Mean_Z(&pa, &pb), 0);
    EXPECT_EQ(Compare_Max_Z(&pb, &pa), -1);

    unsigned seed = 7;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        float z = (seed >> 16) % 5 == 0 ? NAN : (float)((seed >> 8) % 1000);
        Add_Depths(z, z, z);
    }
    for (int mode : {SORT_MEAN_Z, SORT_MIN_Z, SORT_MAX_Z}) {
        Render_List_Sort(&list, mode);
        int seen_nan = 0;
        for (int i = 0; i < list.poly_count; ++i) {
            float z = list.order[i]->verts[0].z;
            if (z != z) { seen_nan = 1; continue; }
            ASSERT_FALSE(seen_nan) << "number after a NaN at " << i;
            if (i > 0) {
                ASSERT_GE(list.order[i - 1]->verts[0].z, z) << i;
            }
        }
        EXPECT_TRUE(seen_nan);
        std::vector<int> idx = Order_Of(list);
        std::sort(idx.begin(), idx.end());
        for (int i = 0; i < list.poly_count; ++i) ASSERT_EQ(idx[i], i);   // a permutation
    }
}

// The sort must give exactly the order a stable sort with the comparers gives (the
// platform's qsort is such a merge sort): ties — equal keys, -0 against +0, NaN against
// NaN — keep their list order. Lists of every length class (insertion sort, byte
// digits, wider digits for long lists), with many ties.
TEST_F(RenderListTest, SortEqualsStableSortWithTheComparers)
{
    int (*const comparers[3])(const void*, const void*) = {Compare_Mean_Z, Compare_Min_Z, Compare_Max_Z};
    unsigned seed = 99;
    for (int count : {2, 3, 17, 33, 200, 5000, (int)RENDER_LIST_MAX_POLYS}) {
        for (int mode : {SORT_MEAN_Z, SORT_MIN_Z, SORT_MAX_Z}) {
            Render_List_Reset(&list);
            for (int i = 0; i < count; ++i) {
                float z[3];
                for (float& v : z) {
                    seed = seed * 1103515245u + 12345u;
                    unsigned r = (seed >> 8) % 64;
                    // Half the keys from few values (many ties), half spread over
                    // every bit of the rank, so that no digit's pass is skipped.
                    v = r == 0 ? NAN : r == 1 ? -0.0f : r == 2 ? 0.0f : r == 3 ? -INFINITY
                      : r < 34 ? (float)((int)((seed >> 16) % 41) - 20) * 0.5f
                      : (float)((int)(seed % 2000001u) - 1000000) * 0.00731f;
                }
                Add_Depths(z[0], z[1], z[2]);
            }
            std::vector<RenderPoly*> expect(list.order, list.order + count);
            auto cmp = comparers[mode];
            std::stable_sort(expect.begin(), expect.end(),
                             [cmp](RenderPoly* a, RenderPoly* b) { return cmp(&a, &b) < 0; });
            Render_List_Sort(&list, mode);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(list.order[i], expect[i]) << "count " << count << " mode " << mode << " at " << i;
        }
    }
}

}  // namespace
