// Text output: one line of text in one colour onto a display surface, with a
// transparent background. The glyphs come from the platform's text renderer as
// coverage maps; each is blended toward the colour in the surface's own pixel format,
// so full coverage gives exactly the packed colour and the rest of the surface is
// left as it was.
#include <string.h>

#include "display/display.h"
#include "platform/platform.h"

namespace {

int no_font_reported;   // the one log line about a missing font has reached the log

}  // namespace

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

    // 0x00BBGGRR to the surface's pixel, then back into its fields for blending.
    int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    int five_five_five = pixel_format == 15;
    PackRgbFunc pack = Pack_Rgb16 ? Pack_Rgb16 : (five_five_five ? Pack_Rgb555 : Pack_Rgb565);
    int packed = pack(r, g, b) & 0xFFFF;
    int red_shift = five_five_five ? 10 : 11;
    int green_mask = five_five_five ? 31 : 63;
    int tr = (packed >> red_shift) & 31, tg = (packed >> 5) & green_mask, tb = packed & 31;

    int width = surface->width, height = surface->height;
    int words_per_row = surface->pitch >> 1;
    int pen = x;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        const PlatformGlyph* glyph = Platform_Text_Glyph(*p);
        if (!glyph) return 0;
        int gx = pen + glyph->left, gy = y + glyph->top;
        pen += glyph->advance;
        if (!glyph->coverage) continue;

        // Clip the coverage map to the surface once, then run its rows directly.
        int cx0 = gx < 0 ? -gx : 0, cy0 = gy < 0 ? -gy : 0;
        int cx1 = glyph->width, cy1 = glyph->height;
        if (gx + cx1 > width) cx1 = width - gx;
        if (gy + cy1 > height) cy1 = height - gy;
        if (cx0 >= cx1 || cy0 >= cy1) continue;

        for (int row = cy0; row < cy1; row++) {
            const unsigned char* cov = glyph->coverage + row * glyph->pitch + cx0;
            uint16_t* dest = surface->pixels + (gy + row) * words_per_row + gx + cx0;
            for (int n = cx1 - cx0; n > 0; n--, cov++, dest++) {
                int a = *cov;
                if (a == 0) continue;
                if (a == 255) {
                    *dest = (uint16_t)packed;
                    continue;
                }
                int a256 = a + (a >> 7);   // 1..254 onto 1..255 of 256
                int d = *dest;
                int dr = (d >> red_shift) & 31, dg = (d >> 5) & green_mask, db = d & 31;
                dr += ((tr - dr) * a256) >> 8;
                dg += ((tg - dg) * a256) >> 8;
                db += ((tb - db) * a256) >> 8;
                *dest = (uint16_t)(dr << red_shift | dg << 5 | db);
            }
        }
    }
    return 1;
}
