// FORMPRT's message boxes (warning, error, informational), the box they are
// drawn in, and console output at the cursor for the screens that print
// line after line (the version list, the information screen, the exit
// check).
#pragma once

constexpr int ERR_MSGX_SIZE = 300;   // the longest message, prefix included
constexpr int MSG_FORMAT_MAX = 200;  // characters of a format text that are used

// Message box geometry: the box grows downward from row 10 with the text.
constexpr int MSG_TOP = 10, MSG_LEFT = 5, MSG_RIGHT = 74;
constexpr int MSG_LINES_MAX = 99;

// The text of the last message box, prefix included.
extern char err_msgx[ERR_MSGX_SIZE + 1];

void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text upper-cased, its tabs and line ends made blanks and its trailing
// blanks cut, in the error box.
[[noreturn]] void fatal(const char* text);

void putfmt(int row, int col, int colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Draw a box with the text and wait for one of the accepted characters
// (bytes of `accept`); the screen under it comes back.  Returns the key.
int msgbox(const char* title, const char* text, const char* footer, int colour, int top,
           int bottom, int left, int right, const char* accept);
// Lines that msgbox needs for the text between the columns (at most 99).
int wraplines(const char* text, int left, int right);

// Console output at the hardware cursor, as DOS writes to the screen: the
// character goes into the cell (keeping its attribute), the cursor moves on;
// CR, LF, tab, backspace and the bell act as on a console, and the screen
// scrolls up past row 24.
void conputc(char ch);
void conprint(const char* format, ...) __attribute__((format(printf, 1, 2)));
