// The two 16-bit pixel formats of presented images (15: 5.5.5, 16: 5.6.5), read back as
// 8-bit channels by replicating each field's top bits into its low bits, so that a full
// field gives 255 and white stays white. For the backends' conversions and the tools'
// pictures, which must all agree.
#pragma once

inline void Pixel_To_Rgb8(unsigned p, int format, int* r, int* g, int* b) {
    unsigned red, green, blue;
    if (format == 15) {
        red = (p >> 10) & 31;
        green = (p >> 5) & 31;
        blue = p & 31;
        green = (green << 3) | (green >> 2);
    } else {
        red = (p >> 11) & 31;
        green = (p >> 5) & 63;
        blue = p & 31;
        green = (green << 2) | (green >> 4);
    }
    *r = (int)((red << 3) | (red >> 2));
    *g = (int)green;
    *b = (int)((blue << 3) | (blue >> 2));
}
