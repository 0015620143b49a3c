// The form's rule tables, in the order in which the rules run.  A record
// names a section letter, a page within the section (from 0) and a range of
// field indices; see rules.cpp for how they are matched.
#include "forment/grid_nav.h"
#include "forment/rules.h"

// Per comparable column: the column's computations come first, then the
// navigation: grid moves, column limit, last field, first field.
#define GRID_COLUMN_NAV(L, nav_rule, first, last)                                   \
    {L, 0, 0, 124, nav_rule}, {L, 0, first, last, column_limit}, {L, 0, last, last, column_last}, \
        {L, 0, first, first, column_first}

rule_rec leave_rules[LEAVE_RULES_MAX] = {
    GRID_COLUMN_NAV('D', grid1_nav, 0, 19),
    GRID_COLUMN_NAV('E', grid1_nav, 20, 54),
    GRID_COLUMN_NAV('F', grid1_nav, 55, 89),
    GRID_COLUMN_NAV('G', grid1_nav, 90, 124),
    {'H', 0, 0, 7, h_first_rule},
    GRID_COLUMN_NAV('I', grid2_nav, 20, 54),
    GRID_COLUMN_NAV('J', grid2_nav, 55, 89),
    GRID_COLUMN_NAV('K', grid2_nav, 90, 124),
    {'L', 0, 0, 0, l_first_rule},
};

rule_rec enter_rules[ENTER_RULES_MAX] = {};

hook_rec page_hooks[PAGE_HOOKS_MAX] = {};
