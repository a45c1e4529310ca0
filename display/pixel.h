// The 16-bit packed pixel, in its two formats: 5.5.5 (pixel_format 15: red in bits
// 14-10, green 9-5, blue 4-0) and 5.6.5 (pixel_format 16: red 15-11, green 10-5, blue
// 4-0). Packing is Pack_Rgb555 / Pack_Rgb565 (display.h); taking a pixel apart again
// happens only here, for the engine and the platform backends alike. No dependencies.
#pragma once

enum {
    PIXEL_FORMAT_555 = 15,
    PIXEL_FORMAT_565 = 16
};

// Where a format keeps its fields: red from red_shift up (5 bits), green from bit 5 up
// (green_mask: 31 or 63), blue in bits 4-0 (5 bits).
struct PixelLayout {
    int red_shift;
    int green_mask;
};

inline PixelLayout Pixel_Layout(int format) {
    return format == PIXEL_FORMAT_555 ? PixelLayout{10, 31} : PixelLayout{11, 63};
}

// The channels of a pixel as 8-bit values whose low bits, dropped by packing, are 0:
// the fields shifted back to the top of their byte. Any format but 5.5.5 reads as 5.6.5.
inline void Unpack_Rgb16(unsigned pixel, int format, int* r, int* g, int* b) {
    if (format == PIXEL_FORMAT_555) {
        *r = (int)((pixel >> 10) & 31) << 3;
        *g = (int)((pixel >> 5) & 31) << 3;
        *b = (int)(pixel & 31) << 3;
    } else {
        *r = (int)((pixel >> 11) & 31) << 3;
        *g = (int)((pixel >> 5) & 63) << 2;
        *b = (int)(pixel & 31) << 3;
    }
}

// The channels as a picture shows them: each field's top bits repeated into the low
// bits, so that a full field gives 255 and white stays white.
inline void Expand_Rgb16(unsigned pixel, int format, int* r, int* g, int* b) {
    Unpack_Rgb16(pixel, format, r, g, b);
    *r |= *r >> 5;
    *g |= *g >> (format == PIXEL_FORMAT_555 ? 5 : 6);
    *b |= *b >> 5;
}
