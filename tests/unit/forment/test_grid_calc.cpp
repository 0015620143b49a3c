// The market grid's computations as the appraiser meets them: amounts and
// percentages typed into a comparable column, the totals, percentages and
// adjusted price they give, the limits in colour 9, the sign from a
// description, the GLA adjustment, and the shorthand that fills fields from
// other columns.
#include <string>
#include <vector>

#include "forment/grid_shorthand.h"
#include "lib/block.h"
#include "tests/unit/forment/grid_fixture.h"

namespace {

using Grid = GridTest;

// One row of the table test: values stored beforehand, keys typed from one starting field, values
// expected afterwards. A value names its table: 1 and 2 are the two grids, and 0 holds the
// settings read here, the GLA factor and the rounding.
struct GridCase {
    const char* what;
    std::vector<FieldValue> given;
    // Written to the forced sign option for each case. With it on, a positive adjustment is stored
    // as "+20000" instead of " 20000", while the net total stays unsigned.
    bool plus_sign;
    int page, start;
    // Each script ends in F1, which is what makes edit() return. The Enter before it completes the
    // field, so formatting and totals have happened by then.
    const char* keys;
    // Only the fields listed are compared; a case says nothing about the others.
    std::vector<FieldValue> want;
};

// Runs the cases through the real key loop rather than calling the calculations directly, so
// parsing, formatting, totals and shorthand are tested together.
TEST_F(Grid, WhatTheAppraiserTypesAndWhatTheGridShows) {
    const int net = grid_summary_field(C1, SUM_NET), gross_pct = grid_summary_field(C1, SUM_GROSS_PCT),
              net_pct = grid_summary_field(C1, SUM_NET_PCT),
              adjusted = grid_summary_field(C1, SUM_ADJUSTED);
    // These are positions within a grid table and serve both grids. Comparable 4 is column C1 of
    // table 2 and comparable 5 is C2 of it, which is why "=5" reads {2, at(C2, ...)}.
    const int price = at(C1, COMP_PRICE), gla = at(C1, COMP_GLA), gla_adj = at(C1, COMP_GLA_ADJUST);
    // Gross adds the amounts without their signs and net adds them with their signs. For -5000 and
    // +3000 on a price of 100000, gross is 8000 or 8.0%, net is -2000 or -2.0%, and the adjusted
    // price is 98000. In the GLA case (1500 - 1350) x 25.5 = 3825, and a rounding of 0 means
    // hundreds, hence 3800.
    const GridCase cases[] = {
        {"10% of 200000", {{1, price, "  200000"}}, false, PAGE_E1, at(C1, P_LOC_ADJ), "\"10%\" Enter F1",
         {{1, at(C1, P_LOC_ADJ), " 20000"}, {1, net, "  20000"}, {1, adjusted, " 220000"},
          {1, gross_pct, "10.0"}, {1, net_pct, "10.0"}}},
        {"10% with the forced sign", {{1, price, "  200000"}}, true, PAGE_E1, at(C1, P_LOC_ADJ),
         "\"10%\" Enter F1", {{1, at(C1, P_LOC_ADJ), "+20000"}, {1, net, "  20000"}}},
        {"-5000 and +3000", {{1, price, "  100000"}}, false, PAGE_E1, at(C1, P_DATE_ADJ),
         "\"-5000\" Enter Enter \"+3000\" Enter F1",
         {{1, at(C1, P_DATE_ADJ), " -5000"}, {1, at(C1, P_LOC_ADJ), "  3000"}, {1, net, "  -2000"},
          {1, adjusted, "  98000"}, {1, gross_pct, " 8.0"}, {1, net_pct, "-2.0"}}},
        {"a price of 0", {}, false, PAGE_E1, at(C1, P_DATE_ADJ), "\"500\" Enter F1",
         {{1, net, "    500"}, {1, adjusted, "    500"}, {1, gross_pct, ""}, {1, net_pct, ""}}},
        {"a text that is no number counts 0", {{1, price, "  100000"}, {1, at(C1, P_SITE_ADJ), "  1000"}},
         false, PAGE_E1, at(C1, P_DATE_ADJ), "\"about\" Enter F1",
         {{1, at(C1, P_DATE_ADJ), "about"}, {1, net, "   1000"}}},
        {"GLA 1500/1350, factor 25.5, rounding 0",
         {{1, SUBJECT_GLA, "   1500"}, {0, Q1_GLA_FACTOR, " 25.50"}, {1, price, "  100000"}}, false,
         PAGE_E1, gla, "\"1350\" Enter F1", {{1, gla_adj, "  3800"}, {1, net, "   3800"}}},
        {"x20, difference -120, rounding 50",
         {{1, SUBJECT_GLA, "   1500"}, {1, gla, "   1620"}, {0, Q1_ROUNDING, "    50"}}, false, PAGE_E1,
         gla_adj, "\"x20\" Enter F1", {{1, gla_adj, " -2400"}, {1, net, "  -2400"}}},
        {"a GLA adjustment too large for its field",
         {{1, SUBJECT_GLA, "9999999"}, {0, Q1_GLA_FACTOR, "9999.9"}, {1, price, "  100000"}}, false,
         PAGE_E1, gla, "\"1\" Enter F1",
         {{1, gla_adj, "******"}, {1, net, ""}, {1, adjusted, " 100000"}}},   // stars count nothing
        {"= in a sales price", {{1, SUBJECT_PRICE, "      150000"}}, false, PAGE_F1, at(C2, COMP_PRICE),
         "\"=\" Enter F1", {{1, at(C2, COMP_PRICE), "  150000"}, {1, grid_summary_field(C2, SUM_ADJUSTED), " 150000"}}},
        {"= in a proximity", {{1, SUBJECT_PRICE, "      150000"}}, false, PAGE_F1,
         at(C2, COMP_PROXIMITY), "\"=\" Enter F1", {{1, at(C2, COMP_PROXIMITY), "="}}},
        {"= on the subject's own page", {{1, 4, ""}}, false, PAGE_D1, 4, "\"=\" Enter F1", {{1, 4, "="}}},
        {"=5 from the second grid", {{2, at(C2, P_LOC_DESC), "Corner lot"}}, false, PAGE_E1,
         at(C1, P_LOC_DESC), "\"=5\" Enter F1", {{1, at(C1, P_LOC_DESC), "Corner lot"}}},
        {"=1 on comparable 4", {{1, at(C1, P_COND_DESC), "Good"}}, false, PAGE_I1, at(C1, P_COND_DESC),
         "\"=1\" Enter F1", {{2, at(C1, P_COND_DESC), "Good"}}},
        {"g abbreviation", {}, false, PAGE_E1, at(C1, P_COND_DESC), "\"g\" Enter F1",
         {{1, at(C1, P_COND_DESC), "Good"}}},
        {"g in the subject column", {}, false, PAGE_D1, 7, "\"g\" Enter F1", {{1, 7, "Good"}}},
        {"a letter without abbreviation", {}, false, PAGE_E1, at(C1, P_COND_DESC), "\"q\" Enter F1",
         {{1, at(C1, P_COND_DESC), "q"}}},
        {"g in a number field", {}, false, PAGE_E1, price, "\"g\" Enter F1", {{1, price, "g"}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the values of the case before, so that a leftover price or factor cannot change
        // this one's totals.
        clearvalues();
        area.block()[BLK_PLUS_SIGN] = c.plus_sign;
        // Given values are put in the fields directly, already formatted to their width; no entry
        // rule runs for them.
        give(c.given);
        EXPECT_EQ(edit(c.page, c.keys, c.start), KEY_F1);
        // The comparison includes the leading blanks, so it checks the alignment and the field
        // width as well as the number.
        for (const FieldValue& w : c.want) EXPECT_EQ(get(w.table, w.index), w.value) << "field " << w.index;
    }
}

// Follows one column through rising and falling amounts. The values and the bell count carry over
// from step to step, so the order of the steps matters.
TEST_F(Grid, TheLineLimitIsStrictAndAnAmountOverItRingsWhenEntered) {
    // Limits 25, 15 and 10 percent: on 100000 a line may hold 10000.
    give({{1, at(C1, COMP_PRICE), "  100000"}});
    // The adjustment field is six wide and its numbers are right-aligned, so fcol + 5 below is the
    // last digit, a cell that is filled whatever the amount.
    const field_def& date = grid_fields(1)[at(C1, P_DATE_ADJ)];
    EXPECT_EQ(edit(PAGE_E1, "\"10000\" Enter F1", at(C1, P_DATE_ADJ)), KEY_F1);
    EXPECT_EQ(attr_at(date.frow, date.fcol + 5), attr(7));
    EXPECT_EQ(beeps(), 0);
    // One more than the limit: 10001 of 100000 is 10.001%, which would show as 10.0. The limit
    // must therefore be tested on the exact amount, not on the rounded percentage.
    EXPECT_EQ(edit(PAGE_E1, "Ctrl-Y \"10001\" Enter F1", at(C1, P_DATE_ADJ)), KEY_F1);
    EXPECT_EQ(cells(date.frow, date.fcol, 6), " 10001");
    EXPECT_EQ(attr_at(date.frow, date.fcol + 5), attr(9));
    EXPECT_EQ(beeps(), 1);
    // Passing over it unchanged rings again; a full recompute (the page
    // drawn again) shows it in colour 9 without a bell.
    EXPECT_EQ(edit(PAGE_E1, "Enter F1", at(C1, P_DATE_ADJ)), KEY_F1);
    // The count runs on from the earlier edits: one bell for typing 10001 and one for passing over
    // it.
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(attr_at(date.frow, date.fcol + 5), attr(9));
    // Gross over 25% and net over 15% colour the percentages.
    const field_def& gross = grid_fields(1)[grid_summary_field(C1, SUM_GROSS_PCT)];
    const field_def& net = grid_fields(1)[grid_summary_field(C1, SUM_NET_PCT)];
    EXPECT_EQ(attr_at(gross.frow, gross.fcol), attr(8));
    // Opposite signs tell the two limits apart: gross becomes 28.0%, over 25, while net stays at
    // 10.0%, under 15.
    give({{1, at(C1, P_LOC_ADJ), "  9000"}, {1, at(C1, P_SITE_ADJ), " -9000"}});
    show(PAGE_E1);   // 28001 gross, 10001 net
    EXPECT_EQ(attr_at(gross.frow, gross.fcol), attr(9));
    EXPECT_EQ(attr_at(net.frow, net.fcol), attr(8));
    give({{1, at(C1, P_SITE_ADJ), "  9000"}});
    show(PAGE_E1);   // 28001 both
    EXPECT_EQ(attr_at(net.frow, net.fcol), attr(9));
    // Within the limits again after a change of the price: the colours go.
    EXPECT_EQ(edit(PAGE_E1, "Ctrl-Y \"500000\" Enter F1", at(C1, COMP_PRICE)), KEY_F1);
    // The adjustment itself was not touched. At a price of 500000 a line may hold 50000, and gross
    // falls to 5.6% and net to 2.0%, so a new price has to recolour the lines as well as the
    // percentages.
    EXPECT_EQ(attr_at(date.frow, date.fcol + 5), attr(7));
    EXPECT_EQ(attr_at(gross.frow, gross.fcol), attr(8));
    EXPECT_EQ(attr_at(net.frow, net.fcol), attr(8));
    // An empty adjustment keeps the underline of an empty field.
    const field_def& age = grid_fields(1)[at(C1, P_AGE_ADJ)];
    EXPECT_EQ(cells(age.frow, age.fcol, 6), "______");
    EXPECT_EQ(attr_at(age.frow, age.fcol), attr(6));
}

// The sign is put in on the way from a description to its adjustment, and only when that
// adjustment is empty.
TEST_F(Grid, SuperiorPutsAMinusInTheEmptyAdjustmentAndTypingGoesOnBehindIt) {
    // The 5000 is typed without a sign; the minus in the result comes from the description alone.
    EXPECT_EQ(edit(PAGE_E1, "\"Superior\" Enter \"5000\" Enter F1", at(C1, P_LOC_DESC)), KEY_F1);
    EXPECT_EQ(get(1, at(C1, P_LOC_ADJ)), " -5000");
    EXPECT_EQ(edit(PAGE_E1, "Ctrl-Y \"inferior\" Enter \"2000\" Enter F1", at(C2, P_LOC_DESC)), KEY_F1);
    EXPECT_EQ(get(1, at(C2, P_LOC_ADJ)), "  2000");   // "+" then 2000, shown without a forced sign
    // An adjustment already there keeps its sign; moving elsewhere puts none.
    give({{1, at(C3, P_LOC_ADJ), "   700"}});
    // The second Enter passes through the filled adjustment without typing, so a sign added there
    // would show in the stored value.
    EXPECT_EQ(edit(PAGE_G1, "\"Superior\" Enter Enter F1", at(C3, P_LOC_DESC)), KEY_F1);
    EXPECT_EQ(get(1, at(C3, P_LOC_ADJ)), "   700");
    // Up leaves the description backwards. The field before it belongs to another line and must
    // stay empty.
    EXPECT_EQ(edit(PAGE_G1, "Ctrl-Y \"Superior\" Up F1", at(C3, P_AGE_ADJ + 1)), KEY_F1);
    EXPECT_EQ(get(1, at(C3, P_AGE_ADJ)), "");
}

TEST_F(Grid, EnteringTheGlaAdjustmentShowsTheSquareFootDifference) {
    // The second grid's own subject GLA is left empty on purpose: the +100 further down can only
    // come from 1500 in the first grid less 1400.
    give({{1, SUBJECT_GLA, "   1500"}, {1, at(C1, COMP_GLA), "   1620"}, {2, at(C3, COMP_GLA), "   1400"}});
    // With no keys to read, the edit stops while the cursor is still in the field, so the message
    // is on the screen to be checked.
    until_keys_out([&] { edit(PAGE_E1, "", at(C1, COMP_GLA_ADJUST)); });
    EXPECT_EQ(cells(24, 43, 27), "    -120 Sq. Ft. Difference");
    EXPECT_EQ(attr_at(24, 43), attr(9));
    // The second grid measures against the first grid's subject; leaving
    // blanks the message.
    until_keys_out([&] { edit(PAGE_K1, "", at(C3, COMP_GLA_ADJUST)); });
    EXPECT_EQ(cells(24, 43, 27), "    +100 Sq. Ft. Difference");
    // Enter leaves the field and must blank the whole message area, 31 cells, which is wider than
    // the text checked above.
    EXPECT_EQ(edit(PAGE_K1, "Enter F1", at(C3, COMP_GLA_ADJUST)), KEY_F1);
    EXPECT_EQ(cells(24, 43, 31), std::string(31, ' '));
}

TEST_F(Grid, TheGlaAdjustmentFollowsAChangedGlaOnlyWhenThereIsAFactor) {
    // 999 is no multiple of 100, so it cannot be the result of a computation rounded to hundreds.
    // Finding it later proves that the field was left alone.
    give({{1, SUBJECT_GLA, "   1500"}, {0, Q1_GLA_FACTOR, " 20.00"}, {1, at(C1, COMP_GLA_ADJUST), " +999"}});
    // Unchanged GLA: nothing recomputed.
    give({{1, at(C1, COMP_GLA), "   1400"}});
    EXPECT_EQ(edit(PAGE_E1, "Enter F1", at(C1, COMP_GLA)), KEY_F1);
    EXPECT_EQ(get(1, at(C1, COMP_GLA_ADJUST)), " +999");
    // Changed: 100 x 20 = 2000, in hundreds; with the forced sign "+2000".
    area.block()[BLK_PLUS_SIGN] = 1;
    // 1500 - 1410 = 90 square feet, times 20 is 1800, already a whole hundred.
    EXPECT_EQ(edit(PAGE_E1, "Ctrl-Y \"1410\" Enter F1", at(C1, COMP_GLA)), KEY_F1);
    EXPECT_EQ(get(1, at(C1, COMP_GLA_ADJUST)), " +1800");
    // Emptied, or no factor: the adjustment stays, the totals still follow.
    give({{0, Q1_GLA_FACTOR, ""}, {1, at(C1, COMP_PRICE), "  100000"}});
    EXPECT_EQ(edit(PAGE_E1, "Ctrl-Y \"1000\" Enter F1", at(C1, COMP_GLA)), KEY_F1);
    EXPECT_EQ(get(1, at(C1, COMP_GLA_ADJUST)), " +1800");
    // The net is worked out from the adjustment that was kept, although the new difference is 500
    // square feet.
    EXPECT_EQ(summary(1, C1, SUM_NET), "   1800");
    // A typed amount is formatted on Enter; the zero text counts as a number.
    EXPECT_EQ(edit(PAGE_E1, "Ctrl-Y \"250\" Enter F1", at(C1, COMP_GLA_ADJUST)), KEY_F1);
    EXPECT_EQ(get(1, at(C1, COMP_GLA_ADJUST)), "  +250");
    // A typed zero stays visible as a number, unlike an empty field, and takes no plus even with
    // the forced sign on.
    EXPECT_EQ(edit(PAGE_E1, "Ctrl-Y \"0\" Enter F1", at(C1, COMP_GLA_ADJUST)), KEY_F1);
    EXPECT_EQ(get(1, at(C1, COMP_GLA_ADJUST)), "     0");
}

// Halves move away from zero on both sides: -2425 / 50 is -48.5, which becomes -49 and gives
// -2450. A unit of 0 returns the value as it is. 3e12 in hundreds is 3e10 units, more than a
// 32-bit integer can hold.
TEST_F(Grid, RoundingTakesHalvesAwayFromZero) {
    struct Case {
        double value, unit, rounded;
    } cases[] = {
        {3825, 100, 3800}, {250, 100, 300}, {-250, 100, -300}, {249.99, 100, 200}, {-2400, 50, -2400},
        {-2425, 50, -2450}, {25, 50, 50},   {0, 100, 0},       {1234.5, 1, 1235},  {77, 0, 77},
        {3e12, 100, 3e12},
    };
    for (const Case& c : cases) EXPECT_EQ(round_to(c.value, c.unit), c.rounded) << c.value << " " << c.unit;
}

// The percent sign must follow the number directly. "10 %" is therefore an amount of 10, which is
// 0.005% of 200000. A price of 0 gives a percentage of 0 for a plain amount instead of a division
// by zero, while "5%" keeps its 5 and amounts to 0.
TEST_F(Grid, AnAdjustmentIsAPercentageOnlyWithItsPercentSign) {
    struct Case {
        const char* text;
        double price, amount, percent;
        bool was_percent;
    } cases[] = {
        {"10%", 200000, 20000, 10, true},  {" -2.5%", 100000, -2500, -2.5, true},
        {"10 %", 200000, 10, 0.005, false}, {"5000", 0, 5000, 0, false},
        {"5%", 0, 0, 5, true},              {"junk%", 1000, 0, 0, false},
        {"", 1000, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Adjustment a = split_adjustment(c.text, c.price);
        // Compared with a small tolerance, because results such as 10 / 200000 x 100 need not be
        // exact in binary.
        EXPECT_DOUBLE_EQ(a.amount, c.amount);
        EXPECT_DOUBLE_EQ(a.percent, c.percent);
        EXPECT_EQ(a.was_percent, c.was_percent);
    }
}

TEST_F(Grid, DoubleEqualsFillsTheColumnAndItsTotalsFollow) {
    // Comparable 3 filled in; "==3" on comparable 1 copies its 35 fields.
    std::vector<FieldValue> c3 = {
        {1, at(C3, P_ADDRESS), "7 Birch Court"}, {1, at(C3, COMP_PRICE), "  180000"},
        {1, at(C3, P_DATE_ADJ), " -3000"},       {1, at(C3, P_LOC_DESC), "Superior"},
        {1, at(C3, P_LOC_ADJ), " -5000"},        {1, at(C3, COMP_GLA), "   1700"},
        {1, at(C3, COMP_GLA_ADJUST), "  2500"},  {1, at(C3, COMP_GLA + 1), "hid"},
    };
    give(c3);
    // The shorthand is typed into the address, which is itself one of the fields it overwrites.
    EXPECT_EQ(edit(PAGE_E1, "\"==3\" Enter F1", at(C1, P_ADDRESS)), KEY_F1);
    // Goes through every position, including the "hid" stored right after the GLA.
    for (int p = 0; p < GRID_COMPARABLE_FIELDS; p++) EXPECT_EQ(get(1, at(C1, p)), get(1, at(C3, p))) << p;
    for (SummaryField s : {SUM_NET, SUM_GROSS_PCT, SUM_NET_PCT, SUM_ADJUSTED})
        EXPECT_EQ(summary(1, C1, s), summary(1, C3, s)) << s;
    // Pins the figure itself, since two equally wrong totals would pass the loop above: -3000 -
    // 5000 + 2500 = -5500, and 180000 - 5500 = 174500.
    EXPECT_EQ(summary(1, C1, SUM_ADJUSTED), " 174500");
    EXPECT_EQ(cells(2, 14, 13), "7 Birch Court");   // drawn

    // "==" takes the subject: what the subject has no counterpart for
    // (proximity, adjustments) is emptied; numbers formatted for the column;
    // in capitals with the upper-case option.
    area.block()[BLK_UPCASE_ENTRY] = 1;
    // The proximity is filled beforehand so that finding it empty afterwards shows it was cleared.
    give({{1, 0, "12 Elm St"}, {1, SUBJECT_PRICE, "      150000"}, {1, 4, "Suburban"}, {1, at(C2, COMP_PROXIMITY), "2 blocks"}});
    // Started from a description in the middle of the column: the whole column is filled, starting
    // with the address above it.
    EXPECT_EQ(edit(PAGE_F1, "\"==\" Enter F1", at(C2, P_LOC_DESC)), KEY_F1);
    EXPECT_EQ(get(1, at(C2, P_ADDRESS)), "12 ELM ST");
    // The subject's price is 12 characters wide and the comparable's is 8, so the number has to be
    // formatted anew; copying the text would cut it.
    EXPECT_EQ(get(1, at(C2, COMP_PRICE)), "  150000");
    EXPECT_EQ(get(1, at(C2, P_LOC_DESC)), "SUBURBAN");
    EXPECT_EQ(get(1, at(C2, COMP_PROXIMITY)), "");
    EXPECT_EQ(get(1, at(C2, P_LOC_ADJ)), "");
    EXPECT_EQ(summary(1, C2, SUM_ADJUSTED), " 150000");
    // The subject's own page has no "==".
    EXPECT_EQ(edit(PAGE_D1, "Ctrl-Y \"==3\" Enter F1", 0), KEY_F1);
    // Here the shorthand is ordinary text and stays in the field as typed.
    EXPECT_EQ(get(1, 0), "==3");
}

}  // namespace
