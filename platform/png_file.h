// PNG pictures: 8-bit RGB or RGBA rows, deflated with zlib, no filtering. Shared by the
// replay tool (presented images), the icon maker and the SDL backend's screenshots.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <zlib.h>

#include <vector>

#include "display/pixel.h"

// One 16-bit packed pixel (format 15: 5.5.5, 16: 5.6.5) as 8-bit red, green and blue,
// each channel expanded by replicating its top bits, so that white stays white.
inline void Png_Expand_Pixel(unsigned p, int format, unsigned char rgb[3]) {
    int r, g, b;
    Expand_Rgb16(p, format, &r, &g, &b);
    rgb[0] = (unsigned char)r;
    rgb[1] = (unsigned char)g;
    rgb[2] = (unsigned char)b;
}

inline void Png_Put32(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back((unsigned char)(v >> 24));
    out.push_back((unsigned char)(v >> 16));
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}

inline void Png_Put_Chunk(FILE* f, const char* type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> head;
    Png_Put32(head, (uint32_t)data.size());
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0, (const Bytef*)type, 4);
    if (!data.empty()) crc = crc32(crc, data.data(), (uInt)data.size());
    fwrite(head.data(), 1, head.size(), f);
    if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
    std::vector<unsigned char> tail;
    Png_Put32(tail, (uint32_t)crc);
    fwrite(tail.data(), 1, tail.size(), f);
}

// Writes width x height pixels of `channels` bytes each (3: RGB, 4: RGBA), row after
// row without gaps. Returns 1 when written, 0 when the file could not be (errno says why).
inline int Png_Write(const char* path, const unsigned char* pixels, int width, int height, int channels) {
    std::vector<unsigned char> raw;
    size_t row_bytes = (size_t)width * (size_t)channels;
    raw.reserve((size_t)height * (row_bytes + 1));
    for (int y = 0; y < height; y++) {
        raw.push_back(0);   // filter: none
        const unsigned char* row = pixels + (size_t)y * row_bytes;
        raw.insert(raw.end(), row, row + row_bytes);
    }
    uLongf packed_size = compressBound((uLong)raw.size());
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), (uLong)raw.size(), 6) != Z_OK) return 0;
    packed.resize(packed_size);

    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    fwrite(signature, 1, 8, f);
    std::vector<unsigned char> ihdr;
    Png_Put32(ihdr, (uint32_t)width);
    Png_Put32(ihdr, (uint32_t)height);
    ihdr.push_back(8);                          // bit depth
    ihdr.push_back(channels == 4 ? 6 : 2);      // colour type: RGBA or RGB
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    Png_Put_Chunk(f, "IHDR", ihdr);
    Png_Put_Chunk(f, "IDAT", packed);
    Png_Put_Chunk(f, "IEND", std::vector<unsigned char>());
    return fclose(f) == 0 ? 1 : 0;
}

// Writes a 16-bit image (pitch in bytes, format 15 or 16) as 8-bit RGB, each pixel as
// Png_Expand_Pixel gives it. Returns 1 when written, 0 when not (errno says why).
inline int Png_Write_Image16(const char* path, const uint16_t* pixels, int pitch, int width, int height,
                             int format) {
    std::vector<unsigned char> rgb((size_t)width * (size_t)height * 3);
    unsigned char* out = rgb.data();
    for (int y = 0; y < height; y++) {
        const uint16_t* row = (const uint16_t*)((const unsigned char*)pixels + (size_t)y * pitch);
        for (int x = 0; x < width; x++, out += 3) Png_Expand_Pixel(row[x], format, out);
    }
    return Png_Write(path, rgb.data(), width, height, 3);
}
