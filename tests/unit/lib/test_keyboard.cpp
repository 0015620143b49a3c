// The push-back stack, the choice prompt, the bottom-line message and the
// timed wait.
#include <gtest/gtest.h>

#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"

namespace {

// Feeds BIOS key words and key scripts to a headless screen and checks what the key functions
// return, how often they beep and what they leave on the screen. Keys come from two places, the
// push-back stack and the keyboard layer, and the fixture empties both before and after each test,
// since a leftover key would be read by the next one. TearDown also detaches the area and clears
// logon_block, so that no pointer into the fixture outlives it.
class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        area.attach();
        screen_init();
        clearkeys();
        kbd_clear();
    }
    void TearDown() override {
        clearkeys();
        kbd_clear();
        area_attach_memory(nullptr);
        logon_block = nullptr;
    }
    TestArea area;
};

TEST_F(Keys, KeyCodesFromBiosWords) {
    // The high byte is the scan code and the low byte the character. 0x1E61 yields 'a' from its
    // low byte 0x61, while a low byte of 0 leaves the key to the scan code.
    kbd_feed(0x1C0D);   // Enter
    kbd_feed(0xE00D);   // keypad Enter
    kbd_feed(0x1900);   // Alt-P
    kbd_feed(0x3D00);   // F3
    kbd_feed(0x1E61);   // a
    EXPECT_EQ(getkey(), KEY_ENTER);
    EXPECT_EQ(getkey(), KEY_ENTER);
    EXPECT_EQ(getkey(), KEY_ALT_P);
    EXPECT_EQ(getkey(), KEY_F3);
    EXPECT_EQ(getkey(), 'a');
}

TEST_F(Keys, PushBackStackOrderAndLimit) {
    // The stack gives back the last key pushed first, so pushstr has to push from the end of the
    // string for 'a' to be read before 'b'.
    pushstr("ab");
    EXPECT_EQ(getkey(), 'a');
    EXPECT_EQ(getkey(), 'b');

    const uint16_t seq[] = {KEY_F1, 'x', KEY_ENTER, 0};
    pushkeys(seq);
    EXPECT_EQ(peekkey(), KEY_F1);
    EXPECT_EQ(getkey(), KEY_F1);
    EXPECT_EQ(getkey(), 'x');
    EXPECT_EQ(getkey(), KEY_ENTER);
    EXPECT_EQ(peekkey(), 0);

    // The last key that fits has i = 50, and 50 % 26 = 24 makes it 'Y'. Seeing it on top
    // afterwards shows that the refused 'Z' overwrote nothing.
    for (int i = 0; i < PUSHBACK_SIZE; i++) EXPECT_EQ(pushkey(uint16_t('A' + i % 26)), 0);
    EXPECT_EQ(pushkey('Z'), 1);   // the 52nd
    EXPECT_EQ(key_stack.top, PUSHBACK_SIZE - 1);
    EXPECT_EQ(peekkey(), 'A' + (PUSHBACK_SIZE - 1) % 26);
    clearkeys();
    EXPECT_EQ(peekkey(), 0);
}

TEST_F(Keys, PushstrOnAFullStackDropsTheRest) {
    for (int i = 0; i < PUSHBACK_SIZE - 1; i++) pushkey('q');
    pushstr("xy");   // only the last character fits: pushed first, read first
    EXPECT_EQ(getkey(), 'y');
    EXPECT_EQ(getkey(), 'q');
}

TEST_F(Keys, GetchoiceAcceptsOnlyItsSet) {
    long before = con_beep_count();
    kbd_feed_script("\"x\" a F1 R \"r\" Enter");
    EXPECT_EQ(getchoice("AR\r", 1), 'A');
    EXPECT_EQ(con_beep_count(), before + 1);   // the x
    EXPECT_EQ(getchoice("AR\r", 1), 'R');
    EXPECT_EQ(con_beep_count(), before + 2);   // F1
    EXPECT_EQ(getchoice("AR\r", 1), 'R');
    EXPECT_EQ(getchoice("AR\r", 1), '\r');

    // F3 has scan code 0x3D and its choice code is 0xBD, the same value with the top bit set, so
    // the key fits into one char of the set.
    const char set[] = {(char)choice_code(KEY_F3), 'y', 0};
    kbd_feed_script("F3 Y y");
    EXPECT_EQ(getchoice(set, 0), 0xBD);
    EXPECT_EQ(getchoice(set, 0), 'y');   // Y refused without upcase
    EXPECT_EQ(con_beep_count(), before + 3);
}

TEST_F(Keys, ShowmsgRestoresTheBottomLine) {
    putstr(24, 0, "bottom line", 1);
    kbd_feed_script("Esc");
    showmsg("Message");
    EXPECT_EQ(vid_text_row(24).substr(0, 11), "bottom line");
    EXPECT_EQ(screen.win_depth, -1);
}

TEST_F(Keys, WaitsecsZeroDrainsWaitingKeys) {
    kbd_feed_script("\"abc\" F1");
    waitsecs(0);
    EXPECT_EQ(keywaiting(), 0);
    kbd_feed('z');
    EXPECT_EQ(keywaiting(), 1);
}

}  // namespace
