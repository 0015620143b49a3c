// The grid column moves.  The three (or four) column pages of a grid share
// one field table; these leave rules turn keys into column changes so that
// each column behaves like a page of its own, while Tab, Shift-Tab, PgUp and
// PgDn still cross the columns.
#include "forment/grid_nav.h"

#include "forment/field_editor.h"
#include "forment/navigation.h"
#include "form/page_index.h"
#include "form/tables.h"
#include "lib/keys.h"
#include "lib/screen.h"

namespace {

constexpr int HEADER_NORMAL = 1, HEADER_CURRENT = 5;

bool back_key(int k) { return k == KEY_CTRL_E || k == KEY_F5 || k == KEY_UP || k == -1; }
bool forward_key(int k) { return k == KEY_ENTER || k == KEY_CTRL_X || k == KEY_F9 || k == KEY_DOWN; }
bool tab_key(int k) { return k == KEY_TAB || k == KEY_SHIFT_TAB; }

void make_current(int column, int page) {
    nav.grid_column = (uint8_t)column;
    nav.cur_page = (int16_t)page;
    nav.cur_letter = page_table[page].letter;
}

void show_header(int colour) {
    if (nav.grid_column < GRID_SUBJECT || nav.grid_column > GRID_COLUMNS) return;
    const label_def& l = page_table[nav.cur_page].labels[grid_header_label(nav.grid_column)];
    putstr(l.row, l.col, l.text, colour);
}

}  // namespace

int grid1_nav(int p, int key) {
    if (key == KEY_PGUP) {
        make_current(GRID_SUBJECT, PAGE_D1);
    } else if (key == KEY_PGDN) {
        make_current(GRID_COLUMNS, PAGE_G1);
    } else if (tab_key(key)) {
        show_header(HEADER_NORMAL);
        int c = grid_column_of_field(p);
        make_current(c, first_grid_page(c));
        show_header(HEADER_CURRENT);
    }
    return p;
}

int grid2_nav(int p, int key) {
    if (key == KEY_PGUP) {
        make_current(GRID_SUBJECT + 1, PAGE_I1);
    } else if (key == KEY_PGDN) {
        make_current(GRID_COLUMNS, PAGE_K1);
    } else if (tab_key(key)) {
        show_header(HEADER_NORMAL);
        int c = grid_column_of_field(p);
        if (c == GRID_SUBJECT) {
            // The second grid's subject column only repeats the first one's.
            nav.grid_column = 0;
            return -2;
        }
        make_current(c, second_grid_page(c));
        show_header(HEADER_CURRENT);
    }
    return p;
}

int column_limit(int p, int key) {
    int c = nav.grid_column;
    if (c < GRID_SUBJECT || c > GRID_COLUMNS) return p;
    if (key != KEY_F10 && p >= grid_first_field(c) && p <= grid_last_field(c) + 1) return p;
    ed.goto_field = -1;
    ed.resume_field = -1;
    ed.restart_base = (int16_t)grid_first_field(c);
    ed.page_end = (int16_t)(grid_last_field(c) + 1);
    return p;
}

int column_last(int p, int key) {
    column_limit(p, KEY_F10);
    return forward_key(key) ? -1 : p;
}

// Moving back out of a column leaves the page as Up on a first field does
// (-2: index and key -1), with no page end question on the way.
int column_first(int p, int key) {
    if (!back_key(key)) return p;
    int c = nav.grid_column;
    if (c > GRID_SUBJECT) {
        // Back into the previous column, at its last field.
        ed.page_end = (int16_t)grid_last_field(c - 1);
        nav.grid_column--;
        nav.cur_letter--;
        nav.cur_page--;
        return -2;
    }
    if (c == GRID_SUBJECT) {
        nav.grid_column = 0;   // out of the grid, to the page before it
        return -2;
    }
    return p;
}

namespace {
// H-1 and L-1 lead back into the last column of the grid before them.
int back_into_grid(int p, int key, int first_field_page, int pgup_page) {
    if (key == KEY_PGUP) {
        nav.cur_page = (int16_t)pgup_page;
        // A comparable column, as the grid's own PgUp leaves it: the
        // loop's PgUp step then shows the page before it.
        nav.grid_column = GRID_SUBJECT + 1;
        return p;
    }
    if (ed.cur_field == 0 && back_key(key)) {
        ed.page_end = (int16_t)GRID_LAST_COLUMN_FIELD;
        nav.grid_column = GRID_COLUMNS;
        nav.page_in_section = 0;
        nav.cur_page = (int16_t)first_field_page;
        return -2;
    }
    return p;
}
}  // namespace

int h_first_rule(int p, int key) { return back_into_grid(p, key, PAGE_G1, PAGE_E1); }

int l_first_rule(int p, int key) { return back_into_grid(p, key, PAGE_K1, PAGE_J1); }

int nav_page_rule(int p, int key) {
    int page = nav.cur_page;
    if (is_first_grid_page(page)) return grid1_nav(p, key);
    if (is_second_grid_page(page)) return grid2_nav(p, key);
    if (key == KEY_PGUP) {
        if (page == PAGE_H1) return h_first_rule(p, key);
        if (page == PAGE_L1) return l_first_rule(p, key);
    }
    return p;
}
