// Colour matching for palette displays: the nearest palette entry with its cache of
// recent answers, and the pixel-value lookup table, which must give exactly the answers
// of trying every palette entry in order.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "models/models.h"

namespace {

typedef unsigned char Palette[256][4];

void Set_Entry(Palette pal, int i, int r, int g, int b) {
    pal[i][0] = (unsigned char)r;
    pal[i][1] = (unsigned char)g;
    pal[i][2] = (unsigned char)b;
    pal[i][3] = 0;
}

// The plain search: every entry in order, the first of the smallest distances.
int Brute_Nearest(const Palette pal, int r, int g, int b) {
    int best = INT_MAX, best_index = 0;
    for (int i = 0; i < 256; i++) {
        int dr = pal[i][0] - r, dg = pal[i][1] - g, db = pal[i][2] - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            best_index = i;
        }
    }
    return best_index;
}

TEST(NearestPaletteIndex, ExactMatchesAndTies)
{
    Palette pal = {};
    Set_Entry(pal, 3, 10, 20, 30);
    Set_Entry(pal, 200, 10, 20, 30);
    Set_Entry(pal, 100, 200, 0, 0);
    EXPECT_EQ(Nearest_Palette_Index(10, 20, 30, pal, 1), 3);   // the lowest of equal entries
    EXPECT_EQ(Nearest_Palette_Index(190, 5, 0, pal, 1), 100);
    EXPECT_EQ(Nearest_Palette_Index(1, 1, 1, pal, 1), 0);      // all-zero entries: the first
    // Only the low 8 bits of each component count.
    EXPECT_EQ(Nearest_Palette_Index(256 + 10, 512 + 20, 30, pal, 1), 3);
}

TEST(NearestPaletteIndex, CacheKeepsSixteenRecentAnswers)
{
    Palette pal = {};
    Set_Entry(pal, 5, 100, 100, 100);
    EXPECT_EQ(Nearest_Palette_Index(100, 100, 100, pal, 1), 5);
    EXPECT_EQ(nearest_cache.count, 1);

    // The palette changes, but the cached answer comes back until the cache is flushed.
    Set_Entry(pal, 5, 0, 0, 0);
    Set_Entry(pal, 6, 100, 100, 100);
    EXPECT_EQ(Nearest_Palette_Index(100, 100, 100, pal, 0), 5);
    EXPECT_EQ(Nearest_Palette_Index(100, 100, 100, pal, 1), 6);

    // Sixteen more distinct colours push the first one out: it is searched again and
    // now finds the current palette's answer.
    Set_Entry(pal, 6, 0, 0, 0);
    Set_Entry(pal, 7, 100, 100, 100);
    for (int k = 0; k < 15; k++) Nearest_Palette_Index(k, 0, 0, pal, 0);
    EXPECT_EQ(nearest_cache.count, 16);
    EXPECT_EQ(Nearest_Palette_Index(100, 100, 100, pal, 0), 6);   // still the 16th entry
    Nearest_Palette_Index(99, 0, 0, pal, 0);
    EXPECT_EQ(nearest_cache.count, 16);
    EXPECT_EQ(Nearest_Palette_Index(100, 100, 100, pal, 0), 7);
    // The new answer went to the front of the cache.
    EXPECT_EQ(nearest_cache.entries[0][0], 100);
    EXPECT_EQ(nearest_cache.entries[0][3], 7);
    EXPECT_EQ(nearest_cache.entries[1][0], 99);
}

TEST(BuildRgbLookup, RefusesBadArguments)
{
    static unsigned char table[65536];
    Palette pal = {};
    memset(table, 0xAB, sizeof table);
    EXPECT_EQ(Build_Rgb_Lookup(8, pal, table), -1);
    EXPECT_EQ(Build_Rgb_Lookup(16, nullptr, table), -1);
    EXPECT_EQ(Build_Rgb_Lookup(16, pal, nullptr), -1);
    for (int c = 0; c < 65536; c++) ASSERT_EQ(table[c], 0xAB);
}

TEST(BuildRgbLookup, UniformPaletteMapsEverythingToTheFirstEntry)
{
    Palette pal = {};
    memset(rgb_lookup, 0xAB, sizeof rgb_lookup);
    EXPECT_EQ(Build_Rgb_Lookup(16, pal, rgb_lookup), 1);
    for (int c = 0; c < 65536; c++) ASSERT_EQ(rgb_lookup[c], 0) << c;

    for (int i = 0; i < 256; i++) Set_Entry(pal, i, 40, 50, 60);
    memset(rgb_lookup, 0xAB, sizeof rgb_lookup);
    EXPECT_EQ(Build_Rgb_Lookup(15, pal, rgb_lookup), 1);
    for (int c = 0; c < 32768; c++) ASSERT_EQ(rgb_lookup[c], 0) << c;
    // Format 15 fills only the 32768 entries of its pixel values.
    for (int c = 32768; c < 65536; c++) ASSERT_EQ(rgb_lookup[c], 0xAB) << c;
}

// The table must equal the plain search for every pixel value, including palettes with
// repeated colours and with many equal distances.
TEST(BuildRgbLookup, EqualsThePlainSearch)
{
    static unsigned char table[65536];
    srand(12345);
    for (int kind = 0; kind < 5; kind++) {
        Palette pal = {};
        for (int i = 0; i < 256; i++) {
            switch (kind) {
            case 0:   // anything
                Set_Entry(pal, i, rand() & 255, rand() & 255, rand() & 255);
                break;
            case 1:   // a few levels per channel: many repeats and ties
                Set_Entry(pal, i, (rand() % 5) * 64, (rand() % 5) * 64, (rand() % 5) * 64);
                break;
            case 2:   // one red throughout: no pruning by red is possible
                Set_Entry(pal, i, 128, rand() & 255, rand() & 255);
                break;
            case 3:   // a grey ramp
                Set_Entry(pal, i, i, i, i);
                break;
            case 4:   // two colours at odd places, zero elsewhere
                Set_Entry(pal, i, i == 77 ? 255 : i == 200 ? 8 : 0, i == 77 ? 252 : 0, i == 77 ? 248 : 0);
                break;
            }
        }
        SCOPED_TRACE("palette kind " + std::to_string(kind));
        ASSERT_EQ(Build_Rgb_Lookup(16, pal, table), 1);
        for (int c = 0; c < 65536; c++)
            ASSERT_EQ(table[c], Brute_Nearest(pal, (c >> 11) << 3, ((c >> 5) & 0x3F) << 2, (c & 0x1F) << 3)) << c;
        ASSERT_EQ(Build_Rgb_Lookup(15, pal, table), 1);
        for (int c = 0; c < 32768; c++)
            ASSERT_EQ(table[c], Brute_Nearest(pal, (c >> 10) << 3, ((c >> 5) & 0x1F) << 3, (c & 0x1F) << 3)) << c;
    }
}

TEST(BuildRgbLookup, WhiteAndBlackPixels)
{
    Palette pal = {};
    Set_Entry(pal, 0, 255, 255, 255);
    Set_Entry(pal, 1, 248, 252, 248);
    Set_Entry(pal, 2, 1, 1, 1);
    Set_Entry(pal, 3, 0, 0, 0);
    ASSERT_EQ(Build_Rgb_Lookup(16, pal, rgb_lookup), 1);
    EXPECT_EQ(rgb_lookup[0xFFFF], 1);
    EXPECT_EQ(rgb_lookup[0], 3);
}

}  // namespace
