// Extraction from another report: one comparable (the subject through the
// grid's subject map, a comparable of either grid), all comparables, with
// and without adjustments, a section, from reports of the current version
// and of version 3; values cut to their fields; the dialog's refusals and
// cancelling; other forms, old versions and cut-short files.
#include <functional>
#include <string>

#include "forment/extract.h"
#include "report/convert.h"
#include "tests/unit/forment/forment_fixture.h"

namespace {

// Field numbers where the tables start in a report file.
constexpr int GRID1_START = 105, H1_START = 243, GRID2_START = 256;
constexpr int COMP = GRID_COMPARABLE_FIELDS;
constexpr int SUBJECT_FIELDS = GRID_SUBJECT_FIELDS;

// A report file whose field number n holds value(n); a version-3 file
// leaves out the fields that version did not have.
std::string report_file(const std::function<std::string(int)>& value, int version = 5,
                        const char* tag = "704:") {
    std::string hdr(RPT_HDR_SIZE, '\0');
    hdr.replace(0, std::strlen(tag), tag);
    hdr[HDR_VERSION] = (char)version;
    ConvNode* absent = version == RPT_VERSION ? nullptr : buildconv(version, RPT_VERSION, conv_table);
    std::string body;
    for (int n = 0; n < NUM_FIELDS; n++)
        if (!absent || !conv_absent(&absent, n)) body += value(n) + '\0';
    freelist(&absent);
    return hdr + (char)RPT_SEPARATOR + body;
}

std::string numbered(int n) {
    return std::to_string(n);
}

// What extraction makes of a value for a field: leading blanks skipped,
// cut to the field's width.
std::string as_stored(const std::string& v, const field_def& f) {
    size_t b = v.find_first_not_of(' ');
    return b == std::string::npos ? "" : v.substr(b, (size_t)f.flen);
}

class Extract : public FormentTest {
  protected:
    // Run an extraction on a page with a dialog script; every key is used.
    void run(int page, void (*extraction)(), const std::string& keys, int field = -1) {
        show(page);
        if (field >= 0) ed.cur_field = (int16_t)field;
        kbd_feed_script(keys);
        extraction();
        expect_all_keys_used();
        EXPECT_EQ(screen.win_depth, -1);
    }
    // The screen while the dialog waits for the key after `keys`.
    void run_until(int page, void (*extraction)(), const std::string& keys) {
        show(page);
        kbd_feed_script(keys);
        until_keys_out([&] { extraction(); });
        screen.win_depth = -1;
    }
    static field_def& grid(int g, int column, int i) {
        return page_table[g == 1 ? PAGE_D1 : PAGE_I1].fields[grid_first_field(column) + i];
    }
    // Field number in the file of field i of a grid column.
    static int number(int g, int column, int i) {
        return (g == 1 ? GRID1_START : GRID2_START) + grid_first_field(column) + i;
    }
    static void fill_all(const char* text) {
        for (int t = 0; t < NUM_TABLES; t++)
            for (field_def* f = form_tables[t]; f->ftype != FT_END; f++)
                if (f->fval) std::snprintf(f->fval, (size_t)f->flen + 1, "%s", text);
    }
};

TEST_F(Extract, OneComparableFromEitherGridLandsInTheCursorsColumn) {
    drive.write("DATA/OTHER.704", report_file(numbered));
    struct Case {
        const char* answer;
        int grid, column;   // the source column in the other report
    } cases[] = {
        {"1", 1, 2}, {"3", 1, 4}, {"4", 2, 2}, {"5", 2, 3}, {"6", 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        fill_all("");
        // The cursor is in comparable 2's column (page F).
        run(PAGE_F1, extractcomps, std::string("\"other\" Enter \"") + c.answer + "\" Enter Enter");
        for (int i = 0; i < COMP; i++) {
            SCOPED_TRACE(i);
            const field_def& f = grid(1, 3, i);
            EXPECT_EQ(f.fval, as_stored(numbered(number(c.grid, c.column, i)), f));
        }
        EXPECT_EQ(grid(1, 2, 0).fval, std::string(""));   // the other columns untouched
    }
}

TEST_F(Extract, TheSubjectGoesThroughTheSubjectMapAfterASevenIsRefused) {
    const std::string subject[SUBJECT_FIELDS] = {
        "2417 Larkspur", "Maple Hollow", "     136,500", "N/A", "Suburban", "0.19 Ac", "1978",
        "Good", "7", "3", "2.5", "   1850", "HIDDEN", "Central Air", "2 Car Att.", "Patio",
        "Deck", "Dbl Pane", "Insulated", "Fireplace"};
    drive.write("DATA/OTHER.704", report_file([&](int n) {
        int i = n - GRID1_START;
        return i >= 0 && i < SUBJECT_FIELDS ? subject[i] : std::string("x");
    }));
    fill_all("old");
    run(PAGE_E1, extractcomps, "\"OTHER\" Enter \"7\" Enter Space \"s\" Enter Enter");
    const int map[COMP] = {0,  1,  -1, 2,  3,  -1, 4,  -1, 5,  -1, 6,  -1, 7,  -1, 8,  9,  10, -1,
                           11, -1, -1, 13, -1, 14, -1, 15, -1, 16, -1, 17, -1, 18, -1, 19, -1};
    for (int i = 0; i < COMP; i++) {
        SCOPED_TRACE(i);
        const field_def& f = grid(1, 2, i);
        EXPECT_EQ(f.fval, map[i] < 0 ? "" : as_stored(subject[map[i]], f));
    }
    // Named ones, to be plain: the price without its blanks, the GLA, and
    // the air conditioning after the subject's hidden field.
    EXPECT_STREQ(grid(1, 2, 3).fval, "136,500");
    EXPECT_STREQ(grid(1, 2, 18).fval, "1850");
    EXPECT_STREQ(grid(1, 2, 21).fval, "Central Air");
}

TEST_F(Extract, TheDialogRefusesAndCancels) {
    drive.write("DATA/OTHER.704", report_file(numbered));
    run_until(PAGE_E1, extractcomps, "");
    EXPECT_EQ(cells(10, 27, 24), "Extract Comp From Report");
    EXPECT_EQ(cells(12, 13, 12), "Report Name:");
    EXPECT_EQ(cells(12, 26, 40), std::string(40, '_'));
    EXPECT_EQ(cells(24, 74, 6), " TEXT ");
    struct Case {
        const char* keys;
        int row, col;
        const char* shown;
    } refusals[] = {
        {"\"MISSING\" Enter", 13, 13, "Error...File not found!"},
        {"\"OTHER\" Enter \"7\" Enter", 13, 13, "Error...Invalid Comparable Number!"},
        {"\"OTHER\" Enter \"x\" Enter", 13, 13, "Error...Invalid Comparable Number!"},
        {"\"OTHER\" Enter \"2\" Enter Ctrl-Y \"q\" Enter", 13, 13, "Error...Invalid Response!"},
        {"\"OTHER\" Enter \"2\" Enter", 12, 13, "Extract Adjustments (y/n):"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.keys);
        run_until(PAGE_E1, extractcomps, c.keys);
        EXPECT_EQ(cells(c.row, c.col, (int)std::strlen(c.shown)), c.shown);
    }
    EXPECT_EQ(cells(12, 40, 1), "Y");   // the adjustments' preset answer
    // Esc or nothing at any question: nothing changes.
    fill_all("kept");
    for (const char* keys : {"Esc", "Enter", "\"OTHER\" Enter Esc", "\"OTHER\" Enter Enter",
                             "\"OTHER\" Enter \"1\" Enter Esc", "\"OTHER\" Enter \"1\" Enter Ctrl-Y Enter"}) {
        SCOPED_TRACE(keys);
        run(PAGE_E1, extractcomps, keys);
        EXPECT_STREQ(grid(1, 2, 0).fval, "kept");
    }
}

TEST_F(Extract, AllComparablesWithoutTheirAdjustments) {
    drive.write("DATA/OTHER.704", report_file(numbered));
    fill_all("");
    set_value(PAGE_D1, 0, "our subject");
    run(PAGE_D1, extractcomps, "\"OTHER\" Enter \"n\" Enter");
    EXPECT_STREQ(grid(1, 1, 0).fval, "our subject");
    for (int g = 1; g <= 2; g++)
        for (int column = 2; column <= 4; column++)
            for (int i = 0; i < COMP; i++) {
                SCOPED_TRACE(std::to_string(g) + "/" + std::to_string(column) + "/" + std::to_string(i));
                const field_def& f = grid(g, column, i);
                // The adjustments, the GLA adjustment (b + 20) among them,
                // stay empty; the GLA itself (b + 18) and the rest come over.
                bool adjustment = field_type(f.ftype) == ADJUST || i == 20;
                EXPECT_EQ(f.fval, adjustment ? "" : as_stored(numbered(number(g, column, i)), f));
            }
    EXPECT_STREQ(grid(2, 2, 18).fval, "294");
}

TEST_F(Extract, ValuesAreCutToTheirFieldsAndOldVersionsGiveEmptyTexts) {
    // A sales price far wider than its 8 places, behind blanks.
    drive.write("DATA/LONG.704", report_file([](int n) {
        return n == number(1, 2, 3) ? std::string("      1234567890123") : numbered(n);
    }));
    fill_all("");
    run(PAGE_G1, extractcomps, "\"LONG\" Enter \"1\" Enter Enter");
    EXPECT_STREQ(grid(1, 4, 3).fval, "12345678");

    // Version 3 had no second grid: its comparables come back empty.
    drive.write("DATA/OLD.704", report_file(numbered, 3));
    fill_all("before");
    run(PAGE_I1, extractcomps, "\"OLD\" Enter \"5\" Enter Enter");
    for (int i = 0; i < COMP; i++) EXPECT_STREQ(grid(2, 2, i).fval, "") << i;
    // ... and no certification on H-1: the fields after it keep their place.
    fill_all("before");
    run(PAGE_H1, extractsection, "\"OLD\" Enter", 0);
    field_def* h = page_table[PAGE_H1].fields;
    for (int i = 0; h[i].ftype != FT_END; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h[i].fval, i == 6 ? "" : as_stored(numbered(H1_START + i), h[i]));
    }
    EXPECT_STREQ(page_table[PAGE_A1].fields[0].fval, "before");   // other sections untouched
}

TEST_F(Extract, ASectionComesOverWholeAndTheEditorStaysWhereItWas) {
    drive.write("DATA/OTHER.704", report_file([](int n) { return "L" + numbered(n); }));
    fill_all("");
    // Section L: five pages, each a table of its own.
    show(PAGE_L3);
    ed.cur_field = 0;
    kbd_feed_script("\"OTHER\" Enter");
    extractsection();
    expect_all_keys_used();
    for (int page = PAGE_L1; page <= PAGE_L5; page++) {
        field_def* f = page_table[page].fields;
        int start = table_start_number(page_table_index(page));
        EXPECT_EQ(f[0].fval, as_stored("L" + numbered(start), f[0])) << page;
    }
    EXPECT_EQ(nav.cur_page, PAGE_L3);
    EXPECT_EQ(nav.page_in_section, 2);
    EXPECT_EQ(ed.cur_field, 0);
    EXPECT_STREQ(page_table[PAGE_M1].fields[0].fval, "");
    // The page shows what came over.
    std::string first = as_stored("L" + numbered(table_start_number(page_table_index(PAGE_L3))),
                                  page_table[PAGE_L3].fields[0]);
    EXPECT_NE(row_text(page_table[PAGE_L3].fields[0].frow).find(first), std::string::npos);
}

TEST_F(Extract, ABadReportSaysSoAndKeepsWhatWasCopied) {
    // Cut short in the middle of the second grid: the first grid's three
    // comparables are copied, the second's are not.
    std::string whole = report_file(numbered);
    size_t cut = whole.find(std::string(1, '\0') + numbered(number(2, 3, 5)) + '\0');
    ASSERT_NE(cut, std::string::npos);
    drive.write("DATA/CUT.704", whole.substr(0, cut + 1));
    drive.write("DATA/FORM.704", report_file(numbered, 5, "URA:"));
    drive.write("DATA/ANCIENT.704", report_file(numbered, 2));
    struct Case {
        const char* name;
        bool first_grid_copied;
    } cases[] = {{"CUT", true}, {"FORM", false}, {"ANCIENT", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill_all("mine");
        run_until(PAGE_D1, extractcomps, std::string("\"") + c.name + "\" Enter Enter");
        EXPECT_EQ(cells(12, 22, 35), "Error...Incompatible or Bad Report!");
        EXPECT_EQ(cells(10, 25, 29), "Extract All Comps From Report");
        run(PAGE_D1, extractcomps, std::string("\"") + c.name + "\" Enter Enter Space");
        auto copied = [&](int g, int column, int i) {
            return c.first_grid_copied ? as_stored(numbered(number(g, column, i)), grid(g, column, i))
                                       : std::string("mine");
        };
        EXPECT_EQ(grid(1, 4, 0).fval, copied(1, 4, 0));
        EXPECT_EQ(grid(2, 2, 34).fval, copied(2, 2, 34));
        EXPECT_EQ(grid(2, 3, 4).fval, copied(2, 3, 4));   // the last value before the cut
        EXPECT_STREQ(grid(2, 3, 5).fval, "mine");
        EXPECT_STREQ(grid(2, 4, 0).fval, "mine");
    }
}

}  // namespace
