// The field editor on real pages of the form: clearing and formatting text
// and number fields, the zero texts, moving backwards out of a page, the
// page end question, the check fields (marks, shifted digits, rating words,
// refused keys), the exit warning path, and how draw_page paints a page.
#include <string>

#include "forment/report_io.h"
#include "lib/block.h"
#include "lib/numbers.h"
#include "tests/unit/forment/forment_fixture.h"

namespace {

using FieldEditor = FormentTest;

// A-1 fields used below.
constexpr int A_FILE_NO = 0, A_CHECK_ONE = 3, A_PHONE = 13, A_LOAN = 14, A_CENTRAL_AIR = 25;
// B-1: the Location group (3 boxes) and Growth Rate (4 boxes), Demand/Supply after it.
constexpr int B_LOCATION = 0, B_GROWTH = 6, B_PROPERTY_VALUES = 10;
// B-2: the Property Compatibility rating group (head + 3 boxes).
constexpr int B2_COMPAT = 0;

TEST_F(FieldEditor, ABlankTypedFirstThenEnterEmptiesTheField) {
    struct Case {
        int field;
        const char* before;
        int row, col, len;
    } cases[] = {
        {A_FILE_NO, "HRS-96-0871", 4, 17, 15},
        {A_LOAN, "25,000", 14, 44, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        set_value(PAGE_A1, c.field, c.before);
        EXPECT_EQ(edit(PAGE_A1, "\" \" Enter F1", c.field), KEY_F1);
        EXPECT_EQ(value(PAGE_A1, c.field), "");
        EXPECT_EQ(cells(c.row, c.col, c.len), std::string(c.len, '_'));
    }
}

TEST_F(FieldEditor, NumberKeptAsTypedOnUpAndFormattedOnEnter) {
    // The text editor's own Up first takes the cursor to the start.
    EXPECT_EQ(edit(PAGE_A1, "\"1234\" Home Up F1", A_LOAN), KEY_F1);
    EXPECT_EQ(value(PAGE_A1, A_LOAN), "1234");
    EXPECT_EQ(ed.cur_field, A_PHONE);  // Up went to the field before

    set_value(PAGE_A1, A_LOAN, "");
    EXPECT_EQ(edit(PAGE_A1, "\"1234\" Enter F1", A_LOAN), KEY_F1);
    EXPECT_EQ(value(PAGE_A1, A_LOAN), "      1234");  // right-aligned in its 10 places
    EXPECT_EQ(cells(14, 44, 10), "      1234");
    EXPECT_EQ(attr_at(14, 53), attr(7));
}

TEST_F(FieldEditor, TheZeroTextInAnyCaseIsAcceptedAndShownAsZero) {
    area.zero_text(0, "NONE", "NONE");
    area.zero_text(1, "NIL", "NIL");
    constexpr int E_DATE_ADJ = 25;  // comparable 1's date of sale adjustment: ADJUST, class 1
    struct Case {
        int page, index;
        const char* typed;
        const char* stored;
    } cases[] = {
        {PAGE_A1, A_LOAN, "none", "      NONE"}, {PAGE_A1, A_LOAN, " NoNe ", "      NONE"},
        {PAGE_A1, A_LOAN, "nonex", "nonex"},  // not the zero text: kept as typed
        {PAGE_E1, E_DATE_ADJ, "nil", "   NIL"},   {PAGE_E1, E_DATE_ADJ, "Nil", "   NIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        set_value(c.page, c.index, "");
        EXPECT_EQ(edit(c.page, std::string("\"") + c.typed + "\" Enter F1", c.index), KEY_F1);
        EXPECT_EQ(value(c.page, c.index), c.stored);
    }
}

TEST_F(FieldEditor, UpOnTheFirstStopFieldLeavesThePageBackwards) {
    EXPECT_EQ(edit(PAGE_A1, "Up", A_FILE_NO), -1);
    EXPECT_EQ(edit(PAGE_B2, "Up", B2_COMPAT), -1);  // a check group: Up is not a mark
    // Q-1 begins with hidden fields: its first stop field is the first field.
    EXPECT_EQ(edit(PAGE_Q1, "Up", 3), -1);
}

TEST_F(FieldEditor, PageEndQuestionAnswers) {
    // A-1 ends behind field 25 (the Central Air group): the question's
    // digits split fields 0-25 in tenths.
    ASSERT_EQ((show(PAGE_A1), ed.page_end), 26);
    struct Case {
        const char* answer;
        int field;
    } cases[] = {
        {"\"5\"", 13}, {"\"0\"", 0}, {"\"9\"", 23}, {"Up", A_CENTRAL_AIR},
        {"\"N\"", 0},  {"\"n\"", 0}, {"Down", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(edit(PAGE_A1, std::string("F10 ") + c.answer + " F1", A_FILE_NO), KEY_F1);
        EXPECT_EQ(ed.cur_field, c.field);
    }
    struct Leave {
        const char* keys;
        int key;
    } leaves[] = {
        {"F10 \"Y\"", KEY_F10},         {"F10 Enter", KEY_F10},
        {"F10 \"y\"", KEY_F10},         {"F10 F3", KEY_F3},
        {"F10 F10", KEY_ESC},           {"F10 \"b\"", 'B'},
        {"F10 \"M\" \"Y\"", KEY_F10},  // no section of the first part: asked again
        {"F10 Shift-F1", KEY_SHIFT_F1},
    };
    for (const Leave& l : leaves) {
        SCOPED_TRACE(l.keys);
        EXPECT_EQ(edit(PAGE_A1, l.keys, A_FILE_NO), l.key);
    }
    // F2 saves and asks again.
    EXPECT_EQ(edit(PAGE_A1, "F10 F2 \"Y\"", A_FILE_NO), KEY_F10);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(drive.exists("DATA/TEST.704"));
}

TEST_F(FieldEditor, PageEndQuestionOfAGridColumnCountsFromTheColumn) {
    // F10 narrows the page to comparable 1's column: 5 is its middle.
    const int first = grid_first_field(2), last = grid_last_field(2);
    struct Case {
        const char* answer;
        int field;
    } cases[] = {{"\"5\"", first + (last + 1 - first) / 2}, {"\"N\"", first}, {"Up", last}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(edit(PAGE_E1, std::string("F10 ") + c.answer + " F1"), KEY_F1);
        EXPECT_EQ(ed.cur_field, c.field);
    }
}

TEST_F(FieldEditor, PageEndQuestionIsShownOnRow24) {
    until_keys_out([] { edit(PAGE_A1, "F10", A_FILE_NO); });
    EXPECT_EQ(cells(24, 0, 22), "Are these OK <Y/N>? Y ");
    EXPECT_EQ(attr_at(24, 0), 0x70);  // colour 5
    EXPECT_EQ(video.cur_row, 24);
    EXPECT_EQ(video.cur_col, 20);
    until_keys_out([] { edit(PAGE_A1, "F3", A_FILE_NO); });
    EXPECT_EQ(cells(24, 0, 22), "Are you sure <Y/N>? Y ");
}

TEST_F(FieldEditor, RatingWordThenABoxReplacesTheWord) {
    EXPECT_EQ(edit(PAGE_B2, "\"Good\" Enter F1", B2_COMPAT), KEY_F1);
    EXPECT_EQ(value(PAGE_B2, B2_COMPAT), "Good");
    EXPECT_EQ(ed.cur_field, 4);  // Enter went past the group
    EXPECT_EQ(cells(7, 50, 4), "Good");

    EXPECT_EQ(edit(PAGE_B2, "\"2\" F1", B2_COMPAT), KEY_F1);
    EXPECT_EQ(ed.cur_field, 4);  // a choice moves past the group too
    EXPECT_EQ(value(PAGE_B2, 0), "");
    EXPECT_EQ(value(PAGE_B2, 1), "X");
    EXPECT_EQ(value(PAGE_B2, 2), "");
    EXPECT_EQ(value(PAGE_B2, 3), "");
    EXPECT_EQ(cells(7, 50, 13), "_   X   _   _");
    EXPECT_EQ(attr_at(7, 54), attr(7));
    EXPECT_EQ(attr_at(7, 58), attr(6));
}

TEST_F(FieldEditor, ShiftedDigitsAddMarksWithoutClearingTheOthers) {
    // Growth Rate: head at column 22, boxes at 39, 54 and 70.
    EXPECT_EQ(edit(PAGE_B1, "\"@#\" F1", B_GROWTH), KEY_F1);
    EXPECT_EQ(ed.cur_field, B_GROWTH);  // shifted digits stay on the group
    EXPECT_EQ(value(PAGE_B1, 6), "");
    EXPECT_EQ(value(PAGE_B1, 7), "X");
    EXPECT_EQ(value(PAGE_B1, 8), "X");
    EXPECT_EQ(value(PAGE_B1, 9), "");
    EXPECT_EQ(cells(7, 39, 1) + cells(7, 54, 1) + cells(7, 70, 1), "XX_");

    // A word over a rating group gives way to the marks.
    set_value(PAGE_B2, B2_COMPAT, "Good");
    EXPECT_EQ(edit(PAGE_B2, "\"@\" F1", B2_COMPAT), KEY_F1);
    EXPECT_EQ(value(PAGE_B2, 0), "");
    EXPECT_EQ(value(PAGE_B2, 1), "X");
    EXPECT_EQ(cells(7, 50, 13), "_   X   _   _");
}

TEST_F(FieldEditor, ApostropheGivesAMarkOfTheUsersChoice) {
    struct Case {
        const char* keys;
        int next;
    } cases[] = {
        {"\"'2*\" F1", B_PROPERTY_VALUES},  // box 2 chosen with the mark "*"
        {"\"'@*\" F1", B_GROWTH},           // box 2 added with the mark "*"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        for (int i = 6; i <= 9; i++) set_value(PAGE_B1, i, "");
        set_value(PAGE_B1, 9, "X");
        EXPECT_EQ(edit(PAGE_B1, c.keys, B_GROWTH), KEY_F1);
        EXPECT_EQ(ed.cur_field, c.next);
        EXPECT_EQ(value(PAGE_B1, 7), "*");
        EXPECT_EQ(cells(7, 39, 1), "*");
    }
    EXPECT_EQ(value(PAGE_B1, 9), "X");  // adding kept the other box
}

TEST_F(FieldEditor, EnterOnACheckGroupMovesPastTheGroup) {
    EXPECT_EQ(edit(PAGE_B1, "Enter F1", B_GROWTH), KEY_F1);
    EXPECT_EQ(ed.cur_field, B_PROPERTY_VALUES);
    EXPECT_EQ(edit(PAGE_A1, "Enter F1", A_CHECK_ONE), KEY_F1);
    EXPECT_EQ(ed.cur_field, 7);
}

TEST_F(FieldEditor, RefusedCheckKeysBeep) {
    // A shifted digit beyond the group's boxes and a control key on a hot
    // box change nothing.
    set_value(PAGE_B1, 1, "X");
    EXPECT_EQ(edit(PAGE_B1, "\"$\" F1", B_LOCATION), KEY_F1);  // Location has 3 boxes
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(value(PAGE_B1, 1), "X");
    EXPECT_EQ(ed.cur_field, B_LOCATION);

    constexpr int Q_PRINT_NET = 5;  // a hot box
    set_value(PAGE_Q1, Q_PRINT_NET, "Y");
    EXPECT_EQ(edit(PAGE_Q1, "Ctrl-B F1", Q_PRINT_NET), KEY_F1);
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(value(PAGE_Q1, Q_PRINT_NET), "Y");
    EXPECT_EQ(cells(10, 45, 1), "Y");

    // A key that is no choice of a check group empties it and shows the
    // box numbers.
    EXPECT_EQ(edit(PAGE_B1, "\"q\" F1", B_LOCATION), KEY_F1);
    EXPECT_EQ(beeps(), 3);
    EXPECT_EQ(value(PAGE_B1, 1), "");
    EXPECT_EQ(cells(5, 22, 1) + cells(5, 39, 1) + cells(5, 54, 1), "123");
}

TEST_F(FieldEditor, HotBoxTakesAPrintableKeyAndMovesOn) {
    constexpr int Q_PRINT_NET = 5;
    // The hot box is Q-1's last stop field: the page end question follows.
    EXPECT_EQ(edit(PAGE_Q1, "\"y\" \"Y\"", Q_PRINT_NET), 'y');
    EXPECT_EQ(value(PAGE_Q1, Q_PRINT_NET), "y");
    EXPECT_EQ(edit(PAGE_Q1, "\" \" F1", Q_PRINT_NET), KEY_F1);  // a blank empties it
    EXPECT_EQ(value(PAGE_Q1, Q_PRINT_NET), "");
    EXPECT_EQ(cells(10, 45, 1), "_");
}

TEST_F(FieldEditor, EscShowsTheExitWarning) {
    until_keys_out([] { edit(PAGE_A1, "Esc", A_FILE_NO); });
    EXPECT_EQ(cells(9, 36, 8), "WARNING!");
    EXPECT_EQ(cells(10, 22, 36), "You Are About To Exit Without Saving");
    EXPECT_EQ(cells(11, 26, 26), "Exit Without Saving? (Y/N)");
    EXPECT_EQ(cells(13, 28, 22), "or F3 to Save and Exit");
    EXPECT_EQ(attr_at(9, 36), attr(10));

    // N stays; F3 then asks only the page end question.
    until_keys_out([] { edit(PAGE_A1, "Esc \"N\" F3", A_FILE_NO); });
    EXPECT_EQ(cells(24, 0, 22), "Are you sure <Y/N>? Y ");
    EXPECT_EQ(cells(9, 36, 8), std::string(8, '_'));  // the window is gone: Borrower's places
    EXPECT_EQ(fe.save_on_exit, 1);

    struct Case {
        const char* keys;
        int save_on_exit, saves;
    } cases[] = {
        {"Esc \"y\"", 0, 0},               // leave without saving
        {"Esc F3", 0, 1},                  // saved here: not again on leaving
        {"Esc Esc \"n\" F3 \"Y\"", 1, 0},  // Esc in the warning is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fe.save_on_exit = 1;
        saves = 0;
        EXPECT_EQ(edit(PAGE_A1, c.keys, A_FILE_NO), KEY_F3);
        EXPECT_EQ(fe.save_on_exit, c.save_on_exit);
        EXPECT_EQ(saves, c.saves);
    }
}

TEST_F(FieldEditor, F2SavesAndStaysOnTheField) {
    set_value(PAGE_A1, A_FILE_NO, "HRS-1");
    EXPECT_EQ(edit(PAGE_A1, "F2 F2 F1", A_FILE_NO), KEY_F1);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(ed.cur_field, A_FILE_NO);
    EXPECT_NE(drive.read("DATA/TEST.704").find("HRS-1"), std::string::npos);
}

TEST_F(FieldEditor, TheCurrentFieldShowsItsCodeLabelAndTag) {
    until_keys_out([] { edit(PAGE_A1, "", A_LOAN, 1); });
    EXPECT_EQ(cells(0, 0, 10), "A-1-15    ");
    EXPECT_EQ(attr_at(0, 0), attr(4));
    EXPECT_EQ(attr_at(14, 32), attr(5));  // "Loan Amt.:" highlighted
    EXPECT_EQ(cells(24, 74, 6), "NUMBER");
    EXPECT_EQ(cells(24, 10, 4), "MENU");
    // F4 ends a page only in menu mode.
    EXPECT_EQ(edit(PAGE_A1, "F4", A_LOAN, 1), KEY_F4);
    EXPECT_EQ(edit(PAGE_A1, "F4 F1", A_LOAN, 0), KEY_F1);
    EXPECT_EQ(ed.cur_field, A_LOAN);
}

TEST_F(FieldEditor, TabWalksTheFieldsOfTheRow) {
    // Row 5: Census Tract (1) and Map Ref. (2); row 4 holds only field 0.
    struct Case {
        int start;
        const char* keys;
        int field;
    } cases[] = {
        {1, "Tab F1", 2},
        {2, "Tab F1", 1},
        {1, "Shift-Tab F1", 2},
        {0, "Tab F1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(edit(PAGE_A1, c.keys, c.start), KEY_F1);
        EXPECT_EQ(ed.cur_field, c.field);
    }
}

TEST_F(FieldEditor, DrawPagePaintsLabelsValuesAndAreas) {
    set_value(PAGE_C1, 7, "X");
    show(PAGE_C1);
    EXPECT_EQ(cells(0, 76, 4), "TEST");  // the report name without extension
    EXPECT_EQ(attr_at(0, 76), attr(5));
    EXPECT_EQ(cells(6, 2, 17), "Apprx. Yr. Built:");
    EXPECT_EQ(attr_at(6, 2), attr(4));
    EXPECT_EQ(cells(6, 20, 4), "19__");  // static label, then the field's places
    EXPECT_EQ(attr_at(6, 22), attr(6));
    EXPECT_EQ(cells(14, 69, 1), "X");  // a marked box in colour 7, an empty one "_"
    EXPECT_EQ(attr_at(14, 69), attr(7));
    EXPECT_EQ(cells(14, 74, 1), "_");
    // The energy-efficient items area: 35 places on row 16, then 46 on
    // rows 17-19 behind a margin of "+" and "-" marks.
    EXPECT_EQ(cells(16, 35, 35), std::string(35, '_'));
    EXPECT_EQ(cells(17, 23, 47), "+" + std::string(46, '_'));
    EXPECT_EQ(cells(18, 23, 47), "-" + std::string(46, '_'));
    EXPECT_EQ(cells(19, 23, 47), "+" + std::string(46, '_'));
    EXPECT_EQ(attr_at(17, 23), attr(6));
    EXPECT_EQ(cells(20, 23, 2), "  ");
    EXPECT_EQ(ed.page_end, 10);

    // A rating word covers its group's boxes with underscores.
    set_value(PAGE_C2, 0, "Good");
    set_value(PAGE_C2, 2, "X");  // hidden under the word
    show(PAGE_C2);
    EXPECT_EQ(cells(9, 44, 19), "Good" + std::string(15, '_'));
    EXPECT_EQ(attr_at(9, 44), attr(7));
    EXPECT_EQ(attr_at(9, 50), attr(6));
    // B-2's factors area: one row of 46, then six continuation rows.
    show(PAGE_B2);
    EXPECT_EQ(cells(14, 16, 46), std::string(46, '_'));
    for (int row = 15; row <= 20; row++) EXPECT_EQ(cells(row, 15, 1), row % 2 ? "-" : "+") << row;
}

TEST_F(FieldEditor, DrawPageOnAGridPage) {
    show(PAGE_E1);
    // Field labels are help lines, not drawn with the page; row 23 is the
    // help line's background.
    EXPECT_EQ(row_text(23), "");
    EXPECT_EQ(attr_at(23, 0), attr(3));
    EXPECT_EQ(cells(1, 3, 7), "SUBJECT");
    EXPECT_EQ(attr_at(1, 3), attr(1));
    EXPECT_EQ(cells(1, 16, 16), "COMPARABLE NO. 1");
    EXPECT_EQ(attr_at(1, 16), attr(5));               // the column being edited
    EXPECT_EQ(page_table[PAGE_E1].labels[grid_header_label(2)].colour, 1);  // only while drawing
    // A CALC field of the summary: its places in its own colour.
    EXPECT_EQ(cells(22, 4, 9), std::string(9, '_'));
    EXPECT_EQ(attr_at(22, 4), attr(8));
    EXPECT_EQ(ed.page_end, GRID_SUMMARY_FIELD);
    EXPECT_EQ(ed.goto_field, grid_first_field(2));  // the column's first field
}

TEST_F(FieldEditor, DrawingAndEditingLeaveThePagesGeometriesAlone) {
    // The geometries are the form's tables, shared by the grid's column
    // pages: one-row fields are laid out without writing into them.
    const text_geom before = page_table[PAGE_A1].geoms[0];
    set_value(PAGE_A1, A_PHONE, "555-0100");
    EXPECT_EQ(edit(PAGE_A1, "\"1\" Enter F1", A_PHONE), KEY_F1);
    EXPECT_EQ(value(PAGE_A1, A_PHONE), "1555-0100");
    const text_geom& after = page_table[PAGE_A1].geoms[0];
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(after.maxlen, 0);
}

TEST_F(FieldEditor, KeysOfFeaturesStillToComeSaySoAndStayOnTheField) {
    struct Case {
        int page, field;
        const char* key;
    } cases[] = {
        {PAGE_A1, A_PHONE, "Alt-="},        {PAGE_A1, A_PHONE, "Alt-X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        until_keys_out([&] { edit(c.page, c.key, c.field); });
        EXPECT_EQ(cells(24, 50, 17), "Not available yet");
        EXPECT_EQ(ed.cur_field, c.field);
        // The next key the field editor acts on clears the note.
        until_keys_out([&] { edit(c.page, std::string(c.key) + " Enter", c.field); });
        EXPECT_EQ(cells(24, 50, 17), std::string(17, ' '));
    }
    // What was typed before stays typed.
    set_value(PAGE_A1, A_PHONE, "");
    EXPECT_EQ(edit(PAGE_A1, "\"1\" Alt-= F1", A_PHONE), KEY_F1);
    EXPECT_EQ(value(PAGE_A1, A_PHONE), "1");
}

TEST_F(FieldEditor, AltPLeavesThePageFromAnyFieldToPrint) {
    // A text field in the middle of typing, a check group, a grid column:
    // the page is left with Alt-P, the report marked to be saved, and the
    // cursor's field is kept as the place to come back to.
    struct Case {
        int page, field;
        const char* keys;
    } cases[] = {
        {PAGE_A1, A_PHONE, "\"555\" Alt-P"},
        {PAGE_B1, B_GROWTH, "Alt-P"},
        {PAGE_E1, grid_first_field(2) + 1, "\"12 Elm\" Alt-P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fe.save_on_exit = 0;
        EXPECT_EQ(edit(c.page, c.keys, c.field), KEY_ALT_P);
        EXPECT_EQ(fe.save_on_exit, 1);
        EXPECT_EQ(ed.cur_field, c.field);
        EXPECT_EQ(cells(24, 0, 21), std::string(21, ' '));  // no page end question
    }
    EXPECT_EQ(value(PAGE_A1, A_PHONE), "555");
    EXPECT_EQ(value(PAGE_E1, grid_first_field(2) + 1), "12 Elm");
    EXPECT_EQ(value(PAGE_B1, B_GROWTH), "");  // the group is not touched
}

TEST_F(FieldEditor, AnInvalidFieldTypeIsFatal) {
    label_def labels[] = {{0, 0, "", LABEL_END}};
    field_def fields[] = {{1, 1, "X", 12, 1, 5, 3, 6, 0}, {0, 0, "", FT_END, 0, 0, 0, 0, 0}};
    text_geom geoms[1] = {};
    ExitTrap e = trap_exit([&] { draw_page(labels, fields, geoms); });
    EXPECT_NE(e.code, 0);
    EXPECT_EQ(e.message, "Error - draw_page/ftype bad.");
}

}  // namespace
