// The terminal session (see terminal.h).  Everything the signal handlers
// need is prepared while the session starts: the byte strings that enter and
// leave the program's screen and the saved terminal modes.  A handler then
// only writes bytes and sets modes, which is safe in a handler.
//
// Ways out and what restores the terminal: a normal exit (atexit),
// vid_shutdown, SIGQUIT, and the crash signals SIGSEGV, SIGBUS, SIGFPE,
// SIGILL and SIGABRT.  Each handler restores the terminal, puts back the
// handler that was there before (the default, or for example a
// sanitizer's) and raises the signal again, so that the exit status tells
// what happened.  SIGTERM and SIGHUP are termination requests (quit.h):
// the program saves its work first and gives the terminal back on its way
// out.  SIGTSTP gives the terminal back before stopping; SIGCONT and
// SIGWINCH wake a waiting key read so that the picture is redrawn.
//
// Giving the modes back runs with SIGTTOU blocked.  The shell may have
// taken the terminal back already (a stop that reached the whole job), and
// a tcsetattr from the background would otherwise stop the program with
// SIGTTOU in the middle of its handler, only for it to stop once more
// after fg.  The modes it puts back are the user's own, right for the
// shell as well.
#include "platform/fdio.h"
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/frame_encode.h"
#include "platform/quit.h"
#include "platform/terminfo.h"

namespace {

constexpr int SEQ_MAX = 256;

struct TermState {
    int fd = -1;               // /dev/tty
    bool tried = false;        // opening was attempted
    bool described = false;    // the modes and sequences below are known
    bool started = false;      // the program's session (term_start) is on
    bool entered = false;      // raw mode and our screen are on
    bool wanted = false;       // the program has the terminal (not stopped or suspended)
    bool handlers = false;
    struct termios saved {};   // the modes we found
    struct termios raw {};
    int wake[2] = {-1, -1};    // self-pipe: signal handlers wake a waiting poll
    char enter_seq[SEQ_MAX];
    size_t enter_len = 0;
    char leave_seq[SEQ_MAX];
    size_t leave_len = 0;
    bool utf8 = false;
    int rows = VID_ROWS, cols = VID_COLS;
    bool small = false;        // smaller than 80 x 25: the note is shown
    FrameState frame;
    std::string out;           // bytes of one present
    volatile sig_atomic_t resized = 0, continued = 0;
    struct termios child_modes {};   // before a child program ran
    bool child_known = false;
};
TermState term;

const int FATAL_SIGNALS[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous[NSIG];

// A terminal that is gone takes nothing more: there is nobody to show it to.
void write_all(const char* p, size_t n) { fd_write_all(term.fd, p, n, EIO); }

void set_seq(char* dst, size_t* len, const std::string& s) {
    *len = s.size() < SEQ_MAX ? s.size() : 0;
    std::memcpy(dst, s.data(), *len);
}

// Set modes that give the terminal back, even from the background (see
// the top of the file).  Safe in a signal handler.
void give_back_modes(const struct termios* modes) {
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    while (tcsetattr(term.fd, TCSANOW, modes) != 0 && errno == EINTR) {
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Safe in a signal handler.
void leave_now() {
    if (!term.entered) return;
    write_all(term.leave_seq, term.leave_len);
    give_back_modes(&term.saved);
    term.entered = false;
}

void enter_now() {
    if (term.entered || term.fd < 0) return;
    tcsetattr(term.fd, TCSANOW, &term.raw);
    write_all(term.enter_seq, term.enter_len);
    term.entered = true;
}

void wake_up() {
    if (term.wake[1] >= 0 && write(term.wake[1], "", 1) < 0) {
    }
}

void on_fatal(int sig) {
    int saved_errno = errno;
    leave_now();
    sigaction(sig, &previous[sig], nullptr);
    errno = saved_errno;
    raise(sig);   // delivered when this handler returns, to the old handler
}

void on_winch(int) {
    term.resized = 1;
    wake_up();
}

void on_cont(int) {
    term.continued = 1;
    wake_up();
}

void on_tstp(int) {
    int saved_errno = errno;
    bool was = term.entered;
    leave_now();
    // Stop for real, then carry on here once continued.
    sig_default_action(SIGTSTP);
    if (was) term.continued = 1;
    errno = saved_errno;
}

void install_handlers() {
    if (term.handlers) return;
    term.handlers = true;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = on_fatal;
    for (int sig : FATAL_SIGNALS) sigaction(sig, &sa, &previous[sig]);
    // No SA_RESTART: a waiting poll returns and the picture is redrawn.
    sa.sa_handler = on_winch;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = on_cont;
    sigaction(SIGCONT, &sa, nullptr);
    sa.sa_handler = on_tstp;
    sigaction(SIGTSTP, &sa, nullptr);
    quit_catch();
    std::atexit(term_stop);
}

// The locale decides whether the terminal takes UTF-8: the name the C
// library would take (LC_ALL, else LC_CTYPE, else LANG) when it says its
// character set, else the C library's own answer for that name.  Only a
// name without one is loaded (a locale's tables are 150 kB of pages), and
// the C library's own locale is put back afterwards: character classes of
// CP437 bytes must not depend on the user's locale.
bool locale_is_utf8() {
    const char* name = nullptr;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = std::getenv(var);
        if (name && *name) break;
    }
    int said = term_locale_utf8(name);
    if (said >= 0) return said == 1;
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string keep = old ? old : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "")) {
        const char* cs = nl_langinfo(CODESET);
        utf8 = cs && (!strcasecmp(cs, "UTF-8") || !strcasecmp(cs, "utf8"));
    }
    std::setlocale(LC_CTYPE, keep.c_str());
    return utf8;
}

void build_sequences() {
    const char* type = term_type();
    bool linux_console = !std::strncmp(type, "linux", 5);
    bool xterm = !std::strncmp(type, "xterm", 5);
    std::string smcup = ti_str("smcup"), rmcup = ti_str("rmcup");
    if (smcup.empty() && !linux_console) {
        smcup = "\x1b[?1049h";
        rmcup = "\x1b[?1049l";
    }
    std::string enter = smcup, leave = "\x18\x1b[0m";   // CAN ends a sequence cut short
    if (xterm) {
        // xterm's Meta key should send ESC first, as most terminals do.
        enter += "\x1b[?1036s\x1b[?1036h";
    }
    leave += linux_console ? "\x1b[?0c" : "\x1b[0 q";
    leave += "\x1b[?25h";
    if (xterm) leave += "\x1b[?1036r";
    // The console has no alternate screen: leave a clean one.
    leave += rmcup.empty() ? std::string("\x1b[H\x1b[2J") : rmcup;
    set_seq(term.enter_seq, &term.enter_len, enter);
    set_seq(term.leave_seq, &term.leave_len, leave);
    term.frame.linux_console = linux_console;
    // Erasing in the current background lets blanks go unwritten, and
    // repeating a character spares writing a line of them.  ECH and REP
    // only in the standard form that the frame encoder writes.
    term.frame.bce = ti_flag("bce");
    term.frame.ech = term.frame.bce && ti_str("ech") == "\x1b[%p1%dX";
    term.frame.rep = ti_str("rep") == "%p1%c\x1b[%p2%{1}%-%db";
}

void query_size() {
    struct winsize ws {};
    if (ioctl(term.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        term.rows = ws.ws_row;
        term.cols = ws.ws_col;
    } else {
        term.rows = VID_ROWS;
        term.cols = VID_COLS;
    }
}

void show_note() {
    char size_line[80];
    std::snprintf(size_line, sizeof size_line, "This one is %d x %d: please enlarge it.", term.cols,
                  term.rows);
    const char* lines[] = {"The form needs a terminal of at least 80 x 25.", size_line};
    std::string s = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
    int top = term.rows / 2 - 1;
    if (top < 0) top = 0;
    for (int i = 0; i < 2 && top + i < term.rows; i++) {
        int len = (int)std::strlen(lines[i]);
        if (len > term.cols) len = term.cols;
        int col = (term.cols - len) / 2;
        s += "\x1b[" + std::to_string(top + i + 1) + ";" + std::to_string(col + 1) + "H";
        s.append(lines[i], len);
    }
    write_all(s.data(), s.size());
}

// Open /dev/tty (the first time), changing nothing on the terminal.  false
// when there is no terminal.
bool open_tty() {
    if (!term.tried) {
        term.tried = true;
        term.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (term.fd >= 0 && tcgetattr(term.fd, &term.saved) != 0) {
            close(term.fd);
            term.fd = -1;
        }
    }
    return term.fd >= 0;
}

// Prepare (the first time) everything the session and the handlers need:
// the raw modes, the character set and the terminal's sequences.  The
// loader, which only waits beside its children, needs the sequences only
// when a child was killed, and reads the locale and the terminal
// description only then.
void describe() {
    if (term.described || term.fd < 0) return;
    term.described = true;
    term.raw = term.saved;
    term.raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    // No output processing: a line feed moves down only, and nothing is
    // added to what the frame encoder writes.
    term.raw.c_oflag &= ~OPOST;
    // No signals from keys: Ctrl-C, Ctrl-Z and Ctrl-\ are keys, as on the PC.
    term.raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    term.raw.c_cflag &= ~(CSIZE | PARENB);
    term.raw.c_cflag |= CS8;
    term.raw.c_cc[VMIN] = 1;
    term.raw.c_cc[VTIME] = 0;
    term.utf8 = locale_is_utf8();
    term.frame.utf8 = term.utf8;
    ti_load(term_type(), term.fd);
    build_sequences();
}

// The terminal of the program's own session, with its wake pipe.
bool prepare() {
    if (!open_tty()) return false;
    if (term.wake[0] < 0 && pipe2(term.wake, O_CLOEXEC | O_NONBLOCK) != 0)
        term.wake[0] = term.wake[1] = -1;
    describe();
    return true;
}

bool same_modes(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && !std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc);
}

}  // namespace

bool term_start() {
    if (!prepare()) return false;
    install_handlers();
    term.started = true;
    term_resume();
    return true;
}

void term_stop() {
    if (!term.started) return;
    term.wanted = false;
    leave_now();
}

void term_suspend() { term_stop(); }

void term_resume() {
    if (!term.started) return;
    term.wanted = true;
    term.continued = 0;
    enter_now();
    query_size();
    term.small = false;
    frame_invalidate(&term.frame, true);
}

void term_present(const VideoState& v) {
    if (!term.wanted) return;
    if (term.continued) {
        // Back from a stop: the shell may have changed the modes meanwhile.
        term.continued = 0;
        term.entered = false;
        term_resume();
    }
    if (!term.entered) return;
    if (term.resized) {
        term.resized = 0;
        query_size();
        term.small = false;
        frame_invalidate(&term.frame, true);
    }
    if (term.rows < VID_ROWS || term.cols < VID_COLS) {
        if (!term.small) show_note();
        term.small = true;
        frame_invalidate(&term.frame, true);
        return;
    }
    term.out.clear();
    frame_present(&term.out, &term.frame, v);
    write_all(term.out.data(), term.out.size());
}

int term_wait(int timeout_ms) {
    if (!term_open()) return 0;
    // A negative descriptor is skipped by poll: no wake pipe, no requests.
    struct pollfd fds[3] = {
        {term.fd, POLLIN, 0}, {term.wake[0], POLLIN, 0}, {quit_fd(), POLLIN, 0}};
    int r = poll(fds, 3, timeout_ms);
    if (r < 0) return errno == EINTR ? -1 : 0;
    if (r == 0) return 0;
    // A termination request stays readable: every wait sees it.
    if (fds[2].revents & POLLIN) return -1;
    if (fds[1].revents & POLLIN) {
        char drain[16];
        while (read(term.wake[0], drain, sizeof drain) > 0) {
        }
        // The picture first (a resize may have made the terminal too
        // small for keys); the bytes wait for the next round.
        return -1;
    }
    return 1;
}

long term_read(uint8_t* buf, size_t size) {
    if (term.fd < 0) return -1;
    struct pollfd fd = {term.fd, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) return 0;
    ssize_t n = read(term.fd, buf, size);
    if (n > 0) return n;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    return -1;
}

bool term_open() { return term.started && term.fd >= 0; }

bool term_small() { return term.small; }

void term_child_start() {
    if (!open_tty()) return;
    term.child_known = tcgetattr(term.fd, &term.child_modes) == 0;
}

void term_child_killed() {
    if (!term.child_known) return;
    term.child_known = false;
    struct termios now;
    if (tcgetattr(term.fd, &now) != 0 || same_modes(now, term.child_modes)) return;
    // The shell has the terminal when the whole job was killed: it puts
    // its own modes back.
    if (tcgetpgrp(term.fd) != getpgrp()) return;
    describe();
    write_all(term.leave_seq, term.leave_len);
    give_back_modes(&term.child_modes);
}

bool term_utf8() { return term.utf8; }

int term_locale_utf8(const char* name) {
    if (!name || !*name) return 0;   // the C locale
    if (!std::strcmp(name, "C") || !std::strcmp(name, "POSIX")) return 0;
    const char* dot = std::strchr(name, '.');
    if (!dot) return -1;
    const char* end = std::strchr(dot, '@');
    std::string set(dot + 1, end ? (size_t)(end - dot - 1) : std::strlen(dot + 1));
    return !strcasecmp(set.c_str(), "UTF-8") || !strcasecmp(set.c_str(), "utf8") ? 1 : 0;
}

const char* term_type() {
    const char* t = std::getenv("TERM");
    return t ? t : "";
}
