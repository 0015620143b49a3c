// Bell and standard-output characters of the DOS console (see console.h).
#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/video.h"

namespace {
struct ConsoleState {
    long beeps = 0;
    int tty = -2;   // -2: not opened yet, -1: no terminal
};
ConsoleState con;
}  // namespace

void con_beep() {
    con.beeps++;
    if (video.backend != VID_TERMINAL) return;
    if (con.tty == -2) con.tty = open("/dev/tty", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    // A bell moves no cursor, so the backend's idea of the screen stays true.
    if (con.tty >= 0 && write(con.tty, "\a", 1) < 0) {
    }
}

long con_beep_count() { return con.beeps; }

void con_stdout(char ch) {
    if (video.backend == VID_TERMINAL && isatty(STDOUT_FILENO)) return;
    std::fputc(ch, stdout);
}
