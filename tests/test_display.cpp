// The display on the headless backend: packers, opening and closing, the lock
// contract, fills with clip lists, presentation and its retries, and what is left
// working after a failed open.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "display/display.h"
#include "platform/headless/headless.h"

namespace {

// Runs first in a fresh process (CTest runs every case on its own).
TEST(DisplayState, InitialValues)
{
    // The values checked here exist only before the first open, so leftovers of an earlier case in
    // the same process would fail them. A non-null front surface gives that away, and the case
    // skips instead.
    if (front_surface != nullptr) {
        GTEST_SKIP() << "another case opened the display in this process";
    }
    EXPECT_EQ(display_width, 640);
    EXPECT_EQ(display_height, 480);
    EXPECT_EQ(display_bpp, 8);
    EXPECT_EQ(display_windowed, 0);
    EXPECT_EQ(pixel_format, 16);
    EXPECT_EQ(Pack_Rgb16, nullptr);
    EXPECT_EQ(clip_min_x, 0);
    EXPECT_EQ(clip_min_y, 0);
    // The clip limits name the last usable column and row, so a width of 640 gives 639.
    EXPECT_EQ(clip_max_x, 639);
    EXPECT_EQ(clip_max_y, 479);
    EXPECT_EQ(back_lock.pixels, nullptr);
    EXPECT_EQ(back_lock.pitch, 0);
}

TEST(PixelPacking, Examples)
{
    struct Case { int (*pack)(int, int, int); int r, g, b, expected; };
    // Worked through for 0, 140, 192 in 5.6.5: 140 >> 2 is 35, shifted up by 5 gives 0x460, and
    // 192 >> 3 is 0x18, together 0x0478. In 5.5.5 green keeps only five bits and the top bit stays
    // clear, so white is 0x7FFF.
    const Case cases[] = {
        {Pack_Rgb565, 255, 255, 255, 0xFFFF},
        {Pack_Rgb565, 0, 140, 192, 0x0478},
        {Pack_Rgb565, 103, 62, 3, 0x61E0},
        {Pack_Rgb565, 7, 3, 7, 0},           // low bits dropped, never rounded
        {Pack_Rgb565, 8, 4, 8, 0x0821},
        {Pack_Rgb565, 255, 0, 0, 0xF800},
        {Pack_Rgb555, 255, 255, 255, 0x7FFF},
        {Pack_Rgb555, 8, 8, 8, 0x0421},
        {Pack_Rgb555, 0, 255, 0, 0x03E0},
        {Pack_Rgb555, 7, 7, 7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pack(c.r, c.g, c.b), c.expected) << c.r << ' ' << c.g << ' ' << c.b;
    }
}

// Reads what the log stream holds so far.
std::string Log_Text()
{
    // The stream is written and then read, and C wants a flush or a seek between the two. As long
    // as nothing has moved the position since the last write, ftell gives the length of the text.
    fflush(log_stream);
    long end = ftell(log_stream);
    std::string text((size_t)end, '\0');
    rewind(log_stream);
    size_t n = fread(&text[0], 1, (size_t)end, log_stream);
    text.resize(n);
    return text;
}

// Starts each case from a reset backend and leaves the display closed after it. Some cases end
// with the back buffer still locked, so the teardown unlocks before it closes; with no lock held,
// that call just returns 0.
class Display : public ::testing::Test {
protected:
    void SetUp() override { Headless_Reset(); }
    void TearDown() override
    {
        Back_Buffer_Unlock();
        Display_Close();
        // Reached with an open stream when an assertion leaves a case early, since teardown runs
        // even then. A case that closes the stream itself must also null the pointer, or it would
        // be closed twice here.
        if (log_stream != nullptr) {
            fclose(log_stream);
            log_stream = nullptr;
        }
    }
    uint16_t Back_Pixel(int x, int y) const
    {
        // The pitch counts bytes and the pixels are 16 bits wide, so half the pitch is the step
        // from row to row. The width will not do, because rows may be padded. Coordinates are not
        // checked.
        return back_surface->pixels[y * (back_surface->pitch >> 1) + x];
    }
};

TEST_F(Display, OpenPicksPackerAndLogsFormat)
{
    struct Case { int format; PackRgbFunc packer; const char* log; };
    const Case cases[] = {
        {16, Pack_Rgb565, "\npixel format = 16\npixel format = 5.6.5"},
        {15, Pack_Rgb555, "\npixel format = 15\npixel format = 5.5.5"},
    };
    for (const Case& c : cases) {
        // The fixture resets once per case, not once per pass of this loop, so the second format
        // needs its own reset. The format must then be set before the open, which is when the
        // packer is picked.
        Headless_Reset();
        Headless_Set_Pixel_Format(c.format);
        // The stream has to be in place before the open, because the format lines are written
        // during it. The comparison below covers the whole log: each line begins with a newline
        // and none follows the last.
        log_stream = tmpfile();
        ASSERT_NE(log_stream, nullptr);
        ASSERT_EQ(Display_Open(1024, 768, 16, 0), 1);
        EXPECT_EQ(pixel_format, c.format);
        EXPECT_EQ(Pack_Rgb16, c.packer);
        EXPECT_EQ(Log_Text(), c.log);
        fclose(log_stream);
        log_stream = nullptr;
        Display_Close();
    }
}

TEST_F(Display, OpenSetsStateClipAndClearsImages)
{
    ASSERT_EQ(Display_Open(1024, 768, 16, 0), 1);
    EXPECT_EQ(display_width, 1024);
    EXPECT_EQ(display_height, 768);
    EXPECT_EQ(display_bpp, 16);
    EXPECT_EQ(display_windowed, 0);
    EXPECT_EQ(clip_min_x, 0);
    EXPECT_EQ(clip_min_y, 0);
    EXPECT_EQ(clip_max_x, 1023);
    EXPECT_EQ(clip_max_y, 767);

    ASSERT_NE(front_surface, nullptr);
    ASSERT_NE(back_surface, nullptr);
    EXPECT_NE(front_surface->pixels, back_surface->pixels);
    for (const DisplaySurface* s : {front_surface, back_surface}) {
        EXPECT_EQ(s->width, 1024);
        EXPECT_EQ(s->height, 768);
        // 1024 pixels of two bytes make 2048 the smallest possible pitch; padding may make it
        // larger.
        EXPECT_GE(s->pitch, 2048);
        int words = s->pitch >> 1;
        // Counting first gives one failure per surface rather than one for each of up to 786432
        // wrong pixels. Padding past column 1023 is not looked at.
        int nonzero = 0;
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1024; x++) nonzero += s->pixels[y * words + x] != 0;
        EXPECT_EQ(nonzero, 0);
    }

    // Clip rectangles exclude their right and bottom edges, so the full surface ends at 1024 and
    // 768 here, while clip_max_x and clip_max_y above hold 1023 and 767.
    const DisplayClipper* clipper = back_surface->clipper;
    ASSERT_NE(clipper, nullptr);
    ASSERT_EQ(clipper->count, 1);
    EXPECT_EQ(clipper->rects[0].left, 0);
    EXPECT_EQ(clipper->rects[0].top, 0);
    EXPECT_EQ(clipper->rects[0].right, 1024);
    EXPECT_EQ(clipper->rects[0].bottom, 768);
    EXPECT_EQ(clipper->bounds.right, 1024);
    EXPECT_EQ(clipper->bounds.bottom, 768);
}

TEST_F(Display, LockContract)
{
    ASSERT_EQ(Display_Open(1024, 768, 16, 0), 1);
    EXPECT_EQ(Back_Buffer_Unlock(), 0);   // not locked yet

    uint16_t* p = Back_Buffer_Lock();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(back_lock.pixels, p);
    EXPECT_EQ(back_lock.pitch, back_surface->pitch);
    EXPECT_EQ(back_surface->locked, 1);
    int32_t pitch = back_lock.pitch;
    // Locks do not nest: the second one hands back the same pointer, and the single unlock further
    // down releases both, which is why the unlock after that returns 0.
    EXPECT_EQ(Back_Buffer_Lock(), p);     // locking twice is harmless
    EXPECT_EQ(back_lock.pitch, pitch);

    p[5] = 0x1234;
    EXPECT_EQ(Display_Present(), 0);      // never while locked
    EXPECT_EQ(Headless_Presentations(), 0);

    EXPECT_EQ(Back_Buffer_Unlock(), 1);
    EXPECT_EQ(back_lock.pixels, nullptr);
    EXPECT_EQ(back_lock.pitch, 0);
    EXPECT_EQ(back_surface->locked, 0);
    EXPECT_EQ(Back_Buffer_Unlock(), 0);
}

TEST_F(Display, PresentShowsBackImageAndExchanges)
{
    ASSERT_EQ(Display_Open(1024, 768, 16, 0), 1);
    uint16_t* drawn = Back_Buffer_Lock();
    // The row step must be taken while the lock is held, as unlocking sets back_lock.pitch to
    // zero.
    int words = back_lock.pitch >> 1;
    drawn[10 * words + 20] = 0xF800;
    Back_Buffer_Unlock();

    EXPECT_EQ(Display_Present(), 1);
    EXPECT_EQ(Headless_Presentations(), 1);
    int pitch = 0, width = 0, height = 0, format = 0;
    // The shown image is indexed by the pitch reported with it, not by the one used for drawing.
    // Column 21 is the untouched neighbour, which shows that only the one pixel was set.
    const uint16_t* shown = Headless_Front(&pitch, &width, &height, &format);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(format, 16);
    EXPECT_EQ(shown[10 * (pitch >> 1) + 20], 0xF800);
    EXPECT_EQ(shown[10 * (pitch >> 1) + 21], 0);

    // The former front image (still clear) is now the one to draw on, and the back
    // surface keeps its clip list across the exchange.
    EXPECT_EQ(front_surface->pixels, drawn);
    EXPECT_EQ(Back_Pixel(20, 10), 0);
    EXPECT_NE(back_surface->clipper, nullptr);
    EXPECT_EQ(Back_Buffer_Lock(), back_surface->pixels);
}

TEST_F(Display, RefusedPresentationIsRetriedABoundedNumberOfTimes)
{
    ASSERT_EQ(Display_Open(1024, 768, 16, 0), 1);
    // Two refusals and then success: three calls, one presentation and 2 ms slept, so 1 ms for
    // each refusal.
    Headless_Fail(HEADLESS_FAIL_PRESENT, 0, 2);
    EXPECT_EQ(Display_Present(), 1);
    EXPECT_EQ(Headless_Calls(HEADLESS_FAIL_PRESENT), 3);
    EXPECT_EQ(Headless_Presentations(), 1);
    EXPECT_EQ(Headless_Slept_Ms(), 2u);

    // A platform that never accepts does not stall presentation.
    Headless_Fail(HEADLESS_FAIL_PRESENT, 0, -1);
    // The call counter still holds the three tries from above, so only the difference belongs to
    // the next presentation.
    int before = Headless_Calls(HEADLESS_FAIL_PRESENT);
    // Full screen, giving up still returns 1 although nothing new is shown; the presentation count
    // staying at 1 is the only sign. A window returns 0 in the same situation, as
    // WindowedPresentCopies checks.
    EXPECT_EQ(Display_Present(), 1);
    int tries = Headless_Calls(HEADLESS_FAIL_PRESENT) - before;
    EXPECT_GE(tries, 2);
    EXPECT_LE(tries, 16);
    EXPECT_EQ(Headless_Presentations(), 1);
}

// Sky and ground as the game paints them: right and bottom edges are excluded.
TEST_F(Display, FillRectExcludesRightAndBottomEdges)
{
    ASSERT_EQ(Display_Open(1024, 768, 16, 0), 1);
    // With edges 1023 and 384 the last pixel painted is (1022, 383). Column 1023 stays clear, and
    // row 384 is left for the ground fill below, which starts there without gap or overlap.
    EXPECT_EQ(Surface_Fill_Rect(0, 0, 1023, 384, 0x001F, back_surface), 1);
    EXPECT_EQ(Back_Pixel(0, 0), 0x001F);
    EXPECT_EQ(Back_Pixel(1022, 383), 0x001F);
    EXPECT_EQ(Back_Pixel(1023, 0), 0);
    EXPECT_EQ(Back_Pixel(0, 384), 0);
    EXPECT_EQ(Surface_Fill_Rect(0, 384, 1023, 767, 0x07E0, back_surface), 1);
    EXPECT_EQ(Back_Pixel(0, 384), 0x07E0);
    EXPECT_EQ(Back_Pixel(1022, 766), 0x07E0);
    EXPECT_EQ(Back_Pixel(0, 767), 0);

    // The whole-surface fill masks the colour to 16 bits.
    EXPECT_EQ(Surface_Fill(back_surface, 0x12345, nullptr), 1);
    EXPECT_EQ(Back_Pixel(1023, 767), 0x2345);
    // Covers columns 2 and 3 and rows 3 and 4, four pixels in all. (4, 4) and (3, 5) lie just past
    // the right and bottom edges and keep the earlier colour.
    DisplayRect r = {2, 3, 4, 5};
    EXPECT_EQ(Surface_Fill(back_surface, 0x7, &r), 1);
    EXPECT_EQ(Back_Pixel(2, 3), 7);
    EXPECT_EQ(Back_Pixel(3, 4), 7);
    EXPECT_EQ(Back_Pixel(4, 4), 0x2345);
    EXPECT_EQ(Back_Pixel(3, 5), 0x2345);
}

// Fills go only where the clip list lets them, and never outside the surface (here a
// narrow surface whose rows are padded: the padding stays untouched).
TEST_F(Display, FillsFollowClipListAndSurfaceBounds)
{
    DisplaySurface* s = Offscreen_Surface_Create(10, 6, 0, 0x12345);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->color_key, 0x2345);
    int words = s->pitch >> 1;
    // Without padding the checks for stray writes would have nothing to look at, so the case stops
    // here if the rows are exactly ten pixels wide.
    ASSERT_GT(words, 10);
    for (int y = 0; y < 6; y++)
        for (int x = 10; x < words; x++) s->pixels[y * words + x] = 0xAAAA;

    // Overshoots on all four sides and must be cut down to the 10 by 6 surface. A fill cut only to
    // the pitch would overwrite the 0xAAAA marks.
    Surface_Fill_Rect(-100, -100, 1000, 1000, 0x1111, s);
    for (int y = 0; y < 6; y++) {
        for (int x = 0; x < words; x++) {
            ASSERT_EQ(s->pixels[y * words + x], x < 10 ? 0x1111 : 0xAAAA) << x << ',' << y;
        }
    }

    // The second rectangle reaches past the surface, which is allowed. The clipper's bounds keep
    // its 20 by 20 corner uncut, and the fill itself limits it to columns 6 to 9 and rows 4 and 5.
    const DisplayRect rects[2] = {{0, 0, 3, 2}, {6, 4, 20, 20}};
    DisplayClipper* clipper = Surface_Attach_Clip_List(s, 2, rects);
    ASSERT_NE(clipper, nullptr);
    EXPECT_EQ(s->clipper, clipper);
    EXPECT_EQ(clipper->bounds.left, 0);
    EXPECT_EQ(clipper->bounds.top, 0);
    EXPECT_EQ(clipper->bounds.right, 20);
    EXPECT_EQ(clipper->bounds.bottom, 20);
    Surface_Fill(s, 0x2222, nullptr);
    for (int y = 0; y < 6; y++) {
        for (int x = 0; x < 10; x++) {
            bool in = (x < 3 && y < 2) || (x >= 6 && y >= 4);
            EXPECT_EQ(s->pixels[y * words + x], in ? 0x2222 : 0x1111) << x << ',' << y;
        }
    }
    // Row 4, first padding pixel: the clip list would let the fill in here, so only the surface
    // width keeps it out.
    EXPECT_EQ(s->pixels[4 * words + 10], 0xAAAA);

    EXPECT_EQ(Surface_Attach_Clip_List(s, DISPLAY_MAX_CLIP_RECTS + 1, rects), nullptr);
    // Releasing drops the pixels but leaves the surface record readable, so a stale pointer can
    // still be passed in: a fill returns 1 without drawing, and a second release returns 0.
    EXPECT_EQ(Surface_Release(s), 1);
    EXPECT_EQ(s->pixels, nullptr);
    EXPECT_EQ(Surface_Fill_Rect(0, 0, 5, 5, 1, s), 1);   // a released surface: nothing
    EXPECT_EQ(Surface_Release(s), 0);
    EXPECT_EQ(Offscreen_Surface_Create(0, 10, 0, 0), nullptr);
}

// After a failed open nothing touches the missing images.
TEST_F(Display, FailedOpenLeavesOperationsHarmless)
{
    // One refusal is enough to make the open fail, as it does not try again. Fills afterwards
    // still report 1, while locking, unlocking and presenting report failure.
    Headless_Fail(HEADLESS_FAIL_DISPLAY, 0, 1);
    EXPECT_EQ(Display_Open(1024, 768, 16, 0), 0);
    EXPECT_EQ(Surface_Fill(back_surface, 0, nullptr), 1);
    EXPECT_EQ(Surface_Fill(front_surface, 0, nullptr), 1);
    EXPECT_EQ(Surface_Fill_Rect(0, 0, 100, 100, 5, back_surface), 1);
    EXPECT_EQ(Back_Buffer_Lock(), nullptr);
    EXPECT_EQ(back_lock.pixels, nullptr);
    EXPECT_EQ(Back_Buffer_Unlock(), 0);
    EXPECT_EQ(Display_Present(), 0);
    // Zero calls show that the presentation gave up before it reached the platform, rather than
    // being refused by it.
    EXPECT_EQ(Headless_Calls(HEADLESS_FAIL_PRESENT), 0);
    EXPECT_EQ(Display_Close(), 1);
}

TEST_F(Display, ClosedDisplayDoesNothing)
{
    ASSERT_EQ(Display_Open(640, 480, 16, 0), 1);
    EXPECT_EQ(Display_Close(), 1);
    EXPECT_EQ(Back_Buffer_Lock(), nullptr);
    EXPECT_EQ(Display_Present(), 0);
    EXPECT_EQ(Surface_Fill(back_surface, 0, nullptr), 1);
    EXPECT_EQ(Display_Close(), 1);
    // Opening again works.
    ASSERT_EQ(Display_Open(320, 200, 16, 0), 1);
    // A lock succeeding at a new size shows that the two closes before it left nothing behind that
    // blocks drawing.
    EXPECT_NE(Back_Buffer_Lock(), nullptr);
}

// Windowed, presentation copies the back image to the front and the back keeps it.
TEST_F(Display, WindowedPresentCopies)
{
    ASSERT_EQ(Display_Open(320, 200, 16, 1), 1);
    EXPECT_EQ(display_windowed, 1);
    uint16_t* p = Back_Buffer_Lock();
    // Index 7 lies in row 0, so no pitch is needed here or when reading the shown image.
    p[7] = 0x0F0F;
    Back_Buffer_Unlock();
    EXPECT_EQ(Display_Present(), 1);
    const uint16_t* shown = Headless_Front(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown[7], 0x0F0F);
    EXPECT_EQ(Back_Pixel(7, 0), 0x0F0F);

    Headless_Fail(HEADLESS_FAIL_PRESENT, 0, -1);
    EXPECT_EQ(Display_Present(), 0);
}

// 8-bit mode reads "PALDATA2.PAL" from the working directory; windowed, the first and
// last ten entries are marked for the system.
TEST_F(Display, EightBitModeLoadsPalette)
{
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/tavrelo_pal_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    FILE* f = fopen("PALDATA2.PAL", "w");
    for (int i = 0; i < 256; i++) fprintf(f, "%d %d %d %d\n", i, i / 2, 255 - i, 0);
    fclose(f);

    // Filling with 0xFF first lets loaded or zeroed entries be told from ones never written.
    memset(palette, 0xFF, sizeof palette);
    EXPECT_EQ(Display_Open(64, 48, 8, 1), 1);
    EXPECT_EQ(display_bpp, 8);
    EXPECT_EQ(palette[100][0], 100);
    EXPECT_EQ(palette[100][1], 50);
    EXPECT_EQ(palette[100][2], 155);
    EXPECT_EQ(palette[100][3], 0);
    // The file gives 0 as the fourth value throughout, so a 2 can only come from the open. Entries
    // 9 and 246 are the inner ends of the marked ranges; 10 and 245 are their unmarked neighbours.
    EXPECT_EQ(palette[0][3], 2);
    EXPECT_EQ(palette[9][3], 2);
    EXPECT_EQ(palette[10][3], 0);
    EXPECT_EQ(palette[245][3], 0);
    EXPECT_EQ(palette[246][3], 2);
    EXPECT_EQ(palette[255][3], 2);
    Display_Close();

    // Full screen with no palette file: all zero.
    remove("PALDATA2.PAL");
    memset(palette, 0xFF, sizeof palette);
    EXPECT_EQ(Display_Open(64, 48, 8, 0), 1);
    EXPECT_EQ(palette[0][3], 0);
    EXPECT_EQ(palette[255][0], 0);

    // The old directory is restored before the temporary one is removed, and rmdir succeeds only
    // because the palette file has already gone.
    ASSERT_EQ(chdir(old), 0);
    rmdir(dir);
}

TEST(Palette, LoadText)
{
    char path[] = "/tmp/tavrelo_palette_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The stream takes over the descriptor, so fclose closes both.
    FILE* f = fdopen(fd, "w");
    // Space, tab and newline are mixed, and each entry spans two lines, so the loader must split
    // on whitespace and not rely on one entry per line. Entry 200 reads 200, 55, 120, 0.
    for (int i = 0; i < 256; i++) fprintf(f, "%d %d\t%d\n%d\n", i, 255 - i, (i * 7) & 255, i & 3);
    fclose(f);

    static unsigned char table[256][4];
    memset(table, 0, sizeof table);
    EXPECT_EQ(Palette_Load_Text(path, table), 1);
    EXPECT_EQ(table[0][1], 255);
    EXPECT_EQ(table[200][0], 200);
    EXPECT_EQ(table[200][1], 55);
    EXPECT_EQ(table[200][2], (200 * 7) & 255);
    EXPECT_EQ(table[255][3], 3);
    remove(path);

    // Clearing wipes the first load, which had left 1 in table[1][0]. A missing file must return 0
    // and leave that entry at zero.
    memset(table, 0, sizeof table);
    EXPECT_EQ(Palette_Load_Text("/nonexistent/PALDATA2.PAL", table), 0);
    EXPECT_EQ(table[1][0], 0);
}

}  // namespace
