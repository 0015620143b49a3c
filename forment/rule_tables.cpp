// The form's rule tables, in the order in which the rules run.  A record
// names a section letter, a page within the section (from 0) and a range of
// field indices; see rules.cpp for how they are matched.
#include "form/page_index.h"
#include "forment/field_rules.h"
#include "forment/grid_calc.h"
#include "forment/grid_nav.h"
#include "forment/grid_options.h"
#include "forment/rules.h"

namespace {
// PgUp on H-1's fields from the comments down to the certification's date
// leads back into the first grid.
constexpr uint8_t H1_GRID_PGUP_LAST = 7;

constexpr uint8_t at(int column, int position) { return uint8_t(grid_first_field(column) + position); }
}  // namespace

// clang-format off
// Navigation of a grid column: grid moves, column limit, last field, first
// field.
#define GRID_COLUMN_NAV(L, nav_rule, c)                                \
    {L, 0, 0, GRID_LAST_COLUMN_FIELD, nav_rule},                       \
    {L, 0, grid_first_field(c), grid_last_field(c), column_limit},     \
    {L, 0, grid_last_field(c), grid_last_field(c), column_last},       \
    {L, 0, grid_first_field(c), grid_first_field(c), column_first}

#define SIGN(L, c, p) {L, 0, at(c, p), at(c, p), sign_from_description}

// A comparable column's computations come first, then its navigation: the
// sign from each description, the automatic GLA adjustment, the GLA
// adjustment as typed, the column's totals.
#define COMPARABLE_COLUMN(L, nav_rule, c)                                              \
    SIGN(L, c, 4), SIGN(L, c, 6), SIGN(L, c, 8), SIGN(L, c, 10), SIGN(L, c, 12),       \
    SIGN(L, c, 21), SIGN(L, c, 23), SIGN(L, c, 25), SIGN(L, c, 27), SIGN(L, c, 29),    \
    SIGN(L, c, 31), SIGN(L, c, 33),                                                    \
    {L, 0, at(c, COMP_GLA), at(c, COMP_GLA), gla_auto_rule},                           \
    {L, 0, at(c, COMP_GLA_ADJUST), at(c, COMP_GLA_ADJUST), gla_adjust_rule},           \
    {L, 0, at(c, COMP_PRICE), uint8_t(grid_last_field(c)), totals_rule},               \
    GRID_COLUMN_NAV(L, nav_rule, c)

rule_rec leave_rules[LEAVE_RULES_MAX] = {
    // what the grid's subject column takes from the first page.
    {'A', 0, 17, 19, copy_to_grid_rule},
    {'A', 0, 22, 22, copy_to_grid_rule},
    {'A', 0, 23, 24, carry_extras_rule},
    {'A', 0, 25, 26, carry_air_rule},
    {'A', 0, 8, 8, carry_address_rule},
    {'A', 0, 9, 9, carry_city_rule},
    // B-1 and B-2: the location text, the land use, the skips, the ranges,
    // the rating colours.
    {'B', 0, 0, 0, location_boxes_rule},
    {'B', 1, 8, 8, location_rating_rule},
    {'B', 0, 19, 27, land_use_rule},
    {'B', 0, 26, 26, other_use_skip_rule},
    {'B', 0, 28, 28, change_skip_rule},
    {'B', 0, 36, 41, predominant_rule},
    {'B', 1, 0, 8, rating_colour_rule},
    // C-1 and C-2.
    {'C', 0, 0, 0, year_built_rule},
    {'C', 1, 0, 8, rating_colour_rule},
    // The first grid.  The subject's price goes to the summary box before
    // a move to another column makes that column's rules the ones that
    // apply.
    {'D', 0, SUBJECT_PRICE, SUBJECT_PRICE, subject_price_rule},
    GRID_COLUMN_NAV('D', grid1_nav, 1),
    COMPARABLE_COLUMN('E', grid1_nav, 2),
    COMPARABLE_COLUMN('F', grid1_nav, 3),
    COMPARABLE_COLUMN('G', grid1_nav, 4),
    {'H', 0, 0, H1_GRID_PGUP_LAST, h_first_rule},
    // The second grid.
    COMPARABLE_COLUMN('I', grid2_nav, 2),
    COMPARABLE_COLUMN('J', grid2_nav, 3),
    COMPARABLE_COLUMN('K', grid2_nav, 4),
    {'L', 0, 0, 0, l_first_rule},
    // M-1: the invoice.
    {'M', 0, 7, 7, invoice_total_rule},
    {'M', 0, 9, 9, invoice_total_rule},
    {'M', 0, 11, 11, invoice_total_rule},
    {'M', 0, 13, 13, invoice_total_rule},
    {'M', 0, 15, 15, invoice_total_rule},
    {'M', 0, 6, 6, invoice_skip_rule},
    {'M', 0, 8, 8, invoice_skip_rule},
    {'M', 0, 10, 10, invoice_skip_rule},
    {'M', 0, 12, 12, invoice_skip_rule},
    {'M', 0, 14, 14, invoice_skip_rule},
    {'M', 0, 16, 17, invoice_tax_rule},
    {'M', 0, 15, 19, invoice_due_rule},
    // the market grid options.
    {'Q', 0, Q1_GLA_FACTOR, Q1_PRINT_PCT, options_rule},
};

rule_rec enter_rules[ENTER_RULES_MAX] = {
    {'E', 0, at(2, COMP_GLA_ADJUST), at(2, COMP_GLA_ADJUST), gla_message_rule},
    {'F', 0, at(3, COMP_GLA_ADJUST), at(3, COMP_GLA_ADJUST), gla_message_rule},
    {'G', 0, at(4, COMP_GLA_ADJUST), at(4, COMP_GLA_ADJUST), gla_message_rule},
    {'I', 0, at(2, COMP_GLA_ADJUST), at(2, COMP_GLA_ADJUST), gla_message_rule},
    {'J', 0, at(3, COMP_GLA_ADJUST), at(3, COMP_GLA_ADJUST), gla_message_rule},
    {'K', 0, at(4, COMP_GLA_ADJUST), at(4, COMP_GLA_ADJUST), gla_message_rule},
};

hook_rec page_hooks[PAGE_HOOKS_MAX] = {
    {'B', 1, rating_colour_hook},
    {'C', 1, rating_colour_hook},
    {'D', 0, first_grid_hook},
    {'E', 0, first_grid_hook},
    {'F', 0, first_grid_hook},
    {'G', 0, first_grid_hook},
    {'I', 0, second_grid_hook},
    {'J', 0, second_grid_hook},
    {'K', 0, second_grid_hook},
};
// clang-format on
