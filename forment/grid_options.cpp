// The market grid options menu and its three windows, and the options
// page's leave rule.  Each window edits one Q-1 field on a one-row text
// area at its value place; Enter accepts, Esc keeps the field as it was.
#include "forment/grid_options.h"

#include <cstdio>
#include <cstring>

#include "form/page_index.h"
#include "forment/field_editor.h"
#include "forment/field_ops.h"
#include "forment/grid_calc.h"
#include "forment/navigation.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/numbers.h"
#include "lib/pick_list.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "report/values.h"

namespace {

const char* const MENU_ITEMS[] = {"GGLA Adjustment Factor", "AAuto Adjustment Rounding",
                                  "PPrint Adjustment Percentages", nullptr};
constexpr int MENU_LEFT = 24, MENU_TOP = 3, MENU_RIGHT = 55, MENU_BOTTOM = 10;

constexpr int WIN_TOP = 5, WIN_BOTTOM = 9, WIN_LEFT = 19, WIN_RIGHT = 59;
constexpr int WIDE_LEFT = 17, WIDE_RIGHT = 61;   // the percentages window
constexpr int WIN_ROW = 7;
constexpr int WIN_COLOUR = 11, LABEL_COLOUR = 5, VALUE_COLOUR = 7, EXTRA_COLOUR = 1;
constexpr int TAG_ROW = 24, TAG_COL = 74, TAG_COLOUR = 1, BLANK_COLOUR = 11;

struct OptionWindow {
    int field;             // Q-1 field index
    int left, right;
    int label_col, value_col;
    const char* tag;
};
constexpr OptionWindow FACTOR = {Q1_GLA_FACTOR, WIN_LEFT, WIN_RIGHT, 21, 45, "NUMBER"};
constexpr OptionWindow ROUNDING = {Q1_ROUNDING, WIN_LEFT, WIN_RIGHT, 21, 47, "NUMBER"};
constexpr OptionWindow PRINT_PCT = {Q1_PRINT_PCT, WIDE_LEFT, WIDE_RIGHT, 19, 59, "CHECK"};

field_def& option(int index) { return page_table[PAGE_Q1].fields[index]; }
const char* value(const field_def& f) { return f.fval ? f.fval : ""; }

bool yes_or_no(const char* text) {
    return text[0] == 'N' || text[0] == 'n' || text[0] == 'Y' || text[0] == 'y';
}

// Open the window, edit the value on its row; true with the accepted text
// in `out` for Enter, false for Esc.  The window stays open.
bool edit_in_window(const OptionWindow& w, char* out, int size) {
    field_def& f = option(w.field);
    const rect area = {(uint8_t)WIN_TOP, (uint8_t)w.left, (uint8_t)(WIN_BOTTOM + 1), (uint8_t)(w.right + 1)};
    savewin(area);
    drawwin(w.left, WIN_TOP, w.right, WIN_BOTTOM, "", WIN_COLOUR);
    putstr(WIN_ROW, w.label_col, f.label, LABEL_COLOUR);
    if (w.field == Q1_GLA_FACTOR) {
        putstr(WIN_ROW, w.value_col - 1, "$", EXTRA_COLOUR);
        putstr(WIN_ROW, w.value_col + field_width(f), "/SF", EXTRA_COLOUR);
    }
    setrc(WIN_ROW, w.value_col);
    underline(field_width(f));
    putstrn(WIN_ROW, w.value_col, value(f), VALUE_COLOUR, field_width(f));
    putstr(TAG_ROW, TAG_COL, w.tag, TAG_COLOUR);

    text_geom g{};
    g.maxlen = g.first_len = g.first_row_len = (uint16_t)field_width(f);
    g.row = (uint8_t)WIN_ROW;
    g.cont_row = (uint8_t)(WIN_ROW + 1);
    g.col = g.cont_col = (uint8_t)w.value_col;
    SCREEN_CONVERT(g);
    INIT_TEXT(value(f));
    bool accepted = false;
    for (;;) {
        char* text = edit_text(te.edit_pos, 1);
        int key = getkey();
        if (key == KEY_ENTER) {
            std::snprintf(out, (size_t)size, "%.*s", field_width(f), text);
            accepted = true;
            break;
        }
        if (key == KEY_ESC) break;
    }
    putstr(TAG_ROW, TAG_COL, "      ", BLANK_COLOUR);
    restwin(area);
    return accepted;
}

// Factor and rounding: the typed number formatted the field's way.  The
// screen under the window is back before the grid is recomputed, so that
// what the recompute draws stays on screen.
void edit_number(const OptionWindow& w, bool recompute_on_zero) {
    field_def& f = option(w.field);
    char before[WORK_BUF_SIZE + 1], text[WORK_BUF_SIZE + 1];
    std::snprintf(before, sizeof before, "%s", value(f));
    if (!edit_in_window(w, text, sizeof text)) return;
    set_from_number(f, parsenum(text, (int)std::strlen(text)));
    if (std::strcmp(value(f), before) != 0 && (recompute_on_zero || parse_field(f) != 0))
        recompute_gla_adjustments();
}

}  // namespace

void recompute_gla_adjustments() {
    for (int grid = 1; grid <= 2; grid++)
        for (int column = GRID_SUBJECT + 1; column <= GRID_COLUMNS; column++)
            gla_auto(grid_first_field(column) + COMP_GLA, RECOMPUTE, grid, grid_on_screen(grid));
}

void edit_factor() { edit_number(FACTOR, false); }

void edit_rounding() { edit_number(ROUNDING, true); }

void edit_print_pct() {
    char text[WORK_BUF_SIZE + 1];
    if (!edit_in_window(PRINT_PCT, text, sizeof text)) return;
    store_text(option(Q1_PRINT_PCT), yes_or_no(text) ? text : "");
}

void grid_options() {
    cursorshape(15, 0);
    if (grid_of_letter(nav.cur_letter) != 0) {
        int current = 0;
        for (;;) {
            cursorshape(15, 0);
            int choice = pick_list(MENU_LEFT, MENU_TOP, MENU_RIGHT, MENU_BOTTOM, "Market Grid Options",
                                   MENU_ITEMS, current);
            if (choice == 0)
                edit_factor();
            else if (choice == 1)
                edit_rounding();
            else if (choice == 2)
                edit_print_pct();
            else
                break;
            current = choice;
        }
    }
    cursorshape(0, 7);
}

int options_rule(int index, int key) {
    (void)key;
    const int i = ed.cur_field;
    field_def& f = option(i);
    if (!value_changed(f)) return index;
    if (i == Q1_GLA_FACTOR || i == Q1_ROUNDING) {
        if (parse_field(f) != 0) recompute_gla_adjustments();
    } else if (i == Q1_PRINT_PCT && !yes_or_no(value(f))) {
        store_text(f, "");
        setrc(f.frow, f.fcol);
        underline(field_width(f));
    }
    return index;
}
