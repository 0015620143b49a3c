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

// waitpid within a time: the process when it changed as `options` ask, 0
// when it did not in time.
pid_t wait_change(pid_t pid, int options, int* status, int ms) {
    pid_t got = 0;
    for (int waited = 0; waited < ms && (got = waitpid(pid, status, options | WNOHANG)) == 0;
         waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return got;
}

// A waiting parent in a job (process group) of its own, its child (a
// shell running `then` once it has noted its process number), and the
// pipe on which the parent reports the result word of exec_spawn.
struct Job {
    pid_t parent = -1, child = -1;
    int result_fd = -1;
    ~Job() {
        if (result_fd >= 0) close(result_fd);
    }
};

class ExecJobs : public ::testing::Test {
  protected:
    void SetUp() override { platform_config().programs["SH"] = "/bin/sh"; }
    void TearDown() override { platform_config().programs.clear(); }
    void start(const std::string& then, Job* job) {
        std::string file = drive.host("child.pid").string();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        job->parent = fork();
        if (job->parent == 0) {
            close(fds[0]);
            setpgid(0, 0);
            std::string tail = " -c \"echo $$ > " + file + "; " + then + "\"";
            unsigned r = exec_spawn("SH", tail.c_str(), -1);
            _exit(write(fds[1], &r, sizeof r) == sizeof r ? 0 : 1);
        }
        close(fds[1]);
        job->result_fd = fds[0];
        ASSERT_GT(job->parent, 0);
        job->child = pid_from(file);
        ASSERT_GT(job->child, 0);
    }
    TempDrive drive;
};

TEST_F(ExecJobs, TheParentStopsOnlyAfterTheChildAndContinuesIt) {
    Job job;
    // The child stops its whole job, as the terminal's suspend key does.
    ASSERT_NO_FATAL_FAILURE(start("kill -TSTP 0; exit 5", &job));
    int status = 0;
    pid_t got = wait_change(job.parent, WUNTRACED, &status, 10000);
    if (got == 0) kill(job.parent, SIGKILL), kill(job.child, SIGKILL), waitpid(job.parent, &status, 0);
    ASSERT_EQ(got, job.parent) << "the parent never stopped";
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    EXPECT_EQ(state_of(job.child), 'T');   // the child had stopped first
    // fg continues the job's leader; the child must come along.
    kill(job.parent, SIGCONT);
    struct pollfd pf = {job.result_fd, POLLIN, 0};
    ASSERT_GT(poll(&pf, 1, 10000), 0) << "the child was never continued";
    unsigned r = 0;
    ASSERT_EQ(read(job.result_fd, &r, sizeof r), (ssize_t)sizeof r);
    EXPECT_EQ(r, 5u);
    ASSERT_EQ(waitpid(job.parent, &status, 0), job.parent);
}

TEST_F(ExecJobs, AChildOfAKilledParentIsAskedToEnd) {
    // Orphans come to this process, so that their end can be seen.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    Job job;
    start("exec sleep 30", &job);
    kill(job.parent, SIGKILL);
    waitpid(job.parent, nullptr, 0);
    int status = 0;
    pid_t got = job.child > 0 ? wait_change(job.child, 0, &status, 5000) : -1;
    if (got == 0) kill(job.child, SIGKILL), waitpid(job.child, &status, 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_EQ(got, job.child) << "the child lived on";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

}  // namespace
