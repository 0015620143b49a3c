// Character and string routines shared by both programs: the character
// classes work on plain byte values (no locale), so that screens, files and
// print output read the same on every machine.
#include "lib/strings.h"

#include <cstring>

unsigned textlen(const char* text) {
    return (unsigned)std::strlen(text);
}

void farcopy(char* dest, const char* text) {
    std::strcpy(dest, text);
}

int upcase(int ch) {
    return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
}

int lowcase(int ch) {
    return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch;
}

int isprintable(int ch) {
    return ch >= 32 && ch <= 126;
}

int isletter(int ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

int isnum(int ch) {
    return ch >= '0' && ch <= '9';
}

int isasc(int ch) {
    return ch >= 0 && ch <= 127;
}

char* skipwhite(const char* text) {
    // A carriage return is kept: the text editor and the script readers
    // treat it as the end of a line, not as white space.
    while (*text == ' ' || *text == '\t' || *text == '\n') text++;
    return const_cast<char*>(text);
}

void trimright(char* text) {
    size_t n = std::strlen(text);
    while (n > 0) {
        char c = text[n - 1];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        n--;
    }
    text[n] = 0;
}

char* cutext(char* text) {
    // The first "." anywhere in the text, directories included: side-file
    // names have always been made this way, so a point in a directory name
    // cuts there too.
    char* dot = std::strchr(text, '.');
    if (dot) *dot = 0;
    return dot;
}

char* cutfileext(char* path) {
    char* name = path;
    for (char* p = path; *p; p++)
        if (*p == '\\' || *p == ':') name = p + 1;
    char* dot = std::strrchr(name, '.');
    if (dot) *dot = 0;
    return dot;
}
