// The terminal backend end to end, on a pseudo-terminal of the test's own:
// a child process takes it as its controlling terminal, draws and reads
// keys; the test types, resizes, and ends the child with SIGTERM, then
// checks that the terminal was given back (modes and main screen).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/video.h"

namespace {

struct Pty {
    int master = -1;
    std::string slave;
    std::string seen;   // everything the child wrote

    bool open_pair() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) || unlockpt(master)) return false;
        slave = ptsname(master);
        return true;
    }
    void resize(int rows, int cols) {
        struct winsize ws {};
        ws.ws_row = (unsigned short)rows;
        ws.ws_col = (unsigned short)cols;
        ioctl(master, TIOCSWINSZ, &ws);
    }
    // Read the child's output until `needle` has come (after `from`).
    bool wait_for(const std::string& needle, size_t from = 0, int ms = 5000) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (seen.find(needle, from) != std::string::npos) return true;
            struct pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buf[4096];
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) seen.append(buf, n);
                if (n <= 0) break;
            }
        }
        return seen.find(needle, from) != std::string::npos;
    }
    void type(const char* bytes) { ASSERT_GT(write(master, bytes, std::strlen(bytes)), 0); }
};

// The child: take the terminal, draw, report each key through `report`.
[[noreturn]] void child(const std::string& slave, int report) {
    setsid();
    int fd = open(slave.c_str(), O_RDWR);   // becomes the controlling terminal
    if (fd < 0) _exit(10);
    setenv("TERM", "xterm", 1);
    vid_init_backend(VID_TERMINAL);
    const char* text = "HELLO";
    for (int i = 0; text[i]; i++) vid_cell(0, i)[0] = (uint8_t)text[i];
    for (;;) {
        uint16_t w = kbd_read();
        if (write(report, &w, sizeof w) != sizeof w) _exit(11);
    }
}

TEST(TerminalSession, TakesOverAPtyReadsKeysAndGivesItBack) {
    Pty pty;
    ASSERT_TRUE(pty.open_pair());
    pty.resize(25, 80);
    struct termios before;
    ASSERT_EQ(tcgetattr(pty.master, &before), 0);
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) child(pty.slave, pipefd[1]);
    close(pipefd[1]);
    // Hold the terminal open so that its modes can be read after the child.
    int keep = open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    auto next_word = [&]() {
        uint16_t w = 0;
        struct pollfd p = {pipefd[0], POLLIN, 0};
        if (poll(&p, 1, 5000) > 0 && read(pipefd[0], &w, sizeof w) == sizeof w) return w;
        return uint16_t(0xFFFF);
    };

    EXPECT_TRUE(pty.wait_for("\x1b[?1049h"));   // the alternate screen
    EXPECT_TRUE(pty.wait_for("HELLO"));         // drawn when it waits for a key
    struct termios raw;
    ASSERT_EQ(tcgetattr(pty.master, &raw), 0);
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));

    pty.type("\x1bp");        // in one piece: Alt-P
    EXPECT_EQ(next_word(), 0x1900);
    pty.type("\x1b[1;5P");    // Ctrl-F1
    EXPECT_EQ(next_word(), 0x5E00);
    pty.type("\x1d" "a\x1b[17~");   // the fallback: Alt-F6
    EXPECT_EQ(next_word(), 0x6D00);
    pty.type("\x1b");         // alone: Esc once the delay has passed
    EXPECT_EQ(next_word(), 0x011B);

    // Too small: the note, and keys typed now are refused with a bell,
    // since the user cannot see what they would do; large again:
    // everything drawn anew, and keys are the program's again.
    size_t mark = pty.seen.size();
    pty.resize(20, 60);
    EXPECT_TRUE(pty.wait_for("please enlarge it", mark));
    mark = pty.seen.size();
    pty.type("zz\r");
    EXPECT_TRUE(pty.wait_for("\a\a\a", mark));
    mark = pty.seen.size();
    pty.resize(25, 80);
    EXPECT_TRUE(pty.wait_for("HELLO", mark));
    pty.type("a");
    EXPECT_EQ(next_word(), 0x1E61);   // the first key after the note

    mark = pty.seen.size();
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);   // the status tells
    EXPECT_TRUE(pty.wait_for("\x1b[?1049l", mark, 1000));             // main screen back
    EXPECT_TRUE(pty.seen.find("\x1b[?25h", mark) != std::string::npos);
    struct termios after;
    ASSERT_EQ(tcgetattr(pty.master, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    close(pipefd[0]);
    close(keep);
    close(pty.master);
}

// The character set a locale name says, without loading the locale.
TEST(TerminalLocale, TheNameSaysTheCharacterSet) {
    struct {
        const char* name;
        int utf8;
    } cases[] = {
        {"C.UTF-8", 1},       {"en_US.utf8", 1},   {"sr_RS.UTF-8@latin", 1},
        {"de_DE.ISO-8859-1", 0}, {"ja_JP.eucJP", 0}, {"C", 0}, {"POSIX", 0}, {"", 0},
        {nullptr, 0},         {"en_US", -1},       {"de_DE@euro", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(term_locale_utf8(c.name), c.utf8) << (c.name ? c.name : "(none)");
}

}  // namespace
