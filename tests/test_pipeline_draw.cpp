// Drawing the render list into plain memory, and the guarantees for polygons that reach
// the eye or carry non-finite coordinates.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include "display/display.h"
#include "pipeline/pipeline.h"

namespace {

// An image of WIDTH x HEIGHT pixels whose rows are PITCH_WORDS apart, inside a larger
// block: GUARD rows above and below and the gutter at the end of each row must never
// be written.
const int WIDTH = 1024, HEIGHT = 768, PITCH_WORDS = 1040, GUARD = 8;
const uint16_t BACKGROUND = 0xA5A5;
uint16_t block[(HEIGHT + 2 * GUARD) * PITCH_WORDS];
uint16_t reference[(HEIGHT + 2 * GUARD) * PITCH_WORDS];
uint16_t* const image = block + GUARD * PITCH_WORDS;
uint16_t* const reference_image = reference + GUARD * PITCH_WORDS;
const int PITCH = PITCH_WORDS * 2;

RenderList list;

RenderPoly* Add_Screen(float x0, float y0, float x1, float y1, float x2, float y2,
                       uint32_t color, int state = POLY_STATE_ACTIVE)
{
    Vector4 verts[3] = {{x0, y0, 500, 1}, {x1, y1, 500, 1}, {x2, y2, 500, 1}};
    MeshPoly poly = {state, POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_FLAT, color, verts, {0, 1, 2}};
    EXPECT_EQ(Render_List_Add_Poly(&list, &poly), 1);
    return &list.pool[list.poly_count - 1];
}

int Changed_Words(const uint16_t* a, const uint16_t* b)
{
    int n = 0;
    for (size_t i = 0; i < sizeof block / sizeof block[0]; ++i) n += a[i] != b[i];
    return n;
}

int Count_Value(uint16_t value)
{
    int n = 0;
    for (uint16_t w : block) n += w == value;
    return n;
}

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < sizeof block / sizeof block[0]; ++i) block[i] = reference[i] = BACKGROUND;
        // The image stands for the display's: lines are plotted on a surface of its size.
        display_width = WIDTH;
        display_height = HEIGHT;
        clip_min_x = 0;
        clip_min_y = 0;
        clip_max_x = WIDTH - 1;
        clip_max_y = HEIGHT - 1;
        triangle_calls = 0;
        Render_List_Reset(&list);
    }
};

TEST_F(DrawTest, SolidTruncatesTowardZeroAndWritesTheLowHalfOfTheColour)
{
    Add_Screen(10.9f, 20.9f, -0.5f, 5.2f, 100.0f, 7.99f, 0xABCD1234u);
    Render_List_Draw_Solid(&list, image, PITCH);
    EXPECT_EQ(triangle_calls, 1);
    Fill_Triangle16(10, 20, 0, 5, 100, 7, 0x1234, reference_image, PITCH);
    EXPECT_EQ(Changed_Words(block, reference), 0);
    EXPECT_GT(Count_Value(0x1234), 100);
    EXPECT_EQ(Count_Value(0xABCD), 0);
}

TEST_F(DrawTest, WireDrawsThreeEdgesPerPolygonAndCountsEach)
{
    float tri[][6] = {{10.9f, 20.9f, -0.5f, 5.2f, 100.0f, 7.99f},
                      {500, 100, 900.5f, 700.7f, -300, 2000},   // partly off screen
                      {20, 20, 20, 20, 20, 20}};                  // a single point
    const int n = 3;
    for (auto& t : tri) Add_Screen(t[0], t[1], t[2], t[3], t[4], t[5], 0x5A5A07E0u);
    Add_Screen(1, 1, 50, 1, 1, 50, 0x5A5A07E0u, POLY_STATE_ACTIVE | POLY_STATE_BACKFACE);
    Render_List_Draw_Wire(&list, image, PITCH);
    EXPECT_EQ(triangle_calls, n);

    for (auto& t : tri) {
        int x0 = (int)t[0], y0 = (int)t[1], x1 = (int)t[2], y1 = (int)t[3], x2 = (int)t[4], y2 = (int)t[5];
        Plot_Clipped_Line16(x0, y0, x1, y1, 0x07E0, reference_image, PITCH);
        Plot_Clipped_Line16(x1, y1, x2, y2, 0x07E0, reference_image, PITCH);
        Plot_Clipped_Line16(x2, y2, x0, y0, 0x07E0, reference_image, PITCH);
    }
    EXPECT_EQ(Changed_Words(block, reference), 0);
    EXPECT_GT(Count_Value(0x07E0), 1000);
}

TEST_F(DrawTest, IneligiblePolygonsDrawNothingAndAreNotCounted)
{
    int states[] = {0, POLY_STATE_ACTIVE | POLY_STATE_BACKFACE, POLY_STATE_ACTIVE | POLY_STATE_CLIPPED,
                    POLY_STATE_BACKFACE, POLY_STATE_CLIPPED};
    for (int s : states) Add_Screen(10, 10, 300, 40, 100, 400, 0x1111, s);
    Render_List_Draw_Solid(&list, image, PITCH);
    Render_List_Draw_Wire(&list, image, PITCH);
    EXPECT_EQ(triangle_calls, 0);
    EXPECT_EQ(Changed_Words(block, reference), 0);
}

TEST_F(DrawTest, LaterEntriesOfOrderPaintOverEarlierOnes)
{
    Add_Screen(0, 0, 200, 0, 0, 200, 0x0001);
    Add_Screen(0, 0, 200, 0, 0, 200, 0x0002);
    Render_List_Draw_Solid(&list, image, PITCH);
    EXPECT_EQ(image[50 * PITCH_WORDS + 50], 0x0002);
    // Drawing follows order[], not the pool.
    RenderPoly* t = list.order[0];
    list.order[0] = list.order[1];
    list.order[1] = t;
    Render_List_Draw_Solid(&list, image, PITCH);
    EXPECT_EQ(image[50 * PITCH_WORDS + 50], 0x0001);
}

// Screen coordinates are converted to int only within +-2^30; a polygon with any
// coordinate beyond that, infinite or NaN is skipped whole, and nothing is written.
TEST_F(DrawTest, CoordinatesOutsideTheConvertibleRangeSkipThePolygon)
{
    const float LIMIT = 1073741824.0f;
    struct Case { float x, y; int drawn; } cases[] = {
        {500, 300, 1}, {1e9f, 300, 1}, {LIMIT, -LIMIT, 1}, {nextafterf(LIMIT, INFINITY), 300, 0},
        {500, -1.2e9f, 0}, {3e9f, 300, 0}, {-3e9f, 300, 0}, {INFINITY, 300, 0},
        {500, -INFINITY, 0}, {NAN, 300, 0}, {500, NAN, 0}, {1e38f, 1e38f, 0},
    };
    for (const Case& k : cases) {
        for (int vertex = 0; vertex < 3; ++vertex) {
            for (int wire = 0; wire < 2; ++wire) {
                SetUp();
                float v[6] = {100, 100, 700, 200, 300, 600};
                v[2 * vertex] = k.x;
                v[2 * vertex + 1] = k.y;
                Add_Screen(v[0], v[1], v[2], v[3], v[4], v[5], 0x7777);
                if (wire) {
                    Render_List_Draw_Wire(&list, image, PITCH);
                } else {
                    Render_List_Draw_Solid(&list, image, PITCH);
                }
                EXPECT_EQ(triangle_calls, k.drawn) << k.x << "," << k.y << " at " << vertex << " wire " << wire;
                if (!k.drawn) {
                    EXPECT_EQ(Changed_Words(block, reference), 0) << k.x << "," << k.y;
                }
                // Whatever is drawn stays inside the image.
                for (int r = 0; r < GUARD; ++r) {
                    for (int c = 0; c < PITCH_WORDS; ++c) {
                        ASSERT_EQ(block[r * PITCH_WORDS + c], BACKGROUND);
                        ASSERT_EQ(block[(GUARD + HEIGHT + r) * PITCH_WORDS + c], BACKGROUND);
                    }
                }
                for (int r = 0; r < HEIGHT; ++r) {
                    for (int c = WIDTH; c < PITCH_WORDS; ++c) {
                        ASSERT_EQ(image[r * PITCH_WORDS + c], BACKGROUND);
                    }
                }
            }
        }
    }
}

// The whole frame's stages with the game's camera: a triangle with a vertex at or
// behind the eye would project to mirrored coordinates on the screen (and, in
// front of the eye but very close, to huge ones); neither is drawn, while the same
// triangle moved in front of the eye is.
TEST_F(DrawTest, PolygonsReachingTheEyeAreNotDrawnInAFullFrame)
{
    Build_Trig_Tables();
    Camera cam;
    memset(&cam, 0, sizeof cam);
    Vector4 pos = {0, 40, 0, 1}, ang = {0, 0, 0, 1};
    Camera_Init(&cam, 8, &pos, &ang, nullptr, 200, 12000, 120, 1024, 768);
    Camera_Build_Euler_Matrix(&cam, EULER_ZYX);

    struct Case { float near_z; int drawn; } cases[] = {
        {300, 1},      // all in front
        {0, 0},        // at the eye
        {-50, 0},      // behind: would land at about screen (511, 737)
        {-0.0f, 0},
        {1e-20f, 0},   // just in front: screen coordinates far beyond 2^30
        {NAN, 0},
        {-INFINITY, 0},
    };
    for (const Case& k : cases) {
        for (int wire = 0; wire < 2; ++wire) {
            SetUp();
            // World points clockwise from the eye, so that the back-face pass keeps them.
            Vector4 verts[3] = {{-100, 40, 300, 1}, {0, 60, k.near_z, 1}, {100, 40, 300, 1}};
            MeshPoly poly = {POLY_STATE_ACTIVE, POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_FLAT, 0x3333, verts, {0, 1, 2}};
            ASSERT_EQ(Render_List_Add_Poly(&list, &poly), 1);
            Render_List_To_Camera(&list, &cam);
            Render_List_Sort(&list, SORT_MEAN_Z);
            Render_List_Project(&list, &cam);
            Render_List_To_Screen(&list, &cam);
            if (wire) {
                Render_List_Draw_Wire(&list, image, PITCH);
            } else {
                Render_List_Draw_Solid(&list, image, PITCH);
            }
            EXPECT_EQ(triangle_calls, k.drawn) << k.near_z << " wire " << wire;
            if (k.drawn) {
                EXPECT_GT(Count_Value(0x3333), 10) << k.near_z;
            } else {
                EXPECT_EQ(Changed_Words(block, reference), 0) << k.near_z << " wire " << wire;
            }
        }
    }
}

}  // namespace
