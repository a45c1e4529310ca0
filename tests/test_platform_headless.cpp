// The headless backend under the display: the pixel format it reports, what a
// presentation shows and when it shows nothing, the virtual clock with the paced
// presentation, and a key script that runs out.
#include <gtest/gtest.h>
#include <string.h>

#include "display/display.h"
#include "input/input.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

class HeadlessTest : public testing::Test {
protected:
    void SetUp() override { Headless_Reset(); }
    void TearDown() override { Display_Close(); }
};

TEST_F(HeadlessTest, ReportedPixelFormatPicksThePacker) {
    for (int format : {15, 16}) {
        SCOPED_TRACE(format);
        Headless_Reset();
        Headless_Set_Pixel_Format(format);
        ASSERT_EQ(Display_Open(1024, 768, 16, 0), 1);
        EXPECT_EQ(pixel_format, format);
        EXPECT_EQ(Pack_Rgb16, format == 15 ? Pack_Rgb555 : Pack_Rgb565);
        EXPECT_EQ(Pack_Rgb16(255, 255, 255), format == 15 ? 0x7FFF : 0xFFFF);
        Display_Close();
    }
}

// Draws a pattern into the locked back buffer: every pixel different along a row and
// down a column, so a wrong pitch or an exchanged image shows.
void Draw_Pattern(uint16_t seed) {
    uint16_t* p = Back_Buffer_Lock();
    ASSERT_NE(p, nullptr);
    int words = back_lock.pitch >> 1;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++) p[y * words + x] = (uint16_t)(seed + x * 3 + y * 1031);
}

int Front_Matches(uint16_t seed) {
    int pitch = 0, width = 0, height = 0, format = 0;
    const uint16_t* front = Headless_Front(&pitch, &width, &height, &format);
    if (!front || width != 1024 || height != 768 || format != pixel_format) return 0;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++)
            if (front[y * (pitch >> 1) + x] != (uint16_t)(seed + x * 3 + y * 1031)) return 0;
    return 1;
}

TEST_F(HeadlessTest, PresentationShowsTheFinishedImageAndNothingWhileLocked) {
    Headless_Set_Pixel_Format(15);
    ASSERT_EQ(Display_Open(1024, 768, 16, 0), 1);
    EXPECT_EQ(Headless_Front(nullptr, nullptr, nullptr, nullptr), nullptr);

    Draw_Pattern(7);
    EXPECT_EQ(Display_Present(), 0);   // still locked: nothing is shown
    EXPECT_EQ(Headless_Presentations(), 0);
    EXPECT_EQ(Back_Buffer_Unlock(), 1);
    EXPECT_EQ(Back_Buffer_Unlock(), 0);
    EXPECT_EQ(Display_Present(), 1);
    EXPECT_EQ(Headless_Presentations(), 1);
    EXPECT_TRUE(Front_Matches(7));

    // The next frame goes into the other image; the shown one stays until presented over.
    Draw_Pattern(500);
    EXPECT_TRUE(Front_Matches(7));
    Back_Buffer_Unlock();
    EXPECT_EQ(Display_Present(), 1);
    EXPECT_TRUE(Front_Matches(500));

    // The last image can still be read once the display has closed.
    Display_Close();
    EXPECT_TRUE(Front_Matches(500));
}

TEST_F(HeadlessTest, PresentRefusesImagesItCannotShow) {
    static uint16_t image[4 * 3];
    EXPECT_EQ(Platform_Present(nullptr, 8, 4, 3, 16), 0);
    EXPECT_EQ(Platform_Present(image, 8, 0, 3, 16), 0);
    EXPECT_EQ(Platform_Present(image, 6, 4, 3, 16), 0);   // rows shorter than the width
    EXPECT_EQ(Headless_Presentations(), 0);
    Headless_Fail(HEADLESS_FAIL_PRESENT, Headless_Calls(HEADLESS_FAIL_PRESENT), 1);
    EXPECT_EQ(Platform_Present(image, 8, 4, 3, 16), 0);
    EXPECT_EQ(Platform_Present(image, 8, 4, 3, 16), 1);
    EXPECT_EQ(Headless_Presentations(), 1);
}

TEST_F(HeadlessTest, VirtualClockMovesOnlyWhenReadOrWaitedOn) {
    Headless_Set_Ticks(0xFFFFFFFEu);
    EXPECT_EQ(Platform_Ticks(), 0xFFFFFFFEu);
    EXPECT_EQ(Platform_Ticks(), 0xFFFFFFFFu);
    EXPECT_EQ(Platform_Ticks(), 0u);   // wraps at 2^32
    EXPECT_EQ(Headless_Peek_Ticks(), 1u);
    EXPECT_EQ(Headless_Peek_Ticks(), 1u);
    Platform_Sleep(33);
    EXPECT_EQ(Headless_Peek_Ticks(), 34u);
    EXPECT_EQ(Headless_Slept_Ms(), 33u);
}

// The virtual display shows at most one image per refresh: a presentation that comes
// too soon waits for the period's end (in whole 2 ms steps of the clock), one that comes
// later is shown at once. A refused presentation neither waits nor counts as shown.
TEST_F(HeadlessTest, PresentationWaitsForTheNextRefreshOnTheVirtualClock) {
    static uint16_t image[4 * 3];
    static_assert(HEADLESS_REFRESH_HZ == 60, "the cases below are for a 17 ms period");
    struct Case {
        uint32_t after;      // ms since the previous presentation
        uint32_t shown_at;   // ms since it, when the image comes on screen
    } cases[] = {{0, 18}, {1, 17}, {16, 18}, {17, 17}, {40, 40}};
    ASSERT_EQ(Platform_Present(image, 8, 4, 3, 16), 1);   // the first waits for nothing
    EXPECT_EQ(Headless_Peek_Ticks(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        uint32_t previous = Headless_Peek_Ticks();
        Platform_Sleep(c.after);
        ASSERT_EQ(Platform_Present(image, 8, 4, 3, 16), 1);
        EXPECT_EQ(Headless_Peek_Ticks() - previous, c.shown_at);
    }
    uint32_t before = Headless_Peek_Ticks();
    Headless_Fail(HEADLESS_FAIL_PRESENT, Headless_Calls(HEADLESS_FAIL_PRESENT), 1);
    EXPECT_EQ(Platform_Present(image, 8, 4, 3, 16), 0);
    EXPECT_EQ(Headless_Peek_Ticks(), before);
}

int Two_Polls(int poll, unsigned char state[256]) {
    if (poll >= 2) return 0;
    memset(state, 0, 256);
    state[KEY_ESCAPE] = 0x80;
    return 1;
}

TEST_F(HeadlessTest, KeyScriptRunningOutEndsTheRun) {
    Headless_Set_Key_Source(Two_Polls);
    unsigned char state[256];
    EXPECT_EQ(Platform_Keyboard_Read(state), 1);
    EXPECT_EQ(Platform_Keyboard_Read(state), 1);
    EXPECT_EQ(Platform_Quit_Pending(), 0);
    EXPECT_EQ(Platform_Next_Event(), PLATFORM_EVENT_NONE);
    memset(state, 0x11, 256);
    EXPECT_EQ(Platform_Keyboard_Read(state), 0);
    EXPECT_EQ(state[KEY_ESCAPE], 0x11);   // untouched
    EXPECT_EQ(Platform_Quit_Pending(), 1);
    EXPECT_EQ(Platform_Next_Event(), PLATFORM_EVENT_QUIT);
    EXPECT_EQ(Platform_Next_Event(), PLATFORM_EVENT_QUIT);   // and on every later turn
}

}  // namespace
