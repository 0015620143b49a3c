// The page editor driven by keys, with the line pool checked before every
// key: typing past the line's end, joining and splitting lines next to
// rulers, tab stops with right and decimal alignment, new rulers, the block
// commands, paragraph marks, deleting lines, zap, the statistics, saving,
// moving through a long section, and what happens when no line is left.
#include "tests/unit/forment/addendum_fixture.h"

namespace {

// Short names for the flag bits, so that an expected line reads as its text and its marks. They
// are combined with |, and a line written without a second value is expected to carry no marks.
constexpr uint8_t END = TL_PARA_END;
constexpr uint8_t RUL = TL_RULER;
constexpr uint8_t DEF = TL_DEFAULT;

const std::string FILLER(1, (char)RULER_FILLER);

// A ruler of 78 places with stop letters at the given columns.
std::string ruler(std::initializer_list<std::pair<int, char>> stops) {
    // Starts from a full row of filler and overwrites single places. Columns count from 0, so {20,
    // 'R'} puts the letter in the 21st place. The index is not checked, so a column has to be
    // below LINE_TEXT_MAX.
    std::string r(LINE_TEXT_MAX, (char)RULER_FILLER);
    for (auto [col, letter] : stops) r[col] = letter;
    return r;
}

// Gives 5n - 1 characters, as the first word has no blank before it: words(15) is 15 * 4 + 14 =
// 74, three short of the wrapping width.
std::string words(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += i ? " abcd" : "abcd";
    return s;
}

using PageEditor = AddendumTest;

TEST_F(PageEditor, TypingPastColumn77TakesTheWordToANewLineAndTheCursorFollows) {
    all_sections_empty();
    set_section(1, {{words(15), END}});  // 74 characters
    // The cursor starts just past the 74 characters. The blank makes 75 and "hel" makes 78, one
    // too many for a line, so the started word moves down and "lo!" is typed on the new line. The
    // keys after the wrap have to follow the word, or the text would come out torn.
    run_editor(1, 0, 74, "\" hello\" \"!\" F3");
    // The blank at the break is dropped, and the paragraph end moves to the new last line.
    EXPECT_EQ(section_lines(1), (Lines{{words(15)}, {"hello!", END}}));
    EXPECT_EQ(cursor_index(), 1);
    EXPECT_EQ(pe.cur.col, 6);
    EXPECT_EQ(pe.page_row, ADD_TEXT_TOP + 1);
    // Text column 0 is drawn at screen column 1, behind the window's frame, hence the substr from
    // 1.
    EXPECT_EQ(row_text(ADD_TEXT_TOP + 1).substr(1, 6), "hello!");
}

TEST_F(PageEditor, DelAtAParagraphsEndJoinsTheNextUnlessARulerStandsBetween) {
    all_sections_empty();
    set_section(1, {{"First ends here.", END}, {"Second one.", END}});
    // Column 16 is just past the full stop, where Del has no character left to delete and reaches
    // for the next line.
    run_editor(1, 0, 16, "Del F3");
    // The join puts one blank between the sentences. The first paragraph's end mark goes, and the
    // second's is kept for the joined line.
    EXPECT_EQ(section_lines(1), (Lines{{"First ends here. Second one.", END}}));

    const std::string r = ruler({{10, 'L'}});
    set_section(1, {{"First ends here.", END}, {r, RUL}, {"after"}});
    run_editor(1, 0, 16, "Del F3");
    EXPECT_EQ(section_lines(1), (Lines{{"First ends here.", END}, {r, RUL}, {"after"}}));
}

TEST_F(PageEditor, EnterSplitsALineAndAtTheStartOfARulerOpensALineAboveIt) {
    all_sections_empty();
    const std::string r = ruler({{10, 'L'}});
    set_section(1, {{"text", END}, {r, RUL}, {"after"}});
    run_editor(1, 1, 0, "Enter F3");
    // The ruler must stay in one piece, so Enter at its column 0 adds an empty paragraph above it,
    // and the cursor stays at index 1, now on that new line.
    EXPECT_EQ(section_lines(1), (Lines{{"text", END}, {"", END}, {r, RUL}, {"after"}}));
    EXPECT_EQ(cursor_index(), 1);

    set_section(1, {{"split here", TL_ALT_M}});
    run_editor(1, 0, 5, "Enter F3");
    // The split gives the upper part a paragraph end and keeps its Alt-M mark. The lower part
    // inherits the mark but no end, since the whole line had none, and it keeps its leading blank
    // because Enter does not trim.
    EXPECT_EQ(section_lines(1), (Lines{{"split", TL_ALT_M | END}, {" here", TL_ALT_M}}));
    EXPECT_EQ(cursor_index(), 1);
    EXPECT_EQ(pe.cur.col, 0);
    // At the end the new line starts without the marks.
    run_editor(1, 1, 5, "Enter F3");
    EXPECT_EQ(section_lines(1), (Lines{{"split", TL_ALT_M | END}, {" here", TL_ALT_M | END}, {""}}));
}

TEST_F(PageEditor, ANewRulerStartsWithoutStopsAndTakesOnlyStopLetters) {
    all_sections_empty();
    const std::string stops = ruler({{4, 'L'}, {30, 'R'}});
    set_section(1, {{stops, RUL}, {"below"}});
    run_editor(1, 1, 0, "Alt-I F3");
    // The new ruler goes in above the cursor's line, and the stops at 4 and 30 of the ruler in
    // force are not copied into it.
    EXPECT_EQ(section_lines(1), (Lines{{stops, RUL}, {ruler({}), RUL}, {"below"}}));
    EXPECT_EQ(cursor_index(), 1);
    EXPECT_EQ(cells(ADD_RULER_ROW, 1, LINE_TEXT_MAX), ruler({}));

    // Letters other than L, D and R, and blanks, are refused on a ruler.
    run_editor(1, 1, 0, "\"x\" \" \" Right Right \"d\" F3");
    // The refused x and blank do not move the cursor, so two Rights bring it to column 2, where
    // the typed d is stored as a capital.
    EXPECT_EQ(texts(1)[1], ruler({{2, 'D'}}));
    // The count runs on from one run_editor call to the next, so this also shows that Alt-I above
    // did not beep.
    EXPECT_EQ(beeps(), 2);
}

TEST_F(PageEditor, RightAndDecimalStopsAlignWhatIsTyped) {
    all_sections_empty();
    const std::string r = ruler({{20, 'R'}, {40, 'D'}});
    set_section(1, {{r, RUL}, {"", END}});
    // At the R stop the digits grow to the left: they end where the stop is.
    run_editor(1, 1, 0, "Tab \"1234\" F3");
    // Tab fills 20 blanks up to the stop, and the four digits use up four of them: 16 blanks and
    // then columns 16 to 19.
    EXPECT_EQ(texts(1)[1], std::string(16, ' ') + "1234");
    // At the D stop the decimal point lands on the stop.
    set_section(1, {{r, RUL}, {"", END}});
    run_editor(1, 1, 0, "Tab Tab \"12.50\" F3");
    // The two digits before the point use up two of the 40 blanks. What follows the point grows to
    // the right, so the line ends up 43 long.
    EXPECT_EQ(texts(1)[1], std::string(38, ' ') + "12.50");
    EXPECT_EQ(texts(1)[1][40], '.');
    // A ruler line takes no Tab.
    set_section(1, {{r, RUL}, {"", END}});
    long before = beeps();
    run_editor(1, 0, 0, "Tab F3");
    EXPECT_EQ(section_lines(1), (Lines{{r, RUL}, {"", END}}));
    EXPECT_EQ(beeps() - before, 1);
    // A tabbed line starts a paragraph.
    set_section(1, {{r, RUL}, {"above"}, {"", END}});
    run_editor(1, 2, 0, "Tab F3");
    // Tab puts the paragraph end on the line above, so that a later wrap cannot pull the tabbed
    // line up into it.
    EXPECT_EQ(section_lines(1)[1], (Line{"above", END}));
}

TEST_F(PageEditor, BlockCommands) {
    all_sections_empty();
    const Lines lines = {{"abcdefghij"}, {"0123456789", END}, {"last", END}};
    // One run of the editor from the same three lines. Both marks belong to the block: b at column
    // 2 and k at column 5 take "cdef", four characters.
    struct Case {
        const char* what;
        // Where the cursor starts. The keys move on from here, so a changed start shifts the marks
        // as well.
        int line, col;
        const char* keys;
        // A block put in at column 0 becomes lines before the cursor's line. Put in further right
        // it splits that line: "ab" at column 3 gives "012", "ab" and "3456789". Marks set in
        // reverse order are taken as a span all the same: from 1,5 back to 0,4 leaves "abcd" and
        // "6789".
        Lines after;
        // How many beeps the run adds, one for each refused command: the last case has K, C, Y and
        // Z refused and so expects 4.
        long beeps;
    } cases[] = {
        // Marked from c to f; the cursor put back inside the block.
        {"copy with the cursor inside the block is refused", 0, 2,
         "Ctrl-K \"b\" Right Right Right Ctrl-K \"k\" Left Ctrl-K \"c\" Esc F3", lines, 1},
        {"copy before a line", 0, 2,
         "Ctrl-K \"b\" Right Right Right Ctrl-K Ctrl-K Down Down Home Ctrl-K \"C\" F3",
         {{"abcdefghij"}, {"0123456789", END}, {"cdef"}, {"last", END}}, 0},
        {"copy into a line", 0, 0, "Ctrl-K \"b\" Right Ctrl-K \"k\" Down Right Right Ctrl-K \"c\" F3",
         {{"abcdefghij"}, {"012"}, {"ab"}, {"3456789", END}, {"last", END}}, 0},
        {"move across lines", 0, 8,
         "Ctrl-K \"b\" Down Left Left Left Left Left Left Ctrl-K \"k\" Down Home Ctrl-K \"v\" F3",
         {{"abcdefgh"}, {"3456789", END}, {"ij"}, {"012", END}, {"last", END}}, 0},
        {"delete inside a line", 1, 2, "Ctrl-K \"b\" Right Right Ctrl-K \"k\" Ctrl-K \"y\" F3",
         {{"abcdefghij"}, {"0156789", END}, {"last", END}}, 0},
        {"delete whole lines", 0, 0, "Ctrl-K \"b\" Down End Ctrl-K \"k\" Ctrl-K \"y\" F3",
         {{"last", END}}, 0},
        {"end mark before the begin mark", 1, 5, "Ctrl-K \"b\" Up Left Ctrl-K \"k\" Ctrl-K \"y\" F3",
         {{"abcd"}, {"6789", END}, {"last", END}}, 0},
        {"hide and show again", 0, 0, "Ctrl-K \"b\" Right Ctrl-K \"k\" Ctrl-K \"h\" Ctrl-K \"h\" Ctrl-K \"y\" F3",
         {{"cdefghij"}, {"0123456789", END}, {"last", END}}, 0},
        {"no block: K, C and Y are refused", 0, 0, "Ctrl-K \"k\" Ctrl-K \"c\" Ctrl-K \"y\" Ctrl-K \"z\" F3",
         lines, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The commands change the section, so it is laid out afresh for each case.
        set_section(1, lines);
        // The beep counter is not reset between runs, so the difference is what counts.
        long before = beeps();
        run_editor(1, c.line, c.col, c.keys);
        EXPECT_EQ(section_lines(1), c.after);
        EXPECT_EQ(beeps() - before, c.beeps);
        // The window's top frame has to be whole again at columns 2 to 4 once the block command is
        // over.
        EXPECT_EQ(cells(ADD_WIN_TOP, 2, 3), std::string(3, (char)BOX_H));
    }
}

TEST_F(PageEditor, TheBlockIsShownInColour9WhileItIsMarked) {
    all_sections_empty();
    set_section(1, {{"abcdefghij"}});
    // The keys end without F3, so the screen is looked at while the editor is still open on the
    // half-marked block.
    until_keys_out([&] { run_editor(1, 0, 2, "Ctrl-K \"b\" Right Right"); });
    EXPECT_EQ(attr_at(ADD_TEXT_TOP, 1 + 1), attr(7));
    // No end mark is set yet, so the block reaches from the begin mark at 2 to the cursor at 4,
    // both included. The 1 added is the frame's column.
    for (int col = 2; col <= 4; col++) EXPECT_EQ(attr_at(ADD_TEXT_TOP, 1 + col), attr(9)) << col;
    EXPECT_EQ(attr_at(ADD_TEXT_TOP, 1 + 5), attr(7));
    EXPECT_EQ(cells(ADD_WIN_TOP, 5, 10), "Column:  4");
}

TEST_F(PageEditor, ParagraphMarksAndTheirMarkers) {
    all_sections_empty();
    set_section(1, {{"one a"}, {"one b", END}, {"two", END}});
    run_editor(1, 0, 0, "Alt-C F3");
    // Alt-C marks the paragraph from the cursor's line to its end mark, and "two" behind that mark
    // is untouched.
    EXPECT_EQ(section_lines(1), (Lines{{"one a", TL_ALT_C}, {"one b", TL_ALT_C | END}, {"two", END}}));
    // Screen column 79 shows + for a marked line, * for a marked line that ends its paragraph, and
    // < for a plain paragraph end.
    EXPECT_EQ(cells(ADD_TEXT_TOP, 79, 1) + cells(ADD_TEXT_TOP + 1, 79, 1) + cells(ADD_TEXT_TOP + 2, 79, 1),
              "+*<");
    run_editor(1, 1, 0, "Alt-C Alt-M F3");
    // Pressed on the second line, the keys still change the first one. No Alt-C mark is left
    // beside Alt-M.
    EXPECT_EQ(section_lines(1), (Lines{{"one a", TL_ALT_M}, {"one b", TL_ALT_M | END}, {"two", END}}));
    EXPECT_EQ(attr_at(ADD_TEXT_TOP, 79), attr(2));
}

TEST_F(PageEditor, CtrlYDeletesALineAndEmptiesTheLastOne) {
    all_sections_empty();
    set_section(1, {{"one"}, {"two"}, {"three", END | TL_ALT_C}});
    run_editor(1, 1, 0, "Ctrl-Y F3");
    EXPECT_EQ(section_lines(1), (Lines{{"one"}, {"three", END | TL_ALT_C}}));
    EXPECT_EQ(cursor_index(), 1);
    run_editor(1, 0, 0, "Ctrl-Y Ctrl-Y F3");
    // The first Ctrl-Y removes "one". The second meets the section's last line, which is emptied
    // and loses its marks instead of being removed, so a section keeps a line for the cursor.
    EXPECT_EQ(section_lines(1), (Lines{{""}}));
}

TEST_F(PageEditor, ZapKeepsTheFirstDefaultsParagraphAndOneEmptyLine) {
    drive.write("DEFAULT/DEFAULTS.70A",
                addendum_file({{}, {}, {}, {}, {}, {}, {{"first a"}, {"first b", END}, {"second", END}}}));
    all_sections_empty();
    set_section(6, {{"own text"}, {"more", END}});
    run_editor(6, 0, 0, "Alt-Z \"n\" F3");
    // Alt-Z asks first, and n leaves the section's own text alone.
    EXPECT_EQ(texts(6), (std::vector<std::string>{"own text", "more"}));
    run_editor(6, 0, 0, "Alt-Z \"y\" F3");
    const uint8_t first = DEF | TL_ALT_M;
    // The paragraph has two lines, and both get the defaults flag and the Alt-M mark. "second"
    // lies behind the paragraph's end and stays out. The empty line after it is unflagged and
    // takes the cursor.
    EXPECT_EQ(section_lines(6), (Lines{{"first a", first}, {"first b", first | END}, {""}}));
    EXPECT_EQ(cursor_index(), 2);
    EXPECT_EQ(pe.cur.col, 0);
}

TEST_F(PageEditor, StatisticsOfTheSection) {
    all_sections_empty();
    set_section(1, {{ruler({}), RUL}, {"one"}, {"two", END}, {""}});
    until_keys_out([&] { run_editor(1, 1, 0, "Ctrl-K \"?\""); });
    auto at = [](int row, const std::string& text) { return cells(row, 15, (int)text.size()) == text; };
    // Buffer lines count the ruler and the empty last line too, while the print lines below leave
    // both out: 4 against 2.
    EXPECT_TRUE(at(10, "Current Section Uses 4 Buffer Lines."));
    EXPECT_TRUE(at(13, "This Section will be Printed on Separate Sheet."));
    EXPECT_TRUE(at(14, "Current Section Contains 2 Print Lines."));
}

TEST_F(PageEditor, F2SavesTheReportAndTheAddendum) {
    all_sections_empty();
    set_section(1, {{"to be kept", END}});
    run_editor(1, 0, 0, "F2 F3");
    EXPECT_TRUE(drive.exists("DATA/TEST.704"));
    EXPECT_NE(drive.read("ADDEND/TEST.70A").find("to be kept"), std::string::npos);
    // After the save the lower left corner of the window's frame has to be in place again.
    EXPECT_EQ(cells(ADD_WIN_BOTTOM, 0, 1), std::string(1, (char)BOX_BL));
}

TEST_F(PageEditor, MovingThroughALongSection) {
    all_sections_empty();
    Lines lines;
    // Each line is its own paragraph, so no wrap can join two of them and change the numbering.
    for (int i = 0; i < 25; i++) lines.push_back({"line " + std::to_string(i), END});
    set_section(1, lines);
    struct Case {
        int line, col;
        const char* keys;
        // Line index, column and screen row are expected separately, because scrolling can bring
        // the right line to the wrong row.
        int at, col_after, row;
    } cases[] = {
        {24, 7, "PgUp F3", 14, 7, ADD_TEXT_TOP},
        {14, 0, "PgDn PgDn F3", 24, 0, ADD_TEXT_TOP + 9},
        {5, 3, "Ctrl-End F3", 24, 7, ADD_TEXT_TOP},
        {20, 3, "Ctrl-Home F3", 0, 0, ADD_TEXT_TOP},
        {24, 7, "Up Up Up F3", 21, 7, ADD_TEXT_TOP + 6},
        {0, 3, "Up Left End Right F3", 1, 0, ADD_TEXT_TOP + 1},
        {3, 0, "Left F3", 2, 6, ADD_TEXT_TOP + 2},
        {24, 2, "Down F3", 24, 7, ADD_TEXT_TOP + 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        run_editor(1, c.line, c.col, c.keys);
        EXPECT_EQ(cursor_index(), c.at);
        EXPECT_EQ(pe.cur.col, c.col_after);
        EXPECT_EQ(pe.page_row, c.row);
        const std::string label = "line " + std::to_string(c.at);
        // Reads the screen as well, since the cursor's fields could be right while the row shows
        // another line.
        EXPECT_EQ(cells(pe.page_row, 1, (int)label.size()), label);
    }
}

TEST_F(PageEditor, WithNoLineLeftEnterAndAltIDoNothing) {
    all_sections_empty();
    fill_pool(5);
    set_section(1, {{"split me", END}});
    // Makes sure the pool is really empty, as otherwise Enter would have a line to split into and
    // the test would show nothing.
    ASSERT_EQ(take_line(), -1);
    run_editor(1, 0, 3, "Enter Alt-I F3");
    // Both keys need a new line. Without one the text has to stay whole and not lose the part
    // behind the cursor.
    EXPECT_EQ(section_lines(1), (Lines{{"split me", END}}));
    EXPECT_EQ(beeps(), 0);
}

TEST_F(PageEditor, ChangingDefaultsTextMakesItTheReportsOwn) {
    all_sections_empty();
    const uint8_t first = DEF | TL_ALT_M;
    set_section(0, {{"The scope of this appraisal", first}, {"is the subject.", first | END}, {""}});
    // Text that came from the defaults does not count as the section's own while it carries the
    // flag.
    EXPECT_FALSE(section_has_text(0));
    run_editor(0, 1, 15, "Backspace \"!\" F3");
    // Column 15 is behind the full stop, so Backspace removes it and ! takes its place. The edited
    // line loses the defaults flag but keeps the Alt-M mark and its paragraph end.
    EXPECT_EQ(section_lines(0)[1], (Line{"is the subject!", TL_ALT_M | END}));
    EXPECT_TRUE(section_has_text(0));
    ASSERT_EQ(write_addendum(), 0);
    EXPECT_NE(drive.read("ADDEND/TEST.70A").find("is the subject!"), std::string::npos);
}

TEST_F(PageEditor, RefusedKeysBeepAndLeaveTheSectionAsItWas) {
    all_sections_empty();
    set_section(1, {{"abc", END}});
    run_editor(1, 0, 1, "F1 F4 Alt-E Shift-Tab F3");
    EXPECT_EQ(section_lines(1), (Lines{{"abc", END}}));
    EXPECT_EQ(beeps(), 4);
    EXPECT_EQ(pe.cur.col, 1);
}

}  // namespace
