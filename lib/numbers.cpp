// Reading typed numbers (parsenum) and writing numbers into fields of a
// given width (fmtnum).  Every number on screen and on paper passes through
// here: the field editor, the rules, the market grid, the calculator and
// the print formatter.  The style flags in num_style carry the way the user
// typed a number (an explicit sign, the thousands "K", text after it) over
// to the next fmtnum, which honours them once and clears them.
#include "lib/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/block.h"
#include "lib/logon.h"
#include "lib/strings.h"

NumberStyle num_style = {};

namespace {

constexpr int ZERO_CLASSES = 4;
constexpr int MAX_DECIMALS = 8;  // decimal codes 1..8; 9..15 are rounding scales

// A formatted number before padding: any finite double in fixed notation
// with 8 decimals (at most 309 digits, point, 8 decimals), a sign and a "K"
// fit with room to spare.
constexpr int CORE_SIZE = 400;

// Fraction digits beyond this scale are far below a double's precision;
// dropping them keeps v / scale from turning into inf / inf.
constexpr double FRACTION_SCALE_MAX = 1e300;

bool admissible(char c) {
    return isnum(c) || c == '+' || c == '-' || c == ' ' || c == '.' || c == 'K' || c == 'k';
}

void clear_style() {
    num_style.num_sign = 0;
    num_style.num_k = 0;
    num_style.num_trail = 0;
}

// `width` stars; returns true, the "had to fill with stars" answer that the
// retries pass back to the attempt that started them.
bool stars(char* out, int width) {
    std::memset(out, '*', (size_t)width);
    out[width] = 0;
    return true;
}

// One formatting attempt (fmtnum without the final clearing of the flags,
// so that the retries it starts still see them).  Returns true when the
// result is stars.
bool format(double value, char* out, int width, uint8_t fmt, uint8_t type) {
    // Nothing sensible fits for these; they only come from broken arithmetic.
    if (!std::isfinite(value)) return stars(out, width);

    int w = num_style.num_trail ? 0 : width;
    int d = fmt >> 4;
    int dec = d;

    // A rounding scale: work in units of 10^(d-8).  In the thousands form
    // the "K" already stands for three of those powers of ten.
    if (d > MAX_DECIMALS) {
        if (num_style.num_k) d = d >= 11 ? d - 3 : 0;
        for (int i = MAX_DECIMALS; i < d; i++) value /= 10;
        dec = 0;
    }

    // The text before fitting is `pad` blanks followed by `core`.  Padding
    // is added by hand rather than by "%*", so that no width can make the
    // local text overflow.
    char core[CORE_SIZE];
    int n;
    int pad_to = w;
    if (value == 0) {
        char zero[ZERO_TEXT_MAX + 1];
        zerotext(type >> 4, false, zero);
        if (std::strcmp(zero, "0") == 0) {
            // A zero is written unsigned: -0.0 (a lone "-", a negative value
            // rounded away) must not show as "-0.00".
            n = std::snprintf(core, sizeof core, "%.*f", dec, 0.0);
        } else {
            n = std::snprintf(core, sizeof core, "%s", skipwhite(zero));
            if (n == 0) pad_to = 0;  // an empty zero text shows nothing at all
        }
    } else {
        bool sign = num_style.num_sign != 0;
        if (num_style.num_k)
            n = std::snprintf(core, sizeof core, sign ? "%+.0fK" : "%.0fK", value / 1000);
        else
            n = std::snprintf(core, sizeof core, sign ? "%+.*f" : "%.*f", dec, value);
    }
    if (n < 0 || n >= (int)sizeof core) return stars(out, width);

    if (value != 0 && d > MAX_DECIMALS) {
        // Read the rounded units back (this sets the flags from the text)
        // and scale them up again; the plain attempt does the fitting.
        double units = parsenum(core, width);
        for (int i = MAX_DECIMALS; i < d; i++) units *= 10;
        return format(units, out, width, 0, type);
    }

    int pad = pad_to > n ? pad_to - n : 0;
    if (n + pad <= width) {
        std::memset(out, ' ', (size_t)pad);
        std::memcpy(out + pad, core, (size_t)n + 1);
        return false;
    }
    // Too long; then the text is `core` alone (padding never exceeds width).
    if (d >= 1 && d <= MAX_DECIMALS) {
        if (format(value, out, width, (uint8_t)((d - 1) << 4), type)) return stars(out, width);
        return false;
    }
    if (!num_style.num_k && (value > 999 || value < -999)) {
        num_style.num_k = 1;
        if (format(value, out, width, fmt, type)) return stars(out, width);
        return false;
    }
    if (num_style.num_sign && n == width + 1 && core[0] == '+') {
        std::memcpy(out, core + 1, (size_t)n);
        return false;
    }
    return stars(out, width);
}

}  // namespace

void zerotext(int cls, bool printed, char* out) {
    if (!logon_block || cls < 0 || cls >= ZERO_CLASSES) {
        std::strcpy(out, "0");
        return;
    }
    const uint8_t* src =
        logon_block + BLK_ZERO_TEXT + cls * ZERO_TEXT_SIZE + (printed ? ZERO_TEXT_PRINT : 0);
    int n = 0;
    while (n < ZERO_TEXT_MAX && src[n]) {
        out[n] = (char)src[n];
        n++;
    }
    out[n] = 0;
}

double parsenum(const char* text, int length) {
    clear_style();
    num_style.num_valid = 1;
    for (const char* q = text; *q; q++) {
        if (!admissible(*q)) {
            num_style.num_valid = 0;
            break;
        }
    }

    // The number starts at the first digit or sign; a point just before
    // that digit belongs to it (".5").
    const char* p = text;
    while (*p && !isnum(*p) && *p != '+' && *p != '-') p++;
    if (p > text && p[-1] == '.') p--;

    double sign = 1;
    if (*p == '+' || *p == '-') {
        if (*p == '-') sign = -1;
        num_style.num_sign = 1;
        p++;
    }
    double v = 0;
    while (isnum(*p)) v = v * 10 + (*p++ - '0');
    if (*p == '.') p++;
    double scale = 1;
    for (; isnum(*p); p++) {
        if (scale < FRACTION_SCALE_MAX) {
            v = v * 10 + (*p - '0');
            scale *= 10;
        }
    }
    if (*p == 'k' || *p == 'K') {
        p++;
        num_style.num_k = 1;
        sign *= 1000;
    }

    // Only the field's own characters count as trailing text: whatever lies
    // at or beyond `length` is not looked at here.
    long pos = p - text;
    while (pos < length && text[pos] == ' ') pos++;
    if (pos < length && text[pos]) {
        num_style.num_trail = 1;
        num_style.num_valid = 0;
    }

    // A lone sign reads as plain zero, never as -0.
    if (v == 0) return 0;
    return sign * v / scale;
}

void fmtnum(double value, char* out, int width, uint8_t fmt, uint8_t type) {
    format(value, out, width < 0 ? 0 : width, fmt, type);
    clear_style();
}
