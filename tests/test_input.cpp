// Keyboard input on the headless backend: the device's lifetime, what a poll does
// without a device, after a failed read, and with a scripted keyboard.
#include <gtest/gtest.h>
#include <string.h>

#include "input/input.h"
#include "platform/headless/headless.h"

namespace {

// Poll n of the script: Left Alt held over polls 0-2, Up (an E0 key) on poll 1, Pause
// on poll 2, nothing on poll 3, then the script ends.
int Script(int poll, unsigned char state[256]) {
    if (poll > 3) return 0;
    memset(state, 0, 256);
    if (poll <= 2) state[KEY_LALT] = 0x80;
    if (poll == 1) state[KEY_UP] = 0x80;
    if (poll == 2) state[KEY_PAUSE] = 0x80;
    return 1;
}

class InputTest : public testing::Test {
protected:
    void SetUp() override {
        Headless_Reset();
        // The handles outlive a release; each case starts from a process that has none.
        input_object = nullptr;
        keyboard_device = nullptr;
        memset(key_state, 0x55, sizeof key_state);
    }
    int Down_Count() {
        int n = 0;
        for (int i = 0; i < 256; i++) n += key_state[i] != 0;
        return n;
    }
};

TEST_F(InputTest, WithoutADevicePollsReadNoKeys) {
    // Never opened; opened without an input object; the platform has no keyboard.
    for (int variant = 0; variant < 3; variant++) {
        SCOPED_TRACE(variant);
        SetUp();
        if (variant == 1) {
            EXPECT_EQ(Keyboard_Open(), 0);
        }
        if (variant == 2) {
            Headless_Fail(HEADLESS_FAIL_KEYBOARD_OPEN, 0, 1);
            EXPECT_EQ(Input_Create(), 1);
            EXPECT_EQ(Keyboard_Open(), 0);
        }
        EXPECT_EQ(Keyboard_Poll(), 0);
        EXPECT_EQ(Down_Count(), 0);
        EXPECT_EQ(Headless_Keyboard_Reads(), 0);
    }
}

TEST_F(InputTest, PollsFollowTheKeyboard) {
    Headless_Set_Key_Source(Script);
    ASSERT_EQ(Input_Create(), 1);
    ASSERT_EQ(Keyboard_Open(), 1);

    ASSERT_EQ(Keyboard_Poll(), 1);
    EXPECT_NE(key_state[KEY_LALT], 0);
    EXPECT_EQ(Down_Count(), 1);

    ASSERT_EQ(Keyboard_Poll(), 1);   // held across polls; arrows are ordinary entries
    EXPECT_NE(key_state[KEY_LALT], 0);
    EXPECT_NE(key_state[KEY_UP], 0);
    EXPECT_EQ(Down_Count(), 2);

    ASSERT_EQ(Keyboard_Poll(), 1);
    EXPECT_EQ(key_state[KEY_UP], 0);
    EXPECT_NE(key_state[KEY_PAUSE], 0);
    EXPECT_EQ(Down_Count(), 2);

    ASSERT_EQ(Keyboard_Poll(), 1);
    EXPECT_EQ(Down_Count(), 0);
    EXPECT_EQ(Keyboard_Close(), 1);
    EXPECT_EQ(Input_Release(), 1);
}

TEST_F(InputTest, FailedPollKeepsThePreviousSnapshot) {
    Headless_Set_Key_Source(Script);
    Headless_Fail(HEADLESS_FAIL_KEYBOARD_READ, 1, 1);
    Input_Create();
    ASSERT_EQ(Keyboard_Open(), 1);
    ASSERT_EQ(Keyboard_Poll(), 1);
    unsigned char before[256];
    memcpy(before, key_state, 256);
    EXPECT_EQ(Keyboard_Poll(), 0);   // poll 1 fails: Up is never seen
    EXPECT_EQ(memcmp(before, key_state, 256), 0);
    EXPECT_EQ(Keyboard_Poll(), 1);   // the next poll simply tries again
    EXPECT_NE(key_state[KEY_PAUSE], 0);
}

}  // namespace
