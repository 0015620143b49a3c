// The section loop: one page per pass, the field editor on it, then the
// next page chosen from the key the page was left with.  Also the
// automatic save every N page displays.
#include "forment/navigation.h"

#include <cstdio>
#include <cstring>

#include "forment/field_editor.h"
#include "forment/forment.h"
#include "forment/grid_columns.h"
#include "forment/report_io.h"
#include "form/page_index.h"
#include "form/tables.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "report/values.h"

NavState nav = {0, 0, 'A', 0, 0, 0, 0};

namespace {

bool in(const char* letters, int ch) { return ch > 0 && ch < 256 && std::strchr(letters, ch); }
bool first_part(int ch) { return in(FIRST_PART_LETTERS, ch); }
bool second_part(int ch) { return in(SECOND_PART_LETTERS, ch); }
bool ijkl(int ch) { return in("IJKL", ch); }
char letter_of(int page) { return page >= 0 && page < NUM_PAGES ? page_table[page].letter : 0; }

bool stops_loop(int key) {
    return key == KEY_F1 || key == KEY_SHIFT_F1 || key == KEY_F3 || key == KEY_ALT_C ||
           key == KEY_ALT_E || key == KEY_ALT_M || key == KEY_F4 || key == KEY_ALT_P;
}

void draw_frame_of(int page) {
    const frame_rect* f = page_table[page].frame;
    if (f) drawframe({f->top, f->left, f->bottom, f->right});
}

void draw_dividers(int page) {
    int n = 0;
    const divider_def* d = page_dividers(page, &n);
    for (int i = 0; i < n; i++) drawdivider({d[i].row, d[i].col, d[i].kind, d[i].len});
}

}  // namespace

void prepare_page(int index) {
    draw_dividers(index);
    if (!is_grid_page(index)) return;
    int c = grid_column_of_page(index);
    nav.grid_column = (uint8_t)c;
    page_table[index].labels[grid_header_label(c)].colour = 5;
    // A column page starts at the column's first field, unless editing
    // resumes inside the column (where the report was left, printed from, or
    // F4 goes back to).  The second grid's pages too: left to itself the
    // field editor would start on every one of them at comparable 4's first
    // field, and what is typed on comparable 5's or 6's page would land in
    // comparable 4.
    bool resuming = ed.goto_field >= grid_first_field(c) && ed.goto_field <= grid_last_field(c) + 1;
    if (!resuming) ed.goto_field = (int16_t)grid_first_field(c);
}

void unmark_column(int index) {
    if (!is_grid_page(index)) return;
    page_table[index].labels[grid_header_label(grid_column_of_page(index))].colour = 1;
}

void redraw_page() {
    int page = nav.cur_page;
    clearscreen(11);
    draw_frame_of(page);
    prepare_page(page);
    draw_page(page_table[page].labels, page_table[page].fields, page_table[page].geoms);
    unmark_column(page);
    nav.page_shown = 1;
}

void current_position(int* section, int* page, int* field) {
    if (!nav.page_shown) {
        *section = 0;
        *page = 0;
        *field = -1;
        return;
    }
    *section = nav.cur_letter;
    *page = nav.page_in_section;
    *field = ed.cur_field;
}

void autosave_tick() {
    if (fe.autosave_count != 0) {
        fe.autosave_count--;
        return;
    }
    int every = blk_byte(BLK_AUTOSAVE);
    if (every == 0) return;
    fe.autosave_count = (uint8_t)(every - 1);
    if (!fe.hold_autosave) save_all_retrying();
}

int page_loop(int letter, int part2, int raw) {
    nav.cur_page = (int16_t)(first_page_of((char)letter) + nav.start_offset);
    if (nav.resume_flag) {
        nav.page_in_section = nav.start_offset;
        nav.start_offset = 0;
        nav.resume_flag = 0;
    } else {
        nav.page_in_section = 0;
    }
    int last = 0;
    int16_t kept_page_end = 0;

    for (;;) {
        int page = nav.cur_page;
        char ch = letter_of(page);
        if (page >= NUM_PAGES || (!first_part(ch) && !second_part(ch))) break;
        if (page >= SECOND_PART_PAGE && !part2 && nav.grid_column == 0) break;
        if (stops_loop(last)) break;

        nav.cur_letter = ch;
        int prev_page = page;
        autosave_tick();

        clearscreen(11);
        draw_frame_of(page);
        if (last == -1 && is_grid_page(page)) kept_page_end = ed.page_end;
        nav.grid_column = 0;
        prepare_page(page);
        draw_page(page_table[page].labels, page_table[page].fields, page_table[page].geoms);
        unmark_column(page);
        if (last == -1) {
            if (is_grid_page(page)) ed.page_end = kept_page_end;
            ed.goto_field = ed.page_end;
        }
        if (last == KEY_ESC || last == KEY_PGDN || last == KEY_PGUP) {
            char code[16];
            std::snprintf(code, sizeof code, "%c-%d-%c", ch, nav.page_in_section + 1, '1');
            putstr(0, 0, "        ", 4);
            putstr(0, 0, code, 4);
            pushkey(KEY_F10);
        }

        nav.page_shown = 1;
        int r = edit_page(page_table[page].fields, page_table[page].geoms, raw);
        last = r;

        bool moved = false;
        if (r == KEY_ALT_Z) {
            // Clearing a grid column belongs to the grid; elsewhere the
            // whole page's table is cleared.
            if (nav.grid_column == 0)
                cleartable(page_table_index(page));
            else
                zap_column();
            continue;
        } else if (r == -1 || r == KEY_F1 || r == KEY_SHIFT_F1 || r == KEY_ALT_C || r == KEY_ALT_E ||
                   r == KEY_PGUP || r == KEY_ALT_M || r == KEY_F3 || r == KEY_ALT_P) {
            if ((r == -1 && nav.cur_page > 0 && nav.grid_column == 0) ||
                (r == KEY_PGUP && nav.cur_page > 0)) {
                nav.cur_page--;
                nav.page_in_section =
                    (int16_t)(nav.cur_page - first_page_of(letter_of(nav.cur_page)));
            }
            continue;
        } else if ((r > 0 && r < 256 && first_part(r)) || r == nav.cur_letter ||
                   (r > 0 && r < 256 && ijkl(r) && ijkl(nav.cur_letter))) {
            nav.cur_page = (int16_t)first_page_of((char)r);
            moved = true;
        } else if (r == KEY_PGDN) {
            // Outside the second part's loop PgDn stops at H, the last page
            // of the first part, which is then shown again.
            if (nav.cur_page + 1 < SECOND_PART_PAGE || part2) {
                nav.cur_page++;
                moved = true;
            }
        } else {
            nav.cur_page++;
            moved = true;
        }
        if (moved) {
            int np = nav.cur_page;
            if (np > 0 && np < NUM_PAGES && letter_of(np) == letter_of(np - 1)) {
                if (np != prev_page) nav.page_in_section++;
            } else if (np <= SECOND_PART_PAGE || part2) {
                // Beyond the second part's first page a new section starts
                // counting only in the second part's own loop.
                nav.page_in_section = 0;
            }
            if (part2 && letter_of(np) != letter_of(prev_page) &&
                !(ijkl(letter_of(np)) && ijkl(letter_of(prev_page))))
                nav.cur_page = NUM_PAGES;
        }
    }

    // The keys that leave the program pass through; from the second part
    // anything else asks for the section menu.
    if (nav.cur_page < SECOND_PART_PAGE || raw || last == KEY_F3 || last == KEY_ALT_P) return last;
    nav.cur_letter = letter_of(nav.cur_page);
    return KEY_F1;
}
