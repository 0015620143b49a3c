// Taking work over from another report on disk (Alt-X): the comparables of
// the market grid, a whole section, or the text of one addendum section.
// The other report is never loaded as a whole: it is opened, positioned at
// the first wanted value (its version's missing fields taken into account)
// and read value by value with the report module's reader.
#pragma once
#include <cstdio>
#include <string>

#include "report/convert.h"

// An open stream on another report and where it stands: the field number
// of the next value in the current numbering, and the conversion list of
// the report's version (its own, apart from the report being edited).
struct OtherReport {
    FILE* f = nullptr;
    ConvNode* conv = nullptr;
    int field_no = 0;
};

// Open another report and position it at field number `n`: true, or false
// when it is no report of this form, of a version that cannot be read, or
// too short (the stream is then closed).
bool openother(const char* path, int n, OtherReport* other);
// Read the next value into `out` (its first `width` characters); a field
// its version lacks reads as the empty text.  0 at the end of the file
// (the stream is then closed), else 1.
int readother(OtherReport* other, char* out, int width);
void closeother(OtherReport* other);

// The dialog's steps.
enum ExtractStep {
    ASK_REPORT,        // "Report Name:"; 1 and the path in extract_path, 0 cancelled
    ASK_COMPARABLE,    // "Comparable Number:"; 0 (the subject) to 6, -1 cancelled
    ASK_ADJUSTMENTS,   // "Extract Adjustments (y/n):"; 1, 0, -1 cancelled
    ASK_INSERT_MODE,   // "Insert/Append/Replace (I/A/R):"; 0, 1, 2, -1 cancelled
    ASK_ADDENDUM,      // "Extract Addendum with Section (Y/N):"; 1 or 0
    SHOW_BAD_REPORT,   // "Error...Incompatible or Bad Report!" and a key; 0
};
int askstep(int step);
// The other report's path the report step took.
extern char extract_path[];

// Alt-X on a market grid page: all comparables (from the subject column)
// or one comparable (from a comparable column), with or without the
// adjustments.
void extractcomps();
// Alt-X elsewhere: the current section, with its addendum on the
// appraiser's word.
void extractsection();
// The text of one addendum section taken over from another report's
// addendum file (the page editor's Alt-X): inserted before the section's
// lines, appended after them, or in their place.
void extractaddendum(int section);
// The addendum file of another report: where addendum files live (addpath,
// defpath for the DEFAULTS report), else beside the report; "" when it has
// none.
std::string other_addendum_path(const char* report);
// Alt-X in the field editor: the one of the two that fits the page.
// Returns the field to continue at.
int extract_key(int index);
