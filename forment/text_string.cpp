// The edit string's primitives: inserting, overtyping and deleting
// characters in a WORK_BUF_SIZE buffer with the typing limits (nothing typed
// at index 998 or later; a string of more than 997 characters gives up its
// last character to make room), and the date that Alt-T inserts.  Every
// index is checked, so no caller can make them write outside the buffer.
#include <cstdio>
#include <cstring>

#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "platform/clock.h"

namespace {

// Length of a text held in a WORK_BUF_SIZE buffer; a text without its NUL
// inside the buffer is cut at the buffer's last byte.
int text_length(char* text) {
    int n = (int)strnlen(text, WORK_BUF_SIZE);
    if (n >= WORK_BUF_SIZE) {
        n = WORK_BUF_SIZE - 1;
        text[n] = 0;
    }
    return n;
}

}  // namespace

bool insert_char(char c, char* text, int at) {
    int n = text_length(text);
    if (at < 0 || at >= EDIT_LIMIT || at > n) return false;
    if (n > EDIT_LIMIT - 1) text[--n] = 0;  // drop the last character
    if (at > n) return false;
    std::memmove(text + at + 1, text + at, n - at + 1);
    text[at] = c;
    return true;
}

bool put_char(char c, char* text, int at) {
    int n = text_length(text);
    if (at < 0 || at >= EDIT_LIMIT || at > n) return false;
    if (at == n) text[at + 1] = 0;
    text[at] = c;
    return true;
}

bool delete_at(char* text, int at) {
    int n = text_length(text);
    if (at < 0 || at >= n) return false;
    std::memmove(text + at, text + at + 1, n - at);
    return true;
}

bool delete_before(char* text, int at) {
    return at > 0 && delete_at(text, at - 1);
}

void delete_blanks(char* text, int at) {
    int n = text_length(text);
    if (at < 0 || at >= n) return;
    int end = at;
    while (end < n && text[end] == ' ') end++;
    std::memmove(text + at, text + end, n - end + 1);
}

void delete_word_rest(char* text, int at) {
    int n = text_length(text);
    if (at < 0 || at >= n) return;
    int end = at;
    while (end < n && text[end] != ' ') end++;
    std::memmove(text + at, text + end, n - end + 1);
    delete_blanks(text, at);
}

int insert_string(char* text, int at, const char* s) {
    for (; s && *s; s++) {
        if (!insert_char(*s, text, at)) break;
        at++;
    }
    return at;
}

int insert_date(char* text, int at) {
    DosDate d;
    clock_date(&d);
    char year[16], date[32];
    std::snprintf(year, sizeof year, "%04d", d.year % 10000);
    std::snprintf(date, sizeof date, "%2d/%2d/%2s", d.month, d.day, year + 2);
    int end = insert_string(text, at, date);
    if (end - at < (int)std::strlen(date)) beep();
    return end;
}
