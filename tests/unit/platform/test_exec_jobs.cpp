// A child program and its waiting parent as one job: a stop of the whole
// job stops the parent only after the child, continuing the parent
// continues the child, and a child never outlives its parent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "platform/config.h"
#include "platform/exec.h"
#include "tests/support/temp_drive.h"

namespace {

// The state letter of a process (R, S, T stopped, Z, ...), 0 when gone.
char state_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

// The number a child wrote into a file, once it is there.
pid_t pid_from(const std::string& file) {
    for (int i = 0; i < 1000; i++) {
        std::ifstream in(file);
        long pid = 0;
        if (in >> pid && pid > 0) return (pid_t)pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

class ExecJobs : public ::testing::Test {
  protected:
    void SetUp() override { platform_config().programs["SH"] = "/bin/sh"; }
    void TearDown() override { platform_config().programs.clear(); }
    // A waiting parent in a job (process group) of its own that runs `cmd`
    // through exec_spawn and reports the result word on a pipe.
    pid_t parent(const std::string& cmd, int* result_fd) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            setpgid(0, 0);
            unsigned r = exec_spawn("SH", (" -c \"" + cmd + "\"").c_str(), -1);
            _exit(write(fds[1], &r, sizeof r) == sizeof r ? 0 : 1);
        }
        close(fds[1]);
        *result_fd = fds[0];
        return pid;
    }
    TempDrive drive;
};

TEST_F(ExecJobs, TheParentStopsOnlyAfterTheChildAndContinuesIt) {
    std::string file = drive.host("child.pid").string();
    int result_fd = -1;
    // The child stops its whole job, as the terminal's suspend key does.
    pid_t p = parent("echo $$ > " + file + "; kill -TSTP 0; exit 5", &result_fd);
    ASSERT_GT(p, 0);
    pid_t child = pid_from(file);
    ASSERT_GT(child, 0);
    int status = 0;
    pid_t got = 0;
    for (int i = 0; i < 1000 && (got = waitpid(p, &status, WUNTRACED | WNOHANG)) == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (got == 0) kill(p, SIGKILL), kill(child, SIGKILL), waitpid(p, &status, 0);
    ASSERT_EQ(got, p) << "the parent never stopped";
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    EXPECT_EQ(state_of(child), 'T');   // the child had stopped first
    // fg continues the job's leader; the child must come along.
    kill(p, SIGCONT);
    struct pollfd pf = {result_fd, POLLIN, 0};
    ASSERT_GT(poll(&pf, 1, 10000), 0) << "the child was never continued";
    unsigned r = 0;
    ASSERT_EQ(read(result_fd, &r, sizeof r), (ssize_t)sizeof r);
    EXPECT_EQ(r, 5u);
    ASSERT_EQ(waitpid(p, &status, 0), p);
    close(result_fd);
}

TEST_F(ExecJobs, AChildOfAKilledParentIsAskedToEnd) {
    // Orphans come to this process, so that their end can be seen.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::string file = drive.host("child.pid").string();
    int result_fd = -1;
    pid_t p = parent("echo $$ > " + file + "; exec sleep 30", &result_fd);
    ASSERT_GT(p, 0);
    pid_t child = pid_from(file);
    ASSERT_GT(child, 0);
    kill(p, SIGKILL);
    waitpid(p, nullptr, 0);
    int status = 0;
    pid_t got = -1;
    for (int i = 0; i < 500 && (got = waitpid(child, &status, WNOHANG)) == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (got == 0) kill(child, SIGKILL), waitpid(child, &status, 0);
    EXPECT_EQ(got, child) << "the child lived on";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    close(result_fd);
}

}  // namespace
