// The loader's command lines: splitting one into the program and its DOS
// command tail, and joining kwell's own arguments into one.
#include <gtest/gtest.h>

#include "kwell/session.h"
#include "platform/exec.h"

namespace {

// Checks that a command line splits into a program name and a DOS tail, and that joined arguments
// survive the way back through session_split and exec_split_args. The tail is a count byte, the
// arguments with their leading blank, and a carriage return the count leaves out: a blank and
// OAKST.704 are 10 characters, hence 0x0A. Without arguments the count is 0.
TEST(SessionSplit, ProgramAndDosTail) {
    struct Case {
        const char* line;
        const char* program;
        std::string tail;
    } cases[] = {
        {"C:\\FORMS\\FORMPRT OAKST.704", "C:\\FORMS\\FORMPRT", std::string("\x0A OAKST.704\r")},
        {"GRIDEX.EXE OAKST -A", "GRIDEX.EXE", std::string("\x09 OAKST -A\r")},
        {"  PICKR.EXE", "PICKR.EXE", std::string("\x00\r", 2)},
        {"PICKR.EXE   ", "PICKR.EXE", std::string("\x00\r", 2)},
        {"", "", std::string("\x00\r", 2)},
    };
    for (const Case& c : cases) {
        std::string program, tail;
        session_split(c.line, &program, &tail);
        EXPECT_EQ(program, c.program) << c.line;
        EXPECT_EQ(tail, c.tail) << c.line;
    }
    // The longest command line still has a tail that says its length.
    std::string line = "P " + std::string(122, 'x');
    std::string program, tail;
    session_split(line, &program, &tail);
    // One blank and 122 letters make 123; the count byte and the carriage return bring the size to
    // 125.
    EXPECT_EQ((unsigned char)tail[0], 123u);
    EXPECT_EQ(tail.size(), 125u);
}

TEST(SessionJoin, QuotesWhatHasBlanksAndSplitsBack) {
    char a0[] = "AREATOOL", a1[] = "--ret", a2[] = "AREATOOL --exit 5", a3[] = "";
    char a4[] = "C:\\MY DIR\\", a5[] = "say \"C:\\\"", a6[] = "C:\\FORMS\\X";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6};
    std::string line = session_join(4, argv);
    EXPECT_EQ(line, "AREATOOL --ret \"AREATOOL --exit 5\" \"\"");
    // The last three add a backslash right before a closing quote and quotes inside an argument,
    // where wrong escaping would merge neighbours.
    line = session_join(7, argv);
    std::string program, tail;
    session_split(line, &program, &tail);
    EXPECT_EQ(program, "AREATOOL");
    std::vector<std::string> args;
    // The tail goes in with its count byte in front, which must not end up in --ret.
    exec_split_args(tail.c_str(), &args);
    EXPECT_EQ(args, (std::vector<std::string>{"--ret", "AREATOOL --exit 5", "", "C:\\MY DIR\\",
                                              "say \"C:\\\"", "C:\\FORMS\\X"}));
    EXPECT_EQ(session_join(0, argv), "");
}

}  // namespace
