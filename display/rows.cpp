// The display's knowledge of its images' rows (see display/rows.h).
#include "display/rows.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "display/display.h"

uint64_t display_drawn_bands[DISPLAY_BAND_WORDS];

void Display_Rows_Drawn_Wide(int first_row, int last_row)
{
    if (first_row < 0) first_row = 0;
    if (last_row >= DISPLAY_MAX_ROWS) last_row = DISPLAY_MAX_ROWS - 1;
    for (int b = first_row >> DISPLAY_BAND_SHIFT; b <= last_row >> DISPLAY_BAND_SHIFT; b++) {
        display_drawn_bands[b >> 6] |= 1ull << (b & 63);
    }
}

namespace {

const uint64_t ROWS_SEED = 0x243F6A8885A308D3ull;

// One image's rows. Fills since the image became the drawing image cover [left, right)
// of a row (left == right: none, or something undigested came after them); a row is
// known once they cover all of it, and digest then describes its pixels.
//
// Apart from that, whatever the frame, run says which pixels of a row all hold one
// colour (see Run_Left), so that a fill stores only the pixels that do not hold its
// colour already, and text finds a plain background without reading it.
struct ImageRows {
    const uint16_t* pixels;   // null: not in use
    uint64_t* digest;
    int32_t* left;
    int32_t* right;
    uint64_t* run;
};

ImageRows images[2];
uint64_t* shown_digest;        // the rows of the image the platform took last
unsigned char* shown_known;
unsigned char* unchanged;      // handed to the platform with a presentation
int rows_width, rows_height;

ImageRows* Find(const uint16_t* pixels)
{
    if (pixels == nullptr) return nullptr;
    for (ImageRows& r : images) {
        if (r.pixels == pixels) return &r;
    }
    return nullptr;
}

inline int Known(const ImageRows* r, int y)
{
    return r->left[y] == 0 && r->right[y] == rows_width;
}

void Forget_Rows(ImageRows* r, int top, int bottom)
{
    for (int y = top; y < bottom; y++) {
        r->left[y] = 0;
        r->right[y] = 0;
    }
}

// Pixels [left, right) of row y were written with something else than one colour: the
// row's plain run keeps its longer part beside them.
inline void Cut_Run(ImageRows* r, int y, int left, int right)
{
    uint64_t v = r->run[y];
    int a = Run_Left(v), b = Run_Right(v);
    if (right <= a || left >= b) return;
    int before = left - a, after = b - right;
    if (before >= after) {
        r->run[y] = Run_Make(a, before > 0 ? left : a, Run_Color(v));
    } else {
        r->run[y] = after > 0 ? Run_Make(right, b, Run_Color(v)) : 0;
    }
}

// The rasterisers' marks become unknown rows of the drawing image.
void Take_Marks()
{
    ImageRows* r = back_surface ? Find(back_surface->pixels) : nullptr;
    // The words of the image's bands (marks past its bottom mean nothing and stay).
    int words = r ? ((rows_height >> DISPLAY_BAND_SHIFT) + 64) / 64 : 0;
    for (int w = 0; w < words; w++) {
        uint64_t bits = display_drawn_bands[w];
        if (!bits) continue;
        display_drawn_bands[w] = 0;
        for (; bits; bits &= bits - 1) {
            int top = (w * 64 + __builtin_ctzll(bits)) << DISPLAY_BAND_SHIFT;
            int bottom = top + (1 << DISPLAY_BAND_SHIFT);
            if (bottom > rows_height) bottom = rows_height;
            if (top >= bottom) break;
            Forget_Rows(r, top, bottom);
            for (int y = top; y < bottom; y++) r->run[y] = 0;
        }
    }
}

}  // namespace

int Rows_Open(int width, int height, const uint16_t* first, const uint16_t* second)
{
    Rows_Close();
    if (width <= 0 || height <= 0 || height > DISPLAY_MAX_ROWS || width > DISPLAY_MAX_ROWS || !first || !second) {
        return 0;
    }
    size_t n = (size_t)height;
    int ok = 1;
    const uint16_t* memory[2] = {first, second};
    for (int i = 0; i < 2; i++) {
        images[i].digest = (uint64_t*)malloc(n * sizeof(uint64_t));
        images[i].left = (int32_t*)calloc(n, sizeof(int32_t));
        images[i].right = (int32_t*)calloc(n, sizeof(int32_t));
        images[i].run = (uint64_t*)calloc(n, sizeof(uint64_t));
        ok = ok && images[i].digest && images[i].left && images[i].right && images[i].run;
        images[i].pixels = memory[i];
    }
    shown_digest = (uint64_t*)malloc(n * sizeof(uint64_t));
    shown_known = (unsigned char*)calloc(n, 1);
    unchanged = (unsigned char*)calloc(n, 1);
    if (!ok || !shown_digest || !shown_known || !unchanged) {
        Rows_Close();
        return 0;
    }
    rows_width = width;
    rows_height = height;
    return 1;
}

void Rows_Close()
{
    for (ImageRows& r : images) {
        free(r.digest);
        free(r.left);
        free(r.right);
        free(r.run);
        r = ImageRows{nullptr, nullptr, nullptr, nullptr, nullptr};
    }
    free(shown_digest);
    free(shown_known);
    free(unchanged);
    shown_digest = nullptr;
    shown_known = nullptr;
    unchanged = nullptr;
    rows_width = rows_height = 0;
}

void Rows_Drop(const uint16_t* pixels)
{
    ImageRows* r = Find(pixels);
    if (r) r->pixels = nullptr;
}

void Rows_Fill(uint16_t* pixels, int words, int left, int top, int right, int bottom, uint16_t color)
{
    Take_Marks();
    ImageRows* r = Find(pixels);
    uint16_t* row = pixels + (ptrdiff_t)top * words;
    if (!r) {
        for (int y = top; y < bottom; y++, row += words) Fill_Span16(row + left, color, right - left);
        return;
    }
    const uint64_t step = (uint64_t)color << 32 | (uint64_t)right << 16 | (uint64_t)left;
    for (int y = top; y < bottom; y++, row += words) {
        // The pixels, but those of the row's run of this colour.
        uint64_t v = r->run[y];
        int a = Run_Left(v), b = Run_Right(v);
        const int same = a < b && Run_Color(v) == color;
        if (same && a < right && b > left) {
            if (left < a) Fill_Span16(row + left, color, a - left);
            if (b < right) Fill_Span16(row + b, color, right - b);
            r->run[y] = Run_Make(a < left ? a : left, b > right ? b : right, color);
        } else {
            Fill_Span16(row + left, color, right - left);
            if (same && (a == right || b == left)) {
                r->run[y] = Run_Make(a < left ? a : left, b > right ? b : right, color);
            } else {
                Cut_Run(r, y, left, right);
                v = r->run[y];
                if (right - left >= Run_Right(v) - Run_Left(v)) r->run[y] = Run_Make(left, right, color);
            }
        }

        int32_t& l = r->left[y];
        int32_t& rr = r->right[y];
        if (Known(r, y)) {
            r->digest[y] = Rows_Mix(r->digest[y], step);
        } else if (l < rr && left <= rr && right >= l) {
            // Touching or overlapping the fills before it: together they cover one run.
            if (left < l) l = left;
            if (right > rr) rr = right;
            r->digest[y] = Rows_Mix(r->digest[y], step);
        } else {
            l = left;
            rr = right;
            r->digest[y] = Rows_Mix(ROWS_SEED, step);
        }
    }
}

const uint64_t* Rows_Runs(const uint16_t* pixels)
{
    Take_Marks();
    const ImageRows* r = Find(pixels);
    return r ? r->run : nullptr;
}

void Rows_Text(const uint16_t* pixels, int left, int top, int right, int bottom, uint64_t digest)
{
    Take_Marks();
    ImageRows* r = Find(pixels);
    if (!r) return;
    for (int y = top; y < bottom; y++) {
        Cut_Run(r, y, left, right);
        if (Known(r, y)) {
            r->digest[y] = Rows_Mix(r->digest[y], digest);
        } else {
            // Blended over pixels nothing is known of: only fills covering the row
            // again make it known.
            r->left[y] = r->right[y] = 0;
        }
    }
}

void Rows_Copied(const uint16_t* to, const uint16_t* from)
{
    Take_Marks();
    ImageRows* t = Find(to);
    const ImageRows* f = Find(from);
    if (!t) return;
    if (!f) {
        Forget_Rows(t, 0, rows_height);
        memset(t->run, 0, (size_t)rows_height * sizeof(uint64_t));
        return;
    }
    memcpy(t->digest, f->digest, (size_t)rows_height * sizeof(uint64_t));
    memcpy(t->left, f->left, (size_t)rows_height * sizeof(int32_t));
    memcpy(t->right, f->right, (size_t)rows_height * sizeof(int32_t));
    memcpy(t->run, f->run, (size_t)rows_height * sizeof(uint64_t));
}

const unsigned char* Rows_Unchanged(const uint16_t* pixels)
{
    Take_Marks();
    const ImageRows* r = Find(pixels);
    if (!r) return nullptr;
    for (int y = 0; y < rows_height; y++) {
        unchanged[y] = Known(r, y) && shown_known[y] && r->digest[y] == shown_digest[y];
    }
    return unchanged;
}

void Rows_Presented(const uint16_t* pixels, int shown)
{
    const ImageRows* r = Find(pixels);
    if (!shown_known) return;
    if (!r || !shown) {
        memset(shown_known, 0, (size_t)rows_height);
        return;
    }
    for (int y = 0; y < rows_height; y++) {
        shown_known[y] = (unsigned char)Known(r, y);
        shown_digest[y] = r->digest[y];
    }
}

void Rows_Begin(const uint16_t* pixels)
{
    ImageRows* r = Find(pixels);
    if (r) Forget_Rows(r, 0, rows_height);
}
