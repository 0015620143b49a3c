// Termination requests, each in a process of its own: the process waits
// for a key, the request comes, and what it noted on a pipe and how it
// ended tell whether its work was saved and the request obeyed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/keyboard.h"
#include "platform/quit.h"
#include "platform/video.h"

namespace {

struct Case {
    const char* what;
    int sig;
    bool from_outside;   // sent by the test while the process waits (else raised before the wait)
    bool ask_in_hook;    // the save asks a question (reads a key)
    bool ignored;        // the signal was ignored when the program started (nohup)
    const char* notes;   // S saved, X went on after the question, K got a key
    int end_signal;      // 0: exited normally
};

struct Child {
    int out = -1;
    bool ask = false;
};
Child child_state;

void note(const char* s) {
    if (write(child_state.out, s, 1) != 1) _exit(20);
}

void save_hook() {
    note("S");
    if (child_state.ask) {
        kbd_read();   // nobody is there to answer: this ends the program
        note("X");
    }
}

[[noreturn]] void run_child(const Case& c, int out, int ready) {
    child_state.out = out;
    child_state.ask = c.ask_in_hook;
    if (c.ignored) signal(c.sig, SIG_IGN);
    vid_init_backend(VID_HEADLESS);
    quit_catch();
    quit_set_hook(save_hook);
    if (!c.from_outside) raise(c.sig);   // came while the program was busy
    // Outside requests come during a Wait; a key follows for the cases
    // where the program goes on.
    if (c.from_outside) kbd_feed(KBD_WAIT);
    kbd_feed(0x1E61);
    if (write(ready, "R", 1) != 1) _exit(21);
    kbd_read();
    note("K");
    _exit(0);
}

std::string read_all(int fd) {
    std::string s;
    for (;;) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        char buf[16];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, (size_t)n);
    }
    return s;
}

TEST(Quit, RequestsEndTheProgramAtItsKeyWaitAfterTheSave) {
    const Case cases[] = {
        {"SIGTERM while waiting", SIGTERM, true, false, false, "S", SIGTERM},
        {"SIGHUP while waiting", SIGHUP, true, false, false, "S", SIGHUP},
        {"came while busy: no key is given out", SIGTERM, false, false, false, "S", SIGTERM},
        {"the save asks: ended at once", SIGHUP, true, true, false, "S", SIGHUP},
        {"ignored from the start (nohup)", SIGHUP, false, false, true, "K", 0},
    };
    for (const Case& c : cases) {
        int notes[2], ready[2];
        ASSERT_EQ(pipe(notes), 0);
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(notes[0]);
            close(ready[0]);
            run_child(c, notes[1], ready[1]);
        }
        close(notes[1]);
        close(ready[1]);
        char r = 0;
        struct pollfd p = {ready[0], POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 10000), 0) << c.what;
        ASSERT_EQ(read(ready[0], &r, 1), 1) << c.what;
        if (c.from_outside) kill(pid, c.sig);
        EXPECT_EQ(read_all(notes[0]), c.notes) << c.what;
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (c.end_signal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.end_signal) << c.what;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
        }
        close(notes[0]);
        close(ready[0]);
    }
}

}  // namespace
