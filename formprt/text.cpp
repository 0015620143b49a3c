// Small text and screen routines of the print program (see text.h).
#include "formprt/text.h"

#include <cstring>

#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "platform/dosfs.h"

namespace {
// Helpers that place text on the screen, edit C strings in place, search them, and put DOS results
// into simpler form. The string routines allocate nothing: they work in the caller's buffer and
// return it, so it must have room for the result. Searches report a miss as NOT_FOUND, and
// filesize() reports failure as -1.
constexpr int CENTER_MAX = 100;
}

void putcursor(int row, int col, const char* text, int colour) {
    putstr(row, col, text, colour);
    gotorc(row, col);
}

void putafter(int row, int col, const char* text, int colour) {
    putstr(row, col, text, colour);
    int end = col + (int)std::strlen(text);
    // Text that ends at column 80 or beyond leaves no column on the row for the cursor, so it is
    // not moved: 10 characters from column 70 end at 80.
    if (end < 80) gotorc(row, end);
}

// Writes n characters and a terminator, so the buffer needs n + 1 bytes; a negative n gives an
// empty string.
char* fillstr(char* buf, char ch, int n) {
    if (n < 0) n = 0;
    std::memset(buf, ch, (size_t)n);
    buf[n] = 0;
    return buf;
}

// The buffer must hold width + 1 bytes. Old margins are stripped first, so centring twice does no
// harm. "AB" in width 7 gets (7 - 2) / 2 = 2 blanks before it and 3 after. Text as wide as the
// field or wider is stripped but not cut.
char* centerstr(char* text, int width) {
    if (width > CENTER_MAX) return text;
    char* start = skipwhite(text);
    std::memmove(text, start, std::strlen(start) + 1);
    trimright(text);
    int len = (int)std::strlen(text);
    if (len == 0 || len > CENTER_MAX || len >= width) return text;
    int margin = (width - len) / 2;
    std::memmove(text + margin, text, (size_t)len + 1);
    std::memset(text, ' ', (size_t)margin);
    fillstr(text + margin + len, ' ', width - margin - len);
    return text;
}

char* rightstr(char* text, int width) {
    int len = (int)std::strlen(text);
    if (len >= width) return text;
    // The text moves, terminator included, before the blanks overwrite its old place; the two
    // ranges may overlap. The buffer needs width + 1 bytes.
    std::memmove(text + (width - len), text, (size_t)len + 1);
    std::memset(text, ' ', (size_t)(width - len));
    return text;
}

int strfind(const char* text, const char* pattern, bool exact) {
    size_t n = std::strlen(pattern);
    for (size_t i = 0; text[i]; i++) {
        size_t k = 0;
        while (k < n && text[i + k] &&
               (exact ? text[i + k] == pattern[k]
                      : upcase((unsigned char)text[i + k]) == upcase((unsigned char)pattern[k])))
            k++;
        if (k == n) return (int)i;
    }
    // An empty pattern is found at 0 even in an empty text, which the loop never enters.
    return n == 0 ? 0 : NOT_FOUND;
}

// Counts from 1: the second ',' of "a,b,c" is at index 3. An n of 0 or less never counts down to
// 0, so nothing is found.
int nthchr(const char* text, char ch, int n) {
    for (int i = 0; text[i]; i++)
        if (text[i] == ch && --n == 0) return i;
    return NOT_FOUND;
}

uint16_t bitmask(int n) { return n >= 0 && n <= 15 ? uint16_t(1u << n) : 0; }

char* blankctl(char* text) {
    for (char* p = text; *p; p++)
        if (*p == '\t' || *p == '\n' || *p == '\r') *p = ' ';
    trimright(text);
    return text;
}

char* addslash(char* path, size_t size) {
    size_t n = std::strlen(path);
    // Needs room for the backslash and the terminator: a 3-character path takes a buffer of 5. An
    // empty path stays empty.
    if (n > 0 && path[n - 1] != '\\' && n + 1 < size) {
        path[n] = '\\';
        path[n + 1] = 0;
    }
    return path;
}

void cursoron() { cursorshape(0, 7); }
void cursoroff() { cursorshape(15, 0); }

long filesize(const char* path) {
    long size = -1;
    // An empty file gives 0, distinct from the -1 of a failure.
    return dos_filesize(path, &size) == DOS_OK ? size : -1;
}

long freespace(int letter) { return diskfree(letter); }

// Several DOS errors share one text, and an unlisted code gets the last one. The texts are
// constants, not to be changed or freed.
const char* syserr_text(int doserr) {
    switch (doserr) {
        case DOS_OK:
            return "Error 0";
        case DOSERR_FILE_NOT_FOUND:
        case DOSERR_PATH_NOT_FOUND:
            return "No such file or directory";
        case DOSERR_TOO_MANY_OPEN:
            return "Too many open files";
        case DOSERR_ACCESS_DENIED:
        case DOSERR_SHARING:
        case DOSERR_LOCK:
            return "Permission denied";
        case DOSERR_INVALID_HANDLE:
            return "Bad file number";
        case DOSERR_NO_MEMORY:
            return "Not enough memory";
        case DOSERR_INVALID_DRIVE:
            return "No such device";
        case DOSERR_DISK_FULL:
            return "No space left on device";
        case DOSERR_WRITE_PROTECT:
        case DOSERR_NOT_READY:
        case DOSERR_OUT_OF_PAPER:
        case DOSERR_WRITE_FAULT:
        case DOSERR_READ_FAULT:
        case DOSERR_GENERAL_FAILURE:
            return "Input/output error";
        default:
            return "Invalid argument";
    }
}
