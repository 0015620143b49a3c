// Page H-1, reconciliation: the general comments area above the divider;
// below it the estimated value and its date, who completed the report,
// the certification area, the date and the report status.
#include "form/pages.h"

label_def h1_labels[] = {
    PAGE_TITLES("**** RECONCILIATION ****"),
    {13, 26, LBL("$"), 1},
    {14, 51, LBL("19"), 1},
    {20, 36, LBL("19"), 1},
    {22, 2, LBL("Report Status:"), 1},
    LABELS_END,
};

// Fields whose label names the same thing share the label: the year
// parts are labelled by the "as of" and "Date:" before them.
// lrow, lcol, label, ftype, frow, fcol, flen, fattr, fsel
field_def h1_fields[] = {
    {4, 2, LBL("General Comments:"), TEXT, 4, 20, 269, 6, 1},
    {13, 2, LBL("Estimated Market Value:"), NUMBER, 13, 27, 16, 6, 0},
    {14, 20, LBL("as of"), TEXT, 14, 26, 24, 6, 0},
    {14, 20, LBL("as of"), TEXT, 14, 53, 6, 6, 0},
    {16, 2, LBL("Completed By:"), TEXT, 16, 17, 59, 6, 0},
    {17, 2, LBL("Title:"), TEXT, 17, 17, 25, 6, 0},
    {18, 2, LBL("Certification:"), TEXT, 18, 17, 80, 6, 2},
    {20, 11, LBL("Date:"), TEXT, 20, 17, 18, 6, 0},
    {20, 11, LBL("Date:"), TEXT, 20, 38, 6, 6, 0},
    {22, 18, LBL("Completed:"), TEXT, 22, 29, 8, 6, 0},
    {22, 39, LBL("Reviewed:"), TEXT, 22, 49, 8, 6, 0},
    {22, 59, LBL("User:"), TEXT, 22, 65, 8, 6, 0},
    {0, 0, "", HIDDEN, 0, 0, 18, 6, 0},
    FIELDS_END,
};

text_geom h1_geoms[3] = {
    {},
    text_area(269, 4, 20, 85, 39, 20, 46),
    text_area(80, 18, 17, 80, 40, 17, 40, 80),
};
