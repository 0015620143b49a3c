// The two programs' handshake with the loader and their ways out: FORMENT
// without a report, either program without kwell, and FORMPRT handing the
// caller's return command line back as the next command.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/scenario/harness.h"

namespace {

TEST(FormentSpine, WithoutAReportEndsAtOnceAndLeavesTheAreaAsItWas) {
    Install inst;
    // areatool leaves a return command line; FORMENT then runs with none.
    RunResult r = inst.run({"AREATOOL", "--next", "FORMENT", "--ret", "CALLER"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_FALSE(r.screens.empty());
    EXPECT_EQ(r.last_screen().program, "forment");
    EXPECT_EQ(r.last_screen().row(23), "Loading Previous Program...");
    EXPECT_EQ(r.last_screen().row(24), "");
    EXPECT_EQ(r.next_cmd, "");
    EXPECT_EQ(r.return_cmd, "CALLER");
    EXPECT_EQ(r.family, 171);
}

TEST(Spine, ProgramsStartedWithoutKwellRefuseToRun) {
    Install inst;
    for (const char* prog : {"forment", "formprt"}) {
        RunOptions opt;
        opt.program = kw_binary(prog);
        // Only Enter ends the wait: the x is ignored.
        RunResult r = inst.run({"TEST.704"}, "\"x\" Enter", opt);
        EXPECT_EQ(r.exit_code, 1) << prog << r.err;
        ASSERT_FALSE(r.screens.empty()) << prog;
        const Screen& s = r.screens.front();
        EXPECT_EQ(s.row(23), "MUST RUN WITH KWELL") << prog;
        EXPECT_EQ(s.row(24), "Hit RETURN when ready") << prog;
        EXPECT_GE(r.screens.size(), 2u) << prog;   // still waiting after the x
    }
}

TEST(FormprtSpine, ShowsItsStartScreenAndHandsTheReturnCommandBack) {
    Install inst;
    std::string log = (inst.scratch() / "caller.log").string();
    RunResult r = inst.run({"AREATOOL", "--next", "FORMPRT", "--ret", "AREATOOL --log " + log});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // FORMPRT's next command line was the return command line it found: the
    // caller ran again.
    std::ifstream in(log);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "--log " + log);
    const Screen* start = nullptr;
    for (const Screen& s : r.screens)
        if (s.program == "formprt") start = &s;
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->row(10).substr(27), " SETTING UP PRINT DATA...");
    EXPECT_EQ(start->row(22).substr(56, 10), "Version:  ");
    EXPECT_EQ(start->row(22).substr(66), "1.63.01");
    EXPECT_EQ(start->row(23), "Loading Previous Program...");
    EXPECT_EQ(r.family, 171);
}

}  // namespace
