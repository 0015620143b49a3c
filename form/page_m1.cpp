// Page M-1, invoice: invoice and client references, five detail lines
// with their amounts, the total, tax, payment and amount due (computed by
// the invoice rules), and the terms and remarks.  Money is kept with two
// decimals, the tax rate with three.
#include "form/pages.h"

label_def m1_labels[] = {
    PAGE_TITLES("*** Invoice ***"),
    {16, 50, LBL("%"), 1},
    {17, 39, LBL("Amount Due:"), 1},
    LABELS_END,
};

// Stored lines that the form-entry screens never show.
#define M1_HIDDEN \
    { 0, 0, "", HIDDEN, 0, 0, 80, 8, 0, nullptr }

// The detail lines share their column heads as labels, and the tax rate
// and amount share "Tax @".
// lrow, lcol, label, ftype, frow, fcol, flen, fattr, fsel
field_def m1_fields[] = {
    {2, 2, LBL("Invoice Date:"), TEXT, 2, 16, 18, 6, 0},
    {2, 41, LBL("Invoice #:"), TEXT, 2, 52, 12, 6, 0},
    {3, 2, LBL("Order Date:"), TEXT, 3, 16, 18, 6, 0},
    {4, 2, LBL("Client Reference or Case Number:"), TEXT, 4, 35, 25, 6, 0},
    {5, 2, LBL("Client Purchase Order Number:"), TEXT, 5, 35, 25, 6, 0},
    {6, 2, LBL("Report Desc.:"), TEXT, 6, 16, 44, 6, 0},
    {8, 2, LBL("Detail item description"), TEXT, 9, 2, 45, 6, 0},
    {8, 52, LBL("Amount"), NUMBER, 9, 52, 10, 0x26, 0},
    {8, 2, LBL("Detail item description"), TEXT, 10, 2, 45, 6, 0},
    {8, 52, LBL("Amount"), NUMBER, 10, 52, 10, 0x26, 0},
    {8, 2, LBL("Detail item description"), TEXT, 11, 2, 45, 6, 0},
    {8, 52, LBL("Amount"), NUMBER, 11, 52, 10, 0x26, 0},
    {8, 2, LBL("Detail item description"), TEXT, 12, 2, 45, 6, 0},
    {8, 52, LBL("Amount"), NUMBER, 12, 52, 10, 0x26, 0},
    {8, 2, LBL("Detail item description"), TEXT, 13, 2, 45, 6, 0},
    {8, 52, LBL("Amount"), NUMBER, 13, 52, 10, 0x26, 0},
    {15, 37, LBL("Invoice Total:"), NUMBER, 15, 52, 10, 0x26, 0},
    {16, 39, LBL("Tax @"), TEXT, 16, 45, 5, 0x36, 0},
    {16, 39, LBL("Tax @"), NUMBER, 16, 52, 10, 0x28, 0},
    {17, 2, LBL("Less Amount Paid:"), NUMBER, 17, 20, 10, 0x26, 0},
    {17, 52, "", CALC, 17, 52, 10, 0x28, 0},
    {18, 2, LBL("Federal ID:"), TEXT, 18, 14, 20, 6, 0},
    {19, 2, LBL("Terms:"), TEXT, 19, 14, 64, 6, 0},
    {20, 2, LBL("Remark 1:"), TEXT, 20, 14, 64, 6, 0},
    {21, 2, LBL("Remark 2:"), TEXT, 21, 14, 64, 6, 0},
    {22, 2, LBL("Borrower:"), TEXT, 22, 14, 64, 6, 0},
    // clang-format off
    M1_HIDDEN, M1_HIDDEN, M1_HIDDEN, M1_HIDDEN, M1_HIDDEN,    // fields 27-31
    M1_HIDDEN, M1_HIDDEN, M1_HIDDEN, M1_HIDDEN,               // fields 32-35
    // clang-format on
    FIELDS_END,
};

text_geom m1_geoms[1] = {};
