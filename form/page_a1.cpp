// Page A-1, borrower and subject: the file and loan data at the top, the
// property type boxes, the address block, and below it the room counts and
// improvements that the rules copy and carry into the market grid.
#include "form/pages.h"

label_def a1_labels[] = {
    PAGE_TITLES("**** BORROWER/SUBJECT ****"),
    {7, 17, LBL("SF"), 1},
    {7, 24, LBL("PUD"), 1},
    {7, 32, LBL("CONDO"), 1},
    {7, 42, LBL("2-4 Units"), 1},
    {14, 43, LBL("$"), 1},
    {14, 75, LBL("Mos."), 1},
    {15, 30, LBL("$"), 1},
    {18, 50, LBL("Yes"), 1},
    {18, 57, LBL("No"), 1},
    {21, 11, LBL("Sq. Ft."), 1},
    {21, 58, LBL("Yes"), 1},
    {21, 65, LBL("No"), 1},
    LABELS_END,
};

// lrow, lcol, label, ftype, frow, fcol, flen, fattr, fsel
field_def a1_fields[] = {
    {4, 3, LBL("File Number:"), TEXT, 4, 17, 15, 6, 0},
    {5, 3, LBL("Census Tract:"), TEXT, 5, 17, 12, 6, 0},
    {5, 46, LBL("Map Ref.:"), TEXT, 5, 56, 15, 6, 0},
    {7, 3, LBL("Check One:"), CHECK_GROUP, 7, 15, 1, 6, 3},
    {7, 22, "", CHECK_ITEM, 7, 22, 1, 6, 0},
    {7, 30, "", CHECK_ITEM, 7, 30, 1, 6, 0},
    {7, 40, "", CHECK_ITEM, 7, 40, 1, 6, 0},
    {9, 3, LBL("Borrower:"), TEXT, 9, 21, 51, 6, 0},
    {10, 3, LBL("Property Address:"), TEXT, 10, 21, 48, 6, 0},
    {11, 3, LBL("City:"), TEXT, 11, 10, 37, 6, 0},
    {11, 48, LBL("County:"), TEXT, 11, 56, 13, 6, 0},
    {12, 3, LBL("State:"), TEXT, 12, 10, 11, 6, 0},
    {12, 46, LBL("Zip Code:"), TEXT, 12, 56, 21, 6, 0},
    {14, 3, LBL("Phone No.:"), TEXT, 14, 14, 15, 6, 0},
    {14, 32, LBL("Loan Amt.:"), NUMBER, 14, 44, 10, 6, 0},
    {14, 58, LBL("Term:"), TEXT, 14, 64, 10, 6, 0},
    {15, 3, LBL("Owner's Estimate of Value:"), NUMBER, 15, 31, 25, 6, 0},
    {17, 3, LBL("No. Rooms"), TEXT, 18, 3, 12, 6, 0},
    {17, 18, LBL("No. Bedrooms"), TEXT, 18, 18, 12, 6, 0},
    {17, 33, LBL("No. Baths"), TEXT, 18, 33, 12, 6, 0},
    {17, 48, LBL("Fam. rm./den"), CHECK_GROUP, 18, 48, 1, 6, 1},
    {18, 55, "", CHECK_ITEM, 18, 55, 1, 6, 0},
    {20, 3, LBL("Gross Living Area"), NUMBER, 21, 3, 7, 6, 0},
    {20, 22, LBL("Garage/Carport"), TEXT, 21, 22, 10, 6, 0},
    {20, 38, LBL("Porches, etc."), TEXT, 21, 38, 10, 6, 0},
    {20, 56, LBL("Central Air"), CHECK_GROUP, 21, 56, 1, 6, 1},
    {21, 63, "", CHECK_ITEM, 21, 63, 1, 6, 0},
    FIELDS_END,
};

text_geom a1_geoms[1] = {};
