// The material table that the COB loader appends to, and the colour matching for
// palette displays: the nearest palette entry for a colour (with a small cache of
// recent answers) and the table from every 16-bit or 15-bit pixel value to its nearest
// palette index.
#include <limits.h>
#include <string.h>
#include "models/models.h"

#include "display/pixel.h"

Material materials[MAX_MATERIALS];
int num_materials = 0;
unsigned char rgb_lookup[65536];
NearestColorCache nearest_cache;

namespace {

struct SortedEntry {
    int r, g, b;
    int index;   // the lowest palette index holding this colour
};

// The distinct colours of a palette in order of red, each with the lowest index that
// holds it (a later copy of a colour can never be the first-smallest answer), and for
// every red value the first position whose red is not below it.
struct SortedPalette {
    SortedEntry entries[256];
    int count;
    int red_start[257];
};

void Sort_Palette(const unsigned char pal[256][4], SortedPalette* sorted) {
    sorted->count = 0;
    for (int i = 0; i < 256; i++) {
        int duplicate = 0;
        for (int k = 0; k < sorted->count && !duplicate; k++) {
            const SortedEntry* e = &sorted->entries[k];
            duplicate = e->r == pal[i][0] && e->g == pal[i][1] && e->b == pal[i][2];
        }
        if (duplicate) continue;
        // Insertion by red; equal reds keep index order.
        int at = sorted->count++;
        while (at > 0 && sorted->entries[at - 1].r > pal[i][0]) {
            sorted->entries[at] = sorted->entries[at - 1];
            at--;
        }
        sorted->entries[at] = {pal[i][0], pal[i][1], pal[i][2], i};
    }
    int pos = 0;
    for (int red = 0; red <= 256; red++) {
        while (pos < sorted->count && sorted->entries[pos].r < red) pos++;
        sorted->red_start[red] = pos;
    }
}

// The palette index with the smallest squared distance to (r, g, b), the lowest index
// among equals: the same answer as trying all 256 entries in order. The search walks
// outward from the entries of the nearest red and stops in each direction once the red
// difference alone exceeds the best distance found.
int Nearest_Sorted(const SortedPalette* sorted, int r, int g, int b) {
    int best = INT_MAX;
    int best_index = 256;
    const int start = sorted->red_start[r];
    for (int pos = start; pos < sorted->count; pos++) {
        const SortedEntry* e = &sorted->entries[pos];
        int dr = e->r - r;
        int d = dr * dr;
        if (d > best) break;
        int dg = e->g - g, db = e->b - b;
        d += dg * dg + db * db;
        if (d < best || (d == best && e->index < best_index)) {
            best = d;
            best_index = e->index;
        }
    }
    for (int pos = start - 1; pos >= 0; pos--) {
        const SortedEntry* e = &sorted->entries[pos];
        int dr = e->r - r;
        int d = dr * dr;
        if (d > best) break;
        int dg = e->g - g, db = e->b - b;
        d += dg * dg + db * db;
        if (d < best || (d == best && e->index < best_index)) {
            best = d;
            best_index = e->index;
        }
    }
    return best_index;
}

}  // namespace

int Nearest_Palette_Index(int r, int g, int b, const unsigned char pal[256][4], int flush_cache) {
    r &= 0xFF;
    g &= 0xFF;
    b &= 0xFF;
    if (flush_cache == 1) nearest_cache.count = 0;
    for (int i = 0; i < nearest_cache.count; i++) {
        const unsigned char* e = nearest_cache.entries[i];
        if (e[0] == r && e[1] == g && e[2] == b) return e[3];
    }

    int best = INT_MAX;
    int best_index = 0;
    for (int i = 0; i < 256; i++) {
        int dr = pal[i][0] - r, dg = pal[i][1] - g, db = pal[i][2] - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            best_index = i;
        }
    }

    memmove(nearest_cache.entries[1], nearest_cache.entries[0], (NEAREST_CACHE_SIZE - 1) * 4);
    nearest_cache.entries[0][0] = (unsigned char)r;
    nearest_cache.entries[0][1] = (unsigned char)g;
    nearest_cache.entries[0][2] = (unsigned char)b;
    nearest_cache.entries[0][3] = (unsigned char)best_index;
    if (nearest_cache.count < NEAREST_CACHE_SIZE) nearest_cache.count++;
    return best_index;
}

int Build_Rgb_Lookup(int format, const unsigned char pal[256][4], unsigned char* table) {
    if (!pal || !table || (format != PIXEL_FORMAT_565 && format != PIXEL_FORMAT_555)) return -1;
    SortedPalette sorted;
    Sort_Palette(pal, &sorted);

    // A palette of one colour throughout (the game's, which stays all zero) maps every
    // pixel to index 0.
    if (sorted.count == 1) {
        memset(table, sorted.entries[0].index, format == PIXEL_FORMAT_565 ? 65536 : 32768);
        return 1;
    }
    const int colours = format == PIXEL_FORMAT_565 ? 65536 : 32768;
    for (int c = 0; c < colours; c++) {
        int r, g, b;
        Unpack_Rgb16((unsigned)c, format, &r, &g, &b);
        table[c] = (unsigned char)Nearest_Sorted(&sorted, r, g, b);
    }
    return 1;
}
