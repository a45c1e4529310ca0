// Display and 2D drawing: the display with its front and back images, 16-bit pixel
// packing, the lock that hands the back image to the rasterisers, solid fills,
// presentation, flat triangles, clipped lines, text, the frame clock and the
// diagnostic log.
//
// Owns: the display state (display_width ... pixel_format, Pack_Rgb16), the clip
// rectangle, front_surface/back_surface, back_lock, palette, triangle_calls,
// frame_start_ms, log_stream, and what it knows of the drawing image's rows
// (display_drawn_bands, display_held_bands; display/rows.h).
//
// Frame order: fills and text while unlocked; Back_Buffer_Lock; every triangle and
// line into back_lock, their rows named first with Display_Rows_Drawn;
// Back_Buffer_Unlock; more text; Display_Present.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include "display/pixel.h"

// ---- Display state -------------------------------------------------------------
extern int display_width;      // 640 until Display_Open
extern int display_height;     // 480
extern int display_bpp;        // 8
extern int display_windowed;   // 0
extern int pixel_format;       // PIXEL_FORMAT_565 (16); PIXEL_FORMAT_555 (15) means 5.5.5
typedef int (*PackRgbFunc)(int r, int g, int b);
extern PackRgbFunc Pack_Rgb16; // null until Display_Open picks one for pixel_format

int Pack_Rgb565(int r, int g, int b);
int Pack_Rgb555(int r, int g, int b);
// The packer a pixel format calls for (5.5.5 for PIXEL_FORMAT_555, 5.6.5 for any other).
PackRgbFunc Packer_For_Format(int format);
// Pack_Rgb16 once the display has chosen it, else the packer for pixel_format (for code
// that packs colours before or without a display: the loaders, the tools, the tests).
PackRgbFunc Current_Packer();

// Inclusive clip rectangle every rasteriser clips against.
extern int clip_min_x, clip_min_y;   // 0, 0
extern int clip_max_x, clip_max_y;   // 639, 479

// A rectangle with exclusive right and bottom edges.
struct DisplayRect {
    int left, top, right, bottom;
};

enum { DISPLAY_MAX_CLIP_RECTS = 16 };

// A clip list attached to a surface: rectangle fills are clipped to its rectangles.
struct DisplayClipper {
    int count;
    DisplayRect rects[DISPLAY_MAX_CLIP_RECTS];
    DisplayRect bounds;
};

// A 16-bit image in plain memory. The display's front and back images are two of
// these; presentation exchanges them.
struct DisplaySurface {
    uint16_t* pixels;   // pixel (0, 0)
    int pitch;          // bytes from one row to the next
    int width, height;
    int locked;         // 1 while Back_Buffer_Lock holds it
    DisplayClipper* clipper;   // null when no clip list is attached
    int color_key;      // source colour key of an off-screen surface (low 16 bits)
};

extern DisplaySurface* front_surface;   // null until Display_Open
extern DisplaySurface* back_surface;

// The locked back buffer: pixels null and pitch 0 while unlocked.
struct VideoBuffer {
    uint16_t* pixels;
    int32_t pitch;
};
extern VideoBuffer back_lock;

extern unsigned char palette[256][4];   // red, green, blue, flags; 8-bit modes only

int Display_Open(int width, int height, int bpp, int windowed);
int Display_Close();
int Display_Present();
// Shows the image now shown once more, unflipped, when nothing was drawn into either image
// since (both hold the same picture): paced like Display_Present, and as cheap as the
// platform can make it. 0 while the display is closed.
int Display_Present_Again();
// Copies the image now shown into the drawing image, so that what is drawn next goes
// over the picture on the screen and both images of the flip pair hold it. 0 while the
// display is closed or the back image is locked.
int Display_Copy_Shown();
int Surface_Fill(DisplaySurface* surface, int color, const DisplayRect* rect);
int Surface_Fill_Rect(int x1, int y1, int x2, int y2, int color, DisplaySurface* surface);
uint16_t* Back_Buffer_Lock();
int Back_Buffer_Unlock();

// ---- What the drawing image's rows hold ------------------------------------------
// The display keeps track of what its fills and text put into the drawing image, so that
// presentation can skip the rows that are as shown, fills store only pixels that
// change, and rows that a frame draws just as the image already shows them are not
// drawn at all (until the display knows that, such rows may still show the image's
// previous picture). The rasterisers below draw into whatever memory they are handed
// and tell nobody: whoever hands them the locked drawing image (the render list's
// drawing), or writes its pixels in any other way, names the rows it is about to write
// with Display_Rows_Drawn, as a band of 8 rows each (marks may be spurious; a mark only
// costs a compare), before writing them. Code that reads the drawing image before it
// is presented calls Display_Rows_Settle first.
enum {
    DISPLAY_MAX_ROWS = 32768,      // the tallest image a surface can have
    DISPLAY_BAND_SHIFT = 3,        // a band is 8 rows
    DISPLAY_BAND_WORDS = (DISPLAY_MAX_ROWS >> DISPLAY_BAND_SHIFT) / 64
};
// One bit a band of rows written since the display last looked. Whole words, not
// bytes, so that marking does not make the compiler read other state again (a byte
// store may alias anything).
extern uint64_t display_drawn_bands[DISPLAY_BAND_WORDS];
// One bit a band holding rows whose drawing the display has put off.
extern uint64_t display_held_bands[DISPLAY_BAND_WORDS];
void Display_Rows_Drawn_Wide(int first_row, int last_row);
// The put-off drawing of bands first_band .. last_band (one word of bands) goes in.
void Display_Rows_Release(unsigned first_band, unsigned last_band);
// Rows first_row .. last_row (inclusive; any values) of the drawing image are about to
// be written.
inline void Display_Rows_Drawn(int first_row, int last_row)
{
    unsigned a = (unsigned)first_row >> DISPLAY_BAND_SHIFT, b = (unsigned)last_row >> DISPLAY_BAND_SHIFT;
    // Nearly always a few rows, inside one word of bands.
    if ((a >> 6) == (b >> 6) && a <= b && b < (DISPLAY_MAX_ROWS >> DISPLAY_BAND_SHIFT)) {
        uint64_t bands = (~0ull << (a & 63)) & (~0ull >> (63 - (b & 63)));
        if (display_held_bands[a >> 6] & bands) Display_Rows_Release(a, b);
        display_drawn_bands[a >> 6] |= bands;
    } else {
        Display_Rows_Drawn_Wide(first_row, last_row);
    }
}
// Everything drawn into the drawing image so far is in its pixels.
void Display_Rows_Settle();
DisplayClipper* Surface_Attach_Clip_List(DisplaySurface* surface, int count, const DisplayRect* rects);
DisplaySurface* Offscreen_Surface_Create(int width, int height, int placement, int color_key);
// Frees a surface's memory and its clip list; the record stays valid but empty, so
// later fills do nothing and locks return null. 0 when it was not a live surface.
int Surface_Release(DisplaySurface* surface);
int Palette_Load_Text(const char* path, unsigned char table[256][4]);

// ---- Flat triangles and lines --------------------------------------------------
extern int triangle_calls;   // one per Fill_Triangle16 call and per wireframe polygon

void Fill_Triangle16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint16_t* pixels, int pitch);
void Fill_Flat_Top16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint16_t* pixels, int pitch);
void Fill_Flat_Bottom16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint16_t* pixels, int pitch);
void Fill_Span16(uint16_t* dest, int color, int count);

int Plot_Clipped_Line16(int x1, int y1, int x2, int y2, int color, uint16_t* pixels, int pitch);
int Clip_Line_Rect(int* x1, int* y1, int* x2, int* y2);
// No clipping: both ends must lie on the display_width x display_height surface,
// wherever the clip rectangle is; a segment with an end off it is refused whole.
int Plot_Line16(int x1, int y1, int x2, int y2, int color, uint16_t* pixels, int pitch);

// ---- Text ----------------------------------------------------------------------
// color is 0x00BBGGRR. Draws one line with a transparent background; 0 when the
// surface is locked or missing, or no font could be found.
int Print_Text_Gdi(const char* text, int x, int y, int color, DisplaySurface* surface);

// ---- Frame clock ---------------------------------------------------------------
extern uint32_t frame_start_ms;   // tick of the last Clock_Mark; 0 at start
uint32_t Clock_Now();
uint32_t Clock_Mark();
uint32_t Clock_Wait(uint32_t ms);

// ---- Diagnostic log ------------------------------------------------------------
extern FILE* log_stream;   // null while no log is open
int Log_Open(const char* path, FILE* stream);
int Log_Write(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Log_Close();
// The opening line's time stamp for the local time of seconds: the ctime text with
// ".millis" after the seconds, e.g. "Thu Jan  1 00:00:00.5, 1970\n". 1 done, 0 when
// the time has no ctime text (out is then empty).
int Log_Format_Stamp(char* out, int size, int64_t seconds, int millis);
