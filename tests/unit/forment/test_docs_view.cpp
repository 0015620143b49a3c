// The documents and scraps lists: their layouts, paging, choosing by
// number, finding, deleting, renumbering, alphabetizing, and the printer
// that cannot be started.
#include <cstring>
#include <string>

#include "tests/unit/forment/docs_fixture.h"

namespace {

using DocsView = DocsTest;

// Drives the field editor with key scripts and checks the document and scrap lists by what they
// leave behind: screen cells, field values, beeps and the library files on the test drive. A test
// writes its library if it needs one, opens the list from a field with run_keys, and reads the
// result. The library carries over from one run_keys to the next within a test, so the order of
// the runs matters. row_of finds list lines wherever their window lies, and numbered makes
// libraries whose texts tell their own numbers.
constexpr int A_CITY = 9, A_BORROWER = 7;
constexpr int B2_COMMENT = 12;
// File names count fields from 1 while the constants here count from 0: field 12 goes with B-2-13,
// field 9 with A-1-10 and field 7 with A-1-8.
constexpr const char* COMMENTS_REL = "DOCS/B-2-13.70D";

// The row of the screen holding a text, -1 when none does.
int row_of(const std::string& text) {
    // The topmost hit wins, so a text must be long enough to be unique: "  1: Borrower 1" needs
    // its two leading blanks, or " 11: Borrower 11" would match as well.
    for (int r = 0; r < 25; r++) {
        std::string s;
        for (int c = 0; c < 80; c++) s += (char)vid_cell(r, c)[0];
        if (s.find(text) != std::string::npos) return r;
    }
    return -1;
}

std::vector<std::vector<std::string>> numbered(int n, const char* stem) {
    std::vector<std::vector<std::string>> out;
    for (int i = 1; i <= n; i++) out.push_back({std::string(stem) + " " + std::to_string(i)});
    return out;
}

TEST_F(DocsView, TheLocationListShowsItsFieldsInColumns) {
    drive.write("DOCS/A-1-10.70D", doc_bytes({{"Maple Hollow", "Harlow", "Ohio", "43977"},
                                              {"Oak Bend", "Delmar", "OH", "43000"}}));
    run_keys(PAGE_A1, "F6 Enter", A_CITY);
    int title = row_of("VIEW DOCUMENTS (A-1-10), 2 Available");
    ASSERT_GT(title, 11);  // below the field, on row 11
    // The window is 68 columns wide and centred, which puts its left edge on column 6.
    int left = (80 - 68) / 2;
    const struct {
        int col;
        const char *head, *line;
    } heads[] = {{6, "City", "----"}, {27, "County", "------"}, {45, "State", "-----"}, {53, "Zip", "---"}};
    for (const auto& h : heads) {
        EXPECT_EQ(cells(title + 1, left + h.col, (int)strlen(h.head)), h.head);
        EXPECT_EQ(cells(title + 2, left + h.col, (int)strlen(h.line)), h.line);
    }
    char line[80];
    // The widths explain the heading columns: city at 6, county at 6 + 20 + 1 = 27, state at 27 +
    // 17 + 1 = 45, zip at 45 + 7 + 1 = 53.
    std::snprintf(line, sizeof line, "%-20.20s %-17.17s %-7.7s %-14.14s", "Maple Hollow", "Harlow", "Ohio", "43977");
    EXPECT_EQ(cells(title + 3, left + 1, 5), "  1: ");
    EXPECT_EQ(cells(title + 3, left + 6, (int)strlen(line)), line);
    EXPECT_EQ(attr_at(title + 3, left + 2), attr(1));
    EXPECT_NE(row_of("Enter Document Number:"), -1);
}

TEST_F(DocsView, ChoosingANumberInTheListInsertsIt) {
    drive.write("DOCS/A-1-10.70D", doc_bytes({{"Maple Hollow", "Harlow", "Ohio", "43977"},
                                              {"Oak Bend", "Delmar", "OH", "43000"}}));
    // One choice fills consecutive fields beginning at the city, so the zip is looked for three
    // fields further on.
    run_keys(PAGE_A1, "F6 Enter \"2\" Enter", A_CITY);
    EXPECT_EQ(value(PAGE_A1, A_CITY), "Oak Bend");
    EXPECT_EQ(value(PAGE_A1, A_CITY + 3), "43000");
    // Esc leaves it without a choice: nothing changes.
    set_value(PAGE_A1, A_CITY, "kept");
    run_keys(PAGE_A1, "F6 Enter \"1\" Esc", A_CITY);
    EXPECT_EQ(value(PAGE_A1, A_CITY), "kept");
    EXPECT_EQ(ed.cur_field, A_CITY);
    EXPECT_EQ(row_of("VIEW DOCUMENTS"), -1);  // the page is back
}

TEST_F(DocsView, PagesOfOneRowEntries) {
    drive.write("DOCS/A-1-8.70D", doc_bytes(numbered(40, "Borrower")));
    // Row 9: the window goes below, rows 10-23: ten entries a page.
    run_keys(PAGE_A1, "F6 Enter", A_BORROWER);
    int first = row_of("  1: Borrower 1");
    // The cases below compare with this row, so a wrong one ends the test here.
    ASSERT_EQ(first, 12);
    EXPECT_EQ(row_of(" 10: Borrower 10"), 21);
    EXPECT_EQ(row_of(" 11: Borrower 11"), -1);
    struct Case {
        const char* keys;
        // Pages begin at 1, 11, 21 and 31. "25" V shows the page holding 25, (25 - 1) / 10 * 10 +
        // 1 = 21; 99 is past the 40 documents, so it beeps and the page stays.
        int first_shown;
        int beeps;
    } cases[] = {
        {"PgDn", 11, 0}, {"PgUp", 1, 1}, {"End", 31, 0}, {"End End", 31, 1},
        {"End PgDn", 31, 1}, {"End Home", 1, 0}, {"\"25\" V", 21, 0}, {"\"99\" V", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The count of beeps runs on from case to case, so only the difference is compared.
        long before = beeps();
        run_keys(PAGE_A1, std::string("F6 Enter ") + c.keys, A_BORROWER);
        char want[32];
        std::snprintf(want, sizeof want, "%3d: Borrower %d", c.first_shown, c.first_shown);
        EXPECT_EQ(row_of(want), first);
        EXPECT_EQ(beeps() - before, c.beeps);
    }
}

TEST_F(DocsView, FindShowsThePageOfTheNextMatch) {
    auto docs_in = numbered(30, "Borrower");
    // Indexes 4 and 24 are documents 5 and 25, on the first and third pages. Neither is written
    // "Park", so finding them shows that case is ignored.
    docs_in[4] = {"Lives near the PARK"};
    docs_in[24] = {"park view"};
    drive.write("DOCS/A-1-8.70D", doc_bytes(docs_in));
    run_keys(PAGE_A1, "F6 Enter \"f\" \"Park\" Enter", A_BORROWER);
    int r = row_of("  5: Lives near the PARK");
    ASSERT_NE(r, -1);
    int left = (80 - 60) / 2;
    // The number is three places wide from left + 1, so left + 3 is the digit 5.
    EXPECT_EQ(attr_at(r, left + 3), attr(2));  // the number of the match
    run_keys(PAGE_A1, "F6 Enter \"f\" \"Park\" Enter \"n\"", A_BORROWER);
    EXPECT_NE(row_of(" 25: park view"), -1);
    // Nothing more: a beep, the page stays.
    long before = beeps();
    run_keys(PAGE_A1, "F6 Enter \"f\" \"Park\" Enter \"n\" \"n\"", A_BORROWER);
    EXPECT_NE(row_of(" 25: park view"), -1);
    EXPECT_EQ(beeps() - before, 1);
}

// Deleting writes four empty texts in the document's place, so the numbers after it do not shift;
// renumbering closes the gaps. Each run works on the file the previous one left.
TEST_F(DocsView, DeletedDocumentsStayEmptyUntilRenumbered) {
    drive.write(COMMENTS_REL, doc_bytes({{"one"}, {"two"}, {"three"}}));
    run_keys(PAGE_B2, "F6 Enter \"2\" Del", B2_COMMENT);
    EXPECT_EQ(drive.read(COMMENTS_REL), doc_bytes({{"one"}, {"", "", "", ""}, {"three"}}));
    EXPECT_EQ(doc_count_of("C:\\DOCS\\B-2-13.70D"), 3);
    run_keys(PAGE_B2, "F6 Enter \"r\" \"Y\"", B2_COMMENT);
    EXPECT_EQ(drive.read(COMMENTS_REL), doc_bytes({{"one"}, {"three"}}));
    EXPECT_NE(row_of("VIEW DOCUMENTS (B-2-13), 2 Available"), -1);
    // "N" (or Enter) to the question changes nothing.
    run_keys(PAGE_B2, "F6 Enter \"1\" Del \"r\" Enter", B2_COMMENT);
    // An emptied document still counts: 2 shows that the gap is still there, where a renumbering
    // would have left 1.
    EXPECT_EQ(doc_count_of("C:\\DOCS\\B-2-13.70D"), 2);
    // Renumbering away the last document removes the file.
    run_keys(PAGE_B2, "F6 Enter \"1,2\" Del \"R\" \"y\"", B2_COMMENT);
    EXPECT_FALSE(drive.exists(COMMENTS_REL));
}

TEST_F(DocsView, AlphabetizingIgnoresCaseAndDropsEmptyDocuments) {
    // The last document has two texts, and "more" must move along with "alpha2".
    drive.write(COMMENTS_REL, doc_bytes({{"beta"}, {""}, {"Alpha"}, {"alpha2", "more"}}));
    run_keys(PAGE_B2, "F6 Enter \"a\" \"Y\"", B2_COMMENT);
    EXPECT_EQ(drive.read(COMMENTS_REL), doc_bytes({{"Alpha"}, {"alpha2", "more"}, {"beta"}}));
}

TEST_F(DocsView, WithoutTheClaimTheListCannotChangeTheFile) {
    const std::string library = doc_bytes({{"one"}, {"two"}});
    drive.write(COMMENTS_REL, library);
    // The test itself holds the claim on the library while the list is open, as another user of
    // the file would.
    DosClaim other;
    ASSERT_EQ(dos_claim("C:\\DOCS\\B-2-13.70D", &other), DOS_OK);
    long before = beeps();
    run_keys(PAGE_B2, "F6 Enter \"1\" Del \"r\" \"a\"", B2_COMMENT);
    // One beep each for Del, "r" and "a". "r" is refused before its question is asked, or the "a"
    // would have been taken as the answer.
    EXPECT_EQ(beeps() - before, 3);
    EXPECT_EQ(drive.read(COMMENTS_REL), library);
    dos_unclaim(&other);
}

TEST_F(DocsView, AnEmptyFileSaysSoAndAnyKeyLeaves) {
    // This test writes no library, so the list opens on a file that is not there.
    run_keys(PAGE_B2, "F6 Enter", B2_COMMENT);
    EXPECT_NE(row_of("No documents available."), -1);
    EXPECT_NE(row_of("Press any key to exit"), -1);
    set_value(PAGE_B2, B2_COMMENT, "kept");
    run_keys(PAGE_B2, "F6 Enter \"x\"", B2_COMMENT);
    EXPECT_EQ(row_of("No documents available."), -1);
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "kept");
}

TEST_F(DocsView, TheScrapsListInsertsAtTheCursor) {
    drive.write("DOCS/SCRAP.70D", doc_bytes({{"No adverse easements were observed."},
                                             {"The market is stable."},
                                             {"Typical for the area."}}));
    set_value(PAGE_B2, B2_COMMENT, "Homes. ");
    // End puts the cursor behind "Homes. ", which is where the scrap has to go.
    run_keys(PAGE_B2, "End Shift-F6 Enter", B2_COMMENT);
    int title = row_of("VIEW SCRAPS, 3 Available");
    ASSERT_NE(title, -1);
    EXPECT_LT(title, 14);  // above the field on row 14
    EXPECT_NE(row_of("  2: The market is stable."), -1);
    run_keys(PAGE_B2, "End Shift-F6 Enter \"2\" Enter", B2_COMMENT);
    // The text is checked in the edit buffer and then on the screen, where its 28 characters start
    // at column 16.
    EXPECT_EQ(std::string(lib.work_buf), "Homes. The market is stable.");
    EXPECT_EQ(row_of("VIEW SCRAPS"), -1);
    EXPECT_EQ(cells(14, 16, 28), "Homes. The market is stable.");
}

TEST_F(DocsView, APrinterThatCannotStartSaysSo) {
    drive.write(COMMENTS_REL, doc_bytes({{"one"}}));
    // The test puts no DOCOUT.COM on the drive, so Alt-P ends in the error window.
    run_keys(PAGE_B2, "F6 Enter Alt-P", B2_COMMENT);
    EXPECT_EQ(cells(10, 23, 31), "Error...Cannot Spawn DOCOUT.COM");
    EXPECT_EQ(cells(11, 27, 25), "Press any key to continue");
}

}  // namespace
