// The text editor's key loop: which keys end editing in ordinary, plain and
// addendum line mode, typing in insert and overtype mode and its limits,
// the clearing keys, the date, alignment at right and decimal tab stops,
// ruler lines and the full line of the addendum line mode.
#include <string>

#include "lib/block.h"
#include "lib/keys.h"
#include "platform/console.h"
#include "tests/unit/forment/text_fixture.h"

namespace {

using TextKeys = TextEditorTest;

// Twenty places on row 5 from screen column 10: character i is drawn at column 10 + i.
const text_geom ONE_ROW = make_geom(20, 5, 10, 20, 20, 10, 20);
// A line of the addendum page: 78 places on row 14 from column 1, so character i is at column 1 +
// i.
const text_geom ADD_LINE = make_geom(78, 14, 1, 78, 78, 1, 78);

TEST_F(TextKeys, EndingKeysArePushedBackByMode) {
    struct Row {
        const char* keys;
        uint16_t code;
        // True where the key ends editing in that mode and comes back to the caller. False means
        // the editor uses or refuses the key itself and goes on to the F3. Del and Ctrl-Y are
        // examples: a field handles them, while an addendum line hands them to the page editor.
        bool ordinary, plain, addendum;
    } rows[] = {
        // Cursor at index 0 of "abc".
        {"Left", KEY_LEFT, 1, 1, 1},
        {"F7", KEY_F7, 1, 1, 1},
        {"Ctrl-S", KEY_CTRL_S, 1, 1, 1},
        {"Up", KEY_UP, 1, 1, 1},
        {"F5", KEY_F5, 1, 1, 1},
        {"Ctrl-E", KEY_CTRL_E, 1, 1, 1},
        {"Down", KEY_DOWN, 0, 0, 1},
        {"Ctrl-X", KEY_CTRL_X, 0, 0, 1},
        {"F9", KEY_F9, 0, 0, 1},
        {"Right", KEY_RIGHT, 0, 0, 0},
        {"Ctrl-Left", KEY_CTRL_LEFT, 0, 0, 1},
        {"Ctrl-A", KEY_CTRL_A, 0, 0, 1},
        {"Ctrl-Right", KEY_CTRL_RIGHT, 0, 0, 0},
        {"Enter", KEY_ENTER, 1, 1, 1},
        {"Tab", KEY_TAB, 1, 1, 1},
        {"Esc", KEY_ESC, 1, 1, 1},
        {"Shift-Tab", KEY_SHIFT_TAB, 1, 1, 1},
        {"Ctrl-C", KEY_CTRL_C, 1, 1, 1},
        {"Ctrl-R", KEY_CTRL_R, 1, 1, 1},
        {"PgUp", KEY_PGUP, 1, 1, 1},
        {"PgDn", KEY_PGDN, 1, 1, 1},
        {"F1", KEY_F1, 1, 1, 1},
        {"F2", KEY_F2, 1, 1, 1},
        {"F4", KEY_F4, 1, 1, 1},
        {"F10", KEY_F10, 1, 1, 1},
        {"Shift-F1", KEY_SHIFT_F1, 1, 1, 1},
        {"Alt-E", KEY_ALT_E, 1, 1, 1},
        {"Alt-R", KEY_ALT_R, 1, 1, 1},
        {"Alt-O", KEY_ALT_O, 1, 1, 1},
        {"Alt-X", KEY_ALT_X, 1, 1, 1},
        {"Alt-Z", KEY_ALT_Z, 1, 1, 1},
        {"Ctrl-F1", KEY_CTRL_F1, 1, 1, 1},
        {"Ctrl-F6", KEY_CTRL_F6, 1, 1, 1},
        {"Alt-1", KEY_ALT_1, 1, 1, 1},
        {"Alt-6", alt_digit(6), 1, 1, 1},
        {"Alt-=", KEY_ALT_EQUALS, 1, 0, 0},
        {"Alt-C", KEY_ALT_C, 1, 0, 1},
        {"Alt-M", KEY_ALT_M, 1, 0, 1},
        {"Ctrl-B", KEY_CTRL_B, 0, 0, 1},
        {"Ctrl-N", KEY_CTRL_N, 0, 0, 1},
        {"F6", KEY_F6, 0, 0, 1},
        {"Shift-F6", KEY_SHIFT_F6, 0, 0, 1},
        {"Alt-F6", KEY_ALT_F6, 0, 0, 0},
        {"Ctrl-K", KEY_CTRL_K, 0, 0, 1},
        {"Alt-I", KEY_ALT_I, 0, 0, 1},
        {"Ctrl-End", KEY_CTRL_END, 0, 0, 1},
        {"Ctrl-PgDn", KEY_CTRL_PGDN, 0, 0, 1},
        {"Ctrl-Home", KEY_CTRL_HOME, 0, 0, 1},
        {"Ctrl-PgUp", KEY_CTRL_PGUP, 0, 0, 1},
        {"Ctrl-Y", KEY_CTRL_Y, 0, 0, 1},
        {"Del", KEY_DEL, 0, 0, 1},
        {"Ctrl-G", KEY_CTRL_G, 0, 0, 1},
        {"Ctrl-T", KEY_CTRL_T, 0, 0, 1},
        {"Alt-T", KEY_ALT_T, 0, 0, 0},
        {"Alt-A", KEY_ALT_A, 0, 0, 0},
        {"Alt-H", KEY_ALT_H, 0, 0, 0},
        {"Ins", KEY_INS, 0, 0, 0},
        {"Home", KEY_HOME, 0, 0, 0},
        {"End", KEY_END, 0, 0, 0},
        {"Backspace", KEY_BACKSPACE, 0, 0, 0},
        {"Ctrl-Z", KEY_CTRL_Z, 0, 0, 0},
        {"Alt-U", KEY_ALT_U, 0, 0, 0},
    };
    for (const Row& r : rows) {
        // Mode 0 is an ordinary field, 1 plain and 2 the addendum line. Plain is an argument of
        // edit, the addendum line a flag in te.
        for (int mode = 0; mode < 3; mode++) {
            bool want = mode == 0 ? r.ordinary : mode == 1 ? r.plain : r.addendum;
            te.in_addendum = mode == 2;
            // The text is opened again each time, because keys such as Ctrl-Y or Backspace may
            // have changed it or moved the cursor.
            open(mode == 2 ? ADD_LINE : ONE_ROW, "abc");
            // (F6 and Shift-F6 start a key sequence in ordinary mode, which
            // the first F3 ends.)
            uint16_t got = edit(std::string(r.keys) + " F3 F3", 0, mode == 1);
            EXPECT_EQ(got, want ? r.code : (uint16_t)KEY_F3) << r.keys << " in mode " << mode;
        }
    }
}

TEST_F(TextKeys, MovingPastTheTextEndsEditing) {
    open(ONE_ROW, "abc");
    // Down ends editing from the last character, though the table above shows it staying in the
    // field from the first.
    EXPECT_EQ(edit("Down F3", 2), KEY_DOWN);  // on the last character
    open(ONE_ROW, "abc");
    EXPECT_EQ(edit("Right F3", 3), KEY_RIGHT);
    open(ONE_ROW, "abc");
    // Left goes from 2 to 1 and Up from 1 to 0. Up ends editing only when the cursor is already at
    // the start, so F3 is what comes back.
    EXPECT_EQ(edit("Left Up F3", 2), KEY_F3);  // Left steps, Up goes to the start
    EXPECT_EQ(te.edit_pos, 0);
}

TEST_F(TextKeys, RefusedKeysBeep) {
    open(ONE_ROW, "abc");
    long before = con_beep_count();
    edit("Ctrl-K F3");
    // Ctrl-K alone accounts for two beeps in an ordinary field.
    EXPECT_EQ(con_beep_count() - before, 2);
    before = con_beep_count();
    edit("Alt-= Ctrl-Z F3", 0, 1);
    EXPECT_EQ(con_beep_count() - before, 2);
}

TEST_F(TextKeys, InsertAndOvertypeAreKeptInTheBlock) {
    open(ONE_ROW, "abc");
    edit("Ins \"x\" F3");
    // The block starts in insert mode, so Ins switches to overtype and x replaces the a.
    EXPECT_EQ(text(), "xbc");
    EXPECT_EQ(area.block()[BLK_INSERT_MODE], 0);
    EXPECT_EQ(cells(24, 1, 8), "OVERTYPE");
    open(ONE_ROW, "abc");
    kbd_feed_script("F3");
    // Called directly and without Ins, so the word on row 24 can come only from the mode stored in
    // the block.
    edit_text(0, 0);
    EXPECT_EQ(cells(24, 1, 9), "OVERTYPE ");
    // F3 is pushed back when it ends edit_text. Left there, it would end the next edit before its
    // first key.
    clearkeys();
    edit("Ins \"y\" F3");
    EXPECT_EQ(text(), "yabc");
    EXPECT_EQ(area.block()[BLK_INSERT_MODE], 1);
    EXPECT_EQ(cells(24, 1, 8), " INSERT ");
    open(ONE_ROW, "abc");
    kbd_feed_script("F3");
    edit_text(0, 0);
    EXPECT_EQ(cells(24, 1, 9), " INSERT  ");
}

TEST_F(TextKeys, EnterClearsAFieldThatBeginsWithABlankWhenTheCursorFollowsIt) {
    struct Case {
        const char* text;
        int start;
        const char* want;
    } cases[] = {{" ", 1, ""}, {" abc", 1, ""}, {" abc", 0, " abc"}, {"abc", 1, "abc"}};
    for (const Case& c : cases) {
        open(ONE_ROW, c.text);
        EXPECT_EQ(edit("Enter", c.start), KEY_ENTER);
        EXPECT_EQ(text(), c.want) << '"' << c.text << "\" at " << c.start;
        // Cleared places are drawn as underscores again, so the empty result shows four of them.
        EXPECT_EQ(cells(5, 10, 4), std::string(c.want) + std::string(4 - strlen(c.want), '_'));
    }
    // Typing the blank and then Enter does the same.
    open(ONE_ROW, "");
    edit("\" \" Enter");
    EXPECT_EQ(text(), "");
}

TEST_F(TextKeys, CtrlYEmptiesTheTextAndTheArea) {
    // Fifty letters are more than the 46 places of row 14, so the text also stands on row 15 and
    // both rows have to be cleared.
    open(b213_geom(), (std::string(50, 'a') + " more").c_str());
    EXPECT_EQ(edit("End Ctrl-Y F3"), KEY_F3);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(te.edit_pos, 0);
    EXPECT_EQ(cells(14, 16, 46), std::string(46, '_'));
    EXPECT_EQ(cells(15, 16, 10), std::string(10, '_'));
    EXPECT_EQ(te.row, 14);
    EXPECT_EQ(te.col, 16);
}

TEST_F(TextKeys, CtrlTDeletesTheRestOfTheWordAndItsBlanks) {
    open(ONE_ROW, "abc def  ghi");
    edit("Ctrl-T F3", 5);
    // From the e at index 5 the key takes "ef" and the two blanks after it.
    EXPECT_EQ(text(), "abc dghi");
    EXPECT_EQ(cells(5, 10, 9), "abc dghi_");
    open(ONE_ROW, "abc def  ghi");
    edit("Ctrl-T F3", 7);
    // At index 7 the cursor is on the first blank, so just the two blanks go and the words close
    // up.
    EXPECT_EQ(text(), "abc defghi");
}

TEST_F(TextKeys, AltTInsertsTheDateAndMovesPastIt) {
    open(ONE_ROW, "xy");
    edit("Alt-T F3");
    // Eight characters of date and the two that were there. The date changes from day to day, so
    // the test looks at its slashes and not at its digits.
    ASSERT_EQ(text().size(), 10u);
    EXPECT_EQ(text()[2], '/');
    EXPECT_EQ(text()[5], '/');
    EXPECT_EQ(text().substr(8), "xy");
    EXPECT_EQ(te.edit_pos, 8);
    EXPECT_EQ(cells(5, 10, 10), text());
}

TEST_F(TextKeys, TypingKeepsTheStringWithin998Characters) {
    std::string full(998, 'a');
    open(ONE_ROW, full.c_str());
    text_goto(998);
    long before = con_beep_count();
    edit("\"b\" F3", 998);
    // At the end of a full string there is nothing to push out, so the character is refused.
    EXPECT_EQ(con_beep_count() - before, 1);
    EXPECT_EQ(text(), full);

    full[997] = 'z';
    open(ONE_ROW, full.c_str());
    edit("\"b\" F3", 5);
    // Inside a full string typing is allowed: the rest moves up one place and the z at 997 drops
    // off, leaving the a that stood at 996.
    EXPECT_EQ(text().size(), 998u);
    EXPECT_EQ(text()[5], 'b');
    EXPECT_EQ(text()[997], 'a');  // the last character made room
}

TEST_F(TextKeys, CapitalsAreTypedIntoFieldsWhenTheBlockAsksForThem) {
    area.block()[BLK_UPCASE_ENTRY] = 1;
    open(ONE_ROW, "");
    edit("\"ab1\" F3");
    EXPECT_EQ(text(), "AB1");
    open(ONE_ROW, "");
    edit("\"ab\" F3", 0, 1);
    // Plain mode does not raise letters even with the flag set, and neither does the addendum line
    // below.
    EXPECT_EQ(text(), "ab");
    te.in_addendum = true;
    open(ADD_LINE, "");
    edit("\"ab\" F3");
    EXPECT_EQ(text(), "ab");
}

TEST_F(TextKeys, AFullAreaTakesCharactersWithoutShowingThem) {
    area.block()[BLK_AUTO_IMPORT] = 1;  // no addendum section here: nothing opens
    const text_geom g = make_geom(3, 5, 10, 3, 3, 10, 3);
    open(g, "abc");
    edit("\"de\" F3", 3);
    EXPECT_EQ(text(), "abcde");
    // The string takes both letters but the fourth screen cell is untouched, still holding the
    // zero of an unwritten screen.
    EXPECT_EQ(cells(5, 10, 4), std::string("abc") + '\0');
    // The cursor stays on the last of the three columns, 10 to 12.
    EXPECT_EQ(te.col, 12);
    EXPECT_EQ(te.edit_pos, 3);  // limited to the area's length by F3
}

TEST_F(TextKeys, AStartPastTheAreaStopsAtItsEnd) {
    open(make_geom(5, 5, 10, 5, 5, 10, 5), "abcdefgh");
    edit("F3", 8);
    EXPECT_EQ(te.edit_pos, 5);
}

TEST_F(TextKeys, AWordTypedAtTheEndOfARowRunsOnUntilTheCursorMoves) {
    // 38 + 1 + 7 = 46 characters, so the last word ends exactly at the row's edge.
    std::string t = std::string(38, 'x') + " abcdefg";  // row 14 full to column 61
    open(b213_geom(), t.c_str());
    // The steps are made by hand, without the key loop, to see the drawing between two keys.
    // te.typing has to be set before draw_text, for it is what lets the word run on into the
    // margin.
    insert_char('h', lib.work_buf, 46);
    text_goto(47);
    te.typing = true;
    draw_text(1);
    EXPECT_EQ(cells(14, 62, 1), "h");  // run on into the margin
    EXPECT_EQ(attr_at(14, 62), attr(9));
    EXPECT_EQ(te.col, 63);
    // A blank ends the word: it moves to the next row.
    insert_char(' ', lib.work_buf, 47);
    text_goto(48);
    te.typing = true;
    draw_text(1);
    // The seven places the word had on row 14 become underscores, and the margin cell gets its
    // blank and its own colour back.
    EXPECT_EQ(cells(14, 55, 8), "_______ ");
    EXPECT_EQ(attr_at(14, 62), attr(11));
    EXPECT_EQ(cells(15, 16, 9), "abcdefgh ");
    EXPECT_EQ(te.row, 15);
    // Nine characters with the blank, so the cursor is at 16 + 9.
    EXPECT_EQ(te.col, 25);

    // Through the keys: the word moves as soon as the cursor does.
    open(b213_geom(), t.c_str());
    edit("End \"hi\" Left F3");
    EXPECT_EQ(cells(15, 16, 10), "abcdefghi_");
    // Two letters ran into the margin this time, so two cells have to be blanked.
    EXPECT_EQ(cells(14, 55, 9), "_______  ");
    EXPECT_EQ(te.row, 15);
    // Left puts the cursor on the i, the ninth character: 16 + 8.
    EXPECT_EQ(te.col, 24);
}

class TextAddendum : public TextEditorTest {
  protected:
    void SetUp() override {
        TextEditorTest::SetUp();
        te.in_addendum = true;
    }
    // te outlives a test, so the addendum flags are put back to their idle values. For ruler_line
    // that is -1, as 0 is a real line.
    void TearDown() override {
        te.in_addendum = false;
        te.ruler_line = -1;
        te.align_count = 0;
        te.align_decimal = false;
        TextEditorTest::TearDown();
    }
};

TEST_F(TextAddendum, RightAlignedTextGrowsToTheLeftOfTheStop) {
    std::string line = "Total:" + std::string(14, ' ');  // the stop at column 20
    open(ADD_LINE, line.c_str());
    // Switches alignment on by hand, with the cursor already at the stop.
    te.align_count = 1;
    edit("\"1234\" F3", 20);
    // Each digit uses up one blank on its left, 14 - 4 = 10, so the cursor and everything from the
    // stop on stay where they are.
    EXPECT_EQ(text(), "Total:" + std::string(10, ' ') + "1234");
    EXPECT_EQ(te.edit_pos, 20);
    EXPECT_EQ(cells(14, 17, 4), "1234");
    EXPECT_EQ(cells(ADD_WIN_BOTTOM, 70, 5), "Right");
    EXPECT_EQ(cells(ADD_WIN_TOP, 5, 10), "Column: 20");
    // The count is above 0 while aligning, -1 when alignment has ended but its label is still on
    // the frame, and 0 once the next pass has redrawn the frame.
    EXPECT_EQ(te.align_count, -1);  // F3 ended it
    // The next pass puts the frame back and leaves alignment idle.
    edit("F3", 20);
    EXPECT_EQ(cells(ADD_WIN_BOTTOM, 70, 7), std::string(7, (char)BOX_H));
    EXPECT_EQ(attr_at(ADD_WIN_BOTTOM, 70), attr(3));
    EXPECT_EQ(te.align_count, 0);

    open(ADD_LINE, line.c_str());
    te.align_count = 1;
    edit("\"123\" Backspace F3", 20);
    // Backspace gives a blank back on the left: three digits leave 11 blanks, and deleting one
    // makes it 12 with the cursor still at 20.
    EXPECT_EQ(text(), "Total:" + std::string(12, ' ') + "12");
    EXPECT_EQ(te.edit_pos, 20);
}

TEST_F(TextAddendum, DecimalAlignmentPutsThePointAtTheStop) {
    std::string line = "Amt:" + std::string(16, ' ');
    open(ADD_LINE, line.c_str());
    te.align_count = 1;
    te.align_decimal = true;
    kbd_feed_script("\"12\"");
    kbd_feed_script("F3");
    edit_text(20, 0);
    // The label is still there after F3, since the frame is restored by the next pass.
    EXPECT_EQ(cells(ADD_WIN_BOTTOM, 70, 7), "Decimal");
    clearkeys();
    open(ADD_LINE, line.c_str());
    te.align_count = 1;
    te.align_decimal = true;
    edit("\"12.50\" F3", 20);
    // "12" uses up two of the 16 blanks and the point lands at 4 + 14 + 2 = 20. The digits after
    // it push to the right.
    EXPECT_EQ(text(), "Amt:" + std::string(14, ' ') + "12.50");
    EXPECT_EQ(text().find('.'), 20u);
}

TEST_F(TextAddendum, RulerTakesOnlyStopLettersAndFillerForDeletes) {
    const char F = (char)RULER_FILLER;
    std::string ruler(78, F);
    open(ADD_LINE, ruler.c_str());
    te.ruler_line = 0;
    long before = con_beep_count();
    // l, r and d fill places 0 to 2. Left and Del clear the d, Backspace clears the r. F6, Ctrl-B,
    // Alt-C, Ctrl-Left and Ctrl-T would end editing on a text line but are passed over here
    // without a beep.
    EXPECT_EQ(edit("\"lxrd\" Left Del Backspace F6 Ctrl-B Alt-C Ctrl-Left Ctrl-T F3"), KEY_F3);
    EXPECT_EQ(con_beep_count() - before, 1);  // the x
    // Letters replace filler and deletes put filler back, so the ruler keeps its 78 places and
    // later stops do not shift.
    EXPECT_EQ(text(), "L" + std::string(77, F));
    EXPECT_EQ(te.edit_pos, 1);
    // A ruler has 78 characters, more than a text line may hold, yet must not be reported as full,
    // or it would be wrapped.
    EXPECT_FALSE(te.line_full);
    // The ruler row at the top shows the line while it is being edited.
    EXPECT_EQ(cells(ADD_RULER_ROW, 1, 2), "L" + std::string(1, F));
    EXPECT_EQ(attr_at(ADD_RULER_ROW, 1), attr(1));
}

TEST_F(TextAddendum, AFullLineGoesBackThroughLineFull) {
    open(ADD_LINE, std::string(77, 'a').c_str());
    // The 78th character is taken in and editing stops with 0. The caller has to look at
    // te.line_full, as no key tells it why editing ended.
    EXPECT_EQ(edit("\"b\" F3", 77), 0);  // nothing pushed back
    EXPECT_TRUE(te.line_full);
    EXPECT_EQ(text(), std::string(77, 'a') + "b");

    open(ADD_LINE, std::string(75, 'a').c_str());
    EXPECT_EQ(edit("Alt-T F3", 75), 0);
    EXPECT_TRUE(te.line_full);
    // 75 + 8: the date goes in whole, so the line can be several characters over the width when it
    // comes back to be wrapped.
    EXPECT_EQ(text().size(), 83u);
}

}  // namespace
