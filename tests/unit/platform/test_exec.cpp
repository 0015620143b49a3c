// Program execution: DOS command tails, finding a program (registry, then
// an executable on a drive, never a shell), the result word of a child,
// the logon area handed on or not, and the command interpreter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/config.h"
#include "platform/exec.h"
#include "tests/support/temp_drive.h"

namespace {

TEST(ExecSplitArgs, DosTailsAndPlainText) {
    struct Case {
        std::string text;
        std::vector<std::string> args;
    } cases[] = {
        {std::string("\x09 OAKST -A\r", 11), {"OAKST", "-A"}},
        {std::string("\x00\r", 2), {}},
        {std::string("\x06 R.704\rjunk after the CR", 24), {"R.704"}},
        {" REPORT.704  create ", {"REPORT.704", "create"}},
        {"a\tb", {"a", "b"}},
        {"--ret \"AREATOOL --exit 5\" x", {"--ret", "AREATOOL --exit 5", "x"}},
        {"-c \"echo \\\"hi\\\"\"", {"-c", "echo \"hi\""}},
        {"\"\"", {""}},
        {"", {}},
        {"one\r\ntwo", {"one"}},
        {"C:\\FORMS\\X.704 \\\\server\\share", {"C:\\FORMS\\X.704", "\\\\server\\share"}},
        {"\"C:\\MY DIR\\\\\" next", {"C:\\MY DIR\\", "next"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"stale"};
        exec_split_args(c.text.c_str(), &args);
        EXPECT_EQ(args, c.args) << c.text;
    }
}

class Exec : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_config().programs.clear();
        unsetenv("KWELL_AREA");
        unsetenv("COMSPEC");
    }
    void TearDown() override {
        platform_config().programs.clear();
        unsetenv("KWELL_AREA");
        unsetenv("COMSPEC");
    }
    void executable(const std::string& rel, mode_t mode = 0755) {
        drive.write(rel, "#!/bin/sh\nexit 0\n");
        chmod(drive.host(rel).c_str(), mode);
    }
    void reg(const std::string& dos, const std::string& host) {
        platform_config().programs[dos] = host;
    }
    TempDrive drive;
};

TEST_F(Exec, ResolvesThroughTheRegistryByBaseName) {
    executable("bin/gridex");
    std::string gridex = drive.host("bin/gridex").string();
    reg("GRIDEX.EXE", gridex);
    reg("FORMENT", "/bin/true");
    reg("MISSING.EXE", drive.host("bin/none").string());
    struct Case {
        const char* program;
        std::string host;
    } cases[] = {
        {"GRIDEX.EXE", gridex},
        {"gridex.exe", gridex},
        {"C:\\FORMS\\GRIDEX.EXE", gridex},
        {"0:0:GRIDEX.EXE", gridex},
        {"gridex", gridex},            // DOS finds GRIDEX.EXE without its extension
        {"FORMENT.EXE", "/bin/true"},  // a registry name without extension covers it
        {"  FORMENT ", "/bin/true"},
        {"MISSING.EXE", ""},  // registered, but not there
        {"GRIDEX.COM", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(exec_resolve(c.program), c.host) << c.program;
}

TEST_F(Exec, ResolvesExecutablesOnTheDrivesOnly) {
    executable("TOOLS/RUN");
    executable("TOOLS/PROG.EXE");
    executable("TOOLS/DATA.TXT", 0644);
    std::string run = drive.host("TOOLS/RUN").string();
    struct Case {
        const char* program;
        std::string host;
    } cases[] = {
        {"C:\\TOOLS\\RUN", run},
        {"c:/tools/run", run},
        {"\\TOOLS\\RUN", run},
        {"C:\\TOOLS\\PROG", drive.host("TOOLS/PROG.EXE").string()},
        {"C:\\TOOLS\\DATA.TXT", ""},      // not executable
        {"C:\\TOOLS", ""},                // a folder
        {"PRN", ""},                      // a device
        {"echo", ""},                     // a shell's word is nothing here
        {"/bin/sh", ""},                  // a host path is a path on drive C
        {"..\\..\\..\\..\\bin\\sh", ""},  // that never rises above its root
        {"D:\\TOOLS\\RUN", ""},           // an unmapped drive
    };
    for (const Case& c : cases) EXPECT_EQ(exec_resolve(c.program), c.host) << c.program;
}

TEST_F(Exec, ResultWords) {
    reg("SH", "/bin/sh");
    executable("bin/notaprogram");
    drive.write("bin/notaprogram", "not a script\n");  // no #! line: the host cannot run it
    reg("BROKEN", drive.host("bin/notaprogram").string());
    EXPECT_EQ(exec_spawn("SH", "\x0C -c \"exit 7\"\r", -1), 7u);
    EXPECT_EQ(exec_spawn("SH", " -c \"exit 0\"", -1), 0u);
    EXPECT_EQ(exec_spawn("SH", " -c \"kill -TERM $$\"", -1), 0x0100u | SIGTERM);
    // A program that answered Abort to a critical error.
    EXPECT_EQ(exec_spawn("SH", " -c \"kill -USR2 $$\"", -1), 0x0200u);
    EXPECT_EQ(exec_spawn("NOSUCH.EXE", "", -1), 0xFF02u);
    unsigned broken = exec_spawn("BROKEN", "", -1);
    EXPECT_EQ(broken & 0xFF00, 0xFF00u);
    EXPECT_NE(broken & 0xFF, 0u);
}

TEST_F(Exec, CriticalErrorEndIsTerminationTypeTwo) {
    pid_t pid = fork();
    if (pid == 0) exec_exit_critical();
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGUSR2);
}

TEST_F(Exec, AreaHandedOnOrWithheld) {
    reg("SH", "/bin/sh");
    setenv("KWELL_AREA", "/run/kw/AREA", 1);
    EXPECT_EQ(exec_spawn("SH", " -c \"test \\\"$KWELL_AREA\\\" = /run/kw/AREA\"", 0), 0u);
    EXPECT_EQ(exec_spawn("SH", " -c \"test \\\"$KWELL_AREA\\\" = /run/kw/AREA@5\"", 5), 0u);
    EXPECT_EQ(exec_spawn("SH", " -c \"test -z \\\"${KWELL_AREA+set}\\\"\"", -1), 0u);
    // The child starts where the process stands: the current DOS directory.
    drive.mkdir("WORK");
    ASSERT_EQ(dos_chdir("\\WORK"), 0);
    EXPECT_EQ(exec_spawn("SH",
                         (" -c \"test \\\"$(pwd -P)\\\" = " +
                          std::filesystem::canonical(drive.host("WORK")).string() + "\"")
                             .c_str(),
                         -1),
              0u);
}

volatile sig_atomic_t got_term = 0;
void on_term(int) {
    got_term = 1;
}

TEST_F(Exec, WaitingParentIgnoresCtrlCAndPassesTerminationOn) {
    reg("SH", "/bin/sh");
    // Ctrl-C reaches the waiting parent too: it must survive it.
    EXPECT_EQ(exec_spawn("SH", " -c \"kill -INT $PPID; exit 3\"", -1), 3u);
    // A termination request goes on to the child, then to the parent's own handler.
    struct sigaction sa {
    }, old;
    sa.sa_handler = on_term;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, &old);
    got_term = 0;
    unsigned r = exec_spawn("SH", " -c \"kill -TERM $PPID; exec sleep 30\"", -1);
    sigaction(SIGTERM, &old, nullptr);
    EXPECT_EQ(r, 0x0100u | SIGTERM);
    EXPECT_EQ(got_term, 1);
}

TEST_F(Exec, CommandInterpreter) {
    EXPECT_EQ(exec_system("test 1 = 1 && exit 4"), 4u);
    drive.mkdir("OUT");
    ASSERT_EQ(dos_chdir("\\OUT"), 0);
    EXPECT_EQ(exec_system("echo hi > HI.TXT"), 0u);
    EXPECT_TRUE(drive.exists("OUT/HI.TXT"));
    setenv("COMSPEC", "/bin/sh", 1);
    EXPECT_EQ(exec_system("exit 6"), 6u);
    setenv("COMSPEC", "/nonexistent/command.com", 1);
    EXPECT_EQ(exec_system("exit 6"), 0xFF02u);
}

}  // namespace
