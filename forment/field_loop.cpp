// The field loop of a page: enter a field, edit it by its type, dispatch
// the key that ended the editing, leave the field through the leave rules,
// and so on until the page is left; Tab and Shift-Tab along a row; numbers
// formatted as they are accepted.
#include "forment/field_editor.h"

#include <cstdio>
#include <cstring>

#include "forment/addendum.h"
#include "forment/docs.h"
#include "forment/field_parts.h"
#include "forment/forment.h"
#include "forment/grid_columns.h"
#include "forment/grid_options.h"
#include "forment/grid_shorthand.h"
#include "forment/hooks.h"
#include "forment/navigation.h"
#include "forment/registry.h"
#include "forment/report_io.h"
#include "forment/rules.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/numbers.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "report/report_file.h"

EditorState ed = {-1, 0, -1, -1, 0, {}, {}, 0, 0, 0, {}, {}, {}};

using namespace field_parts;

namespace {

constexpr int GRID_HELP_COLOUR = 3;   // the help line's background on grid pages

const char* type_tag(int t) {
    switch (t) {
        case TEXT: return " TEXT ";
        case HOT_BOX:
        case CHECK_GROUP:
        case RATING_GROUP:
        case CHOICE_GROUP: return "CHECK ";
        case NUMBER: return "NUMBER";
        case ADJUST: return "ADJUST";
        case CODE: return " CODE ";
        case RTEXT: return " RTEXT";
        default: return "      ";
    }
}

void show_tag(int t) {
    int section = addendum_section_of(ed.cur_field_code);
    if (section >= 0)
        show_addend_tag(section);
    else
        putstr(24, 74, type_tag(t), 1);
}

void show_field_code(int index) {
    field_code(nav.cur_page, index, ed.cur_field_code);
    blank(0, 0, 10, 4);
    putstr(0, 0, ed.cur_field_code, 4);
}

}  // namespace

int is_zero_text(const char* text, uint8_t ftype) {
    char zero[ZERO_TEXT_MAX + 1];
    zerotext(zero_class(ftype), false, zero);
    const char* z = skipwhite(zero);
    const char* t = skipwhite(text);
    size_t tn = std::strlen(t);
    while (tn > 0 && (t[tn - 1] == ' ' || t[tn - 1] == '\t')) tn--;
    if (tn != std::strlen(z)) return 1;
    for (size_t i = 0; i < tn; i++)
        if (upcase((unsigned char)t[i]) != upcase((unsigned char)z[i])) return 1;
    num_style.num_valid = 1;
    return 0;
}

namespace {
// Walk from the current field in a direction (+1 or -1), wrapping, to the
// next stop field on the same row; the current field when there is none.
// Forward wraps at the end marker, backward at the page's end.
int walk_row(field_def* fields, int dir) {
    int n = table_field_count(fields);
    if (on_grid_page()) ed.page_end = stop_end(fields, n);   // the whole page again
    int cur = ed.cur_field;
    if (cur < 0) return 0;
    int wrap = dir > 0 ? n : ed.page_end;
    if (wrap <= 0) return cur;
    int row = cur < n ? fields[cur].frow : -1;
    int i = dir > 0 ? (cur >= n ? 0 : cur + 1) : (cur == 0 ? wrap - 1 : cur - 1);
    for (int steps = 0; steps <= n; steps++) {
        if (i >= wrap) i = 0;
        if (i < 0) i = wrap - 1;
        if (i == cur) return cur;
        if (i < n && is_stop_type(fields[i].ftype) && fields[i].frow == row) return i;
        i += dir;
    }
    return cur;
}
}  // namespace

int next_on_row(field_def* fields) { return walk_row(fields, +1); }

int prev_on_row(field_def* fields) { return walk_row(fields, -1); }

namespace {

// Edit a text-like field with the text editor; returns nothing, the ending
// key is pushed back for the dispatch.
void edit_text_field(field_def* fields, text_geom* geoms, int i) {
    field_def& f = fields[i];
    int t = type_of(f);
    SCREEN_CONVERT(text_area_of(f, geoms));
    INIT_TEXT(value_of(f));
    char* text = edit_text(ed.cursor_hint, 0);
    ed.cursor_hint = 0;
    if ((int)std::strlen(text) > f.flen) text[f.flen] = 0;
    blank(24, 1, 8, 11);
    int k = peekkey();
    bool accepting = k == KEY_ENTER || k == KEY_TAB || k == KEY_SHIFT_TAB;

    char out[WORK_BUF_SIZE];
    std::snprintf(out, sizeof out, "%s", text);
    if (t == RTEXT) {
        if (accepting && skipwhite(out)[0]) {
            trimright(out);
            int len = (int)std::strlen(out);
            if (len < f.flen) {
                std::memmove(out + (f.flen - len), out, (size_t)len + 1);
                std::memset(out, ' ', (size_t)(f.flen - len));
            }
            putstr(f.frow, f.fcol, out, 7);
        }
    } else if (t == NUMBER || t == ADJUST) {
        double v = parsenum(out, f.flen);
        bool numeric = num_style.num_valid;
        if (!numeric && v == 0 && is_zero_text(out, f.ftype) == 0) numeric = true;
        if (numeric && accepting) {
            if (t == ADJUST) num_style.num_sign = blk_byte(BLK_PLUS_SIGN) ? 1 : 0;
            char formatted[WORK_BUF_SIZE];
            fmtnum(v, formatted, f.flen, f.fattr, f.ftype);
            std::snprintf(out, sizeof out, "%s", formatted);
            setrc(f.frow, f.fcol);
            underline(f.flen);
            putstr(f.frow, f.fcol, out, 7);
        } else {
            // Kept as typed: the style flags of this reading must not reach
            // the next number formatted anywhere else.
            num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
        }
    }
    store(f, out);
}

// Show a check field before its key is read.
void show_check_field(field_def* fields, int i) {
    field_def& f = fields[i];
    if (type_of(f) == RATING_GROUP && std::strlen(value_of(f)) >= 2) {
        text_geom& g = ed.show_geom;
        g = one_row_geom(f);
        SCREEN_CONVERT(g);
        INIT_TEXT(f.fval);
        ed.rating_shown = 1;
    } else {
        cursorshape(0, 7);
    }
    gotorc(f.frow, f.fcol);
}

int skip_forward(const field_def* fields, int i) {
    while (fields[i].ftype != FT_END && !is_stop_type(fields[i].ftype)) i++;
    return i;
}

// Step back from a field to the previous stop field; -1 leaves the page.
int step_back(const field_def* fields, int i) {
    if (i <= 0) return -1;
    i--;
    while (i > 0 && !is_stop_type(fields[i].ftype)) i--;
    int t = type_of(fields[i]);
    if (i == 0 && (t == CALC || t == DISPLAY || t == HIDDEN)) return -1;
    return i;
}

// Copy the value of the field being entered (and of its group's boxes)
// for the rules, which compare against it to see whether the user changed
// the field.
void remember_old_value(const field_def* fields, int idx) {
    const field_def& f = fields[idx];
    int t = type_of(f);
    if (t == CHECK_ITEM && idx == ed.cur_field) return;
    std::snprintf(ed.old_value, sizeof ed.old_value, "%s", value_of(f));
    if (!is_head(t)) return;
    int g = group_size_of(fields, idx);
    for (int i = 0; i < g && i < OLD_ITEMS; i++) {
        ed.old_items[i][0] = value_of(fields[idx + i])[0];
        ed.old_items[i][1] = 0;
    }
}

// What a key does once the field is edited.  *next is the field to go on
// at (-1: leave the page with *key, which the key may change); the result
// says whether the field is left through the leave rules or entered again
// directly.
enum Next { LEAVE, ENTER_AGAIN };

Next dispatch(field_def* fields, text_geom* geoms, int idx, int menu_mode, int* key, int* next) {
    const int t = type_of(fields[idx]);
    const int k = *key;
    *next = idx;
    // The documents status place is cleared first, except for the keys
    // that may show something there themselves.
    bool quiet = k == KEY_F6 || k == KEY_ALT_O || k == KEY_ALT_X ||
                 (k >= KEY_ALT_1 && k <= alt_digit(6)) || (k >= KEY_CTRL_F1 && k <= KEY_CTRL_F6);
    if (!quiet) clear_doc_status();

    switch (k) {
        case KEY_ENTER:
        case KEY_CTRL_X:
        case KEY_F9:
        case KEY_DOWN:
            if (on_grid_page()) grid_shorthand(fields, geoms, idx);
            if (is_check_type(t)) check_key(fields, geoms, idx, k, group_size_of(fields, idx));
            *next = idx + 1;
            return LEAVE;
        case KEY_CTRL_D:
        case KEY_F8:
        case KEY_RIGHT:
            ed.cursor_hint = te.edit_pos;
            return LEAVE;
        case KEY_CTRL_E:
        case KEY_F5:
        case KEY_UP:
            *next = step_back(fields, idx);
            if (*next == -1) *key = -1;
            return LEAVE;
        case KEY_TAB:
            *next = next_on_row(fields);
            return LEAVE;
        case KEY_SHIFT_TAB:
            *next = prev_on_row(fields);
            return LEAVE;
        case KEY_ESC:
            fe.save_on_exit = 0;
            *key = KEY_F3;
            *next = -1;
            return LEAVE;
        case KEY_F1:
        case KEY_F3:
        case KEY_F10:
        case KEY_PGUP:
        case KEY_PGDN:
        case KEY_SHIFT_F1:
        case KEY_ALT_Z:
            *next = -1;
            return LEAVE;
        case KEY_F4:
            if (menu_mode) *next = -1;
            return LEAVE;
        case KEY_ALT_P:
            // Printing from any field: the report is saved and handed to
            // the print program, which comes back to this field (the saved
            // position names it).
            fe.save_on_exit = 1;
            *next = -1;
            return LEAVE;
        case KEY_F2:
            save_now();
            return LEAVE;
        case KEY_F6:
            *next = documents_key(idx);
            return LEAVE;
        case KEY_ALT_EQUALS:
            *next = calculator_key(idx);
            return LEAVE;
        case KEY_ALT_O:
            grid_options();
            return ENTER_AGAIN;
        case KEY_ALT_X:
            extract_key(idx);
            return ENTER_AGAIN;
        case KEY_ALT_C:
        case KEY_ALT_E:
            if (tag_registered(EX_COMPS, report_form_tag())) *next = exchange_comps(idx, k);
            return LEAVE;
        case KEY_ALT_M:
            if (tag_registered(EX_DATA_SERVICE, report_form_tag()) && on_grid_page()) {
                fe.save_on_exit = 1;
                *next = -1;
            }
            return LEAVE;
        case KEY_ALT_I:
        case KEY_ALT_R:
            if (tag_registered(k == KEY_ALT_I ? EX_SCAN : EX_REVIEW, report_form_tag())) {
                fe.save_on_exit = 1;
                *next = -1;
            }
            return LEAVE;
        default:
            break;
    }
    if (k >= KEY_ALT_1 && k <= alt_digit(6)) {
        if (!on_grid_page()) return LEAVE;
        swap_columns(k);
        return ENTER_AGAIN;
    }
    if (k >= KEY_CTRL_F1 && k <= KEY_CTRL_F6) {
        if (!on_grid_page()) return LEAVE;
        if (jump_to_comparable(k) == 0) return ENTER_AGAIN;
        *next = -1;
        return LEAVE;
    }
    if (is_check_type(t)) *next = check_key(fields, geoms, idx, k, group_size_of(fields, idx));
    return LEAVE;
}

// Leaving a field: its label back to normal, the leave rules, the
// documents claims; then, when the page is left, whether it asks first.
// Returns the field to enter next, or -1 when the page is left with *key.
int leave_field(field_def* fields, bool was_end, int next, int* key) {
    if (!was_end) {
        field_def& f = fields[ed.cur_field];
        // A grid field's label is its help line: put the line's empty
        // background back (blanking 76 columns from a centred label would
        // run on into the message line below it).
        if (on_grid_page() && f.label && f.label[0] && type_of(f) != CALC)
            blank(f.lrow, 0, 80, GRID_HELP_COLOUR);
        else
            putstr(f.lrow, f.lcol, f.label, 4);
    }
    next = run_leave_rules(next, *key);
    if (next != ed.cur_field) release_doc_claims();
    if (next == -2) {
        next = -1;
        *key = -1;
    }
    if (next != -1) return next;
    int k = *key;
    if (k == KEY_F1 || k == KEY_SHIFT_F1 || k == KEY_F4 || k == KEY_PGUP || k == KEY_PGDN ||
        k == KEY_ALT_P || k == -1)
        return -1;
    return page_end_prompt(key);
}

}  // namespace

int edit_page(field_def* fields, text_geom* geoms, int menu_mode) {
    ed.in_editor = 1;
    int n = table_field_count(fields);
    int idx = 0;
    if (ed.goto_field >= 0) {
        idx = ed.goto_field;
        ed.goto_field = -1;
    } else if (ed.cur_field != -1 && ed.resume_field >= 0) {
        idx = ed.resume_field;
        ed.resume_field = -1;
    }
    if (idx > n) idx = n;
    ed.cur_field = -1;
    int key = 0;

    for (;;) {
        // Entering a field.
        idx = skip_forward(fields, idx);
        idx = run_enter_rules(idx, key);
        if (idx < 0 || idx > n) idx = n;
        show_field_code(idx);
        int next = -1;
        bool was_end = idx == n;
        if (was_end) {
            ed.cur_field = (int16_t)idx;
        } else {
            field_def& f = fields[idx];
            int t = type_of(f);
            if (ed.rating_shown) {
                blank(24, 0, 22, 11);
                ed.rating_shown = 0;
            }
            remember_old_value(fields, idx);
            if (idx != ed.cur_field) ed.cursor_hint = 0;
            ed.cur_field = (int16_t)idx;
            putstr(f.lrow, f.lcol, f.label, 5);

            if (t == CALC || t == DISPLAY || t == CHECK_ITEM) {
                // An enter rule may point at one: shown, then passed.
                draw_field(fields, geoms, idx);
                next = idx + 1;
            } else {
                show_tag(t);
                if (menu_mode) putstr(24, 10, "MENU", 1);
                if (is_check_type(t))
                    show_check_field(fields, idx);
                else
                    edit_text_field(fields, geoms, idx);
                key = getkey();
                if (dispatch(fields, geoms, idx, menu_mode, &key, &next) == ENTER_AGAIN) {
                    idx = ed.cur_field;
                    continue;
                }
            }
        }
        idx = leave_field(fields, was_end, next, &key);
        if (idx == -1) break;
    }
    ed.in_editor = 0;
    ed.restart_base = 0;
    return key;
}

void keep_typed_value() {
    if (!ed.in_editor || !typing_field_text() || ed.cur_field < 0 || nav.cur_page < 0 ||
        nav.cur_page >= NUM_PAGES)
        return;
    field_def* fields = page_table[nav.cur_page].fields;
    if (ed.cur_field >= table_field_count(fields)) return;
    store(fields[ed.cur_field], lib.work_buf);
}
