// String routines where they can go wrong: cutting at the first point of a
// path, white space that stops at a carriage return, trimming a blank text.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/strings.h"

namespace {

// Runs the path cutters, the blank skipping and trimming, and the case changes on short texts,
// with no shared state. The cutters and trimright change the caller's text in place, so their
// inputs are writable arrays.
TEST(Strings, CutextCutsAtTheFirstPointEvenInADirectory) {
    char path[] = "C:\\OLD.DIR\\REPORT.704";
    char* cut = cutext(path);
    ASSERT_EQ(cut, path + 6);
    EXPECT_EQ(*cut, 0);
    EXPECT_STREQ(path, "C:\\OLD");

    char plain[] = "C:\\DATA\\REPORT";
    EXPECT_EQ(cutext(plain), nullptr);
    EXPECT_STREQ(plain, "C:\\DATA\\REPORT");
}

TEST(Strings, CutfileextCutsOnlyTheFileNamesExtension) {
    struct Case {
        const char* path;
        const char* cut;
    } cases[] = {
        {"C:\\OLD.DIR\\REPORT.704", "C:\\OLD.DIR\\REPORT"},
        {"REPORT.704", "REPORT"},
        {"C:REPORT.704", "C:REPORT"},
        {"C:\\OLD.DIR\\REPORT", "C:\\OLD.DIR\\REPORT"},
        {"A.B.C", "A.B"},
    };
    for (const Case& c : cases) {
        char buf[64];
        std::strcpy(buf, c.path);
        cutfileext(buf);
        EXPECT_STREQ(buf, c.cut) << c.path;
    }
}

TEST(Strings, SkipwhiteStopsAtACarriageReturn) {
    const char* text = " \t\n \rX";
    // Space, tab, line feed and space are skipped, four in all; trimright, by contrast, removes a
    // carriage return too.
    EXPECT_EQ(skipwhite(text), text + 4);
    const char* blank = " \t ";
    EXPECT_EQ(*skipwhite(blank), 0);
}

TEST(Strings, TrimrightRemovesEveryKindOfTrailingBlank) {
    char blank[] = " \t\r\n  ";
    trimright(blank);
    EXPECT_STREQ(blank, "");
    char line[] = " A B\t \r\n";
    trimright(line);
    EXPECT_STREQ(line, " A B");
}

TEST(Strings, CaseChangesLeaveEverythingButLettersAlone) {
    // The first four are the neighbours of A-Z and a-z; the rest lie beyond ASCII, and -1 and 300
    // must not be narrowed to a byte.
    for (int ch : {(int)'@', (int)'[', (int)'`', (int)'{', 0x84, 0xE1, -1, 300}) {
        EXPECT_EQ(upcase(ch), ch) << ch;
        EXPECT_EQ(lowcase(ch), ch) << ch;
    }
    EXPECT_EQ(upcase('a'), 'A');
    EXPECT_EQ(upcase('z'), 'Z');
    EXPECT_EQ(lowcase('A'), 'a');
    EXPECT_EQ(lowcase('Z'), 'z');
}

}  // namespace
