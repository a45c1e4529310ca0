// Flat triangles, span fills, line clipping and line plotting, drawn into a memory
// canvas with a guard border around it.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdint.h>

#include <algorithm>
#include <random>
#include <vector>

#include "display/display.h"

namespace {

const uint16_t BACKGROUND = 0xDEAD;
const int COLOR = 0x1234;

// A width x height image inside a guard border of GUARD pixels on every side. The image
// stands for the display's (display_width x display_height are its size) and the clip
// rectangle is set to the whole image unless a test narrows it; the previous display
// size and clip rectangle come back afterwards.
class Canvas : public ::testing::Test {
protected:
    static const int GUARD = 48;
    int width = 64, height = 48;
    int words = 0;
    std::vector<uint16_t> memory;
    uint16_t* pixels = nullptr;
    int pitch = 0;
    int saved[6];

    void SetUp() override
    {
        saved[0] = clip_min_x;
        saved[1] = clip_min_y;
        saved[2] = clip_max_x;
        saved[3] = clip_max_y;
        saved[4] = display_width;
        saved[5] = display_height;
        Resize(64, 48);
    }
    void TearDown() override
    {
        clip_min_x = saved[0];
        clip_min_y = saved[1];
        clip_max_x = saved[2];
        clip_max_y = saved[3];
        display_width = saved[4];
        display_height = saved[5];
    }

    void Resize(int w, int h)
    {
        width = w;
        height = h;
        words = w + 2 * GUARD;
        memory.assign((size_t)words * (h + 2 * GUARD), BACKGROUND);
        pixels = memory.data() + (size_t)GUARD * words + GUARD;
        pitch = words * 2;
        display_width = w;
        display_height = h;
        Clip(0, 0, w - 1, h - 1);
    }
    void Clip(int x0, int y0, int x1, int y1)
    {
        clip_min_x = x0;
        clip_min_y = y0;
        clip_max_x = x1;
        clip_max_y = y1;
    }
    void Clear() { std::fill(memory.begin(), memory.end(), BACKGROUND); }

    // Pixel (x, y) of the image; the guard border is reachable with coordinates just
    // outside it.
    uint16_t At(int x, int y) const { return pixels[(ptrdiff_t)y * words + x]; }

    // The painted columns of a row as [first, last], or {1, 0} when none is painted;
    // fails the test if the painted pixels are not one run.
    std::pair<int, int> Span(int y) const
    {
        int first = INT_MAX, last = INT_MIN, count = 0;
        for (int x = -GUARD; x < width + GUARD; x++) {
            if (At(x, y) != BACKGROUND) {
                first = std::min(first, x);
                last = std::max(last, x);
                count++;
            }
        }
        if (count == 0) return {1, 0};
        EXPECT_EQ(count, last - first + 1) << "row " << y << " is not one run";
        return {first, last};
    }

    int Painted() const
    {
        int n = 0;
        for (uint16_t p : memory) n += p != BACKGROUND;
        return n;
    }

    // Painted pixels outside the clip rectangle, guard border included.
    int Painted_Outside_Clip() const
    {
        int n = 0;
        for (int y = -GUARD; y < height + GUARD; y++) {
            for (int x = -GUARD; x < width + GUARD; x++) {
                bool inside = x >= clip_min_x && x <= clip_max_x && y >= clip_min_y && y <= clip_max_y;
                if (!inside && At(x, y) != BACKGROUND) n++;
            }
        }
        return n;
    }

    void Triangle(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        Fill_Triangle16(x1, y1, x2, y2, x3, y3, COLOR, pixels, pitch);
    }
};

typedef std::pair<int, int> Cols;
const Cols NONE = {1, 0};

// ---- Spans -----------------------------------------------------------------------

// Every start alignment and length around the 16-byte blocks writes exactly its words.
TEST_F(Canvas, SpanWritesExactlyItsWords)
{
    for (int start = 0; start < 16; start++) {
        for (int count = -3; count <= 70; count++) {
            Clear();
            Fill_Span16(pixels + start, 0xBEEF, count);
            int expected = count > 0 ? count : 0;
            ASSERT_EQ(Painted(), expected) << start << ' ' << count;
            for (int i = 0; i < expected; i++) {
                ASSERT_EQ(At(start + i, 0), 0xBEEF) << start << ' ' << count;
            }
        }
    }
}

TEST_F(Canvas, SpanUsesLow16BitsOfColor)
{
    Fill_Span16(pixels, 0x7ABCD, 3);
    EXPECT_EQ(At(0, 0), 0xABCD);
}

// ---- Triangles -------------------------------------------------------------------

TEST_F(Canvas, FlatTopTriangleRows)
{
    Triangle(0, 0, 10, 0, 5, 10);
    // Left edge x = y / 2, right edge x = 10 - y / 2, both ends truncated.
    for (int y = 0; y <= 10; y++) {
        EXPECT_EQ(Span(y), Cols(y / 2, 10 - (y + 1) / 2)) << "row " << y;
    }
    EXPECT_EQ(Span(5), Cols(2, 7));
    EXPECT_EQ(Span(10), Cols(5, 5));
    EXPECT_EQ(Span(11), NONE);
    EXPECT_EQ(Span(-1), NONE);
}

TEST_F(Canvas, SplitTriangleWithVerticalLongEdge)
{
    Triangle(0, 0, 10, 5, 0, 10);
    for (int y = 0; y <= 5; y++) {
        EXPECT_EQ(Span(y), Cols(0, 2 * y)) << "row " << y;
    }
    for (int y = 5; y <= 10; y++) {
        EXPECT_EQ(Span(y), Cols(0, 10 - 2 * (y - 5))) << "row " << y;
    }
    EXPECT_EQ(Span(11), NONE);
}

// The long edge meets row 5 at -5 from x 10; the half is added before truncation, so
// the split point is 6, which the lower half's top row shows.
TEST_F(Canvas, SplitPointRoundsNegativeQuotientUp)
{
    Triangle(10, 0, 0, 5, 0, 10);
    EXPECT_EQ(Span(0), Cols(10, 10));
    EXPECT_EQ(Span(5), Cols(0, 6));
    EXPECT_EQ(Span(10), Cols(0, 0));
}

TEST_F(Canvas, DegenerateTrianglesDrawNothingButCount)
{
    struct Case { int x1, y1, x2, y2, x3, y3; };
    const Case cases[] = {
        {5, 0, 5, 10, 5, 20},     // three equal x
        {0, 7, 10, 7, 30, 7},     // three equal y
        {3, 3, 3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        int before = triangle_calls;
        Triangle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        EXPECT_EQ(triangle_calls, before + 1);
    }
    EXPECT_EQ(Painted(), 0);
}

TEST_F(Canvas, TrianglesOutsideClipAreRejected)
{
    Clip(10, 10, 49, 39);
    struct Case { int x1, y1, x2, y2, x3, y3; };
    const Case cases[] = {
        {20, 0, 10, 9, 30, 5},      // above
        {20, 40, 10, 47, 30, 45},   // below
        {0, 15, 9, 20, 5, 30},      // left
        {50, 15, 60, 20, 55, 30},   // right
    };
    for (const Case& c : cases) {
        int before = triangle_calls;
        Triangle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        EXPECT_EQ(triangle_calls, before + 1);
    }
    EXPECT_EQ(Painted(), 0);
}

// The rows above the clip rectangle are skipped with the edges advanced by them.
TEST_F(Canvas, ApexAboveClipStartsOnFirstClipRow)
{
    Clip(0, 4, 63, 47);
    Triangle(20, -6, 0, 34, 40, 34);   // edges x = 20 -/+ (y + 6) / 2
    for (int y = 4; y <= 34; y++) {
        float half = (y + 6) / 2.0f;
        EXPECT_EQ(Span(y), Cols((int)(20 - half), (int)(20 + half))) << "row " << y;
    }
    for (int y = -GUARD; y < 4; y++) {
        EXPECT_EQ(Span(y), NONE) << "row " << y;
    }
}

TEST_F(Canvas, BottomAndSidesAreClipped)
{
    Clip(5, 0, 40, 20);
    Triangle(-30, 2, 70, 2, 20, 60);
    EXPECT_EQ(Span(2), Cols(5, 40));
    EXPECT_EQ(Span(20), Cols(5, 40));
    EXPECT_EQ(Span(21), NONE);
    EXPECT_EQ(Painted_Outside_Clip(), 0);
}

// Sorting makes the picture independent of the vertex order.
TEST_F(Canvas, VertexOrderDoesNotMatter)
{
    const int v[3][2] = {{3, 2}, {50, 17}, {21, 44}};
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    std::vector<uint16_t> first;
    for (const auto& o : orders) {
        Clear();
        Triangle(v[o[0]][0], v[o[0]][1], v[o[1]][0], v[o[1]][1], v[o[2]][0], v[o[2]][1]);
        if (first.empty()) {
            first = memory;
            ASSERT_GT(Painted(), 500);
        } else {
            EXPECT_EQ(memory, first) << o[0] << o[1] << o[2];
        }
    }
}

// The left edge from (11, 0) to (10, 6) steps by -1/6 and, in single precision, ends at
// 9.999998 on row 6: truncated, one column left of a clip rectangle starting at 10.
TEST_F(Canvas, FloatDriftStaysInsideClip)
{
    Clip(10, 0, 63, 47);
    Triangle(11, 0, 10, 6, 20, 6);
    EXPECT_EQ(Span(6), Cols(10, 20));
    EXPECT_EQ(Painted_Outside_Clip(), 0);
}

TEST_F(Canvas, RandomAndExtremeTrianglesStayInsideClip)
{
    Clip(7, 5, 52, 40);
    std::mt19937 rng(12345);
    const int extremes[] = {INT_MIN, INT_MIN + 1, -2000000000, -(1 << 24), -46341, -1, 0,
                            6, 7, 53, 1 << 24, 2000000000, INT_MAX - 1, INT_MAX};
    std::uniform_int_distribution<int> pick(0, 13);
    std::uniform_int_distribution<int> near(-80, 140);
    std::uniform_int_distribution<int> far(-100000000, 100000000);
    for (int i = 0; i < 3000; i++) {
        int c[6];
        for (int& v : c) {
            int kind = (int)(rng() % 3);
            v = kind == 0 ? extremes[pick(rng)] : kind == 1 ? near(rng) : far(rng);
        }
        Triangle(c[0], c[1], c[2], c[3], c[4], c[5]);
        Fill_Flat_Top16(c[0], c[1], c[2], c[1], c[4], c[5], COLOR, pixels, pitch);
        Fill_Flat_Bottom16(c[0], c[1], c[2], c[5], c[4], c[5], COLOR, pixels, pitch);
        ASSERT_EQ(Painted_Outside_Clip(), 0)
            << c[0] << ',' << c[1] << ' ' << c[2] << ',' << c[3] << ' ' << c[4] << ',' << c[5];
    }
    // Something was drawn at all, so the check above had something to check.
    EXPECT_GT(Painted(), 0);
}

// The rasteriser exactly as its steps are written, one plain operation at a time: float
// edges stepped row by row, the split point in double, the clipping loop for every row
// (on rows whose corners are all inside it paints what the fast loop paints, drift
// kept inside the clip rectangle included). Coordinates given to it stay far inside
// the int range, so its plain conversions are exact.
void Reference_Half(int y1, int y3, float left, float right, float slope_left, float slope_right,
                    uint16_t* pixels, int pitch)
{
    if (y1 < clip_min_y) {
        double d = (double)clip_min_y - (double)y1;
        left = (float)((double)left + d * (double)slope_left);
        right = (float)((double)right + d * (double)slope_right);
        y1 = clip_min_y;
    }
    if (y3 > clip_max_y) y3 = clip_max_y;
    for (int y = y1; y <= y3; y++) {
        int a = (int)left, b = (int)right;
        left += slope_left;
        right += slope_right;
        if (a < clip_min_x) {
            a = clip_min_x;
            if (b < clip_min_x) continue;
        }
        if (b > clip_max_x) {
            b = clip_max_x;
            if (a > clip_max_x) continue;
        }
        for (int x = a; x <= b; x++) pixels[(ptrdiff_t)y * (pitch >> 1) + x] = COLOR;
    }
}

void Reference_Flat_Top(int x1, int y1, int x2, int x3, int y3, uint16_t* pixels, int pitch)
{
    if (x2 < x1) std::swap(x1, x2);
    float height = (float)(y3 - y1);
    Reference_Half(y1, y3, (float)x1, (float)x2, (float)(x3 - x1) / height, (float)(x3 - x2) / height,
                   pixels, pitch);
}

void Reference_Flat_Bottom(int x1, int y1, int x2, int x3, int y3, uint16_t* pixels, int pitch)
{
    if (x3 < x2) std::swap(x2, x3);
    float height = (float)(y3 - y1);
    Reference_Half(y1, y3, (float)x1, (float)x1, (float)(x2 - x1) / height, (float)(x3 - x1) / height,
                   pixels, pitch);
}

void Reference_Triangle(int x1, int y1, int x2, int y2, int x3, int y3, uint16_t* pixels, int pitch)
{
    if ((x1 == x2 && x2 == x3) || (y1 == y2 && y2 == y3)) return;
    if (y2 < y1) { std::swap(x1, x2); std::swap(y1, y2); }
    if (y3 < y1) { std::swap(x1, x3); std::swap(y1, y3); }
    if (y3 < y2) { std::swap(x2, x3); std::swap(y2, y3); }
    if (y3 < clip_min_y || y1 > clip_max_y || (x1 < clip_min_x && x2 < clip_min_x && x3 < clip_min_x) ||
        (x1 > clip_max_x && x2 > clip_max_x && x3 > clip_max_x)) {
        return;
    }
    if (y1 == y2) {
        Reference_Flat_Top(x1, y1, x2, x3, y3, pixels, pitch);
    } else if (y2 == y3) {
        Reference_Flat_Bottom(x1, y1, x2, x3, y3, pixels, pitch);
    } else {
        double q = (double)(y2 - y1) * (double)(x3 - x1) / (double)(y3 - y1);
        int xs = x1 + (int)(q + 0.5);
        Reference_Flat_Bottom(x1, y1, xs, x2, y2, pixels, pitch);
        Reference_Flat_Top(x2, y2, xs, x3, y3, pixels, pitch);
    }
}

// Triangles from a pixel to far past the image, inside and across every clip edge and
// with every kind of tie between the rows, paint exactly the reference's pixels; and so
// do the two halves when called on their own.
TEST_F(Canvas, TrianglesPaintExactlyTheReferencePixels)
{
    std::vector<uint16_t> drawn;
    std::mt19937 rng(2024);
    const int spans[] = {3, 9, 40, 130, 3000};   // vertices within this many pixels of a centre
    for (int i = 0; i < 6000; i++) {
        Clip((int)(rng() % 9), (int)(rng() % 9), width - 1 - (int)(rng() % 9), height - 1 - (int)(rng() % 9));
        int span = spans[rng() % 5];
        int cx = (int)(rng() % (width + 20)) - 10, cy = (int)(rng() % (height + 20)) - 10;
        int c[6];
        for (int k = 0; k < 6; k++) c[k] = (k % 2 ? cy : cx) + (int)(rng() % (2 * span + 1)) - span;
        // Ties between rows and between columns, as the meshes give them.
        if (rng() % 4 == 0) c[3] = c[1];
        if (rng() % 4 == 0) c[5] = c[3];
        if (rng() % 8 == 0) c[2] = c[0];
        Clear();
        int kind = (int)(rng() % 8);
        if (kind == 0) {
            if (c[5] <= c[1]) c[5] = c[1] + 1;
            Fill_Flat_Top16(c[0], c[1], c[2], c[1], c[4], c[5], COLOR, pixels, pitch);
        } else if (kind == 1) {
            if (c[5] <= c[1]) c[5] = c[1] + 1;
            Fill_Flat_Bottom16(c[0], c[1], c[2], c[5], c[4], c[5], COLOR, pixels, pitch);
        } else {
            Triangle(c[0], c[1], c[2], c[3], c[4], c[5]);
        }
        drawn = memory;
        Clear();
        if (kind == 0) {
            Reference_Flat_Top(c[0], c[1], c[2], c[4], c[5], pixels, pitch);
        } else if (kind == 1) {
            Reference_Flat_Bottom(c[0], c[1], c[2], c[4], c[5], pixels, pitch);
        } else {
            Reference_Triangle(c[0], c[1], c[2], c[3], c[4], c[5], pixels, pitch);
        }
        ASSERT_EQ(drawn, memory) << "kind " << kind << ": " << c[0] << ',' << c[1] << ' ' << c[2] << ','
                                    << c[3] << ' ' << c[4] << ',' << c[5];
    }
}

// Short spans are written as whole 16-byte blocks only where the block lies inside the
// clip rectangle. Here the clip rectangle ends where the image's memory ends, so any
// access past it is out of bounds (which the sanitizer build reports).
TEST(TriangleMemory, SmallTrianglesAtTheClipEdgeStayInsideTheImage)
{
    const int w = 24, h = 6;
    std::vector<uint16_t> image(w * h, 0);
    int saved[4] = {clip_min_x, clip_min_y, clip_max_x, clip_max_y};
    clip_min_x = 0;
    clip_min_y = 0;
    clip_max_x = w - 1;
    clip_max_y = h - 1;
    for (int x = w - 9; x < w; x++) {
        Fill_Triangle16(x, h - 3, w - 1, h - 1, x + 1, h - 1, 0x5555, image.data(), w * 2);
        Fill_Triangle16(x - 3, h - 2, x, h - 1, w - 1, h - 2, 0x6666, image.data(), w * 2);
    }
    EXPECT_NE(image[w * h - 1], 0);   // the last pixel of all was painted
    clip_min_x = saved[0];
    clip_min_y = saved[1];
    clip_max_x = saved[2];
    clip_max_y = saved[3];
}

// A triangle much larger than the image is cut to exactly the clip rectangle.
TEST_F(Canvas, HugeTriangleCoversClipExactly)
{
    Clip(3, 2, 60, 45);
    Triangle(-2000000000, -2000000000, 2000000000, -1000000, 0, 2000000000);
    for (int y = 2; y <= 45; y++) {
        EXPECT_EQ(Span(y), Cols(3, 60)) << "row " << y;
    }
    EXPECT_EQ(Painted_Outside_Clip(), 0);
}

// ---- Line clipping ---------------------------------------------------------------

TEST_F(Canvas, ClipLineCases)
{
    Clip(0, 0, 1023, 767);
    struct Case { int x1, y1, x2, y2; int visible; int cx1, cy1, cx2, cy2; };
    const Case cases[] = {
        {-10, 10, 10, 20, 1, 0, 15, 10, 20},
        {-10, 20, 10, 10, 1, 0, 16, 10, 10},     // first endpoint: -5 becomes -4
        {10, 10, -10, 20, 1, 10, 10, 0, 15},     // second endpoint: plain truncation
        {-5, -5, 2000, 1000, 1, 4, 0, 1023, 512},
        {-100, -100, -1, 5000, 0, -100, -100, -1, 5000},   // both left: unchanged
        {100, 800, 900, 1000, 0, 100, 800, 900, 1000},      // both below
        {5, 6, 700, 500, 1, 5, 6, 700, 500},                 // inside: unchanged
        {-50, 700, 60, 900, 0, -50, 700, 60, 900},           // passes the corner outside
        {500, -100, 500, 900, 1, 500, 0, 500, 767},          // vertical through
        {-100, 300, 2000, 300, 1, 0, 300, 1023, 300},        // horizontal through
    };
    for (const Case& c : cases) {
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(Clip_Line_Rect(&x1, &y1, &x2, &y2), c.visible)
            << c.x1 << ',' << c.y1 << ' ' << c.x2 << ',' << c.y2;
        EXPECT_EQ(x1, c.cx1);
        EXPECT_EQ(y1, c.cy1);
        EXPECT_EQ(x2, c.cx2);
        EXPECT_EQ(y2, c.cy2);
    }
}

// Coordinates whose products of differences pass 2^31 (the 32-bit form overflows from
// about 46,000 on). Expected values are the same T and H offsets taken exactly, e.g.
// 767 + T(-4998977 x -767, -10000000) = 767 - 383 = 384.
TEST_F(Canvas, ClipLineWithLargeCoordinates)
{
    Clip(0, 0, 1023, 767);
    struct Case { int x1, y1, x2, y2; int cx1, cy1, cx2, cy2; };
    const Case cases[] = {
        {-5000000, 0, 5000000, 767, 0, 383, 1023, 384},
        {5000000, 767, -5000000, 0, 1023, 385, 0, 383},
        {-100000, -30000, 100000, 30000, 0, 0, 1023, 308},        // corners both ends
        {-100000, -30000, 100000, 31000, 0, 500, 877, 767},
    };
    for (const Case& c : cases) {
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(Clip_Line_Rect(&x1, &y1, &x2, &y2), 1) << c.x1 << ',' << c.y1;
        EXPECT_EQ(x1, c.cx1);
        EXPECT_EQ(y1, c.cy1);
        EXPECT_EQ(x2, c.cx2);
        EXPECT_EQ(y2, c.cy2);
    }
}

// Random segments, near and far: a visible result has both ends in the rectangle and
// on the line, off by less than the two units H can add (truncation, then one more for a
// negative quotient), and plotting never writes outside the clip rectangle.
TEST_F(Canvas, RandomAndExtremeLinesStayInsideClip)
{
    Clip(7, 5, 52, 40);
    std::mt19937 rng(777);
    const int extremes[] = {INT_MIN, INT_MIN + 1, -2000000000, -46341, -1, 0, 6, 7,
                            52, 53, 46341, 2000000000, INT_MAX - 1, INT_MAX};
    std::uniform_int_distribution<int> pick(0, 13);
    std::uniform_int_distribution<int> near(-80, 140);
    std::uniform_int_distribution<int> far(-10000000, 10000000);
    int visible = 0;
    for (int i = 0; i < 20000; i++) {
        int c[4];
        for (int& v : c) {
            int kind = (int)(rng() % 3);
            v = kind == 0 ? extremes[pick(rng)] : kind == 1 ? near(rng) : far(rng);
        }
        int x1 = c[0], y1 = c[1], x2 = c[2], y2 = c[3];
        if (Clip_Line_Rect(&x1, &y1, &x2, &y2)) {
            visible++;
            ASSERT_TRUE(x1 >= 7 && x1 <= 52 && x2 >= 7 && x2 <= 52);
            ASSERT_TRUE(y1 >= 5 && y1 <= 40 && y2 >= 5 && y2 <= 40);
            // Distance of each clipped end from the original line, measured along the
            // coordinate the clipper computed.
            long double dx = (long double)c[2] - c[0], dy = (long double)c[3] - c[1];
            long double len = fabsl(dx) > fabsl(dy) ? fabsl(dx) : fabsl(dy);
            for (int e = 0; e < 2; e++) {
                long double px = (e ? x2 : x1) - (long double)c[0];
                long double py = (e ? y2 : y1) - (long double)c[1];
                ASSERT_LE(fabsl(px * dy - py * dx) / len, 2.0L)
                    << c[0] << ',' << c[1] << ' ' << c[2] << ',' << c[3];
            }
        }
        Plot_Clipped_Line16(c[0], c[1], c[2], c[3], COLOR, pixels, pitch);
        ASSERT_EQ(Painted_Outside_Clip(), 0) << c[0] << ',' << c[1] << ' ' << c[2] << ',' << c[3];
    }
    EXPECT_GT(visible, 100);
}

// ---- Line plotting ---------------------------------------------------------------

TEST_F(Canvas, PlotLineShapes)
{
    EXPECT_EQ(Plot_Line16(9, 9, 9, 9, COLOR, pixels, pitch), 1);
    EXPECT_EQ(Painted(), 1);
    EXPECT_EQ(At(9, 9), COLOR);

    Clear();
    Plot_Line16(2, 3, 12, 3, COLOR, pixels, pitch);   // length 10: 11 pixels
    EXPECT_EQ(Painted(), 11);
    EXPECT_EQ(Span(3), Cols(2, 12));

    Clear();
    Plot_Line16(20, 30, 5, 15, COLOR, pixels, pitch);   // dx = dy: the diagonal
    EXPECT_EQ(Painted(), 16);
    for (int i = 0; i <= 15; i++) {
        EXPECT_EQ(At(5 + i, 15 + i), COLOR);
    }
}

TEST_F(Canvas, PlotLineErrorTermWalk)
{
    // x-major (0, 0) to (5, 2) and back: err starts at 2dy - dx = -1.
    const int expected[6][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
    for (int reverse = 0; reverse < 2; reverse++) {
        Clear();
        if (reverse) Plot_Line16(5, 2, 0, 0, COLOR, pixels, pitch);
        else Plot_Line16(0, 0, 5, 2, COLOR, pixels, pitch);
        EXPECT_EQ(Painted(), 6);
        for (const auto& p : expected) EXPECT_EQ(At(p[0], p[1]), COLOR) << p[0] << ',' << p[1];
    }
    // y-major (3, 0) to (1, 4): err starts at 2dx - dy = 0, so x steps on the first row.
    Clear();
    Plot_Line16(3, 0, 1, 4, COLOR, pixels, pitch);
    const int steep[5][2] = {{3, 0}, {2, 1}, {2, 2}, {1, 3}, {1, 4}};
    EXPECT_EQ(Painted(), 5);
    for (const auto& p : steep) EXPECT_EQ(At(p[0], p[1]), COLOR) << p[0] << ',' << p[1];
}

// Plot_Line16 does not clip: the clip rectangle does not matter to it, only the surface
// does. A segment with an end off the surface (one pixel past any edge, or anywhere) is
// refused whole rather than written outside; one from corner to corner of the surface
// is plotted whole however narrow the clip rectangle is.
TEST_F(Canvas, PlotLineIgnoresTheClipRectangleAndRefusesEndsOffTheSurface)
{
    Clip(10, 10, 20, 20);
    const int off[][4] = {{-1, 5, 10, 5}, {10, 5, 64, 5}, {5, -1, 5, 10}, {5, 5, 5, 48},
                          {INT_MIN, 0, INT_MAX, 0}, {0, INT_MIN, 0, INT_MAX}};
    for (const auto& c : off) {
        EXPECT_EQ(Plot_Line16(c[0], c[1], c[2], c[3], COLOR, pixels, pitch), 1);
        EXPECT_EQ(Painted(), 0) << c[0] << ',' << c[1] << ' ' << c[2] << ',' << c[3];
    }

    EXPECT_EQ(Plot_Line16(0, 0, 63, 47, COLOR, pixels, pitch), 1);
    EXPECT_EQ(Painted(), 64);   // x-major: one pixel per column
    EXPECT_EQ(At(0, 0), COLOR);
    EXPECT_EQ(At(63, 47), COLOR);
    Clear();
    Plot_Line16(63, 0, 63, 47, COLOR, pixels, pitch);   // the last column, top to bottom
    EXPECT_EQ(Painted(), 48);
    EXPECT_EQ(Span(47), Cols(63, 63));
}

TEST_F(Canvas, ClippedLineDrawsVisiblePart)
{
    EXPECT_EQ(Plot_Clipped_Line16(-10, 20, 100, 20, COLOR, pixels, pitch), 1);
    EXPECT_EQ(Span(20), Cols(0, 63));
    EXPECT_EQ(Plot_Clipped_Line16(-10, -10, -5, 100, COLOR, pixels, pitch), 1);
    EXPECT_EQ(Painted(), 64);
}

}  // namespace
