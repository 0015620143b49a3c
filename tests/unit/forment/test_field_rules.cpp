// The rules of the ordinary pages as the appraiser meets them: what A-1, B
// and C give the grid's subject column, the land use and range checks and
// their skips, the rating colours, the invoice, and the subject copied into
// the second grid.
#include <string>

#include "forment/field_rules.h"
#include "lib/block.h"
#include "tests/unit/forment/grid_fixture.h"

namespace {

using FieldRules = GridTest;

// A-1, B-1, C-1, M-1 fields.
constexpr int A_ADDRESS = 8, A_ROOMS = 17, A_GLA = 22, A_GARAGE = 23, A_AIR = 25;
constexpr int B_LOCATION = 0, B_ONE_FAMILY = 19, B_APTS = 21, B_OTHER_PCT = 26, B_CHANGE = 28,
              B_OCCUPANCY = 33, B_PRICE_LOW = 36, B_PRICE_PRED = 38, B_AGE_LOW = 39;
constexpr int B2_COMPAT = 0, B2_APPEAL = 8;
// The grid subject's fields.
constexpr int S_ADDRESS = 0, S_CITY = 1, S_LOCATION = 4, S_AGE = 6, S_ROOMS = 8, S_AIR = 13,
              S_GARAGE = 14;

TEST_F(FieldRules, LandUseOfExactly100JumpsOnAndOver100KeepsTheUserInIt) {
    until_keys_out([&] { edit(PAGE_B1, "\"40\" Enter \"30\" Enter \"30\" Enter", B_ONE_FAMILY); });
    EXPECT_EQ(ed.cur_field, B_CHANGE);   // "Change in Present Land Use:"

    clearvalues();
    // 110: moving within the land use is allowed ...
    until_keys_out([&] { edit(PAGE_B1, "\"60\" Enter \"50\" Enter", B_ONE_FAMILY); });
    EXPECT_EQ(ed.cur_field, B_APTS);
    EXPECT_EQ(cells(24, 44, 24), "Total Land Use Over 100%");
    EXPECT_EQ(beeps(), 0);
    // ... leaving it is not.
    until_keys_out([&] { edit(PAGE_B1, "Up", B_ONE_FAMILY); });
    EXPECT_EQ(ed.cur_field, B_ONE_FAMILY);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(attr_at(24, 44), attr(9));
    // Back to 100 the message goes.
    until_keys_out([&] { edit(PAGE_B1, "Ctrl-Y \"50\" Enter", B_ONE_FAMILY); });
    EXPECT_EQ(cells(24, 44, 24), std::string(24, ' '));

    // Without an other use the other use's name is skipped.
    clearvalues();
    until_keys_out([&] { edit(PAGE_B1, "Enter", B_OTHER_PCT); });
    EXPECT_EQ(ed.cur_field, B_CHANGE);
}

TEST_F(FieldRules, NotLikelySkipsFromAndTo) {
    until_keys_out([&] { edit(PAGE_B1, "\"1\"", B_CHANGE); });
    EXPECT_EQ(ed.cur_field, B_OCCUPANCY);
    clearvalues();
    until_keys_out([&] { edit(PAGE_B1, "\"2\"", B_CHANGE); });   // Likely: From comes next
    EXPECT_EQ(ed.cur_field, B_CHANGE + 3);
}

TEST_F(FieldRules, APredominantValueOutsideItsRangeKeepsTheUserInTheRange) {
    until_keys_out([&] { edit(PAGE_B1, "\"80\" Enter \"120\" Enter \"150\" Enter", B_PRICE_LOW); });
    EXPECT_EQ(ed.cur_field, B_PRICE_PRED);
    EXPECT_EQ(cells(24, 43, 30), "Predominant Value Out of Range");
    EXPECT_EQ(beeps(), 1);
    // Within the range the user may move; a value in range lets them on.
    until_keys_out([&] { edit(PAGE_B1, "Up", B_PRICE_PRED); });
    EXPECT_EQ(ed.cur_field, B_PRICE_PRED - 1);
    until_keys_out([&] { edit(PAGE_B1, "Ctrl-Y \"95\" Enter", B_PRICE_PRED); });
    EXPECT_EQ(ed.cur_field, B_AGE_LOW);
    EXPECT_EQ(cells(24, 43, 31), std::string(31, ' '));
    // The age range has its own message; the zero text counts as a value.
    area.zero_text(0, "NEW", "NEW");
    set_value(PAGE_B1, B_AGE_LOW, "5");
    set_value(PAGE_B1, B_AGE_LOW + 1, "new");
    until_keys_out([&] { edit(PAGE_B1, "\"20\" Enter", B_AGE_LOW + 2); });
    EXPECT_EQ(cells(24, 43, 28), "Predominant Age Out of Range");
}

TEST_F(FieldRules, LocationText) {
    struct Case {
        const char* boxes[3];
        const char* head;
        const char* marks[3];
        const char* text;
    } cases[] = {
        {{"", "X", ""}, "", {"X", "", ""}, "Suburban/Avg."},
        {{"", "", ""}, "", {"X", "", ""}, "Average"},
        {{"X", "", ""}, "X", {"", "", ""}, "Urban/Good"},
        {{"", "", "X"}, "", {"", "", "X"}, "Rural/Poor"},
        {{"X", "X", ""}, "", {"", "X", ""}, "Fair"},           // two locations: no word
        {{"", "X", ""}, "", {"X", "X", ""}, "Suburban"},       // two ratings: none
        {{"", "X", ""}, "  Excellent", {"", "", ""}, "Suburban/Excellent"},
        {{"", "X", ""}, "   ", {"", "", ""}, "Suburban"},
        {{"", "", ""}, "", {"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        char out[64];
        location_text(c.boxes, c.head, c.marks, out, sizeof out);
        EXPECT_EQ(std::string(out), c.text) << c.text;
    }
}

TEST_F(FieldRules, TheLocationBoxesAndTheAppealRatingMakeTheSubjectsLocation) {
    // With no location box the rating stands alone ...
    EXPECT_EQ(edit(PAGE_B2, "\"2\" F1", B2_APPEAL), KEY_F1);   // rated A
    EXPECT_EQ(get(1, S_LOCATION), "Average");
    // ... and is shortened after one.
    until_keys_out([&] { edit(PAGE_B1, "\"2\"", B_LOCATION); });   // Suburban
    EXPECT_EQ(get(1, S_LOCATION), "Suburban/Avg.");
    // A rating typed as a word, and the location boxes emptied with the
    // space bar: both keep the cursor in the group, and both are carried.
    EXPECT_EQ(edit(PAGE_B2, "\"Fine\" Enter F1", B2_APPEAL), KEY_F1);
    EXPECT_EQ(get(1, S_LOCATION), "Suburban/Fine");   // 13 characters: the field is full
    until_keys_out([&] { edit(PAGE_B1, "\" \" Enter", B_LOCATION); });
    EXPECT_EQ(get(1, S_LOCATION), "Fine");
}

TEST_F(FieldRules, RoomsAreCopiedWithoutAQuestionAndTheGarageAsksFirst) {
    area.block()[BLK_CARRY_MODE] = 1;
    set_value(PAGE_A1, A_ROOMS, "7");
    give({{1, S_ROOMS, "9   "}});   // edited in the grid
    EXPECT_EQ(edit(PAGE_A1, "Del \"8\" Enter F1", A_ROOMS), KEY_F1);
    EXPECT_EQ(get(1, S_ROOMS), "8   ");
    EXPECT_EQ(beeps(), 0);
    // The living area goes as a number.
    EXPECT_EQ(edit(PAGE_A1, "\"1500\" Enter F1", A_GLA), KEY_F1);
    EXPECT_EQ(get(1, SUBJECT_GLA), "   1500");

    // The garage: carried into an empty grid field without a question ...
    EXPECT_EQ(edit(PAGE_A1, "\"1 car\" Enter F1", A_GARAGE), KEY_F1);
    EXPECT_EQ(get(1, S_GARAGE), "1 car");
    // ... over its own last carry without one ...
    EXPECT_EQ(edit(PAGE_A1, "Ctrl-Y \"2 car\" Enter F1", A_GARAGE), KEY_F1);
    EXPECT_EQ(get(1, S_GARAGE), "2 car");
    // ... and over a value edited in the grid only when the user says so.
    give({{1, S_GARAGE, "Carport"}});
    until_keys_out([&] { edit(PAGE_A1, "Ctrl-Y \"3 car\" Enter", A_GARAGE); });
    EXPECT_NE(row_text(7).find("Carry forward destination field contains:"), std::string::npos);
    EXPECT_EQ(cells(14, 36, 6), "D-1-15");
    kbd_clear();
    EXPECT_EQ(edit(PAGE_A1, "Ctrl-Y \"3 car\" Enter \"N\" F1", A_GARAGE), KEY_F1);
    EXPECT_EQ(get(1, S_GARAGE), "Carport");
    set_value(PAGE_A1, A_GARAGE, "2 car");
    EXPECT_EQ(edit(PAGE_A1, "Ctrl-Y \"3 car\" Enter \"Y\" F1", A_GARAGE), KEY_F1);
    EXPECT_EQ(get(1, S_GARAGE), "3 car");
}

TEST_F(FieldRules, AddressCityAndCentralAirAreCarried) {
    EXPECT_EQ(edit(PAGE_A1, "\"12 Elm St\" Enter \"Springfield\" Enter F1", A_ADDRESS), KEY_F1);
    EXPECT_EQ(get(1, S_ADDRESS), "12 Elm St");
    EXPECT_EQ(get(1, S_CITY), "Springfield");
    EXPECT_EQ(edit(PAGE_A1, "\"1\" F1", A_AIR), KEY_F1);   // Yes
    EXPECT_EQ(get(1, S_AIR), "Central Air");
    EXPECT_EQ(edit(PAGE_A1, "\"2\" F1", A_AIR), KEY_F1);   // No: the carried text goes
    EXPECT_EQ(get(1, S_AIR), "");
}

TEST_F(FieldRules, YearBuilt) {
    struct Case {
        const char* typed;
        int this_year;
        const char* text;
    } cases[] = {
        {"65", 2025, "1965"}, {"25", 2025, "2025"}, {"26", 2025, "1926"}, {"05", 2025, "2005"},
        {"5", 2025, "2005"},  {"00", 1999, "1900"}, {"1965", 2025, "1965"}, {" 72 ", 2025, "1972"},
        {"", 2025, ""},       {"ab", 2025, "ab"},   {"2031", 2025, "2031"},
    };
    for (const Case& c : cases) {
        char out[32];
        year_text(c.typed, c.this_year, out, sizeof out);
        EXPECT_EQ(std::string(out), c.text) << c.typed << " in " << c.this_year;
    }
    // As typed on C-1, into the grid subject's age line; also when the
    // report is saved (F2) before the cursor moves on.
    EXPECT_EQ(edit(PAGE_C1, "\"65\" Enter F1", 0), KEY_F1);
    EXPECT_EQ(get(1, S_AGE), "1965");
    EXPECT_EQ(edit(PAGE_C1, "Ctrl-Y \"72\" F2 Enter F1", 0), KEY_F1);
    EXPECT_EQ(get(1, S_AGE), "1972");
}

TEST_F(FieldRules, FairAndPoorRatingsShowTheirLabelInColour9) {
    const field_def& compat = field(PAGE_B2, B2_COMPAT);
    set_value(PAGE_B2, B2_COMPAT + 2, "X");   // F
    show(PAGE_B2);
    EXPECT_EQ(attr_at(compat.lrow, compat.lcol), attr(9));
    const field_def& appeal = field(PAGE_B2, B2_APPEAL);
    EXPECT_EQ(attr_at(appeal.lrow, appeal.lcol), attr(4));
    // Rated P as it is entered; then G, and the label is normal again.
    EXPECT_EQ(edit(PAGE_C2, "\"4\" F1", 4), KEY_F1);
    const field_def& c2 = field(PAGE_C2, 4);
    EXPECT_EQ(attr_at(c2.lrow, c2.lcol), attr(9));
    EXPECT_EQ(edit(PAGE_C2, "\"1\" F1", 4), KEY_F1);
    EXPECT_EQ(attr_at(c2.lrow, c2.lcol), attr(4));
}

TEST_F(FieldRules, TheInvoiceAddsUpTaxesAndSkipsEmptyLines) {
    EXPECT_EQ(edit(PAGE_M1,
                   "\"Appraisal\" Enter \"100\" Enter \"Reinspection\" Enter \"50\" Enter "
                   "Enter Enter \"10\" Enter Enter \"20\" Enter F1",
                   6),
              KEY_F1);
    EXPECT_EQ(value(PAGE_M1, 16), "    150.00");
    EXPECT_EQ(value(PAGE_M1, 18), "     15.00");
    EXPECT_EQ(value(PAGE_M1, 20), "    145.00");
    const field_def& due = field(PAGE_M1, 20);
    EXPECT_EQ(cells(due.frow, due.fcol, 10), "    145.00");
    // The empty third line went straight to the total: the keys above
    // would not have reached the tax rate otherwise; a line with text is
    // not skipped.
    until_keys_out([&] { edit(PAGE_M1, "\"Travel\" Enter", 10); });
    EXPECT_EQ(ed.cur_field, 11);
}

TEST_F(FieldRules, TheSubjectsPriceGoesToTheSummaryAndTheSecondGridShowsTheSubject) {
    EXPECT_EQ(edit(PAGE_D1, "\"150000\" Enter F1", SUBJECT_PRICE), KEY_F1);
    EXPECT_EQ(get(1, GRID_SUMMARY_FIELD), "   150000");
    const field_def& s = grid_fields(1)[GRID_SUMMARY_FIELD];
    EXPECT_EQ(cells(s.frow, s.fcol, 9), "   150000");
    give({{1, S_ADDRESS, "12 Elm St"}, {1, 12, "hidden"}, {1, 19, "Deck"}});
    show(PAGE_J1);
    EXPECT_EQ(get(2, S_ADDRESS), "12 Elm St");
    EXPECT_EQ(get(2, 19), "Deck");
    EXPECT_EQ(get(2, 12), "");   // the hidden field is not the subject's to show
    EXPECT_EQ(get(2, GRID_SUMMARY_FIELD), "   150000");
    EXPECT_EQ(cells(2, 0, 9), "12 Elm St");
}

}  // namespace
