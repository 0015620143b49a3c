// What the page files of the form tables share among themselves: the table
// of every page, the record shapes written in them, and the few values the
// layouts are built from.  page_table.cpp ties the pages together; nothing
// outside form/ includes this header.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "form/page_index.h"
#include "form/tables.h"

// The form's name, on row 0 of every page.
#define FORM_TITLE "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)"
constexpr uint8_t FORM_TITLE_COL = 14;

constexpr int SCREEN_COLS = 80;
constexpr uint8_t ZC1 = 0x10;        // zero class 1 in the high nibble of ftype
constexpr uint8_t VALUE_COLOUR = 6;  // fattr of a field with no colour of its own

// Column at which putcenter would put a text: titles and help lines are
// centred this way.  Worked out from the text itself, so that the print
// program's copy (whose labels are empty) keeps the same positions.
constexpr uint8_t centre_col(std::string_view text) {
    return static_cast<uint8_t>((SCREEN_COLS - static_cast<int>(text.size())) / 2);
}

// A label's text as this build of the tables carries it: LBL for texts
// that are not written out as literals.
constexpr const char* shown(const char* text) {
    (void)text;
    return LBL(text);
}

// Row 0 and row 1 of an ordinary page: the form's name and the page's
// centred title, both in colour 0.
#define PAGE_TITLES(title)                     \
    {0, FORM_TITLE_COL, LBL(FORM_TITLE), 0}, { \
        1, centre_col(title), LBL(title), 0    \
    }

#define LABELS_END \
    { 0, 0, "", LABEL_END }
#define FIELDS_END \
    { 0, 0, "", FT_END, 0, 0, 0, 0, 0, nullptr }

// A field record, for the tables that are built rather than written out.
constexpr field_def make_field(int lrow, int lcol, const char* label, uint8_t ftype, int frow,
                               int fcol, int flen, uint8_t fattr = VALUE_COLOUR, uint8_t fsel = 0) {
    field_def f{};
    f.lrow = static_cast<uint8_t>(lrow);
    f.lcol = static_cast<uint8_t>(lcol);
    f.label = label;
    f.ftype = ftype;
    f.frow = static_cast<uint8_t>(frow);
    f.fcol = static_cast<uint8_t>(fcol);
    f.flen = static_cast<int16_t>(flen);
    f.fattr = fattr;
    f.fsel = fsel;
    return f;
}

// A multi-row text area; cont_row is always row + 1.
constexpr text_geom text_area(uint16_t maxlen, uint8_t row, uint8_t col, uint16_t first_len,
                              uint16_t first_row_len, uint8_t cont_col, uint16_t cont_len,
                              uint16_t pair_len = 92) {
    return {maxlen,   row,      col,     first_len, first_row_len, static_cast<uint8_t>(row + 1),
            cont_col, pair_len, cont_len};
}

// Records of the photo page tables (end marker not counted).
constexpr int PHOTO_FIELDS = 43;

// Every page's label table, field table and text geometries.  Pages D-G
// share grid table 1 and its labels, pages I-K grid table 2 and theirs; the
// geometries of the grid pages are shared the same way.
extern label_def a1_labels[];
extern field_def a1_fields[];
extern text_geom a1_geoms[];

extern label_def b1_labels[];
extern field_def b1_fields[];
extern text_geom b1_geoms[];

extern label_def b2_labels[];
extern field_def b2_fields[];
extern text_geom b2_geoms[];

extern label_def c1_labels[];
extern field_def c1_fields[];
extern text_geom c1_geoms[];

extern label_def c2_labels[];
extern field_def c2_fields[];
extern text_geom c2_geoms[];

constexpr int GRID_LABELS = 40;
extern std::array<label_def, GRID_LABELS + 1> grid1_labels, grid2_labels;
extern std::array<field_def, GRID_FIELDS + 1> grid1_fields;
extern std::array<field_def, GRID_FIELDS + 1> grid2_fields;
extern text_geom grid1_geoms[];
extern text_geom grid2_geoms[];

extern label_def h1_labels[];
extern field_def h1_fields[];
extern text_geom h1_geoms[];

extern label_def l_labels[];
extern field_def l1_fields[], l2_fields[], l3_fields[], l4_fields[], l5_fields[];
extern text_geom l1_geoms[], l2_geoms[], l3_geoms[], l4_geoms[], l5_geoms[];

extern label_def m1_labels[];
extern field_def m1_fields[];
extern text_geom m1_geoms[];

extern label_def o1_labels[];
extern field_def o1_fields[];
extern text_geom o1_geoms[];

extern label_def p_labels[];
extern std::array<field_def, PHOTO_FIELDS + 1> p1_fields, p2_fields, p3_fields;
extern text_geom p1_geoms[], p2_geoms[], p3_geoms[];

extern label_def q1_labels[];
extern field_def q1_fields[];
extern text_geom q1_geoms[];

extern label_def r1_labels[];
extern field_def r1_fields[];
extern text_geom r1_geoms[];
