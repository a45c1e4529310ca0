// Depth sort: there is no depth buffer, so the render list is painted back to front.
// The sort permutes order[] only, farthest key first.
//
// The comparers below define the order. The C library's qsort on this platform sorts
// with a stable merge sort, but it allocates a scratch block on every call above a few
// hundred bytes, and with the keys recomputed in every comparison it spends most of
// its time in cache misses. Render_List_Sort therefore takes each key once and runs a
// stable radix sort on a rank derived from it, with static buffers: equal keys keep
// their list order, exactly as the merge sort leaves them, so the resulting order is
// the same as qsort's with these comparers.
#include <stdint.h>
#include <string.h>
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

namespace {

// A rank and the place in order[] the polygon held before the sort: 8 bytes, so that the
// two buffers of a full list stay close to a core's cache.
struct SortEntry {
    uint32_t rank;
    uint32_t index;
};

SortEntry sort_a[RENDER_LIST_MAX_POLYS];
SortEntry sort_b[RENDER_LIST_MAX_POLYS];
RenderPoly* sort_order[RENDER_LIST_MAX_POLYS];   // order[] as it was before the sort

// A rank that orders like the comparers: ascending rank = descending key, NaN after
// every number, and -0 equal to +0 (the comparers call them equal).
inline uint32_t Key_Rank(float key)
{
    if (key != key)
        return 0xFFFFFFFFu;
    if (key == 0.0f)
        key = 0.0f;
    uint32_t bits;
    memcpy(&bits, &key, sizeof bits);
    uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~ascending;
}

// Least significant digit first, DIGIT bits at a time; each pass is stable, so the
// whole sort is. Every digit's counts come from one reading of the ranks. Returns the
// buffer that holds the result (src or dst).
template <int DIGIT>
SortEntry* Radix_Sort(SortEntry* src, SortEntry* dst, int count)
{
    enum { BUCKETS = 1 << DIGIT, PASSES = (32 + DIGIT - 1) / DIGIT };
    const uint32_t mask = BUCKETS - 1;
    static int counts[PASSES][BUCKETS];
    memset(counts, 0, sizeof counts);
    for (int i = 0; i < count; i++) {
        uint32_t rank = src[i].rank;
        for (int pass = 0; pass < PASSES; pass++)
            counts[pass][(rank >> (pass * DIGIT)) & mask]++;
    }
    for (int pass = 0; pass < PASSES; pass++) {
        const int shift = pass * DIGIT;
        int* bucket = counts[pass];
        if (bucket[(src[0].rank >> shift) & mask] == count)
            continue;   // every key shares this digit: the pass would change nothing
        int start = 0;
        for (int b = 0; b < BUCKETS; b++) {
            int c = bucket[b];
            bucket[b] = start;
            start += c;
        }
        for (int i = 0; i < count; i++)
            dst[bucket[(src[i].rank >> shift) & mask]++] = src[i];
        SortEntry* t = src;
        src = dst;
        dst = t;
    }
    return src;
}

// Lists beyond this many polygons sort with 11-bit digits (three passes instead of
// four); below it the larger count tables would cost more than the pass they save.
enum { SORT_WIDE_DIGITS_FROM = 4096 };

template <float (*KEY)(const RenderPoly*)>
void Sort_By(RenderPoly** order, int count)
{
    for (int i = 0; i < count; i++) {
        sort_a[i].rank = Key_Rank(KEY(order[i]));
        sort_a[i].index = (uint32_t)i;
    }
    SortEntry* src = sort_a;
    if (count <= 32) {
        // Stable insertion sort for short lists.
        for (int i = 1; i < count; i++) {
            SortEntry e = src[i];
            int j = i;
            while (j > 0 && src[j - 1].rank > e.rank) {
                src[j] = src[j - 1];
                j--;
            }
            src[j] = e;
        }
    } else if (count < SORT_WIDE_DIGITS_FROM) {
        src = Radix_Sort<8>(sort_a, sort_b, count);
    } else {
        src = Radix_Sort<11>(sort_a, sort_b, count);
    }
    memcpy(sort_order, order, sizeof *order * (size_t)count);
    for (int i = 0; i < count; i++)
        order[i] = sort_order[src[i].index];
}

}  // namespace

void Render_List_Commit(RenderList* list)
{
    memset(list, 0, sizeof *list);
    for (int k = 0; k < RENDER_LIST_MAX_POLYS; ++k) {
        list->pool[k].prev = k > 0 ? &list->pool[k - 1] : 0;
        list->pool[k].next = k + 1 < RENDER_LIST_MAX_POLYS ? &list->pool[k + 1] : 0;
    }
    memset(sort_a, 0, sizeof sort_a);
    memset(sort_b, 0, sizeof sort_b);
    memset(sort_order, 0, sizeof sort_order);
}

void Render_List_Sort(RenderList* list, int mode)
{
    int count = list->poly_count;
    if (count > RENDER_LIST_MAX_POLYS) count = RENDER_LIST_MAX_POLYS;
    if (mode < SORT_MEAN_Z || mode > SORT_MAX_Z || count < 2)
        return;
    switch (mode) {
    case SORT_MEAN_Z: Sort_By<Mean_Z>(list->order, count); break;
    case SORT_MIN_Z: Sort_By<Min_Z>(list->order, count); break;
    case SORT_MAX_Z: Sort_By<Max_Z>(list->order, count); break;
    }
}
