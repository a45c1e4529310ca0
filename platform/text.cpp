// The text renderer shared by both backends: one font at one size, each byte's glyph
// rasterised once into an 8-bit coverage map and kept until Platform_Text_Close.
// Drawing the same status line every frame therefore never touches the font library.
#include <SDL_ttf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/text_control.h"

namespace {

// Where Debian's fonts-dejavu-core puts its sans face; fontconfig is asked when it is
// not there.
const char* const TEXT_STANDARD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The game puts its lines 15 pixels apart and its two bottom status lines 14 apart:
// the largest size whose line height fits 14 is taken.
const int TEXT_MAX_LINE_HEIGHT = 14;
const int TEXT_LARGEST_SIZE = 16;
const int TEXT_SMALLEST_SIZE = 6;

struct TextState {
    int tried;         // Platform_Text_Open ran since the last close
    int ttf_started;   // this renderer started the font library
    int ready;         // its result
    TTF_Font* font;
    FILE* font_file;      // the font's file, read by the font library while the font lives
    char problem[1100];   // why the last open found no font, when a file was refused
    int renders;       // glyph rasterisations, for Platform_Text_Renders
    const char* font_override;
    char override_path[1024];
    unsigned char cached[256];
    PlatformGlyph glyphs[256];
};

TextState text = {};

// The font file to open: the override, then TAVRELO_FONT, then the standard path,
// then whatever fontconfig names for the face. Empty when none was found.
void Find_Font(char* path, size_t size) {
    path[0] = 0;
    const char* given = text.font_override;
    if (!given) given = getenv("TAVRELO_FONT");
    if (given) {
        snprintf(path, size, "%s", given);
        return;
    }
    if (access(TEXT_STANDARD_FONT, R_OK) == 0) {
        snprintf(path, size, "%s", TEXT_STANDARD_FONT);
        return;
    }
    FILE* p = popen("fc-match -f '%{file}' 'DejaVu Sans:style=Book' 2>/dev/null", "r");
    if (!p) return;
    size_t n = fread(path, 1, size - 1, p);
    path[n] = 0;
    pclose(p);
}

// Rasterises one glyph and crops its coverage to the ink. A glyph without ink (the
// blank) keeps only its advance.
void Render_Glyph(unsigned char ch) {
    PlatformGlyph* g = &text.glyphs[ch];
    memset(g, 0, sizeof *g);
    text.cached[ch] = 1;
    text.renders++;
    g->version = text.renders;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(text.font, ch, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        g->advance = advance;
    }
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(text.font, ch, white);
    if (!s) return;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_LockSurface(s) != 0) {
        SDL_FreeSurface(s);
        return;
    }
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; y++) {
        const uint32_t* row = (const uint32_t*)((const unsigned char*)s->pixels + y * s->pitch);
        for (int x = 0; x < s->w; x++) {
            if (row[x] >> 24) {
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                if (y > y1) y1 = y;
            }
        }
    }
    if (x1 >= x0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        unsigned char* cov = (unsigned char*)malloc((size_t)w * (size_t)h);
        if (cov) {
            for (int y = 0; y < h; y++) {
                const uint32_t* row =
                    (const uint32_t*)((const unsigned char*)s->pixels + (y0 + y) * s->pitch) + x0;
                for (int x = 0; x < w; x++) cov[y * w + x] = (unsigned char)(row[x] >> 24);
            }
            g->coverage = cov;
            g->width = w;
            g->height = h;
            g->pitch = w;
            // The rendered image starts at the leftmost ink when that lies left of the pen.
            g->left = x0 + (minx < 0 ? minx : 0);
            g->top = y0;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

void Platform_Text_Set_Font(const char* path) {
    if (path) {
        snprintf(text.override_path, sizeof text.override_path, "%s", path);
        text.font_override = text.override_path;
    } else {
        text.font_override = nullptr;
    }
}

int Platform_Text_Renders() { return text.renders; }

int Platform_Text_Open() {
    if (text.tried) return text.ready;
    text.tried = 1;
    text.ready = 0;
    if (!text.ttf_started) {
        if (TTF_Init() != 0) return 0;
        text.ttf_started = 1;
    }
    text.problem[0] = 0;
    char path[1024];
    Find_Font(path, sizeof path);
    if (!path[0]) return 0;
    // Opened once, as a regular file only (a pipe or a device would hang the font
    // library's reads); every size tried reads the same stream.
    int why = PLATFORM_FILE_OPENED;
    text.font_file = Platform_File_Open(path, &why);
    if (!text.font_file) {
        if (why == PLATFORM_FILE_NOT_REGULAR) {
            snprintf(text.problem, sizeof text.problem, "%s is not a regular file", path);
        }
        return 0;
    }
    for (int size = TEXT_LARGEST_SIZE; size >= TEXT_SMALLEST_SIZE && !text.font; size--) {
        // The font library takes the stream's position as the font's start.
        rewind(text.font_file);
        SDL_RWops* stream = SDL_RWFromFP(text.font_file, SDL_FALSE);
        TTF_Font* f = stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
        if (!f) break;   // not a font the library reads
        // The face's own hinting for a monochrome grid keeps stems one solid pixel
        // wide at this small size; curves are still smoothed.
        TTF_SetFontHinting(f, TTF_HINTING_MONO);
        if (TTF_FontHeight(f) <= TEXT_MAX_LINE_HEIGHT || size == TEXT_SMALLEST_SIZE) {
            text.font = f;
        } else {
            TTF_CloseFont(f);
        }
    }
    if (!text.font) {
        fclose(text.font_file);
        text.font_file = nullptr;
        return 0;
    }
    memset(text.cached, 0, sizeof text.cached);
    // Everything the game prints, ready before its first frame.
    for (int ch = 32; ch <= 126; ch++) Render_Glyph((unsigned char)ch);
    text.ready = 1;
    return 1;
}

const char* Platform_Text_Problem() { return text.problem[0] ? text.problem : nullptr; }

const PlatformGlyph* Platform_Text_Glyph(unsigned char ch) {
    if (!text.ready) return nullptr;
    if (!text.cached[ch]) Render_Glyph(ch);
    return &text.glyphs[ch];
}

void Platform_Text_Close() {
    for (int i = 0; i < 256; i++) {
        free((void*)text.glyphs[i].coverage);
        text.glyphs[i].coverage = nullptr;
        text.cached[i] = 0;
    }
    if (text.font) TTF_CloseFont(text.font);
    text.font = nullptr;
    if (text.font_file) fclose(text.font_file);
    text.font_file = nullptr;
    if (text.ttf_started) TTF_Quit();
    text.ttf_started = 0;
    text.tried = 0;
    text.ready = 0;
}
