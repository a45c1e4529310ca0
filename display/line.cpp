// Wireframe lines: a single-pass region-code clipper against the clip rectangle and an
// integer error-term walk that plots both endpoints.
#include "display/display.h"

#include <stddef.h>

namespace {

enum {
    LINE_CODE_LEFT = 1,
    LINE_CODE_RIGHT = 2,
    LINE_CODE_BELOW = 4,
    LINE_CODE_ABOVE = 8
};

// Products of two coordinate differences reach (2^31 + clip) x (2^32 - 1), beyond even
// 64 bits at the extremes of int, so the clipper works in 128-bit integers. Wherever
// the 32-bit products would not have overflowed the results are identical.
typedef __int128 Wide;

int Region_Code(int x, int y)
{
    int code = 0;
    if (y < clip_min_y) code = LINE_CODE_ABOVE;
    else if (y > clip_max_y) code = LINE_CODE_BELOW;
    if (x < clip_min_x) code |= LINE_CODE_LEFT;
    else if (x > clip_max_x) code |= LINE_CODE_RIGHT;
    return code;
}

// Quotient truncated toward zero, and that quotient plus a half truncated toward zero
// (which moves only a negative quotient, by one).
Wide Offset_T(Wide n, Wide d) { return n / d; }
Wide Offset_H(Wide n, Wide d)
{
    Wide q = n / d;
    return q < 0 ? q + 1 : q;
}

typedef Wide (*LineOffset)(Wide, Wide);

// The clipped position of endpoint (x, y) of the segment to (ox, oy) for its region
// code. Single-side codes use the given offset; corners try the top or bottom edge and
// fall back to the left or right edge, always with H.
void Clip_Endpoint(int code, Wide x, Wide y, Wide ox, Wide oy, LineOffset single,
                   Wide* cx, Wide* cy)
{
    const Wide min_x = clip_min_x, max_x = clip_max_x;
    const Wide min_y = clip_min_y, max_y = clip_max_y;
    LineOffset off = single;
    int vertical = code & (LINE_CODE_ABOVE | LINE_CODE_BELOW);
    int horizontal = code & (LINE_CODE_LEFT | LINE_CODE_RIGHT);
    if (vertical && horizontal) {
        off = Offset_H;
    }
    *cx = x;
    *cy = y;
    if (vertical) {
        Wide edge = vertical == LINE_CODE_ABOVE ? min_y : max_y;
        *cy = edge;
        *cx = x + off((edge - y) * (ox - x), oy - y);
        if (!horizontal || (*cx >= min_x && *cx <= max_x)) {
            return;
        }
    }
    if (horizontal) {
        Wide edge = horizontal == LINE_CODE_LEFT ? min_x : max_x;
        *cx = edge;
        *cy = y + off((edge - x) * (oy - y), ox - x);
    }
}

}  // namespace

int Clip_Line_Rect(int* x1, int* y1, int* x2, int* y2)
{
    int code1 = Region_Code(*x1, *y1);
    int code2 = Region_Code(*x2, *y2);
    if (code1 & code2) {
        return 0;
    }
    if (code1 == 0 && code2 == 0) {
        return 1;
    }
    // Both endpoints are computed from the original coordinates, never from the other
    // endpoint's clipped values. The rejection above rules out a zero denominator.
    Wide c1x, c1y, c2x, c2y;
    Clip_Endpoint(code1, *x1, *y1, *x2, *y2, Offset_H, &c1x, &c1y);
    Clip_Endpoint(code2, *x2, *y2, *x1, *y1, Offset_T, &c2x, &c2y);
    if (c1x < clip_min_x || c1x > clip_max_x || c2x < clip_min_x || c2x > clip_max_x ||
        c1y < clip_min_y || c1y > clip_max_y || c2y < clip_min_y || c2y > clip_max_y) {
        return 0;
    }
    *x1 = (int)c1x;
    *y1 = (int)c1y;
    *x2 = (int)c2x;
    *y2 = (int)c2y;
    return 1;
}

int Plot_Line16(int x1, int y1, int x2, int y2, int color, uint16_t* pixels, int pitch)
{
    // No clipping: the caller keeps the segment on the surface, the display's
    // display_width x display_height image (Plot_Clipped_Line16 keeps it inside the clip
    // rectangle, which lies on it). A segment whose ends lie on the surface lies on it
    // entirely, wherever the clip rectangle is; one that does not is refused whole
    // rather than written past the image.
    if (x1 < 0 || x1 >= display_width || x2 < 0 || x2 >= display_width ||
        y1 < 0 || y1 >= display_height || y2 < 0 || y2 >= display_height) {
        return 1;
    }
    const int words = pitch >> 1;
    uint16_t* p = pixels + x1 + (ptrdiff_t)y1 * words;
    const uint16_t c = (uint16_t)color;
    int dx = x2 - x1, dy = y2 - y1;
    int step_x = 1;
    ptrdiff_t step_y = words;
    if (dx < 0) {
        step_x = -1;
        dx = -dx;
    }
    if (dy < 0) {
        step_y = -step_y;
        dy = -dy;
    }
    if (dx > dy) {
        int err = 2 * dy - dx;
        for (int i = dx + 1; i > 0; i--) {
            *p = c;
            if (err >= 0) {
                err -= 2 * dx;
                p += step_y;
            }
            err += 2 * dy;
            p += step_x;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = dy + 1; i > 0; i--) {
            *p = c;
            if (err >= 0) {
                err -= 2 * dy;
                p += step_x;
            }
            err += 2 * dx;
            p += step_y;
        }
    }
    return 1;
}

int Plot_Clipped_Line16(int x1, int y1, int x2, int y2, int color, uint16_t* pixels, int pitch)
{
    int cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    if (Clip_Line_Rect(&cx1, &cy1, &cx2, &cy2)) {
        Plot_Line16(cx1, cy1, cx2, cy2, color, pixels, pitch);
    }
    return 1;
}
