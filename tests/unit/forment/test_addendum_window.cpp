// The ADDENDUM window opened from a form field: the field's text going into
// an empty section (cut into lines at blanks and hyphens), "Import
// Addendum Field?" bringing it back, the placeholder "See Attached
// Addendum." in the field otherwise, and a field typed full going on in its
// section by itself.
#include <algorithm>

#include "tests/unit/forment/addendum_fixture.h"

namespace {

constexpr int B2_COMMENT = 12;  // B-2-13

class AddendumWindow : public AddendumTest {
  protected:
    void SetUp() override {
        AddendumTest::SetUp();
        all_sections_empty();
    }
    // Edit the neighbourhood comment with a key script; the page is left
    // with F1 at the end of it.
    int comment(const std::string& keys) {
        return edit(PAGE_B2, keys + " F1", B2_COMMENT);
    }
    static std::string letters_of(std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        return s;
    }
    static std::string joined(int s) {
        std::string t;
        for (const std::string& l : texts(s)) t += l;
        return t;
    }
};

TEST_F(AddendumWindow, AFieldsTextGoesIntoItsEmptySectionInLinesOfAtMost78) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"200 characters without a blank", std::string(200, 'x'),
         {std::string(77, 'x'), std::string(77, 'x'), std::string(46, 'x')}},
        {"a blank at the break goes", std::string(75, 'a') + " " + std::string(10, 'b'),
         {std::string(75, 'a'), std::string(10, 'b')}},
        {"a hyphen at the break stays", std::string(72, 'a') + "-" + std::string(10, 'b'),
         {std::string(72, 'a') + "-", std::string(10, 'b')}},
        {"exactly one line", std::string(78, 'c'), {std::string(78, 'c')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_section(1, {{""}});
        set_value(PAGE_B2, B2_COMMENT, c.text.c_str());
        // Into the window, straight out again, and no bringing back.
        EXPECT_EQ(comment("Alt-A F3 \"n\""), KEY_F1);
        EXPECT_EQ(texts(1), c.lines);
        EXPECT_EQ(value(PAGE_B2, B2_COMMENT), ADD_PLACEHOLDER);
        EXPECT_EQ(check_line_pool(), "");
    }
}

TEST_F(AddendumWindow, TheSectionsTextComesBackIntoTheFieldWhenItFits) {
    set_value(PAGE_B2, B2_COMMENT, "Quiet street.");
    // The question, answered after a few other keys.
    until_keys_out([&] { comment("Alt-A End \" Good schools.\" F3"); });
    EXPECT_EQ(row_text(24).substr(1, 22), "Import Addendum Field?");
    // Yes: the field holds the section's text, the section one empty line.
    set_section(1, {{""}});
    set_value(PAGE_B2, B2_COMMENT, "Quiet street.");
    long before = beeps();
    EXPECT_EQ(comment("Alt-A Enter \"More text.\" F3 \"x\" \"y\""), KEY_F1);
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "Quiet street. More text.");
    EXPECT_EQ(section_lines(1), (Lines{{""}}));
    EXPECT_EQ(beeps() - before, 2);  // a beep before each key read for the answer

    // With quiet_import it comes back without the question.
    area.block()[BLK_QUIET_IMPORT] = 1;
    EXPECT_EQ(comment("Alt-A End \" Again.\" F3"), KEY_F1);
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "Quiet street. More text. Again.");
    EXPECT_EQ(check_line_pool(), "");
}

TEST_F(AddendumWindow, TheFieldSaysSeeAttachedAddendumAndForgetsItWhenTheTextIsGone) {
    set_value(PAGE_B2, B2_COMMENT, "Quiet street.");
    EXPECT_EQ(comment("Alt-A F3 \"N\""), KEY_F1);
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), ADD_PLACEHOLDER);
    EXPECT_EQ(cells(14, 16, 22), ADD_PLACEHOLDER);
    // The tag says the section has text of its own.
    EXPECT_EQ(attr_at(24, 74), attr(1));

    // The section emptied: the placeholder goes too.
    EXPECT_EQ(comment("Alt-A Ctrl-Y F3"), KEY_F1);
    EXPECT_EQ(section_lines(1), (Lines{{""}}));
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "");
    EXPECT_EQ(attr_at(24, 74), attr(2));

    // In capitals when typed text is.
    area.block()[BLK_UPCASE_ENTRY] = 1;
    set_value(PAGE_B2, B2_COMMENT, std::string(330, 'q').c_str());
    EXPECT_EQ(comment("Alt-A F3"), KEY_F1);
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "SEE ATTACHED ADDENDUM.");
}

TEST_F(AddendumWindow, AFieldTypedFullGoesOnInItsEmptySection) {
    area.block()[BLK_AUTO_IMPORT] = 1;
    std::string text;
    while (text.size() < 322) text += text.empty() ? "abcdefg" : " abcdefg";
    text.resize(322);
    set_value(PAGE_B2, B2_COMMENT, text.c_str());
    // The key typed into the full area (at its last place) opens the
    // window with the text and that character; what is typed next goes on
    // at the end of the section.
    EXPECT_EQ(comment("End \"z\" \" more\" F3"), KEY_F1);
    std::string letters = letters_of(joined(1));
    size_t z = letters.find('z');
    ASSERT_NE(z, std::string::npos);
    EXPECT_EQ(letters.erase(z, 1), letters_of(text) + "more");
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), ADD_PLACEHOLDER);

    // A section with text of its own is not opened by typing.
    set_value(PAGE_B2, B2_COMMENT, text.c_str());
    EXPECT_EQ(comment("End \"z\""), KEY_F1);
    EXPECT_EQ(texts(1).size(), 5u);
}

TEST_F(AddendumWindow, WithNoLineLeftTheWindowClosesAtOnce) {
    release_section(1);
    fill_pool(5);
    set_value(PAGE_B2, B2_COMMENT, "kept");
    EXPECT_EQ(comment("Alt-A"), KEY_F1);
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "kept");
    EXPECT_EQ(adm.section_head[1], -1);
    EXPECT_EQ(check_line_pool(), "");
}

}  // namespace
