// Column operations of the market grids.  A comparable column holds the
// same 35 kinds of field in either grid, each kind with the same width, so
// two columns exchange their values field by field.
#include "forment/grid_columns.h"

#include <cstring>

#include "form/page_index.h"
#include "forment/field_editor.h"
#include "forment/grid_calc.h"
#include "forment/navigation.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/numbers.h"
#include "lib/state.h"
#include "report/values.h"

namespace {

void exchange(field_def& a, field_def& b) {
    if (!a.fval || !b.fval) return;
    char keep[WORK_BUF_SIZE + 1];
    int wa = field_width(a), wb = field_width(b);
    std::memcpy(keep, a.fval, (size_t)wa + 1);
    std::memcpy(a.fval, b.fval, (size_t)wa);
    a.fval[wa] = 0;
    std::memcpy(b.fval, keep, (size_t)wb);
    b.fval[wb] = 0;
}

void draw_column(int grid, int column) {
    field_def* fields = grid_fields(grid);
    text_geom* geoms = page_table[grid == 1 ? PAGE_D1 : PAGE_I1].geoms;
    for (int i = grid_first_field(column); i <= grid_last_field(column); i++)
        if (field_type(fields[i].ftype) != HIDDEN) draw_field(fields, geoms, i);
}

void clear_field(field_def& f) {
    if (!f.fval) return;
    if (field_type(f.ftype) == CALC)
        fmtnum(0.0, f.fval, field_width(f), f.fattr, f.ftype);
    else
        f.fval[0] = 0;
}

}  // namespace

void swap_columns(int key) {
    const int grid = grid_of_letter(nav.cur_letter);
    const int column = comparable_of_letter(nav.cur_letter);
    if (column == 0 || key < alt_digit(1) || key > alt_digit(6)) {
        beep();
        return;
    }
    const int n = (key - alt_digit(1)) / (alt_digit(2) - alt_digit(1)) + 1;
    const int other_grid = n <= 3 ? 1 : 2;
    const int other_column = GRID_SUBJECT + 1 + (n - 1) % 3;
    if (other_grid == grid && other_column == column) return;

    field_def* here = grid_fields(grid);
    field_def* there = grid_fields(other_grid);
    const int a = grid_first_field(column), b = grid_first_field(other_column);
    for (int p = 0; p < GRID_COMPARABLE_FIELDS; p++) {
        // Values only: the same kind of field at the same position.
        if (here[a + p].flen != there[b + p].flen) continue;
        exchange(here[a + p], there[b + p]);
    }
    draw_column(grid, column);
    if (other_grid == grid) draw_column(grid, other_column);
    recompute_grid(grid, true);
    if (other_grid != grid) recompute_grid(other_grid, false);
}

void zap_column() {
    const int grid = grid_of_letter(nav.cur_letter);
    const int column = nav.grid_column;
    if (grid == 0 || column < GRID_SUBJECT || column > GRID_COLUMNS) return;
    field_def* fields = grid_fields(grid);
    // The subject column ends at the subject's last field: the fields after
    // it are comparable 1's.
    for (int i = grid_first_field(column); i <= grid_last_field(column); i++) clear_field(fields[i]);
    if (column == GRID_SUBJECT) clear_field(fields[GRID_SUMMARY_FIELD]);
}

int jump_to_comparable(int key) {
    if (key < KEY_CTRL_F1 || key > KEY_CTRL_F6) return 0;
    const int grid = grid_of_letter(nav.cur_letter);
    if (grid == 0) return 0;
    const int n = (key - KEY_CTRL_F1) / (ctrl_fkey(2) - ctrl_fkey(1)) + 1;
    const int target_grid = n <= 3 ? 1 : 2;
    pushkey((uint16_t)((n <= 3 ? 'E' : 'I') + (n - 1) % 3));
    // Between the grids the way goes through the section menu.
    if (target_grid != grid) pushkey(KEY_F1);
    return key;
}
