// What the pieces of the field editor (page drawing, check fields, the page
// question, the field loop) ask of a field: its kind, its value, its group
// and its text area, and blanking a stretch of a row.  Private to those
// pieces.
#pragma once
#include <cstdio>

#include "form/tables.h"
#include "forment/field_editor.h"
#include "forment/navigation.h"
#include "lib/screen.h"

namespace field_parts {

inline void blank(int row, int col, int n, int colour) {
    static const char BLANKS[] =
        "                                                                                ";
    if (n > 0) putstrn(row, col, BLANKS, colour, n);
}

inline int type_of(const field_def& f) { return field_type(f.ftype); }
inline bool is_check_type(int t) {
    return t == HOT_BOX || t == CHECK_GROUP || t == RATING_GROUP || t == CHOICE_GROUP;
}
inline bool is_head(int t) { return t == CHECK_GROUP || t == RATING_GROUP || t == CHOICE_GROUP; }
inline bool on_grid_page() { return is_grid_page(nav.cur_page); }
inline bool is_printable_key(int k) { return k >= 32 && k <= 126; }
inline const char* value_of(const field_def& f) { return f.fval ? f.fval : ""; }

// Store a value, cut to the field's width.
inline void store(field_def& f, const char* text) {
    if (!f.fval) return;
    std::snprintf(f.fval, (size_t)f.flen + 1, "%s", text);
}

// One past the last stop field of a table of n fields.
inline int16_t stop_end(const field_def* fields, int n) {
    while (n > 0 && !is_stop_type(fields[n - 1].ftype)) n--;
    return (int16_t)n;
}

// Members of a group: the head and the CHECK_ITEM records that follow it
// (0 for a single box).
inline int group_size_of(const field_def* fields, int a) {
    if (type_of(fields[a]) == HOT_BOX) return 0;
    int n = 1;
    while (fields[a + n].ftype != FT_END && type_of(fields[a + n]) == CHECK_ITEM) n++;
    return n;
}

// The text area of a one-row field: its whole width at its value's place.
inline text_geom one_row_geom(const field_def& f) {
    text_geom g{};
    g.maxlen = g.first_len = g.first_row_len = (uint16_t)f.flen;
    g.row = f.frow;
    g.col = f.fcol;
    g.cont_row = (uint8_t)(f.frow + 1);
    g.cont_col = f.fcol;
    return g;
}

// The text area of a text-like field: its page's geometry when it selects
// one, else its one row.  Worked out each time rather than written into the
// page's tables, which pages and both programs share.
inline text_geom text_area_of(const field_def& f, const text_geom* geoms) {
    return f.fsel == 0 ? one_row_geom(f) : geoms[f.fsel];
}

}  // namespace field_parts
