// The market grid options: the GLA adjustment factor, the rounding of the
// automatic adjustments and whether net adjustment percentages are printed.
// They are fields of the options page Q-1; from a grid page Alt-O edits
// them in small windows through the "Market Grid Options" menu.  A changed
// factor or rounding recomputes the GLA adjustments of all six comparables.
#pragma once

// Alt-O in the field editor: the menu, on a market grid page only.
void grid_options();
void edit_factor();
void edit_rounding();
void edit_print_pct();
// The leave rule of the options page's three settings.
int options_rule(int index, int key);
// The automatic GLA adjustments of all six comparables, and the totals.
void recompute_gla_adjustments();
