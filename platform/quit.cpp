// Termination requests (see quit.h).  The handler only notes the signal and
// writes one byte into a pipe that the key wait polls: saving a report is
// far too much for a signal handler, so the program ends from its own key
// wait instead, where its state is whole.
#include "platform/quit.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/clock.h"
#include "platform/video.h"

namespace {

struct QuitState {
    volatile sig_atomic_t sig = 0;   // the first request's signal
    int pipe[2] = {-1, -1};          // written by the handler, polled by waits
    bool caught = false;
    bool ending = false;             // the hook runs
    QuitHook hook = nullptr;
};
QuitState qs;

void note(int sig) {
    if (!qs.sig) qs.sig = sig;
    if (qs.pipe[1] >= 0 && write(qs.pipe[1], "", 1) < 0) {
        // Full: a wake-up is already waiting.
    }
}

void on_request(int sig) {
    int saved_errno = errno;
    note(sig);
    errno = saved_errno;
}

}  // namespace

void quit_catch() {
    if (qs.caught) return;
    qs.caught = true;
    if (pipe2(qs.pipe, O_CLOEXEC | O_NONBLOCK) != 0) qs.pipe[0] = qs.pipe[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = on_request;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a waiting poll returns at once.
    for (int sig : {SIGTERM, SIGHUP}) {
        struct sigaction old;
        sigaction(sig, nullptr, &old);
        if (old.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
    }
}

int quit_requested() { return qs.sig; }

void quit_request(int sig) { note(sig); }

int quit_fd() { return qs.pipe[0]; }

bool quit_wait(int ms) {
    int64_t deadline = ms < 0 ? -1 : clock_ms() + ms;
    while (!qs.sig) {
        int64_t now = clock_ms();
        if (deadline >= 0 && now >= deadline) break;
        // Without a pipe poll just sleeps (a negative descriptor is skipped).
        struct pollfd p = {qs.pipe[0], POLLIN, 0};
        poll(&p, 1, deadline < 0 ? -1 : (int)(deadline - now));
    }
    return qs.sig != 0;
}

void quit_set_hook(QuitHook hook) { qs.hook = hook; }

bool quit_ending() { return qs.ending; }

void quit_end() {
    int sig = qs.sig ? (int)qs.sig : SIGHUP;
    if (!qs.ending) {
        qs.ending = true;
        if (qs.hook) qs.hook();
    }
    vid_shutdown();
    std::fflush(nullptr);
    sig_default_action(sig);
    _exit(128 + sig);
}

void sig_default_action(int sig) {
    struct sigaction dfl {}, old {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    bool replaced = sigaction(sig, &dfl, &old) == 0;   // not for SIGSTOP, which needs no help
    sigset_t only, mask;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, &mask);
    raise(sig);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (replaced) sigaction(sig, &old, nullptr);
}
