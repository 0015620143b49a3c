// The video buffer's terminal output: CP437 text, colours, the frame
// difference encoding and whole presents, checked byte for byte where the
// exact bytes matter and, for random frames, by replaying the output on a
// small model of a terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/frame_encode.h"
#include "platform/video.h"
#include "tests/support/vt_emulator.h"

namespace {

// --- code page 437 ------------------------------------------------------

TEST(Cp437, BoxCharactersAndSpecials) {
    const struct {
        uint8_t ch;
        const char* utf8;
        const char* ascii;
    } cases[] = {
        {218, "┌", "+"}, {196, "─", "-"}, {191, "┐", "+"}, {192, "└", "+"}, {217, "┘", "+"},
        {179, "│", "|"}, {195, "├", "+"}, {180, "┤", "+"}, {194, "┬", "+"}, {193, "┴", "+"},
        {205, "═", "="}, {186, "║", "|"}, {201, "╔", "+"}, {219, "█", "#"}, {176, "░", ":"},
        {0x00, " ", " "}, {0x10, "►", ">"}, {0x1A, "→", ">"}, {0x7F, "⌂", "^"},
        {0x82, "é", "e"}, {0x9B, "¢", "c"}, {0xE1, "ß", "B"}, {0xF8, "°", "o"},
        {0xFF, "\xC2\xA0", " "}, {'A', "A", "A"}, {'~', "~", "~"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(vid_cp437(c.ch, true), c.utf8) << int(c.ch);
        EXPECT_STREQ(vid_cp437(c.ch, false), c.ascii) << int(c.ch);
    }
}

TEST(Cp437, EveryByteIsPrintableAndTheUpperHalfReadsBack) {
    for (int ch = 0; ch < 256; ch++) {
        for (bool utf8 : {true, false}) {
            const char* s = vid_cp437((uint8_t)ch, utf8);
            ASSERT_GT(std::strlen(s), 0u) << ch;
            for (const char* p = s; *p; p++) {
                uint8_t b = (uint8_t)*p;
                EXPECT_FALSE(b < 0x20 || b == 0x7F) << "control byte for " << ch;
                if (!utf8) {
                    EXPECT_LT(b, 0x80) << ch;
                }
            }
        }
        // What the screen shows for the upper half is what typing it gives.
        if (ch >= 0x80) {
            const char* s = vid_cp437((uint8_t)ch, true);
            size_t used;
            EXPECT_EQ(cp437_from_utf8((const uint8_t*)s, std::strlen(s), &used), ch);
            EXPECT_EQ(used, std::strlen(s));
        }
    }
}

// --- colours ------------------------------------------------------------

TEST(Sgr, DosColourOrderBrightAndBlinkBit) {
    const struct {
        uint8_t attr;
        const char* sgr;
    } cases[] = {
        {0x07, "\x1b[0;37;40m"},    // light grey on black
        {0x01, "\x1b[0;34;40m"},    // DOS 1 blue is ANSI 4
        {0x04, "\x1b[0;31;40m"},    // DOS 4 red is ANSI 1
        {0x03, "\x1b[0;36;40m"},    // cyan
        {0x06, "\x1b[0;33;40m"},    // brown
        {0x1F, "\x1b[0;97;44m"},    // bright white on blue
        {0x0C, "\x1b[0;91;40m"},    // bright red
        {0x09, "\x1b[0;94;40m"},    // bright blue
        {0x70, "\x1b[0;30;47m"},    // black on grey
        {0x4E, "\x1b[0;93;41m"},    // yellow on red
        {0x80, "\x1b[0;30;100m"},   // bit 7: bright background
        {0xC7, "\x1b[0;37;101m"},
        {0xF0, "\x1b[0;30;107m"},
    };
    for (const auto& c : cases) EXPECT_EQ(vid_sgr(c.attr), c.sgr) << std::hex << int(c.attr);
}

// --- frame encoding -----------------------------------------------------

struct Frame {
    uint8_t cells[VID_BYTES];
    Frame() { fill(' ', 0x07); }
    void fill(uint8_t ch, uint8_t attr) {
        for (int i = 0; i < VID_ROWS * VID_COLS; i++) {
            cells[i * 2] = ch;
            cells[i * 2 + 1] = attr;
        }
    }
    void put(int row, int col, const char* text, uint8_t attr = 0x07) {
        for (; *text; text++, col++) {
            cells[(row * VID_COLS + col) * 2] = (uint8_t)*text;
            cells[(row * VID_COLS + col) * 2 + 1] = attr;
        }
    }
};

TEST(FrameDiff, OnlyChangedCellsAreWritten) {
    Frame a, b;
    EXPECT_EQ(vid_encode_diff(a.cells, b.cells, true), "");

    b.put(10, 40, "X");
    EXPECT_EQ(vid_encode_diff(a.cells, b.cells, true), "\x1b[11;41H\x1b[0;37;40mX");

    Frame run = a;
    run.put(3, 10, "HELLO");
    EXPECT_EQ(vid_encode_diff(a.cells, run.cells, true), "\x1b[4;11H\x1b[0;37;40mHELLO");
}

TEST(FrameDiff, ShortGapsAreRewrittenLongOnesSkipped) {
    Frame a, b;
    a.put(2, 0, "abcdefghij");
    b = a;
    b.put(2, 2, "C");
    b.put(2, 5, "F");   // "de" between: cheaper to write than to move over
    EXPECT_EQ(vid_encode_diff(a.cells, b.cells, true), "\x1b[3;3H\x1b[0;37;40mCdeF");

    Frame c = a;
    c.put(2, 2, "C");
    c.put(2, 40, "Z");   // far: a relative move
    EXPECT_EQ(vid_encode_diff(a.cells, c.cells, true), "\x1b[3;3H\x1b[0;37;40mC\x1b[37CZ");

    Frame d = a;
    d.put(5, 79, "R");
    d.put(6, 0, "L");    // across the line end: CR LF
    EXPECT_EQ(vid_encode_diff(a.cells, d.cells, true), "\x1b[6;80H\x1b[0;37;40mR\r\nL");
}

TEST(FrameDiff, SgrOnlyWhereTheAttributeChanges) {
    Frame a, b;
    b.put(0, 0, "A", 0x07);
    b.put(0, 1, "B", 0x0F);   // brighter foreground only
    b.put(0, 2, "C", 0x1F);   // then the background only
    b.put(0, 3, "D", 0x1F);
    b.put(0, 4, "E", 0x07);   // both back
    EXPECT_EQ(vid_encode_diff(a.cells, b.cells, true),
              "\x1b[H\x1b[0;37;40mA\x1b[97mB\x1b[44mCD\x1b[37;40mE");
}

TEST(FrameDiff, FullRepaintOfABlankScreen) {
    Frame a;
    std::string out = vid_encode_diff(nullptr, a.cells, true);
    // Home, one SGR, 25 rows of blanks joined by CR LF.
    EXPECT_EQ(out.size(), 3 + 10 + 2000 + 24 * 2u);
    EXPECT_EQ(out.substr(0, 13), "\x1b[H\x1b[0;37;40m");
}

TEST(FrameDiff, RandomEditsReplayToTheSameScreen) {
    std::mt19937 rng(437);
    Frame cur;
    FrameState st;
    VtEmulator term;
    VideoState v{};
    std::string out;
    for (int step = 0; step < 200; step++) {
        // A burst of edits: single cells, runs, attribute-only changes.
        int edits = 1 + (int)(rng() % 12);
        for (int e = 0; e < edits; e++) {
            int r = (int)(rng() % VID_ROWS), c = (int)(rng() % VID_COLS);
            int len = 1 + (int)(rng() % 10);
            uint8_t attr = (uint8_t)(rng() % 4 == 0 ? rng() : 0x1F);
            for (int k = 0; k < len && c + k < VID_COLS; k++) {
                uint8_t* cell = cur.cells + (r * VID_COLS + c + k) * 2;
                if (rng() % 3) cell[0] = (uint8_t)(rng() % 256);
                cell[1] = attr;
            }
        }
        std::memcpy(v.cells, cur.cells, VID_BYTES);
        v.cur_row = (uint8_t)(rng() % VID_ROWS);
        v.cur_col = (uint8_t)(rng() % VID_COLS);
        v.shape_start = rng() % 2 ? 6 : 0;
        v.shape_end = 7;
        out.clear();
        frame_present(&out, &st, v);
        term.feed(out);
        ASSERT_EQ(vt_mismatch(term, cur.cells), "") << "step " << step;
        ASSERT_EQ(term.row, v.cur_row);
        ASSERT_EQ(term.col, v.cur_col);
    }
}

// --- whole presents: the cursor -----------------------------------------

TEST(Present, CursorShapeAndVisibility) {
    FrameState st;
    VideoState v{};
    Frame blank;
    std::memcpy(v.cells, blank.cells, VID_BYTES);
    v.shape_start = 6, v.shape_end = 7, v.cur_row = 4, v.cur_col = 9;
    std::string out;
    frame_present(&out, &st, v);
    EXPECT_NE(out.find("\x1b[5;10H\x1b[3 q\x1b[?25h"), std::string::npos);

    out.clear();
    frame_present(&out, &st, v);
    EXPECT_EQ(out, "");   // nothing changed, nothing written

    v.shape_start = 0;    // (0,7): block
    out.clear();
    frame_present(&out, &st, v);
    EXPECT_EQ(out, "\x1b[1 q");

    v.shape_start = 15, v.shape_end = 0;   // (15,0): hidden
    out.clear();
    frame_present(&out, &st, v);
    EXPECT_EQ(out, "\x1b[?25l");

    v.shape_start = 6, v.shape_end = 7;
    v.cur_row = 25;       // off the screen hides it too
    out.clear();
    frame_present(&out, &st, v);
    EXPECT_EQ(out, "");

    v.cur_row = 4, v.cur_col = 12;
    st.linux_console = true;
    st.cursor_block = -1;
    out.clear();
    frame_present(&out, &st, v);
    EXPECT_EQ(out, "\x1b[3C\x1b[?2c\x1b[?25h");
}

TEST(Present, OneChangedCellCostsAMoveTheCellAndTheWayBack) {
    FrameState st;
    VideoState v{};
    Frame page;
    page.put(10, 20, "Borrower:", 0x1F);
    std::memcpy(v.cells, page.cells, VID_BYTES);
    v.shape_start = 6, v.shape_end = 7, v.cur_row = 10, v.cur_col = 30;
    std::string out;
    frame_present(&out, &st, v);

    // Typing at the cursor: the cell, in its colours, and nothing else.
    uint8_t* cell = v.cells + (10 * VID_COLS + 30) * 2;
    cell[0] = 'J', cell[1] = 0x1F;
    v.cur_col = 31;
    out.clear();
    frame_present(&out, &st, v);
    EXPECT_EQ(out, "\x1b[44mJ");   // the blanks before left the pen in its foreground

    // A cell elsewhere in the same colours: there, the cell, and back.
    cell = v.cells + (20 * VID_COLS + 5) * 2;
    cell[0] = 'Z', cell[1] = 0x1F;
    out.clear();
    frame_present(&out, &st, v);
    EXPECT_EQ(out, "\x1b[21;6HZ\x1b[11;32H");
}

// --- the BIOS scroll service --------------------------------------------

class Scroll : public ::testing::Test {
protected:
    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        for (int r = 0; r < VID_ROWS; r++)
            for (int c = 0; c < VID_COLS; c++) vid_cell(r, c)[0] = uint8_t('A' + r);
    }
    static char at(int r, int c) { return (char)vid_cell(r, c)[0]; }
};

TEST_F(Scroll, UpDownAndClear) {
    vid_scroll(2, 10, 5, 20, 1, 0x30);
    EXPECT_EQ(at(2, 10), 'D');
    EXPECT_EQ(at(4, 20), 'F');
    EXPECT_EQ(at(5, 15), ' ');
    EXPECT_EQ(vid_cell(5, 15)[1], 0x30);
    EXPECT_EQ(at(2, 9), 'C');    // outside the rectangle: untouched
    EXPECT_EQ(at(2, 21), 'C');
    EXPECT_EQ(at(6, 15), 'G');

    vid_scroll(10, 0, 12, 79, -2, 0x07);
    EXPECT_EQ(at(10, 0), ' ');
    EXPECT_EQ(at(11, 79), ' ');
    EXPECT_EQ(at(12, 5), 'K');

    vid_scroll(20, 0, 21, 3, 0, 0x4F);   // 0 lines: clear
    EXPECT_EQ(at(20, 0), ' ');
    EXPECT_EQ(at(21, 3), ' ');
    EXPECT_EQ(vid_cell(21, 3)[1], 0x4F);
    EXPECT_EQ(at(21, 4), 'V');

    vid_scroll(0, 0, 1, 1, 5, 0x07);     // more lines than rows: clear
    EXPECT_EQ(at(0, 0), ' ');
    EXPECT_EQ(at(1, 1), ' ');
}

TEST_F(Scroll, TextRowsAreUtf8) {
    vid_cell(0, 0)[0] = 0xC9;   // ╔
    vid_cell(0, 1)[0] = 0xCD;   // ═
    EXPECT_EQ(vid_text_row(0).substr(0, 7), "╔═A");
    EXPECT_EQ(vid_text_screen().size(), 25 * 81u + 4);   // two 3-byte glyphs
}

}  // namespace
