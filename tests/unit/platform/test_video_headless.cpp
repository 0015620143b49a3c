// Headless runs: the screen log written each time a key is awaited, key
// scripts from a file, and the end of the keys (which must never hang).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace {

// Carries the stop message out of the keyboard code as an exception, so a test can catch the end
// of a run and compare its text.
struct Stopped {
    std::string message;
};
// Throwing leaves kbd_read or kbd_feed_script at once, so control returns to the test's catch
// block.
void throwing_stop(const char* message) { throw Stopped{message}; }

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        kbd_clear();
        kbd_set_stop_handler(throwing_stop);
        // mkdtemp replaces the six X's in place, so dir holds the real name afterwards.
        dir = testing::TempDir() + "headless_XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
    }
    void TearDown() override {
        // The environment outlives a test within the process; a variable left set would reach the
        // next hl_start_from_env.
        unsetenv("KWELL_SCREEN_LOG");
        unsetenv("KWELL_KEYS");
        hl_reset();
        kbd_clear();
        kbd_set_stop_handler(nullptr);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    static std::string read_file(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Sets characters only and keeps each cell's attribute. The text must fit in its row, as col
    // is not checked.
    static void put(int row, int col, const char* text) {
        for (; *text; text++) vid_cell(row, col++)[0] = (uint8_t)*text;
    }
    std::string dir;
};

TEST_F(Headless, ScreenLogAndKeyScriptFromTheEnvironment) {
    std::string log = dir + "/screens.log", keys = dir + "/keys";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // hl_start_from_env. It holds four keys: h, i, Alt-P and Enter.
    std::ofstream(keys) << "\"hi\" Alt-P\nEnter\n";
    setenv("KWELL_SCREEN_LOG", log.c_str(), 1);
    setenv("KWELL_KEYS", keys.c_str(), 1);
    hl_start_from_env();

    put(0, 0, "FIRST");
    vid_cell(0, 5)[0] = 0xC4;   // ─
    put(24, 70, "end");
    vid_set_cursor(3, 7);
    // The high byte is the scan code and the low byte the character: 0x23 and 0x68 for h. Alt-P
    // below has no character, hence 0x1900.
    EXPECT_EQ(kbd_read(), 0x2368);   // h
    // Six letters also cover the line glyph in column 5, so screen 2 starts with SECOND alone.
    put(0, 0, "SECOND");
    vid_set_shape(15, 0);
    EXPECT_EQ(kbd_read(), 0x1769);   // i
    EXPECT_EQ(kbd_read(), 0x1900);
    EXPECT_EQ(kbd_read(), 0x1C0D);
    try {
        kbd_read();
        FAIL() << "the script ran out without ending the run";
    } catch (const Stopped& s) {
        EXPECT_EQ(s.message, "key script exhausted");
    }

    std::string text = read_file(log);
    std::string prog = program_invocation_short_name;
    std::string first = "----- screen 1 (" + prog + ") cursor 3,7 -----\nFIRST─\n";
    EXPECT_EQ(text.substr(0, first.size()), first);
    // Blank rows are empty lines; trailing blanks are gone.
    EXPECT_NE(text.find("\n\n\n"), std::string::npos);
    EXPECT_NE(text.find(std::string(70, ' ') + "end\n----- screen 2 (" + prog +
                        ") cursor 3,7 hidden -----\nSECOND\n"),
              std::string::npos);
    EXPECT_NE(text.find("----- screen 5 "), std::string::npos);   // the failed read too
    // Five reads, each logging one header and 25 rows: 130 line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 * 26);

    // A later program on the same log goes on counting.
    hl_reset();
    // Without the script, the one key fed below is all there is to read, while the log variable
    // stays set.
    unsetenv("KWELL_KEYS");
    hl_start_from_env();
    kbd_feed(0x011B);
    kbd_read();
    EXPECT_NE(read_file(log).find("----- screen 6 "), std::string::npos);
}

TEST_F(Headless, EmptyQueueEndsTheRunAndBadScriptsNameTheToken) {
    try {
        kbd_read();
        FAIL();
    } catch (const Stopped& s) {
        EXPECT_EQ(s.message, "key script exhausted");
    }
    try {
        // Enter is valid and comes first, yet must not stay queued when the later token fails.
        kbd_feed_script("Enter Alt-Q9");
        FAIL();
    } catch (const Stopped& s) {
        EXPECT_EQ(s.message, "key script: unknown key \"Alt-Q9\"");
    }
    EXPECT_EQ(kbd_waiting(), 0);   // nothing was queued from the broken script
    kbd_feed_script("F1");
    EXPECT_EQ(kbd_waiting(), 1);
    // Waiting reports the key without taking it; the read below still gets it.
    EXPECT_EQ(kbd_wait(0), 1);
    EXPECT_EQ(kbd_read(), 0x3B00);
}

TEST_F(Headless, FreshScreenAndBiosState) {
    put(5, 5, "x");
    vid_set_cursor(9, 9);
    vid_set_shape(0, 7);
    vid_set_border(4);
    vid_init_backend(VID_HEADLESS);
    EXPECT_EQ(vid_cell(5, 5)[0], ' ');
    EXPECT_EQ(vid_cell(5, 5)[1], 0x07);
    int r, c;
    vid_get_cursor(&r, &c);
    // Zero only if row and column are both 0; the old position would give 909.
    EXPECT_EQ(r * 100 + c, 0);
    EXPECT_EQ(video.shape_start, 6);
    EXPECT_EQ(video.shape_end, 7);
    EXPECT_EQ(video.mode, 3);
    EXPECT_EQ(video.columns, 80);
    EXPECT_EQ(video.segment, VID_SEG_COLOUR);
}

}  // namespace
