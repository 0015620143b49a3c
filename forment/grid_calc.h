// The market grid's computations: per comparable the net and gross
// adjustments, their percentages of the sales price and the adjusted sales
// price; adjustments over the limits of the logon block shown in colour 9;
// adjustments typed as percentages; the sign taken from "Superior" and
// "Inferior"; and the gross living area (GLA) adjustment worked out from
// the square-foot difference.  Grid 1 is pages D-G (comparables 1-3), grid
// 2 pages I-K (comparables 4-6); a column is 2-4 as in form/page_index.h.
#pragma once

#include "form/tables.h"

// Key of a recompute that does not come from leaving a field.
constexpr int RECOMPUTE = -3;

// The options page's settings that the grid reads.
constexpr int Q1_GLA_FACTOR = 3;
constexpr int Q1_ROUNDING = 4;
constexpr int Q1_PRINT_PCT = 5;
// A rounding of 0 means hundreds.
constexpr double DEFAULT_ROUNDING = 100;

constexpr int GRID_OVER_COLOUR = 9;

field_def* grid_fields(int grid);
// The grid and the comparable column a section letter shows (E, I: column
// 2 ...); 0 for letters that are not comparable pages.
int grid_of_letter(int letter);
int comparable_of_letter(int letter);
// True when the current page shows that grid.
bool grid_on_screen(int grid);

struct Adjustment {
    double amount;
    double percent;
    bool was_percent;   // typed as a percentage of the sales price
};
Adjustment split_adjustment(const char* text, double price);
// Round to a multiple of `unit`, halves away from zero (250 to 100 is 300,
// -250 is -300).  A unit of 0 leaves the value as it is.
double round_to(double value, double unit);

// Recompute one comparable column of a grid.  `key` RECOMPUTE works
// unconditionally; otherwise it is the key that leaves the field
// ed.cur_field, which decides what is recomputed and flagged.
void comparable_totals(int grid, int column, int key, bool show);
// The leave rule form: the column of the current section letter.
int column_totals(int index, int key, int grid, int show);
// Every comparable column of a grid, unconditionally.
void recompute_grid(int grid, bool show = true);

// Entering a comparable's GLA adjustment: the square-foot difference on
// row 24.
void gla_message(int index);
// Leaving it: an "x" rate form becomes the amount; a number is formatted.
int gla_adjust_entry(int index, int key);
// Leaving a comparable's GLA (field `index`), or RECOMPUTE: the automatic
// GLA adjustment from the options' factor and rounding, then the grid.
void gla_auto(int index, int key, int grid, bool show);
// Leaving a description forward onto its empty adjustment: "Superior" puts
// "-" there, "Inferior" "+".
int sign_from_description(int index, int key);

// The leave and enter rules of the comparable pages, on the grid of the
// current section letter.
int totals_rule(int index, int key);
int gla_auto_rule(int index, int key);
int gla_adjust_rule(int index, int key);
int gla_message_rule(int index, int key);
