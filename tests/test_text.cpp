// Text output: glyph colour in both pixel formats, a background left alone, clipping at
// the surface's edges, the lock and missing-surface contract, glyphs rendered once, and
// what happens without a font.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/text_control.h"

namespace {

// A 60 x 20 surface inside a larger block: the rows are 80 pixels apart and two guard
// rows lie above and below, so a write past any edge shows in the guard.
enum { W = 60, H = 20, STRIDE = 80, GUARD_ROWS = 2 };
const uint16_t GUARD = 0xA5A5;

struct Canvas {
    std::vector<uint16_t> block;
    DisplaySurface surface;

    explicit Canvas(uint16_t background = 0) : block(STRIDE * (H + 2 * GUARD_ROWS), GUARD) {
        surface = {};
        surface.pixels = block.data() + GUARD_ROWS * STRIDE;
        surface.pitch = STRIDE * 2;
        surface.width = W;
        surface.height = H;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) At(x, y) = background;
    }
    uint16_t& At(int x, int y) { return surface.pixels[y * STRIDE + x]; }
    int Guard_Intact() const {
        for (size_t i = 0; i < block.size(); i++) {
            int row = (int)(i / STRIDE) - GUARD_ROWS, col = (int)(i % STRIDE);
            if (row >= 0 && row < H && col < W) continue;
            if (block[i] != GUARD) return 0;
        }
        return 1;
    }
    int Changed(const Canvas& before) const {
        int n = 0;
        for (size_t i = 0; i < block.size(); i++) n += block[i] != before.block[i];
        return n;
    }
};

class TextTest : public testing::Test {
protected:
    void SetUp() override {
        Headless_Reset();
        Use_Format(16);
        ASSERT_EQ(Platform_Text_Open(), 1) << "DejaVuSans (fonts-dejavu-core) is needed";
    }
    void Use_Format(int format) {
        pixel_format = format;
        Pack_Rgb16 = Packer_For_Format(format);
    }
};

TEST_F(TextTest, SolidPixelsTakeTheColourInTheSurfacesFormat) {
    struct ColourCase {
        int format;
        int color;          // 0x00BBGGRR
        uint16_t solid;     // the packed colour
    } cases[] = {
        {16, 0x0000FF, 0xF800}, {16, 0x00FF00, 0x07E0}, {16, 0xFF0000, 0x001F},
        {16, 0xFFFFFF, 0xFFFF}, {15, 0x0000FF, 0x7C00}, {15, 0x00FF00, 0x03E0},
        {15, 0xFF0000, 0x001F}, {15, 0xFFFFFF, 0x7FFF}, {16, 0x804020, (uint16_t)Pack_Rgb565(0x20, 0x40, 0x80)},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " colour " << std::hex << c.color);
        Use_Format(c.format);
        Canvas canvas(0);
        ASSERT_EQ(Print_Text_Gdi("WIM", 2, 2, c.color, &canvas.surface), 1);
        // Blended edges lie between black and the colour, channel by channel.
        int red_shift = c.format == 15 ? 10 : 11, green_mask = c.format == 15 ? 31 : 63;
        auto channels_within = [&](uint16_t p) {
            return p >> 15 <= c.solid >> 15 && ((p >> red_shift) & 31) <= ((c.solid >> red_shift) & 31) &&
                   ((p >> 5) & green_mask) <= ((c.solid >> 5) & green_mask) && (p & 31) <= (c.solid & 31);
        };
        int solid = 0, other = 0;
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                uint16_t p = canvas.At(x, y);
                if (p == c.solid) solid++;
                else if (!channels_within(p)) other++;
            }
        }
        EXPECT_GE(solid, 9);   // at least the stem of the I
        EXPECT_EQ(other, 0);
        EXPECT_TRUE(canvas.Guard_Intact());
    }
}

TEST_F(TextTest, BackgroundIsNeverFilled) {
    Canvas pattern(0);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) pattern.At(x, y) = (uint16_t)(x * 977 + y * 131);
    Canvas drawn = pattern;
    drawn.surface.pixels = drawn.block.data() + GUARD_ROWS * STRIDE;
    ASSERT_EQ(Print_Text_Gdi("Hi .", 1, 1, 0x00FF00, &drawn.surface), 1);
    // Only glyph pixels change: the text is far narrower than the surface, so the
    // right half and everything below the line stay as they were.
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            if (x < 30 && y < 16) continue;
            ASSERT_EQ(drawn.At(x, y), pattern.At(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(drawn.Changed(pattern), 10);

    // Black on black changes nothing at all; an empty string draws nothing and succeeds.
    Canvas black(0), untouched(0);
    EXPECT_EQ(Print_Text_Gdi("Black on black", 0, 0, 0, &black.surface), 1);
    EXPECT_EQ(Print_Text_Gdi("", 5, 5, 0xFFFFFF, &black.surface), 1);
    EXPECT_EQ(black.Changed(untouched), 0);
}

TEST_F(TextTest, TextIsCutOffAtEverySurfaceEdge) {
    const int positions[][2] = {{W - 4, 3}, {3, H - 5}, {-6, 2}, {2, -7}, {W - 3, H - 6}, {-4, -6}};
    for (const auto& pos : positions) {
        SCOPED_TRACE(testing::Message() << pos[0] << "," << pos[1]);
        Canvas canvas(0), before(0);
        EXPECT_EQ(Print_Text_Gdi("WWWW", pos[0], pos[1], 0xFFFFFF, &canvas.surface), 1);
        EXPECT_TRUE(canvas.Guard_Intact());
        EXPECT_GT(canvas.Changed(before), 0);
    }
    Canvas far(0), before(0);
    EXPECT_EQ(Print_Text_Gdi("W", 5000, -5000, 0xFFFFFF, &far.surface), 1);
    EXPECT_EQ(far.Changed(before), 0);
}

TEST_F(TextTest, LockedOrMissingSurfaceDrawsNothing) {
    Canvas canvas(0), before(0);
    canvas.surface.locked = 1;
    EXPECT_EQ(Print_Text_Gdi("locked", 0, 0, 0xFFFFFF, &canvas.surface), 0);
    EXPECT_EQ(canvas.Changed(before), 0);
    canvas.surface.locked = 0;
    EXPECT_EQ(Print_Text_Gdi("missing", 0, 0, 0xFFFFFF, nullptr), 0);
    DisplaySurface no_memory = {};
    EXPECT_EQ(Print_Text_Gdi("no memory", 0, 0, 0xFFFFFF, &no_memory), 0);
}

TEST_F(TextTest, GlyphsAreRenderedOnceAndFitTheLineSpacing) {
    Canvas canvas(0);
    const char* line = "X: 1234 Z: -567 Heading: 89 Lives: 3 Score: 40";
    Print_Text_Gdi(line, 0, 0, 0x00FF00, &canvas.surface);
    int renders = Platform_Text_Renders();
    for (int frame = 0; frame < 30; frame++) Print_Text_Gdi(line, 0, 0, 0x00FF00, &canvas.surface);
    EXPECT_EQ(Platform_Text_Renders(), renders);
    // A byte outside the printable range is rendered on first use, then cached too.
    Print_Text_Gdi("\xE9", 0, 0, 0x00FF00, &canvas.surface);
    Print_Text_Gdi("\xE9", 0, 0, 0x00FF00, &canvas.surface);
    EXPECT_EQ(Platform_Text_Renders(), renders + 1);

    // Lines 15 pixels apart do not run into each other, and every glyph moves the pen.
    for (int ch = 33; ch <= 126; ch++) {
        const PlatformGlyph* g = Platform_Text_Glyph((unsigned char)ch);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->coverage, nullptr) << (char)ch;
        EXPECT_GE(g->top, 0) << (char)ch;
        EXPECT_LE(g->top + g->height, 15) << (char)ch;
        EXPECT_GT(g->advance, 0) << (char)ch;
    }
    EXPECT_GT(Platform_Text_Glyph(' ')->advance, 0);
}

// Each glyph pixel blended on its own from the coverage map, as the blending rule
// states it: the picture that drawing a line must give, however it gets there.
void Reference_Text(Canvas* canvas, const char* text, int x, int y, int color, int format) {
    int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    int packed = (format == 15 ? Pack_Rgb555(r, g, b) : Pack_Rgb565(r, g, b)) & 0xFFFF;
    int red_shift = format == 15 ? 10 : 11, green_mask = format == 15 ? 31 : 63;
    int tr = (packed >> red_shift) & 31, tg = (packed >> 5) & green_mask, tb = packed & 31;
    int pen = x;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        const PlatformGlyph* glyph = Platform_Text_Glyph(*p);
        for (int row = 0; glyph->coverage && row < glyph->height; row++) {
            for (int col = 0; col < glyph->width; col++) {
                int px = pen + glyph->left + col, py = y + glyph->top + row;
                int a = glyph->coverage[row * glyph->pitch + col];
                if (a == 0 || px < 0 || py < 0 || px >= W || py >= H) continue;
                uint16_t& d = canvas->At(px, py);
                if (a == 255) {
                    d = (uint16_t)packed;
                    continue;
                }
                int a256 = a + (a >> 7);
                int dr = (d >> red_shift) & 31, dg = (d >> 5) & green_mask, db = d & 31;
                dr += ((tr - dr) * a256) >> 8;
                dg += ((tg - dg) * a256) >> 8;
                db += ((tb - db) * a256) >> 8;
                d = (uint16_t)(dr << red_shift | dg << 5 | db);
            }
        }
        pen += glyph->advance;
    }
}

// Lines over plain colours (drawn from blocks blended once and kept), over a pattern,
// over a colour with a stripe through part of the line, cut by the surface's edges,
// drawn again and again, in both formats, and after the font has changed: every pixel
// is the reference's.
TEST_F(TextTest, LinesPaintExactlyThePixelsOfBlendingEachGlyphPixel) {
    const char* const lines[] = {"Help: Score 0012345 Donuts", "gfWM|@# ,.;:!?", "pos:[-12.5, 40.0]"};
    const int fonts = 2;
    for (int font = 0; font < fonts; font++) {
        if (font == 1) {
            Platform_Text_Close();
            Platform_Text_Set_Font("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
            ASSERT_EQ(Platform_Text_Open(), 1);
        }
        for (int format : {16, 15}) {
            Use_Format(format);
            for (int background = 0; background < 4; background++) {
                for (int repeat = 0; repeat < 2; repeat++) {
                    SCOPED_TRACE(testing::Message() << "font " << font << " format " << format
                                                    << " background " << background);
                    Canvas drawn(0);
                    for (int y = 0; y < H; y++) {
                        for (int x = 0; x < W; x++) {
                            uint16_t plain = format == 15 ? 0x1CE7 : 0x0478;
                            uint16_t c = background == 0 ? plain
                                       : background == 1 ? (uint16_t)(x * 977 + y * 131)
                                       : background == 2 && x >= 20 && x < 23 ? 0x8421
                                       : background == 2 ? plain : 0xFFFF;
                            drawn.At(x, y) = c;
                        }
                    }
                    Canvas expected = drawn;
                    expected.surface.pixels = expected.block.data() + GUARD_ROWS * STRIDE;
                    int color = background == 3 ? 0 : 0x40FF80;
                    for (int i = 0; i < 3; i++) {
                        int x = i == 2 ? -3 : 1, y = i * 7 - 1;
                        ASSERT_EQ(Print_Text_Gdi(lines[i], x, y, color, &drawn.surface), 1);
                        Reference_Text(&expected, lines[i], x, y, color, format);
                    }
                    ASSERT_EQ(drawn.Changed(expected), 0);
                    EXPECT_TRUE(drawn.Guard_Intact());
                }
            }
        }
    }
    Platform_Text_Close();
    Platform_Text_Set_Font(nullptr);
}

TEST_F(TextTest, WithoutAFontTextCallsFailAndTheLogSaysSoOnce) {
    std::string log_path = testing::TempDir() + "tavrelo_text_nofont_" + std::to_string((int)getpid()) + ".err";
    ASSERT_EQ(Log_Open(log_path.c_str(), nullptr), 1);
    Platform_Text_Close();
    Platform_Text_Set_Font("/nonexistent/NoSuchFont.ttf");
    EXPECT_EQ(Platform_Text_Open(), 0);
    EXPECT_EQ(Platform_Text_Glyph('A'), nullptr);
    Canvas canvas(0), before(0);
    EXPECT_EQ(Print_Text_Gdi("no font", 0, 0, 0xFFFFFF, &canvas.surface), 0);
    EXPECT_EQ(Print_Text_Gdi("still none", 0, 0, 0xFFFFFF, &canvas.surface), 0);
    EXPECT_EQ(canvas.Changed(before), 0);
    Log_Close();

    FILE* f = fopen(log_path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string log;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) log.append(buf, n);
    fclose(f);
    const std::string line = "\nNo font found: text is not drawn.";
    size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);

    // With the search back, the font opens again.
    Platform_Text_Close();
    Platform_Text_Set_Font(nullptr);
    EXPECT_EQ(Platform_Text_Open(), 1);
    EXPECT_EQ(Print_Text_Gdi("back", 0, 0, 0xFFFFFF, &canvas.surface), 1);
}

}  // namespace
