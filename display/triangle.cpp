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

#if defined(__x86_64__) || defined(__i386__)
// Runs of WIDE_SPAN_MIN or more words with 32-byte stores, on processors that have
// them (the choice is made once, when the program starts); the same words as the
// 16-byte stores below, in fewer instructions.
enum { WIDE_SPAN_MIN = 64 };
typedef uint16_t SpanWide __attribute__((vector_size(32), may_alias, aligned(2)));

__attribute__((target("avx"), noinline)) void Span_Store_Wide(uint16_t* dest, uint16_t c, int count)
{
    const SpanWide v = {c, c, c, c, c, c, c, c, c, c, c, c, c, c, c, c};
    uint16_t* last = dest + count - 16;
    for (; dest < last; dest += 16) {
        *(SpanWide*)dest = v;
    }
    *(SpanWide*)last = v;
}

int Has_Wide_Stores()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

const int wide_stores = Has_Wide_Stores();
#else
enum { WIDE_SPAN_MIN = 1 << 30 };
const int wide_stores = 0;
inline void Span_Store_Wide(uint16_t*, uint16_t, int) {}
#endif

// count > 0 words of c from dest. Runs of 8 or more are covered by unaligned 16-byte
// stores, the last one overlapping the one before it (on the processors we run on an
// unaligned store costs no more than an aligned one, and this needs no set-up); shorter
// runs by two overlapping stores of 4 or 2 words. No loop over single pixels.
inline void Span_Store(uint16_t* dest, uint16_t c, int count)
{
    if (count >= WIDE_SPAN_MIN && wide_stores) {
        Span_Store_Wide(dest, c, count);
    } else if (count >= 8) {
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

// Up to eight pixels a .. b (b - a < 8) of a row as one 16-byte block: the block is
// read, the span's words are replaced in it, and it is written back, so the other
// words of the block keep exactly the values they had. The caller makes sure the
// whole block lies inside the clip rectangle. Small triangles have spans of every
// length from 1 to 8 in no order, and choosing among stores of different widths for
// each would cost more than the span itself.
typedef short ShortBlock __attribute__((vector_size(16)));
typedef short ShortBlockAt __attribute__((vector_size(16), may_alias, aligned(2)));

inline void Short_Span_Store(uint16_t* dest, uint16_t c, int last)
{
    const ShortBlock lane = {0, 1, 2, 3, 4, 5, 6, 7};
    const short n = (short)last, v = (short)c;
    const ShortBlock ends = {n, n, n, n, n, n, n, n};
    const ShortBlock colour = {v, v, v, v, v, v, v, v};
    ShortBlock in_span = lane <= ends;
    ShortBlock kept = *(ShortBlockAt*)dest;
    *(ShortBlockAt*)dest = (colour & in_span) | (kept & ~in_span);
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
// caller set them up) and only decide between the fast and the clipping loop. Inlined
// into each caller: a small triangle spends as much on a call as on its rows.
__attribute__((always_inline)) inline void Walk_Half(int x1, int x2, int x3, int y1, int y3,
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
            if (__builtin_expect((unsigned)(b - a) < 8u && a + 8 <= max_x + 1, 1)) {
                Short_Span_Store(row + a, pixel, b - a);
            } else if (b >= a) {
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

// Exchanges vertices a and b when swap is set, with masks: a compiler turns plain
// selections between two pairs back into a branch.
inline void Swap_If(int swap, int* ax, int* ay, int* bx, int* by)
{
    const unsigned mask = 0u - (unsigned)(swap != 0);
    const unsigned dx = ((unsigned)*ax ^ (unsigned)*bx) & mask;
    const unsigned dy = ((unsigned)*ay ^ (unsigned)*by) & mask;
    *ax = (int)((unsigned)*ax ^ dx);
    *bx = (int)((unsigned)*bx ^ dx);
    *ay = (int)((unsigned)*ay ^ dy);
    *by = (int)((unsigned)*by ^ dy);
}

// A difference of two ints as a float: formed in 64 bits so that no pair of
// coordinates can overflow it; for any pair whose int difference exists the float is
// the same.
inline float Difference(int a, int b)
{
    return (float)((long long)a - b);
}

typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));

// Triangles whose long edge spans at most this many columns and whose height is at
// most this many rows find their split point in single precision.
const int SMALL_EXTENT = 1023;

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
    float height = Difference(y3, y1);
    float slope_left = Difference(x3, x1) / height;
    float slope_right = Difference(x3, x2) / height;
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
    float height = Difference(y3, y1);
    float slope_left = Difference(x2, x1) / height;
    float slope_right = Difference(x3, x1) / height;
    Walk_Half(x1, x2, x3, y1, y3, (float)x1, (float)x1, slope_left, slope_right,
              color, pixels, pitch);
}

// The two halves of Fill_Flat_Bottom16 (rows y1 .. y2) and Fill_Flat_Top16 (rows
// y2 .. y3) as the split gives them, set up together: a flat-top triangle is the lower
// half alone with the split point at x1, a flat-bottom one the upper half alone with it
// at x3. The four slopes are independent of each other and come from one packed
// division, whose every lane is rounded exactly as a single division is.
void Fill_Triangle16(int x1, int y1, int x2, int y2, int x3, int y3, int color,
                     uint16_t* pixels, int pitch)
{
    triangle_calls++;   // rejected triangles count too

    // One test: two equal y are common among small triangles, three are not.
    if ((((x1 ^ x2) | (x2 ^ x3)) == 0) | (((y1 ^ y2) | (y2 ^ y3)) == 0)) {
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

    // Where the long edge crosses row y2: x1 + T(q + 0.5) with q = (y2 - y1)(x3 - x1) /
    // (y3 - y1) in double precision. The half is added before truncating toward zero, so
    // -4.5 and -5 both give -4. On a flat top (y1 = y2) this is x1 itself; a flat bottom
    // takes x3 instead. Selections again: which of the three shapes a small triangle has
    // is as good as random.
    int split;
    long long run = (long long)x3 - x1;
    const int small =
        run >= -SMALL_EXTENT && run <= SMALL_EXTENT && (long long)y3 - y1 <= SMALL_EXTENT;
    if (small) {
        // Here |q| < 1024 and y3 - y1 < 1024, and single precision gives the same split:
        // q + 0.5 lies either exactly on an integer (then q is a half-integer, exact in
        // both precisions) or at least 1 / (2 (y3 - y1)) > 2^-11 from one, while the two
        // roundings in single precision move it by less than 2^-13. A single division is
        // quicker, and this is the setup's critical path.
        float q = (float)((y2 - y1) * (int)run) / (float)(y3 - y1);
        split = x1 + (int)(q + 0.5f);
    } else {
        double q = ((double)y2 - (double)y1) * (double)run / ((double)y3 - (double)y1);
        double r = q + 0.5;
        long long offset = r >= 4e18 ? 4000000000000000000LL
                         : r <= -4e18 ? -4000000000000000000LL
                         : (long long)r;
        long long at = (long long)x1 + offset;
        split = at > INT_MAX ? INT_MAX : at < INT_MIN ? INT_MIN : (int)at;
    }
    int xs = y2 == y3 ? x3 : split;

    // The row y2 edge that ends the upper half and starts the lower one, left to right.
    int edge_left = xs < x2 ? xs : x2;
    int edge_right = xs < x2 ? x2 : xs;
    // A half without rows divides by 1 instead of 0; it is not walked.
    Float4 slope;
    long long reach = (long long)x2 - x1;
    if (small && reach >= -SMALL_EXTENT && reach <= SMALL_EXTENT) {
        // Every difference fits an int here, and the four go to floats in one step.
        int uh = y2 > y1 ? y2 - y1 : 1, lh = y3 > y2 ? y3 - y2 : 1;
        Int4 rise = {edge_left - x1, edge_right - x1, x3 - edge_left, x3 - edge_right};
        Int4 height = {uh, uh, lh, lh};
        slope = __builtin_convertvector(rise, Float4) / __builtin_convertvector(height, Float4);
    } else {
        float upper_height = y2 > y1 ? Difference(y2, y1) : 1.0f;
        float lower_height = y3 > y2 ? Difference(y3, y2) : 1.0f;
        Float4 rise = {Difference(edge_left, x1), Difference(edge_right, x1),
                       Difference(x3, edge_left), Difference(x3, edge_right)};
        Float4 height = {upper_height, upper_height, lower_height, lower_height};
        slope = rise / height;
    }

    if (y2 > y1) {
        Walk_Half(x1, edge_left, edge_right, y1, y2, (float)x1, (float)x1, slope[0], slope[1],
                  color, pixels, pitch);
    }
    if (y3 > y2) {
        Walk_Half(edge_left, edge_right, x3, y2, y3, (float)edge_left, (float)edge_right, slope[2],
                  slope[3], color, pixels, pitch);
    }
}
