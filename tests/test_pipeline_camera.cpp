// The camera, object rotation and placement, and the bounding-sphere cull.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include "pipeline/pipeline.h"

namespace {

// Checks camera setup, Euler rotations, mesh transforms, the sphere cull and the mesh reset
// against values worked out independently. The camera tests initialise a camera, build its matrix
// from position and angles, and then send world points through that matrix. Expected turns come
// from point arithmetic in double, so a wrong sign or factor order in a matrix shows up as a wrong
// point. The mesh tests share one static object that is refilled before each test. Results are
// compared bit for bit or with zero tolerance where they must be exact, and otherwise within a
// small rounding margin.
const float ROUNDING = 1e-3f;

// The game's camera (kind 8, near 200, far 12000, fov 120, 1024 x 768) at a given eye.
void Game_Camera(Camera* cam, float x, float y, float z)
{
    // The tables come first because the reference turns read Table_Sin and Table_Cos as well.
    // Clearing the camera keeps stack garbage out of any field that the initialiser leaves alone.
    Build_Trig_Tables();
    memset(cam, 0, sizeof *cam);
    Vector4 pos = {x, y, z, 1}, ang = {0, 0, 0, 1}, target = {0, 0, 0, 1};
    Camera_Init(cam, 8, &pos, &ang, &target, 200, 12000, 120, 1024, 768);
}

Vector4 Times(const Vector4& v, const Matrix4x4& m)
{
    Vector4 out;
    Vector4_Times_Matrix(&v, &m, &out);
    return out;
}

// A tolerance of 0 demands equal values, though -0 still equals +0. The w component is not
// compared, so tests that depend on it check it separately.
void Expect_Point(const Vector4& got, float x, float y, float z, float tolerance = ROUNDING)
{
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
    EXPECT_NEAR(got.z, z, tolerance);
}

// Unlike ==, this tells -0 from +0 and lets identical NaN patterns match.
bool Same_Bits(const void* a, const void* b, size_t n) { return memcmp(a, b, n) == 0; }

// Reference turns of a row-vector point, written as point arithmetic in double rather
// than as matrices. Object rotations (angle a about one axis):
void Turn_Object(double p[3], int axis, float degrees)
{
    double c = Table_Cos(degrees), s = Table_Sin(degrees);
    // The old coordinates are saved first because each branch overwrites a component that its
    // second formula still needs. For axis 1 and 90 degrees, (1, 0, 0) becomes (0, 0, -1).
    double x = p[0], y = p[1], z = p[2];
    if (axis == 0) { p[1] = y * c - z * s; p[2] = y * s + z * c; }
    if (axis == 1) { p[0] = x * c + z * s; p[2] = -x * s + z * c; }
    if (axis == 2) { p[0] = x * c - y * s; p[1] = x * s + y * c; }
}

// The camera's inverse turns are the object turns by the opposite angle.
void Turn_Camera(double p[3], int axis, float degrees)
{
    double c = Table_Cos(degrees), s = Table_Sin(degrees);
    // With the signs of s swapped, axis 1 at 90 degrees takes (100, 0, 0) to (0, 0, 100): a point
    // on +x ends up straight ahead of a camera with heading 90.
    double x = p[0], y = p[1], z = p[2];
    if (axis == 0) { p[1] = y * c + z * s; p[2] = -y * s + z * c; }
    if (axis == 1) { p[0] = x * c - z * s; p[2] = x * s + z * c; }
    if (axis == 2) { p[0] = x * c + y * s; p[1] = -x * s + y * c; }
}

TEST(Camera, GameInitDerivesPlaneAndScreenConstants)
{
    Camera cam;
    Game_Camera(&cam, 0, 40, 0);
    EXPECT_EQ(cam.attr, 8);
    EXPECT_EQ(cam.state, 0);
    EXPECT_EQ(cam.aspect, 1.3333334f);
    EXPECT_EQ(cam.plane_width, 2.0f);
    EXPECT_EQ(cam.plane_height, 1.5f);
    EXPECT_EQ(cam.view_distance, 1.7320509f);
    // The centre is half of the last pixel index, (1024 - 1) / 2 = 511.5, and likewise (768 - 1) /
    // 2 = 383.5.
    EXPECT_EQ(cam.screen_center_x, 511.5f);
    EXPECT_EQ(cam.screen_center_y, 383.5f);
    EXPECT_EQ(cam.near_z, 200.0f);
    EXPECT_EQ(cam.far_z, 12000.0f);
    EXPECT_EQ(cam.fov, 120.0f);
    EXPECT_EQ(cam.screen_width, 1024.0f);
    EXPECT_EQ(cam.screen_height, 768.0f);
    Expect_Point(cam.position, 0, 40, 0, 0);
    Expect_Point(cam.axis_u, 1, 0, 0, 0);
    Expect_Point(cam.axis_v, 0, 1, 0, 0);
    Expect_Point(cam.axis_n, 0, 0, 1, 0);
    EXPECT_EQ(cam.axis_n.w, 1.0f);
    // Initialisation leaves all three matrices as identity, so world_to_camera does not reflect
    // the eye or the angles until Camera_Build_Euler_Matrix runs.
    EXPECT_TRUE(Same_Bits(&cam.world_to_camera, &MATRIX4X4_IDENTITY, sizeof(Matrix4x4)));
    EXPECT_TRUE(Same_Bits(&cam.camera_to_perspective, &MATRIX4X4_IDENTITY, sizeof(Matrix4x4)));
    EXPECT_TRUE(Same_Bits(&cam.perspective_to_screen, &MATRIX4X4_IDENTITY, sizeof(Matrix4x4)));

    // Side planes (d, 0, -1) normalised, the top and bottom ones also with half the
    // plane's width.
    float len = sqrtf(1.7320509f * 1.7320509f + 1.0f);
    // The squared distance is about 3, so len is about 2, nd about 0.866 and nh about 0.5.
    float nd = 1.7320509f / len, nh = 1.0f / len;
    // The order right, left, top, bottom must match the rows of expect, since both are read with
    // the same index.
    Plane3* planes[4] = {&cam.clip_right, &cam.clip_left, &cam.clip_top, &cam.clip_bottom};
    float expect[4][3] = {{nd, 0, -nh}, {-nd, 0, -nh}, {0, nd, -nh}, {0, -nd, -nh}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(planes[i]->point.x, 0.0f);
        EXPECT_EQ(planes[i]->point.z, 0.0f);
        EXPECT_NEAR(planes[i]->normal.x, expect[i][0], 1e-6f) << i;
        EXPECT_NEAR(planes[i]->normal.y, expect[i][1], 1e-6f) << i;
        EXPECT_NEAR(planes[i]->normal.z, expect[i][2], 1e-6f) << i;
    }
}

TEST(Camera, Fov90UsesUnitViewDistanceAndDiagonalPlanes)
{
    Build_Trig_Tables();
    Camera cam;
    memset(&cam, 0, sizeof cam);
    Vector4 pos = {1, 2, 3, 1}, ang = {4, 5, 6, 1};
    Camera_Init(&cam, 3, &pos, &ang, nullptr, 10, 100, 90, 640, 480);
    EXPECT_EQ(cam.view_distance, 1.0f);
    // 640 by 480 has the same 4:3 ratio as the game's screen, so a plane 2 wide is again 1.5 high.
    EXPECT_EQ(cam.plane_height, 1.5f);
    Plane3* planes[4] = {&cam.clip_right, &cam.clip_left, &cam.clip_top, &cam.clip_bottom};
    // With a distance of 1 the unnormalised normal is (1, 0, -1), whose length is the square root
    // of 2, so each non-zero part is 0.7071068 in size.
    float r = 0.7071068f;
    float expect[4][3] = {{r, 0, -r}, {-r, 0, -r}, {0, r, -r}, {0, -r, -r}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(planes[i]->normal.x, expect[i][0], 1e-6f) << i;
        EXPECT_NEAR(planes[i]->normal.y, expect[i][1], 1e-6f) << i;
        EXPECT_NEAR(planes[i]->normal.z, expect[i][2], 1e-6f) << i;
    }
    // A null target stores the origin point; the angles are copied whole.
    Expect_Point(cam.target, 0, 0, 0, 0);
    EXPECT_EQ(cam.target.w, 1.0f);
    Expect_Point(cam.angles, 4, 5, 6, 0);
}

TEST(Camera, ZeroAnglesOnlyMoveTheEyeToTheOrigin)
{
    Camera cam;
    Game_Camera(&cam, 0, 40, 0);
    Camera_Build_Euler_Matrix(&cam, EULER_ZYX);
    // Subtracting the eye (0, 40, 0) leaves (0, 0, 100), which zero angles must not disturb.
    Vector4 p = {0, 40, 100, 1};
    Vector4 c = Times(p, cam.world_to_camera);
    Expect_Point(c, 0, 0, 100, 0);
    EXPECT_EQ(c.w, 1.0f);
}

TEST(Camera, HeadingLooksAlongSinCos)
{
    Camera cam;
    Game_Camera(&cam, 0, 0, 0);
    // Heading 90 looks along +x; in general heading t looks along (sin t, 0, cos t).
    for (float heading : {0.0f, 90.0f, 37.0f, 200.0f, -45.0f}) {
        // Changing the angle alone has no effect on world_to_camera; the matrix has to be rebuilt
        // for each heading.
        cam.angles.y = heading;
        Camera_Build_Euler_Matrix(&cam, EULER_ZYX);
        Vector4 p = {100 * Table_Sin(heading), 0, 100 * Table_Cos(heading), 1};
        Expect_Point(Times(p, cam.world_to_camera), 0, 0, 100, 2e-3f);
    }
    cam.angles.y = 90;
    Camera_Build_Euler_Matrix(&cam, EULER_ZYX);
    Vector4 p = {100, 0, 0, 1};
    Expect_Point(Times(p, cam.world_to_camera), 0, 0, 100);
}

TEST(Camera, EachOrderTurnsByItsFactorsLeftToRight)
{
    // Each row lists axis numbers (0 is x, 1 is y, 2 is z) in the order the turns are applied, so
    // EULER_ZYX turns about z, then y, then x.
    struct Case { int order; int axes[3]; } cases[] = {
        {EULER_XYZ, {0, 1, 2}}, {EULER_YXZ, {1, 0, 2}}, {EULER_XZY, {0, 2, 1}},
        {EULER_YZX, {1, 2, 0}}, {EULER_ZYX, {2, 1, 0}}, {EULER_ZXY, {2, 0, 1}},
    };
    Camera cam;
    Game_Camera(&cam, 5, -7, 11);
    cam.angles = Vector4{30, 50, 70, 1};
    Vector4 world = {40, 90, -25, 1};
    for (const Case& k : cases) {
        Camera_Build_Euler_Matrix(&cam, k.order);
        // The eye is subtracted before any turn, giving (35, 97, -36). Turning first would swing
        // the eye's offset too and give another point.
        double p[3] = {world.x - 5.0, world.y + 7.0, world.z - 11.0};
        // The axis number also indexes the angles, which relies on x, y and z lying next to each
        // other as floats.
        for (int axis : k.axes)
            Turn_Camera(p, axis, (&cam.angles.x)[axis]);
        Vector4 got = Times(world, cam.world_to_camera);
        Expect_Point(got, (float)p[0], (float)p[1], (float)p[2], 1e-3f);
        EXPECT_EQ(got.w, 1.0f) << k.order;
        // Zeros in the last column of the first three rows keep x, y and z from leaking into w.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(cam.world_to_camera.m[r][3], 0.0f) << k.order;
    }
    // An order outside the table turns nothing and only moves the eye.
    for (int bad : {-1, 6}) {
        Camera_Build_Euler_Matrix(&cam, bad);
        Expect_Point(Times(world, cam.world_to_camera), 35, 97, -36, 0);
    }
}

TEST(EulerRotation, NearlyZeroAnglesGiveIdentity)
{
    Build_Trig_Tables();
    float angles[][3] = {{0, 0, 0}, {0.00001f, -0.00001f, 0.00001f}, {NAN, 0, 0}};
    for (auto& a : angles) {
        Matrix4x4 m;
        // The fill pattern makes the comparison fail if any element of the matrix is left
        // unwritten.
        memset(&m, 0x55, sizeof m);
        Build_Euler_Rotation(a[0], a[1], a[2], &m);
        EXPECT_TRUE(Same_Bits(&m, &MATRIX4X4_IDENTITY, sizeof m)) << a[0];
    }
}

TEST(EulerRotation, TurnsXThenYThenZ)
{
    Build_Trig_Tables();
    Matrix4x4 m;
    Build_Euler_Rotation(0, 90, 0, &m);
    Expect_Point(Times(Vector4{1, 0, 0, 1}, m), 0, 0, -1);
    Expect_Point(Times(Vector4{0, 0, 1, 1}, m), 1, 0, 0);
    // This pair pins the order. Turning about x first takes (0, 1, 0) to (0, 0, 1), and the y turn
    // then takes that to (1, 0, 0); with y first the result would be (0, 0, 1).
    Build_Euler_Rotation(90, 90, 0, &m);
    Expect_Point(Times(Vector4{0, 1, 0, 1}, m), 1, 0, 0);

    // Every mask against point arithmetic: each present angle turns the point, x first.
    float angles[3] = {25, -140, 310};
    // Bit i of the mask keeps angle i and zeroes the others, so mask 5 turns about x and z only.
    // Mask 0 is left out because it is the identity case tested above.
    for (int mask = 1; mask < 8; ++mask) {
        float a[3];
        for (int i = 0; i < 3; ++i) a[i] = (mask >> i & 1) ? angles[i] : 0.0f;
        Build_Euler_Rotation(a[0], a[1], a[2], &m);
        double p[3] = {3, -4, 5};
        for (int axis = 0; axis < 3; ++axis)
            if (mask >> axis & 1) Turn_Object(p, axis, a[axis]);
        Vector4 got = Times(Vector4{3, -4, 5, 1}, m);
        Expect_Point(got, (float)p[0], (float)p[1], (float)p[2], 1e-4f);
        EXPECT_EQ(got.w, 1.0f) << mask;
    }
}

// The object is static and the tests change its vertices, axes and state, so SetUp must restore
// everything a test relies on.
class MeshTest : public ::testing::Test {
protected:
    static MeshObject obj;
    void SetUp() override
    {
        Build_Trig_Tables();
        memset(&obj, 0, sizeof obj);
        obj.state = MESH_ACTIVE | MESH_VISIBLE;
        obj.vertex_count = 3;
        obj.model_verts[0] = Vector4{1, 0, 0, 1};
        obj.model_verts[1] = Vector4{0, 0, 1, 1};
        // This vertex lies on the y axis, so the turns about y used below leave its position
        // alone.
        obj.model_verts[2] = Vector4{-0.0f, 2, 0, 1};
        obj.position = Vector4{100, 200, 300, 1};
    }
};
MeshObject MeshTest::obj;

TEST_F(MeshTest, TransformSelectsTheLists)
{
    Matrix4x4 m;
    Build_Euler_Rotation(0, 90, 0, &m);
    Vector4 untouched = {9, 9, 9, 9};
    for (int i = 0; i < 3; ++i) obj.work_verts[i] = untouched;

    Transform_Mesh(&obj, &m, VERTS_MODEL_TO_WORK, 0);
    Expect_Point(obj.work_verts[0], 0, 0, -1);
    Expect_Point(obj.model_verts[0], 1, 0, 0, 0);

    // Here the work vertices are both source and destination, so the turn adds to the earlier one:
    // (0, 0, -1) becomes (-1, 0, 0).
    Transform_Mesh(&obj, &m, VERTS_WORK, 0);   // twice 90 about y
    Expect_Point(obj.work_verts[0], -1, 0, 0);

    // Turning the model vertices in place must leave the work list as the previous calls left it.
    Transform_Mesh(&obj, &m, VERTS_MODEL, 0);
    Expect_Point(obj.model_verts[1], 1, 0, 0);
    Expect_Point(obj.work_verts[1], 0, 0, -1);

    // An unknown selector moves no vertex, but the axes still turn when asked.
    obj.axis_x = Vector4{1, 0, 0, 1};
    Vector4 before[3] = {obj.model_verts[0], obj.model_verts[1], obj.model_verts[2]};
    Transform_Mesh(&obj, &m, 3, 1);
    EXPECT_TRUE(Same_Bits(before, obj.model_verts, sizeof before));
    Expect_Point(obj.axis_x, 0, 0, -1);
    // The last argument alone decides whether the axes turn: with 0 they stay put even though the
    // model vertices move.
    Transform_Mesh(&obj, &m, VERTS_MODEL, 0);
    Expect_Point(obj.axis_x, 0, 0, -1);
}

// The vertex loop multiplies inline; it must give exactly the library's product,
// zero signs and rounding included.
TEST_F(MeshTest, TransformMatchesTheLibraryBitForBit)
{
    Matrix4x4 m;
    unsigned seed = 12345;
    // The fixed seed repeats the same values on every run. Multiples of 5 become -0 to exercise
    // zero signs, and dividing the rest by 37 gives fractions that make rounding differences
    // visible.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        int v = (int)(seed >> 8 & 0xFFFF) - 0x8000;
        return v % 5 == 0 ? -0.0f : (float)v / 37.0f;
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = next();
    m.m[0][1] = -0.0f;
    obj.vertex_count = MESH_MAX_VERTS;
    // Braced initialisers are evaluated left to right, so the generated sequence does not depend
    // on the compiler. Every seventh w is -0 instead of 1.
    for (int i = 0; i < MESH_MAX_VERTS; ++i)
        obj.model_verts[i] = Vector4{next(), next(), next(), i % 7 ? 1.0f : -0.0f};
    obj.model_verts[0] = Vector4{-0.0f, -0.0f, -0.0f, -0.0f};
    obj.axis_y = Vector4{next(), next(), next(), 1};
    // The axis is turned in place, so its old value is saved for the reference product. The model
    // vertices need no copy because this mode only reads them.
    Vector4 axis_y = obj.axis_y;

    Transform_Mesh(&obj, &m, VERTS_MODEL_TO_WORK, 1);
    for (int i = 0; i < MESH_MAX_VERTS; ++i) {
        Vector4 ref = Times(obj.model_verts[i], m);
        ASSERT_TRUE(Same_Bits(&ref, &obj.work_verts[i], sizeof ref)) << i;
    }
    Vector4 ref = Times(axis_y, m);
    EXPECT_TRUE(Same_Bits(&ref, &obj.axis_y, sizeof ref));

    // The library's sums start from +0, so a negative zero point comes out as +0.
    Transform_Mesh(&obj, &MATRIX4X4_IDENTITY, VERTS_MODEL_TO_WORK, 0);
    ref = Times(obj.model_verts[0], MATRIX4X4_IDENTITY);
    EXPECT_TRUE(Same_Bits(&ref, &obj.work_verts[0], sizeof ref));
}

TEST_F(MeshTest, ToWorldKeepsOrDropsTheRotation)
{
    Matrix4x4 m;
    Build_Euler_Rotation(0, 90, 0, &m);
    Transform_Mesh(&obj, &m, VERTS_MODEL_TO_WORK, 1);
    // The stray w shows that moving to world space writes 1 there rather than carrying the old
    // value along.
    obj.work_verts[0].w = 5;

    Mesh_To_World(&obj, VERTS_WORK);
    Expect_Point(obj.work_verts[0], 100, 200, 299);
    EXPECT_EQ(obj.work_verts[0].w, 1.0f);

    Transform_Mesh(&obj, &m, VERTS_MODEL_TO_WORK, 1);
    // This mode starts again from the model vertices and so discards the rotation: (1, 0, 0) plus
    // the position gives (101, 200, 300), not the turned (100, 200, 299).
    Mesh_To_World(&obj, VERTS_MODEL_TO_WORK);
    Expect_Point(obj.work_verts[0], 101, 200, 300, 0);
    Expect_Point(obj.work_verts[2], 100, 202, 300, 0);
}

TEST_F(MeshTest, CullBySphere)
{
    Camera cam;
    Game_Camera(&cam, 0, 0, 0);
    // With the eye at the origin and zero angles, world and camera coordinates agree, so the
    // positions below can be read as camera space.
    Camera_Build_Euler_Matrix(&cam, EULER_ZYX);
    const int ALL = CULL_TEST_X | CULL_TEST_Y | CULL_TEST_Z;
    // A sphere is out sideways when |x| > r + k, where k is half the plane's size times z over the
    // view distance. At z = 1000, k is 577.4, so with r = 10 the limit is 587.4: 700 is culled and
    // 580 stays. For y, k is 433 and the limit 443, so 440 stays. At z = -100, k is -57.7, so r =
    // 10 is culled even at x = 0 while r = 100 is kept.
    struct Case { float x, y, z, r; int tests; int culled; } cases[] = {
        {0, 0, 150, 10, ALL, 1},        // 150 + 10 short of near 200
        {0, 0, 195, 10, ALL, 0},        // reaches past near
        {0, 0, 12011, 10, ALL, 1},      // 12011 - 10 beyond far
        {0, 0, 12009, 10, ALL, 0},
        {700, 0, 1000, 10, ALL, 1},     // k = 577.4 by the x test
        {-700, 0, 1000, 10, CULL_TEST_X, 1},
        {700, 0, 1000, 10, CULL_TEST_Y | CULL_TEST_Z, 0},
        {580, 0, 1000, 10, ALL, 0},
        {0, 600, 1000, 10, CULL_TEST_Y, 1},   // k = 433 from the plane's height
        {0, 600, 1000, 10, CULL_TEST_X | CULL_TEST_Z, 0},
        {0, -440, 1000, 10, CULL_TEST_Y, 0},
        {0, 0, -100, 10, CULL_TEST_X, 1},     // behind the eye: k < 0, |x| > r + k
        {0, 0, -100, 100, CULL_TEST_X, 0},    // |x| <= r + k
        {0, 0, 150, 10, 0, 0},                // no tests never culls
        {1e30f, NAN, 150, 10, 0, 0},
    };
    for (const Case& k : cases) {
        // The state is restored for each case, or a culled flag from the previous one would spoil
        // the check below.
        obj.state = MESH_ACTIVE | MESH_VISIBLE;
        obj.position = Vector4{k.x, k.y, k.z, 1};
        obj.bound_radius = k.r;
        int got = Cull_Mesh(&obj, &cam, k.tests);
        EXPECT_EQ(got, k.culled) << k.x << "," << k.y << "," << k.z << " tests " << k.tests;
        // 3 is active plus visible, and culling adds the bit worth 4. The flag must agree with the
        // return value.
        EXPECT_EQ(obj.state, k.culled ? 7 : 3) << k.x << "," << k.y << "," << k.z;
    }
}

TEST_F(MeshTest, ResetClearsFrameFlagsOfActivePolygonsOnly)
{
    obj.state = MESH_ACTIVE | MESH_VISIBLE | MESH_CULLED;
    obj.poly_count = 3;
    // The three polygons separate the rules: an active one loses both frame flags, an inactive one
    // keeps its back-face flag, and an unrelated bit such as 0x100 survives.
    obj.polys[0].state = POLY_STATE_ACTIVE | POLY_STATE_BACKFACE | POLY_STATE_CLIPPED;
    obj.polys[1].state = POLY_STATE_BACKFACE;
    obj.polys[2].state = POLY_STATE_ACTIVE | 0x100;
    Reset_Mesh(&obj);
    EXPECT_EQ(obj.state, MESH_ACTIVE | MESH_VISIBLE);
    EXPECT_EQ(obj.polys[0].state, POLY_STATE_ACTIVE);
    EXPECT_EQ(obj.polys[1].state, POLY_STATE_BACKFACE);
    EXPECT_EQ(obj.polys[2].state, POLY_STATE_ACTIVE | 0x100);
}

}  // namespace
