// Print formats: what a field's stored text becomes on paper, by the code
// of its print-map entry.  Number fields always pass through formats 13 and
// 12 first (their zero form, then thousands separators, right-justified).
//
//   0  as stored            10 centred          11 X becomes the check mark
//   12 thousands separators, right-justified    13 the printed zero text
//   14 a percent sign after a number            15 a dollar sign before it
//   16 leading blanks cut   17 right-justified  18 "a" becomes Area, centred
//   19 as 12, left-aligned
//   51-53, 56-58  the sign boxes of comparable 1-3 on page rows 71 and 32
//   54 the text, ", " and the next entry's field   55 nothing
//   59 "Net:  " and the net adjustment percentage, when the grid options
//      ask for it
//   any other code prints nothing.
#pragma once
#include <string>

// The longest formatted text.
constexpr int FORMAT_MAX = 103;

// The text as format `code` makes it for entry `entry` of page `page`'s map.
std::string print_format(const std::string& text, int code, int page, int entry);
// The formats tied to places of the 704 form (51 to 59); other codes give
// `so_far` back.
std::string formatit(const std::string& text, int code, int page, int entry, int width,
                     const std::string& so_far);

// The zero text of a field's zero class as it is compared and printed: "0"
// written with the field's decimal places, or the stored text, with its
// leading blanks cut.  `printed` takes the printed text, else the shown one.
std::string zero_form(int cls, int decimals, bool printed);
// Thousands separators in a number that fits `width`; false (the text left
// as it is) when it is no number or cannot be shown in the width.
bool thousands(std::string* text, int width, unsigned char fattr, unsigned char ftype);
// A text is a number as the form reads them (digits, a point, a sign, K).
bool valid_number(const std::string& text);
