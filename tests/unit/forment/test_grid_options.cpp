// The market grid options: the menu and windows of Alt-O on a grid page,
// and the options page's own rule.  A changed factor or rounding rewrites
// the automatic GLA adjustments of all six comparables.
#include <string>
#include <vector>

#include "forment/grid_options.h"
#include "tests/unit/forment/grid_fixture.h"

namespace {

using GridOptions = GridTest;

const int FIRST = at(C1, P_ADDRESS);

// Subject 1500 square feet; the six comparables' living areas.
void six_comparables() {
    give({{1, SUBJECT_GLA, "   1500"}, {0, Q1_GLA_FACTOR, " 20.00"}});
    const char* gla[2][3] = {{"   1400", "   1450", "   1300"}, {"   1600", "   1500", "   1350"}};
    for (int grid = 1; grid <= 2; grid++)
        for (int c = C1; c <= C3; c++) {
            give({{grid, at(c, COMP_GLA), gla[grid - 1][c - C1]}, {grid, at(c, COMP_GLA_ADJUST), "  +1"}});
        }
}

std::vector<std::string> gla_adjustments() {
    std::vector<std::string> v;
    for (int grid = 1; grid <= 2; grid++)
        for (int c = C1; c <= C3; c++) v.push_back(table_field(grid, at(c, COMP_GLA_ADJUST)).fval);
    return v;
}
const std::vector<std::string> UNTOUCHED(6, "  +1");

TEST_F(GridOptions, TheFactorWindowStoresTheFactorAndRecomputesAllSixComparables) {
    six_comparables();
    until_keys_out([&] { edit(PAGE_E1, "Alt-O Enter", FIRST); });
    EXPECT_EQ(cells(7, 21, 22), "GLA Adjustment Factor:");
    EXPECT_EQ(attr_at(7, 21), attr(5));
    EXPECT_EQ(cells(7, 44, 10), "$ 20.00/SF");
    EXPECT_EQ(attr_at(7, 44), attr(1));
    EXPECT_EQ(attr_at(7, 46), attr(7));
    EXPECT_EQ(cells(24, 74, 6), "NUMBER");
    EXPECT_EQ(vid_cell(5, 19)[0], BOX_TL);
    EXPECT_EQ(vid_cell(9, 59)[0], BOX_BR);

    kbd_clear();
    EXPECT_EQ(edit(PAGE_E1, "Alt-O Enter Ctrl-Y \"25.5\" Enter Esc F1", FIRST), KEY_F1);
    EXPECT_EQ(get(0, Q1_GLA_FACTOR), " 25.50");
    // 100, 50, 200, -100, 0 and 150 square feet at 25.50, in hundreds.
    EXPECT_EQ(gla_adjustments(), (std::vector<std::string>{"  2600", "  1300", "  5100", " -2600", "     0", "  3800"}));
    // The totals follow; where the menu and the window were, the grid
    // shows again (comparable 1's empty proximity and location).
    EXPECT_EQ(summary(1, C1, SUM_NET), "   2600");
    EXPECT_EQ(cells(4, 24, 10), std::string(10, '_'));
    EXPECT_EQ(cells(7, 19, 9), std::string(9, '_'));
}

TEST_F(GridOptions, NothingIsRecomputedForEscTheSameFactorOrAFactorOf0) {
    struct Case {
        const char* keys;
        const char* factor;
    } cases[] = {
        {"Alt-O Enter Ctrl-Y \"30\" Esc Esc F1", " 20.00"},   // Esc: the old factor
        {"Alt-O Enter Enter Esc F1", " 20.00"},                // unchanged
        {"Alt-O Enter Ctrl-Y \" 20\" Enter Esc F1", " 20.00"}, // typed again, the same
        {"Alt-O Enter Ctrl-Y \"0\" Enter Esc F1", ""},         // 0: the adjustments stay
        {"Alt-O Enter Ctrl-Y \"abc\" Enter Esc F1", ""},       // no number: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        clearvalues();
        six_comparables();
        EXPECT_EQ(edit(PAGE_F1, c.keys, at(C2, P_ADDRESS)), KEY_F1);
        EXPECT_EQ(get(0, Q1_GLA_FACTOR), c.factor);
        EXPECT_EQ(gla_adjustments(), UNTOUCHED);
    }
}

TEST_F(GridOptions, TheRoundingWindowRecomputesAlsoForARoundingOf0) {
    six_comparables();
    EXPECT_EQ(edit(PAGE_I1, "Alt-O Down Enter \"25\" Enter Esc F1", FIRST), KEY_F1);
    EXPECT_EQ(get(0, Q1_ROUNDING), "    25");
    EXPECT_EQ(gla_adjustments(), (std::vector<std::string>{"  2000", "  1000", "  4000", " -2000", "     0", "  3000"}));
    give({{0, Q1_GLA_FACTOR, " 25.50"}});
    EXPECT_EQ(edit(PAGE_I1, "Alt-O \"a\" Enter Ctrl-Y \"0\" Enter Esc F1", FIRST), KEY_F1);
    EXPECT_EQ(get(0, Q1_ROUNDING), "");
    EXPECT_EQ(gla_adjustments()[0], "  2600");   // back to hundreds
}

TEST_F(GridOptions, ThePercentagesWindowTakesYOrNOnly) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"y", "y"}, {"N", "N"}, {"X", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(edit(PAGE_G1, std::string("Alt-O \"p\" Enter Ctrl-Y \"") + c.typed + "\" Enter Esc F1", FIRST),
                  KEY_F1);
        EXPECT_EQ(get(0, Q1_PRINT_PCT), c.stored);
    }
    until_keys_out([&] { edit(PAGE_G1, "Alt-O \"p\" Enter", FIRST); });
    EXPECT_EQ(cells(7, 19, 39), "Print Net Adjustment Percentages (y/n):");
    EXPECT_EQ(vid_cell(5, 17)[0], BOX_TL);
    EXPECT_EQ(cells(24, 74, 5), "CHECK");
}

TEST_F(GridOptions, AltOElsewhereOpensNothing) {
    show(PAGE_A1);
    std::vector<uint8_t> before(video.cells, video.cells + VID_BYTES);
    // No menu: the keys after Alt-O go to the field editor (F1 leaves).
    EXPECT_EQ(edit(PAGE_A1, "Alt-O F1", 0), KEY_F1);
    for (int row = 3; row <= 11; row++)
        EXPECT_EQ(std::memcmp(vid_cell(row, 24), &before[(row * 80 + 24) * 2], 33 * 2), 0) << row;
}

TEST_F(GridOptions, TheOptionsPageRecomputesForANewFactorOrRoundingOtherThan0) {
    six_comparables();
    const int factor = Q1_GLA_FACTOR;
    EXPECT_EQ(edit(PAGE_Q1, "Ctrl-Y \"25.5\" Enter F1", factor), KEY_F1);
    EXPECT_EQ(gla_adjustments()[5], "  3800");
    give({{1, at(C1, COMP_GLA_ADJUST), "  +1"}, {0, Q1_ROUNDING, "    50"}});
    EXPECT_EQ(edit(PAGE_Q1, "Ctrl-Y \"0\" Enter F1", Q1_ROUNDING), KEY_F1);   // 0: not here
    EXPECT_EQ(gla_adjustments()[0], "  +1");
    // Anything but Y or N in the percentages box is taken out again.
    EXPECT_EQ(edit(PAGE_Q1, "\"x\" F1", Q1_PRINT_PCT), KEY_F1);
    EXPECT_EQ(get(0, Q1_PRINT_PCT), "");
    const field_def& pct = field(PAGE_Q1, Q1_PRINT_PCT);
    EXPECT_EQ(cells(pct.frow, pct.fcol, 1), "_");
    EXPECT_EQ(edit(PAGE_Q1, "\"Y\" F1", Q1_PRINT_PCT), KEY_F1);
    EXPECT_EQ(get(0, Q1_PRINT_PCT), "Y");
}

}  // namespace
