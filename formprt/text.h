// Small text and screen routines of the print program: cursor placing,
// padding and centring, searching, control characters, paths, and the file
// and disk queries that its screens show.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int NOT_FOUND = -1;

// Write the text straight into video memory and put the cursor at (row, col).
void putcursor(int row, int col, const char* text, int colour);
// putstr, then the cursor just after the text if that column is below 80.
void putafter(int row, int col, const char* text, int colour);
// n copies of the character, terminated (`buf` holds n + 1 bytes).
char* fillstr(char* buf, char ch, int n);
// A width above 100 leaves the text alone.  Otherwise the text is trimmed
// and, when it is not empty and at most 100 characters, centred in `width`
// with blanks (`text` holds at least width + 1 bytes).
char* centerstr(char* text, int width);
// Right-align a text shorter than `width` with leading blanks (`text`
// holds at least width + 1 bytes).
char* rightstr(char* text, int width);
// First occurrence of the pattern; without `exact`, letters match in either case.
int strfind(const char* text, const char* pattern, bool exact);
// Position of the n-th occurrence (from 1) of the character.
int nthchr(const char* text, char ch, int n);
uint16_t bitmask(int n);
// Tabs, line feeds and carriage returns to blanks, then trailing blanks cut.
char* blankctl(char* text);
// Append "\" to a non-empty path that does not end with one (`path` has room).
char* addslash(char* path, size_t size);
void cursoron();
void cursoroff();
// Size of a file from a directory search, -1 when there is none.
long filesize(const char* path);
// Free bytes on a drive, -1 on an error.
long freespace(int letter);
// The C library's text for a DOS error number, as the system's error
// messages show it ("No such file or directory").
const char* syserr_text(int doserr);
