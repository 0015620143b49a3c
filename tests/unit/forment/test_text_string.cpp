// The edit string's primitives and their 998-character limits, and the
// date that Alt-T inserts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "forment/text_editor.h"
#include "platform/clock.h"

namespace {

// Exercises the functions that edit a NUL-terminated string in place, with no screen or keyboard
// involved. Each test fills a Buf, calls a primitive at an index, then compares the resulting text
// and, where there is one, the returned flag or index. Many cases sit at the terminator or around
// index 998, where an edit turns from accepted to refused.
struct Buf {
    char b[WORK_BUF_SIZE];
    explicit Buf(const std::string& s) {
        std::memset(b, 'Z', sizeof b);  // garbage after the text shows stray writes
        // The extra byte copies the terminator. Nothing checks the size here, so the text must be
        // shorter than WORK_BUF_SIZE.
        std::memcpy(b, s.c_str(), s.size() + 1);
    }
    std::string str() const { return b; }
};

TEST(TextString, InsertCharKeepsTheStringWithin998Characters) {
    Buf a(std::string(997, 'a'));
    EXPECT_TRUE(insert_char('b', a.b, 997));  // index 997: the 998th character
    EXPECT_EQ(a.str(), std::string(997, 'a') + "b");
    EXPECT_FALSE(insert_char('c', a.b, 998));  // index 998 is refused
    EXPECT_EQ(a.str().size(), 998u);

    Buf f(std::string(998, 'a'));
    EXPECT_TRUE(insert_char('x', f.b, 5));  // a full string gives up its last character
    EXPECT_EQ(f.str().size(), 998u);
    EXPECT_EQ(f.b[5], 'x');
    EXPECT_EQ(f.b[997], 'a');

    Buf g("abc");
    // The terminator is at index 3, so 3 still appends while 4 would leave a gap.
    EXPECT_FALSE(insert_char('x', g.b, 4));  // past the end
    EXPECT_FALSE(insert_char('x', g.b, -1));
    EXPECT_TRUE(insert_char('x', g.b, 3));
    EXPECT_EQ(g.str(), "abcx");
}

TEST(TextString, PutCharOvertypesAndAppendsWithinTheLimit) {
    Buf a("abc");
    EXPECT_TRUE(put_char('X', a.b, 1));
    EXPECT_TRUE(put_char('d', a.b, 3));
    EXPECT_EQ(a.str(), "aXcd");
    // The text is now four long, so index 5 lies one past its terminator.
    EXPECT_FALSE(put_char('e', a.b, 5));
    Buf f(std::string(998, 'a'));
    EXPECT_FALSE(put_char('b', f.b, 998));
    EXPECT_TRUE(put_char('b', f.b, 997));
    EXPECT_EQ(f.str().size(), 998u);
}

TEST(TextString, DeletingCharactersWordsAndBlanks) {
    struct Case {
        const char* text;
        int at;
        int op;  // 0 delete_at, 1 delete_before, 2 delete_word_rest, 3 delete_blanks
        const char* want;
    } cases[] = {
        {"abc", 1, 0, "ac"},
        {"abc", 3, 0, "abc"},
        {"abc", 0, 1, "abc"},
        {"abc", 3, 1, "ab"},
        {"abc def  ghi", 5, 2, "abc dghi"},
        {"abc def  ghi", 3, 2, "abcdef  ghi"},  // on a blank: only the blanks go
        {"abc def", 4, 2, "abc "},
        {"a   b", 1, 3, "ab"},
        {"a   b", 0, 3, "a   b"},
        {"abc", 7, 2, "abc"},
    };
    for (const Case& c : cases) {
        Buf b(c.text);
        switch (c.op) {
            case 0:
                delete_at(b.b, c.at);
                break;
            case 1:
                delete_before(b.b, c.at);
                break;
            case 2:
                // From index 5 of "abc def  ghi" this removes "ef" and both blanks, joining "d" to
                // "ghi".
                delete_word_rest(b.b, c.at);
                break;
            default:
                delete_blanks(b.b, c.at);
                // Index 1 of "a   b" loses the whole run of three blanks; index 0 is no blank, so
                // nothing changes.
                break;
        }
        EXPECT_EQ(b.str(), c.want) << c.text << " at " << c.at << " op " << c.op;
    }
}

TEST(TextString, InsertStringStopsAtTheLimit) {
    Buf a(std::string(995, 'a'));
    // The result is the index after the last character stored: 995 + 3 = 998, with "12" dropped.
    EXPECT_EQ(insert_string(a.b, 995, "xyz12"), 998);
    EXPECT_EQ(a.str(), std::string(995, 'a') + "xyz");
    Buf b(std::string(998, 'a'));
    EXPECT_EQ(insert_string(b.b, 0, "xy"), 2);  // the tail makes room
    EXPECT_EQ(b.str(), "xy" + std::string(996, 'a'));
}

std::string today() {
    DosDate d;
    clock_date(&d);
    char s[32];
    // Month and day are padded with a blank, so the date is always eight characters, such as " 3/
    // 5/24".
    std::snprintf(s, sizeof s, "%2d/%2d/%02d", d.month, d.day, d.year % 100);
    return s;
}

TEST(TextString, InsertDateUsesMonthDayAndTwoDigitYear) {
    std::string before = today();
    Buf a("ab");
    // Eight date characters inserted at index 1 put the returned index at 9.
    EXPECT_EQ(insert_date(a.b, 1), 9);
    std::string after = today();  // a date that turned meanwhile is either
    EXPECT_TRUE(a.str() == "a" + before + "b" || a.str() == "a" + after + "b") << a.str();
    Buf f(std::string(998, 'a'));
    EXPECT_EQ(insert_date(f.b, 998), 998);  // refused at index 998
    EXPECT_EQ(f.str(), std::string(998, 'a'));
}

}  // namespace
