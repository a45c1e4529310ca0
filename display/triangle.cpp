// Flat-shaded triangles straight into the locked back buffer: each triangle is split
// at its middle vertex into a flat-bottom and a flat-top half, and each half is walked
// row by row with two single-precision edge positions. No sub-pixel correction and no
// fill convention: a pixel on an edge shared by two triangles is written by both.
//
// Every write stays inside the clip rectangle, whatever the coordinates: the clip
// rectangle is all a rasteriser knows of the buffer's extent.
#include "display/display.h"

#include <limits.h>
#include <stddef.h>

int triangle_calls = 0;

namespace {

// Eight, four and two pixels as single stores; they may alias the uint16_t image and
// need only the alignment of one pixel.
typedef uint16_t SpanWords __attribute__((vector_size(16), may_alias, aligned(2)));
typedef uint16_t SpanQuad __attribute__((vector_size(8), may_alias, aligned(2)));
typedef uint16_t SpanPair __attribute__((vector_size(4), may_alias, aligned(2)));

// count > 0 words of c from dest. Runs of 8 or more are covered by unaligned 16-byte
// stores, the last one overlapping the one before it (on the processors we run on an
// unaligned store costs no more than an aligned one, and this needs no set-up); shorter
// runs by two overlapping stores of 4 or 2 words. No loop over single pixels.
inline void Span_Store(uint16_t* dest, uint16_t c, int count)
{
    if (count >= 8) {
        const SpanWords v = {c, c, c, c, c, c, c, c};
        uint16_t* last = dest + count - 8;
        for (; dest < last; dest += 8) {
            *(SpanWords*)dest = v;
        }
        *(SpanWords*)last = v;
    } else if (count >= 4) {
        const SpanQuad v = {c, c, c, c};
        *(SpanQuad*)dest = v;
        *(SpanQuad*)(dest + count - 4) = v;
    } else if (count >= 2) {
        const SpanPair v = {c, c};
        *(SpanPair*)dest = v;
        *(SpanPair*)(dest + count - 2) = v;
    } else {
        *dest = c;
    }
}

// An edge position truncated toward zero, like a plain int conversion, but defined for
// every float: values beyond the int range saturate and NaN gives INT_MIN. Either lands
// outside the clip rectangle and is cut there.
inline int Edge_Column(float v)
{
    if (v >= -2147483648.0f && v < 2147483648.0f) {
        return (int)v;
    }
    return v > 0.0f ? INT_MAX : INT_MIN;
}

// Rows y1 .. y3 of one half. x1, x2, x3 are the half's three corners (ordered as the
// caller set them up) and only decide between the fast and the clipping loop.
void Walk_Half(int x1, int x2, int x3, int y1, int y3,
               float left, float right, float slope_left, float slope_right,
               int color, uint16_t* pixels, int pitch)
{
    if (y1 < clip_min_y) {
        // Advance both edges over the rows above the clip rectangle. The product and
        // sum are formed in double and rounded to single precision once.
        double d = (double)clip_min_y - (double)y1;
        left = (float)((double)left + d * (double)slope_left);
        right = (float)((double)right + d * (double)slope_right);
        y1 = clip_min_y;
    }
    if (y3 > clip_max_y) {
        y3 = clip_max_y;
    }
    if (y1 > y3) {
        return;
    }

    const int words = pitch >> 1;
    uint16_t* row = pixels + (ptrdiff_t)y1 * words;
    const int min_x = clip_min_x, max_x = clip_max_x;
    const uint16_t pixel = (uint16_t)color;

    if (x1 >= min_x && x1 <= max_x && x2 >= min_x && x2 <= max_x &&
        x3 >= min_x && x3 <= max_x) {
        // All corners inside: no clipping is needed, except that float drift can carry
        // an edge a column past the rectangle, so the ends are still pinned to it.
        // Here both edges stay within a column of the rectangle, far inside the int
        // range, so the plain truncating conversion is exact and needs no range test.
        for (int y = y1; y <= y3; y++, row += words) {
            int a = (int)left;
            int b = (int)right;
            a = a < min_x ? min_x : a;
            b = b > max_x ? max_x : b;
            if (b >= a) {
                Span_Store(row + a, pixel, b - a + 1);
            }
            left += slope_left;
            right += slope_right;
        }
        return;
    }

    for (int y = y1; y <= y3; y++, row += words) {
        int a = Edge_Column(left);
        int b = Edge_Column(right);
        left += slope_left;
        right += slope_right;
        if (a < min_x) {
            a = min_x;
            if (b < min_x) continue;
        }
        if (b > max_x) {
            b = max_x;
            if (a > max_x) continue;
        }
        if (b >= a) {
            Span_Store(row + a, pixel, b - a + 1);
        }
    }
}

// Exchanges vertices a and b when swap is set.
inline void Swap_If(int swap, int* ax, int* ay, int* bx, int* by)
{
    int x_a = *ax, y_a = *ay, x_b = *bx, y_b = *by;
    *ax = swap ? x_b : x_a;
    *bx = swap ? x_a : x_b;
    *ay = swap ? y_b : y_a;
    *by = swap ? y_a : y_b;
}

}  // namespace

void Fill_Span16(uint16_t* dest, int color, int count)
{
    if (count > 0) {
        Span_Store(dest, (uint16_t)color, count);
    }
}

void Fill_Flat_Top16(int x1, int y1, int x2, int y2, int x3, int y3, int color,
                     uint16_t* pixels, int pitch)
{
    (void)y2;   // equals y1
    if (x2 < x1) {
        int t = x1;
        x1 = x2;
        x2 = t;
    }
    // Differences in 64 bits so that no coordinate can overflow them; for any pair
    // whose int difference exists the float is the same.
    float height = (float)((long long)y3 - y1);
    float slope_left = (float)((long long)x3 - x1) / height;
    float slope_right = (float)((long long)x3 - x2) / height;
    Walk_Half(x1, x2, x3, y1, y3, (float)x1, (float)x2, slope_left, slope_right,
              color, pixels, pitch);
}

void Fill_Flat_Bottom16(int x1, int y1, int x2, int y2, int x3, int y3, int color,
                        uint16_t* pixels, int pitch)
{
    (void)y2;   // equals y3
    if (x3 < x2) {
        int t = x2;
        x2 = x3;
        x3 = t;
    }
    float height = (float)((long long)y3 - y1);
    float slope_left = (float)((long long)x2 - x1) / height;
    float slope_right = (float)((long long)x3 - x1) / height;
    Walk_Half(x1, x2, x3, y1, y3, (float)x1, (float)x1, slope_left, slope_right,
              color, pixels, pitch);
}

void Fill_Triangle16(int x1, int y1, int x2, int y2, int x3, int y3, int color,
                     uint16_t* pixels, int pitch)
{
    triangle_calls++;   // rejected triangles count too

    if ((x1 == x2 && x2 == x3) || (y1 == y2 && y2 == y3)) {
        return;
    }

    // Whole vertices by y; ties are never swapped, so they keep their given order. The
    // swaps are selections, not branches: vertex order is as good as random.
    Swap_If(y2 < y1, &x1, &y1, &x2, &y2);
    Swap_If(y3 < y1, &x1, &y1, &x3, &y3);
    Swap_If(y3 < y2, &x2, &y2, &x3, &y3);

    if (y3 < clip_min_y || y1 > clip_max_y ||
        (x1 < clip_min_x && x2 < clip_min_x && x3 < clip_min_x) ||
        (x1 > clip_max_x && x2 > clip_max_x && x3 > clip_max_x)) {
        return;
    }

    if (y1 == y2) {
        Fill_Flat_Top16(x1, y1, x2, y2, x3, y3, color, pixels, pitch);
        return;
    }
    if (y2 == y3) {
        Fill_Flat_Bottom16(x1, y1, x2, y2, x3, y3, color, pixels, pitch);
        return;
    }

    // Where the long edge crosses row y2, in double precision. The half is added before
    // truncating toward zero, so -4.5 and -5 both give -4.
    double q = ((double)y2 - (double)y1) * ((double)x3 - (double)x1) / ((double)y3 - (double)y1);
    double r = q + 0.5;
    long long offset = r >= 4e18 ? 4000000000000000000LL
                     : r <= -4e18 ? -4000000000000000000LL
                     : (long long)r;
    long long split = (long long)x1 + offset;
    int xs = split > INT_MAX ? INT_MAX : split < INT_MIN ? INT_MIN : (int)split;

    Fill_Flat_Bottom16(x1, y1, xs, y2, x2, y2, color, pixels, pitch);
    Fill_Flat_Top16(x2, y2, xs, y2, x3, y3, color, pixels, pitch);
}
