// Page B-2, neighborhood ratings: three rating groups under the G/A/F/P
// column heads (a rating head may also hold a word typed over its row of
// boxes) and, below the divider, the marketability comments area.
#include "form/pages.h"

label_def b2_labels[] = {
    PAGE_TITLES("**** NEIGHBORHOOD ****"),
    {4, 50, LBL("G"), 1},
    {4, 54, LBL("A"), 1},
    {4, 58, LBL("F"), 1},
    {4, 62, LBL("P"), 1},
    {5, 50, LBL("1"), 1},
    {5, 54, LBL("2"), 1},
    {5, 58, LBL("3"), 1},
    {5, 62, LBL("4"), 1},
    LABELS_END,
};

// lrow, lcol, label, ftype, frow, fcol, flen, fattr, fsel
field_def b2_fields[] = {
    {7, 3, LBL("Property Compatibility:"), RATING_GROUP, 7, 50, 14, 6, 3},
    {7, 54, "", CHECK_ITEM, 7, 54, 1, 6, 0},
    {7, 58, "", CHECK_ITEM, 7, 58, 1, 6, 0},
    {7, 62, "", CHECK_ITEM, 7, 62, 1, 6, 0},
    {8, 3, LBL("General Appearance of Properties:"), RATING_GROUP, 8, 50, 14, 6, 3},
    {8, 54, "", CHECK_ITEM, 8, 54, 1, 6, 0},
    {8, 58, "", CHECK_ITEM, 8, 58, 1, 6, 0},
    {8, 62, "", CHECK_ITEM, 8, 62, 1, 6, 0},
    {9, 3, LBL("Appeal to Market:"), RATING_GROUP, 9, 50, 14, 6, 3},
    {9, 54, "", CHECK_ITEM, 9, 54, 1, 6, 0},
    {9, 58, "", CHECK_ITEM, 9, 58, 1, 6, 0},
    {9, 62, "", CHECK_ITEM, 9, 62, 1, 6, 0},
    {13, 3, LBL("Factors, Favorable Or Unfavorable Affecting Marketability:"), TEXT, 14, 16, 322, 6,
     1},
    FIELDS_END,
};

text_geom b2_geoms[2] = {
    {},
    text_area(322, 14, 16, 46, 46, 16, 46),
};
