// The display's knowledge of its images' rows (see display/rows.h).
#include "display/rows.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "display/display.h"

uint64_t display_drawn_bands[DISPLAY_BAND_WORDS];
uint64_t display_held_bands[DISPLAY_BAND_WORDS];

namespace {

const uint64_t ROWS_SEED = 0x243F6A8885A308D3ull;

// One image's rows. Fills since the image became the drawing image cover [left, right)
// of a row (left == right: none, or something undigested came after them); a row is
// known once they cover all of it, and digest then describes its pixels.
//
// Apart from that, whatever the frame, run says which pixels of a row all hold one
// colour (see Run_Left), so that a fill stores only the pixels that do not hold its
// colour already, and text finds a plain background without reading it.
//
// A held row (held[y]) still shows the image's previous drawing, whose digest is
// held_digest[y]; what the frame draws on it is written down (the held steps below)
// and drawn into it when it is let go. Its run describes its pixels as they are, not
// the frame's drawing.
struct ImageRows {
    const uint16_t* pixels;   // null: not in use
    uint64_t* digest;
    int32_t* left;
    int32_t* right;
    uint64_t* run;
    unsigned char* held;
    uint64_t* held_digest;
};

ImageRows images[2];
ImageRows* holder;             // the image with held rows (null: none)

// The frame's fills and text that reached held rows, in order: drawn into a held row
// as it is let go (each only where it reaches that row).
enum { HELD_STEP_FILL, HELD_STEP_TEXT };
enum { HELD_MAX_STEPS = 256, HELD_TEXT_ROOM = 16384 };
struct HeldStep {
    int kind;
    int top, bottom;          // the rows reached
    int left, right;          // a fill's columns
    int x, y, color;          // a text's place and colour (0x00BBGGRR); a fill's colour
    int words;
    int text;                 // a text's offset in held_text
};
HeldStep held_steps[HELD_MAX_STEPS];
int held_step_count;
char held_text[HELD_TEXT_ROOM];
int held_text_used;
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

// Pixels [left, right) of row y of r set to color, but those of the row's run of that
// colour; the run follows.
void Store_Fill(ImageRows* r, uint16_t* row, int y, int left, int right, uint16_t color)
{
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
}

// Held rows [top, bottom) of r get the steps written down for them and are let go.
void Draw_Held(ImageRows* r, int top, int bottom)
{
    uint16_t* pixels = (uint16_t*)r->pixels;
    for (int i = 0; i < held_step_count; i++) {
        const HeldStep& s = held_steps[i];
        int a = s.top > top ? s.top : top, b = s.bottom < bottom ? s.bottom : bottom;
        if (a >= b) continue;
        if (s.kind == HELD_STEP_FILL) {
            uint16_t* row = pixels + (ptrdiff_t)a * s.words;
            for (int y = a; y < b; y++, row += s.words) Store_Fill(r, row, y, s.left, s.right, (uint16_t)s.color);
        } else {
            TextLineBox box;
            Text_Line(held_text + s.text, s.x, s.y, s.color, pixels, s.words, rows_width, rows_height, r->run, a, b,
                      &box);
            for (int y = a; y < b; y++) Cut_Run(r, y, box.left, box.right);
        }
    }
    for (int y = top; y < bottom; y++) r->held[y] = 0;
}

// Lets go of the held rows of r in [top, bottom): each gets its drawing, unless (when
// only_needed) its digest says its pixels already show it.
void Let_Go(ImageRows* r, int top, int bottom, int only_needed)
{
    for (int y = top; y < bottom;) {
        if (!r->held[y]) {
            y++;
            continue;
        }
        if (only_needed && Known(r, y) && r->digest[y] == r->held_digest[y]) {
            r->held[y] = 0;
            y++;
            continue;
        }
        int end = y + 1;
        while (end < bottom && r->held[end] &&
               !(only_needed && Known(r, end) && r->digest[end] == r->held_digest[end])) {
            end++;
        }
        Draw_Held(r, y, end);
        y = end;
    }
}

// Nothing is held any more, and what was written down for it is gone.
void Forget_Held()
{
    if (holder && holder->held) memset(holder->held, 0, (size_t)rows_height);
    holder = nullptr;
    memset(display_held_bands, 0, sizeof display_held_bands);
    held_step_count = 0;
    held_text_used = 0;
}

// Every held row of the holder let go: the frame's drawing is all in its pixels.
void Settle(int only_needed)
{
    if (holder) Let_Go(holder, 0, rows_height, only_needed);
    Forget_Held();
}

// Room for one more step; without it everything held is drawn now and nothing more is
// held this frame.
HeldStep* New_Step()
{
    if (held_step_count < HELD_MAX_STEPS) return &held_steps[held_step_count++];
    Settle(0);
    return nullptr;
}

// 1 when a row of [top, bottom) of r is held.
int Any_Held(const ImageRows* r, int top, int bottom)
{
    if (r != holder) return 0;
    for (int y = top; y < bottom; y++) {
        if (r->held[y]) return 1;
    }
    return 0;
}

}  // namespace

void Display_Rows_Drawn_Wide(int first_row, int last_row)
{
    if (first_row < 0) first_row = 0;
    if (last_row >= DISPLAY_MAX_ROWS) last_row = DISPLAY_MAX_ROWS - 1;
    for (int b = first_row >> DISPLAY_BAND_SHIFT; b <= last_row >> DISPLAY_BAND_SHIFT; b++) {
        if (display_held_bands[b >> 6] >> (b & 63) & 1) Display_Rows_Release((unsigned)b, (unsigned)b);
        display_drawn_bands[b >> 6] |= 1ull << (b & 63);
    }
}

void Display_Rows_Release(unsigned first_band, unsigned last_band)
{
    for (unsigned b = first_band; b <= last_band; b++) display_held_bands[b >> 6] &= ~(1ull << (b & 63));
    if (!holder) return;
    int top = (int)(first_band << DISPLAY_BAND_SHIFT), bottom = (int)((last_band + 1) << DISPLAY_BAND_SHIFT);
    if (bottom > rows_height) bottom = rows_height;
    if (top < bottom) Let_Go(holder, top, bottom, 0);
}

void Display_Rows_Settle()
{
    Settle(0);
}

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
        images[i].held = (unsigned char*)calloc(n, 1);
        images[i].held_digest = (uint64_t*)malloc(n * sizeof(uint64_t));
        ok = ok && images[i].digest && images[i].left && images[i].right && images[i].run && images[i].held &&
             images[i].held_digest;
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
    Forget_Held();
    for (ImageRows& r : images) {
        free(r.digest);
        free(r.left);
        free(r.right);
        free(r.run);
        free(r.held);
        free(r.held_digest);
        r = ImageRows{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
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
    if (!r) return;
    if (r == holder) Forget_Held();   // its memory goes: nothing held in it is drawn any more
    r->pixels = nullptr;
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
    // Held rows get the fill when they are let go.
    const int held = Any_Held(r, top, bottom);
    if (held) {
        HeldStep* s = New_Step();
        if (s) *s = HeldStep{HELD_STEP_FILL, top, bottom, left, right, 0, 0, color, words, 0};
    }
    const unsigned char* held_rows = r == holder ? r->held : nullptr;
    for (int y = top; y < bottom; y++, row += words) {
        if (!held_rows || !held_rows[y]) Store_Fill(r, row, y, left, right, color);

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
    const unsigned char* held_rows = r == holder ? r->held : nullptr;
    for (int y = top; y < bottom; y++) {
        if (!held_rows || !held_rows[y]) Cut_Run(r, y, left, right);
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
    if (t == holder) Forget_Held();   // copied over: what was held goes with its old pixels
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
    // The frame is complete: held rows get what they still need.
    if (r == holder) Settle(1);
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
    Settle(0);
    ImageRows* r = Find(pixels);
    if (!r) return;
    // Its known rows show what their digest says: they are held.
    int any = 0;
    for (int y = 0; y < rows_height; y++) {
        unsigned char known = (unsigned char)Known(r, y);
        r->held[y] = known;
        r->held_digest[y] = r->digest[y];
        if (known) {
            int band = y >> DISPLAY_BAND_SHIFT;
            display_held_bands[band >> 6] |= 1ull << (band & 63);
            any = 1;
        }
    }
    if (any) holder = r;
    Forget_Rows(r, 0, rows_height);
}

const unsigned char* Rows_Held(const uint16_t* pixels)
{
    Take_Marks();
    const ImageRows* r = Find(pixels);
    return r && r == holder ? r->held : nullptr;
}

const unsigned char* Rows_Hold_Text(const uint16_t* pixels, int words, const char* text, int x, int y, int color,
                                    int top, int bottom)
{
    Take_Marks();
    ImageRows* r = Find(pixels);
    if (!r || r != holder) return nullptr;
    if (!Any_Held(r, top, bottom)) return r->held;
    size_t length = strlen(text) + 1;
    if (length > (size_t)(HELD_TEXT_ROOM - held_text_used)) {
        Settle(0);
        return nullptr;
    }
    HeldStep* s = New_Step();
    if (!s) return nullptr;
    *s = HeldStep{HELD_STEP_TEXT, top, bottom, 0, 0, x, y, color, words, held_text_used};
    memcpy(held_text + held_text_used, text, length);
    held_text_used += (int)length;
    return r->held;
}
