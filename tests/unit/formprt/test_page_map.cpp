// Composing and printing pages: the form's print maps, long texts wrapped
// over their continuation lines, the columns that reach the printer, the
// last row of a page and the margins, and the paper alignment.
#include "form/page_index.h"
#include "formprt/channel.h"
#include "formprt/docommand.h"
#include "formprt/page_map.h"
#include "formprt/propak.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

constexpr int TEST_PAGE = 20;

MapEntry entry(int row, int scol, int ecol, int format, int page = PAGE_A1, int field = 7) {
    return MapEntry{(uint8_t)row, (uint8_t)scol, (uint8_t)ecol, (uint8_t)format,
                    (uint8_t)page, (uint8_t)field, nullptr, 0};
}
const MapEntry END = entry(0, 0, 0, MAP_END);

class PageMap : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        loadpt(1);  // the matrix printer: print mode 2, CR LF, no margin
        install_maps();
        fp.margin = 0;
    }
    // A field's value (A-1's borrower line unless told).
    static void value(const char* text, int page = PAGE_A1, int field = 7) {
        std::strcpy(page_table[page].fields[field].fval, text);
    }
    // Print page `page` into a file: the bytes sent.
    std::string printed(int page, int offset = 0) {
        drive.write("PAGE.OUT", "");
        out.redirect = "C:\\PAGE.OUT";
        prtopen();
        mappage(page);
        print_page(offset);
        prtclose();
        return drive.read("PAGE.OUT");
    }
    // The bytes an A command (or a key script answering it) sends.
    std::string aligned(const std::string& bytes, const std::string& keys = "") {
        drive.write("PAGE.OUT", "");
        out.redirect = "C:\\PAGE.OUT";
        prtopen();
        if (!keys.empty()) kbd_feed_script(keys);
        docommand("A" + bytes);
        prtclose();
        return drive.read("PAGE.OUT");
    }
    static std::string repeat(const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; i++) r += s;
        return r;
    }
};

TEST_F(PageMap, TheFormsMaps) {
    EXPECT_EQ(map_entries(1), 258);
    EXPECT_EQ(map_entries(2), 183);
    EXPECT_GT(map_entries(3), 0);
    EXPECT_GT(map_entries(4), 0);
    EXPECT_EQ(map_entries(5), 0);
    const MapEntry* p1 = print_maps.page[1];
    const MapEntry* p2 = print_maps.page[2];
    struct Want {
        const MapEntry& e;
        int table_page, field, row, scol, ecol, format;
    } want[] = {
        {p1[0], PAGE_A1, 0, 8, 79, 93, 0},           // the file number
        {p1[3], PAGE_A1, 3, 12, 62, 62, 11},
        {p1[27], PAGE_B1, 0, 21, 18, 18, 11},
        {p1[81], PAGE_B2, 12, 33, 46, 92, 0},         // the comments: 4 lines
        {p1[82], PAGE_B2, 12, 34, 1, 92, MAP_CONTINUED},
        {p1[232], PAGE_D1, 125, 0, 0, 0, MAP_UNPLACED},
        {p1[245], PAGE_D1, 126, 71, 39, 46, 51},       // the sign boxes close the grid
        {p1[247], PAGE_D1, 134, 71, 85, 93, 53},
        {p1[248], PAGE_H1, 0, 73, 9, 92, 0},
        {p1[257], PAGE_H1, 8, 79, 88, 93, 0},
        {p2[0], PAGE_A1, 0, 8, 79, 93, 0},
        {p2[20], PAGE_I1, 20, 12, 26, 46, 0},          // the second grid's comparables
        {p2[182], PAGE_L5, 0, 81, 1, 92, MAP_CONTINUED},
    };
    for (const Want& w : want) {
        EXPECT_EQ(w.e.table_page, w.table_page) << w.row << "/" << w.scol;
        EXPECT_EQ(w.e.field, w.field) << w.row << "/" << w.scol;
        EXPECT_EQ(w.e.row * 10000 + w.e.scol * 100 + w.e.ecol, w.row * 10000 + w.scol * 100 + w.ecol);
        EXPECT_EQ(w.e.format, w.format) << w.row << "/" << w.scol;
    }
    EXPECT_EQ(p1[258].format, MAP_END);
    EXPECT_EQ(p2[183].format, MAP_END);
    // The bedroom and bathroom counts of comparable 2 share no column.
    for (const MapEntry* map : {p1, p2})
        for (int i = 0; map[i].format != MAP_END; i++)
            if (map[i].table_page != PAGE_A1 && map[i].field == 70) {
                EXPECT_EQ(map[i].ecol, 57);
                EXPECT_EQ(map[i + 1].scol, 58);
            }
}

TEST_F(PageMap, LongTextsWrapOverTheirContinuationLines) {
    MapEntry map[] = {entry(10, 1, 12, 0), entry(11, 1, 12, MAP_CONTINUED),
                      entry(12, 1, 12, MAP_CONTINUED), END};
    print_maps.page[TEST_PAGE] = map;
    struct Case {
        const char* text;
        const char* rows[3];
    } cases[] = {
        // At the last blank or hyphen within the width.
        {"Second lien on two-family home", {"Second lien", "on two-", "family home"}},
        // A word longer than the width breaks hard.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "YZ0123"}},
        // What the last line cannot hold is not printed.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "YZ0123456789"}},
        // A blank just at the width breaks there.
        {"Twelve chars and more", {"Twelve chars", "and more", ""}},
        {"short", {"short", "", ""}},
    };
    for (const Case& c : cases) {
        value(c.text);
        mappage(TEST_PAGE);
        for (int r = 0; r < 3; r++) EXPECT_EQ(page_row(10 + r), c.rows[r]) << c.text << " " << r;
    }
}

TEST_F(PageMap, ColumnZeroDoesNotReachThePrinter) {
    MapEntry map[] = {entry(5, 0, 3, 0, PAGE_A1, 0), entry(6, 1, 4, 0, PAGE_A1, 0), END};
    print_maps.page[TEST_PAGE] = map;
    value("ABCD", PAGE_A1, 0);
    EXPECT_EQ(printed(TEST_PAGE), repeat("\r\n", 4) + "BCD\r\n" + "ABCD\r\n");
}

TEST_F(PageMap, ThePagesLastRowAndItsMargins) {
    MapEntry map[] = {entry(40, 1, 5, 0, PAGE_A1, 0), entry(45, 1, 5, 0, PAGE_A1, 1), END};
    print_maps.page[TEST_PAGE] = map;
    value("HELLO", PAGE_A1, 0);
    value("", PAGE_A1, 1);
    // Other printers: down to the map's largest row, each row ended.
    EXPECT_EQ(printed(TEST_PAGE), repeat("\r\n", 39) + "HELLO\r\n" + repeat("\r\n", 5));
    // A page printer (print mode 3, left margin 2): down to the last row
    // with text, and no line end after it.
    loadpt(2);
    EXPECT_EQ(printed(TEST_PAGE), repeat("  \r\n", 39) + "  HELLO");
    // The top margin is the setting byte's high four bits, the left offset
    // its low four bits; the P command's offset comes on top.
    fp.margin = 0x23;
    EXPECT_EQ(printed(TEST_PAGE, 1), "\r\n\r\n" + repeat("      \r\n", 39) + "      HELLO");
    // A page with nothing on it sends nothing to a page printer.
    value("", PAGE_A1, 0);
    EXPECT_EQ(printed(TEST_PAGE), "");
}

TEST_F(PageMap, AnUndefinedPageIsAWarningAndAnEmptyPage) {
    kbd_feed_script("Enter");
    EXPECT_EQ(printed(5), "");
    EXPECT_STREQ(err_msgx, "WARNING: mappage() page[5] not defined.");
    kbd_feed_script("Enter");
    mappage(21);
    EXPECT_STREQ(err_msgx, "WARNING: mappage() page[21] not defined.");
}

TEST_F(PageMap, StringsOutsideThePageAreProgramErrors) {
    struct Case {
        int row, col, len;
        const char* error;
    } cases[] = {
        {85, 1, 1, "ERROR: MAPSTRING(ROW=85 COL=1 FLEN=1)."},
        {-1, 1, 1, "ERROR: MAPSTRING(ROW=-1 COL=1 FLEN=1)."},
        {10, 103, 1, "ERROR: MAPSTRING(ROW=10 COL=103 FLEN=1)."},
        {10, 99, 5, "ERROR: MAPSTRING(ROW=10 COL=99 FLEN=5)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error_of([&] { mapstring(c.row, c.col, "x", c.len); }), c.error);
    mapstring(10, 98, "12345", 5);  // up to column 102
    EXPECT_EQ(pb.cell[10][102], '5');
}

// The A command's bytes: first column, positions, step, first mark, second
// column, second mark, letter, line feeds.
TEST_F(PageMap, TheAlignCommand) {
    std::string bytes = std::string({5, 2, 3, 'X', 20, 'Y', 'N', 2});
    // Not a printer that aligns (print mode 2): nothing at all.
    loadpt(2);
    EXPECT_EQ(aligned(bytes), "");
    loadpt(1);
    // The first A of a print asks: Enter sends the line start and the feeds.
    st.align_first = true;
    EXPECT_EQ(aligned(bytes, "Enter"), "\r\r\n\r\n");
    EXPECT_FALSE(st.align_first);
    // Later ones do not ask, unless their letter is A.
    EXPECT_EQ(aligned(bytes), "\r\r\n\r\n");
    bytes[6] = 'a';
    EXPECT_EQ(aligned(bytes, "Esc"), "");
    EXPECT_TRUE(run.stop);
    expect_all_keys_used();
}

TEST_F(PageMap, AligningThePaper) {
    std::string bytes = std::string({5, 2, 3, 'X', 20, 'Y', 'A', 1});
    // The printer's alignment lines: start, a step per column, end.
    EXPECT_EQ(aligned(bytes, "\" \" \" \" Enter"), "    N" "       N" "\r\n");
    // Without them, marks on the line: three blanks with two positions put
    // the first mark at positions 0, 1, 0 and 1; the second mark stays.
    for (int c = CMD_ALIGN_START; c <= CMD_ALIGN_STEP; c++) pcd.def.cmd[c] = "C";
    auto line = [](int at) { return "\r" + std::string(at - 1, ' ') + "X" + std::string(20 - at - 1, ' ') + "Y"; };
    EXPECT_EQ(aligned(bytes, "\" \" \" \" \" \" \" \" Enter"),
              line(5) + line(8) + line(5) + line(8) + "\r\r\n");
    // Esc ends it and the print.
    EXPECT_EQ(aligned(bytes, "\" \" Esc"), line(5) + "\r\r\n");
    EXPECT_TRUE(run.stop);
    // The left margin moves both marks.
    pcd.def.left_margin = 2;
    run.stop = false;
    EXPECT_EQ(aligned(bytes, "\" \" Enter"), "\r      X" + std::string(14, ' ') + "Y\r\r\n");
    EXPECT_EQ(error_of([] { position_form(0, 1, 1, 'X', 10, 'Y', 0); }),
              "ERROR: POSITION_FORM() BAD VALUES IN ALIGN COMMAND OF CURRENT PAK.");
}

}  // namespace
