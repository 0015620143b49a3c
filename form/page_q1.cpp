// Page Q-1, market grid options: the GLA adjustment factor, the rounding
// of automatic adjustments and whether net adjustment percentages are
// printed.  The other fields of the table are stored but never shown.
#include "form/pages.h"

label_def q1_labels[] = {
    PAGE_TITLES("*** PAGE LAYOUT ***"),
    {4, 2, LBL("Market Grid Options"), 1},
    {6, 44, LBL("$"), 1},
    {6, 51, LBL("/SF"), 1},
    {23, 30, LBL("F1 to Return to Menu"), 1},
    LABELS_END,
};

#define Q1_HIDDEN \
    { 0, 0, "", HIDDEN, 0, 0, 1, 6, 0, nullptr }

// lrow, lcol, label, ftype, frow, fcol, flen, fattr, fsel
// clang-format off
field_def q1_fields[] = {
    Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN,    // fields 1-3
    {6, 4, LBL("GLA Adjustment Factor:"), NUMBER, 6, 45, 6, 0x26, 0},
    {8, 4, LBL("Auto Adjustment Rounding:"), NUMBER, 8, 45, 6, 0x06, 0},
    {10, 4, LBL("Print Net Adjustment Percentages (y/n):"), HOT_BOX, 10, 45, 1, 6, 0},
    Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN,    // fields 7-11
    Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN,    // fields 12-16
    Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN,    // fields 17-21
    Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN, Q1_HIDDEN,               // fields 22-25
    FIELDS_END,
};
// clang-format on

text_geom q1_geoms[1] = {};
