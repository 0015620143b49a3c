// Character and string routines shared by both programs.
#pragma once
#include <cstddef>

unsigned textlen(const char* text);
void farcopy(char* dest, const char* text);
int upcase(int ch);
int lowcase(int ch);
int isprintable(int ch);
int isletter(int ch);
int isnum(int ch);
int isasc(int ch);
char* skipwhite(const char* text);
void trimright(char* text);
char* cutext(char* text);
// Cut a path's extension: at the last "." of its file name (after the last
// "\" or ":"); returns the position of the cut, or none.
char* cutfileext(char* path);
