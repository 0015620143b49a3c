// The text library in the addendum page editor: documents and scraps put
// in at the cursor with F6 and Shift-F6 (by number or from the list,
// flowing on into new lines), a block written to a block file and read back
// with the same lines and paragraph ends, block files deleted, and what
// happens when the section's lines run out.
#include <filesystem>

#include "forment/docs.h"
#include "tests/unit/forment/addendum_fixture.h"
#include "tests/unit/forment/docs_fixture.h"

namespace {

constexpr uint8_t END = TL_PARA_END;
constexpr uint8_t RUL = TL_RULER;

class PageEditorDocs : public AddendumTest {
  protected:
    void SetUp() override {
        AddendumTest::SetUp();
        drive.mkdir("DOCS");
        reset_docs();
        all_sections_empty();
        std::snprintf(ed.cur_field_code, sizeof ed.cur_field_code, "B-2-13");
        drive.write("DOCS/B-2-13.70D", doc_bytes({{"near the park"}, {"unused"}, {"and the school"}}));
    }
};

TEST_F(PageEditorDocs, F6NumbersPutTheirDocumentsInAtTheCursor) {
    set_section(1, {{"Homes are well kept.", END}});
    run_editor(1, 0, 6, "F6 \"1,3\" Enter F3");
    EXPECT_EQ(section_lines(1), (Lines{{"Homes near the park and the school are well kept.", END}}));
    EXPECT_EQ(pe.cur.col, 34);  // after what was put in
    // From the list: Enter alone opens it, a number chosen there goes in.
    set_section(1, {{"End.", END}});
    run_editor(1, 0, 4, "F6 Enter \"3\" Enter F3");
    EXPECT_EQ(section_lines(1), (Lines{{"End.and the school", END}}));
    // Esc in either leaves the line as it was.
    run_editor(1, 0, 0, "F6 \"1\" Esc F6 Enter Esc F3");
    EXPECT_EQ(section_lines(1), (Lines{{"End.and the school", END}}));
}

TEST_F(PageEditorDocs, ALongTextFlowsIntoNewLinesAndTheParagraphIsRewrapped) {
    const std::string para = numbered_words(30);
    drive.write("DOCS/SCRAP.70D", doc_bytes({{para}}));
    set_section(1, {{"Start: end of paragraph.", END}, {"Next paragraph.", END}});
    run_editor(1, 0, 7, "Shift-F6 \"1\" Enter F3");
    Lines got = section_lines(1);
    ASSERT_GE(got.size(), 4u);
    std::string joined;
    for (const Line& l : got) {
        EXPECT_LE(l.text.size(), 77u) << l.text;
        joined += (joined.empty() || joined.back() == '\n' ? "" : " ") + l.text + (l.flags & END ? "\n" : "");
    }
    EXPECT_EQ(joined, "Start: " + para + " end of paragraph.\nNext paragraph.\n");
    EXPECT_EQ(got.back(), (Line{"Next paragraph.", END}));
}

TEST_F(PageEditorDocs, WithoutAFileItSaysSoAndInsertsNothing) {
    set_section(1, {{"text", END}});
    std::filesystem::remove(drive.host("DOCS/B-2-13.70D"));
    until_keys_out([&] { run_editor(1, 0, 0, "F6"); });
    EXPECT_EQ(cells(24, 10, 22), "No Documents Available");
    // No field code (a free section): no documents file at all.
    ed.cur_field_code[0] = 0;
    run_editor(1, 0, 0, "F6 Enter F3");
    EXPECT_EQ(section_lines(1), (Lines{{"text", END}}));
}

TEST_F(PageEditorDocs, WhenLinesRunOutThePuttingInStops) {
    drive.write("DOCS/B-2-13.70D", doc_bytes({{numbered_words(40)}}));
    set_section(1, {{"abc", END}});
    fill_pool(2);
    run_editor(1, 0, 3, "F6 \"1\" Enter F3");
    EXPECT_EQ(section_lines(1).size(), 1u);  // no line for more
    EXPECT_LE(section_lines(1)[0].text.size(), 77u);
    EXPECT_EQ(section_lines(1)[0].text.substr(0, 9), "abcword0 ");
}

TEST_F(PageEditorDocs, ABlockWrittenAndReadBackKeepsItsLinesAndParagraphEnds) {
    const Lines block = {{"First paragraph goes on", 0}, {"over two lines.", END}, {"Second.", END}};
    set_section(1, block);
    // The block: all three lines.
    run_editor(1, 0, 0, "Ctrl-K \"b\" Down Down End Ctrl-K \"k\" Ctrl-K \"w\" \"terms\" Enter F3");
    EXPECT_EQ(drive.read("DOCS/TERMS.70D"),
              doc_bytes({{"First paragraph goes on over two lines.\r\nSecond.\r\n"}}));
    set_section(1, {{"Before.", END}, {"After.", END}});
    run_editor(1, 1, 0, "Ctrl-K \"r\" \"terms\" Enter F3");
    EXPECT_EQ(section_lines(1), (Lines{{"Before.", END},
                                       {"First paragraph goes on over two lines.", END},
                                       {"Second.", END},
                                       {"After.", END}}));
}

TEST_F(PageEditorDocs, PartOfALineAndRulersInABlock) {
    const std::string r(LINE_TEXT_MAX, (char)RULER_FILLER);
    set_section(1, {{"abc def", 0}, {r, RUL}, {"ghi jkl", END}});
    // From "def" to "ghi": the ruler between holds no text.
    run_editor(1, 0, 4, "Ctrl-K \"b\" Down Down Left Left Ctrl-K \"k\" Ctrl-K \"W\" \"part\" Enter F3");
    EXPECT_EQ(drive.read("DOCS/PART.70D"), doc_bytes({{"def ghi"}}));
    // Read into the middle of a line: the line is split around it.
    set_section(1, {{"xy", END}});
    run_editor(1, 0, 1, "Ctrl-K \"r\" \"part\" Enter F3");
    EXPECT_EQ(section_lines(1), (Lines{{"x"}, {"def ghi"}, {"y", END}}));
}

TEST_F(PageEditorDocs, BlockFilesAreDeletedAndAReadThatCannotFitChangesNothing) {
    drive.write("DOCS/OLD.70D", doc_bytes({{"one\r\ntwo\r\nthree"}}));
    set_section(1, {{"keep", END}});
    fill_pool(2);
    run_editor(1, 0, 0, "Ctrl-K \"r\" \"old\" Enter F3");
    EXPECT_EQ(section_lines(1), (Lines{{"keep", END}}));
    run_editor(1, 0, 0, "Ctrl-K Ctrl-J \"old\" Enter F3");
    EXPECT_FALSE(drive.exists("DOCS/OLD.70D"));
    // W without a block is refused.
    long before = beeps();
    run_editor(1, 0, 0, "Ctrl-K \"w\" F3");
    EXPECT_EQ(beeps() - before, 1);
}

}  // namespace
