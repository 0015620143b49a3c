// Field buffer operations and carry forward: texts and numbers stored in a
// field's width, values redrawn, a carried value that replaces a target the
// user edited only as the carry mode says, and the question it asks.
#include <string>
#include <vector>

#include "forment/field_ops.h"
#include "lib/block.h"
#include "tests/unit/forment/forment_fixture.h"

namespace {

using FieldOps = FormentTest;

// Grid table 1's subject fields used below.
constexpr int SUBJ_ROOMS = 8, SUBJ_GLA = 11, SUBJ_AIR = 13, SUBJ_GARAGE = 14;

field_def& grid(int i) { return page_table[PAGE_D1].fields[i]; }

TEST_F(FieldOps, SetFromTextStoresTextsAndNumbersInTheFieldsWidth) {
    struct Case {
        int field;
        const char* text;
        int as_text;
        bool upcase;
        const char* stored;
    } cases[] = {
        {SUBJ_GLA, "1650", 0, false, "   1650"},     // a number, formatted
        {SUBJ_GLA, "1650", 1, false, "1650   "},     // as text, padded to the width
        {SUBJ_ROOMS, "7", 1, false, "7   "},
        {SUBJ_ROOMS, "  7 \t", 1, false, "  7 "},    // trailing blanks trimmed first
        {SUBJ_ROOMS, "abc", 0, false, "abc "},       // not a number: kept as text
        {SUBJ_ROOMS, "", 1, false, ""},              // empty: the zero of the field
        {SUBJ_ROOMS, "12345", 1, false, " 12K"},     // longer than the field: its number
        {SUBJ_ROOMS, "seven rooms", 1, false, ""},   // ... which is 0 when it has none
        {SUBJ_GLA, "99999999999", 0, false, "*******"},  // never a number cut or wrapped
        {SUBJ_AIR, "central", 1, true, "CENTRAL      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        area.block()[BLK_UPCASE_ENTRY] = c.upcase;
        set_from_text(grid(c.field), c.text, c.as_text);
        EXPECT_EQ(std::string(grid(c.field).fval), c.stored);
    }
}

TEST_F(FieldOps, StoreCutsAtTheWidthAndParseReadsANumberOrZero) {
    store_text(grid(SUBJ_AIR), "Central air and fans");
    EXPECT_EQ(std::string(grid(SUBJ_AIR).fval), "Central air a");
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"  1,500", 1}, {"1500", 1500}, {"none", 0}, {"", 0}, {"12K", 12000}};
    for (const Case& c : cases) {
        store_text(grid(SUBJ_GLA), c.text);
        EXPECT_EQ(parse_field(grid(SUBJ_GLA)), c.value) << c.text;
    }
}

TEST_F(FieldOps, RedrawShowsTheValueInTheFieldsColourUnlessDrawingIsOff) {
    field_def& price = grid(2);   // colour 6: drawn as 7
    store_text(price, "150000");
    redraw_field(price);
    EXPECT_EQ(cells(price.frow, price.fcol, 12), "150000______");
    EXPECT_EQ(attr_at(price.frow, price.fcol), attr(7));
    field_def& gla = grid(SUBJ_GLA);   // colour 8
    store_text(gla, "1500");
    redraw_field(gla);
    EXPECT_EQ(attr_at(gla.frow, gla.fcol + 6), attr(8));

    field_ops.show_enabled = 0;
    store_text(price, "9");
    redraw_field(price);
    put_if_shown(24, 0, "hidden", 9);
    EXPECT_EQ(cells(price.frow, price.fcol, 6), "150000");
    EXPECT_EQ(cells(24, 0, 6), std::string(6, '\0'));
}

TEST_F(FieldOps, CarryForwardReplacesAHandEditedTargetOnlyAsTheModeSays) {
    struct Case {
        const char* what;
        int mode;
        const char* target;   // before
        const char* old_text;
        const char* new_text;
        const char* keys;     // answers to the question, "" when none is asked
        int result;
        const char* after;
    } cases[] = {
        {"empty target", 0, "", "1 car", "2 car", "", 1, "2 car"},
        {"still the last carry", 0, "1 car", "1 car", "2 car", "", 1, "2 car"},
        {"last carry in other letters", 0, "1 CAR", "1 car", "2 car", "", 1, "2 car"},
        {"already the new text", 1, "  2 CAR", "1 car", "2 car", "", 0, "  2 CAR"},
        {"edited, mode 0", 0, "Carport", "1 car", "2 car", "", 0, "Carport"},
        {"edited, unknown mode", 7, "Carport", "1 car", "2 car", "", 0, "Carport"},
        {"edited, mode 2", 2, "Carport", "1 car", "2 car", "", 1, "2 car"},
        {"edited, mode 1, no", 1, "Carport", "1 car", "2 car", "\"x\" \"N\"", 0, "Carport"},
        {"edited, mode 1, yes", 1, "Carport", "1 car", "2 car", "\"y\"", 1, "2 car"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area.block()[BLK_CARRY_MODE] = (uint8_t)c.mode;
        store_text(grid(SUBJ_GARAGE), c.target);
        kbd_feed_script(c.keys);
        long before = beeps();
        EXPECT_EQ(carry_forward(grid(SUBJ_GARAGE), c.new_text, c.old_text, "D-1-15",
                                "MARKET COMPARABLE ANALYSIS", grid(SUBJ_GARAGE).label),
                  c.result);
        expect_all_keys_used();
        EXPECT_EQ(std::string(grid(SUBJ_GARAGE).fval), c.after);
        // The question rings once, and again for a key it does not take.
        EXPECT_EQ(beeps() - before, c.keys[0] ? (c.keys[1] == 'x' ? 2 : 1) : 0);
    }
    // With the upper-case option carried texts arrive in capitals.
    area.block()[BLK_UPCASE_ENTRY] = 1;
    store_text(grid(SUBJ_GARAGE), "");
    EXPECT_EQ(carry_forward(grid(SUBJ_GARAGE), "2 car att.", "", "D-1-15", "", ""), 1);
    EXPECT_EQ(std::string(grid(SUBJ_GARAGE).fval), "2 CAR ATT.");
}

TEST_F(FieldOps, TheCarryQuestionsWindowAsLaidOut) {
    std::vector<uint8_t> before(video.cells, video.cells + VID_BYTES);
    kbd_feed_script("");
    until_keys_out([&] {
        confirm_carry("2-car attached", "Carport", 13, "D-1-15", "MARKET COMPARABLE ANALYSIS",
                      "*** Garage/Carport ***");
    });
    // The widest line is the first question (41): the window is 45 wide
    // from column 17.
    EXPECT_EQ(vid_cell(5, 17)[0], BOX_TL);
    EXPECT_EQ(vid_cell(18, 61)[0], BOX_BR);
    struct Line {
        int row, col;
        const char* text;
        int colour;
    } lines[] = {
        {7, 19, "Carry forward destination field contains:", 9},
        {8, 36, "Carport", 1},
        {9, 25, "Do you wish to replace with:", 9},
        {10, 33, "2-car attache", 1},  // cut at the width, 13
        {12, 26, "MARKET COMPARABLE ANALYSIS", 9},
        {13, 31, " Garage/Carport ", 9},
        {14, 36, "D-1-15", 9},
        {16, 35, "(Y/N)? _", 9},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(cells(l.row, l.col, (int)std::strlen(l.text)), l.text);
        EXPECT_EQ(attr_at(l.row, l.col + 1), attr(l.colour));
    }
    int row, col;
    vid_get_cursor(&row, &col);
    EXPECT_EQ(row, 16);
    EXPECT_EQ(col, 42);   // on the underscore
    // Answered, the screen comes back.
    screen_init();
    std::memcpy(video.cells, before.data(), VID_BYTES);
    kbd_feed_script("\"n\"");
    EXPECT_EQ(confirm_carry("a", "b", 13, "D-1-15", "t", "l"), 0);
    EXPECT_EQ(std::vector<uint8_t>(video.cells, video.cells + VID_BYTES), before);
}

TEST_F(FieldOps, FieldCodesNameFields) {
    struct Case {
        const char* code;
        field_def* field;
    } cases[] = {
        {"D-1-15", &grid(SUBJ_GARAGE)},
        {"E-1-15", &grid(SUBJ_GARAGE)},   // the pages of a grid share its table
        {"B-2-13", &page_table[PAGE_B2].fields[12]},
        {"L-3-1", &page_table[PAGE_L3].fields[0]},
        {"A-1-27", &page_table[PAGE_A1].fields[26]},
        {"A-1-28", nullptr}, {"D-1-0", nullptr}, {"D-2-1", nullptr}, {"N-1-1", nullptr},
        {"D1-1", nullptr},   {"D-1", nullptr},   {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(field_by_code(c.code), c.field) << c.code;
}

}  // namespace
