// Page O-1, letter of transmittal: the letter's addressee and closing
// lines, the property description between the dividers, and the firm's
// stationery heading and footing lines.
#include "form/pages.h"

label_def o1_labels[] = {
    PAGE_TITLES("*** LETTER OF TRANSMITTAL ***"),
    {3, 2, LBL("LETTER OF TRANSMITTAL"), 0},
    {16, 2, LBL("STATIONERY HEADING & FOOTING TEXT"), 0},
    LABELS_END,
};

// lrow, lcol, label, ftype, frow, fcol, flen, fattr, fsel
field_def o1_fields[] = {
    {3, 53, LBL("Date:"), TEXT, 3, 59, 18, 6, 0},
    {4, 2, LBL("Attention:"), TEXT, 4, 15, 62, 6, 0},
    {5, 2, LBL("Client Name:"), TEXT, 5, 15, 62, 6, 0},
    {6, 2, LBL("Client Addr:"), TEXT, 6, 15, 62, 6, 0},
    {7, 2, LBL("Client Add2:"), TEXT, 7, 15, 62, 6, 0},
    {8, 2, LBL("Client CSZ:"), TEXT, 8, 15, 62, 6, 0},
    {9, 2, LBL("Salutation:"), TEXT, 9, 15, 62, 6, 0},
    {10, 2, LBL("Closing:"), TEXT, 10, 15, 62, 6, 0},
    {11, 2, LBL("Signature:"), TEXT, 11, 15, 62, 6, 0},
    {12, 2, LBL("Initials:"), TEXT, 12, 15, 62, 6, 0},
    {14, 2, LBL("Property Description (type):"), TEXT, 14, 31, 46, 6, 0},
    {17, 2, LBL("Firm Name:"), TEXT, 17, 15, 62, 6, 0},
    {18, 2, LBL("Firm Type:"), TEXT, 18, 15, 62, 6, 0},
    {19, 2, LBL("Firm Addr:"), TEXT, 19, 15, 62, 6, 0},
    {20, 2, LBL("Firm Add2:"), TEXT, 20, 15, 62, 6, 0},
    {21, 2, LBL("Firm CSZ:"), TEXT, 21, 15, 62, 6, 0},
    {22, 2, LBL("Firm Phone:"), TEXT, 22, 15, 62, 6, 0},
    FIELDS_END,
};

text_geom o1_geoms[1] = {};
