// The text editor's area layout and drawing: the segment table and its
// limit, loading texts, word wrap over lower and upper segments, colours,
// the clean-up behind the text, the full area, the drawing that gives way
// to typeahead, and the cursor motion through the segments.
#include <string>

#include "tests/support/exit_trap.h"
#include "tests/unit/forment/text_fixture.h"

namespace {

using TextLayout = TextEditorTest;

void expect_seg(const text_seg& s, int row, int col, int len) {
    EXPECT_EQ(s.row, row);
    EXPECT_EQ(s.col, col);
    EXPECT_EQ(s.len, len);
}

TEST_F(TextLayout, ScreenConvertBuildsTheSegmentsOfTheFormsAreas) {
    SCREEN_CONVERT(b213_geom());
    EXPECT_EQ(te.edit_max, 322);
    EXPECT_EQ(te.wrap_limit, 16 + 46 + 5);
    EXPECT_EQ(te.entries, 4);
    expect_seg(te.text_segs[0].seg[SEG_UP], 0, 0, 0);  // a one-row first block: no upper segment
    expect_seg(te.text_segs[0].seg[SEG_LOW], 14, 16, 46);
    expect_seg(te.text_segs[1].seg[SEG_UP], 15, 16, 46);
    expect_seg(te.text_segs[3].seg[SEG_LOW], 20, 16, 46);
    EXPECT_EQ(te.text_segs[4].seg[SEG_UP].len, 0);  // the end mark
    EXPECT_EQ(te.text_segs[4].seg[SEG_LOW].len, 0);

    SCREEN_CONVERT(c110_geom());
    EXPECT_EQ(te.entries, 2);
    expect_seg(te.text_segs[0].seg[SEG_UP], 16, 35, 35);
    expect_seg(te.text_segs[0].seg[SEG_LOW], 17, 24, 46);
    expect_seg(te.text_segs[1].seg[SEG_UP], 18, 24, 46);
    expect_seg(te.text_segs[1].seg[SEG_LOW], 19, 24, 46);
    EXPECT_EQ(te.text_segs[2].seg[SEG_UP].len, 0);  // 173 - 81 - 92 = 0 left: the end mark
}

TEST_F(TextLayout, ElevenEntriesFitATwelfthIsFatalEvenWhenItFillsExactly) {
    // First block of 4 on one row, then entries of two rows of 2.
    SCREEN_CONVERT(make_geom(4 + 10 * 4, 0, 10, 4, 4, 10, 2));
    EXPECT_EQ(te.entries, 11);
    EXPECT_EQ(te.text_segs[10].seg[SEG_LOW].row, 20);
    for (int maxlen : {4 + 10 * 4 + 1, 4 + 11 * 4, 4 + 11 * 4 + 3, 30000}) {
        ExitTrap t = trap_exit([&] { SCREEN_CONVERT(make_geom(maxlen, 0, 10, 4, 4, 10, 2)); });
        EXPECT_EQ(t.code, 2) << maxlen;
        EXPECT_EQ(t.message, "SCREEN_CONVERT: Text field too large") << maxlen;
    }
}

TEST_F(TextLayout, InitTextLoads999CharactersAndStopsAt1000) {
    std::string t999(999, 'a');
    open(make_geom(10, 3, 5, 10, 10, 5, 10), t999.c_str());
    EXPECT_EQ(text().size(), 999u);
    EXPECT_EQ(te.edit_pos, 0);
    EXPECT_EQ(cells(3, 5, 11), std::string(10, 'a') + '\0');  // only the area's room is shown

    std::string t1000(1000, 'b');
    ExitTrap t = trap_exit([&] { INIT_TEXT(t1000.c_str()); });
    EXPECT_EQ(t.code, 2);
    EXPECT_EQ(t.message, "INIT_TEXT: String too long");

    INIT_TEXT(nullptr);
    EXPECT_EQ(text(), "");
}

TEST_F(TextLayout, OneRowFieldStartsAtItsOwnPlaceAndFillsUp) {
    open(make_geom(8, 6, 30, 8, 8, 30, 8), "abcdefghijk");
    EXPECT_EQ(cells(6, 30, 8), "abcdefgh");
    EXPECT_EQ(vid_cell(6, 38)[0], 0);  // nothing shown past the area
    EXPECT_EQ(attr_at(6, 30), attr(7));
    EXPECT_EQ(te.row, 6);
    EXPECT_EQ(te.col, 30);
    while (step_right()) {
    }
    EXPECT_EQ(te.edit_pos, 8);  // one step past the last place: the area is full
    EXPECT_TRUE(text_area_full());
    EXPECT_EQ(te.col, 37);  // and the cursor stays on the last place
}

TEST_F(TextLayout, WordAtTheEndOfALowerRowMovesWholeWhenABlankIsWithinTenCharacters) {
    // Row 14 is the lower segment of the first entry: 46 places.
    std::string t = std::string(38, 'x') + " abcdefghij rest";
    open(b213_geom(), t.c_str());
    EXPECT_EQ(cells(14, 16, 46), std::string(38, 'x') + " " + std::string(7, '_'));
    EXPECT_EQ(cells(15, 16, 15), "abcdefghij rest");
}

TEST_F(TextLayout, FifteenLetterWordBreaksAtTheEndOfAContinuationRow) {
    // Rows 14 and 15 are filled with words ending on a blank; row 16 is a
    // continuation row.
    std::string row14 = std::string(45, 'a') + " ";
    std::string row15 = std::string(45, 'b') + " ";
    std::string t = row14 + row15 + std::string(32, 'c') + " " + "ABCDEFGHIJKLMNO";
    open(b213_geom(), t.c_str());
    EXPECT_EQ(cells(16, 16, 46), std::string(32, 'c') + " " + "ABCDEFGHIJKLM");
    EXPECT_EQ(cells(17, 16, 3), "NO_");
    // The same row with the word starting within the last ten places moves it.
    t = row14 + row15 + std::string(38, 'c') + " " + "ABCDEFGHIJKLMNO";
    open(b213_geom(), t.c_str());
    EXPECT_EQ(cells(16, 16, 46), std::string(38, 'c') + " " + std::string(7, '_'));
    EXPECT_EQ(cells(17, 16, 16), "ABCDEFGHIJKLMNO_");
}

TEST_F(TextLayout, UpperRowRunsOnPastItsLengthAndBreaksAtABlankOrTheWrapLimit) {
    std::string row14 = std::string(45, 'a') + " ";
    // Row 15 (upper): 46 b's, then "xy" run on to columns 62-63 and the
    // blank after them ends the row.
    std::string t = row14 + std::string(46, 'b') + "xy z";
    open(b213_geom(), t.c_str());
    EXPECT_EQ(cells(15, 62, 3), "xy ");
    EXPECT_EQ(attr_at(15, 63), attr(7));
    EXPECT_EQ(cells(16, 16, 2), "z_");

    // A long word stops at the wrap limit (column 67) with a hyphen there.
    t = row14 + std::string(45, 'b') + "cdefghijkl";
    open(b213_geom(), t.c_str());
    EXPECT_EQ(cells(15, 61, 7), "cdefgh-");
    EXPECT_EQ(attr_at(15, 67), attr(6));
    EXPECT_EQ(cells(16, 16, 5), "ijkl_");
}

TEST_F(TextLayout, LowerSegmentPastWhatTheUpperRanOverIsShownInColour9) {
    std::string row14 = std::string(45, 'a') + " ";
    std::string row15 = std::string(46, 'b') + "xy ";  // three places run over
    std::string t = row14 + row15 + std::string(46, 'c');
    open(b213_geom(), t.c_str());
    EXPECT_EQ(attr_at(16, 16 + 42), attr(7));
    EXPECT_EQ(attr_at(16, 16 + 43), attr(9));
    EXPECT_EQ(attr_at(16, 16 + 45), attr(9));
}

TEST_F(TextLayout, TextStartsOnTheUpperSegmentWhenThereIsOneAndScrapMarksShowInColour5) {
    open(c110_geom(), "first words");
    EXPECT_EQ(cells(16, 35, 12), "first words_");
    EXPECT_EQ(te.row, 16);
    EXPECT_EQ(te.col, 35);
    te.scrap_mark[0] = 0;
    te.scrap_mark[1] = 4;
    draw_text(1);
    EXPECT_EQ(attr_at(16, 35), attr(5));
    EXPECT_EQ(attr_at(16, 36), attr(7));
    EXPECT_EQ(attr_at(16, 39), attr(5));
    te.scrap_mark[0] = te.scrap_mark[1] = -1;
    draw_text(1);
    EXPECT_EQ(attr_at(16, 35), attr(7));
    EXPECT_EQ(attr_at(16, 39), attr(7));
}

TEST_F(TextLayout, DrawingCleansUpBehindTheText) {
    std::string row14 = std::string(45, 'a') + " ";
    std::string t = row14 + std::string(45, 'b') + "cdefghijkl";  // hyphen shown at column 67
    open(b213_geom(), t.c_str());
    // Shorten the upper row's word: the run-over and the hyphen go, the
    // lower row loses its text.
    lib.work_buf[46 + 45 + 3] = 0;  // ...b "cde"
    draw_text(1);
    EXPECT_EQ(cells(15, 61, 7), "cde    ");
    EXPECT_EQ(attr_at(15, 64), attr(11));
    EXPECT_EQ(attr_at(15, 67), attr(11));
    EXPECT_EQ(cells(16, 16, 5), "_____");
    EXPECT_EQ(attr_at(16, 16), attr(6));
    EXPECT_TRUE(te.display_done);
}

TEST_F(TextLayout, DrawingGivesWayToTypeaheadAndIsCompletedLater) {
    std::string t = std::string(40, 'a') + " ddddd eee";
    open(b213_geom(), t.c_str());
    EXPECT_EQ(cells(15, 16, 4), "eee_");
    // A character put in front carries "ddddd" to row 15; with a key
    // waiting the drawing stops after the first row.
    insert_char('X', lib.work_buf, 0);
    kbd_feed_script("Right");
    draw_text(0);
    EXPECT_FALSE(te.display_done);
    EXPECT_EQ(cells(14, 16, 46), "X" + std::string(40, 'a') + " ____");
    EXPECT_EQ(cells(15, 16, 4), "eee_");  // not redrawn yet
    kbd_clear();
    draw_text(0);  // nothing waiting: completed
    EXPECT_TRUE(te.display_done);
    EXPECT_EQ(cells(15, 16, 10), "ddddd eee_");
}

TEST_F(TextLayout, CursorMotionFollowsTheTextThroughTheSegments) {
    std::string t = std::string(38, 'x') + " abcdefghij next words";
    open(b213_geom(), t.c_str());
    text_goto(38);  // the blank at column 54 of row 14
    EXPECT_EQ(te.row, 14);
    EXPECT_EQ(te.col, 54);
    step_right();  // "a" was carried to row 15
    EXPECT_EQ(te.row, 15);
    EXPECT_EQ(te.col, 16);
    step_left();
    EXPECT_EQ(te.col, 54);

    text_goto(10);  // row 14, column 26
    row_down();     // row 15 has text only to column 37
    EXPECT_EQ(te.row, 15);
    EXPECT_EQ(te.col, 26);
    EXPECT_EQ(te.edit_pos, 49);
    row_up();
    EXPECT_EQ(te.edit_pos, 10);
    text_goto(36);  // column 52: row 15 ends before it
    row_down();
    EXPECT_EQ(te.row, 15);
    EXPECT_EQ(te.edit_pos, (int)t.size());  // the end of the text

    text_goto(41);  // inside "abcdefghij"
    word_right();
    EXPECT_EQ(te.edit_pos, 50);  // "next"
    word_left();
    EXPECT_EQ(te.edit_pos, 39);  // back to "abcdefghij"
    word_left();
    EXPECT_EQ(te.edit_pos, 0);
    text_goto(52);
    word_left();
    EXPECT_EQ(te.edit_pos, 50);
}

}  // namespace
