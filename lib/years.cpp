// Typed years (see years.h).
#include "lib/years.h"

#include <cstdio>
#include <cstring>

#include "lib/state.h"
#include "lib/strings.h"
#include "platform/clock.h"

int this_year() {
    DosDate d{};
    clock_date(&d);
    return d.year;
}

void year_text(const char* typed, int year, char* out, int size) {
    // A private copy, because trimright cuts in place and typed is const.
    char t[WORK_BUF_SIZE + 1];
    std::snprintf(t, sizeof t, "%s", skipwhite(typed));
    trimright(t);
    int n = (int)std::strlen(t);
    bool digits = n > 0 && (int)std::strspn(t, "0123456789") == n;
    if (digits && n <= 2) {
        int yy = (t[0] - '0') * (n == 2 ? 10 : 1) + (n == 2 ? t[1] - '0' : 0);
        int century = year - year % 100;
        int full = century + yy;
        // A year still to come moves back a century: with year 2025, "98" first becomes 2098, then
        // 1998, while "25" stays 2025.
        if (full > year) full -= 100;
        std::snprintf(out, (size_t)size, "%d", full);
        return;
    }
    std::snprintf(out, (size_t)size, "%s", t);
}
