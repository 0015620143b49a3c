// The addendum's line pool and its chains: taking lines round the pool,
// where a section's own text begins past rulers and DEFAULTS text, and the
// counts the menu and the statistics show.
#include "tests/unit/forment/addendum_fixture.h"

namespace {

using AddendumLines = AddendumTest;

constexpr uint8_t DEF = TL_DEFAULT;
constexpr uint8_t END = TL_PARA_END;
constexpr uint8_t RUL = TL_RULER;

TEST_F(AddendumLines, TakingGoesRoundThePoolAndEndsWhenNoLineIsLeft) {
    // The search starts after where the last one stopped.
    for (int i = 1; i < ADD_LINES; i++) ASSERT_EQ(take_line(), i);
    EXPECT_EQ(take_line(), 0);  // after line 399 comes line 0
    EXPECT_EQ(adm.free_lines, 0);
    // None left: the lines taken are not linked anywhere, and still none of
    // them is handed out twice.
    EXPECT_EQ(take_line(), -1);
    drop_line(17);
    EXPECT_EQ(adm.free_lines, 1);
    EXPECT_EQ(take_line(), 17);
    EXPECT_EQ(take_line(), -1);
}

TEST_F(AddendumLines, SectionHeadsOfOneEmptyLineAreNotFree) {
    all_sections_empty();
    set_section(1, {{"own text"}, {"more"}});
    EXPECT_EQ(count_free_lines(), ADD_LINES - ADD_SECTIONS - 1);
    EXPECT_EQ(check_line_pool(), "");
    // A head is never handed out, though it looks free.
    for (int i = 0; i < ADD_LINES; i++) {
        int n = take_line();
        if (n < 0) break;
        EXPECT_FALSE(is_section_head(n));
    }
}

struct FirstCase {
    const char* what;
    Lines lines;
    int skip_first_default;
    int expected;  // chain index, -1 none
    size_t length_after;  // the chain's length afterwards (an empty line may be added)
};

TEST_F(AddendumLines, FirstTextLinePassesRulersAndDefaultText) {
    const FirstCase cases[] = {
        {"own text only", {{"a"}, {"b"}}, 0, 0, 2},
        {"a ruler first", {{"LLL", RUL}, {"a"}}, 0, 1, 2},
        {"a lone ruler gets a line", {{"LLL", RUL}}, 0, 1, 2},
        {"defaults then own", {{"d1", DEF}, {"d2", DEF | END}, {"own"}}, 0, 2, 3},
        {"defaults only get a line", {{"d1", DEF | END}}, 0, 1, 2},
        {"skip the first paragraph", {{"d1", DEF | END}, {"d2", DEF | END}}, 1, 1, 2},
        {"skip to own text past an empty line", {{"d1", DEF | END}, {""}, {"own"}}, 1, 2, 3},
        {"skip: nothing after the paragraph", {{"d1", DEF | END}}, 1, -1, 2},
        {"skip: one paragraph of two lines", {{"d1", DEF}, {"d2", DEF | END}, {"own"}}, 1, 2, 3},
        {"ruler, defaults, own", {{"LLL", RUL}, {"d", DEF | END}, {"x"}}, 0, 2, 3},
    };
    for (const FirstCase& c : cases) {
        SCOPED_TRACE(c.what);
        set_section(3, c.lines);
        int n = first_text_line(3, c.skip_first_default);
        EXPECT_EQ(n < 0 ? -1 : index_of(3, n), c.expected);
        EXPECT_EQ(section_lines(3).size(), c.length_after);
        EXPECT_EQ(check_line_pool(), "");
    }
}

TEST_F(AddendumLines, TextOfItsOwnAndPrintLines) {
    struct Case {
        Lines lines;
        bool has_text;
        int print_lines;
    } cases[] = {
        {{{""}}, false, 0},
        {{{"d", DEF | END}}, false, 1},
        {{{"d", DEF | END}, {"own"}}, true, 2},
        {{{"LLL", RUL}, {"a"}, {""}, {"b"}, {""}}, true, 3},
        {{{"a"}, {"LLL", RUL}}, true, 1},
    };
    for (const Case& c : cases) {
        set_section(2, c.lines);
        EXPECT_EQ(print_line_count(2), c.print_lines) << c.lines.size();
        EXPECT_EQ(section_has_text(2), c.has_text) << c.lines.size();
    }
}

TEST_F(AddendumLines, SectionsByFieldCode) {
    EXPECT_EQ(addendum_section_of("B-2-13"), 1);
    EXPECT_EQ(addendum_section_of("C-1-10"), 2);
    EXPECT_EQ(addendum_section_of("L-1-1"), 5);
    EXPECT_EQ(addendum_section_of("L-1-1", 6), -1);
    EXPECT_EQ(addendum_section_of("B-2-1"), -1);
    EXPECT_EQ(addendum_section_of(""), -1);  // "1" and "2" name no field
}

}  // namespace
