// The print preview's viewer: the first page's top left, scrolling to the
// right edge of a wide page and to the bottom, on to the next page and
// back, bold print bright, F3 and Esc leaving, and a print that made no page.
#include "formprt/preview.h"
#include "lib/keys.h"
#include "platform/keyboard.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

class Preview : public FormprtTest {
  protected:
    // Two pages: the first 100 columns wide and 30 lines long.
    JvJob job() {
        // Condensed, so that 100 columns fit on the sheet.
        std::string bytes = "\x0fTOP-LEFT" + std::string(83, ' ') + "RIGHT-END\r\n";
        for (int i = 1; i < 29; i++) bytes += "line " + std::to_string(i + 1) + "\r\n";
        bytes += "BOTTOM \x1b" "Ebold\x1b" "F\fPAGE TWO";
        JvJob j;
        jv_layout((const uint8_t*)bytes.data(), bytes.size(), JV_LETTER, &j);
        return j;
    }
    // The screen when the viewer waits after `keys`.
    void after(const char* keys) {
        const JvJob j = job();
        kbd_feed_script(keys);
        until_keys_out([&] { preview_pages(j); });
    }
    static uint8_t attr(int r, int c) { return video.cells[(r * 80 + c) * 2 + 1]; }
};

TEST_F(Preview, ScrollsOverWidePagesAndOnToTheNext) {
    struct Case {
        const char* keys;
        int row;
        std::string text;  // the row, trailing blanks cut
        std::string status;
    } cases[] = {
        {"", 0, "TOP-LEFT", " Page 1 of 2   Lines 1-24 of 30   Columns 1-80 of 100"},
        {"Right", 0, "OP-LEFT", " Page 1 of 2   Lines 1-24 of 30   Columns 2-81 of 100"},
        {"Ctrl-Right", 0, std::string(71, ' ') + "RIGHT-END",
         " Page 1 of 2   Lines 1-24 of 30   Columns 21-100 of 100"},
        {"Ctrl-Right Right Ctrl-Left Ctrl-Left", 0, "TOP-LEFT",
         " Page 1 of 2   Lines 1-24 of 30   Columns 1-80 of 100"},
        {"Down", 0, "line 2", " Page 1 of 2   Lines 2-25 of 30   Columns 1-80 of 100"},
        {"End", 23, "BOTTOM bold", " Page 1 of 2   Lines 7-30 of 30   Columns 1-80 of 100"},
        {"PgDn", 23, "BOTTOM bold", " Page 1 of 2   Lines 7-30 of 30   Columns 1-80 of 100"},
        {"PgDn PgDn", 0, "PAGE TWO", " Page 2 of 2   Lines 1-1 of 1   Columns 1-8 of 8"},
        {"PgDn PgDn PgUp", 23, "BOTTOM bold", " Page 1 of 2   Lines 7-30 of 30   Columns 1-80 of 100"},
        {"Ctrl-End Ctrl-Home", 0, "TOP-LEFT", " Page 1 of 2   Lines 1-24 of 30   Columns 1-80 of 100"},
        {"Ctrl-PgDn Up Left", 0, "PAGE TWO", " Page 2 of 2   Lines 1-1 of 1   Columns 1-8 of 8"},
        {"End Home", 0, "TOP-LEFT", " Page 1 of 2   Lines 1-24 of 30   Columns 1-80 of 100"},
    };
    for (const Case& c : cases) {
        after(c.keys);
        EXPECT_EQ(row(c.row), c.text) << c.keys;
        EXPECT_EQ(row(24).substr(0, c.status.size() + 1), c.status + " ") << c.keys;
        EXPECT_EQ(row(24).substr(67), "F3 Esc: back") << c.keys;
    }
    // Bold print shows bright: "bold" after "BOTTOM " on the last line.
    after("End");
    EXPECT_NE(attr(23, 7), attr(23, 0));
    EXPECT_EQ(attr(23, 7), attr(23, 10));
}

TEST_F(Preview, F3OrEscLeavesAndAnEmptyPrintSaysSo) {
    const JvJob j = job();
    for (const char* keys : {"F3", "PgDn Esc"}) {
        kbd_feed_script(keys);
        int key = preview_pages(j);
        EXPECT_EQ(key, keys[0] == 'F' ? KEY_F3 : KEY_ESC);
    }
    kbd_feed_script("x");  // a key the viewer does not know beeps and waits on
    until_keys_out([&] { preview_pages(j); });
    EXPECT_EQ(row(0), "TOP-LEFT");
    kbd_feed_script("Enter");
    EXPECT_EQ(preview_pages(JvJob{}), KEY_ESC);
    EXPECT_STREQ(err_msgx, "INFORMATIONAL: The print made no page: there is nothing to show.");
}

}  // namespace
