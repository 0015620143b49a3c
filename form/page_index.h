// Where things are on the 704 form, by name: the index of every page in the
// page table, the pages of the two market grids and the grid column each
// shows, and the bounds of each grid column in the grid's field table.
// Code that needs a particular page or grid column says so with these
// names; the grid tables are built from the same bounds (grid.cpp).
#pragma once

#include "form/tables.h"

// Page indices (the order of page_table).
enum PageIndex : int {
    PAGE_A1,
    PAGE_B1,
    PAGE_B2,
    PAGE_C1,
    PAGE_C2,
    PAGE_D1,  // first market grid: the subject column
    PAGE_E1,  // comparable 1
    PAGE_F1,  // comparable 2
    PAGE_G1,  // comparable 3
    PAGE_H1,
    PAGE_I1,  // second market grid: comparable 4
    PAGE_J1,  // comparable 5
    PAGE_K1,  // comparable 6
    PAGE_L1,
    PAGE_L2,
    PAGE_L3,
    PAGE_L4,
    PAGE_L5,
    PAGE_M1,
    PAGE_O1,
    PAGE_P1,
    PAGE_P2,
    PAGE_P3,
    PAGE_Q1,
    PAGE_R1,
};
static_assert(PAGE_R1 + 1 == NUM_PAGES);

// The form's second part (the second grid onwards) starts here; the pages
// before it hold the sections of FIRST_PART_LETTERS.
constexpr int SECOND_PART_PAGE = PAGE_I1;

// Grid columns: 1 is the subject, 2-4 the three comparables of a grid.  The
// first grid shows all four on pages D-G; the second grid's subject column
// only repeats the first grid's, so pages I-K show its columns 2-4.
constexpr int GRID_SUBJECT = 1;
constexpr int GRID_COLUMNS = 4;

constexpr bool is_first_grid_page(int page) {
    return page >= PAGE_D1 && page <= PAGE_G1;
}
constexpr bool is_second_grid_page(int page) {
    return page >= PAGE_I1 && page <= PAGE_K1;
}
constexpr bool is_grid_page(int page) {
    return is_first_grid_page(page) || is_second_grid_page(page);
}

// The grid column a page shows; 0 on a page that is not a grid page.
constexpr int grid_column_of_page(int page) {
    return is_first_grid_page(page)    ? page - PAGE_D1 + GRID_SUBJECT
           : is_second_grid_page(page) ? page - PAGE_I1 + GRID_SUBJECT + 1
                                       : 0;
}
// The page that shows grid column `column` (1-4) of the first grid, or
// (2-4) of the second.
constexpr int first_grid_page(int column) {
    return PAGE_D1 + column - GRID_SUBJECT;
}
constexpr int second_grid_page(int column) {
    return PAGE_I1 + column - GRID_SUBJECT - 1;
}

// A grid table starts with the subject column's fields, then each
// comparable column's, then the summary box.  Bounds are field indices
// from 0 (index 20 is field 21 of the field code).
constexpr int GRID_SUBJECT_FIELDS = 20;
constexpr int GRID_COMPARABLE_FIELDS = 35;

constexpr int grid_first_field(int column) {
    return column <= GRID_SUBJECT
               ? 0
               : GRID_SUBJECT_FIELDS + GRID_COMPARABLE_FIELDS * (column - GRID_SUBJECT - 1);
}
constexpr int grid_last_field(int column) {
    return column <= GRID_SUBJECT ? GRID_SUBJECT_FIELDS - 1
                                  : grid_first_field(column) + GRID_COMPARABLE_FIELDS - 1;
}
// The last field of the last column; the summary box follows it.
constexpr int GRID_LAST_COLUMN_FIELD = grid_last_field(GRID_COLUMNS);
constexpr int GRID_SUMMARY_FIELD = GRID_LAST_COLUMN_FIELD + 1;
// The summary box: the subject's price, then per comparable its net
// adjustment, gross and net percentages and adjusted price.
constexpr int GRID_SUMMARY_PER_COMPARABLE = 4;

// Records of a grid table (end marker not counted).
constexpr int GRID_FIELDS = GRID_SUMMARY_FIELD + 1 + 3 * GRID_SUMMARY_PER_COMPARABLE;

// The grid column that holds a field of a grid table (1-4).
constexpr int grid_column_of_field(int index) {
    int column = GRID_SUBJECT;
    while (column < GRID_COLUMNS && index > grid_last_field(column)) column++;
    return column;
}

// Index in a grid's label table of a column's head ("SUBJECT",
// "COMPARABLE NO. 1", ...), whose colour shows the column being edited.
constexpr int grid_header_label(int column) {
    return 7 + column;
}

// Positions within a comparable column (field index minus the column's
// first field), and the subject's fields, that the grid's computations use.
constexpr int COMP_PROXIMITY = 2;
constexpr int COMP_PRICE = 3;
constexpr int COMP_GLA = 18;         // the comparable's gross living area
constexpr int COMP_GLA_ADJUST = 20;  // its adjustment (a right-aligned text)
// The adjustment amounts in the order they are added up: date of sale,
// location, site/view, age, condition, rooms, GLA, air conditioning,
// garage/carport, porches (two), energy items (two), other.  Each one's
// description, where it has one, is the field before it.
constexpr int COMP_ADJUSTMENT_COUNT = 14;
constexpr int COMP_ADJUSTMENTS[COMP_ADJUSTMENT_COUNT] = {5, 7, 9, 11, 13, 17, 20,
                                                         22, 24, 26, 28, 30, 32, 34};
constexpr int SUBJECT_PRICE = 2;
constexpr int SUBJECT_GLA = 11;

// A comparable column's four summary fields follow the subject's price:
// net adjustment, gross and net percentages, adjusted sales price.
enum SummaryField { SUM_NET = 0, SUM_GROSS_PCT = 1, SUM_NET_PCT = 2, SUM_ADJUSTED = 3 };
constexpr int grid_summary_field(int column, int which) {
    return GRID_SUMMARY_FIELD + 1 + GRID_SUMMARY_PER_COMPARABLE * (column - GRID_SUBJECT - 1) + which;
}
static_assert(grid_summary_field(GRID_COLUMNS, SUM_ADJUSTED) == GRID_FIELDS - 1);
