// Whole grid columns: exchanging two comparables, clearing a column after
// the zap question, and the jumps to a comparable's page.
#include <string>
#include <vector>

#include "forment/grid_columns.h"
#include "tests/unit/forment/grid_fixture.h"

namespace {

using GridColumns = GridTest;

// The section loop from a section, until the keys run out.
void loop_until_out(int letter, const std::string& keys) {
    until_keys_out([&] {
        kbd_feed_script(keys);
        page_loop(letter, 0, 0);
    });
}

std::vector<std::string> column_values(int table, int column) {
    std::vector<std::string> v;
    for (int p = 0; p < GRID_COMPARABLE_FIELDS; p++) v.push_back(table_field(table, at(column, p)).fval);
    return v;
}

TEST_F(GridColumns, AltDigitsExchangeComparablesAndRecomputeBothGrids) {
    give({{1, at(C1, P_ADDRESS), "1 First St"}, {1, at(C1, COMP_PRICE), "  100000"},
          {1, at(C1, P_DATE_ADJ), "  5000"}, {2, at(C1, P_ADDRESS), "4 Fourth St"},
          {2, at(C1, COMP_PRICE), "  200000"}, {2, at(C1, P_LOC_ADJ), " -8000"},
          {1, at(C2, P_ADDRESS), "2 Second St"}});
    show(PAGE_D1);
    show(PAGE_I1);   // both grids' totals as they stand
    const auto first = column_values(1, C1), fourth = column_values(2, C1), second = column_values(1, C2);
    ASSERT_EQ(summary(1, C1, SUM_ADJUSTED), " 105000");

    // Alt-2 on comparable 2 is the column itself: nothing changes.
    EXPECT_EQ(edit(PAGE_F1, "Alt-2 F1", at(C2, P_ADDRESS)), KEY_F1);
    EXPECT_EQ(column_values(1, C2), second);
    EXPECT_EQ(beeps(), 0);

    // Alt-4 on comparable 1: comparables 1 and 4 change places, and the
    // totals of both grids follow.
    EXPECT_EQ(edit(PAGE_E1, "Alt-4 F1", at(C1, P_ADDRESS)), KEY_F1);
    EXPECT_EQ(column_values(1, C1), fourth);
    EXPECT_EQ(column_values(2, C1), first);
    EXPECT_EQ(summary(1, C1, SUM_ADJUSTED), " 192000");
    EXPECT_EQ(summary(2, C1, SUM_ADJUSTED), " 105000");
    EXPECT_EQ(cells(2, 14, 11), "4 Fourth St");   // the current column is drawn again

    // Alt-3 on comparable 1: both on screen.
    EXPECT_EQ(edit(PAGE_E1, "Alt-3 F1", at(C1, P_ADDRESS)), KEY_F1);
    EXPECT_EQ(cells(2, 58, 11), "4 Fourth St");
    // On the subject's page there is no comparable to exchange: the bell.
    const auto subject = column_values(1, C1);
    EXPECT_EQ(edit(PAGE_D1, "Alt-1 F1", 0), KEY_F1);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(column_values(1, C1), subject);
}

TEST_F(GridColumns, ZapClearsOnlyTheCurrentColumn) {
    // The subject: its own fields and its price in the summary box, never
    // comparable 1's address, proximity or price that follow it.
    std::vector<FieldValue> given = {
        {1, 0, "12 Elm St"},          {1, SUBJECT_PRICE, "      150000"},
        {1, 19, "Deck"},              {1, GRID_SUMMARY_FIELD, "   150000"},
        {1, at(C1, P_ADDRESS), "1 First St"}, {1, at(C1, 1), "Springfield"},
        {1, at(C1, COMP_PROXIMITY), "2 blocks"}, {1, at(C1, COMP_PRICE), "  100000"},
    };
    give(given);
    loop_until_out('D', "Alt-Z \"Y\"");
    EXPECT_EQ(nav.cur_page, PAGE_D1);
    EXPECT_EQ(get(1, 0), "");
    EXPECT_EQ(get(1, SUBJECT_PRICE), "");
    EXPECT_EQ(get(1, 19), "");
    EXPECT_EQ(get(1, GRID_SUMMARY_FIELD), "");   // the formatted zero
    for (int i = 4; i < 8; i++) EXPECT_EQ(get(1, given[i].index), given[i].value) << given[i].index;

    // A comparable: its 35 fields; its totals are worked out again.
    give({{1, at(C1, P_DATE_ADJ), "  5000"}, {1, at(C2, P_ADDRESS), "2 Second St"}});
    loop_until_out('E', "Alt-Z \"Y\"");
    EXPECT_EQ(column_values(1, C1), std::vector<std::string>(GRID_COMPARABLE_FIELDS, ""));
    EXPECT_EQ(summary(1, C1, SUM_NET), "");   // zero, as class 0 shows it: nothing
    EXPECT_EQ(cells(2, 14, 10), std::string(10, '_'));
    EXPECT_EQ(get(1, at(C2, P_ADDRESS)), "2 Second St");
    // Answered N, nothing is cleared.
    give({{1, at(C1, P_ADDRESS), "1 First St"}});
    loop_until_out('E', "Alt-Z \"N\"");
    EXPECT_EQ(get(1, at(C1, P_ADDRESS)), "1 First St");
}

TEST_F(GridColumns, CtrlFKeysJumpToAComparablesPage) {
    struct Case {
        int from;
        const char* key;
        int page;
    } within[] = {
        {'E', "Ctrl-F3", PAGE_G1}, {'D', "Ctrl-F1", PAGE_E1}, {'G', "Ctrl-F2", PAGE_F1},
        {'I', "Ctrl-F6", PAGE_K1}, {'K', "Ctrl-F5", PAGE_J1},
    };
    for (const Case& c : within) {
        SCOPED_TRACE(c.key);
        loop_until_out(c.from, c.key);
        EXPECT_EQ(nav.cur_page, c.page);
    }
    // Between the grids the way leads through the section menu: F1 ends
    // the section loop and the section letter is the menu's next key.
    struct Between {
        int from;
        const char* key;
        int letter;
    } between[] = {{'E', "Ctrl-F5", 'J'}, {'J', "Ctrl-F1", 'E'}};
    for (const Between& c : between) {
        SCOPED_TRACE(c.key);
        kbd_feed_script(c.key);
        EXPECT_EQ(page_loop(c.from, 1, 0), KEY_F1);
        EXPECT_EQ(getkey(), c.letter);
        expect_all_keys_used();
    }
    // At the page end question too.
    loop_until_out('E', "F10 Ctrl-F2");
    EXPECT_EQ(nav.cur_page, PAGE_F1);
}

}  // namespace
