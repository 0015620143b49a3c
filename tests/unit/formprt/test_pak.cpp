// The PAK line reader: byte strings (and the byte 0), joined strings,
// number lines, tokens, modifiers, line lengths, line ends, versions, the
// grammar and limits of a PAK file, and every parser error reached by a
// small file that shows it.
#include <filesystem>
#include <fstream>

#include "tests/unit/formprt/formprt_fixture.h"

namespace {

// The helpers write their text under one name, T.PAK, so each call replaces the file of the call
// before, and path() is the name the expected error texts carry. The reader leaves its line
// number, masks and number list in the shared pak, so a test checks them right after the read they
// belong to.
class Pak : public FormprtTest {
  protected:
    // Read the first typed line of a file holding `text`.
    std::string line_value(const std::string& text, int* type, bool keep = false) {
        std::string path = pak_file("T.PAK", text);
        PakFile f;
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function
        // returning a string does not allow.
        EXPECT_TRUE(pak_open(&f, path));
        return read_pakline(&f, type, keep);
    }
    // Adds the line end and drops the type; with keep left false the result holds the bytes after
    // the type letter and not the letter itself.
    std::string bytes_of(const std::string& line) {
        int type;
        return line_value(line + "\n", &type);
    }
    // The error box of reading one line.
    std::string line_error(const std::string& text) {
        // The value is dropped, because only the text of the error box counts here.
        return error_of([&] {
            int type;
            line_value(text, &type);
        });
    }
    std::string load_error(const std::string& text) {
        std::string path = pak_file("T.PAK", text);
        return error_of([&] { loadpak(path); });
    }
    static std::string path() { return "C:\\PAK\\T.PAK"; }
    // Built byte by byte so that a 0 counts as one: a string made from a plain literal would end
    // at its first 0.
    static std::string bytes(std::initializer_list<int> b) {
        std::string s;
        for (int c : b) s.push_back((char)c);
        return s;
    }
};

TEST_F(Pak, ByteStringsKeepEveryByteAndTheZeroOnlyWhenAskedFor) {
    // The expected bytes are a std::string, so the comparison includes the length and a 0 in the
    // middle. For "C 256 283" the low byte of 256 is 0 and adds nothing like a plain 0, while 283
    // is 256 + 27 and leaves 27. A hex number needs 0x in front or H behind: 1BH is 27, but 1B is
    // read as 1.
    struct Case {
        const char* line;
        std::string bytes;
    } cases[] = {
        {"C 27 'E'", bytes({27, 'E'})},
        {"C 27 0 'E'", bytes({27, 'E'})},  // a plain 0 adds nothing
        {"P 3 0", bytes({3})},
        {"X 0", bytes({255})},             // on an X line it stands for exit code 0
        {"X 0 \"Done\"", bytes({255, 'D', 'o', 'n', 'e'})},
        {"C 27 'C' NUL 11", bytes({27, 'C', 0, 11})},
        {"C nul nul", bytes({0, 0})},
        {"A 5 10 1 'X' 40 NUL 'N' 2", bytes({5, 10, 1, 'X', 40, 0, 'N', 2})},
        {"C 1BH 0X1B 1B 0x1b", bytes({27, 27, 1, 27})},
        {"C 256 283", bytes({27})},         // the low byte of 16 bits
        {"C \"A\"\"B\"", "A\"B"},
        {"C \"\"", ""},
        {"C", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(bytes_of(c.line), c.bytes) << c.line;
}

TEST_F(Pak, TheStoredValueOfEachLineType) {
    struct Case {
        const char* line;
        int type;
        const char* value;
        bool keep;
    } cases[] = {
        {"T  A title  ", 'T', "A title", false},
        {"D LPT1:", 'D', "LPT1", false},
        {"D C:\\OUT.PRN", 'D', "C:\\OUT.PRN", false},
        {"D A:B:", 'D', "A:B:", false},
        {": START here", ':', "START", false},
        {"G\tEND", 'G', "END", false},
        {"I \"Y\" \"C:\\X\" \"L\"", 'I', "Y\x7F" "C:\\X\x7FL", false},
        {"*", '*', "*", false},
        {"C 27", 'C', "C\x1B", true},
        {"{ Hello", '{', "{Hello", true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a type the reader failed to set cannot pass as the one
        // left by the case before.
        int type = 0;
        EXPECT_EQ(line_value(std::string(c.line) + "\n", &type, c.keep), c.value) << c.line;
        EXPECT_EQ(type, c.type) << c.line;
    }
}

TEST_F(Pak, NumberLines) {
    int type;
    line_value("N 1 0X1B 1BH 1B 65535 70000\n", &type);
    ASSERT_EQ(pak.num_count, 6);
    // The numbers are kept in 16 signed bits: 65535 becomes -1, and 70000 - 65536 leaves 4464.
    const int16_t want[] = {1, 27, 27, 1, -1, 4464};
    for (int i = 0; i < 6; i++) EXPECT_EQ(pak.num[i], want[i]) << i;
    // The 4 after 'x' is lost too. The count starts again with each N line: 6 before, 2 here, not
    // 8.
    line_value("N 1 2 'x' 4\n", &type);  // the first other token ends the list
    EXPECT_EQ(pak.num_count, 2);
    // Ten numbers fill the list; the eleventh, in the next check, is an error and is not dropped
    // quietly.
    line_value("N 1 2 3 4 5 6 7 8 9 10\n", &type);
    EXPECT_EQ(pak.num_count, 10);
    EXPECT_EQ(line_error("N 1 2 3 4 5 6 7 8 9 10 11\n"),
              pak_error("Too many number tokens", 1, path()));
}

TEST_F(Pak, TokenErrors) {
    struct Case {
        const char* line;
        int error;
    } cases[] = {
        {"C 12G", 4}, {"C -5", 4},   {"C 'A", 4}, {"C 'AB'", 4}, {"C abc", 4},
        {"C NULL", 4}, {"C '", 6},   {"C \"abc", 6}, {"C \"a\"\"", 6},
        {"I \"a\" 5", 5}, {"J \"a\" NUL", 5},
    };
    // Indexed by the error number of a case; the empty entries only keep 4, 5 and 6 at their
    // places.
    const char* texts[] = {"", "", "", "", "Syntax bad", "Token type conflict with line type",
                           "Premature end of line"};
    // The comment line in front puts the bad line at 2, which shows that skipped lines are counted
    // in the reported number.
    for (const Case& c : cases)
        EXPECT_EQ(line_error(std::string("; first\n") + c.line + "\n"),
                  pak_error(texts[c.error], 2, path()))
            << c.line;
}

TEST_F(Pak, Modifiers) {
    // A digit sets the bit of its own value, before the comma in mask1 and after it in mask2:
    // "C12,3" gives 2 + 4 = 0x06 and 8 = 0x08. A digit must be below kinds in the first group and
    // below feeds in the second, so 7 fits 8 kinds but not 7, and 3 does not fit 3 feeds.
    struct Case {
        const char* line;
        int kinds, feeds;
        int mask1, mask2;  // -1: error 22, -2: error 23
        std::string bytes;
    } cases[] = {
        {"C1 27", 4, 3, 0x02, 0, bytes({27})},
        {"C9 27", 4, 3, 0, 0, bytes({27})},  // 9 ends group 1, the blank group 2
        {"C12,3 27 'E'", 4, 4, 0x06, 0x08, bytes({27, 'E'})},
        {"C,2 27", 4, 3, 0, 0x04, bytes({27})},
        {"C7 27", 8, 3, 0x80, 0, bytes({27})},
        {"C7 27", 7, 3, -2, 0, ""},
        {"C,3 27", 4, 3, -2, 0, ""},
        {"C0 27", 0, 0, -2, 0, ""},  // no configuration loaded: no modifier fits
        {"T1 Title", 4, 3, -1, 0, ""},
        {"TX", 4, 3, -1, 0, ""},
        {"#comment", 4, 3, -1, 0, ""},
        {"*x", 4, 3, -1, 0, ""},
    };
    for (const Case& c : cases) {
        // Both limits are set before the read, since the reader checks each digit against them
        // while it reads the line.
        pak.kinds = c.kinds;
        pak.feeds = c.feeds;
        std::string text = std::string(c.line) + "\n";
        if (c.mask1 == -1) {
            EXPECT_EQ(line_error(text), pak_error("Modifier on invalid line type", 1, path()))
                << c.line;
        } else if (c.mask1 == -2) {
            EXPECT_EQ(line_error(text), pak_error("Line type modifier out of range", 1, path()))
                << c.line;
        } else {
            // This read must come before the three checks below: the flag and the masks are what
            // it leaves in pak.
            EXPECT_EQ(bytes_of(c.line), c.bytes) << c.line;
            EXPECT_TRUE(pak.modifiers) << c.line;
            EXPECT_EQ(pak.mask1, c.mask1) << c.line;
            EXPECT_EQ(pak.mask2, c.mask2) << c.line;
        }
    }
    // Comments that start with a blank or have one second are no modifiers.
    int type;
    EXPECT_EQ(line_value("; a comment\n x comment\nm comment\n%\nT Title\n", &type), "Title");
    // A line without modifiers must report false, whatever the cases above left in the flag.
    EXPECT_FALSE(pak.modifiers);
}

TEST_F(Pak, LineLengthCountsOneLineEndWhateverItIs) {
    std::string max(118, 'x');  // "T " + 117 + line end: 120
    for (const char* eol : {"\n", "\r\n"}) {
        int type;
        // "T ", 117 characters and one line end make 120, the longest line allowed, and CR LF
        // counts as one as well; one more character makes 121.
        EXPECT_EQ(line_value("T " + std::string(117, 'x') + eol, &type), std::string(117, 'x'));
        EXPECT_EQ(line_error("; 1\nT " + std::string(118, 'x') + eol),
                  pak_error("Line to long", 2, path()))
            << (eol[0] == '\r' ? "CR LF" : "LF");
    }
    // A comment line is no exception, nor is a last line without its end.
    EXPECT_EQ(line_error("; " + std::string(200, 'c') + "\n"), pak_error("Line to long", 1, path()));
    int type;
    // With no line end to count, 118 characters fit: 2 + 118 is again 120.
    EXPECT_EQ(line_value("T " + std::string(118, 'x'), &type), std::string(118, 'x'));
}

TEST_F(Pak, Versions) {
    // The version line is the second line of each file: a comment may stand before it.
    for (const char* v : {"071387", "??????", "110787"}) {
        std::string p = pak_file("V.PAK", std::string("; a PAK\nV ") + v + "\n");
        PakFile f;
        ASSERT_TRUE(pak_open(&f, p));
        check_version(&f);
    }
    // The program's own version number is refused as a file version, because it is not in the list
    // of those that work.
    std::string p = pak_file("V.PAK", "V 102688\n");
    EXPECT_EQ(error_of([&] {
                  PakFile f;
                  pak_open(&f, p);
                  check_version(&f);
              }),
              pak_error("Wrong file version", 1, p));
    // Under the box: the program's version and the versions that work.
    EXPECT_EQ(row(0), "Print version: 102688");
    EXPECT_EQ(row(2), "PAK/PCD files. Version numbers that will work:");
    EXPECT_EQ(row(3), "    ??????");
    EXPECT_EQ(row(8), "    110787");

    // The number reported is that of the last line read, so an empty file gives 0. A file that
    // ends before any typed line counts as a wrong line type, not as a premature end.
    struct Case {
        const char* text;
        const char* error;
        int line;
    } cases[] = {
        {"T A title\n", "Need version line", 1},
        {"; nothing but a comment\n", "Wrong line type", 1},
        {"", "Wrong line type", 0},
    };
    for (const Case& c : cases) {
        std::string q = pak_file("V.PAK", c.text);
        EXPECT_EQ(error_of([&] {
                      PakFile f;
                      pak_open(&f, q);
                      check_version(&f);
                  }),
                  pak_error(c.error, c.line, q))
            << c.text;
    }
}

TEST_F(Pak, RLinesAndZeroBytesAreRefused) {
    EXPECT_EQ(line_error("R 1\n"), "ERROR: R LINE NOT ALLOWED IN NON-PAGING/EXPANDO PAK FILES.");
    // The length 6 is given because the text holds a 0: without it the string would end after the
    // A and the line would be valid.
    EXPECT_EQ(line_error(std::string("T A\0B\n", 6)), pak_error("Syntax bad", 1, path()));
}

TEST_F(Pak, NextLinetypeSkipsWhatIsNoLineType) {
    // The type letter must be a capital in the first column: "h lower" and the indented T are
    // passed over like the unknown letters. H is the ninth line, so the skipped lines are counted.
    std::string p = pak_file("T.PAK", "F x\nM\nQ\nU\nY\nh lower\n9\n  T\nH Hidden\n:L\n");
    PakFile f;
    ASSERT_TRUE(pak_open(&f, p));
    EXPECT_EQ(next_linetype(&f), 'H');
    EXPECT_EQ(pak.line_no, 9);
    EXPECT_EQ(next_linetype(&f), ':');
    EXPECT_EQ(next_linetype(&f), 0);
    // Asked again at the end of the file it still answers 0.
    EXPECT_EQ(next_linetype(&f), 0);
}

// A PAK of `blocks` blocks of `commands` commands each.
std::string pak_text(int blocks, int commands) {
    // The header takes 2 lines and each block 3 more than its commands (title, numbers, star); the
    // limit tests work out their error lines from this.
    std::string s = "V 110787\nT Test\n";
    for (int b = 0; b < blocks; b++) {
        s += "T Block " + std::to_string(b) + "\nN 1 1 1 1 1\n";
        for (int c = 0; c < commands; c++) s += "C 12\n";
        s += "*\n";
    }
    return s;
}

TEST_F(Pak, LoadsBlocksWithTheirNumbersCommandsAndMasks) {
    // Set before the load, or the modifiers 3 and 1 of the C line would be out of range.
    pak.kinds = 4;
    pak.feeds = 3;
    std::string p = pak_file("T.PAK",
                             "V 110787\n"
                             "T The title\n"
                             "T First\n"
                             "N 2 3 4 5 6\n"
                             "C3,1 27 'E'\n"
                             "P 1\n"
                             "*\n"
                             "; a comment between blocks\n"
                             "H Second\n"
                             "N 1 1 0 1 1\n"
                             "*\n");
    loadpak(p);
    EXPECT_EQ(pak_table.title, "The title");
    ASSERT_EQ(pak_table.count, 2);
    const PakBlock& b = pak_table.block[0];
    EXPECT_EQ(b.title, "First");
    EXPECT_FALSE(b.hidden);
    // The five numbers differ so that a swapped pair would show: they are order, copies, page
    // type, draft paper and final paper, in the order of the N line.
    EXPECT_EQ(b.order, 2);
    EXPECT_EQ(b.repeat, 3);
    EXPECT_EQ(b.page_type, 4);
    EXPECT_EQ(b.draft_paper, 5);
    EXPECT_EQ(b.final_paper, 6);
    ASSERT_EQ(b.count, 2);
    // The stored command keeps its type letter in front. The literal is split because E is a hex
    // digit and would be read into \x1B.
    EXPECT_EQ(b.cmd[0], "C\x1B" "E");
    EXPECT_EQ(b.mask1[0], 0x08);
    EXPECT_EQ(b.mask2[0], 0x02);
    EXPECT_EQ(b.cmd[1], "P\x01");
    EXPECT_EQ(b.mask1[1], 0);
    EXPECT_TRUE(pak_table.block[1].hidden);
    // A block may have no commands at all.
    EXPECT_EQ(pak_table.block[1].count, 0);
}

TEST_F(Pak, LimitsOfBlocksAndCommands) {
    std::string p = pak_file("T.PAK", pak_text(1, 34));
    loadpak(p);
    EXPECT_EQ(pak_table.block[0].count, 34);
    // The 36th line after the N line is line 4 + 36.
    EXPECT_EQ(load_error(pak_text(1, 35)), pak_error("Too many commands in PAK block", 40, path()));
    p = pak_file("T.PAK", pak_text(105, 0));
    loadpak(p);
    EXPECT_EQ(pak_table.count, 105);
    EXPECT_EQ(load_error(pak_text(106, 0)), pak_error("Too many PAK blocks", 2 + 105 * 3 + 1, path()));
}

TEST_F(Pak, GrammarErrors) {
    // Copies are the second number of the N line; 40000 does not fit 16 signed bits, becomes
    // -25536 and is refused like 0. An A line needs seven bytes, and a plain 0 adds none, so "1 2
    // 3 4 5 6 0" still counts as six.
    struct Case {
        const char* text;
        const char* error;
        int line;
    } cases[] = {
        {"V 110787\nT t\nT b\nN 1 1 1 1 1\nC 12\n", "Premature end of file", 5},
        {"V 110787\nT t\nT b\n", "Premature end of file", 3},
        {"V 110787\n", "Premature end of file", 1},
        {"V 110787\nN 1\n", "Wrong line type", 2},
        {"V 110787\nT t\nC 12\n", "Wrong line type", 3},
        {"V 110787\nT t\nT b\nC 12\n", "Wrong line type", 4},
        {"V 110787\nT t\nT b\nN 1 1 1 1 1\nT inside\n*\n", "Wrong line type", 5},
        {"V 110787\nT t\nT b\nN 1 1 1 1 1\nV 110787\n*\n", "Wrong line type", 5},
        {"V 110787\nT t\nT b\nN 1 1 1\n*\n", "Wrong number of number tokens", 4},
        {"V 110787\nT t\nT b\nN 1 0 1 1 1\n*\n", "PAK copies out of range", 4},
        {"V 110787\nT t\nT b\nN 1 40000 1 1 1\n*\n", "PAK copies out of range", 4},
        {"V 110787\nT t\nT b\nN 1 1 1 1 1\nA 1 2 3 4 5 6\n*\n", "PAK Type A line # of agrs wrong", 5},
        {"V 110787\nT t\nT b\nN 1 1 1 1 1\nA 1 2 3 4 5 6 0\n*\n", "PAK Type A line # of agrs wrong",
         5},
        // An empty title would end the table silently: every block after it lost.
        {"V 110787\nT t\nT b\nN 1 1 1 1 1\n*\nT\nN 1 1 1 1 1\n*\nT c\nN 1 1 1 1 1\n*\n",
         "Premature end of line", 6},
    };
    for (const Case& c : cases) EXPECT_EQ(load_error(c.text), pak_error(c.error, c.line, path())) << c.text;
    // Seven bytes are enough, a kept 0 among them.
    std::string p = pak_file("T.PAK", "V 110787\nT t\nT b\nN 1 1 1 1 1\nA 1 2 3 4 5 NUL 'N'\n*\n");
    loadpak(p);
    // Eight: the letter A and its seven bytes, with NUL kept as one of them.
    EXPECT_EQ(pak_table.block[0].cmd[0].size(), 8u);
}

TEST_F(Pak, AMissingPakIsFatal) {
    // The same missing file only makes probe_pak return false.
    EXPECT_EQ(error_of([] { loadpak("C:\\PAK\\NONE.PAK"); }),
              "ERROR: LOADPAK() PAK FILE [C:\\PAK\\NONE.PAK] NOT FOUND.");
}

TEST_F(Pak, DosAndLinuxLineEndsAndACtrlZReadTheSame) {
    std::string lf = pak_text(3, 2) + "; comment\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string p = pak_file("T.PAK", lf);
    loadpak(p);
    // A copy is taken because the second load fills the same global table.
    PakTable* first = new PakTable(pak_table);
    p = pak_file("T.PAK", crlf + "\x1A" "garbage that is never read\n");
    loadpak(p);
    // The loop below runs to the first count, so a shorter second table has to stop the test here.
    ASSERT_EQ(pak_table.count, first->count);
    for (int b = 0; b < first->count; b++) {
        EXPECT_EQ(pak_table.block[b].title, first->block[b].title);
        ASSERT_EQ(pak_table.block[b].count, first->block[b].count);
        for (int c = 0; c < first->block[b].count; c++)
            EXPECT_EQ(pak_table.block[b].cmd[c], first->block[b].cmd[c]);
    }
    delete first;
}

TEST_F(Pak, ProbeFindsTheTitleAndThePrinterOfTheFirstPage) {
    // The probe turns the paper of the N line into a printer, so the configuration and the papers
    // must be loaded first.
    write_config();
    loadpaper();
    // The paper that decides is the last number of the N line, the final paper. The first block
    // counts even when it is hidden. A paper without a printer gives NO_MATCH, and the probe still
    // returns true with the title.
    struct Case {
        const char* final_paper;
        int printer;
    } cases[] = {{"0", 1}, {"2", 3}, {"7", NO_MATCH}};
    for (const Case& c : cases) {
        std::string p = pak_file("T.PAK", std::string("V 110787\nT The item\n; c\nH first\nN 1 1 1 1 ") +
                                              c.final_paper + "\n*\n");
        int printer = 0;
        std::string title;
        ASSERT_TRUE(probe_pak(p, &printer, &title));
        EXPECT_EQ(title, "The item");
        EXPECT_EQ(printer, c.printer) << c.final_paper;
    }
    int printer;
    std::string title;
    EXPECT_FALSE(probe_pak("C:\\PAK\\NONE.PAK", &printer, &title));
    std::string p = pak_file("T.PAK", "V 110787\nT The item\n");
    // A file that exists but ends or goes wrong before its first block raises the error box; false
    // is for a file that is not there.
    EXPECT_EQ(error_of([&] { probe_pak(p, &printer, &title); }),
              pak_error("Premature end of file", 2, p));
    p = pak_file("T.PAK", "V 110787\nT The item\nC 12\n");
    EXPECT_EQ(error_of([&] { probe_pak(p, &printer, &title); }), pak_error("Wrong line type", 3, p));
}

TEST_F(Pak, ErrorTablesNameTheLineOrTheRunPosition) {
    // No file is read here: the positions the messages show are set by hand, the line for errmsg,
    // the block and command for pak_errmsg. A number with no text in its table, 24 and 0 here,
    // gives the bare function name without a position.
    pak.line_no = 12;
    EXPECT_EQ(error_of([] { errmsg(7, "C:\\X.PAK"); }),
              "ERROR: Replace %%? dest string full. {L12 [C:\\X.PAK]}.");
    EXPECT_EQ(error_of([] { errmsg(24, "C:\\X.PAK"); }), "ERROR: ERRMSG().");
    st.block = 2;
    st.command = 5;
    EXPECT_EQ(error_of([] { pak_errmsg(3, "C:\\X.PAK"); }),
              "ERROR: Label missing. {B2 C5 [C:\\X.PAK]}.");
    EXPECT_EQ(error_of([] { pak_errmsg(0, "C:\\X.PAK"); }), "ERROR: PAK_ERRMSG().");
}

TEST_F(Pak, TheInstallationsFilesLoadWithoutAnError) {
    namespace fs = std::filesystem;
    fs::path src = fs::path(KW_SOURCE_DIR) / "data" / "pak";
    // All files are copied before anything is loaded, as loadpaper reads the configuration from
    // the test drive and not from the source folder.
    for (const auto& e : fs::directory_iterator(src)) {
        // Binary, so that line ends and control bytes arrive unchanged.
        std::ifstream in(e.path(), std::ios::binary);
        pak_file(e.path().filename(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    loadpaper();
    EXPECT_GE(pcd.count, 3);
    // Printers are numbered from 1, so the last one is pcd.count itself.
    for (int i = 1; i <= pcd.count; i++) {
        EXPECT_EQ(loadpt(pcd.prn[i].location), pcd.prn[i].location);
        EXPECT_EQ(pcd.def.name, pcd.prn[i].name);
    }
    for (const auto& e : fs::directory_iterator(src)) {
        // The folder also holds files that are not PAKs; they were copied above but have no blocks
        // to load.
        if (e.path().extension() != ".PAK") continue;
        std::string p = "C:\\PAK\\" + e.path().filename().string();
        loadpak(p);
        EXPECT_GT(pak_table.count, 0) << p;
        int printer;
        std::string title;
        EXPECT_TRUE(probe_pak(p, &printer, &title));
        // Each PAK's first block must name a final paper that one of the configured printers
        // holds.
        EXPECT_NE(printer, NO_MATCH) << p;
        EXPECT_LE(title.size(), 67u) << p;
    }
    // The items' own PAK files and the queue's.
    for (const char* name : {"704-A.PAK", "704-C.PAK", "704-Q.PAK", "704-X.PAK"})
        EXPECT_TRUE(fs::exists(src / name)) << name;
}

}  // namespace
