// What the display knows about its images' rows: long random runs of fills, text,
// triangles, lines, pixels written directly, copies of the shown image and
// presentations, against the same drawing done into plain surfaces that the display
// keeps no knowledge of. The drawing image must always hold exactly the reference's
// pixels (fills store only what changes), and every row a presentation calls unchanged
// must hold what the presentation before showed in it.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

enum { W = 200, H = 120 };

struct RowsCase {
    int windowed;
    int format;
};

class DisplayRows : public ::testing::TestWithParam<RowsCase> {
protected:
    void SetUp() override
    {
        Headless_Reset();
        Headless_Set_Pixel_Format(GetParam().format);
        ASSERT_EQ(Display_Open(W, H, 16, GetParam().windowed), 1);
        // The references: what the drawing image and the shown image must hold.
        drawing = Offscreen_Surface_Create(W, H, 0, 0);
        shown = Offscreen_Surface_Create(W, H, 0, 0);
        ASSERT_NE(drawing, nullptr);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(drawing->pitch, back_surface->pitch);
    }
    void TearDown() override
    {
        Back_Buffer_Unlock();
        Surface_Release(drawing);
        Surface_Release(shown);
        Display_Close();
    }

    static int Same(const DisplaySurface* a, const uint16_t* b, int pitch)
    {
        for (int y = 0; y < H; y++) {
            if (memcmp(a->pixels + y * (a->pitch / 2), b + y * (pitch / 2), W * 2) != 0) return 0;
        }
        return 1;
    }
    static void Copy(DisplaySurface* to, const DisplaySurface* from)
    {
        memcpy(to->pixels, from->pixels, (size_t)to->pitch * H);
    }

    DisplaySurface* drawing = nullptr;
    DisplaySurface* shown = nullptr;
};

// One step of drawing, with everything it needs picked beforehand, so that a frame can
// draw the same again.
struct Step {
    int kind;   // 0 fill, 1 fill by corners, 2 text, 3 triangle, 4 line, 5 direct write
    int v[6];
    int color;
    int line;
};

TEST_P(DisplayRows, RandomFramesKeepEveryPixelAndCallOnlyUnchangedRowsUnchanged)
{
    const int text = Platform_Text_Open();   // without a font the text steps draw nothing
    const uint16_t colors[3] = {0x04B8, 0x61E0, 0x0000};
    // Some with glyphs reaching into their neighbours' boxes.
    const char* lines[] = {"Help", "Lives:0000005", "W", "fjord", "make the ship jump", "AVAWAY", "//\\"};
    std::mt19937 random(1234);
    auto pick = [&](int n) { return (int)(random() % (unsigned)n); };
    auto new_step = [&]() {
        Step s = {};
        int what = pick(12);
        if (what < 6) {
            // Mostly the game's way: rows across the whole width, the last column apart.
            s.kind = pick(2);
            s.v[1] = pick(H);
            s.v[3] = s.v[1] + 1 + pick(H / 2);
            s.v[0] = pick(3) == 0 ? pick(W) : 0;
            s.v[2] = pick(3) == 0 ? s.v[0] + 1 + pick(W) : pick(2) ? W : W - 1;
            s.color = colors[pick(3)];
        } else if (what < 9) {
            s.kind = 2;
            s.line = pick(7);
            s.v[0] = pick(W + 20) - 20;
            s.v[1] = pick(H + 10) - 10;
            s.color = pick(2) ? 0xFFFFFF : 0x00FF00;
        } else if (what < 11) {
            s.kind = 3 + pick(2);
            for (int i = 0; i < 6; i++) s.v[i] = pick(i % 2 ? H + 20 : W + 20) - 10;
            s.color = colors[pick(3)] ^ 0x0F0F;
        } else {
            s.kind = 5;
            s.v[0] = pick(W);
            s.v[1] = pick(H);
        }
        return s;
    };
    auto draw = [&](const Step& s) {
        const int* v = s.v;
        switch (s.kind) {
        case 0: {
            DisplayRect r = {v[0], v[1], v[2], v[3]};
            Surface_Fill(back_surface, s.color, &r);
            Surface_Fill(drawing, s.color, &r);
            break;
        }
        case 1:
            Surface_Fill_Rect(v[0], v[1], v[2], v[3], s.color, back_surface);
            Surface_Fill_Rect(v[0], v[1], v[2], v[3], s.color, drawing);
            break;
        case 2:
            EXPECT_EQ(Print_Text_Gdi(lines[s.line], v[0], v[1], s.color, back_surface), text);
            Print_Text_Gdi(lines[s.line], v[0], v[1], s.color, drawing);
            break;
        case 3:
        case 4:
            ASSERT_NE(Back_Buffer_Lock(), nullptr);
            Display_Rows_Drawn(std::min({v[1], v[3], v[5]}), std::max({v[1], v[3], v[5]}));
            if (s.kind == 3) {
                Fill_Triangle16(v[0], v[1], v[2], v[3], v[4], v[5], s.color, back_lock.pixels, back_lock.pitch);
                Back_Buffer_Unlock();
                Fill_Triangle16(v[0], v[1], v[2], v[3], v[4], v[5], s.color, drawing->pixels, drawing->pitch);
            } else {
                Plot_Clipped_Line16(v[0], v[1], v[2], v[3], s.color, back_lock.pixels, back_lock.pitch);
                Back_Buffer_Unlock();
                Plot_Clipped_Line16(v[0], v[1], v[2], v[3], s.color, drawing->pixels, drawing->pitch);
            }
            break;
        default:
            // Written directly, and said so first.
            Display_Rows_Drawn(v[1], v[1]);
            back_surface->pixels[v[1] * (back_surface->pitch / 2) + v[0]] ^= 0x5555;
            drawing->pixels[v[1] * (drawing->pitch / 2) + v[0]] ^= 0x5555;
            break;
        }
    };

    // Each frame draws the frame before's steps again, often with one of them changed,
    // added or taken away, as a game's frames do.
    std::vector<Step> frame;
    std::vector<uint16_t> last_shown;   // the image of the presentation before
    int rows_called_unchanged = 0;
    for (int f = 0; f < 1500; f++) {
        SCOPED_TRACE(f);
        int change = pick(6);
        if (frame.empty() || change == 0) frame.push_back(new_step());
        else if (change == 1) frame[(size_t)pick((int)frame.size())] = new_step();
        else if (change == 2 && frame.size() > 1) frame.erase(frame.begin() + pick((int)frame.size()));
        else if (change == 3) frame[(size_t)pick((int)frame.size())].v[0]++;   // moved by a pixel
        if (frame.size() > 12) frame.erase(frame.begin());
        // The game's background first: all but the last column, then that column.
        const Step background[2] = {{1, {0, 0, W - 1, H, 0, 0}, colors[0], 0},
                                    {0, {W - 1, 0, W, H, 0, 0}, 0, 0}};
        for (const Step& s : background) draw(s);
        // Now and then a reader looks at the drawing image after every step (which makes
        // the display draw what it has put off); otherwise only the presentation does.
        const int look = f % 5 == 0;
        for (const Step& s : frame) {
            draw(s);
            if (!look) continue;
            Display_Rows_Settle();
            ASSERT_TRUE(Same(drawing, back_surface->pixels, back_surface->pitch)) << "after a step of kind " << s.kind;
        }

        ASSERT_EQ(Display_Present(), 1);
        int pitch = 0, width = 0, height = 0, format = 0;
        const uint16_t* front = Headless_Front(&pitch, &width, &height, &format);
        ASSERT_TRUE(Same(drawing, front, pitch)) << "the presented image";
        const unsigned char* unchanged = Headless_Unchanged_Rows();
        ASSERT_NE(unchanged, nullptr);
        for (int y = 0; y < H; y++) {
            if (!unchanged[y]) continue;
            rows_called_unchanged++;
            ASSERT_FALSE(last_shown.empty()) << "nothing was shown before";
            ASSERT_EQ(memcmp(front + y * (pitch / 2), &last_shown[(size_t)y * W], W * 2), 0)
                << "row " << y << " called unchanged";
        }
        last_shown.resize((size_t)W * H);
        for (int y = 0; y < H; y++) memcpy(&last_shown[(size_t)y * W], front + y * (pitch / 2), W * 2);
        // The flip pair: the image shown before becomes the drawing image; a window draws
        // on in the same one.
        if (GetParam().windowed) {
            Copy(shown, drawing);
        } else {
            std::swap(drawing, shown);
        }
        // Now and then a prompt's way: the shown image copied into the drawing one.
        if (pick(10) == 0) {
            ASSERT_EQ(Display_Copy_Shown(), 1);
            Copy(drawing, shown);
        }
        ASSERT_TRUE(Same(drawing, back_surface->pixels, back_surface->pitch)) << "after the presentation";
    }
    // Repeated drawing makes many rows known to be unchanged.
    EXPECT_GT(rows_called_unchanged, 1500 * H / 4);
}

// A frame that draws what the drawing image already shows does not draw it again: a
// pixel changed behind the display's back (against the rule, to see it) survives the
// frame on a row that only fills and text reach (beside the text, where the fill would
// have to restore the sky), and goes on a row a triangle reaches.
TEST_P(DisplayRows, RowsDrawnAsTheyStandAreNotDrawnAgain)
{
    Platform_Text_Open();
    auto frame = [&]() {
        Surface_Fill_Rect(0, 0, W - 1, H, 0x04B8, back_surface);
        Surface_Fill_Rect(W - 1, 0, W, H, 0, back_surface);
        Print_Text_Gdi("Lives:0000005", 3, 2, 0xFFFFFF, back_surface);
        ASSERT_NE(Back_Buffer_Lock(), nullptr);
        Display_Rows_Drawn(60, 70);
        Fill_Triangle16(10, 60, 50, 70, 20, 70, 0x61E0, back_lock.pixels, back_lock.pitch);
        Back_Buffer_Unlock();
        ASSERT_EQ(Display_Present(), 1);
    };
    for (int i = 0; i < 3; i++) frame();
    const int words = back_surface->pitch / 2;
    const uint16_t quiet = back_surface->pixels[8 * words + 4], under = back_surface->pixels[66 * words + 100];
    back_surface->pixels[8 * words + 4] ^= 0x0F0F;
    back_surface->pixels[66 * words + 100] ^= 0x0F0F;
    frame();
    int pitch = 0, width = 0, height = 0, format = 0;
    const uint16_t* front = Headless_Front(&pitch, &width, &height, &format);
    EXPECT_EQ(front[8 * (pitch / 2) + 4], quiet ^ 0x0F0F) << "a row drawn as it stood was drawn again";
    EXPECT_EQ(front[66 * (pitch / 2) + 100], under) << "a row a triangle reaches was not drawn";
    // Anything different on the row, and it is drawn.
    back_surface->pixels[8 * words + 4] ^= 0x0F0F;
    frame();
    Surface_Fill_Rect(0, 0, W - 1, H, 0x04B9, back_surface);
    ASSERT_EQ(Display_Present(), 1);
    front = Headless_Front(&pitch, &width, &height, &format);
    EXPECT_EQ(front[8 * (pitch / 2) + 4], 0x04B9);
}

// A frame with more fills and more text on held rows than the display writes down: past
// that, it draws everything at once and draws the rest as it comes, and the frame still
// comes out whole.
TEST_P(DisplayRows, FramesWithMoreStepsThanTheDisplayWritesDownComeOutWhole)
{
    const int text = Platform_Text_Open();
    std::string long_line(400, 'W');
    for (int f = 0; f < 4; f++) {
        SCOPED_TRACE(f);
        for (DisplaySurface* s : {back_surface, drawing}) {
            Surface_Fill_Rect(0, 0, W, H, 0x04B8, s);
            // 300 fills: more steps than there is room for; 60 lines of 400 letters: more
            // text than there is room for. Each first in every other frame.
            for (int part = 0; part < 2; part++) {
                if ((part + f) % 2 == 0) {
                    for (int i = 0; i < 300; i++) {
                        Surface_Fill_Rect(i % W, i % H, i % W + 3, i % H + 2, (i * 97 + f) & 0xFFFF, s);
                    }
                } else {
                    for (int i = 0; i < 60; i++) {
                        EXPECT_EQ(Print_Text_Gdi(long_line.c_str(), i % 7 - f, (i * 13) % H, 0x00FF00 + f, s), text);
                    }
                }
            }
        }
        ASSERT_EQ(Display_Present(), 1);
        int pitch = 0, width = 0, height = 0, format = 0;
        const uint16_t* front = Headless_Front(&pitch, &width, &height, &format);
        ASSERT_TRUE(Same(drawing, front, pitch));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayRows,
                         ::testing::Values(RowsCase{0, 16}, RowsCase{1, 16}, RowsCase{0, 15}),
                         [](const ::testing::TestParamInfo<RowsCase>& info) {
                             return std::string(info.param.windowed ? "Windowed" : "Flip") +
                                    std::to_string(info.param.format);
                         });

}  // namespace
