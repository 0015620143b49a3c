// The exchange of the market grid with the comparables program (Alt-C
// import, Alt-E export) and the data-service program (Alt-M).  Both hand
// the report over through the loader; the comparables program can instead
// run as a child of FORMENT, after which the report it wrote is loaded
// again and the page shows the imported values.
#pragma once
#include <cstddef>

// Alt-C or Alt-E in the field editor (the form tag is registered): the
// field to continue at, -1 to leave the page with the key (the page end
// question then asks, and the main loop hands over).
int exchange_comps(int index, int key);
// Alt-M in the field editor (the form tag is registered).
int exchange_data_service(int index);

// The comparables program's DOS command tail for the report `name`: a
// length byte, a blank and the name, " -A" for Alt-E, a carriage return,
// and a NUL, in `out` of `size` bytes (at most 20 are used).  The length byte counts
// everything but itself and the carriage return.  False, and `out` empty,
// when the tail would not fit.
constexpr int COMPS_TAIL_SIZE = 20;
bool comps_tail(const char* name, int key, char* out, size_t size);

// The current page drawn again over whatever covered it (another program,
// a dialog), with the field editor's place on it kept.
void redraw_current_page();
