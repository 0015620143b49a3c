// Reading typed numbers and writing numbers into fields of a given width.
// parsenum sets the one-shot style flags that the next fmtnum honours.
#pragma once
#include <cstdint>

struct NumberStyle {
    uint8_t num_sign;    // explicit sign: positive numbers get "+"
    uint8_t num_k;       // thousands form: value / 1000, no decimals, "K"
    uint8_t num_trail;   // unaligned: formatted with field width 0
    uint8_t num_valid;   // last parsenum read a clean number
};
extern NumberStyle num_style;

double parsenum(const char* text, int length);
// `out` holds at least width + 1 bytes.  `fmt`: the field's number-format
// byte (high nibble the decimal code); `type`: its type byte (high nibble
// the zero-display class).
void fmtnum(double value, char* out, int width, uint8_t fmt, uint8_t type);

// Longest zero text: 8 bytes in the block, not always NUL-terminated.
constexpr int ZERO_TEXT_MAX = 8;
// The zero text of zero-display class `cls` (the high nibble of a field's
// type byte): the shown text (block bytes 0..7) or, with `printed`, the
// printed one (bytes 8..15), copied and terminated into `out` (at least
// ZERO_TEXT_MAX + 1 bytes).  Classes outside 0..3, or no logon block, give
// "0" (the number itself is shown).
void zerotext(int cls, bool printed, char* out);
