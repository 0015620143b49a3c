// The form tables as data: the page table, the 20 field tables with every
// field's type, width, attribute and selector, shared tables, field codes,
// choice sets, the text-area geometries, the grid column tables and the
// static captions that the form shows at fixed places.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "form/page_index.h"
#include "form/tables.h"

namespace {

// Takes the 1-based field number used in the form's codes, while the tables are 0-based: number 24
// is element 23. There is no bounds check, so the number must lie within the page's table.
const field_def& field_of(int page, int number) {
    return page_table[page].fields[number - 1];
}

// Page index of a code prefix such as "B-2".
int page_of(const char* prefix) {
    // The letter gives the section's first page and the digit the offset in it: "B-2" is
    // first_page_of('B') = 1 plus 1, page 2. Three characters are read, so a full code such as
    // "B-2-13" works as well. The section must have one-digit page numbers, and the letter must
    // exist, since an unknown one yields NUM_PAGES or more.
    int page = first_page_of(prefix[0]);
    return page + (prefix[2] - '1');
}

TEST(Tables, PageOrderLettersAndSections) {
    std::string letters;
    for (const page_def& p : page_table) letters += p.letter;
    EXPECT_EQ(letters, "ABBCCDEFGHIJKLLLLLMOPPPQR");
    // The first part's pages hold the sections "ABCDEFGH" (B and C with
    // two pages), the second part's pages one letter a page.
    std::string sections;
    // Collapses neighbouring equal letters, so ABBCCDEFGH becomes ABCDEFGH. The second part is
    // compared below without collapsing, because there a repeated letter such as the five L's
    // stands for separate pages.
    for (int p = 0; p < SECOND_PART_PAGE; p++)
        if (sections.empty() || sections.back() != letters[p]) sections += letters[p];
    EXPECT_EQ(sections, FIRST_PART_LETTERS);
    EXPECT_EQ(letters.substr(SECOND_PART_PAGE), SECOND_PART_LETTERS);

    // The named page indices: each names its page's code prefix.
    struct Named {
        int page;
        const char* prefix;
    } named[] = {
        {PAGE_A1, "A-1"}, {PAGE_B1, "B-1"}, {PAGE_B2, "B-2"}, {PAGE_C1, "C-1"}, {PAGE_C2, "C-2"},
        {PAGE_D1, "D-1"}, {PAGE_E1, "E-1"}, {PAGE_F1, "F-1"}, {PAGE_G1, "G-1"}, {PAGE_H1, "H-1"},
        {PAGE_I1, "I-1"}, {PAGE_J1, "J-1"}, {PAGE_K1, "K-1"}, {PAGE_L1, "L-1"}, {PAGE_L2, "L-2"},
        {PAGE_L3, "L-3"}, {PAGE_L4, "L-4"}, {PAGE_L5, "L-5"}, {PAGE_M1, "M-1"}, {PAGE_O1, "O-1"},
        {PAGE_P1, "P-1"}, {PAGE_P2, "P-2"}, {PAGE_P3, "P-3"}, {PAGE_Q1, "Q-1"}, {PAGE_R1, "R-1"},
    };
    // field_code with index 0 yields a code like "B-2-1". Its first three characters are the page
    // prefix, so this ties each constant to its letter and to its number within the section.
    for (const Named& n : named) {
        char code[FIELD_CODE_SIZE];
        field_code(n.page, 0, code);
        EXPECT_EQ(std::string(code, 3), n.prefix) << n.page;
    }

    // Counted from 1 and restarted at each new letter: the two B pages give 1, 2 and the five L
    // pages 1 to 5.
    const int in_section[NUM_PAGES] = {1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1,
                                       1, 2, 3, 4, 5, 1, 1, 1, 2, 3, 1, 1};
    for (int p = 0; p < NUM_PAGES; p++) EXPECT_EQ(page_number_in_section(p), in_section[p]) << p;

    EXPECT_EQ(first_page_of('A'), PAGE_A1);
    EXPECT_EQ(first_page_of('C'), PAGE_C1);
    EXPECT_EQ(first_page_of('L'), PAGE_L1);
    EXPECT_EQ(first_page_of('P'), PAGE_P1);
    EXPECT_EQ(first_page_of('R'), PAGE_R1);
    // NUM_PAGES is the answer for a letter without pages. It is one past the last valid index, so
    // callers have to test for it before indexing page_table.
    EXPECT_EQ(first_page_of('N'), NUM_PAGES);  // there is no section N
    EXPECT_EQ(first_page_of('Z'), NUM_PAGES);

    // Past the end (the navigation's page 25) and before the start.
    for (int p : {-1, NUM_PAGES}) {
        // The 7 here and the "x" below are values the calls must overwrite. Without them, a
        // function that returned early and left its output untouched could pass for one that
        // cleared it.
        int n = 7;
        EXPECT_EQ(page_dividers(p, &n), nullptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(page_number_in_section(p), 0);
        EXPECT_EQ(page_table_index(p), -1);
        char code[FIELD_CODE_SIZE] = "x";
        field_code(p, 0, code);
        EXPECT_STREQ(code, "");
    }
}

// Each start is the number of fields in the tables before it: the first table has 27 fields and
// the second 42, so the third starts at 69. The last one starts at 605 and has 20 fields, which
// gives 625. A field added to any table shifts all later starts.
TEST(Tables, TwentyDistinctTablesOf625FieldsInReportOrder) {
    const int starts[NUM_TABLES] = {0,   27,  69,  82,  92,  105, 243, 256, 394, 395,
                                    396, 397, 398, 399, 434, 451, 494, 537, 580, 605};
    int total = 0;
    for (int t = 0; t < NUM_TABLES; t++) {
        EXPECT_EQ(table_field_count(form_tables[t]), form_table_size[t]) << t;
        EXPECT_EQ(table_start_number(t), starts[t]) << t;
        total += form_table_size[t];
        // Compares addresses with all earlier tables, so one table listed twice is caught even if
        // the sizes add up.
        for (int u = 0; u < t; u++) EXPECT_NE(form_tables[t], form_tables[u]);
    }
    EXPECT_EQ(total, NUM_FIELDS);
    // The index one past the last table is valid and gives the total, so a table's end can be read
    // as the start of the next. A negative index gives -1 instead.
    EXPECT_EQ(table_start_number(NUM_TABLES), NUM_FIELDS);
    EXPECT_EQ(table_start_number(-1), -1);

    // Each page's table, in page order, is the next table of the report
    // order unless it repeats the previous page's.
    const int page_tables[NUM_PAGES] = {0, 1, 2,  3,  4,  5,  5,  5,  5,  6,  7,  7, 7,
                                        8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (int p = 0; p < NUM_PAGES; p++) EXPECT_EQ(page_table_index(p), page_tables[p]) << p;
}

// The comparisons are of addresses, not contents. Because the records are shared, a value entered
// or a position changed through one of these pages shows on all pages of its group; separate
// copies with equal contents would break that.
TEST(Tables, PagesShowingOneTableShareItsRecordsLabelsAndGeometries) {
    // D-1-24 and E-1-24 are one and the same field.
    EXPECT_EQ(&field_of(page_of("D-1"), 24), &field_of(page_of("E-1"), 24));
    for (int p = PAGE_E1; p <= PAGE_G1; p++) {
        EXPECT_EQ(page_table[p].fields, page_table[PAGE_D1].fields);
        EXPECT_EQ(page_table[p].labels, page_table[PAGE_D1].labels);
        EXPECT_EQ(page_table[p].geoms, page_table[PAGE_D1].geoms);
        EXPECT_EQ(page_table[p].frame, page_table[PAGE_D1].frame);
    }
    // The second grid's pages share among themselves in the same way, though not with the first
    // grid, whose fields table is a different one.
    for (int p = PAGE_J1; p <= PAGE_K1; p++) {
        EXPECT_EQ(page_table[p].fields, page_table[PAGE_I1].fields);
        EXPECT_EQ(page_table[p].labels, page_table[PAGE_I1].labels);
        EXPECT_EQ(page_table[p].geoms, page_table[PAGE_I1].geoms);
    }
    // The second grid has its own labels (its column heads differ).
    EXPECT_NE(page_table[PAGE_I1].labels, page_table[PAGE_D1].labels);
    // Pages with tables of their own have geometries of their own.
    for (int p = PAGE_L1; p < NUM_PAGES; p++)
        for (int q = 0; q < p; q++) {
            // Pages on one fields table share geometries by design, so they are skipped. All other
            // pairs that include a page from L-1 on must have different geometry arrays.
            if (page_table[p].fields == page_table[q].fields) continue;
            EXPECT_NE(page_table[p].geoms, page_table[q].geoms) << p << " " << q;
        }
}

// field_code takes a 0-based index and prints a 1-based number: page B-2 with index 12 gives
// "B-2-13". The longest code here, "G-1-125", has seven characters, so the buffer needs at least
// eight bytes with the closing NUL.
TEST(Tables, FieldCodes) {
    struct Case {
        int page, index;
        const char* code;
    } cases[] = {
        {PAGE_A1, 0, "A-1-1"},    {PAGE_B2, 12, "B-2-13"},  {PAGE_C2, 12, "C-2-13"},
        {PAGE_D1, 23, "D-1-24"},  {PAGE_E1, 23, "E-1-24"},  {PAGE_G1, 124, "G-1-125"},
        {PAGE_K1, 137, "K-1-138"}, {PAGE_L5, 0, "L-5-1"},   {PAGE_P3, 42, "P-3-43"},
        {PAGE_Q1, 3, "Q-1-4"},    {PAGE_R1, 19, "R-1-20"},
    };
    for (const Case& c : cases) {
        char code[FIELD_CODE_SIZE];
        field_code(c.page, c.index, code);
        EXPECT_STREQ(code, c.code);
    }
}

// The row number is what a group head keeps in fsel, so the order of the rows matters as much as
// their text. Row 3, "1234", belongs to a group of four boxes; GroupSelectorsHaveOnePositionPerBox
// relies on that length. Inserting a row would shift the selectors of the groups behind it.
TEST(Tables, ChoiceSets) {
    const char* rows[NUM_CHOICE_SETS] = {"YNyn",      "12",     "123",     "1234",
                                         "12345",     "123456", "1234567", "12345678",
                                         "123456789", "12N",    "1234N",   "1234NUP"};
    for (int i = 0; i < NUM_CHOICE_SETS; i++) EXPECT_STREQ(choice_sets[i], rows[i]) << i;
}

// Expected fields by catalogue: a run of field numbers first..last of a
// page with the same type byte (zero class included), width, attribute and
// selector.
struct FieldRun {
    const char* page;
    // Both ends are inclusive and count from 1, as in the form's codes. A run of one field has
    // first equal to last.
    int first, last;
    uint8_t ftype;
    int flen;
    // What fsel selects depends on the type: on a group head it is the row of choice_sets, on a
    // multi-row text field the element of the page's geoms. Zero on a text field means a single
    // row.
    uint8_t fattr, fsel;
};

// The catalogue is compared with the raw ftype byte, not with the result of field_type(), so the
// 0x10 bit has to be part of the expected value. The same holds for RTEXT1.
constexpr uint8_t ADJ1 = ADJUST | 0x10;
constexpr uint8_t RTEXT1 = RTEXT | 0x10;

// Runs must not overlap, because the test that walks them counts its steps and compares the count
// with the number of fields. Field numbers go on across the pages of a shared table: the E-1 rows
// start at 21 because D-1 and E-1 show one table, whose first 20 fields are the subject's.
const FieldRun CATALOGUE[] = {
    //
    {"A-1", 1, 1, TEXT, 15, 6, 0},
    {"A-1", 2, 2, TEXT, 12, 6, 0},
    {"A-1", 3, 3, TEXT, 15, 6, 0},
    {"A-1", 4, 4, CHECK_GROUP, 1, 6, 3},
    {"A-1", 5, 7, CHECK_ITEM, 1, 6, 0},
    {"A-1", 8, 8, TEXT, 51, 6, 0},
    {"A-1", 9, 9, TEXT, 48, 6, 0},
    {"A-1", 10, 10, TEXT, 37, 6, 0},
    {"A-1", 11, 11, TEXT, 13, 6, 0},
    {"A-1", 12, 12, TEXT, 11, 6, 0},
    {"A-1", 13, 13, TEXT, 21, 6, 0},
    {"A-1", 14, 14, TEXT, 15, 6, 0},
    {"A-1", 15, 15, NUMBER, 10, 6, 0},
    {"A-1", 16, 16, TEXT, 10, 6, 0},
    {"A-1", 17, 17, NUMBER, 25, 6, 0},
    {"A-1", 18, 20, TEXT, 12, 6, 0},
    {"A-1", 21, 21, CHECK_GROUP, 1, 6, 1},
    {"A-1", 22, 22, CHECK_ITEM, 1, 6, 0},
    {"A-1", 23, 23, NUMBER, 7, 6, 0},
    {"A-1", 24, 25, TEXT, 10, 6, 0},
    {"A-1", 26, 26, CHECK_GROUP, 1, 6, 1},
    {"A-1", 27, 27, CHECK_ITEM, 1, 6, 0},
    // B-1
    {"B-1", 1, 1, CHECK_GROUP, 1, 6, 2},
    {"B-1", 2, 3, CHECK_ITEM, 1, 6, 0},
    {"B-1", 4, 4, CHECK_GROUP, 1, 6, 2},
    {"B-1", 5, 6, CHECK_ITEM, 1, 6, 0},
    {"B-1", 7, 7, CHECK_GROUP, 1, 6, 3},
    {"B-1", 8, 10, CHECK_ITEM, 1, 6, 0},
    {"B-1", 11, 11, CHECK_GROUP, 1, 6, 2},
    {"B-1", 12, 13, CHECK_ITEM, 1, 6, 0},
    {"B-1", 14, 14, CHECK_GROUP, 1, 6, 2},
    {"B-1", 15, 16, CHECK_ITEM, 1, 6, 0},
    {"B-1", 17, 17, CHECK_GROUP, 1, 6, 2},
    {"B-1", 18, 19, CHECK_ITEM, 1, 6, 0},
    {"B-1", 20, 27, NUMBER, 3, 6, 0},
    {"B-1", 28, 28, TEXT, 15, 6, 0},
    {"B-1", 29, 29, CHECK_GROUP, 1, 6, 2},
    {"B-1", 30, 31, CHECK_ITEM, 1, 6, 0},
    {"B-1", 32, 32, TEXT, 17, 6, 0},
    {"B-1", 33, 33, TEXT, 24, 6, 0},
    {"B-1", 34, 34, CHECK_GROUP, 1, 6, 1},
    {"B-1", 35, 35, CHECK_ITEM, 1, 6, 0},
    {"B-1", 36, 37, NUMBER, 5, 6, 0},
    {"B-1", 38, 38, NUMBER, 6, 6, 0},
    {"B-1", 39, 39, NUMBER, 14, 6, 0},
    {"B-1", 40, 41, NUMBER, 5, 6, 0},
    {"B-1", 42, 42, NUMBER, 12, 6, 0},
    // B-2
    {"B-2", 1, 1, RATING_GROUP, 14, 6, 3},
    {"B-2", 2, 4, CHECK_ITEM, 1, 6, 0},
    {"B-2", 5, 5, RATING_GROUP, 14, 6, 3},
    {"B-2", 6, 8, CHECK_ITEM, 1, 6, 0},
    {"B-2", 9, 9, RATING_GROUP, 14, 6, 3},
    {"B-2", 10, 12, CHECK_ITEM, 1, 6, 0},
    {"B-2", 13, 13, TEXT, 322, 6, 1},
    // C-1
    {"C-1", 1, 1, TEXT, 2, 6, 0},
    {"C-1", 2, 2, TEXT, 4, 6, 0},
    {"C-1", 3, 3, TEXT, 23, 6, 0},
    {"C-1", 4, 4, TEXT, 31, 6, 0},
    {"C-1", 5, 5, TEXT, 34, 6, 0},
    {"C-1", 6, 6, TEXT, 16, 6, 0},
    {"C-1", 7, 7, TEXT, 17, 6, 0},
    {"C-1", 8, 8, CHECK_GROUP, 1, 6, 1},
    {"C-1", 9, 9, CHECK_ITEM, 1, 6, 0},
    {"C-1", 10, 10, TEXT, 173, 6, 1},
    // C-2
    {"C-2", 1, 1, RATING_GROUP, 20, 6, 3},
    {"C-2", 2, 4, CHECK_ITEM, 1, 6, 0},
    {"C-2", 5, 5, RATING_GROUP, 20, 6, 3},
    {"C-2", 6, 8, CHECK_ITEM, 1, 6, 0},
    {"C-2", 9, 9, RATING_GROUP, 20, 6, 3},
    {"C-2", 10, 12, CHECK_ITEM, 1, 6, 0},
    {"C-2", 13, 13, TEXT, 247, 6, 1},
    // Grid table 1: the subject column
    {"D-1", 1, 2, TEXT, 13, 6, 0},
    {"D-1", 3, 3, NUMBER, 12, 6, 0},
    {"D-1", 4, 8, TEXT, 13, 6, 0},
    {"D-1", 9, 9, TEXT, 4, 8, 0},
    {"D-1", 10, 10, TEXT, 2, 8, 0},
    {"D-1", 11, 11, TEXT, 5, 8, 0},
    {"D-1", 12, 12, NUMBER, 7, 8, 0},
    {"D-1", 13, 13, HIDDEN, 5, 6, 0},
    {"D-1", 14, 20, TEXT, 13, 6, 0},
    // ... comparable 1 (the other two are checked against it below)
    {"E-1", 21, 23, TEXT, 21, 6, 0},
    {"E-1", 24, 24, NUMBER, 8, 6, 0},
    {"E-1", 25, 25, TEXT, 14, 6, 0},
    {"E-1", 26, 26, ADJ1, 6, 6, 0},
    {"E-1", 27, 27, TEXT, 14, 6, 0},
    {"E-1", 28, 28, ADJ1, 6, 6, 0},
    {"E-1", 29, 29, TEXT, 14, 6, 0},
    {"E-1", 30, 30, ADJ1, 6, 6, 0},
    {"E-1", 31, 31, TEXT, 14, 6, 0},
    {"E-1", 32, 32, ADJ1, 6, 6, 0},
    {"E-1", 33, 33, TEXT, 14, 6, 0},
    {"E-1", 34, 34, ADJ1, 6, 6, 0},
    {"E-1", 35, 35, TEXT, 4, 6, 0},
    {"E-1", 36, 36, TEXT, 2, 6, 0},
    {"E-1", 37, 37, TEXT, 5, 6, 0},
    {"E-1", 38, 38, ADJ1, 6, 6, 0},
    {"E-1", 39, 39, NUMBER, 7, 6, 0},
    {"E-1", 40, 40, HIDDEN, 5, 8, 0},
    {"E-1", 41, 41, RTEXT1, 6, 6, 0},
    {"E-1", 42, 42, TEXT, 14, 6, 0},
    {"E-1", 43, 43, ADJ1, 6, 6, 0},
    {"E-1", 44, 44, TEXT, 14, 6, 0},
    {"E-1", 45, 45, ADJ1, 6, 6, 0},
    {"E-1", 46, 46, TEXT, 14, 6, 0},
    {"E-1", 47, 47, ADJ1, 6, 6, 0},
    {"E-1", 48, 48, TEXT, 14, 6, 0},
    {"E-1", 49, 49, ADJ1, 6, 6, 0},
    {"E-1", 50, 50, TEXT, 14, 6, 0},
    {"E-1", 51, 51, ADJ1, 6, 6, 0},
    {"E-1", 52, 52, TEXT, 14, 6, 0},
    {"E-1", 53, 53, ADJ1, 6, 6, 0},
    {"E-1", 54, 54, TEXT, 14, 6, 0},
    {"E-1", 55, 55, ADJ1, 6, 6, 0},
    // ... the summary block
    {"D-1", 126, 126, CALC, 9, 0x08, 0},
    {"D-1", 127, 127, CALC, 7, 0x08, 0},
    {"D-1", 128, 129, CALC, 4, 0x18, 0},
    {"D-1", 130, 131, CALC, 7, 0x08, 0},
    {"D-1", 132, 133, CALC, 4, 0x18, 0},
    {"D-1", 134, 135, CALC, 7, 0x08, 0},
    {"D-1", 136, 137, CALC, 4, 0x18, 0},
    {"D-1", 138, 138, CALC, 7, 0x08, 0},
    // H-1
    {"H-1", 1, 1, TEXT, 269, 6, 1},
    {"H-1", 2, 2, NUMBER, 16, 6, 0},
    {"H-1", 3, 3, TEXT, 24, 6, 0},
    {"H-1", 4, 4, TEXT, 6, 6, 0},
    {"H-1", 5, 5, TEXT, 59, 6, 0},
    {"H-1", 6, 6, TEXT, 25, 6, 0},
    {"H-1", 7, 7, TEXT, 80, 6, 2},
    {"H-1", 8, 8, TEXT, 18, 6, 0},
    {"H-1", 9, 9, TEXT, 6, 6, 0},
    {"H-1", 10, 12, TEXT, 8, 6, 0},
    {"H-1", 13, 13, HIDDEN, 18, 6, 0},
    // L-1 to L-5
    {"L-1", 1, 1, TEXT, 828, 6, 1},
    {"L-2", 1, 1, TEXT, 828, 6, 1},
    {"L-3", 1, 1, TEXT, 828, 6, 1},
    {"L-4", 1, 1, TEXT, 828, 6, 1},
    {"L-5", 1, 1, TEXT, 828, 6, 1},
    // M-1
    {"M-1", 1, 1, TEXT, 18, 6, 0},
    {"M-1", 2, 2, TEXT, 12, 6, 0},
    {"M-1", 3, 3, TEXT, 18, 6, 0},
    {"M-1", 4, 5, TEXT, 25, 6, 0},
    {"M-1", 6, 6, TEXT, 44, 6, 0},
    {"M-1", 7, 7, TEXT, 45, 6, 0},
    {"M-1", 8, 8, NUMBER, 10, 0x26, 0},
    {"M-1", 9, 9, TEXT, 45, 6, 0},
    {"M-1", 10, 10, NUMBER, 10, 0x26, 0},
    {"M-1", 11, 11, TEXT, 45, 6, 0},
    {"M-1", 12, 12, NUMBER, 10, 0x26, 0},
    {"M-1", 13, 13, TEXT, 45, 6, 0},
    {"M-1", 14, 14, NUMBER, 10, 0x26, 0},
    {"M-1", 15, 15, TEXT, 45, 6, 0},
    {"M-1", 16, 17, NUMBER, 10, 0x26, 0},
    {"M-1", 18, 18, TEXT, 5, 0x36, 0},
    {"M-1", 19, 19, NUMBER, 10, 0x28, 0},
    {"M-1", 20, 20, NUMBER, 10, 0x26, 0},
    {"M-1", 21, 21, CALC, 10, 0x28, 0},
    {"M-1", 22, 22, TEXT, 20, 6, 0},
    {"M-1", 23, 26, TEXT, 64, 6, 0},
    {"M-1", 27, 35, HIDDEN, 80, 8, 0},
    // O-1
    {"O-1", 1, 1, TEXT, 18, 6, 0},
    {"O-1", 2, 10, TEXT, 62, 6, 0},
    {"O-1", 11, 11, TEXT, 46, 6, 0},
    {"O-1", 12, 17, TEXT, 62, 6, 0},
    // P-1 (P-2 and P-3 are checked against it below)
    {"P-1", 1, 1, TEXT, 50, 6, 0},
    {"P-1", 2, 2, CHOICE_GROUP, 1, 6, 3},
    {"P-1", 3, 5, CHECK_ITEM, 1, 6, 0},
    {"P-1", 6, 6, CHOICE_GROUP, 1, 6, 1},
    {"P-1", 7, 7, CHECK_ITEM, 1, 6, 0},
    {"P-1", 8, 43, TEXT, 24, 6, 0},
    //
    {"Q-1", 1, 3, HIDDEN, 1, 6, 0},
    {"Q-1", 4, 4, NUMBER, 6, 0x26, 0},
    {"Q-1", 5, 5, NUMBER, 6, 0x06, 0},
    {"Q-1", 6, 6, HOT_BOX, 1, 6, 0},
    {"Q-1", 7, 25, HIDDEN, 1, 6, 0},
    //
    {"R-1", 1, 20, HIDDEN, 50, 6, 0},
};

TEST(Tables, EveryFieldHasItsCatalogueTypeWidthAttributeAndSelector) {
    int checked = 0;
    for (const FieldRun& r : CATALOGUE) {
        int page = page_of(r.page);
        for (int n = r.first; n <= r.last; n++, checked++) {
            const field_def& f = field_of(page, n);
            // Adds the field's code to failure messages, since the expectations below would
            // otherwise show bare numbers without saying which of the hundreds of fields is wrong.
            SCOPED_TRACE(std::string(r.page) + "-" + std::to_string(n));
            EXPECT_EQ(f.ftype, r.ftype);
            EXPECT_EQ(f.flen, r.flen);
            EXPECT_EQ(f.fattr, r.fattr);
            EXPECT_EQ(f.fsel, r.fsel);
            EXPECT_EQ(f.fval, nullptr);  // the report code allocates the values
        }
    }
    // Every field outside the two copied comparable columns, the second
    // grid and the two copied photo tables is listed above.
    EXPECT_EQ(checked, NUM_FIELDS - 70 - 138 - 86);
}

TEST(Tables, ComparableColumnsAreLaidOutAlike) {
    const field_def* g = page_table[PAGE_D1].fields;
    // Starts at 1 because comparable 1, which is grid column 2, is the pattern for the other two.
    // A counterpart lies 35 fields further on and 22 screen columns to the right: E-1-26 at column
    // 29 corresponds to F-1-61 at column 51, and E-1-55 at column 29 to G-1-125 at column 73. Rows
    // and help texts stay the same.
    for (int k = 1; k < 3; k++)
        for (int i = grid_first_field(2); i <= grid_last_field(2); i++) {
            const field_def& a = g[i];
            const field_def& b = g[i + GRID_COMPARABLE_FIELDS * k];
            // The trace shows the 1-based number of the copy, the field to look up when a
            // comparison fails.
            SCOPED_TRACE(i + GRID_COMPARABLE_FIELDS * k + 1);
            EXPECT_EQ(b.ftype, a.ftype);
            EXPECT_EQ(b.flen, a.flen);
            EXPECT_EQ(b.fattr, a.fattr);
            EXPECT_EQ(b.frow, a.frow);
            EXPECT_EQ(b.fcol, a.fcol + 22 * k);
            EXPECT_STREQ(b.label, a.label);
        }
}

TEST(Tables, SecondGridDiffersOnlyInItsDisplayedSubject) {
    const field_def* g1 = page_table[PAGE_D1].fields;
    const field_def* g2 = page_table[PAGE_I1].fields;
    for (int i = 0; i < GRID_FIELDS; i++) {
        SCOPED_TRACE(i + 1);
        // True for the subject's 20 fields except the hidden one, D-1-13. In the second grid these
        // become DISPLAY fields, while the hidden field, the comparables and the summary keep
        // their types. Width, attribute, position and help text must match throughout, so a change
        // to one grid's layout has to be repeated in the other.
        bool copied_subject = i <= grid_last_field(GRID_SUBJECT) && field_type(g1[i].ftype) != HIDDEN;
        EXPECT_EQ(g2[i].ftype, copied_subject ? uint8_t{DISPLAY} : g1[i].ftype);
        EXPECT_EQ(g2[i].flen, g1[i].flen);
        EXPECT_EQ(g2[i].fattr, g1[i].fattr);
        EXPECT_EQ(g2[i].frow, g1[i].frow);
        EXPECT_EQ(g2[i].fcol, g1[i].fcol);
        EXPECT_STREQ(g2[i].label, g1[i].label);
    }
}

TEST(Tables, PhotoPagesHaveIdenticalTablesOfTheirOwn) {
    // Index 43 is included on purpose: the fields take 0 to 42 and the record after them ends the
    // table. Comparing whole records as bytes also covers members that are not named here, so a
    // new member of field_def is checked without a change to this test.
    for (int p = PAGE_P2; p <= PAGE_P3; p++)
        for (int i = 0; i <= 43; i++) {
            const field_def& a = page_table[PAGE_P1].fields[i];
            const field_def& b = page_table[p].fields[i];
            EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << p << " " << i;
        }
}

TEST(Tables, GridHelpLinesNameEachRowOfTheColumn) {
    const field_def* g = page_table[PAGE_D1].fields;
    struct Case {
        int number;
        const char* help;
    } cases[] = {
        {1, "*** Address ***"},
        {2, "*** Address ***"},
        {3, "*** Sales Price ***"},
        {12, "*** Gross Living Area  (Sq. Ft.) ***"},
        {23, "*** Proximity to Subject ***"},
        {26, "*** Date of Sale/Time ***"},
        {28, "*** Location ***"},
        {37, "*** Bathroom Count ***"},
        {41, "*** Gross Living Area  (Sq. Ft.) ***"},
        {47, "*** Porches, Patio, Pools, etc. ***"},
        {50, "*** Special Energy Efficient Items ***"},
        {55, "*** Other ***"},
    };
    // The same help text can serve several fields: both address lines have one text, and the
    // living area of the subject (12) and of comparable 1 (41) share another. The numbers are
    // 1-based, hence the subtraction.
    for (const Case& c : cases) EXPECT_STREQ(g[c.number - 1].label, c.help) << c.number;
    for (int i = 0; i < GRID_FIELDS; i++) {
        EXPECT_EQ(g[i].lrow, 23) << i;
        // A field without help text has nothing to centre, so its column is left open; its row
        // must still be 23.
        if (!*g[i].label) continue;
        // Integer division puts an odd spare column on the right: "*** Address ***" has 15
        // characters, so it starts at (80 - 15) / 2 = 32 and leaves 33 behind it.
        EXPECT_EQ(g[i].lcol, (80 - static_cast<int>(strlen(g[i].label))) / 2) << i;
    }
}

TEST(Tables, GridColumnBoundsMatchTheGridTables) {
    // Each column's first and last field by the codes of the form (the
    // subject is D-1-1 to D-1-20, comparable 1 E-1-21 to E-1-55, ...) and
    // the page that shows it, in either grid.
    struct Column {
        // Columns count from 1: 1 is the subject and 2 to 4 are the comparables. So comparable n
        // is column n + 1, and the second grid shows numbers 4 to 6 in the same columns.
        int column;
        const char* first;
        const char* last;
        const char* head1;
        const char* head2;
    } columns[] = {
        {1, "D-1-1", "D-1-20", "SUBJECT", "SUBJECT"},
        {2, "E-1-21", "E-1-55", "COMPARABLE NO. 1", "COMPARABLE NO. 4"},
        {3, "F-1-56", "F-1-90", "COMPARABLE NO. 2", "COMPARABLE NO. 5"},
        {4, "G-1-91", "G-1-125", "COMPARABLE NO. 3", "COMPARABLE NO. 6"},
    };
    for (const Column& col : columns) {
        int c = col.column;
        SCOPED_TRACE(c);
        // Page and column must convert both ways. The codes are then built from that page and the
        // column's bounds, which checks the page letter and the field numbers together, for
        // example "F-1-56" to "F-1-90" for column 3.
        int page = first_grid_page(c);
        EXPECT_EQ(grid_column_of_page(page), c);
        char code[FIELD_CODE_SIZE];
        field_code(page, grid_first_field(c), code);
        EXPECT_STREQ(code, col.first);
        field_code(page, grid_last_field(c), code);
        EXPECT_STREQ(code, col.last);
        EXPECT_EQ(grid_column_of_field(grid_first_field(c)), c);
        EXPECT_EQ(grid_column_of_field(grid_last_field(c)), c);
        // The subject is left out because it has no column before it and no page of its own in the
        // second grid. There the comparables take pages I, J and K, so column 2 gives 'I' + 0 and
        // column 4 gives 'I' + 2. The columns must also follow one another without a gap in the
        // field table.
        if (c > GRID_SUBJECT) {
            EXPECT_EQ(grid_first_field(c), grid_last_field(c - 1) + 1);
            EXPECT_EQ(grid_column_of_page(second_grid_page(c)), c);
            EXPECT_EQ(page_table[second_grid_page(c)].letter, 'I' + c - 2);
        }
        EXPECT_STREQ(page_table[PAGE_D1].labels[grid_header_label(c)].text, col.head1);
        EXPECT_STREQ(page_table[PAGE_I1].labels[grid_header_label(c)].text, col.head2);
    }
    EXPECT_EQ(GRID_LAST_COLUMN_FIELD, grid_last_field(GRID_COLUMNS));
    for (int page = 0; page < NUM_PAGES; page++) {
        // Works out from the table addresses whether a page shows a grid, independently of
        // is_grid_page(). Column 0 from grid_column_of_page() means that the page is not a grid
        // page, so both functions must agree with the tables.
        bool grid = page_table[page].fields == page_table[PAGE_D1].fields ||
                    page_table[page].fields == page_table[PAGE_I1].fields;
        EXPECT_EQ(is_grid_page(page), grid) << page;
        EXPECT_EQ(grid_column_of_page(page) != 0, grid) << page;
    }

    for (int page : {PAGE_D1, PAGE_I1}) {
        const field_def* g = page_table[page].fields;
        const label_def* labels = page_table[page].labels;
        for (int c = GRID_SUBJECT; c <= GRID_COLUMNS; c++) {
            SCOPED_TRACE(c);
            // The subject takes columns 0 to 12. The comparables start at 14, 36 and 58 and are 21
            // wide, ending at 34, 56 and 78. The columns left between them, 13, 35 and 57, belong
            // to the vertical dividers, so a field one cell too wide would run into a line.
            int left = c == 1 ? 0 : 14 + 22 * (c - 2);
            int right = c == 1 ? 12 : left + 20;
            // A column runs from the first address line to the last
            // "other" field, and all its fields stand in its screen columns.
            EXPECT_EQ(g[grid_first_field(c)].frow, 2);
            EXPECT_EQ(g[grid_last_field(c)].frow, 19);
            for (int i = grid_first_field(c); i <= grid_last_field(c); i++) {
                EXPECT_GE(g[i].fcol, left) << i;
                // The last cell is start plus width less one: E-1-26 at column 29 with width 6
                // ends at 34, exactly the right edge of its column.
                EXPECT_LE(g[i].fcol + g[i].flen - 1, right) << i;
            }
            const label_def& head = labels[grid_header_label(c)];
            EXPECT_EQ(head.row, 1);
            EXPECT_EQ(head.colour, 1);
            EXPECT_GE(head.col, left);
        }
        // Behind the last column only the summary box's computed fields.
        for (int i = GRID_SUMMARY_FIELD; i < GRID_FIELDS; i++)
            EXPECT_EQ(field_type(g[i].ftype), CALC) << i;
    }
}

TEST(Tables, TextAreaGeometries) {
    struct Case {
        const char* code;
        int element;
        // Values in the order maxlen, row, col, first_len, first_row_len, cont_row, cont_col,
        // pair_len, cont_len. The first stretch of text, first_len, may itself take two rows:
        // C-1-10 has 81 characters in it, 35 on row 16 and 46 on row 17.
        text_geom g;
        int last_row;
    } cases[] = {
        {"B-2-13", 1, {322, 14, 16, 46, 46, 15, 16, 92, 46}, 20},
        {"C-1-10", 1, {173, 16, 35, 81, 35, 17, 24, 92, 46}, 19},
        {"C-2-13", 1, {247, 14, 16, 63, 17, 15, 16, 92, 46}, 19},
        {"H-1-1", 1, {269, 4, 20, 85, 39, 5, 20, 92, 46}, 9},
        {"H-1-7", 2, {80, 18, 17, 80, 40, 19, 17, 80, 40}, 19},
        {"L-1-1", 1, {828, 4, 16, 92, 46, 5, 16, 92, 46}, 21},
        {"L-2-1", 1, {828, 4, 16, 92, 46, 5, 16, 92, 46}, 21},
        {"L-3-1", 1, {828, 4, 16, 92, 46, 5, 16, 92, 46}, 21},
        {"L-4-1", 1, {828, 4, 16, 92, 46, 5, 16, 92, 46}, 21},
        {"L-5-1", 1, {828, 4, 16, 92, 46, 5, 16, 92, 46}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int page = page_of(c.code);
        // Skips the four characters of the page prefix, so "B-2-13" gives 13. page_of() reads the
        // prefix of the same string.
        const field_def& f = field_of(page, atoi(c.code + 4));
        const text_geom& g = page_table[page].geoms[c.element];
        EXPECT_EQ(f.fsel, c.element);
        EXPECT_EQ(g.maxlen, c.g.maxlen);
        // Width, row and column are stored in the field record and again in the geometry. The two
        // copies have to agree, so moving or resizing an area means changing both.
        EXPECT_EQ(g.maxlen, f.flen);
        EXPECT_EQ(g.row, c.g.row);
        EXPECT_EQ(g.col, c.g.col);
        EXPECT_EQ(g.row, f.frow);
        EXPECT_EQ(g.col, f.fcol);
        EXPECT_EQ(g.first_len, c.g.first_len);
        EXPECT_EQ(g.first_row_len, c.g.first_row_len);
        EXPECT_EQ(g.cont_row, c.g.cont_row);
        EXPECT_EQ(g.cont_col, c.g.cont_col);
        EXPECT_EQ(g.pair_len, c.g.pair_len);
        EXPECT_EQ(g.cont_len, c.g.cont_len);
        // The continuation rows fill the rows the form gives the area.
        int rows = (g.first_len > g.first_row_len) + (g.maxlen - g.first_len) / g.cont_len;
        EXPECT_EQ((g.maxlen - g.first_len) % g.cont_len, 0);
        EXPECT_EQ(g.row + rows, c.last_row);
    }
    // Element 0 of every page stands for "one row" (fsel 0) and stays
    // zeroed: one-row fields are laid out from the field itself.
    for (int p = 0; p < NUM_PAGES; p++) {
        const text_geom& w = page_table[p].geoms[0];
        // Values joined by OR give 0 only if each of them is 0, so one comparison covers the whole
        // element.
        EXPECT_EQ(w.maxlen | w.row | w.col | w.first_len | w.first_row_len | w.cont_row |
                      w.cont_col | w.pair_len | w.cont_len,
                  0)
            << p;
    }
}

TEST(Tables, GroupSelectorsHaveOnePositionPerBox) {
    for (int p = 0; p < NUM_PAGES; p++) {
        const field_def* f = page_table[p].fields;
        for (int i = 0; f[i].ftype != FT_END; i++) {
            int t = field_type(f[i].ftype);
            if (t == CHECK_ITEM) {
                // An item always follows a head or another item.
                ASSERT_GT(i, 0);
                // The assertion above stops the test for an item at index 0, so this never reads
                // in front of the table.
                int prev = field_type(f[i - 1].ftype);
                EXPECT_TRUE(prev == CHECK_ITEM || prev == CHECK_GROUP || prev == RATING_GROUP ||
                            prev == CHOICE_GROUP)
                    << p << " " << i;
            }
            if (t != CHECK_GROUP && t != RATING_GROUP && t != CHOICE_GROUP) continue;
            // Starts at 1 because the head is itself the first box. A-1-4 is a head with selector
            // 3 followed by items 5 to 7: four boxes, matching the four characters of "1234". The
            // raw byte is compared with FT_END too, so a group at the end of a table stops at the
            // end record.
            int boxes = 1;
            while (field_type(f[i + boxes].ftype) == CHECK_ITEM && f[i + boxes].ftype != FT_END)
                boxes++;
            EXPECT_EQ(static_cast<int>(strlen(choice_sets[f[i].fsel])), boxes) << p << " " << i;
            // The form uses rows 1, 2 and 3 only.
            EXPECT_GE(f[i].fsel, 1);
            EXPECT_LE(f[i].fsel, 3);
        }
    }
}

TEST(Tables, DividersPerPage) {
    // Each divider is written as row, column, kind and length. Kind 1 is horizontal: "11,0,1,79;"
    // runs along row 11 from column 0 to 79, from one side of the frame to the other. Kind 0 is
    // vertical and its length counts rows: "1,13,0,23;" covers rows 1 to 23 at column 13.
    const std::string none, line11 = "11,0,1,79;", grid = "1,13,0,23;1,35,0,23;1,57,0,23;";
    // Indexed by page, so the order of the entries is the page order and a new page needs its line
    // at the right place.
    const std::string expected[NUM_PAGES] = {
        none,
        none,
        line11,
        none,
        "13,0,1,79;",
        grid,
        grid,
        grid,
        grid,
        line11,
        grid,
        grid,
        grid,
        none,
        none,
        none,
        none,
        none,
        none,
        "13,0,1,79;15,0,1,79;",
        "8,0,1,79;8,26,0,16;8,53,0,16;",
        "8,0,1,79;8,26,0,16;8,53,0,16;",
        "8,0,1,79;8,26,0,16;8,53,0,16;",
        none,
        none,
    };
    for (int p = 0; p < NUM_PAGES; p++) {
        int n = -1;
        const divider_def* d = page_dividers(p, &n);
        // Writing the list in the same notation lets one comparison check number, order and
        // values, and a failure prints both lists in full.
        std::string got;
        for (int i = 0; i < n; i++)
            got += std::to_string(d[i].row) + "," + std::to_string(d[i].col) + "," +
                   std::to_string(d[i].kind) + "," + std::to_string(d[i].len) + ";";
        EXPECT_EQ(got, expected[p]) << p;
    }
}

TEST(Tables, Frames) {
    struct Case {
        // An inclusive range of pages with equal frames. The ranges together cover all 25 pages,
        // so a new page has to be added to one of them.
        int first, last;
        // Top, left, bottom and right. On the grid pages the frame surrounds just the summary box,
        // rows 20 to 23; the columns above it have no frame.
        frame_rect f;
    } cases[] = {
        {PAGE_A1, PAGE_A1, {2, 0, 23, 79}},   {PAGE_B1, PAGE_B2, {3, 0, 22, 79}},   {PAGE_C1, PAGE_C2, {4, 0, 21, 79}},
        {PAGE_D1, PAGE_G1, {20, 0, 23, 79}},  {PAGE_H1, PAGE_H1, {2, 0, 23, 79}},   {PAGE_I1, PAGE_K1, {20, 0, 23, 79}},
        {PAGE_L1, PAGE_L5, {2, 0, 23, 79}}, {PAGE_M1, PAGE_M1, {1, 0, 23, 79}}, {PAGE_O1, PAGE_O1, {2, 0, 23, 79}},
        {PAGE_P1, PAGE_P3, {1, 0, 23, 79}}, {PAGE_Q1, PAGE_R1, {2, 0, 23, 79}},
    };
    for (const Case& c : cases)
        for (int p = c.first; p <= c.last; p++)
            EXPECT_EQ(memcmp(page_table[p].frame, &c.f, sizeof c.f), 0) << p;
}

// Static texts the form shows at fixed places: page, row, column, text,
// colour.
struct Caption {
    // Row and column are 0-based screen positions, and colour is the label's own colour number,
    // which must match as well.
    int page, row, col;
    const char* text;
    int colour;
};

// A selection, not the full label tables. Trailing blanks are part of a text: the subject's "N/A"
// is padded to 13 characters, the width of its column. The one-character texts with colour 3 are
// line characters that lie on the grid's dividers, such as the crossing at row 20, column 35,
// where a divider meets the top of the summary box.
const Caption CAPTIONS[] = {
    {PAGE_A1, 1, 27, "**** BORROWER/SUBJECT ****", 0},
    {PAGE_B1, 1, 29, "**** NEIGHBORHOOD ****", 0},
    {PAGE_C1, 1, 27, "**** SUBJECT PROPERTY ****", 0},
    {PAGE_H1, 1, 28, "**** RECONCILIATION ****", 0},
    {PAGE_L1, 1, 26, "*** Additional Comments ***", 0},
    {PAGE_M1, 1, 32, "*** Invoice ***", 0},
    {PAGE_O1, 1, 25, "*** LETTER OF TRANSMITTAL ***", 0},
    {PAGE_P1, 1, 30, "*** PAGE LAYOUT ***", 0},
    {PAGE_Q1, 1, 30, "*** PAGE LAYOUT ***", 0},
    {PAGE_R1, 1, 33, "*** CUSTOM ***", 0},
    {PAGE_A1, 14, 43, "$", 1},
    {PAGE_A1, 15, 30, "$", 1},
    {PAGE_A1, 14, 75, "Mos.", 1},
    {PAGE_A1, 18, 50, "Yes", 1},
    {PAGE_A1, 18, 57, "No", 1},
    {PAGE_A1, 21, 58, "Yes", 1},
    {PAGE_A1, 21, 65, "No", 1},
    {PAGE_A1, 21, 11, "Sq. Ft.", 1},
    {PAGE_B1, 4, 22, "1", 1},
    {PAGE_B1, 4, 39, "2", 1},
    {PAGE_B1, 4, 54, "3", 1},
    {PAGE_B1, 4, 70, "4", 1},
    {PAGE_B2, 4, 50, "G", 1},
    {PAGE_B2, 4, 62, "P", 1},
    {PAGE_B2, 5, 58, "3", 1},
    {PAGE_C1, 6, 20, "19", 1},
    {PAGE_C1, 14, 71, "No", 1},
    {PAGE_C1, 14, 76, "Yes", 1},
    {PAGE_C2, 6, 3, "PROPERTY RATING", 1},
    {PAGE_C2, 6, 56, "F", 1},
    {PAGE_C2, 7, 44, "1", 1},
    {PAGE_C2, 7, 62, "4", 1},
    {PAGE_D1, 0, 14, "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)", 0},
    {PAGE_I1, 0, 14, "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)", 0},
    {PAGE_D1, 1, 3, "SUBJECT", 1},
    {PAGE_D1, 1, 38, "COMPARABLE NO. 2", 1},
    {PAGE_D1, 4, 0, "N/A          ", 2},
    {PAGE_D1, 5, 36, "N/A        ", 2},
    {PAGE_D1, 5, 70, "$", 1},
    {PAGE_D1, 21, 59, "GROSS", 1},
    {PAGE_D1, 21, 66, "NET", 1},
    {PAGE_D1, 21, 71, "$", 1},
    {PAGE_D1, 22, 3, "$", 1},
    {PAGE_D1, 22, 41, "%", 1},
    {PAGE_D1, 22, 47, "%", 1},
    {PAGE_D1, 22, 49, "$", 1},
    {PAGE_D1, 20, 35, "\xC5", 3},
    {PAGE_D1, 1, 57, "\xB3", 3},
    {PAGE_I1, 1, 60, "COMPARABLE NO. 6", 1},
    {PAGE_H1, 13, 26, "$", 1},
    {PAGE_H1, 14, 51, "19", 1},
    {PAGE_H1, 20, 36, "19", 1},
    {PAGE_H1, 22, 2, "Report Status:", 1},
    {PAGE_M1, 16, 50, "%", 1},
    {PAGE_M1, 17, 39, "Amount Due:", 1},
    {PAGE_O1, 3, 2, "LETTER OF TRANSMITTAL", 0},
    {PAGE_O1, 16, 2, "STATIONERY HEADING & FOOTING TEXT", 0},
    {PAGE_P2, 4, 24, "1 Photo", 1},
    {PAGE_P2, 7, 24, "Stationery", 1},
    {PAGE_P3, 5, 50, "4.0 x 6.0 inch photos", 1},
    {PAGE_Q1, 4, 2, "Market Grid Options", 1},
    {PAGE_Q1, 23, 30, "F1 to Return to Menu", 1},
};

TEST(Tables, StaticCaptionsStandWhereTheFormPutsThem) {
    for (const Caption& c : CAPTIONS) {
        bool found = false;
        // Searches the page's labels up to the end record, so a caption may move within the table.
        // Text, place and colour must all match in one label; matches spread over several do not
        // count.
        for (const label_def* l = page_table[c.page].labels; l->colour != LABEL_END; l++)
            found |= l->row == c.row && l->col == c.col && strcmp(l->text, c.text) == 0 &&
                     l->colour == c.colour;
        EXPECT_TRUE(found) << c.page << ": " << c.text;
    }
    // Every page but the grid pages has the form's name on row 0 and a
    // title on row 1, both in colour 0.
    // The grid pages have the name too, and column heads on row 1.
    for (int p = 0; p < NUM_PAGES; p++) {
        // Here the order does count: outside the grid pages, label 0 must be the form's name and
        // label 1 the title. Code that finds the titles by index depends on this.
        const label_def* l = page_table[p].labels;
        if (is_grid_page(p)) continue;
        EXPECT_EQ(l[0].row, 0);
        EXPECT_EQ(l[0].col, 14);
        EXPECT_STREQ(l[0].text, "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)");
        EXPECT_EQ(l[0].colour, 0);
        EXPECT_EQ(l[1].row, 1);
        EXPECT_EQ(l[1].colour, 0);
        // Titles are centred by length: "**** BORROWER/SUBJECT ****" has 26 characters and starts
        // at (80 - 26) / 2 = 27. A reworded title needs a new column.
        EXPECT_EQ(l[1].col, (80 - static_cast<int>(strlen(l[1].text))) / 2);
    }
}

// Field positions the form fixes: page code, field number, value row and
// column.
struct Place {
    const char* page;
    int number, row, col;
};

// Chosen positions rather than all fields. They are the places of the value, not of its label, and
// are written out independently of the rules the other tests apply, so a shift of a whole table is
// noticed even when its fields still agree with each other.
const Place PLACES[] = {
    {"A-1", 4, 7, 15},    {"A-1", 5, 7, 22},    {"A-1", 6, 7, 30},    {"A-1", 7, 7, 40},
    {"D-1", 1, 2, 0},     {"D-1", 3, 5, 1},     {"D-1", 9, 11, 0},    {"D-1", 10, 11, 5},
    {"D-1", 11, 11, 8},   {"D-1", 13, 12, 8},   {"D-1", 20, 19, 0},   {"E-1", 21, 2, 14},
    {"E-1", 24, 5, 27},   {"E-1", 26, 6, 29},   {"F-1", 61, 6, 51},   {"G-1", 125, 19, 73},
    {"G-1", 120, 17, 58}, {"D-1", 126, 22, 4},  {"D-1", 127, 21, 28}, {"D-1", 128, 22, 15},
    {"D-1", 129, 22, 21}, {"D-1", 130, 22, 28}, {"D-1", 135, 21, 72}, {"D-1", 138, 22, 72},
    {"M-1", 7, 9, 2},     {"M-1", 15, 13, 2},   {"P-1", 2, 4, 21},    {"P-1", 5, 7, 21},
    {"P-1", 6, 4, 47},    {"P-1", 7, 5, 47},    {"P-2", 8, 10, 1},    {"P-2", 9, 11, 1},
    {"P-2", 10, 13, 1},   {"P-2", 19, 22, 1},   {"P-3", 20, 10, 28},  {"P-3", 43, 22, 55},
    {"R-1", 1, 3, 28},    {"R-1", 20, 22, 28},
};

TEST(Tables, FieldsStandWhereTheFormPutsThem) {
    for (const Place& p : PLACES) {
        const field_def& f = field_of(page_of(p.page), p.number);
        EXPECT_EQ(f.frow, p.row) << p.page << "-" << p.number;
        EXPECT_EQ(f.fcol, p.col) << p.page << "-" << p.number;
    }
    // The labels of R-1 fill consecutive rows, field 1 on row 3 and field 20 on row 22, just
    // inside the frame whose lines are on rows 2 and 23. There is no room for a further row.
    for (int i = 1; i <= 20; i++) {
        EXPECT_EQ(field_of(PAGE_R1, i).lrow, i + 2);
        EXPECT_EQ(field_of(PAGE_R1, i).lcol, 2);
    }
}

}  // namespace
