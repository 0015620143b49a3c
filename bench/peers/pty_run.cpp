// The pseudo terminal behind the side-by-side benchmark (see pty_run.h).
#include "bench/peers/pty_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Runs a program on a pseudo terminal, feeds it keys and counts the bytes it writes. The caller's
// PtyRun carries the descriptor, pid and totals from one call to the next, so pty_start comes
// first and pty_finish last, since it closes the descriptor. All timing rests on the monotonic
// clock, which changes to the wall clock don't move.
double pty_now() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

bool pty_start(PtyRun* run, const std::vector<std::string>& argv,
               const std::vector<std::string>& env, const std::string& cwd) {
    *run = PtyRun();
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    run->started = pty_now();
    run->last_byte = run->started;
    run->pid = forkpty(&run->fd, nullptr, nullptr, &ws);
    if (run->pid < 0) return false;
    if (run->pid == 0) {
        // putenv keeps the pointer rather than a copy; the strings in env last until the exec in
        // this child.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execvp(args[0], args.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent. The parent has
        // already got true, so a failed exec shows only as exit code 127 in status.
        _exit(127);
    }
    return true;
}

long long pty_drain(PtyRun* run, int first_ms, int quiet_ms, int max_ms) {
    long long got = 0;
    double begin = pty_now();
    char buf[65536];
    for (;;) {
        double now = pty_now();
        // Before the first byte the wait counts from the call, afterwards from the latest byte:
        // with first_ms 500 and quiet_ms 100, a lone byte at 300 ms ends the drain at about 400.
        double since = got ? (now - run->last_byte) * 1000 : (now - begin) * 1000;
        int limit = got ? quiet_ms : first_ms;
        if (since >= limit || (now - begin) * 1000 >= max_ms) break;
        struct pollfd p = {run->fd, POLLIN, 0};
        // The cast cuts 0.4 ms left to 0; adding 1 makes poll sleep instead of spinning.
        int r = poll(&p, 1, (int)(limit - since) + 1);
        if (r < 0) break;
        if (r == 0) continue;
        ssize_t n = read(run->fd, buf, sizeof buf);
        if (n <= 0) break;  // the program has gone (EIO on the master)
        got += n;
        run->bytes += n;
        run->last_byte = pty_now();
    }
    return got;
}

void pty_send(PtyRun* run, const std::string& keys) {
    size_t done = 0;
    while (done < keys.size()) {
        // A write may take only part of the keys, so the loop sends the rest.
        ssize_t n = write(run->fd, keys.data() + done, keys.size() - done);
        if (n <= 0) return;
        done += (size_t)n;
    }
}

bool pty_finish(PtyRun* run, int wait_ms) {
    double end = pty_now() + wait_ms / 1000.0;
    bool ended = false;
    while (pty_now() < end) {
        if (waitpid(run->pid, &run->status, WNOHANG) == run->pid) {
            ended = true;
            break;
        }
        // Reading on keeps the program from blocking on a full terminal buffer and never reaching
        // its exit.
        pty_drain(run, 20, 20, 50);
    }
    if (!ended) {
        kill(run->pid, SIGKILL);
        // Collects the killed child, so no zombie stays and status holds the signal.
        waitpid(run->pid, &run->status, 0);
    }
    close(run->fd);
    run->fd = -1;
    return ended;
}
