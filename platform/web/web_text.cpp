// The browser backend's text renderer: the glyphs are drawn by the browser's canvas
// text in the DejaVu Sans face that the page loads from the packed assets before the
// game starts (Module.textFamily names it), read back as 8-bit coverage maps and kept,
// one per byte, until Platform_Text_Close, like the native glyph cache. The size is
// chosen as natively: the largest whose line height fits the game's 14-pixel lines.
#include <emscripten.h>
#include <stdlib.h>
#include <string.h>

#include "platform/platform.h"
#include "platform/text_control.h"

EM_JS(int, web_text_open, (int max_line_height, int largest, int smallest), {
    var family = Module.textFamily;
    if (!family) return 0;
    var canvas = document.createElement("canvas");
    canvas.width = 96;
    canvas.height = 64;
    var c = canvas.getContext("2d", {willReadFrequently: true});
    if (!c) return 0;
    var size, ascent;
    for (size = largest; size >= smallest; size--) {
        c.font = size + "px " + family;
        var m = c.measureText("Hg");
        // Whole pixels above the baseline and in the line, rounded up as the native
        // font library rounds its metrics.
        ascent = Math.ceil(m.fontBoundingBoxAscent);
        if (Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) <= max_line_height) break;
    }
    if (size < smallest) size = smallest;
    c.font = size + "px " + family;
    c.fillStyle = "#fff";
    c.textBaseline = "alphabetic";
    Module.tv = Module.tv || {};
    Module.tv.text = {canvas: canvas, c: c, ascent: ascent};
    return size;
});

// Draws one character with its line's top 16 pixels into the scratch canvas, crops the
// coverage to the ink and writes width, height, left, top, advance to metrics.
EM_JS(void, web_text_render, (int ch, unsigned char* coverage, int capacity, int* metrics), {
    var t = Module.tv.text, c = t.c;
    var W = t.canvas.width, H = t.canvas.height, pad = 16;
    var s = String.fromCharCode(ch);
    c.clearRect(0, 0, W, H);
    c.fillText(s, pad, pad + t.ascent);
    var advance = Math.round(c.measureText(s).width);
    var data = c.getImageData(0, 0, W, H).data;
    var x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (var y = 0; y < H; y++) {
        for (var x = 0; x < W; x++) {
            if (data[(y * W + x) * 4 + 3]) {
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                if (y > y1) y1 = y;
            }
        }
    }
    var w = x1 >= x0 ? x1 - x0 + 1 : 0, h = x1 >= x0 ? y1 - y0 + 1 : 0;
    if (w * h > capacity) w = h = 0;
    for (var yy = 0; yy < h; yy++) {
        for (var xx = 0; xx < w; xx++) {
            HEAPU8[coverage + yy * w + xx] = data[((y0 + yy) * W + x0 + xx) * 4 + 3];
        }
    }
    HEAP32[(metrics >> 2) + 0] = w;
    HEAP32[(metrics >> 2) + 1] = h;
    HEAP32[(metrics >> 2) + 2] = w ? x0 - pad : 0;
    HEAP32[(metrics >> 2) + 3] = w ? y0 - pad : 0;
    HEAP32[(metrics >> 2) + 4] = advance;
});

namespace {

const int TEXT_MAX_LINE_HEIGHT = 14;
const int TEXT_LARGEST_SIZE = 16;
const int TEXT_SMALLEST_SIZE = 6;
enum { TEXT_SCRATCH = 96 * 64 };

struct WebText {
    int tried;
    int ready;
    int renders;
    unsigned char cached[256];
    PlatformGlyph glyphs[256];
    unsigned char scratch[TEXT_SCRATCH];
};

WebText web_text = {};

void Render_Glyph(unsigned char ch) {
    PlatformGlyph* g = &web_text.glyphs[ch];
    memset(g, 0, sizeof *g);
    web_text.cached[ch] = 1;
    web_text.renders++;
    g->version = web_text.renders;   // a number no earlier rasterisation had
    int m[5];
    web_text_render(ch, web_text.scratch, TEXT_SCRATCH, m);
    g->advance = m[4];
    if (m[0] == 0) return;
    unsigned char* cov = (unsigned char*)malloc((size_t)m[0] * (size_t)m[1]);
    if (!cov) return;
    memcpy(cov, web_text.scratch, (size_t)m[0] * (size_t)m[1]);
    g->coverage = cov;
    g->width = g->pitch = m[0];
    g->height = m[1];
    g->left = m[2];
    g->top = m[3];
}

}  // namespace

// The page decides the face; these exist for the seam's tools and tests.
void Platform_Text_Set_Font(const char*) {}
int Platform_Text_Renders() { return web_text.renders; }

int Platform_Text_Open() {
    if (web_text.tried) return web_text.ready;
    web_text.tried = 1;
    web_text.ready = 0;
    if (!web_text_open(TEXT_MAX_LINE_HEIGHT, TEXT_LARGEST_SIZE, TEXT_SMALLEST_SIZE)) return 0;
    memset(web_text.cached, 0, sizeof web_text.cached);
    // Everything the game prints, ready before its first frame.
    for (int ch = 32; ch <= 126; ch++) Render_Glyph((unsigned char)ch);
    web_text.ready = 1;
    return 1;
}

// Nothing to add to "no font" here: the font is packed with the program.
const char* Platform_Text_Problem() { return nullptr; }

const PlatformGlyph* Platform_Text_Glyph(unsigned char ch) {
    if (!web_text.ready) return nullptr;
    if (!web_text.cached[ch]) Render_Glyph(ch);
    return &web_text.glyphs[ch];
}

void Platform_Text_Close() {
    for (int i = 0; i < 256; i++) {
        free((void*)web_text.glyphs[i].coverage);
        web_text.glyphs[i].coverage = nullptr;
        web_text.cached[i] = 0;
    }
    web_text.tried = 0;
    web_text.ready = 0;
}
