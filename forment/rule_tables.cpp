// The form's rule tables, in the order in which the rules run.  A record
// names a section letter, a page within the section (from 0) and a range of
// field indices; see rules.cpp for how they are matched.
#include "form/page_index.h"
#include "forment/grid_nav.h"
#include "forment/rules.h"

namespace {
// PgUp on H-1's fields from the comments down to the certification's date
// leads back into the first grid.
constexpr uint8_t H1_GRID_PGUP_LAST = 7;
}  // namespace

// Per grid column: the column's computations come first, then the
// navigation: grid moves, column limit, last field, first field.
// clang-format off
#define GRID_COLUMN_NAV(L, nav_rule, c)                                \
    {L, 0, 0, GRID_LAST_COLUMN_FIELD, nav_rule},                       \
    {L, 0, grid_first_field(c), grid_last_field(c), column_limit},     \
    {L, 0, grid_last_field(c), grid_last_field(c), column_last},       \
    {L, 0, grid_first_field(c), grid_first_field(c), column_first}
// clang-format on

rule_rec leave_rules[LEAVE_RULES_MAX] = {
    GRID_COLUMN_NAV('D', grid1_nav, 1),
    GRID_COLUMN_NAV('E', grid1_nav, 2),
    GRID_COLUMN_NAV('F', grid1_nav, 3),
    GRID_COLUMN_NAV('G', grid1_nav, 4),
    {'H', 0, 0, H1_GRID_PGUP_LAST, h_first_rule},
    GRID_COLUMN_NAV('I', grid2_nav, 2),
    GRID_COLUMN_NAV('J', grid2_nav, 3),
    GRID_COLUMN_NAV('K', grid2_nav, 4),
    {'L', 0, 0, 0, l_first_rule},
};

rule_rec enter_rules[ENTER_RULES_MAX] = {};

hook_rec page_hooks[PAGE_HOOKS_MAX] = {};
