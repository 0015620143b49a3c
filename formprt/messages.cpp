// The three message boxes share one layout: a prefix and the formatted text
// in err_msgx, a box from row 10 down to as many rows as the text needs,
// and a wait for Enter (or Ctrl-V, which dismisses warnings and errors
// without reading them, for unattended runs).  A message longer than its
// buffer is cut to it: the box must always be shown and the program must
// always leave through its exit routine, so that the caller comes back.
#include "formprt/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "formprt/formprt.h"
#include "formprt/text.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "platform/video.h"

char err_msgx[ERR_MSGX_SIZE + 1];

namespace {

// The lowest row a box may reach: its bottom frame stays on the screen.
constexpr int MSG_BOTTOM_MAX = SCREEN_ROWS - 1;

enum Kind { WARNING, ERROR, INFO };
struct KindText {
    const char* prefix;
    const char* title;
    int colour;
    const char* accept;
};
const KindText KINDS[] = {
    {"WARNING: ", " Warning Message ", 9, "\r\x16"},
    {"ERROR: ", " Error Message ", 10, "\r\x16"},
    {"INFORMATIONAL: ", " Informational Message ", 7, "\r"},
};

// Format the message into err_msgx: the prefix, then the format (at most
// 200 characters of it, with a point appended) applied to the arguments,
// cut to the buffer.
void format_message(Kind kind, const char* format, va_list args) {
    char fmt[MSG_FORMAT_MAX + 2];
    size_t n = strnlen(format, MSG_FORMAT_MAX);
    std::memcpy(fmt, format, n);
    // A cut that split a conversion must not leave a lone "%".
    size_t percents = 0;
    for (size_t i = n; i > 0 && fmt[i - 1] == '%'; i--) percents++;
    if (percents % 2) n--;
    fmt[n] = '.';
    fmt[n + 1] = 0;
    int used = std::snprintf(err_msgx, sizeof err_msgx, "%s", KINDS[kind].prefix);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(err_msgx + used, sizeof err_msgx - used, fmt, args);
#pragma GCC diagnostic pop
}

// The next line of box text from `text`: its length (at most `width`), and
// where the line after it starts.  A line longer than the width breaks at
// the last blank within the width (hard at the width when there is none),
// except on the box's last row, which shows what fits; one blank at the
// start of the next line is skipped.
int next_line(const char* text, int width, bool last_row, const char** rest) {
    int len = (int)strnlen(text, width + 1);
    int take = len <= width ? len : width;
    if (len > width && !last_row) {
        int cut = width - 1;
        while (cut >= 0 && text[cut] != ' ') cut--;
        if (cut >= 0) take = cut;
    }
    const char* next = text + take;
    if (*next == ' ') next++;
    *rest = next;
    return take;
}

void show_box(Kind kind) {
    if (fp.batch) {
        std::fprintf(stderr, "FORMPRT: %s\n", err_msgx);
        if (kind != INFO) fp.batch_failed = true;
        return;
    }
    const KindText& k = KINDS[kind];
    int row, col;
    readcursor(&row, &col);
    gotorc(MSG_TOP, MSG_LEFT);
    int lines = wraplines(err_msgx, MSG_LEFT, MSG_RIGHT);
    int bottom = lines + MSG_TOP + 1;
    if (bottom > MSG_BOTTOM_MAX) bottom = MSG_BOTTOM_MAX;
    msgbox(k.title, err_msgx, " Press RETURN to continue ", k.colour, MSG_TOP, bottom,
           MSG_LEFT, MSG_RIGHT, k.accept);
    gotorc(row, col);
}

}  // namespace

int wraplines(const char* text, int left, int right) {
    int width = right - left - 1;
    if (width <= 0) return 0;
    int lines = 0;
    const char* p = text;
    while (*p && lines < MSG_LINES_MAX) {
        const char* rest;
        next_line(p, width, false, &rest);
        p = rest;
        lines++;
    }
    return lines;
}

int msgbox(const char* title, const char* text, const char* footer, int colour, int top,
           int bottom, int left, int right, const char* accept) {
    rect r = {(uint8_t)top, (uint8_t)left, (uint8_t)bottom, (uint8_t)right};
    savewin(r);
    scrollwin({(uint8_t)left, (uint8_t)top, (uint8_t)right, (uint8_t)bottom}, 0,
              colour_attr(colour));
    drawframe(r);
    putcenter(top, title, 0);
    putcenter(bottom, footer, 8);
    int width = right - left - 1;
    const char* p = text;
    for (int row = top + 1; row <= bottom - 1 && *p; row++) {
        const char* rest;
        int len = next_line(p, width, row == bottom - 1, &rest);
        putfmt(row, left + 1, colour, "%.*s", len, p);
        p = rest;
    }
    int key;
    for (;;) {
        beep();
        key = readkey() & 0xFF;
        if (key == 0) continue;
        if (std::strchr(accept, key)) break;
    }
    restwin(r);
    return key;
}

void putfmt(int row, int col, int colour, const char* format, ...) {
    char text[VID_ROWS * VID_COLS + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    putstr(row, col, text, colour);
}

void warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    format_message(WARNING, format, args);
    va_end(args);
    show_box(WARNING);
}

void error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    format_message(ERROR, format, args);
    va_end(args);
    show_box(ERROR);
    exit_msg(0, "");
}

void info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    format_message(INFO, format, args);
    va_end(args);
    show_box(INFO);
}

void fatal(const char* text) {
    char buf[ERR_MSGX_SIZE + 1];
    std::snprintf(buf, sizeof buf, "%s", text);
    for (char* p = buf; *p; p++)
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    blankctl(buf);
    error("%s", buf);
}

void conputc(char ch) {
    int row, col;
    vid_get_cursor(&row, &col);
    switch (ch) {
        case '\n':
            row++;
            col = 0;
            break;
        case '\r':
            col = 0;
            break;
        case '\t':
            col = (col / 8 + 1) * 8;
            break;
        case '\b':
            if (col > 0) col--;
            break;
        case '\a':
            beep();
            break;
        default:
            vid_cell(row, col)[0] = (uint8_t)ch;
            col++;
            break;
    }
    if (col >= VID_COLS) {
        col = 0;
        row++;
    }
    if (row >= VID_ROWS) {
        vid_scroll(0, 0, VID_ROWS - 1, VID_COLS - 1, 1, colour_attr(11));
        row = VID_ROWS - 1;
    }
    gotorc(row, col);
}

void conprint(const char* format, ...) {
    char text[VID_ROWS * VID_COLS + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    for (const char* p = text; *p; p++) conputc(*p);
}
