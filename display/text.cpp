// Text output: one line of text in one colour onto a display surface, with a
// transparent background. The glyphs come from the platform's text renderer as
// coverage maps; each is blended toward the colour in the surface's own pixel format,
// so full coverage gives exactly the packed colour and the rest of the surface is
// left as it was.
//
// The game draws the same glyphs in the same colour over the same plain sky or ground
// every frame. A glyph whose whole box lies on one colour therefore becomes the same
// block of pixels each time: that block is blended once from the coverage map, kept in
// a fixed cache, and afterwards copied in row by row. Any other glyph (on a mixed
// background, or cut by an edge of the surface) is blended pixel by pixel. Both ways
// give the same pixels.
#include <stddef.h>
#include <string.h>

#include "display/display.h"
#include "display/rows.h"
#include "platform/platform.h"

namespace {

int no_font_reported;   // the one log line about a missing font has reached the log

// The text colour in the surface's format, and its fields for blending.
struct TextInk {
    int packed;
    int red_shift, green_mask;   // 11 and 63 for 5.6.5, 10 and 31 for 5.5.5
    int tr, tg, tb;
};

// Coverage a (1 .. 255) of the ink over the pixel d.
inline uint16_t Blend_Pixel(const TextInk& ink, int d, int a)
{
    if (a == 255) return (uint16_t)ink.packed;
    int a256 = a + (a >> 7);   // 1..254 onto 1..255 of 256
    int dr = (d >> ink.red_shift) & 31, dg = (d >> 5) & ink.green_mask, db = d & 31;
    dr += ((ink.tr - dr) * a256) >> 8;
    dg += ((ink.tg - dg) * a256) >> 8;
    db += ((ink.tb - db) * a256) >> 8;
    return (uint16_t)(dr << ink.red_shift | dg << 5 | db);
}

// ---- Pre-blended glyph blocks ------------------------------------------------------
enum {
    TEXT_BLOCK_SLOTS = 2048,          // a power of two
    TEXT_BLOCK_PROBES = 8,
    TEXT_BLOCK_PIXELS = 1 << 16,      // room for the blocks of a few hundred glyphs
    TEXT_BLOCK_MAX_PIXELS = 1024      // larger glyphs are always blended pixel by pixel
};

// One glyph, as one rasterisation of it gave its coverage, blended in one colour over
// one background colour in one pixel format.
struct TextBlock {
    const PlatformGlyph* glyph;   // null: the slot is free
    int version;
    uint16_t packed, background;
    int red_shift;
    int offset;                   // of its width x height pixels in block_pixels
};

// The cache: filled as glyphs are drawn and emptied at once when either table is full,
// so it never holds more than these fixed arrays.
TextBlock blocks[TEXT_BLOCK_SLOTS];
uint16_t block_pixels[TEXT_BLOCK_PIXELS];
int block_pixels_used;
int blocks_used;

void Blocks_Clear()
{
    for (TextBlock& b : blocks) b.glyph = nullptr;
    block_pixels_used = 0;
    blocks_used = 0;
}

// The first slot a glyph's block over background is looked for in.
inline int Block_Slot(const PlatformGlyph* glyph, const TextInk& ink, uint16_t background)
{
    uintptr_t key = (uintptr_t)glyph / sizeof(PlatformGlyph) * 0x9E3779B1u ^
                    (uintptr_t)glyph->version * 0x85EBCA77u ^ (uintptr_t)ink.packed * 0xC2B2AE3Du ^
                    (uintptr_t)background * 0x27D4EB2Fu ^ (uintptr_t)ink.red_shift;
    return (int)((key ^ (key >> 15)) & (TEXT_BLOCK_SLOTS - 1));
}

// The block of a glyph over background, made on first use; null when the cache is
// being emptied for room (the caller blends the glyph itself this once).
const uint16_t* Glyph_Block(const PlatformGlyph* glyph, const TextInk& ink, uint16_t background)
{
    int first = Block_Slot(glyph, ink, background);
    TextBlock* free_slot = nullptr;
    for (int i = 0; i < TEXT_BLOCK_PROBES; i++) {
        TextBlock* b = &blocks[(first + i) & (TEXT_BLOCK_SLOTS - 1)];
        if (b->glyph == nullptr) {
            if (!free_slot) free_slot = b;
            continue;
        }
        if (b->glyph == glyph && b->version == glyph->version && b->packed == ink.packed &&
            b->background == background && b->red_shift == ink.red_shift) {
            return block_pixels + b->offset;
        }
    }
    int size = glyph->width * glyph->height;
    if (!free_slot || blocks_used >= TEXT_BLOCK_SLOTS / 2 || block_pixels_used + size > TEXT_BLOCK_PIXELS) {
        Blocks_Clear();
        return nullptr;
    }
    free_slot->glyph = glyph;
    free_slot->version = glyph->version;
    free_slot->packed = (uint16_t)ink.packed;
    free_slot->background = background;
    free_slot->red_shift = ink.red_shift;
    free_slot->offset = block_pixels_used;
    uint16_t* out = block_pixels + block_pixels_used;
    block_pixels_used += size;
    blocks_used++;
    for (int y = 0; y < glyph->height; y++) {
        const unsigned char* cov = glyph->coverage + y * glyph->pitch;
        for (int x = 0; x < glyph->width; x++) {
            int a = cov[x];
            out[y * glyph->width + x] = a ? Blend_Pixel(ink, background, a) : background;
        }
    }
    return out;
}

// Four pixels as one 64-bit word, loaded or stored unaligned.
inline uint64_t Load4(const uint16_t* p)
{
    uint64_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

inline void Store4(uint16_t* p, uint64_t v)
{
    memcpy(p, &v, sizeof v);
}

// 1 when the n pixels from row all hold c: four at a time, the last four overlapping
// the ones before.
inline int Row_Is(const uint16_t* row, int n, uint16_t c)
{
    if (n >= 4) {
        const uint64_t v = c * 0x0001000100010001ull;
        uint64_t differ = Load4(row + n - 4) ^ v;
        for (int i = 0; i < n - 4; i += 4) differ |= Load4(row + i) ^ v;
        return differ == 0;
    }
    unsigned differ = 0;
    for (int i = 0; i < n; i++) differ |= (unsigned)(row[i] ^ c);
    return differ == 0;
}

// Copies n pixels, n > 0, four at a time where the row is long enough.
inline void Row_Copy(uint16_t* dest, const uint16_t* src, int n)
{
    if (n >= 4) {
        uint64_t last = Load4(src + n - 4);
        for (int i = 0; i < n - 4; i += 4) Store4(dest + i, Load4(src + i));
        Store4(dest + n - 4, last);
        return;
    }
    for (int i = 0; i < n; i++) dest[i] = src[i];
}

// The whole box of a glyph at dest, if it lies on one colour; that colour in *color.
int Box_Is_Plain(const uint16_t* dest, int words_per_row, int width, int height, uint16_t* color)
{
    uint16_t c = dest[0];
    for (int y = 0; y < height; y++) {
        if (!Row_Is(dest + y * words_per_row, width, c)) return 0;
    }
    *color = c;
    return 1;
}

}  // namespace

int Text_Line(const char* text, int x, int y, int color, uint16_t* pixels, int words, int width, int height,
              const uint64_t* runs, int row_top, int row_bottom, TextLineBox* box)
{
    // 0x00BBGGRR to the surface's pixel, then back into its fields for blending.
    int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    PackRgbFunc pack = Current_Packer();
    PixelLayout layout = Pixel_Layout(pixel_format);
    TextInk ink;
    ink.packed = pack(r, g, b) & 0xFFFF;
    ink.red_shift = layout.red_shift;
    ink.green_mask = layout.green_mask;
    ink.tr = (ink.packed >> ink.red_shift) & 31;
    ink.tg = (ink.packed >> 5) & ink.green_mask;
    ink.tb = ink.packed & 31;

    if (row_top < 0) row_top = 0;
    if (row_bottom > height) row_bottom = height;
    const int drawing = row_top < row_bottom;
    int pen = x;
    // What the line puts on the rows it reaches: its place, ink and glyphs, digested for
    // the display's knowledge of the surface's rows.
    uint64_t digest = Rows_Mix(Rows_Mix(0x7465787400000000ull, (uint64_t)(uint32_t)x << 32 | (uint32_t)y),
                               (uint64_t)ink.packed << 32 | (uint64_t)ink.red_shift << 8 | (uint64_t)ink.green_mask);
    int top = height, bottom = 0, left = width, right = 0;
    int result = 1;
    // The cache is mostly out of the processor's caches by the time a frame draws its
    // text, so the next glyph's slot is asked for while this one is drawn (over the
    // background the line has had so far).
    uint16_t likely_background = 0;
    const PlatformGlyph* next = *text ? Platform_Text_Glyph((unsigned char)*text) : nullptr;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        const PlatformGlyph* glyph = next;
        if (!glyph) {
            result = 0;
            break;
        }
        next = p[1] ? Platform_Text_Glyph(p[1]) : nullptr;
        if (next && drawing) __builtin_prefetch(&blocks[Block_Slot(next, ink, likely_background)]);
        digest = Rows_Mix(Rows_Mix(digest, (uint64_t)(uintptr_t)glyph),
                          (uint64_t)(uint32_t)glyph->version << 8 | *p);
        int gx = pen + glyph->left, gy = y + glyph->top;
        pen += glyph->advance;
        if (!glyph->coverage) continue;

        // Clip the coverage map to the surface once, then run its rows directly.
        int cx0 = gx < 0 ? -gx : 0, cy0 = gy < 0 ? -gy : 0;
        int cx1 = glyph->width, cy1 = glyph->height;
        if (gx + cx1 > width) cx1 = width - gx;
        if (gy + cy1 > height) cy1 = height - gy;
        if (cx0 >= cx1 || cy0 >= cy1) continue;
        // The display may know the box to be plain; the line's own glyphs drawn so far
        // are not in what it knows yet.
        int overlaps_line = gx < right && gx + cx1 > left;
        if (gy + cy0 < top) top = gy + cy0;
        if (gy + cy1 > bottom) bottom = gy + cy1;
        if (gx + cx0 < left) left = gx + cx0;
        if (gx + cx1 > right) right = gx + cx1;
        // Only the glyph's rows inside the rows asked for are drawn.
        int wy0 = row_top - gy > cy0 ? row_top - gy : cy0;
        int wy1 = row_bottom - gy < cy1 ? row_bottom - gy : cy1;
        if (wy0 >= wy1) continue;

        uint16_t* glyph_box = pixels + (ptrdiff_t)gy * words + gx;
        uint16_t background;
        if (cx0 == 0 && cy0 == 0 && cx1 == glyph->width && cy1 == glyph->height &&
            glyph->width * glyph->height <= TEXT_BLOCK_MAX_PIXELS &&
            ((runs && !overlaps_line && Rows_Box_Plain(runs, gx, gy + wy0, gx + cx1, gy + wy1, &background)) ||
             Box_Is_Plain(glyph_box + (ptrdiff_t)wy0 * words, words, cx1, wy1 - wy0, &background))) {
            likely_background = background;
            const uint16_t* block = Glyph_Block(glyph, ink, background);
            if (block) {
                for (int row = wy0; row < wy1; row++) {
                    Row_Copy(glyph_box + (ptrdiff_t)row * words, block + row * cx1, cx1);
                }
                continue;
            }
        }

        for (int row = wy0; row < wy1; row++) {
            const unsigned char* cov = glyph->coverage + row * glyph->pitch + cx0;
            uint16_t* dest = glyph_box + (ptrdiff_t)row * words + cx0;
            for (int n = cx1 - cx0; n > 0; n--, cov++, dest++) {
                if (*cov) *dest = Blend_Pixel(ink, *dest, *cov);
            }
        }
    }
    box->digest = digest;
    box->left = left;
    box->top = top;
    box->right = right;
    box->bottom = bottom;
    return result;
}

int Print_Text_Gdi(const char* text, int x, int y, int color, DisplaySurface* surface) {
    // As a device context that cannot be had: no surface, or one that is locked.
    if (!surface || !surface->pixels || surface->locked) return 0;
    if (!Platform_Text_Open()) {
        if (!no_font_reported) {
            const char* problem = Platform_Text_Problem();
            no_font_reported = problem ? Log_Write("\nNo font found: %s; text is not drawn.", problem)
                                       : Log_Write("\nNo font found: text is not drawn.");
        }
        return 0;
    }
    if (!text) return 0;

    uint16_t* pixels = surface->pixels;
    int words = surface->pitch >> 1, width = surface->width, height = surface->height;
    const uint64_t* runs = Rows_Runs(pixels);
    const unsigned char* held = Rows_Held(pixels);
    TextLineBox box;
    int result;
    if (!held) {
        result = Text_Line(text, x, y, color, pixels, words, width, height, runs, 0, height, &box);
    } else {
        // Rows the display holds get the line when it knows they need it; the others
        // get it now.
        result = Text_Line(text, x, y, color, pixels, words, width, height, runs, 0, 0, &box);
        if (box.top < box.bottom) held = Rows_Hold_Text(pixels, words, text, x, y, color, box.top, box.bottom);
        for (int a = box.top; a < box.bottom;) {
            if (held && held[a]) {
                a++;
                continue;
            }
            int b = a + 1;
            while (b < box.bottom && !(held && held[b])) b++;
            TextLineBox part;
            Text_Line(text, x, y, color, pixels, words, width, height, runs, a, b, &part);
            a = b;
        }
    }
    if (box.top < box.bottom) Rows_Text(pixels, box.left, box.top, box.right, box.bottom, box.digest);
    return result;
}
