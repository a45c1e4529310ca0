// Drawing the render list: each eligible polygon, in list order (farthest first after
// a depth sort), goes to the 16-bit rasterisers as three clipped lines or one flat
// triangle. Screen coordinates are truncated toward zero; clipping to the screen is
// left to the rasterisers. The list is only read. Each polygon names its rows to the
// display (Display_Rows_Drawn) before it is drawn, as everything drawing into its
// image does.
#include "display/display.h"
#include "pipeline/pipeline.h"

// Screen coordinates are converted to int only within +-2^30. Beyond that (a vertex
// just in front of the eye, a huge or infinite coordinate) or for NaN, the
// conversion would be undefined, so the polygon is skipped for this frame: not drawn
// and not counted. Six compares per polygon, and a NaN fails every one of them.
static const float DRAW_COORD_LIMIT = 1073741824.0f;

static inline int Screen_Coords_In_Range(const RenderPoly* poly)
{
    const Vector4* v = poly->verts;
    return v[0].x >= -DRAW_COORD_LIMIT && v[0].x <= DRAW_COORD_LIMIT &&
           v[0].y >= -DRAW_COORD_LIMIT && v[0].y <= DRAW_COORD_LIMIT &&
           v[1].x >= -DRAW_COORD_LIMIT && v[1].x <= DRAW_COORD_LIMIT &&
           v[1].y >= -DRAW_COORD_LIMIT && v[1].y <= DRAW_COORD_LIMIT &&
           v[2].x >= -DRAW_COORD_LIMIT && v[2].x <= DRAW_COORD_LIMIT &&
           v[2].y >= -DRAW_COORD_LIMIT && v[2].y <= DRAW_COORD_LIMIT;
}

inline int Min3(int a, int b, int c)
{
    int m = a < b ? a : b;
    return m < c ? m : c;
}

inline int Max3(int a, int b, int c)
{
    int m = a > b ? a : b;
    return m > c ? m : c;
}

void Render_List_Draw_Wire(const RenderList* list, uint16_t* pixels, int pitch)
{
    int count = list->poly_count;
    if (count > RENDER_LIST_MAX_POLYS) count = RENDER_LIST_MAX_POLYS;
    for (int i = 0; i < count; ++i) {
        if (i + RENDER_LIST_PREFETCH < count)
            __builtin_prefetch(list->order[i + RENDER_LIST_PREFETCH]->verts);
        const RenderPoly* poly = list->order[i];
        if (!Poly_Is_Eligible(poly->state) || !Screen_Coords_In_Range(poly))
            continue;
        int x0 = (int)poly->verts[0].x, y0 = (int)poly->verts[0].y;
        int x1 = (int)poly->verts[1].x, y1 = (int)poly->verts[1].y;
        int x2 = (int)poly->verts[2].x, y2 = (int)poly->verts[2].y;
        int color = (int)poly->color;
        Display_Rows_Drawn(Min3(y0, y1, y2), Max3(y0, y1, y2));
        Plot_Clipped_Line16(x0, y0, x1, y1, color, pixels, pitch);
        Plot_Clipped_Line16(x1, y1, x2, y2, color, pixels, pitch);
        Plot_Clipped_Line16(x2, y2, x0, y0, color, pixels, pitch);
        // The triangle rasteriser counts its own calls; lines do not, so count here.
        ++triangle_calls;
    }
}

void Render_List_Draw_Solid(const RenderList* list, uint16_t* pixels, int pitch)
{
    int count = list->poly_count;
    if (count > RENDER_LIST_MAX_POLYS) count = RENDER_LIST_MAX_POLYS;
    for (int i = 0; i < count; ++i) {
        if (i + RENDER_LIST_PREFETCH < count)
            __builtin_prefetch(list->order[i + RENDER_LIST_PREFETCH]->verts);
        const RenderPoly* poly = list->order[i];
        if (!Poly_Is_Eligible(poly->state) || !Screen_Coords_In_Range(poly))
            continue;
        int y0 = (int)poly->verts[0].y, y1 = (int)poly->verts[1].y, y2 = (int)poly->verts[2].y;
        Display_Rows_Drawn(Min3(y0, y1, y2), Max3(y0, y1, y2));
        Fill_Triangle16((int)poly->verts[0].x, y0, (int)poly->verts[1].x, y1,
                        (int)poly->verts[2].x, y2, (int)poly->color, pixels, pitch);
    }
}
