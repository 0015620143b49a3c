// kwell's pages while a program runs: the code and constant data it gives
// back leave the process working as before, with fewer pages resident.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kwell/resident.h"
#include "kwell/session.h"

namespace {

// The file-backed resident size, in kB, from the kernel's own account.
long rss_file_kb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "RssFile:", 8) == 0) kb = std::atol(line + 8);
    std::fclose(f);
    return kb;
}

TEST(Resident, CodePagesGoAndTheProgramGoesOn) {
    long before = rss_file_kb();
    ASSERT_GT(before, 0);
    resident_release();
    long after = rss_file_kb();
    EXPECT_LT(after, before);
    // Code and constant data come back as they were.
    std::string program, tail;
    session_split("FORMENT SAMPLE.704", &program, &tail);
    EXPECT_EQ(program, "FORMENT");
    EXPECT_EQ(tail, std::string("\x0b SAMPLE.704\r"));
    resident_release();  // and again, with the pages just taken back
    EXPECT_EQ(std::to_string(1234), "1234");
}

// The wait ends when the child ends or stops and leaves its status to be
// collected, as the loader's own wait expects.
TEST(Resident, WaitLeavesTheStatusToItsCaller) {
    pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        usleep(20000);
        _exit(7);
    }
    resident_wait(ended);
    int status = 0;
    ASSERT_EQ(waitpid(ended, &status, WNOHANG), ended);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);

    pid_t stopped = fork();
    ASSERT_GE(stopped, 0);
    if (stopped == 0) {
        raise(SIGSTOP);
        _exit(0);
    }
    resident_wait(stopped);
    ASSERT_EQ(waitpid(stopped, &status, WUNTRACED | WNOHANG), stopped);
    EXPECT_TRUE(WIFSTOPPED(status));
    kill(stopped, SIGKILL);
    ASSERT_EQ(waitpid(stopped, &status, 0), stopped);
    EXPECT_TRUE(WIFSIGNALED(status));
}

}  // namespace
