// Page C-1, subject property: age, units and stories, type and design,
// materials, the flood hazard question and the energy-efficient items area.
#include "form/pages.h"

label_def c1_labels[] = {
    PAGE_TITLES("**** SUBJECT PROPERTY ****"),
    {6, 20, LBL("19"), 1},
    {14, 71, LBL("No"), 1},
    {14, 76, LBL("Yes"), 1},
    LABELS_END,
};

// lrow, lcol, label, ftype, frow, fcol, flen, fattr, fsel
field_def c1_fields[] = {
    {6, 2, LBL("Apprx. Yr. Built:"), TEXT, 6, 22, 2, 6, 0},
    {6, 25, LBL("No. Units:"), TEXT, 6, 36, 4, 6, 0},
    {6, 42, LBL("No. Stories:"), TEXT, 6, 55, 23, 6, 0},
    {8, 2, LBL("Type (detached, duplex, semi/det., etc.):"), TEXT, 8, 44, 31, 6, 0},
    {10, 2, LBL("Design (rambler, split level, etc.):"), TEXT, 10, 44, 34, 6, 0},
    {12, 2, LBL("Exterior Wall Material:"), TEXT, 12, 26, 16, 6, 0},
    {12, 44, LBL("Roof Material:"), TEXT, 12, 59, 17, 6, 0},
    {14, 2, LBL("Is property located in a HUD-identified Special Flood Hazard Area:"), CHECK_GROUP,
     14, 69, 1, 6, 1},
    {14, 74, "", CHECK_ITEM, 14, 74, 1, 6, 0},
    {16, 2, LBL("Special Energy-Efficient Items:"), TEXT, 16, 35, 173, 6, 1},
    FIELDS_END,
};

text_geom c1_geoms[2] = {
    {},
    text_area(173, 16, 35, 81, 35, 24, 46),
};
