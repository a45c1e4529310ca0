// The SDL backend on SDL's dummy video and audio drivers: the scancode table, the
// window and presentation (read back from the window's own pixels), Alt+Enter, close
// requests, game controllers, focus, the volume keys with their notice, screenshots,
// integer scaling, audio that plays in real time, and a smoke run of the real game binary.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>

#include <string>
#include <vector>

#include "display/pixel.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/settings_control.h"
#include "sound/sound.h"
#include "tests/file_support.h"

namespace {

// Before SDL starts anywhere in this program.
struct DummyDrivers {
    DummyDrivers() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
} dummy_drivers;

// ---- Scancodes -----------------------------------------------------------------------

TEST(SdlKeys, ScancodesMapToPcScanCodes) {
    const int pairs[][2] = {
        {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_9, 10},
        {SDL_SCANCODE_0, 11}, {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13},
        {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15}, {SDL_SCANCODE_Q, 16},
        {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19}, {SDL_SCANCODE_T, 20},
        {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23}, {SDL_SCANCODE_O, 24},
        {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
        {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29}, {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33}, {SDL_SCANCODE_G, 34},
        {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37}, {SDL_SCANCODE_L, 38},
        {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_GRAVE, 41},
        {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47}, {SDL_SCANCODE_B, 48},
        {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_COMMA, 51},
        {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53}, {SDL_SCANCODE_RSHIFT, 54},
        {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56}, {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_CAPSLOCK, 58}, {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F10, 68},
        {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70}, {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73}, {SDL_SCANCODE_KP_MINUS, 74},
        {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_KP_6, 77},
        {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_KP_2, 80},
        {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83},
        {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88}, {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183},
        {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_PAUSE, 197}, {SDL_SCANCODE_HOME, 199},
        {SDL_SCANCODE_UP, 200}, {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_END, 207}, {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211},
        {SDL_SCANCODE_LGUI, 219}, {SDL_SCANCODE_RGUI, 220}, {SDL_SCANCODE_APPLICATION, 221},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(Platform_Sdl_Scancode_To_Key(p[0]), p[1]) << SDL_GetScancodeName((SDL_Scancode)p[0]);
    }
    for (int fn = 0; fn < 10; fn++) EXPECT_EQ(Platform_Sdl_Scancode_To_Key(SDL_SCANCODE_F1 + fn), 59 + fn);
    for (int d = 0; d < 9; d++) EXPECT_EQ(Platform_Sdl_Scancode_To_Key(SDL_SCANCODE_1 + d), 2 + d);
    EXPECT_EQ(Platform_Sdl_Scancode_To_Key(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(Platform_Sdl_Scancode_To_Key(SDL_SCANCODE_F13), 0);

    // No two keys share a code, and every key the game reads has one.
    int owners[256] = {0};
    for (int sc = 0; sc < SDL_NUM_SCANCODES; sc++) {
        int code = Platform_Sdl_Scancode_To_Key(sc);
        ASSERT_GE(code, 0);
        ASSERT_LT(code, 256);
        if (code) owners[code]++;
    }
    for (int code = 0; code < 256; code++) EXPECT_LE(owners[code], 1) << code;
    const int game_keys[] = {KEY_ESCAPE, KEY_1, KEY_0, KEY_MINUS, KEY_W, KEY_R, KEY_Y, KEY_I,
                             KEY_O, KEY_P, KEY_LCTRL, KEY_A, KEY_S, KEY_H, KEY_L, KEY_Z,
                             KEY_B, KEY_N, KEY_LALT, KEY_SPACE, KEY_PAUSE, KEY_UP, KEY_LEFT,
                             KEY_RIGHT, KEY_DOWN};
    for (int code : game_keys) EXPECT_EQ(owners[code], 1) << code;
}

TEST(SdlKeys, KeyboardStateBecomesASnapshot) {
    unsigned char sdl_state[SDL_NUM_SCANCODES] = {0};
    sdl_state[SDL_SCANCODE_LALT] = 1;
    sdl_state[SDL_SCANCODE_UP] = 1;
    sdl_state[SDL_SCANCODE_F13] = 1;   // known to SDL, not to the table
    unsigned char state[256];
    memset(state, 0x33, sizeof state);
    Platform_Sdl_Map_Keys(sdl_state, SDL_NUM_SCANCODES, state);
    for (int i = 0; i < 256; i++) {
        int down = i == KEY_LALT || i == KEY_UP;
        ASSERT_EQ(state[i], down ? 0x80 : 0) << i;
    }
    // A shorter state array than the table reaches: the keys beyond it read up.
    Platform_Sdl_Map_Keys(sdl_state, SDL_SCANCODE_UP, state);
    EXPECT_EQ(state[KEY_UP], 0);
    EXPECT_EQ(state[KEY_LALT], 0);
}

// Alt+Enter and F11 belong to the window: the game's snapshot never sees them, and Left
// Alt alone stays the game's fire key. Each step is one keyboard read.
TEST(SdlKeys, WindowKeysStayOutOfTheSnapshot) {
    struct Step {
        const char* what;
        std::vector<int> down;   // scan codes held at this read
        std::vector<int> seen;   // what the game's snapshot shows of them
    } steps[] = {
        {"Left Alt alone fires", {KEY_LALT}, {KEY_LALT}},
        {"Alt+Enter", {KEY_LALT, KEY_ENTER}, {}},
        {"Enter let go first", {KEY_LALT}, {}},
        {"all released", {}, {}},
        {"Left Alt again", {KEY_LALT, KEY_UP}, {KEY_LALT, KEY_UP}},
        {"Right Alt with the keypad's Enter", {KEY_RALT, KEY_PAD_ENTER, KEY_UP}, {KEY_UP}},
        {"Right Alt let go, Left Alt still hidden", {KEY_LALT}, {}},
        {"F11", {KEY_F11, KEY_LCTRL}, {KEY_LCTRL}},
        {"F8, F9, F10 and F12 are the window's too", {KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F12}, {KEY_F7}},
        {"Enter alone is a key", {KEY_ENTER}, {KEY_ENTER}},
    };
    int latch = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        unsigned char state[256] = {0};
        for (int code : step.down) state[code] = 0x80;
        Platform_Sdl_Hide_Window_Keys(state, &latch);
        for (int code = 0; code < 256; code++) {
            int expected = 0;
            for (int seen : step.seen) expected |= seen == code;
            ASSERT_EQ(state[code] != 0, expected == 1) << "code " << code;
        }
    }
}

// ---- Window, presentation and events ------------------------------------------------------

class SdlWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Platform_Reset_Settings();
        ASSERT_EQ(Platform_Window_Open("Tavrelo by Arvendel 2005", 1024, 768), 1) << SDL_GetError();
        window = (SDL_Window*)Platform_Window_Handle();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        Platform_Window_Close();
        EXPECT_EQ(Platform_Window_Handle(), nullptr);
        Platform_Reset_Settings();
    }
    void Reopen_With(const PlatformSettings& settings) {
        Platform_Window_Close();
        Platform_Apply_Settings(&settings);
        ASSERT_EQ(Platform_Window_Open("Tavrelo by Arvendel 2005", 1024, 768), 1) << SDL_GetError();
        window = (SDL_Window*)Platform_Window_Handle();
    }
    void Push_Key(SDL_Scancode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void Push_Window_Event(Uint8 event) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&e);
    }
    // The colour that reached the window at (x, y), as 5.6.5.
    uint16_t Shown(int x, int y) {
        Drain();
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (!s) return 0xDEAD;
        Uint32 pixel = 0;
        memcpy(&pixel, (const Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel,
               s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
    void Drain() {
        unsigned char state[256];
        Platform_Keyboard_Read(state);
    }
    void Push_Alt_Enter(Uint16 mod) { Push_Key(SDL_SCANCODE_RETURN, mod); }
    SDL_Window* window = nullptr;
};

TEST_F(SdlWindowTest, OpensFullScreenWithTheCursorHidden) {
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Tavrelo by Arvendel 2005");
    EXPECT_TRUE((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(Platform_Keyboard_Open(), 1);
    EXPECT_EQ(Platform_Display_Open(1024, 768, 0), 16);
}

TEST_F(SdlWindowTest, PresentationShowsTheImageInEitherFormat) {
    ASSERT_EQ(Platform_Display_Open(1024, 768, 0), 16);
    // Rows padded beyond the width, as the display's images may be.
    const int pitch_words = 1024 + 32;
    std::vector<uint16_t> image((size_t)pitch_words * 768);
    struct FormatCase {
        int format;
        uint16_t left, right;       // the image's own pixels
        uint16_t left_565, right_565;
    } cases[] = {
        {16, 0xF800, 0x07E0, 0xF800, 0x07E0},
        {15, 0x7C00, 0x001F, 0xF800, 0x001F},
        {15, 0x03E0, 0x7FFF, 0x07E0, 0xFFFF},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < pitch_words; x++) image[(size_t)y * pitch_words + x] = x < 512 ? c.left : c.right;
        ASSERT_EQ(Platform_Present(image.data(), pitch_words * 2, 1024, 768, c.format), 1) << SDL_GetError();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        ASSERT_EQ(w, 1024);
        EXPECT_EQ(Shown(100, 100), c.left_565);
        EXPECT_EQ(Shown(900, 700), c.right_565);
    }
    EXPECT_EQ(Platform_Present(nullptr, 2048, 1024, 768, 16), 0);
}

// Both ways of presenting show the same picture with the same bars: the streaming
// texture (a renderer that does the scaling) and the window's own surface (used where
// the renderer would only be the processor itself; the dummy driver is such a case).
TEST_F(SdlWindowTest, TextureAndWindowSurfacePresentationAgree) {
    for (const char* mode : {"texture", "surface"}) {
        SCOPED_TRACE(mode);
        SDL_setenv("TAVRELO_PRESENT", mode, 1);
        ASSERT_EQ(Platform_Display_Open(1024, 768, 1), 16);   // windowed, so that it can be resized
        SDL_SetWindowSize(window, 1280, 768);
        Drain();
        std::vector<uint16_t> image(1024 * 768);
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1024; x++) image[(size_t)y * 1024 + x] = x < 512 ? 0xF800 : 0x001F;
        ASSERT_EQ(Platform_Present(image.data(), 2048, 1024, 768, 16), 1) << SDL_GetError();
        EXPECT_EQ(Shown(10, 384), 0x0000);     // bar
        EXPECT_EQ(Shown(1270, 384), 0x0000);   // bar
        EXPECT_EQ(Shown(300, 100), 0xF800);
        EXPECT_EQ(Shown(1000, 700), 0x001F);
        // A second picture that differs in a few rows: those change, the rest stays right.
        for (int y = 400; y < 410; y++)
            for (int x = 0; x < 1024; x++) image[(size_t)y * 1024 + x] = 0x07E0;
        ASSERT_EQ(Platform_Present(image.data(), 2048, 1024, 768, 16), 1);
        EXPECT_EQ(Shown(640, 405), 0x07E0);
        EXPECT_EQ(Shown(300, 100), 0xF800);
        EXPECT_EQ(Shown(1000, 700), 0x001F);
        ASSERT_EQ(Platform_Present(image.data(), 2048, 1024, 768, 16), 1);   // the same again
        EXPECT_EQ(Shown(640, 405), 0x07E0);
        EXPECT_EQ(Shown(10, 405), 0x0000);
        // A few pixels in the middle of rows change, on both sides of the picture: those
        // show, their neighbours stay.
        for (int y = 600; y < 603; y++) {
            image[(size_t)y * 1024 + 100] = 0xFFFF;
            image[(size_t)y * 1024 + 900] = 0xFFE0;
        }
        ASSERT_EQ(Platform_Present(image.data(), 2048, 1024, 768, 16), 1);
        // The picture is 1024 wide in the middle of the 1280 window: column x at 128 + x.
        EXPECT_EQ(Shown(128 + 100, 601), 0xFFFF);
        EXPECT_EQ(Shown(128 + 900, 601), 0xFFE0);
        EXPECT_EQ(Shown(128 + 120, 601), 0xF800);
        EXPECT_EQ(Shown(128 + 880, 601), 0x001F);
        Platform_Display_Close();
        SDL_SetWindowSize(window, 1024, 768);
        Drain();
    }
    unsetenv("TAVRELO_PRESENT");
}

// Rows the caller calls unchanged are taken as they were shown: the window surface
// skips them; rows not so called, and every row of an image of another size, show.
TEST_F(SdlWindowTest, RowsCalledUnchangedAreNotComparedAgain) {
    SDL_setenv("TAVRELO_PRESENT", "surface", 1);
    ASSERT_EQ(Platform_Display_Open(1024, 768, 0), 16);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    std::vector<uint16_t> image(1024 * 768, 0xF800);
    std::vector<unsigned char> unchanged(768, 1);
    // The first image shows whole, whatever the caller says.
    ASSERT_EQ(Platform_Present_Rows(image.data(), 2048, 1024, 768, 16, unchanged.data()), 1);
    EXPECT_EQ(Shown(w / 2, h / 4), 0xF800);
    // Once more, after the window's first events (showing it may count as uncovering it).
    ASSERT_EQ(Platform_Present_Rows(image.data(), 2048, 1024, 768, 16, nullptr), 1);
    Drain();
    // Every row changes; the lower half is not called unchanged.
    for (uint16_t& p : image) p = 0x001F;
    for (int y = 384; y < 768; y++) unchanged[y] = 0;
    ASSERT_EQ(Platform_Present_Rows(image.data(), 2048, 1024, 768, 16, unchanged.data()), 1);
    EXPECT_EQ(Shown(w / 2, h / 4), 0xF800) << "a row called unchanged is not looked at";
    EXPECT_EQ(Shown(w / 2, h * 3 / 4), 0x001F);
    ASSERT_EQ(Platform_Present_Rows(image.data(), 2048, 1024, 768, 16, nullptr), 1);
    EXPECT_EQ(Shown(w / 2, h / 4), 0x001F);
    // Another size: the rows said unchanged belong to another image.
    std::vector<uint16_t> small(512 * 384, 0x07E0);
    ASSERT_EQ(Platform_Present_Rows(small.data(), 1024, 512, 384, 16, unchanged.data()), 1);
    EXPECT_EQ(Shown(w / 2, h / 4), 0x07E0);
    Platform_Display_Close();
    unsetenv("TAVRELO_PRESENT");
}

std::vector<std::pair<int, int>> setting_changes;
void Keep_Setting_Change(int setting, int value) { setting_changes.push_back({setting, value}); }

TEST_F(SdlWindowTest, AltEnterSwitchesToAWindowAndBack) {
    setting_changes.clear();
    Platform_Set_Setting_Listener(Keep_Setting_Change);
    ASSERT_EQ(Platform_Display_Open(1024, 768, 0), 16);
    Drain();
    Push_Alt_Enter(KMOD_NONE);   // Enter alone is just a key
    Drain();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    Push_Alt_Enter(KMOD_LALT);
    Drain();
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);

    // A window wider than 4:3 shows the picture in the middle with black bars beside it.
    SDL_SetWindowSize(window, 1280, 768);
    Drain();
    std::vector<uint16_t> white(1024 * 768, 0xFFFF);
    ASSERT_EQ(Platform_Present(white.data(), 2048, 1024, 768, 16), 1);
    EXPECT_EQ(Shown(10, 384), 0x0000);
    EXPECT_EQ(Shown(1270, 384), 0x0000);
    EXPECT_EQ(Shown(640, 384), 0xFFFF);
    EXPECT_EQ(Shown(140, 10), 0xFFFF);

    Push_Alt_Enter(KMOD_RALT);
    Drain();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Each switch is the player's choice for the settings file.
    std::vector<std::pair<int, int>> expected = {{PLATFORM_SETTING_FULLSCREEN, 0}, {PLATFORM_SETTING_FULLSCREEN, 1}};
    EXPECT_EQ(setting_changes, expected);
}

// ---- Game controllers, focus, the volume keys, screenshots, integer scaling -------------

// A pad of SDL's own kind, plugged in while the game runs.
int Attach_Pad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Tavrelo test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

TEST_F(SdlWindowTest, PadsArePickedUpAndDroppedWhileTheGameRuns) {
    // The dummy driver's window never has the focus, without which SDL drops pad input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    unsigned char state[256];
    ASSERT_EQ(Platform_Keyboard_Read(state), 1);
    EXPECT_EQ(Platform_Sdl_Pads_Open(), 0);
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        int device = Attach_Pad();
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_EQ(Platform_Keyboard_Read(state), 1);   // the plug-in arrives as an event
        ASSERT_EQ(Platform_Sdl_Pads_Open(), 1);
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(stick, nullptr);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        ASSERT_EQ(Platform_Keyboard_Read(state), 1);
        for (int code = 0; code < 256; code++) {
            int held = code == KEY_LCTRL || code == KEY_LEFT || code == KEY_SPACE;
            ASSERT_EQ(state[code], held ? 0x80 : 0) << "code " << code;
        }
        // Pulled out while held: gone from the next read on.
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
        ASSERT_EQ(Platform_Keyboard_Read(state), 1);
        EXPECT_EQ(Platform_Sdl_Pads_Open(), 0);
        for (int code = 0; code < 256; code++) ASSERT_EQ(state[code], 0) << "code " << code;
    }
    // With the gamepad setting off, no pad is opened at all.
    PlatformSettings settings;
    settings.gamepad = 0;
    ASSERT_NO_FATAL_FAILURE(Reopen_With(settings));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    int device = Attach_Pad();
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_EQ(Platform_Keyboard_Read(state), 1);
    EXPECT_EQ(Platform_Sdl_Pads_Open(), 0);
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

TEST_F(SdlWindowTest, FocusLossReachesTheGameOnceAndMutesUntilTheFocusReturns) {
    Drain();
    Platform_Focus_Lost();   // whatever opening the window brought
    Push_Window_Event(SDL_WINDOWEVENT_FOCUS_LOST);
    Drain();
    EXPECT_EQ(Platform_Focus_Lost(), 1);
    EXPECT_EQ(Platform_Focus_Lost(), 0) << "once per loss";
    EXPECT_EQ(Platform_Audio_Gain(), 0);
    Push_Window_Event(SDL_WINDOWEVENT_FOCUS_GAINED);
    Drain();
    EXPECT_EQ(Platform_Focus_Lost(), 0);
    EXPECT_EQ(Platform_Audio_Gain(), PLATFORM_AUDIO_FULL_GAIN);
}

// A PNG as this program writes it (one IDAT, 8-bit RGB, no filter) back into pixels.
std::vector<unsigned char> Read_Png_Rgb(const std::string& path, int* width, int* height) {
    std::vector<unsigned char> file;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return {};
    int c;
    while ((c = fgetc(f)) != EOF) file.push_back((unsigned char)c);
    fclose(f);
    auto be32 = [&](size_t at) {
        return (uint32_t)file[at] << 24 | (uint32_t)file[at + 1] << 16 | (uint32_t)file[at + 2] << 8 | file[at + 3];
    };
    std::vector<unsigned char> packed;
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t length = be32(at);
        std::string type((const char*)&file[at + 4], 4);
        if (type == "IHDR") {
            *width = (int)be32(at + 8);
            *height = (int)be32(at + 12);
        }
        if (type == "IDAT") packed.insert(packed.end(), file.begin() + (long)at + 8, file.begin() + (long)(at + 8 + length));
        at += 12 + length;
    }
    std::vector<unsigned char> raw((size_t)*width * *height * 3 + (size_t)*height);
    uLongf raw_size = raw.size();
    if (uncompress(raw.data(), &raw_size, packed.data(), packed.size()) != Z_OK || raw_size != raw.size()) return {};
    std::vector<unsigned char> rgb;
    for (int y = 0; y < *height; y++) {
        const unsigned char* row = &raw[(size_t)y * (*width * 3 + 1)];
        if (row[0] != 0) return {};
        rgb.insert(rgb.end(), row + 1, row + 1 + *width * 3);
    }
    return rgb;
}

std::vector<std::string> notices;
void Keep_Notice(const char* text) { notices.push_back(text); }

// The volume keys change the level and show it over the picture for a second, on either
// way of presenting; it goes again by itself even when no new picture comes (a prompt
// waiting), and a screenshot taken meanwhile is the game's picture without it.
TEST_F(SdlWindowTest, VolumeNoticeShowsOverThePictureOnlyAndScreenshotsLeaveItOut) {
    char folder_template[] = "/tmp/tavrelo-shots-XXXXXX";
    ASSERT_NE(mkdtemp(folder_template), nullptr);
    std::string folder = std::string(folder_template) + "/Pictures/Tavrelo";
    Platform_Set_Screenshot_Folder(folder.c_str());
    notices.clear();
    Platform_Set_Notice_Hook(Keep_Notice);
    const int box_x = 1024 - SDL_OVERLAY_MARGIN - SDL_OVERLAY_WIDTH, box_y = SDL_OVERLAY_MARGIN;
    const int inside_x = box_x + SDL_OVERLAY_WIDTH - 3, inside_y = box_y + SDL_OVERLAY_HEIGHT - 3;
    std::vector<uint16_t> image(1024 * 768);
    for (size_t i = 0; i < image.size(); i++) image[i] = (uint16_t)(i % 1024 < 512 ? 0x07E0 : 0xF81F);
    for (const char* mode : {"surface", "texture"}) {
        SCOPED_TRACE(mode);
        const PlatformSettings defaults;
        Platform_Apply_Settings(&defaults);
        SDL_setenv("TAVRELO_PRESENT", mode, 1);
        ASSERT_EQ(Platform_Display_Open(1024, 768, 0), 16);
        ASSERT_EQ(Platform_Present(image.data(), 2048, 1024, 768, 16), 1);
        EXPECT_EQ(Shown(inside_x, inside_y), 0xF81F);

        Push_Key(SDL_SCANCODE_F9);
        Drain();
        EXPECT_EQ(Platform_Settings()->volume, 90);
        EXPECT_EQ(Platform_Audio_Gain(), 230);
        ASSERT_EQ(Platform_Present(image.data(), 2048, 1024, 768, 16), 1);
        uint16_t dark = Shown(inside_x, inside_y);
        EXPECT_NE(dark, 0xF81F) << "the notice's box";
        int r, g, b;
        Unpack_Rgb16(dark, 16, &r, &g, &b);
        EXPECT_LT(r + g + b, 3 * 80) << "darkened";
        EXPECT_EQ(Shown(box_x - 2, inside_y), 0xF81F) << "beside the box";
        EXPECT_EQ(Shown(inside_x, box_y + SDL_OVERLAY_HEIGHT + 2), 0xF81F) << "below the box";

        Push_Key(SDL_SCANCODE_F12);
        Drain();
        ASSERT_FALSE(notices.empty());
        const std::string written = "Screenshot written: ";
        ASSERT_EQ(notices.back().rfind(written, 0), 0u) << notices.back();
        std::string path = notices.back().substr(written.size());
        EXPECT_EQ(path.rfind(folder + "/Tavrelo_", 0), 0u) << path;
        int w = 0, h = 0;
        std::vector<unsigned char> rgb = Read_Png_Rgb(path, &w, &h);
        ASSERT_EQ(w, 1024);
        ASSERT_EQ(h, 768);
        ASSERT_EQ(rgb.size(), (size_t)1024 * 768 * 3);
        for (int i = 0; i < 1024 * 768; i++) {
            int er, eg, eb;
            Expand_Rgb16(image[i], 16, &er, &eg, &eb);
            ASSERT_TRUE(rgb[i * 3] == er && rgb[i * 3 + 1] == eg && rgb[i * 3 + 2] == eb) << "pixel " << i;
        }

        // A second later it goes, with no new picture from the game.
        SDL_Delay(SDL_OVERLAY_SHOW_MS + 100);
        Drain();
        EXPECT_EQ(Shown(inside_x, inside_y), 0xF81F);
        Platform_Display_Close();
    }
    unsetenv("TAVRELO_PRESENT");
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0], notices[1]) << "two screenshots, two files";
    std::filesystem::remove_all(folder_template);
}

// A window smaller than the picture shows only some of its rows, scaled down; a
// screenshot is still the whole picture the game presented last, on either way of
// presenting.
TEST_F(SdlWindowTest, AScreenshotFromAShrunkenWindowIsTheWholePicture) {
    char folder_template[] = "/tmp/tavrelo-shots-XXXXXX";
    ASSERT_NE(mkdtemp(folder_template), nullptr);
    Platform_Set_Screenshot_Folder(folder_template);
    notices.clear();
    Platform_Set_Notice_Hook(Keep_Notice);
    std::vector<uint16_t> first(1024 * 768, 0x07E0), second(1024 * 768);
    for (size_t i = 0; i < second.size(); i++) second[i] = (uint16_t)(i / 1024 * 83 + i % 1024);
    for (const char* mode : {"surface", "texture"}) {
        SCOPED_TRACE(mode);
        SDL_setenv("TAVRELO_PRESENT", mode, 1);
        ASSERT_EQ(Platform_Display_Open(1024, 768, 1), 16);
        SDL_SetWindowSize(window, 400, 300);
        Drain();
        ASSERT_EQ(Platform_Present(first.data(), 2048, 1024, 768, 16), 1);
        ASSERT_EQ(Platform_Present(second.data(), 2048, 1024, 768, 16), 1);
        notices.clear();
        Push_Key(SDL_SCANCODE_F12);
        Drain();
        ASSERT_EQ(notices.size(), 1u);
        const std::string written = "Screenshot written: ";
        ASSERT_EQ(notices[0].rfind(written, 0), 0u) << notices[0];
        std::string path = notices[0].substr(written.size());
        int w = 0, h = 0;
        std::vector<unsigned char> rgb = Read_Png_Rgb(path, &w, &h);
        ASSERT_EQ(w, 1024);
        ASSERT_EQ(h, 768);
        for (int i = 0; i < 1024 * 768; i++) {
            int er, eg, eb;
            Expand_Rgb16(second[i], 16, &er, &eg, &eb);
            ASSERT_TRUE(rgb[i * 3] == er && rgb[i * 3 + 1] == eg && rgb[i * 3 + 2] == eb)
                << "pixel " << i % 1024 << ", " << i / 1024 << ": " << (int)rgb[i * 3] << " "
                << (int)rgb[i * 3 + 1] << " " << (int)rgb[i * 3 + 2] << " for " << er << " " << eg << " " << eb;
        }
        remove(path.c_str());
        Platform_Display_Close();
        SDL_SetWindowSize(window, 1024, 768);
        Drain();
    }
    unsetenv("TAVRELO_PRESENT");
    std::filesystem::remove_all(folder_template);
}

// With integer scaling the picture is the largest whole multiple that fits, centred;
// a window smaller than the picture still shows all of it, scaled down.
TEST_F(SdlWindowTest, IntegerScalingKeepsWholeMultiples) {
    std::vector<uint16_t> white(1024 * 768, 0xFFFF);
    struct Case {
        int integer;
        int w, h;
        int bar_x, bar_y;   // a point in a bar (0xFFFF when none is expected there)
        int in_x, in_y;     // a point of the picture
        uint16_t at_bar;
    } cases[] = {
        {1, 2100, 1600, 20, 800, 30, 800, 0x0000},   // 2048 x 1536 at (26, 32)
        {1, 2100, 1600, 1000, 28, 1000, 36, 0x0000},
        {0, 2100, 1600, 20, 800, 30, 800, 0xFFFF},   // fitted: 2100 x 1575, no bar at the side
        {1, 800, 600, 5, 300, 795, 300, 0xFFFF},     // smaller than the picture: fitted
    };
    for (const char* mode : {"surface", "texture"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << mode << " integer " << c.integer << " " << c.w << "x" << c.h);
            PlatformSettings settings;
            settings.integer_scaling = c.integer;
            Platform_Apply_Settings(&settings);
            SDL_setenv("TAVRELO_PRESENT", mode, 1);
            ASSERT_EQ(Platform_Display_Open(1024, 768, 1), 16);
            SDL_SetWindowSize(window, c.w, c.h);
            Drain();
            ASSERT_EQ(Platform_Present(white.data(), 2048, 1024, 768, 16), 1) << SDL_GetError();
            EXPECT_EQ(Shown(c.bar_x, c.bar_y), c.at_bar);
            EXPECT_EQ(Shown(c.in_x, c.in_y), 0xFFFF);
            Platform_Display_Close();
            SDL_SetWindowSize(window, 1024, 768);
            Drain();
        }
    }
    unsetenv("TAVRELO_PRESENT");
}

// Presentations come at most once per display refresh (the dummy driver reports no
// rate, so 60 Hz): a run of them takes at least that many periods, whichever way the
// picture goes to the screen, also when the same picture is shown again.
TEST_F(SdlWindowTest, PresentationsComeAtMostOncePerRefresh) {
    for (const char* mode : {"surface", "texture"}) {
        SCOPED_TRACE(mode);
        SDL_setenv("TAVRELO_PRESENT", mode, 1);
        ASSERT_EQ(Platform_Display_Open(1024, 768, 0), 16);
        std::vector<uint16_t> image(1024 * 768, 0x1234);
        const int count = 10;
        Uint64 start = 0;
        for (int i = 0; i <= count; i++) {
            if (i == 1) start = SDL_GetPerformanceCounter();   // after the first, which waits for none
            image[(size_t)(i % 2) * 1024] = (uint16_t)(i < count / 2 ? i : 0);   // changes, then repeats
            ASSERT_EQ(Platform_Present(image.data(), 2048, 1024, 768, 16), 1);
        }
        double ms = (double)(SDL_GetPerformanceCounter() - start) * 1000.0 / (double)SDL_GetPerformanceFrequency();
        EXPECT_GE(ms, count * (1000.0 / 60 - 0.5));
        Platform_Display_Close();
    }
    unsetenv("TAVRELO_PRESENT");
}

// A video driver that shows nothing is refused unless SDL_VIDEODRIVER asks for it by
// name: the window call goes through without a window, the display does not open, and
// the reason names what is missing. Each case in a fresh process.
void No_Display_Child(const char* display) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    if (display) {
        setenv("DISPLAY", display, 1);
    } else {
        unsetenv("DISPLAY");
    }
    if (Platform_Window_Open("Tavrelo by Arvendel 2005", 1024, 768) != 1) exit(10);
    if (Platform_Window_Handle() != nullptr) exit(11);
    if (Platform_Display_Open(1024, 768, 0) != 0) exit(12);
    if (Platform_Keyboard_Open() != 0) exit(13);
    const char* reason = Platform_Display_Error();
    fprintf(stderr, "reason: %s\n", reason);
    if (!strstr(reason, display ? display : "DISPLAY is not set")) exit(14);
    Platform_Window_Close();
    exit(0);
}

TEST(SdlNoDisplay, ADriverThatShowsNothingIsRefusedUnlessNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(No_Display_Child(nullptr), testing::ExitedWithCode(0), "DISPLAY is not set");
    EXPECT_EXIT(No_Display_Child(":987"), testing::ExitedWithCode(0), ":987");
}

// A close request ends the game wherever it waits: the keyboard read (or a waiting loop's
// Platform_Quit_Pending) sees it, and the shell's loop gets QUIT on every later turn.
// Quit is never cleared, so each case runs in a fresh process.
void Close_Request_Child(int how) {
    if (Platform_Window_Open("Tavrelo by Arvendel 2005", 1024, 768) != 1) exit(10);
    SDL_Window* window = (SDL_Window*)Platform_Window_Handle();
    unsigned char state[256];
    Platform_Keyboard_Read(state);   // whatever opening the window queued
    if (Platform_Quit_Pending()) exit(11);
    SDL_Event e;
    SDL_zero(e);
    if (how == 0) {
        e.type = SDL_QUIT;
    } else {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(window);
    }
    SDL_PushEvent(&e);
    if (how == 2) {
        // Seen by a waiting loop that only asks whether to stop.
        Platform_Sleep(2);
        if (!Platform_Quit_Pending()) exit(12);
    } else {
        if (Platform_Keyboard_Read(state) != 1) exit(13);
        if (!Platform_Quit_Pending()) exit(14);
    }
    if (Platform_Next_Event() != PLATFORM_EVENT_QUIT) exit(15);
    if (Platform_Next_Event() != PLATFORM_EVENT_QUIT) exit(16);
    Platform_Window_Close();
    exit(0);
}

TEST(SdlCloseRequest, QuitOrWindowCloseIsSeenWhereverTheGameWaits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Close_Request_Child(0), testing::ExitedWithCode(0), "") << "desktop quit";
    EXPECT_EXIT(Close_Request_Child(1), testing::ExitedWithCode(0), "") << "close button";
    EXPECT_EXIT(Close_Request_Child(2), testing::ExitedWithCode(0), "") << "inside a wait";
}

TEST(SdlCloseRequest, RequestedQuitReachesTheLoop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (Platform_Window_Open("Tavrelo by Arvendel 2005", 1024, 768) != 1) exit(10);
            unsigned char state[256];
            Platform_Keyboard_Read(state);
            while (Platform_Next_Event() == PLATFORM_EVENT_OTHER) {
            }
            if (Platform_Next_Event() != PLATFORM_EVENT_NONE) exit(11);
            Platform_Request_Quit();
            exit(Platform_Quit_Pending() && Platform_Next_Event() == PLATFORM_EVENT_QUIT ? 0 : 12);
        },
        testing::ExitedWithCode(0), "");
}

// ---- Audio ------------------------------------------------------------------------------

int mixed_samples;
int last_block;
int Counting_Mixer(unsigned char* out, int count) {
    memset(out, 128, (size_t)count);
    mixed_samples += count;
    last_block = count;
    return 0;
}

TEST(SdlAudio, DevicePullsTheMixerInRealTime) {
    mixed_samples = 0;
    ASSERT_EQ(Platform_Audio_Open(Counting_Mixer), 1) << SDL_GetError();
    Platform_Audio_Lock();
    Platform_Audio_Unlock();
    SDL_Delay(400);
    Platform_Audio_Close();
    // 400 ms is 4410 samples; a device block or two either way.
    EXPECT_GT(mixed_samples, 2000);
    EXPECT_LT(mixed_samples, 9000);
}

// The device is asked for blocks of 256 samples (23 ms), which the dummy driver gives.
// A callback more than two blocks after the one before is an underrun: the game thread
// holding the audio lock for 300 ms makes at least one, and the device's line (written
// at close when TAVRELO_AUDIO_STATS names a file) counts it.
TEST(SdlAudio, BlocksOf256SamplesAndUnderrunsCounted) {
    std::string stats = testing::TempDir() + "tavrelo_sdl_audio_stats_" + std::to_string(getpid());
    unlink(stats.c_str());
    setenv("TAVRELO_AUDIO_STATS", stats.c_str(), 1);
    last_block = 0;
    ASSERT_EQ(Platform_Audio_Open(Counting_Mixer), 1) << SDL_GetError();
    SDL_Delay(150);
    Platform_Audio_Lock();
    SDL_Delay(300);
    Platform_Audio_Unlock();
    SDL_Delay(150);
    Platform_Audio_Close();
    unsetenv("TAVRELO_AUDIO_STATS");
    EXPECT_EQ(last_block, 256);

    FILE* f = fopen(stats.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[512] = {0};
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    fclose(f);
    unlink(stats.c_str());
    SCOPED_TRACE(line);
    int block = 0, asked = 0;
    unsigned long long callbacks = 0, underruns = 0;
    double seconds = 0, longest = 0;
    ASSERT_EQ(sscanf(line,
                     "audio driver dummy: blocks of %d samples (asked %d), %llu callbacks, %lf s of sound, %llu "
                     "underruns (callbacks more than two blocks after the one before, from the third on), longest "
                     "gap %lf ms",
                     &block, &asked, &callbacks, &seconds, &underruns, &longest),
              6);
    EXPECT_EQ(block, 256);
    EXPECT_EQ(asked, 256);
    EXPECT_GE(callbacks, 5u);
    EXPECT_GE(underruns, 1u);
    EXPECT_GE(longest, 250.0);
}

// Writes 0.3 s of 8-bit mono at 11025 Hz and returns its path.
std::string Write_Tenths_Wav() {
    // One file per process: CTest runs these tests side by side.
    std::string path = testing::TempDir() + "tavrelo_sdl_audio_" + std::to_string(getpid()) + ".wav";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return path;
    const int n = 3308;
    unsigned char header[46] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                18, 0, 0, 0, 1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0,
                                1, 0, 8, 0, 0, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    uint32_t riff = 38 + n;
    memcpy(header + 4, &riff, 4);
    uint32_t data = n;
    memcpy(header + 42, &data, 4);
    fwrite(header, 1, sizeof header, f);
    for (int i = 0; i < n; i++) fputc(i & 1 ? 160 : 96, f);
    fclose(f);
    return path;
}

// Plays the file once and returns how many real milliseconds its status stayed set
// (-1 when it never cleared within 3 s).
int Play_Until_Silent(int id) {
    uint32_t start = SDL_GetTicks();
    if (Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0) != 1) return -1;
    if (Sound_Status(id) != SOUND_STATUS_PLAYING) return -1;
    while (Sound_Status(id) != 0) {
        if (SDL_GetTicks() - start > 3000) return -1;
        Platform_Sleep(1);
    }
    return (int)(SDL_GetTicks() - start);
}

TEST(SdlAudio, OncePlayedSoundEndsWhenItWouldBeHeardToEnd) {
    std::string path = Write_Tenths_Wav();
    ASSERT_EQ(Sound_Open(), 1);
    EXPECT_EQ(sound_device.real, 1);
    int id = Sound_Load_Wav(path.c_str(), 224);
    ASSERT_EQ(id, 0);
    int took = Play_Until_Silent(id);
    EXPECT_GE(took, 200);
    EXPECT_LT(took, 1000);
    EXPECT_EQ(Sound_Close(), 1);
}

// Without any audio device the sound module still opens, on the silent output, and a
// sound's status clears when it would have ended.
TEST(SdlAudio, NoDeviceFallsBackToSilentOutputInRealTime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string path = Write_Tenths_Wav();
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
            if (Sound_Open() != 1) exit(10);
            if (sound_device.real != 0) exit(11);
            int id = Sound_Load_Wav(path.c_str(), 224);
            if (id != 0) exit(12);
            int took = Play_Until_Silent(id);
            if (took < 280 || took > 1000) exit(13);
            Sound_Close();
            exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// ---- The game itself ------------------------------------------------------------------------

// Waits up to ms for the child to end; its exit status, or -1 while it still runs.
int Wait_Child(pid_t pid, int ms) {
    for (int waited = 0; waited <= ms; waited += 10) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(10000);
    }
    return -1;
}

// Closing the terminal, Ctrl+C or the desktop's termination request all end the game
// through its shutdown.
class SdlGame : public testing::TestWithParam<int> {};

TEST_P(SdlGame, StartsShowsTheIntroAndShutsDownCleanlyOnASignal) {
    const int end_signal = GetParam();
    std::string build = TAVRELO_BUILD_DIR;
    std::string game = build + "/tavrelo";
    if (access(game.c_str(), X_OK) != 0) {
        GTEST_SKIP() << game << " is not built yet: it links once game/ provides Game_Init, "
                     << "Game_Frame and Game_Shutdown";
    }
    // A private working directory with the game's assets, so the log is ours alone.
    char dir_template[] = "/tmp/tavrelo-smoke-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    std::string dir = dir_template;
    ASSERT_EQ(symlink((build + "/VEKmesh").c_str(), (dir + "/VEKmesh").c_str()), 0);
    ASSERT_EQ(symlink((build + "/VEKsound").c_str(), (dir + "/VEKsound").c_str()), 0);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(game.c_str(), game.c_str(), (char*)nullptr);
        _exit(121);
    }
    std::string log_path = dir + "/Tavrelo.err";
    int early = -1;
    for (int waited = 0; waited < 30000; waited += 20) {
        if (Read_Whole_File(log_path).find("\nBefore Do_Intro()") != std::string::npos) break;
        early = Wait_Child(pid, 0);
        if (early >= 0) break;
        usleep(20000);
    }
    std::string log = Read_Whole_File(log_path);
    if (early >= 0) {
        if (log.find("Can't open file: ") != std::string::npos) {
            GTEST_SKIP() << "the game gave up its start-up on a missing asset: " << log.substr(log.find("Can't open file: "), 60);
        }
        FAIL() << "the game ended before its intro with status " << early << "; log:\n" << log;
    }
    ASSERT_NE(log.find("\nBefore Do_Intro()"), std::string::npos) << "no intro after 30 s; log:\n" << log;
    // Let the intro run some frames, then ask the way the desktop does (SDL turns the
    // termination signal into its quit event).
    usleep(500000);
    EXPECT_EQ(Wait_Child(pid, 0), -1) << "the game ended by itself inside its intro";
    kill(pid, end_signal);
    int status = Wait_Child(pid, 10000);
    if (status < 0) {
        kill(pid, SIGKILL);
        Wait_Child(pid, 2000);
    }
    EXPECT_EQ(status, 0);
    log = Read_Whole_File(log_path);
    const std::string closing = "\nClosing Error Output File.";
    ASSERT_GE(log.size(), closing.size());
    EXPECT_EQ(log.substr(log.size() - closing.size()), closing) << log;
}

INSTANTIATE_TEST_SUITE_P(EndSignals, SdlGame, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Term" : info.param == SIGINT ? "Int" : "Hangup");
                         });

}  // namespace
