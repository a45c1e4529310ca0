// Writes the native text renderer's glyph cache to a file: all 256 glyphs exactly as
// Platform_Text_Glyph hands them to the text output (coverage map, offsets, advance).
// The web build's headless backend, which has no font library, reads this file, so that
// its pictures carry the very same text as the native ones.
//
//   tavrelo-glyphs OUT
//
// Format (little-endian 32-bit integers): "TVGLYPH1", then per byte value 0 ... 255:
// width, height, left, top, advance, followed by width x height coverage bytes, row by
// row (width 0 for a glyph without ink). Exit status 0 written, 1 no font, 2 usage or
// write error.
#include <stdint.h>
#include <stdio.h>

#include "platform/platform.h"

namespace {

int Put_Int(FILE* f, int v) {
    uint32_t u = (uint32_t)v;
    unsigned char b[4] = {(unsigned char)u, (unsigned char)(u >> 8), (unsigned char)(u >> 16),
                          (unsigned char)(u >> 24)};
    return fwrite(b, 1, 4, f) == 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: tavrelo-glyphs OUT\n");
        return 2;
    }
    if (!Platform_Text_Open()) {
        fprintf(stderr, "tavrelo-glyphs: no font found\n");
        return 1;
    }
    FILE* f = fopen(argv[1], "wb");
    if (!f) {
        perror(argv[1]);
        return 2;
    }
    int ok = fwrite("TVGLYPH1", 1, 8, f) == 8;
    for (int ch = 0; ch < 256 && ok; ch++) {
        const PlatformGlyph* g = Platform_Text_Glyph((unsigned char)ch);
        int w = g && g->coverage ? g->width : 0, h = g && g->coverage ? g->height : 0;
        ok = Put_Int(f, w) && Put_Int(f, h) && Put_Int(f, g ? g->left : 0) &&
             Put_Int(f, g ? g->top : 0) && Put_Int(f, g ? g->advance : 0);
        for (int y = 0; y < h && ok; y++) {
            ok = fwrite(g->coverage + y * g->pitch, 1, (size_t)w, f) == (size_t)w;
        }
    }
    if (fclose(f) != 0) ok = 0;
    Platform_Text_Close();
    if (!ok) {
        fprintf(stderr, "tavrelo-glyphs: can't write %s\n", argv[1]);
        return 2;
    }
    return 0;
}
