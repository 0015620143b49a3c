// A check of the addendum's line pool: every section's chain is walked
// (links both ways, no line in two places, no cycle, texts within a line)
// and every line outside the chains must be free and counted as free.
// Returns "" when all is well, else what is wrong.  The page editor's
// tests run it each time the editor waits for a key; the fuzz target of
// the addendum reader after every load.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "forment/addendum.h"

inline std::string check_line_pool() {
    if (!adm.line_pool) return "no pool";
    std::vector<int> owner(ADD_LINES, -1);
    for (int s = 0; s < ADD_SECTIONS; s++) {
        int prev = -1;
        for (int n = adm.section_head[s]; n >= 0; n = line_at(n).next) {
            std::string at = "section " + std::to_string(s) + " line " + std::to_string(n);
            if (n >= ADD_LINES) return at + ": index out of the pool";
            if (owner[n] == s) return at + ": the chain runs in a circle";
            if (owner[n] >= 0) return at + ": also in section " + std::to_string(owner[n]);
            owner[n] = s;
            const textline& t = line_at(n);
            if (t.prev != prev) return at + ": prev is " + std::to_string(t.prev);
            if (!t.in_use) return at + ": in a chain but not taken";
            if (strnlen(t.text, LINE_TEXT_SIZE) > LINE_TEXT_MAX) return at + ": text too long";
            prev = n;
        }
    }
    int free_count = 0;
    for (int n = 0; n < ADD_LINES; n++) {
        if (owner[n] >= 0) continue;
        const textline& t = line_at(n);
        if (t.in_use) return "line " + std::to_string(n) + " is taken but in no section (leaked)";
        if (t.prev != -1 || t.next != -1 || t.text[0] || t.flags || t.reserved)
            return "free line " + std::to_string(n) + " is not clean";
        free_count++;
    }
    if (free_count != adm.free_lines)
        return "free_lines is " + std::to_string(adm.free_lines) + ", " + std::to_string(free_count) +
               " lines are free";
    return "";
}
