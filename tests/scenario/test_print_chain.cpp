// A print that hands over to another program and comes back: kwell carries
// the chain (it runs the chain's return command line after a program that
// knows nothing of the logon area, and puts back the caller's return
// command line that did not fit), and FORMPRT goes out from an O command
// of its print script, the program runs with the print data file there
// for it, and the print resumes after the O command and ends where it was
// started from.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "tests/scenario/harness.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A host program at a DOS path of the installation: a shell script that
// knows nothing of the logon area.
void host_program(const Install& inst, const std::string& dos, const std::string& body) {
    inst.write(dos, "#!/bin/sh\n" + body + "\n");
    chmod(inst.host(dos).c_str(), 0755);
}

TEST(PrintChain, KwellRunsTheReturnLineAfterTheProgramChainedTo) {
    Install inst;
    // The programs run in C:\FORMS, where the log is.
    std::string log = inst.host("C:\\FORMS\\LOG").string();
    host_program(inst, "C:\\BIN\\PLAIN.EXE", "echo \"plain $*\" >> '" + log + "'");
    std::string back = "AREATOOL --show-ret --log LOG";
    struct Case {
        std::string next;
        std::string carried;
        std::string err;
        std::string ran;   // the log after the run
        std::string ret;   // the return command line the program coming back found
    } cases[] = {
        // The caller's return line carried and put back.
        {"C:\\BIN\\PLAIN.EXE a b", "CALLER X.704", "", "plain a b\n--show-ret --log LOG\n",
         "ret=CALLER X.704\n"},
        // No caller to go back to: the chain's own line does not stay.
        {"C:\\BIN\\PLAIN.EXE", "", "", "plain \n--show-ret --log LOG\n", "ret=\n"},
        // A program that is not there: said so, and the chain comes back.
        {"NOSUCH.EXE 1", "CALLER X.704", "NOSUCH.EXE is not installed here\n",
         "--show-ret --log LOG\n", "ret=CALLER X.704\n"},
        // A program that names the next one itself is followed instead.
        {"AREATOOL --next \"C:\\BIN\\PLAIN.EXE own\"", "CALLER X.704", "", "plain own\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        std::filesystem::remove(log);
        RunResult r = inst.run({"AREATOOL", "--next", c.next, "--ret", back, "--chain", c.carried});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(slurp(log), c.ran);
        EXPECT_EQ(r.out, c.ret);
    }
    // Without a chain, a program that leaves no next command line ends the
    // session: its caller's return line does not run.
    std::filesystem::remove(log);
    RunResult r = inst.run({"AREATOOL", "--next", "C:\\BIN\\PLAIN.EXE", "--ret", back});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(slurp(log), "plain \n");
}

TEST(PrintChain, APrintGoesOutThroughKwellAndResumesAfterTheCommand) {
    // FORMPRT started by kwell itself (no caller: the session ends after
    // it), or by a program whose return line fits FORMPRT's return command
    // line whole (23 + 73 + 1 + 27 = 124 characters), or is carried by kwell.
    for (const std::string& caller_log : {std::string(), std::string("L"), std::string(40, 'L')}) {
        SCOPED_TRACE(caller_log);
        Install inst;
        std::string out = inst.host("C:\\PRINTOUT\\REPORTS.TXT").string();
        // The program appends to the printer's file what it was given and
        // whether the print data file was there for it.
        host_program(inst, "C:\\BIN\\PLAIN.EXE",
                     "test -f '" + inst.host("C:\\DATA\\SAMPLE.70S").string() +
                         "' && s=S || s=-; printf '[%s %s]' \"$*\" $s >> '" + out + "'");
        inst.write("C:\\PAK\\704-A.PAK",
                   "V 110787\nT Chain\n"
                   "T Before\nN 1 1 1 0 0\nC \"before \"\nO C:\\BIN\\PLAIN.EXE &FILE& two\n"
                   "C \" after\"\n*\n"
                   "T Next\nN 2 1 1 0 0\nC \" next\"\n*\n");
        std::string stateline = "C~A1~0101NF1F05TF0000FFFF~1~130~F000100~FF~01" +
                                std::string(26, '@') + "~4";
        std::string caller = caller_log.empty() ? "" : "AREATOOL --show-ret --log " + caller_log;
        RunResult r;
        if (caller.empty()) {
            r = inst.run({"FORMPRT", "SAMPLE.704", stateline}, "F3 F3");
        } else {
            inst.write("C:\\FORMS\\NEXT", "FORMPRT SAMPLE.704 " + stateline + "\n");
            r = inst.run({"AREATOOL", "--next-from", "NEXT", "--ret", caller}, "F3 F3");
        }
        ASSERT_EQ(r.exit_code, 0) << r.err << r.last_screen().text;
        std::string printed = inst.read("C:\\PRINTOUT\\REPORTS.TXT");
        EXPECT_NE(printed.find("before [SAMPLE two S] after next"), std::string::npos) << printed;
        // The print went out and came back once.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '['), 1) << printed;
        // Back where the print was started from, with its own return line.
        EXPECT_EQ(r.next_cmd, "");
        EXPECT_EQ(r.return_cmd, caller);
        if (!caller.empty()) {
            EXPECT_EQ(r.out, "ret=" + caller + "\n");
            EXPECT_EQ(inst.read("C:\\FORMS\\" + caller_log), "--show-ret --log " + caller_log + "\n");
        }
        EXPECT_FALSE(inst.exists("C:\\DATA\\SAMPLE.70S"));
        // The resumed run leaves its menu to the user, who leaves it.
        EXPECT_TRUE(r.screen_has("Do you want to stop. Y/N"));
    }
}

// A print from the command line whose script hands over to another program
// comes back, prints the rest and ends: nobody is there for its menus.
TEST(PrintChain, APrintFromTheCommandLineComesBackAndEnds) {
    Install inst;
    std::string out = inst.host("C:\\PRINTOUT\\REPORTS.TXT").string();
    host_program(inst, "C:\\BIN\\PLAIN.EXE", "printf '[%s]' \"$*\" >> '" + out + "'");
    inst.write("C:\\PAK\\704-A.PAK",
               "V 110787\nT Chain\n"
               "T Before\nN 1 1 1 0 0\nC \"before \"\nO C:\\BIN\\PLAIN.EXE &FILE&\n"
               "C \" after\"\n*\n");
    RunResult r = inst.run({"print", "SAMPLE", "--printer", "5"});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.last_screen().text;
    EXPECT_EQ(inst.read("C:\\PRINTOUT\\REPORTS.TXT"), "before [SAMPLE] after\f");   // and the job's end
    EXPECT_EQ(inst.runtime_entries(), std::vector<std::string>{});
}

}  // namespace
