// The block file picker: what may be typed in each mode, the names it
// builds, what it lists (block files only, at most 300), other folders and
// drives, the scraps file refused; and the block files written and read
// back through it.
#include <string>

#include "forment/block_files.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/forment/docs_fixture.h"

namespace {

using BlockPicker = DocsTest;

// Runs the picker on a key script and returns the name it built, which is empty after Esc.
// `name_only` chooses the prompt as well as the mode: true is the write prompt, false the read
// prompt. `length` receives the picker's own return value, so a test can compare it with the
// string.
std::string pick(const std::string& keys, bool name_only, int* length = nullptr) {
    kbd_feed_script(keys);
    char out[RPT_PATH_SIZE];
    int n = pick_file(out, name_only ? "Write Block Name:" : "Read Block Name:", name_only);
    if (length) *length = n;
    return out;
}

// The names the list shows, top to bottom.
std::vector<std::string> shown_names() {
    // Reads the names from screen cells, so the picker's window must still be showing. Trailing
    // blanks are trimmed and blank rows skipped, so a short list gives fewer than ten entries.
    std::vector<std::string> out;
    for (int row = 13; row <= 22; row++) {
        std::string s;
        for (int c = 33; c < 50; c++) s += (char)vid_cell(row, c)[0];
        while (!s.empty() && s.back() == ' ') s.pop_back();
        if (!s.empty()) out.push_back(s);
    }
    return out;
}

TEST_F(BlockPicker, WhatEachModeTakes) {
    struct Case {
        const char* keys;
        bool name_only;
        const char* result;
        int beeps;
    } cases[] = {
        {"\"terms\" Enter", true, "C:\\DOCS\\TERMS.70D", 0},
        {"\"B-2-13\" Enter", true, "C:\\DOCS\\B213.70D", 2},  // no hyphen in a block name
        {"\"B-2-13\" Enter", false, "C:\\DOCS\\B-2-13.70D", 0}, // the field's documents
        {"\"ABCDEFGHIJ\" Enter", true, "C:\\DOCS\\ABCDEFGH.70D", 2},
        {"\"A.BCDE\" Enter", false, "C:\\DOCS\\A.BCD", 1},  // an extension of 3
        {"\"A.TXT\" Enter", false, "C:\\DOCS\\A.70D", 0},    // not ending in D
        {"\"NOTE.ABD\" Enter", false, "C:\\DOCS\\NOTE.ABD", 0},
        {"\"X.Y\" Enter", true, "C:\\DOCS\\XY.70D", 1},      // no dot in a plain name
        {"\"AB:\" Enter", false, "C:\\DOCS\\AB.70D", 1},     // a colon only second
        {"\"ABC\" Backspace \"D\" Enter", true, "C:\\DOCS\\ABD.70D", 0},
        {"\"C:\\\\FORMS\\\\LETTER\" Enter", false, "C:\\FORMS\\LETTER.70D", 0},
        {"\"AB\\\\\\\\C\" Enter", false, "AB\\C.70D", 1},     // one backslash at a time
        {"Enter \"T\" Enter", true, "C:\\DOCS\\T.70D", 1},    // nothing typed: Enter beeps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        long before = beeps();
        int len;
        EXPECT_EQ(pick(c.keys, c.name_only, &len), c.result);
        EXPECT_EQ(len, (int)std::strlen(c.result));
        EXPECT_EQ(beeps() - before, c.beeps);
        // A leftover key would mean the picker ended before the script's last Enter.
        expect_all_keys_used();
    }
    EXPECT_EQ(pick("\"T\" Esc", true), "");
}

TEST_F(BlockPicker, TheScrapsFileCannotBeChosen) {
    // The same file is spelled three ways: bare name, lower-case extension and full path. Enter on
    // it beeps once and leaves the picker open, so the script needs Esc to end it.
    for (const char* keys : {"\"scrap\" Enter Esc", "\"Scrap.70d\" Enter Esc", "\"C:\\\\DOCS\\\\SCRAP\" Enter Esc"}) {
        SCOPED_TRACE(keys);
        long before = beeps();
        EXPECT_EQ(pick(keys, false), "");
        EXPECT_EQ(beeps() - before, 1);
    }
}

TEST_F(BlockPicker, TheListShowsBlockFilesOnly) {
    // Only two of the five belong in the list: B-2-13 is a field's documents file, SCRAP holds the
    // scraps and NOTES has another extension.
    for (const char* f : {"DOCS/TERMS.70D", "DOCS/ALPHA.70D", "DOCS/B-2-13.70D", "DOCS/SCRAP.70D",
                          "DOCS/NOTES.TXT"})
        drive.write(f, "x");
    // With no keys fed, the picker stops at its first wait, leaving the list on the screen to be
    // read.
    until_keys_out([&] { pick("", true); });
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"ALPHA", "TERMS"}));
    EXPECT_NE(row_text(9).find("C:\\DOCS\\*.70D"), std::string::npos);  // the pattern is the title
    EXPECT_NE(row_text(10).find("Write Block Name:"), std::string::npos);
}

TEST_F(BlockPicker, AtMostThreeHundredNamesTenAtATime) {
    for (int i = 0; i < 305; i++) {
        char name[32];
        // Three digits with leading zeros make name order equal number order. The files run from
        // B000 to B304, five more than the list takes.
        std::snprintf(name, sizeof name, "DOCS/B%03d.70D", i);
        drive.write(name, "x");
    }
    until_keys_out([&] { pick("", true); });
    EXPECT_EQ(shown_names().front(), "B000");
    EXPECT_EQ(shown_names().size(), 10u);
    std::string many_pgdn;
    // Three hundred names at ten a page are 30 pages, so 40 presses run past the end and must stop
    // on the last full page, B290 to B299.
    for (int i = 0; i < 40; i++) many_pgdn += "PgDn ";
    // The run before was broken off with its window still open, so the window depth goes back to
    // "none open" before the picker starts again.
    screen.win_depth = -1;
    until_keys_out([&] { pick(many_pgdn, true); });
    EXPECT_EQ(shown_names().front(), "B290");
    EXPECT_EQ(shown_names().back(), "B299");
    screen.win_depth = -1;
    until_keys_out([&] { pick(many_pgdn + "PgUp", true); });
    EXPECT_EQ(shown_names().front(), "B280");
}

TEST_F(BlockPicker, ADriveOrFolderTypedIsListedInstead) {
    TempDrive a('A');
    // Drives count from 0 for A, so this is 2, drive C. The list therefore reaches A only through
    // the typed "A:".
    dos_setdrive('C' - 'A');
    a.write("X.70D", "x");
    a.write("Y.A0D", "x");
    a.write("Z.TXT", "x");
    until_keys_out([&] { pick("\"A:\" Enter", false); });
    EXPECT_NE(row_text(9).find("A:.\\*.??D"), std::string::npos);
    // In this mode the extension is shown too, starting in the tenth column: "X" and eight blanks,
    // then "70D".
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"X        70D", "Y        A0D"}));
    EXPECT_EQ(cells(11, 29, 2), "__");  // the input is cleared
    // A folder of the documents directory: the text without its own
    // drive or directory is taken from where the list stands.
    drive.write("DOCS/OLD/LETTER.70D", "x");
    screen.win_depth = -1;
    until_keys_out([&] { pick("\"OLD\" Enter", false); });
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"LETTER   70D"}));
    // The first Enter moves the list into OLD, and the second resolves LETTER against that folder,
    // not against DOCS.
    EXPECT_EQ(pick("\"OLD\" Enter \"LETTER\" Enter", false), "C:\\DOCS\\OLD\\LETTER.70D");
}

TEST_F(BlockPicker, FullNames) {
    struct Case {
        const char *pattern, *typed, *result;
    } cases[] = {
        {"C:\\DOCS\\*.70D", "TERMS", "C:\\DOCS\\TERMS.70D"},
        {"C:\\DOCS\\*.70D", "T.TXT", "C:\\DOCS\\T.70D"},
        {"C:\\DOCS\\*.70D", "T.ABD", "C:\\DOCS\\T.ABD"},
        {"C:\\DOCS\\*.70D", "T.", "C:\\DOCS\\T.70D"},
        {"C:\\DOCS\\*.70D", "C:\\X\\", "C:\\X\\*.70D"},
        {"C:\\DOCS\\*", "T", "C:\\DOCS\\T.??D"},
        {"", "T", "C:\\DOCS\\T.??D"},
        {"", "A:.\\", "A:.\\*.??D"},
        {"C:\\DOCS\\*.70D", "", ""},
    };
    for (const Case& c : cases) {
        char out[RPT_PATH_SIZE];
        EXPECT_STREQ(full_name(out, c.pattern, c.typed), c.result) << c.pattern << " " << c.typed;
    }
    // The folder part is 3 + 70 + 1 = 74 characters and "TERMS.70D" adds 9, making 83. A name too
    // long for the buffer comes back empty, not cut short, so it can't point at another file.
    std::string deep = "C:\\" + std::string(70, 'D') + "\\";
    char out[RPT_PATH_SIZE];
    EXPECT_STREQ(full_name(out, (deep + "*.70D").c_str(), "TERMS"), "");  // does not fit
}

TEST_F(BlockPicker, ABlockWrittenIsReadBack) {
    // Writing, reading and deleting each open the picker anew, so each needs its own script.
    kbd_feed_script("\"terms\" Enter");
    ASSERT_TRUE(write_block_file("Payment in 30 days.\r\nThank you."));
    EXPECT_EQ(drive.read("DOCS/TERMS.70D"), doc_bytes({{"Payment in 30 days.\r\nThank you."}}));
    std::string text;
    kbd_feed_script("\"terms\" Enter");
    ASSERT_TRUE(read_block_file(&text));
    EXPECT_EQ(text, "Payment in 30 days.\r\nThank you.");
    // Deleting it.
    kbd_feed_script("\"terms\" Enter");
    delete_block_file();
    EXPECT_FALSE(drive.exists("DOCS/TERMS.70D"));
    expect_all_keys_used();
}

TEST_F(BlockPicker, ABlockThatCannotBeWrittenOrReadSaysSo) {
    drive.write("DOCS/TERMS.70D", doc_bytes({{"old"}}));
    // The read-only attribute lets the name be chosen but makes the write itself fail. The
    // script's second Enter answers the message.
    ASSERT_EQ(dos_setattr("C:\\DOCS\\TERMS.70D", DOSATTR_READONLY), DOS_OK);
    kbd_feed_script("\"terms\" Enter Enter");
    EXPECT_FALSE(write_block_file("new"));
    expect_all_keys_used();  // the message waited for its key
    EXPECT_EQ(drive.read("DOCS/TERMS.70D"), doc_bytes({{"old"}}));
    std::string text;
    // Two ways for a read to fail: a file that does not exist, and one whose bytes do not start
    // with a block file's header.
    for (const char* keys : {"\"none\" Enter Enter", "\"bad\" Enter Enter"}) {
        drive.write("DOCS/BAD.70D", "not a block");
        kbd_feed_script(keys);
        EXPECT_FALSE(read_block_file(&text));
        expect_all_keys_used();
        EXPECT_EQ(text, "");
    }
    // Deleting a name that has no file also shows a message, which takes the second Enter.
    kbd_feed_script("\"none\" Enter Enter");
    delete_block_file();
    expect_all_keys_used();
}

}  // namespace
