// The text renderer of the headless backend in the web build, where no font library
// exists: it reads the glyph cache that the native build's tavrelo-glyphs wrote, so
// that the web replay tool draws exactly the coverage maps the native one draws.
//
// The file is TAVRELO_GLYPHS when set, else "tavrelo-glyphs.bin" in the working
// directory; Platform_Text_Set_Font names another. A file that is missing or malformed
// leaves the renderer without a font, as on a machine without fonts.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/platform.h"
#include "platform/text_control.h"

namespace {

enum { GLYPH_MAX_SIDE = 256 };

struct BakedText {
    int tried;
    int ready;
    int renders;
    const char* override_path;
    char path_buffer[1024];
    PlatformGlyph glyphs[256];
};

BakedText baked = {};

int Get_Int(FILE* f, int* v) {
    unsigned char b[4];
    if (fread(b, 1, 4, f) != 4) return 0;
    *v = (int)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
    return 1;
}

void Free_Glyphs() {
    for (int i = 0; i < 256; i++) {
        free((void*)baked.glyphs[i].coverage);
        memset(&baked.glyphs[i], 0, sizeof baked.glyphs[i]);
    }
}

int Load(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    char magic[8];
    int ok = fread(magic, 1, 8, f) == 8 && memcmp(magic, "TVGLYPH1", 8) == 0;
    for (int ch = 0; ch < 256 && ok; ch++) {
        PlatformGlyph* g = &baked.glyphs[ch];
        int w, h;
        ok = Get_Int(f, &w) && Get_Int(f, &h) && Get_Int(f, &g->left) && Get_Int(f, &g->top) &&
             Get_Int(f, &g->advance) && w >= 0 && h >= 0 && w <= GLYPH_MAX_SIDE && h <= GLYPH_MAX_SIDE;
        if (!ok || w == 0 || h == 0) continue;
        unsigned char* cov = (unsigned char*)malloc((size_t)w * (size_t)h);
        ok = cov && fread(cov, 1, (size_t)w * (size_t)h, f) == (size_t)w * (size_t)h;
        g->coverage = cov;
        g->width = g->pitch = w;
        g->height = h;
        baked.renders++;
        g->version = baked.renders;   // a number no earlier glyph map had
    }
    fclose(f);
    if (!ok) Free_Glyphs();
    return ok;
}

}  // namespace

void Platform_Text_Set_Font(const char* path) {
    if (path) {
        snprintf(baked.path_buffer, sizeof baked.path_buffer, "%s", path);
        baked.override_path = baked.path_buffer;
    } else {
        baked.override_path = nullptr;
    }
}

int Platform_Text_Renders() { return baked.renders; }

int Platform_Text_Open() {
    if (baked.tried) return baked.ready;
    baked.tried = 1;
    const char* path = baked.override_path;
    if (!path) path = getenv("TAVRELO_GLYPHS");
    if (!path) path = "tavrelo-glyphs.bin";
    baked.ready = Load(path);
    return baked.ready;
}

// Nothing to add to "no font" here: the font is packed with the program.
const char* Platform_Text_Problem() { return nullptr; }

const PlatformGlyph* Platform_Text_Glyph(unsigned char ch) {
    return baked.ready ? &baked.glyphs[ch] : nullptr;
}

void Platform_Text_Close() {
    Free_Glyphs();
    baked.tried = 0;
    baked.ready = 0;
}
