// Re-wrapping a paragraph to 77 characters: lines joined and split at
// blanks and hyphens, words too long for a line, empty lines inside a
// paragraph, paragraph ends and rulers as limits, the cursor and the block
// marks going with their text, and a line that cannot be split for want of
// lines.
#include "tests/unit/forment/addendum_fixture.h"

namespace {

constexpr uint8_t END = TL_PARA_END;

using PageWrap = AddendumTest;

std::string words(int n, const char* word = "abcd") {
    std::string s;
    for (int i = 0; i < n; i++) s += (i ? " " : "") + std::string(word);
    return s;
}

TEST_F(PageWrap, ParagraphsAreFilledToTheWidth) {
    const std::string w15 = words(15);  // 74 characters
    struct Case {
        const char* what;
        Lines before;
        Lines after;
    } cases[] = {
        {"short lines join", {{"The quick"}, {"brown fox", END}}, {{"The quick brown fox", END}}},
        {"a line typed full breaks at its last blank that fits",
         {{w15 + " wxy"}, {"zz end", END}},
         {{w15}, {"wxy zz end", END}}},
        {"a word longer than a line", {{std::string(78, 'x')}}, {{std::string(77, 'x')}, {"x"}}},
        {"a hyphen ends a line", {{std::string(70, 'a')}, {"well-known fact"}},
         {{std::string(70, 'a') + " well-"}, {"known fact"}}},
        {"an empty line inside a paragraph goes", {{"a"}, {""}, {"b", END}}, {{"a b", END}}},
        {"the paragraph's end is the limit", {{"a", END}, {"b"}}, {{"a", END}, {"b"}}},
        {"a ruler is the limit", {{"a"}, {"LRD", TL_RULER}}, {{"a"}, {"LRD", TL_RULER}}},
        {"a line with room for a word of the next",
         {{w15.substr(0, 64)}, {"abcdefg hijk"}},
         {{w15.substr(0, 64) + " abcdefg"}, {"hijk"}}},
        {"a line without room for the next word", {{w15.substr(0, 69)}, {"abcdefg hijk"}},
         {{w15.substr(0, 69)}, {"abcdefg hijk"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_section(1, c.before);
        rewrap(1, adm.section_head[1], -1);
        EXPECT_EQ(section_lines(1), c.after);
        EXPECT_EQ(check_line_pool(), "");
        // Wrapped text stays as it is.
        rewrap(1, adm.section_head[1], -1);
        EXPECT_EQ(section_lines(1), c.after);
    }
}

TEST_F(PageWrap, TheCursorAndTheBlockMarksGoWithTheirText) {
    set_section(1, {{"one two"}, {"three four", END}});
    pe.cur = {(int16_t)nth_line(1, 1), 6};       // on "four"
    pe.blk_begin = {(int16_t)nth_line(1, 1), 0};  // "three"
    pe.blk_end = {(int16_t)nth_line(1, 0), 2};
    int result = rewrap(1, adm.section_head[1], -1);
    EXPECT_EQ(texts(1), std::vector<std::string>{"one two three four"});
    EXPECT_EQ(result, adm.section_head[1]);
    EXPECT_EQ(pe.cur.line, adm.section_head[1]);
    EXPECT_EQ(pe.cur.col, 14);
    EXPECT_EQ(pe.blk_begin.col, 8);
    EXPECT_EQ(pe.blk_end.col, 2);

    // A line split in front of the cursor takes the text before it.
    const std::string w15 = words(15);
    set_section(2, {{w15 + " tai"}});
    pe.cur = {(int16_t)adm.section_head[2], 77};  // on the "i"
    result = rewrap(2, adm.section_head[2], 1);
    EXPECT_EQ(texts(2), (std::vector<std::string>{w15, "tai"}));
    EXPECT_EQ(result, adm.section_head[2]);
    EXPECT_EQ(index_of(2, pe.cur.line), 1);
    EXPECT_EQ(pe.cur.col, 2);
}

TEST_F(PageWrap, ALongTextPutIntoALineIsWrappedWordForWord) {
    // Words of every length up to a line's, one blank between them, and a
    // hyphenated one.
    std::string text;
    for (int i = 0; text.size() < 700; i++)
        text += (i ? " " : "") + std::string(1 + (i * 7) % 23, (char)('a' + i % 26)) + (i % 9 ? "" : "-ish");
    set_section(1, {{"", END}});
    int pieces = store_text(1, adm.section_head[1], text.c_str());
    EXPECT_GT(pieces, 9);
    rewrap(1, adm.section_head[1], -1);
    std::string joined;
    for (const std::string& t : texts(1)) {
        EXPECT_LE(t.size(), (size_t)WRAP_WIDTH);
        joined += (joined.empty() || joined.back() == '-' ? "" : " ") + t;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(section_lines(1).back().flags, END);
    EXPECT_EQ(check_line_pool(), "");
}

TEST_F(PageWrap, ALineThatCannotBeSplitStaysWhole) {
    all_sections_empty();
    fill_pool(5);
    set_section(1, {{words(15) + " abc"}});  // 78 characters, no line to split into
    ASSERT_EQ(take_line(), -1);
    rewrap(1, adm.section_head[1], 1);
    EXPECT_EQ(texts(1), std::vector<std::string>{words(15) + " abc"});
    EXPECT_EQ(check_line_pool(), "");
}

}  // namespace
