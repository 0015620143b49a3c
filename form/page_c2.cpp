// Page C-2, subject property ratings: three rating groups under the
// G/A/F/P column heads and, below the divider, the comments area.
#include "form/pages.h"

label_def c2_labels[] = {
    PAGE_TITLES("**** SUBJECT PROPERTY ****"),
    {6, 3, LBL("PROPERTY RATING"), 1},
    {6, 44, LBL("G"), 1},
    {6, 50, LBL("A"), 1},
    {6, 56, LBL("F"), 1},
    {6, 62, LBL("P"), 1},
    {7, 44, LBL("1"), 1},
    {7, 50, LBL("2"), 1},
    {7, 56, LBL("3"), 1},
    {7, 62, LBL("4"), 1},
    LABELS_END,
};

// lrow, lcol, label, ftype, frow, fcol, flen, fattr, fsel
field_def c2_fields[] = {
    {9, 3, LBL("Condition of Exterior:"), RATING_GROUP, 9, 44, 20, 6, 3},
    {9, 50, "", CHECK_ITEM, 9, 50, 1, 6, 0},
    {9, 56, "", CHECK_ITEM, 9, 56, 1, 6, 0},
    {9, 62, "", CHECK_ITEM, 9, 62, 1, 6, 0},
    {10, 3, LBL("Compatibility to Neighborhood:"), RATING_GROUP, 10, 44, 20, 6, 3},
    {10, 50, "", CHECK_ITEM, 10, 50, 1, 6, 0},
    {10, 56, "", CHECK_ITEM, 10, 56, 1, 6, 0},
    {10, 62, "", CHECK_ITEM, 10, 62, 1, 6, 0},
    {11, 3, LBL("Appeal and Marketability:"), RATING_GROUP, 11, 44, 20, 6, 3},
    {11, 50, "", CHECK_ITEM, 11, 50, 1, 6, 0},
    {11, 56, "", CHECK_ITEM, 11, 56, 1, 6, 0},
    {11, 62, "", CHECK_ITEM, 11, 62, 1, 6, 0},
    {14, 6, LBL("Comments:"), TEXT, 14, 16, 247, 6, 1},
    FIELDS_END,
};

text_geom c2_geoms[2] = {
    {},
    text_area(247, 14, 16, 63, 17, 16, 46),
};
