// The terminal description from the terminfo database (ncurses' tinfo),
// kept apart because its header defines macros that clash with ordinary
// names.  Used for the terminal's own key strings and screen modes.
#pragma once
#include <string>

// Load the description of terminal type `term` (for the terminal on `fd`).
// false when there is none; ti_str then finds nothing.
bool ti_load(const char* term, int fd);
// A string capability ("kf1", "smcup", ...); "" when absent.
std::string ti_str(const char* cap);
// A boolean capability ("bce", ...); false when absent.
bool ti_flag(const char* cap);
