// The commands that run other programs: spawning with W and Z and what
// their results do to the print, a program that is not there, chaining
// with O (and W, Z while spawning is off) through the J stateline and the
// return command line, a chain the loader cannot hold, the system command
// S with substituted texts that cannot change it, and E's lines saved
// safely.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "formprt/docommand.h"
#include "formprt/replace.h"
#include "formprt/stateline.h"
#include "tests/support/fault_seam.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

constexpr const char CALLER[] = "C:\\FORMS\\FORMENT TEST.704";

class Commands : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        loadpt(1);
        unsetenv("COMSPEC");
        setretcmd(CALLER);
        fault_plan.reset();
    }
    void TearDown() override {
        fault_plan.reset();
        PrintTest::TearDown();
    }
    // A host program at C:\BIN\NAME: a shell script.
    std::string program(const std::string& name, const std::string& body) {
        drive.write("BIN/" + name, "#!/bin/sh\n" + body + "\n");
        chmod(drive.host("BIN/" + name).c_str(), 0755);
        return "C:\\BIN\\" + name;
    }
    // Run a command; the text of the box it showed ("" for none).
    std::string box_of(const std::string& cmd) {
        kbd_clear();
        kbd_feed_script("Enter");
        err_msgx[0] = 0;
        docommand(cmd);
        kbd_clear();
        return err_msgx;
    }
    // Run a command as the script runs it: substituted first.
    std::string run_substituted(const std::string& cmd) {
        char result[REPLACE_SIZE];
        int how = replace(cmd.c_str(), result, sizeof result);
        return box_of(how == REPLACED ? std::string(result) : cmd);
    }
    static std::string area_cmd(int offset) {
        const char* p = (const char*)area_attach().base + offset;
        return std::string(p, strnlen(p, AREA_CMD_SIZE - 2));
    }
    static std::string carried() { return area_cmd(AREA_CHAIN_CARRIED); }
    static bool chain_marked() { return area_attach().base[AREA_CHAIN] == AREA_CHAIN_MARK; }
};

TEST_F(Commands, SpawnedProgramsAndWhatTheirEndDoesToThePrint) {
    st.spawn_f = 'S';
    std::string three = program("THREE", "exit 3"), zero = program("ZERO", "exit 0");
    std::string killed = program("KILLED", "kill -TERM $$");
    struct Case {
        const char* type;
        std::string program;
        bool stops;
        std::string box;
    } cases[] = {
        {"W", three, false, ""},
        {"Z", three, true, ""},
        {"Z", zero, false, ""},
        {"W", killed, false, ""},
        {"Z", killed, true, "WARNING: spawn() CTRL-C or hard error 0x10F: " + killed + "."},
        {"W", "C:\\BIN\\NOSUCH.EXE", true, "WARNING: spawn() File not found: C:\\BIN\\NOSUCH.EXE."},
        {"Z", "C:\\BIN\\NOSUCH.EXE", true, "WARNING: spawn() File not found: C:\\BIN\\NOSUCH.EXE."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.program);
        run.stop = false;
        prtopen();
        EXPECT_EQ(box_of(c.type + c.program), c.box);
        EXPECT_EQ(run.stop, c.stops);
        // The output was closed for the child and is open again.
        EXPECT_TRUE(out.open);
        prtclose();
    }
}

TEST_F(Commands, TheChildGetsItsArgumentsAndTheTraceShowsItsResult) {
    st.spawn_f = 's';  // on, and locked
    std::string args = drive.host("ARGS.TXT").string();
    std::string echo = program("ECHO", "printf '%s|' \"$@\" > '" + args + "'; exit 2");
    docommand("W  " + echo + " one  two");
    EXPECT_EQ(drive.read("ARGS.TXT"), "one|two|");
    st.trace = true;
    EXPECT_EQ(box_of("W" + echo), "WARNING: PAK TRACE spawn() = 0x0002 up=exit low=spawn.");
    EXPECT_EQ(drive.read("ARGS.TXT"), "|");
}

TEST_F(Commands, OChainsEvenWithSpawningOnAndWAndZChainWithItOff) {
    st.block = 2;
    st.command = 5;
    for (const char* cmd : {"O", "W", "Z"}) {
        SCOPED_TRACE(cmd);
        st.spawn_f = std::string(cmd) == "O" ? 'S' : 'N';
        setretcmd(CALLER);
        std::string stateline = build_stateline('J');
        ExitTrap t = trap_exit([&] { docommand(std::string(cmd) + "  GRIDEX.EXE /x TEST.704"); });
        EXPECT_EQ(t.code, 0);
        EXPECT_EQ(t.message, "");
        // The loader runs the program, then FORMPRT again with the stateline
        // that resumes after this command, then FORMPRT's caller.
        EXPECT_EQ(std::string(fp.return_cmd), "GRIDEX.EXE /x TEST.704");
        EXPECT_EQ(area_cmd(AREA_RETURN_CMD),
                  "FORMPRT.EXE TEST.704 " + stateline + " " + std::string(CALLER));
        // The stateline holds this command's place: block 2, command 5.
        size_t group2 = stateline.find('~', 2) + 1;
        EXPECT_EQ(stateline[0], 'J');
        EXPECT_EQ(stateline.substr(group2 + 12, 4), "0205");
        EXPECT_TRUE(chain_marked());
        EXPECT_EQ(carried(), CALLER);
    }
}

TEST_F(Commands, TheReturnCommandLineAlwaysFitsTheLoader) {
    std::string line73(73, 'J'), line74(74, 'J');
    fp.rpt_name = "SAMPLE.704";
    const std::string caller = "C:\\FORMS\\FORMENT SAMPLE.704";
    // 23 + 73 + 1 + 27 = 124 characters: the whole line fits exactly.
    ChainLines c = chain_lines(line73, caller);
    EXPECT_EQ(c.return_cmd.size(), 124u);
    EXPECT_EQ(c.carried, "");
    // One more and the caller's line is carried by the loader instead.
    c = chain_lines(line74, caller);
    EXPECT_EQ(c.return_cmd, "FORMPRT.EXE SAMPLE.704 " + line74);
    EXPECT_EQ(c.carried, caller);
    // So is a line that would not come back whole as arguments.
    c = chain_lines("J", "C:\\X\\PROG \"two words\"  x");
    EXPECT_EQ(c.return_cmd, "FORMPRT.EXE SAMPLE.704 J");
    EXPECT_EQ(c.carried, "C:\\X\\PROG \"two words\"  x");
    // In queue-file mode the queue file comes back.
    fp.queue_name = "PRINT.70Q";
    EXPECT_EQ(chain_lines("J", "FORMENT X.704").return_cmd, "FORMPRT.EXE PRINT.70Q J FORMENT X.704");
    // A name so long that even FORMPRT's own part does not fit: nothing.
    fp.queue_name = std::string(100, 'Q');
    EXPECT_EQ(chain_lines(line74, caller).return_cmd, "");
}

TEST_F(Commands, AChainTheLoaderCannotHoldIsRefused) {
    // The caller's line is carried: the chain goes ahead.
    std::string long_caller = "C:\\FORMS\\FORMENT " + std::string(60, 'X');
    setretcmd(long_caller.c_str());
    ExitTrap t = trap_exit([] { docommand("OGRIDEX.EXE"); });
    EXPECT_EQ(t.code, 0);
    EXPECT_EQ(area_cmd(AREA_RETURN_CMD), "FORMPRT.EXE TEST.704 " + build_stateline('J'));
    EXPECT_EQ(carried(), long_caller);
    // A report name too long for any return line, and a program line of
    // 125 characters: refused with a word, the print stops, nothing is
    // written for the loader.
    area_attach().base[AREA_CHAIN] = 0;
    for (const std::string& program : {std::string("GRIDEX.EXE"), std::string(125, 'P')}) {
        fp.rpt_name = program.size() > 100 ? "TEST.704" : std::string(100, 'N');
        setretcmd(CALLER);
        run.stop = false;
        std::string box;
        t = trap_exit([&] { box = box_of("O" + program); });
        EXPECT_EQ(t.code, -1);
        EXPECT_EQ(box, "WARNING: The print cannot hand over to " + program.substr(0, 40) +
                           ": the loader's command lines hold 124 characters.");
        EXPECT_TRUE(run.stop);
        EXPECT_EQ(area_cmd(AREA_RETURN_CMD), CALLER);
        EXPECT_FALSE(chain_marked());
    }
}

TEST_F(Commands, SystemCommandsAndTheTextsSubstitutedIntoThem) {
    std::string out_file = drive.host("OUT.TXT").string();
    fp.rpt_base = "A'B; touch PWNED \"$HOME\" `id`";
    EXPECT_EQ(run_substituted("Sprintf '%s|' &FILE& x&CLIENT&y > '" + out_file + "'"), "");
    EXPECT_EQ(drive.read("OUT.TXT"), fp.rpt_base + "|xy|");
    EXPECT_FALSE(drive.exists("PWNED"));
    // The directory variables stay one word even when joined to others.
    fp.rpt_base = "SMITH";
    run_substituted("Sprintf '%s|' &DATPATH&&FILE&.70S > '" + out_file + "'");
    EXPECT_EQ(drive.read("OUT.TXT"), "C:\\DATA\\SMITH.70S|");
    // Other commands are substituted as they are.
    char result[REPLACE_SIZE];
    ASSERT_EQ(replace("Eq &FILE&", result, sizeof result), REPLACED);
    EXPECT_EQ(std::string(result), "Eq SMITH");
    // The output is closed while the command runs and opened again.
    prtopen();
    EXPECT_EQ(box_of("Sexit 4"), "");
    EXPECT_TRUE(out.open);
    prtclose();
    // A command interpreter that cannot be started.
    setenv("COMSPEC", "/no/such/shell", 1);
    st.block = 1;
    st.command = 3;
    EXPECT_EQ(box_of("Secho"), "WARNING: system(): No such file or directory [b 1 c 3].");
    unsetenv("COMSPEC");
}

TEST_F(Commands, ELinesEndInCrLfAndAFailedSaveKeepsTheFile) {
    drive.write("LOG.TXT", "one\n");
    docommand("EC:\\LOG.TXT two");
    EXPECT_EQ(drive.read("LOG.TXT"), "one\ntwo\r\n");
    // A device gets the line as it is.
    docommand("ELPT1 to the printer");
    EXPECT_EQ(drive.read("PRINTOUT/LPT1OUT.PRN"), "to the printer\r\n");
    // Each step of the save failing in turn: the file is whole, old or new.
    const std::string before = "one\r\n";
    drive.write("LOG.TXT", before);
    fault_plan.reset();
    docommand("EC:\\LOG.TXT x");
    const std::vector<DosStep> steps = fault_plan.trace;
    size_t in_place = std::find(steps.begin(), steps.end(), DosStep::rename) - steps.begin();
    ASSERT_LT(in_place, steps.size());
    for (size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE("step " + std::to_string(i));
        drive.write("LOG.TXT", before);
        fault_plan.fail_call((int)i, EIO);
        std::string box = box_of("EC:\\LOG.TXT x");
        fault_plan.reset();
        // The new copy that cannot be made is an open error; a failure after it, a write error.
        EXPECT_EQ(box, std::string("WARNING: docommand() ") + (i == 0 ? "open" : "write") +
                           " error [C:\\LOG.TXT].");
        EXPECT_EQ(drive.read("LOG.TXT"), i <= in_place ? before : before + "x\r\n");
    }
}

}  // namespace
