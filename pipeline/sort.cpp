// Depth sort: there is no depth buffer, so the render list is painted back to front.
// The sort permutes order[] only, farthest key first, with the C library's qsort;
// keys are recomputed in every comparison, never cached.
#include <stdlib.h>
#include "pipeline/pipeline.h"

// -1 when a's key is the greater (a is farther and goes first), 1 when it is the
// smaller, 0 when they are equal. A NaN key (from a vertex that is NaN, or +inf and
// -inf summed) would compare "neither" with everything and make the order
// inconsistent, which qsort does not allow; so NaN keys are ordered after every
// number and equal among themselves. When either key is NaN both compares are false,
// and when neither is the NaN term is 0, so keys that are numbers compare exactly as
// above. Written without branches: the outcome is as good as random in a sort.
static inline int Compare_Keys(float ka, float kb)
{
    int greater = ka > kb;
    int smaller = ka < kb;
    int nan_order = (ka != ka) - (kb != kb);
    return smaller - greater + nan_order;
}

static inline float Mean_Z(const RenderPoly* p)
{
    // A single-precision 0.33333, not an exact third; the key is rounded to a float.
    float key = (p->verts[0].z + p->verts[1].z + p->verts[2].z) * 0.33333f;
    return key;
}

static inline float Min_Z(const RenderPoly* p)
{
    float z = p->verts[0].z;
    if (p->verts[1].z < z) z = p->verts[1].z;
    if (p->verts[2].z < z) z = p->verts[2].z;
    return z;
}

static inline float Max_Z(const RenderPoly* p)
{
    float z = p->verts[0].z;
    if (p->verts[1].z > z) z = p->verts[1].z;
    if (p->verts[2].z > z) z = p->verts[2].z;
    return z;
}

int Compare_Mean_Z(const void* a, const void* b)
{
    const RenderPoly* pa = *(RenderPoly* const*)a;
    const RenderPoly* pb = *(RenderPoly* const*)b;
    return Compare_Keys(Mean_Z(pa), Mean_Z(pb));
}

int Compare_Min_Z(const void* a, const void* b)
{
    const RenderPoly* pa = *(RenderPoly* const*)a;
    const RenderPoly* pb = *(RenderPoly* const*)b;
    return Compare_Keys(Min_Z(pa), Min_Z(pb));
}

int Compare_Max_Z(const void* a, const void* b)
{
    const RenderPoly* pa = *(RenderPoly* const*)a;
    const RenderPoly* pb = *(RenderPoly* const*)b;
    return Compare_Keys(Max_Z(pa), Max_Z(pb));
}

void Render_List_Sort(RenderList* list, int mode)
{
    int (*compare)(const void*, const void*);
    switch (mode) {
    case SORT_MEAN_Z: compare = Compare_Mean_Z; break;
    case SORT_MIN_Z: compare = Compare_Min_Z; break;
    case SORT_MAX_Z: compare = Compare_Max_Z; break;
    default: return;
    }

    int count = list->poly_count;
    if (count > RENDER_LIST_MAX_POLYS) count = RENDER_LIST_MAX_POLYS;
    if (count < 2)
        return;
    qsort(list->order, (size_t)count, sizeof(list->order[0]), compare);
}
