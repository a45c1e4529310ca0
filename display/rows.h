// What the display knows about each row of its two images, so that presentation can
// tell the platform which rows hold exactly what they held in the image shown before
// (the platform then skips comparing them). Internal to the display.
//
// A row is known from the drawing done into its image since that image last became the
// drawing image: once fills alone (each touching the run of the ones before it, with
// nothing else between them) have covered the whole row, its pixels are a function of
// those fills and of whatever was then drawn over it by other fills and by text, and the
// row carries a 64-bit digest of that drawing. The same drawing gives the same digest, so a row whose digest equals
// the one of the row shown last holds the same pixels (two different drawings agreeing
// by chance is far less likely than a fault in the memory holding them). The
// rasterisers' triangles and lines are not digested: their bands of rows are only marked
// (Display_Rows_Drawn), and those rows are unknown until the image is drawn anew.
//
// Held rows: a row known when its image is shown again holds pixels that are a function
// of its digest. When that image becomes the drawing image again, such rows are held:
// fills and text on them are written down instead of drawn, since a game's frame mostly
// draws the very same thing again. A held row is let go, with what was written down for
// it drawn into it then, when the rasterisers are about to draw into it (they name the
// band first), when a reader asks for it (Display_Rows_Settle), and at presentation,
// unless its digest by then is the one its pixels already show: then nothing was to be
// drawn at all.
#pragma once
#include <stdint.h>

#include "display/display.h"

// The row records of the two images of a display of width x height pixels, whose pixel
// memory starts at first and second. 0 when there is no room (the display then simply
// knows nothing and every row is compared).
int Rows_Open(int width, int height, const uint16_t* first, const uint16_t* second);
void Rows_Close();
// The memory at pixels is going: its records stop describing anything.
void Rows_Drop(const uint16_t* pixels);

// Fills [left, right) x [top, bottom), already cut to the image (words: pixels from
// one row to the next). In the display's images only the pixels not known to hold the
// colour already are stored; other memory is simply filled.
void Rows_Fill(uint16_t* pixels, int words, int left, int top, int right, int bottom, uint16_t color);
// The plain runs of the image at pixels, one a row (null for other memory); valid until
// the next drawing. A run packs left | right << 16 | colour << 32: pixels [left, right)
// of the row all hold the colour (left == right: nothing is known).
const uint64_t* Rows_Runs(const uint16_t* pixels);
inline int Run_Left(uint64_t run) { return (int)(run & 0xFFFF); }
inline int Run_Right(uint64_t run) { return (int)(run >> 16 & 0xFFFF); }
inline uint16_t Run_Color(uint64_t run) { return (uint16_t)(run >> 32); }
inline uint64_t Run_Make(int left, int right, uint16_t color)
{
    return left < right ? (uint64_t)color << 32 | (uint64_t)right << 16 | (uint64_t)left : 0;
}

// 1 when the runs say that the box holds one colour (then in *color): every row of it
// has the same run, and the run spans the box.
inline int Rows_Box_Plain(const uint64_t* runs, int left, int top, int right, int bottom, uint16_t* color)
{
    uint64_t v = runs[top];
    if (Run_Left(v) > left || Run_Right(v) < right) return 0;
    for (int y = top + 1; y < bottom; y++) {
        if (runs[y] != v) return 0;
    }
    *color = Run_Color(v);
    return 1;
}
// Text with that digest was drawn within the box, already cut to the image.
void Rows_Text(const uint16_t* pixels, int left, int top, int right, int bottom, uint64_t digest);
// The rows held in the image at pixels, one byte each (1: held), or null when none are.
// Valid until the next drawing.
const unsigned char* Rows_Held(const uint16_t* pixels);
// Text at (x, y) in color reaching rows [top, bottom) of the image at pixels (words per
// row), to be drawn into the held ones among them when they are let go; the caller
// draws it into the others. Returns the rows still held (null: none, every row of the
// image is to be drawn now, e.g. when there was no room to write the text down).
const unsigned char* Rows_Hold_Text(const uint16_t* pixels, int words, const char* text, int x, int y,
                                    int color, int top, int bottom);

// A line of text as drawn or measured: the digest of its drawing and its box cut to the
// image (top >= bottom: it reaches no pixel).
struct TextLineBox {
    uint64_t digest;
    int left, top, right, bottom;
};
// The line of text at (x, y) in color (0x00BBGGRR) drawn into the rows [row_top,
// row_bottom) of a width x height image at pixels (words per row) and nowhere else;
// runs (may be null) are the image's plain runs. box gets the whole line's box and
// digest whatever rows are drawn (none, for a measurement). 0 when a glyph could not be
// had: the line ends there. (Text's own; the held rows draw with it.)
int Text_Line(const char* text, int x, int y, int color, uint16_t* pixels, int words, int width, int height,
              const uint64_t* runs, int row_top, int row_bottom, TextLineBox* box);

// The image at to now holds a copy of the one at from.
void Rows_Copied(const uint16_t* to, const uint16_t* from);

// Presentation of the image at pixels: the rows (one byte each, 1 for "as in the image
// shown last") to hand to the platform, or null when nothing is known.
const unsigned char* Rows_Unchanged(const uint16_t* pixels);
// After the platform was given the image: shown 1 when it took it (its rows become the
// ones shown last), 0 when it did not (then nothing is known about what it shows).
void Rows_Presented(const uint16_t* pixels, int shown);
// The image at pixels becomes the drawing image for a new frame: its rows start over.
void Rows_Begin(const uint16_t* pixels);

// The digest of one step of drawing, mixed into a running digest.
inline uint64_t Rows_Mix(uint64_t digest, uint64_t value)
{
    digest = (digest ^ value) * 0x9E3779B97F4A7C15ull;
    return digest ^ (digest >> 29);
}
