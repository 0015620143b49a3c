// Terminfo look-ups through ncurses' tinfo library (see terminfo.h).
#include "platform/terminfo.h"

#include <curses.h>   // before term.h, which needs its types
#include <term.h>

namespace {
struct TerminfoState {
    bool loaded = false;
};
TerminfoState ti;
}  // namespace

bool ti_load(const char* term, int fd) {
    if (ti.loaded) return true;
    int err = 0;
    // With an error pointer setupterm reports instead of printing and exiting.
    ti.loaded = term && *term && setupterm(term, fd, &err) == OK;
    return ti.loaded;
}

std::string ti_str(const char* cap) {
    if (!ti.loaded) return "";
    const char* s = tigetstr(cap);
    if (!s || s == (const char*)-1) return "";
    return s;
}

bool ti_flag(const char* cap) { return ti.loaded && tigetflag(cap) > 0; }
