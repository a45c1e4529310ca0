// The volume notice: the covered part of the picture darkened, the words in white from
// the shared text renderer, and a bar of ten steps.
#include "platform/sdl/sdl_overlay.h"

#include <stdio.h>
#include <string.h>

#include "display/pixel.h"
#include "platform/platform.h"
#include "platform/settings_control.h"

namespace {

// Builds the volume notice as a small block of 16-bit pixels in the picture's own format. The
// covered part of the image is copied in darkened, which fills the whole box; the words are then
// blended over it and the bar is painted last. Blending works on 8-bit channels, so a pixel is
// unpacked, mixed and packed again. The order matters, because the text mixes with whatever the
// box already holds.
struct Rgb {
    int r, g, b;
};

// Drops the low bits of each channel. Green sits at bit 5 in either format and keeps six bits when
// its mask is 63, otherwise five: 255 becomes 63 or 31.
uint16_t Pack(Rgb c, int format) {
    PixelLayout l = Pixel_Layout(format);
    int green_bits = l.green_mask == 63 ? 6 : 5;
    return (uint16_t)((c.r >> 3) << l.red_shift | (c.g >> (8 - green_bits)) << 5 | (c.b >> 3));
}

Rgb Unpack(uint16_t p, int format) {
    Rgb c;
    Expand_Rgb16(p, format, &c.r, &c.g, &c.b);
    return c;
}

// An amount of 256 gives exactly b. A falling channel rounds down: 255 towards 0 by 192 is 255 +
// (-48960 >> 8) = 255 - 192 = 63.
Rgb Mix(Rgb a, Rgb b, int amount) {   // amount 0 ... 256 of b
    return {a.r + ((b.r - a.r) * amount >> 8), a.g + ((b.g - a.g) * amount >> 8), a.b + ((b.b - a.b) * amount >> 8)};
}

// Does not clip: the caller must keep the rectangle inside the box.
void Fill(SdlOverlay* o, int x, int y, int w, int h, uint16_t color) {
    for (int row = y; row < y + h; row++) {
        for (int col = x; col < x + w; col++) o->pixels[row * SDL_OVERLAY_WIDTH + col] = color;
    }
}

// One line of text at (x, y) of the box, clipped to it.
void Draw_Text(SdlOverlay* o, const char* text, int x, int y, int format) {
    if (!Platform_Text_Open()) return;
    const Rgb white = {255, 255, 255};
    int pen = x;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        const PlatformGlyph* glyph = Platform_Text_Glyph(*p);
        if (!glyph) return;
        int gx = pen + glyph->left, gy = y + glyph->top;
        // The pen moves before the coverage test, so a glyph without a bitmap still takes up its
        // width.
        pen += glyph->advance;
        if (!glyph->coverage) continue;
        for (int row = 0; row < glyph->height; row++) {
            int by = gy + row;
            if (by < 0 || by >= SDL_OVERLAY_HEIGHT) continue;
            for (int col = 0; col < glyph->width; col++) {
                int bx = gx + col;
                int a = glyph->coverage[row * glyph->pitch + col];
                if (bx < 0 || bx >= SDL_OVERLAY_WIDTH || a == 0) continue;
                // Adding a >> 7 stretches coverage 0 ... 255 to 0 ... 256, so 255 becomes 256 and
                // gives pure white.
                uint16_t* dest = &o->pixels[by * SDL_OVERLAY_WIDTH + bx];
                *dest = Pack(Mix(Unpack(*dest, format), white, a + (a >> 7)), format);
            }
        }
    }
}

}  // namespace

int Platform_Sdl_Compose_Overlay(const uint16_t* image, int pitch, int width, int height, int format,
                                 int volume, int muted, SdlOverlay* out) {
    // Checked before out is touched. A 640 pixel wide image puts the box at x = 640 - 16 - 216 =
    // 408.
    if (width < SDL_OVERLAY_WIDTH + SDL_OVERLAY_MARGIN || height < SDL_OVERLAY_HEIGHT + SDL_OVERLAY_MARGIN) return 0;
    out->x = width - SDL_OVERLAY_MARGIN - SDL_OVERLAY_WIDTH;
    out->y = SDL_OVERLAY_MARGIN;
    // The picture behind, darkened to a quarter.
    const Rgb black = {0, 0, 0};
    for (int row = 0; row < SDL_OVERLAY_HEIGHT; row++) {
        const uint16_t* src = (const uint16_t*)((const unsigned char*)image + (size_t)(out->y + row) * pitch) + out->x;
        uint16_t* dest = out->pixels + row * SDL_OVERLAY_WIDTH;
        for (int col = 0; col < SDL_OVERLAY_WIDTH; col++) dest[col] = Pack(Mix(Unpack(src[col], format), black, 192), format);
    }
    char words[48];
    if (muted) {
        snprintf(words, sizeof words, "Sound muted (volume %d%%)", volume);
    } else {
        snprintf(words, sizeof words, "Volume %d%%", volume);
    }
    Draw_Text(out, words, 10, 4, format);
    // Ten steps of 18 pixels with 2 between them; grey while muted.
    const uint16_t lit = Pack(muted ? Rgb{128, 128, 128} : Rgb{255, 255, 255}, format);
    const uint16_t unlit = Pack(Rgb{64, 64, 64}, format);
    const int steps = PLATFORM_VOLUME_MAX / PLATFORM_VOLUME_STEP;
    for (int i = 0; i < steps; i++) {
        // A step lights only when the volume reaches its upper end: with steps of 10, volume 35
        // lights three.
        int filled = volume >= (i + 1) * PLATFORM_VOLUME_STEP;
        Fill(out, 10 + i * 20, 24, 18, 8, filled ? lit : unlit);
    }
    return 1;
}
