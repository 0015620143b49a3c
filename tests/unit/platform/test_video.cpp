// The video buffer's terminal output: CP437 text, colours, the frame
// difference encoding and whole presents, checked byte for byte where the
// exact bytes matter and, for random frames, by replaying the output on a
// small model of a terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/frame_encode.h"
#include "platform/video.h"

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

uint32_t decode_utf8(const char* s, size_t* len) {
    uint8_t b = (uint8_t)s[0];
    *len = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
    if (*len == 1) return b;
    uint32_t cp = b & (*len == 2 ? 0x1F : 0x0F);
    for (size_t k = 1; k < *len; k++) cp = (cp << 6) | (s[k] & 0x3F);
    return cp;
}

// A model terminal: enough of what terminals do with the bytes the encoder
// writes.  It refuses anything else, so an encoder that strays fails here.
struct ModelTerminal {
    uint32_t glyph[VID_ROWS][VID_COLS];
    int fg[VID_ROWS][VID_COLS], bg[VID_ROWS][VID_COLS];
    int row = 0, col = 0, cur_fg = 39, cur_bg = 49;
    bool wrap = false;   // the last column was written
    bool cursor_on = true;
    int cursor_style = -1;
    std::string error;

    ModelTerminal() {
        for (int r = 0; r < VID_ROWS; r++)
            for (int c = 0; c < VID_COLS; c++) glyph[r][c] = 0, fg[r][c] = bg[r][c] = 0;
    }
    void sgr(int p) {
        if (p == 0) cur_fg = 39, cur_bg = 49;
        else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) cur_fg = p;
        else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) cur_bg = p;
        else error = "SGR " + std::to_string(p);
    }
    void feed(const std::string& s) {
        size_t i = 0;
        while (i < s.size() && error.empty()) {
            uint8_t b = (uint8_t)s[i];
            if (b == '\r') {
                col = 0, wrap = false, i++;
            } else if (b == '\n') {
                if (++row >= VID_ROWS) error = "scrolled";
                wrap = false, i++;
            } else if (b == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
                size_t j = i + 2;
                std::string par;
                while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';' ||
                                        s[j] == '?' || s[j] == ' '))
                    par += s[j++];
                if (j >= s.size()) {
                    error = "cut sequence";
                    return;
                }
                csi(par, s[j]);
                i = j + 1;
            } else if (b >= 0x20 && b != 0x7F) {
                size_t used;
                uint32_t cp = decode_utf8(s.data() + i, &used);
                if (wrap) error = "wrapped to the next line";
                glyph[row][col] = cp, fg[row][col] = cur_fg, bg[row][col] = cur_bg;
                if (col == VID_COLS - 1) wrap = true;
                else col++;
                i += used;
            } else {
                error = "control byte " + std::to_string(b);
            }
        }
    }
    void csi(const std::string& par, char fin) {
        std::vector<int> p;
        std::string cur;
        bool priv = !par.empty() && par[0] == '?';
        for (char ch : par.substr(priv ? 1 : 0) + ";") {
            if (ch == ';') p.push_back(cur.empty() ? -1 : std::stoi(cur)), cur.clear();
            else if (ch != ' ') cur += ch;
        }
        auto arg = [&](size_t k, int def) { return k < p.size() && p[k] >= 0 ? p[k] : def; };
        wrap = false;
        if (priv && fin == 'h' && arg(0, 0) == 25) cursor_on = true;
        else if (priv && fin == 'l' && arg(0, 0) == 25) cursor_on = false;
        else if (fin == 'q') cursor_style = arg(0, 0);
        else if (fin == 'H') row = arg(0, 1) - 1, col = arg(1, 1) - 1;
        else if (fin == 'C') col += arg(0, 1);
        else if (fin == 'D') col -= arg(0, 1);
        else if (fin == 'm') for (size_t k = 0; k < p.size(); k++) sgr(arg(k, 0));
        else error = std::string("CSI ") + par + fin;
        if (row < 0 || row >= VID_ROWS || col < 0 || col >= VID_COLS) error = "moved off";
    }
};

// DOS colour numbers to ANSI, written out rather than computed.
const int ANSI_OF_DOS[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void expect_shows(const ModelTerminal& t, const uint8_t* cells) {
    ASSERT_EQ(t.error, "");
    for (int r = 0; r < VID_ROWS; r++)
        for (int c = 0; c < VID_COLS; c++) {
            const uint8_t* cell = cells + (r * VID_COLS + c) * 2;
            size_t len;
            ASSERT_EQ(t.glyph[r][c], decode_utf8(vid_cp437(cell[0], true), &len)) << r << "," << c;
            int a = cell[1];
            int fg = (a & 8 ? 90 : 30) + ANSI_OF_DOS[a & 7];
            int bg = (a & 0x80 ? 100 : 40) + ANSI_OF_DOS[(a >> 4) & 7];
            ASSERT_EQ(t.fg[r][c], fg) << r << "," << c;
            ASSERT_EQ(t.bg[r][c], bg) << r << "," << c;
        }
}

TEST(FrameDiff, RandomEditsReplayToTheSameScreen) {
    std::mt19937 rng(437);
    Frame cur;
    FrameState st;
    ModelTerminal term;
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
        expect_shows(term, cur.cells);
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
    EXPECT_EQ(out, "\x1b[97;44mJ");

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
