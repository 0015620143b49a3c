// The job interpreter: where characters land (lines, returns, tabs, wraps,
// pages), what the pitch, spacing and weight sequences of both kinds of
// printer do to them, overstrikes, and that every other control sequence
// disappears with its parameters and data, however the bytes are cut up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobview/layout.h"

namespace {

constexpr int U = JV_UNITS_PER_INCH;

JvJob lay(const std::string& bytes, JvPaper paper = JV_LETTER) {
    JvJob job;
    EXPECT_EQ(jv_layout((const uint8_t*)bytes.data(), bytes.size(), paper, &job), JV_OK);
    return job;
}

// The text view of a page, one string a line, trailing blanks cut.
std::vector<std::string> lines(const JvPage& page) {
    JvTextPage t;
    jv_text_page(page, &t);
    std::vector<std::string> out;
    for (int r = 0; r < t.rows; r++) {
        std::string s((const char*)&t.chars[(size_t)r * t.cols], (size_t)t.cols);
        s.erase(s.find_last_not_of(' ') + 1);
        out.push_back(s);
    }
    return out;
}

// Everything printed, page by page, lines joined by "|" and pages by "#".
std::string shown(const JvJob& job) {
    std::string s;
    for (size_t p = 0; p < job.pages.size(); p++) {
        if (p) s += '#';
        std::vector<std::string> ls = lines(job.pages[p]);
        for (size_t i = 0; i < ls.size(); i++) s += (i ? "|" : "") + ls[i];
    }
    return s;
}

const JvGlyph& first(const JvJob& job, char ch) {
    for (const JvPage& p : job.pages)
        for (const JvGlyph& g : p.glyphs)
            if (g.ch == (uint8_t)ch) return g;
    static JvGlyph none{};
    ADD_FAILURE() << "no " << ch;
    return none;
}

std::string esc(const std::string& s) { return "\x1b" + s; }

TEST(JobLayout, LinesReturnsTabsAndBackspaces) {
    JvJob job = lay("AB\r\nCD\r\n\r\n\tE\rF\bG\b\bH");
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(lines(job.pages[0]), (std::vector<std::string>{"AB", "CD", "", "F       E"}));
    // Pica and six lines an inch from the printable corner.
    const JvGlyph& d = first(job, 'D');
    EXPECT_EQ(d.x, JV_MARGIN + U / 10);
    EXPECT_EQ(d.y, JV_MARGIN + U / 6);
    EXPECT_EQ(d.row, 1);
    EXPECT_EQ(d.col, 1);
    // F, G and H were struck over each other at column 0; E stands at the tab.
    EXPECT_EQ(first(job, 'E').col, 8);
    EXPECT_EQ(first(job, 'H').x, JV_MARGIN);
    // A bare line feed returns the carriage too; a backspace at the margin stays.
    EXPECT_EQ(shown(lay("ab\n  d\b\b\bX")), "ab|X d");
}

TEST(JobLayout, PitchSequencesOfBothPrinters) {
    struct Case {
        std::string set;
        int advance;
    } cases[] = {
        {"", U / 10},
        {esc("M"), U / 12},
        {esc("g"), U / 15},
        {"\x0f", U * 7 / 120},                // condensed pica: 17.14
        {esc("M") + "\x0f", U / 20},          // condensed elite: 20
        {"\x0f\x12", U / 10},                 // DC2 ends condensed
        {esc("\x0f"), U * 7 / 120},
        {esc("!") + "\x05", U / 20},          // master select: elite, condensed
        {esc("M") + esc("P"), U / 10},
        {esc("(s12H"), U / 12},
        {esc("(s16.67H"), 518},
        {esc("&k2S"), 518},
        {esc("&k4S"), U / 12},
        {esc("&k6H"), U / 20},                // 6/120 inch a character
        {esc("(s0p12h0s0b4099T"), U / 12},    // combined
        {esc("(s999H"), U / 40},              // beyond reason: the finest pitch
        {esc("M") + esc("@"), U / 10},        // reset
    };
    for (const Case& c : cases) {
        JvJob job = lay(c.set + "AB");
        EXPECT_EQ(first(job, 'B').x - first(job, 'A').x, c.advance) << shown(job);
        EXPECT_EQ(first(job, 'A').advance, c.advance);
    }
    // A pitch change in the middle of a line moves what follows, not what
    // came before; a backspace goes back one character of the new pitch.
    JvJob job = lay("AB" + esc("M") + "CD\bE");
    EXPECT_EQ(first(job, 'C').x, JV_MARGIN + 2 * U / 10);
    EXPECT_EQ(first(job, 'E').x, JV_MARGIN + 2 * U / 10 + U / 12);
}

TEST(JobLayout, SpacingSequencesOfBothPrinters) {
    struct Case {
        std::string set;
        int spacing;
    } cases[] = {
        {"", U / 6},
        {esc("0"), U / 8},
        {esc("0") + esc("2"), U / 6},
        {esc("1"), U * 7 / 72},
        {esc("3") + "\x1e", 30 * U / 216},
        {esc("A") + "\x0c", 12 * U / 72},
        {esc("&l8D"), U / 8},
        {esc("&l6C"), U / 8},  // 6/48 inch
        {esc("&l3D"), U / 3},
    };
    for (const Case& c : cases) {
        JvJob job = lay(c.set + "A\r\nB\r\n\r\nC");
        EXPECT_EQ(first(job, 'B').y - first(job, 'A').y, c.spacing) << c.set.substr(1);
        EXPECT_EQ(first(job, 'C').row, 3);
    }
    // ESC J n feeds n/216 inch once, without a return.
    JvJob job = lay("AB" + esc("J") + "\x6c" + "C");
    EXPECT_EQ(first(job, 'C').y - first(job, 'A').y, U / 2);
    EXPECT_EQ(first(job, 'C').col, 2);
}

TEST(JobLayout, BoldFromSequencesAndOverstrikes) {
    struct Case {
        std::string bytes;
        std::string text;  // what the text view shows
        std::string bold;  // the characters printed bold
    } cases[] = {
        {"ab" + esc("E") + "cd" + esc("F") + "e", "abcde", "cd"},
        {esc("G") + "x" + esc("H") + "y", "xy", "x"},
        {esc("!") + "\x08" + "x" + esc("!") + std::string(1, '\0') + "y", "xy", "x"},
        {"b\bbc", "bc", "b"},                         // struck twice
        {"bold\r" "bold", "bold", "bold"},            // a return and the same again
        {"_\bA", "A", ""},                            // underlined, not bold
        {"A\b_", "A", ""},
        {esc("(s3B") + "h" + esc("(s0B") + "i", "hi", "h"},
        {esc("E") + esc("&l0O") + "not bold", "not bold", ""},  // the laser printer's reset
        {esc("E") + "\r\nbold", "|bold", "bold"},
    };
    for (const Case& c : cases) {
        JvJob job = lay(c.bytes);
        EXPECT_EQ(shown(job), c.text);
        JvTextPage t;
        jv_text_page(job.pages[0], &t);
        std::string bold_cells;
        for (size_t i = 0; i < t.chars.size(); i++)
            if (t.bold[i]) bold_cells += (char)t.chars[i];
        EXPECT_EQ(bold_cells, c.bold) << c.text;
    }
    // An underline and a letter are two glyphs at one place; the same letter
    // twice is one, bold.
    EXPECT_EQ(lay("_\bA").pages[0].glyphs.size(), 2u);
    EXPECT_EQ(lay("A\bA\bA").pages[0].glyphs.size(), 1u);
}

// Sequences whose parameters or data are printable bytes: none of them may
// reach the page, and the text around them stays where it belongs.
TEST(JobLayout, EveryOtherSequenceIsDroppedWhole) {
    const std::string cases[] = {
        esc("C") + std::string("\0\x0b", 2),             // page length 11 inches
        esc("C") + "B",                                   // 66 lines
        esc("Q") + "P",                                   // right margin
        esc("l") + "A",                                   // left margin
        esc("x1"),                                        // letter quality
        esc("K") + std::string("\x03\x00", 2) + "abc",   // graphics with their data
        esc("*") + std::string("\x01\x02\x00", 3) + "xy",
        esc("^") + std::string("\x00\x01\x00", 3) + "zz",
        esc("D") + std::string("\x08\x10\x00", 3),       // tab stops
        esc("b") + "\x01" + std::string("\x02\x03\x00", 3),
        esc("(U") + std::string("\x01\x00", 2) + "q",    // counted
        esc("&") + std::string("\x00" "AA", 3) + std::string(12, 'D'),  // a user character
        esc("&l1H"),                                      // the laser printer's tray
        esc("&l0O") + esc("&l0E") + esc("(10U"),
        esc("*b3W") + "abc",                              // raster data
        esc("(s5w") + "fontd" + "12H",                    // combined, with data
        esc("*c100A"),
        esc("%0B") + "IN;SP1;PD100,100;LBtext" + esc("%0A"),  // vector graphics
        esc("%-12345X") + "@PJL JOB NAME=\"x\"\r\n@pjl enter language=pcl\r\n",
        esc("y"),                                         // unknown: both bytes go
        std::string("\x07\x00\x11\x13\x14\x18\x0e\x7f", 8),  // control bytes
        esc("\x01"),                                      // an escape of a control byte
    };
    for (const std::string& seq : cases) {
        JvJob job = lay("AB" + seq + "CD");
        EXPECT_EQ(shown(job), "ABCD") << "after " << seq.substr(1);
        EXPECT_EQ(first(job, 'C').x, JV_MARGIN + 2 * U / 10) << seq.substr(1);
        for (const JvGlyph& g : job.pages[0].glyphs) EXPECT_GT(g.ch, ' ');
    }
    // Text the laser printer is told to print as it is comes through.
    EXPECT_EQ(shown(lay(esc("&p3X") + "a\x01" "bc")), "abc");
    // A control byte inside a broken sequence is taken as a control byte.
    EXPECT_EQ(shown(lay(esc("&l1") + "\r\nx")), "|x");
}

TEST(JobLayout, PagesFromFormFeedsAndFromRunningOff) {
    struct Case {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"A\fB", "A#B"},
        {"A\fB\f", "A#B"},         // no empty page after the last
        {"A\f\fB", "A##B"},        // a blank page on purpose
        {"\f\f", ""},              // nothing printed at all
        {"", ""},
        {"A" + esc("E") + esc("&l0O") + "B" + esc("E"), "A#B"},  // laser resets end pages
    };
    for (const Case& c : cases) EXPECT_EQ(shown(lay(c.bytes)), c.shown);

    // 10.5 printable inches of Letter at six lines an inch hold 63 lines, of A4 67.
    std::string many;
    for (int i = 0; i < 70; i++) many += "L\r\n";
    JvJob letter = lay(many + "\f" + "next");
    ASSERT_EQ(letter.pages.size(), 3u);
    EXPECT_EQ(letter.pages[0].rows, 63);
    EXPECT_EQ(letter.pages[1].rows, 7);
    // The form feed ended the page the lines ran onto, not one more.
    EXPECT_EQ(lines(letter.pages[2]), std::vector<std::string>{"next"});
    JvJob a4 = lay(many, JV_A4);
    EXPECT_EQ(a4.pages[0].rows, 67);
    EXPECT_EQ(a4.paper, JV_A4);
    // Running off exactly at the end, then a form feed: no blank page.
    std::string full;
    for (int i = 0; i < 63; i++) full += "L\r\n";
    EXPECT_EQ(lay(full + "\fX").pages.size(), 2u);
}

TEST(JobLayout, LongLinesWrapAtTheRightEdge) {
    // Eight printable inches: 80 characters of pica, 96 of elite.
    JvJob job = lay(std::string(85, 'x') + "\r\n" + esc("M") + std::string(96, 'y'));
    EXPECT_EQ(lines(job.pages[0]), (std::vector<std::string>{std::string(80, 'x'),
                                                              std::string(5, 'x'),
                                                              std::string(96, 'y')}));
    // Blanks do not wrap: the next character does.
    EXPECT_EQ(shown(lay(std::string(200, ' ') + "z")), "|z");
}

TEST(JobLayout, PiecesAnyWayCutGiveTheSamePages) {
    std::string bytes = esc("E") + esc("&l8D") + "Head\r\n" + esc("(s3B") + "bold" +
                        esc("(s0B") + esc("*b4W") + "\x1b\x1b\r\n" + esc("&p2X") + "ok" +
                        "\f" + esc("K") + std::string("\x02\x00", 2) + "\r\n" + "end";
    JvJob whole = lay(bytes);
    JobLayout l;
    for (char c : bytes) l.feed((const uint8_t*)&c, 1);
    JvJob pieces;
    ASSERT_EQ(l.finish(&pieces), JV_OK);
    EXPECT_EQ(shown(pieces), shown(whole));
    EXPECT_EQ(shown(whole), "Head|boldok#end");
    ASSERT_EQ(pieces.pages.size(), whole.pages.size());
    for (size_t p = 0; p < whole.pages.size(); p++) {
        ASSERT_EQ(pieces.pages[p].glyphs.size(), whole.pages[p].glyphs.size());
        for (size_t i = 0; i < whole.pages[p].glyphs.size(); i++) {
            const JvGlyph &a = whole.pages[p].glyphs[i], &b = pieces.pages[p].glyphs[i];
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_EQ(a.bold, b.bold);
        }
    }
}

TEST(JobLayout, AJobBeyondTheBoundsIsRefused) {
    std::string pages;
    for (int i = 0; i <= JV_MAX_PAGES; i++) pages += "p\f";
    JvJob job;
    EXPECT_EQ(jv_layout((const uint8_t*)pages.data(), pages.size(), JV_LETTER, &job),
              JV_TOO_LARGE);
    EXPECT_TRUE(job.pages.empty());
    // Lines fed without moving the paper still end a page at the row bound.
    std::string rows = esc("3") + std::string(1, '\0');
    for (int i = 0; i < 300; i++) rows += "r\r\n";
    JvJob flat = lay(rows);
    ASSERT_EQ(flat.pages.size(), 2u);
    EXPECT_EQ(flat.pages[0].rows, JV_MAX_ROWS);
}

}  // namespace
