// The field editor: a page painted from its tables, then the field loop:
// enter a field, edit it by its type, dispatch the key that ended the
// editing, leave the field through the leave rules, and so on until the
// page is left.
#include "forment/field_editor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "forment/forment.h"
#include "forment/grid_nav.h"
#include "forment/hooks.h"
#include "forment/navigation.h"
#include "forment/questions.h"
#include "forment/registry.h"
#include "forment/report_io.h"
#include "forment/rules.h"
#include "forment/text_editor.h"
#include "lib/fatal.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/numbers.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "report/report_file.h"

// One record carries the editing position from call to call. draw_page sets page_end, which the
// row walk and the page-end question read, so a page is drawn before it is edited. In goto_field,
// resume_field and cur_field the value -1 means none; the first two are used once by edit_page and
// then reset.
EditorState ed = {-1, 0, -1, -1, 0, {}, {}, 0, 0, 0, {}, {}};

namespace {

constexpr int GRID_HELP_PAGE = 2;
constexpr int FORM_HELP_PAGE = 0;     // the form configures no page of its own
constexpr int PAGE_END_HELP_PAGE = 7;
constexpr int GRID_HELP_COLOUR = 3;   // the help line's background on grid pages
constexpr const char SHIFTED_DIGITS[] = "!@#$%^&*()";

const char BLANKS[] = "                                                                                ";

// A count of zero or less draws nothing, so callers may pass a computed width unchecked at the low
// end. The upper end is the caller's duty: BLANKS holds one screen row, and the widest request
// here is 80 columns.
void blank(int row, int col, int n, int colour) {
    if (n > 0) putstrn(row, col, BLANKS, colour, n);
}

int type_of(const field_def& f) { return field_type(f.ftype); }
bool is_check_type(int t) {
    return t == HOT_BOX || t == CHECK_GROUP || t == RATING_GROUP || t == CHOICE_GROUP;
}
bool is_head(int t) { return t == CHECK_GROUP || t == RATING_GROUP || t == CHOICE_GROUP; }
bool on_grid_page() { return is_grid_page(nav.cur_page); }
bool is_printable_key(int k) { return k >= 32 && k <= 126; }
const char* value_of(const field_def& f) { return f.fval ? f.fval : ""; }

// Store a value, cut to the field's width.
void store(field_def& f, const char* text) {
    // A field without storage drops the text silently. Otherwise fval must have room for flen
    // characters and the terminator: with flen 3, "12345" is kept as "123". The text must not lie
    // in the same buffer, since snprintf does not allow overlap.
    if (!f.fval) return;
    std::snprintf(f.fval, (size_t)f.flen + 1, "%s", text);
}

int count_fields(const field_def* fields) { return table_field_count(fields); }

// One past the last stop field of a table of n fields.
int16_t stop_end(const field_def* fields, int n) {
    while (n > 0 && !is_stop_type(fields[n - 1].ftype)) n--;
    // For a table of TEXT, NUMBER, CALC, DISPLAY this gives 2: the trailing fields that cannot be
    // stopped at are not counted, so the result minus one is the last field the cursor can rest
    // on.
    return (int16_t)n;
}

// Members of a group: the head and the CHECK_ITEM records that follow it.
int group_size_of(const field_def* fields, int a) {
    // A hot box counts as 0 members, not 1, and check_key turns that 0 back into one box where it
    // clears.
    if (type_of(fields[a]) == HOT_BOX) return 0;
    int n = 1;
    while (fields[a + n].ftype != FT_END && type_of(fields[a + n]) == CHECK_ITEM) n++;
    return n;
}

// The text area of a one-row field: its whole width at its value's place.
text_geom one_row_geom(const field_def& f) {
    text_geom g{};
    // With all three lengths equal and cont_len left at 0, blank_text_area draws one run of
    // underscores and never reaches its continuation rows.
    g.maxlen = g.first_len = g.first_row_len = (uint16_t)f.flen;
    g.row = f.frow;
    g.col = f.fcol;
    g.cont_row = (uint8_t)(f.frow + 1);
    g.cont_col = f.fcol;
    return g;
}

// geoms[0] describes a one-row field.
void single_row_geom(text_geom* geoms, const field_def& f) { geoms[0] = one_row_geom(f); }

// Blanks from the head's column through the last box's column, which takes the boxes to lie on one
// row from left to right: boxes at columns 10, 14 and 18 blank 9 columns. With n of 0 just the
// head's own column is cleared.
void word_area_blank(const field_def* fields, int a, int n) {
    const field_def& head = fields[a];
    int last_col = fields[a + (n > 0 ? n - 1 : 0)].fcol;
    blank(head.frow, head.fcol, last_col - head.fcol + 1, 11);
}

void show_box(const field_def& f) {
    if (f.fval && f.fval[0])
        putstr(f.frow, f.fcol, f.fval, 7);
    else
        putstr(f.frow, f.fcol, "_", 6);
}

// The underscores (and margin marks) of an empty text area.
void blank_text_area(const text_geom& g, bool marks) {
    // Example: maxlen 100, first_len 60, first_row_len 40, cont_len 30. The first row gets 40
    // underscores, the second the remaining 20 of the first part, the third 30 and the fourth the
    // last 10.
    int left = g.maxlen;
    int row = g.row;
    int first_row = g.first_row_len < g.first_len ? g.first_row_len : g.first_len;
    setrc(row, g.col);
    underline(first_row);
    left -= first_row;
    int rest_of_first = g.first_len - first_row;
    if (rest_of_first > 0) {
        row++;
        if (marks) putchr(row, g.cont_col - 1, '+', 6);
        setrc(row, g.cont_col);
        underline(rest_of_first);
        left -= rest_of_first;
    }
    // The test on cont_len also ends the loop for areas without continuation rows: a width of 0
    // would never reduce what is left.
    for (int k = 1; left > 0 && g.cont_len > 0; k++) {
        row++;
        int n = left < g.cont_len ? left : g.cont_len;
        if (marks) putchr(row, g.cont_col - 1, (k % 2 == 0) ? '+' : '-', 6);
        setrc(row, g.cont_col);
        underline(n);
        left -= n;
    }
}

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
    int section = addendum_section_of(cur_field_code);
    // The section is looked up from cur_field_code, so show_field_code must have run for the same
    // field first; edit_page keeps that order. The colour tells whether the section already has
    // text.
    if (section >= 0)
        putstr(24, 74, "ADDEND", addendum_has_text(section) ? 1 : 2);
    else
        putstr(24, 74, type_tag(t), 1);
}

// Also called with the index of the end marker, when the cursor has run past the last field.
// Besides showing the code it leaves a copy in cur_field_code, which show_tag depends on.
void show_field_code(int index) {
    char code[FIELD_CODE_SIZE];
    field_code(nav.cur_page, index, code);
    std::memcpy(cur_field_code, code, sizeof code);
    blank(0, 0, 10, 4);
    putstr(0, 0, code, 4);
}

bool is_section_key(int k) {
    // The range test keeps 0 away from strchr, which would find the string's terminator and report
    // a match. The test on cur_letter below does the same for the second lookup.
    if (k <= 0 || k >= 128) return false;
    auto in = [](const char* s, int c) { return std::strchr(s, c) != nullptr; };
    // A to H and the current letter are always accepted; I, J, K and L are accepted only while the
    // current letter is one of those four. Letters must come in upper case, which page_end_prompt
    // sees to.
    return (k >= 'A' && k <= 'H') || k == nav.cur_letter ||
           (in("IJKL", k) && nav.cur_letter > 0 && nav.cur_letter < 128 && in("IJKL", nav.cur_letter));
}

}  // namespace

// Group heads and hot boxes are stops while CHECK_ITEM is not, so a whole group is visited once,
// at its head, and check_key handles its boxes from there.
bool is_stop_type(uint8_t ftype) {
    int t = field_type(ftype);
    return t != CHECK_ITEM && t != CALC && t != DISPLAY && t != HIDDEN;
}

// Like strcmp, 0 means a match and 1 a difference. Case and surrounding blanks of the text are
// ignored. A match also sets num_valid, so the caller's number style changes as a side effect.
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

void draw_field(field_def* fields, text_geom* geoms, int i) {
    field_def& f = fields[i];
    int t = type_of(f);
    switch (t) {
        case HOT_BOX:
        case CHECK_GROUP:
        case RATING_GROUP:
        case CHOICE_GROUP:
        case CHECK_ITEM: {
            const char* v = value_of(f);
            if (!v[0]) {
                putstr(f.frow, f.fcol, "_", 6);
            } else {
                putstr(f.frow, f.fcol, v, 7);
                int len = (int)std::strlen(v);
                // More than one character in a group head is a word written across the boxes, not
                // a mark. The rest of the group's span is underlined: a 4-letter word at column 20
                // with the last box at column 30 leaves 7 underscores from column 24.
                if ((t == CHECK_GROUP || t == RATING_GROUP) && len > 1) {
                    int n = group_size_of(fields, i);
                    int last_col = fields[i + n - 1].fcol;
                    setrc(f.frow, f.fcol + len);
                    underline(last_col - (f.fcol + len) + 1);
                }
            }
            break;
        }
        case CALC:
        case DISPLAY:
            setrc(f.frow, f.fcol);
            repchr(f.flen, '_', field_colour(f.fattr));
            putstr(f.frow, f.fcol, value_of(f), field_colour(f.fattr));
            break;
        case HIDDEN:
            break;
        case TEXT:
        case NUMBER:
        case ADJUST:
        case CODE:
        case RTEXT: {
            // Slot 0 is shared by the fields that have no geometry of their own, so it must be
            // refilled right before each use; it still describes whichever such field came last.
            if (f.fsel == 0) single_row_geom(geoms, f);
            const text_geom& g = geoms[f.fsel];
            blank_text_area(g, !on_grid_page());
            if (f.fval) {
                SCREEN_CONVERT(g);
                INIT_TEXT(f.fval);
            }
            break;
        }
        default:
            exit_msg(2, "Error - draw_page/ftype bad.");
    }
}

void draw_page(label_def* labels, field_def* fields, text_geom* geoms) {
    cursorshape(15, 0);
    int n = count_fields(fields);
    // Set before any field is drawn or edited; page_end_prompt later uses it to find the last stop
    // field and to scale its digit answers.
    ed.page_end = stop_end(fields, n);

    char name[RPT_NAME_SIZE];
    std::snprintf(name, sizeof name, "%s", fe.rpt_name);
    cutext(name);
    // Right-aligned on the top row: a 12-character name starts at column 68.
    putstr(0, 80 - (int)std::strlen(name), name, 5);

    for (label_def* l = labels; l && l->colour != LABEL_END; l++) putstr(l->row, l->col, l->text, l->colour);

    bool grid = on_grid_page();
    for (int i = 0; i < n; i++) {
        field_def& f = fields[i];
        // On grid pages a label serves as a help line, so it stays hidden here and appears only
        // when edit_page enters the field.
        if (!grid) putstr(f.lrow, f.lcol, f.label, 4);
        draw_field(fields, geoms, i);
        int t = type_of(f);
        // A rating word covers its group's boxes.
        if ((t == CHECK_GROUP || t == RATING_GROUP) && std::strlen(value_of(f)) > 1)
            i += group_size_of(fields, i) - 1;
    }
    run_page_hooks(nav.page_in_section, nav.cur_letter);
    cursorshape(0, 7);
}

// Applies one key to a check field and returns the field to go on at: a to stay, a + 1 after a hot
// box is filled, a + n after a single choice in a group. n is the group size, 0 for a hot box.
int check_key(field_def* fields, text_geom* /*geoms*/, int a, int key, int n) {
    field_def& head = fields[a];
    int t = type_of(head);
    if (key == KEY_ALT_H) {
        helpview(HELP_FILE, on_grid_page() ? GRID_HELP_PAGE : FORM_HELP_PAGE);
        return a;
    }
    // These keys only move on; edit_page works out the next field itself, so the marks must stay
    // as they are.
    if (key == KEY_ENTER || key == KEY_CTRL_X || key == KEY_F9 || key == KEY_DOWN) return a;

    // Clears every box and stays. A space shows underscores, 0 shows the box numbers as a
    // reminder. This has to come before the hot box branch, which would otherwise store either key
    // as a printable mark.
    if (key == ' ' || key == '0') {
        int boxes = n ? n : 1;
        if (t == RATING_GROUP) word_area_blank(fields, a, boxes);
        for (int i = 0; i < boxes; i++) {
            field_def& b = fields[a + i];
            char digit[2] = {(char)(key == ' ' ? '_' : '1' + i), 0};
            putstr(b.frow, b.fcol, digit, 6);
            store(b, "");
        }
        return a;
    }

    if (t == HOT_BOX) {
        if (is_printable_key(key)) {
            char v[2] = {(char)key, 0};
            putstr(head.frow, head.fcol, v, 7);
            store(head, v);
            return a + 1;
        }
        // Editing and movement keys without a meaning in a hot box are passed over quietly;
        // whatever is not listed gets a beep.
        static const int moves[] = {KEY_CTRL_A, KEY_CTRL_E, KEY_CTRL_F, KEY_ENTER, KEY_CTRL_X, KEY_F5,
                                    KEY_F7,     KEY_F8,     KEY_F9,     KEY_UP,    KEY_DOWN,   KEY_LEFT,
                                    KEY_RIGHT,  KEY_CTRL_LEFT, KEY_CTRL_RIGHT};
        for (int m : moves)
            if (key == m) return a;
        beep();
        return a;
    }

    // Group heads.
    int mark = 0;
    int choice = 0;
    bool apostrophe = false;
    // The apostrophe lets the user choose the mark. Apostrophe, 3, V clears the group and puts V
    // in the third box. If a shifted digit follows instead, the flag stays set and the branch
    // further down asks for the mark; other keys go on as if typed alone.
    if (key == '\'' && (t == CHECK_GROUP || t == RATING_GROUP)) {
        apostrophe = true;
        key = getkey();
        if (key >= '1' && key <= '9' && key - '0' <= n) {
            int d = key - '0';
            const field_def& box = fields[a + d - 1];
            gotorc(box.frow, box.fcol);
            int m = getkey();
            if (!is_printable_key(m)) {
                beep();
                return a;
            }
            mark = m;
            choice = d;
        }
    } else {
        // For group heads fsel picks a set of key characters, not a text geometry. The key's
        // position in the set is the box number, so the second character chooses box 2; an index
        // past the table gives an empty set and no choice.
        const char* set = head.fsel < NUM_CHOICE_SETS ? choice_sets[head.fsel] : "";
        const char* p = (key > 0 && key < 256) ? std::strchr(set, key) : nullptr;
        choice = p ? (int)(p - set) + 1 : 0;
    }

    // A single choice: all boxes are emptied first, then one is marked, and the cursor moves past
    // the group. A position beyond the group's size falls through to the cases below.
    if (choice >= 1 && choice <= n) {
        char m[2] = {(char)(mark ? mark : 'X'), 0};
        // A word may have covered the gaps between the boxes too, and redrawing the boxes alone
        // would leave its letters there.
        if (t == RATING_GROUP) word_area_blank(fields, a, n);
        for (int i = 0; i < n; i++) {
            putstr(fields[a + i].frow, fields[a + i].fcol, "_", 6);
            store(fields[a + i], "");
        }
        field_def& box = fields[a + choice - 1];
        putstr(box.frow, box.fcol, m, 7);
        store(box, m);
        return a + n;
    }

    // A shifted digit adds a mark without clearing the other boxes: '@' is at position 1 and marks
    // box 2, ')' stands for box 10. The cursor stays on the head so that more boxes can be marked.
    const char* shifted = (key > 0 && key < 256) ? std::strchr(SHIFTED_DIGITS, key) : nullptr;
    if (shifted && (t == CHECK_GROUP || t == RATING_GROUP)) {
        int k = (int)(shifted - SHIFTED_DIGITS) + 1;
        if (k > n) {
            beep();
            return a;
        }
        field_def& box = fields[a + k - 1];
        char m[2] = {'X', 0};
        if (apostrophe) {
            gotorc(box.frow, box.fcol);
            int c = getkey();
            if (is_printable_key(c)) m[0] = (char)c;
        }
        if (t == RATING_GROUP) {
            word_area_blank(fields, a, n);
            // A word typed over the group gives way to the marks.
            if (std::strlen(value_of(head)) > 1) store(head, "");
        }
        store(box, m);
        // All boxes are drawn again, not just the new one, because blanking the word area has
        // wiped the older marks from the screen.
        for (int i = 0; i < n; i++) show_box(fields[a + i]);
        return a;
    }

    if (t == RATING_GROUP) {
        // Any other key on a rating group starts a word in place of marks. The item boxes are
        // emptied and a single character in the head is dropped as a mark, while a longer value is
        // kept as the word to edit.
        for (int i = 1; i < n; i++) store(fields[a + i], "");
        if (std::strlen(value_of(head)) == 1) store(head, "");
        text_geom& g = ed.word_geom;
        g = one_row_geom(head);
        // The key that opened the word is pushed back so the editor receives it as its first
        // input. The left and right movement keys listed here just open the editor and are
        // dropped.
        if (key != KEY_F7 && key != KEY_LEFT && key != KEY_CTRL_S && key != KEY_F8 &&
            key != KEY_RIGHT && key != KEY_CTRL_D)
            pushkey((uint16_t)key);
        word_area_blank(fields, a, n);
        SCREEN_CONVERT(g);
        INIT_TEXT(value_of(head));
        char* word = edit_text(0, 0);
        store(head, word);
        blank(24, 1, 20, 6);
        // An emptied word turns the group back into boxes, so their underscores have to be drawn
        // again.
        if (!value_of(head)[0]) {
            word_area_blank(fields, a, n);
            for (int i = 0; i < n; i++) putstr(fields[a + i].frow, fields[a + i].fcol, "_", 6);
        }
        // Staying on the head lets edit_page enter the group again and dispatch the key that ended
        // the word.
        return a;
    }

    // Reached by check and choice groups when the key matched nothing: the marks are emptied and
    // the box numbers 1 to n are shown as a hint.
    for (int i = 0; i < n; i++) {
        char digit[2] = {(char)('1' + i), 0};
        putstr(fields[a + i].frow, fields[a + i].fcol, digit, 6);
        store(fields[a + i], "");
    }
    beep();
    return a;
}

namespace {
// Walk from the current field in a direction (+1 or -1), wrapping, to the
// next stop field on the same row; the current field when there is none.
// Forward wraps at the end marker, backward at the page's end.
int walk_row(field_def* fields, int dir) {
    int n = count_fields(fields);
    if (on_grid_page()) ed.page_end = stop_end(fields, n);   // the whole page again
    int cur = ed.cur_field;
    if (cur < 0) return 0;
    int wrap = dir > 0 ? n : ed.page_end;
    if (wrap <= 0) return cur;
    // At the end marker there is no row, and -1 matches no field, so the walk ends where it began.
    int row = cur < n ? fields[cur].frow : -1;
    int i = dir > 0 ? (cur >= n ? 0 : cur + 1) : (cur == 0 ? wrap - 1 : cur - 1);
    // The step limit is what ends the walk when the start lies outside the wrapped range, as at
    // the end marker: the index then never comes round to the current field.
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

// Returns -1 to leave the page, else the field to continue at. The key is passed by address
// because some answers replace it, and edit_page returns the replacement to its caller.
int page_end_prompt(int* key) {
    int k = *key;
    // F3 with save_on_exit cleared is how edit_page passes on Esc. If the user declines, the flag
    // must be set again, or a later F3 would be taken for Esc.
    if (k == KEY_F3 && !fe.save_on_exit) {
        if (exit_warning()) return -1;
        fe.save_on_exit = 1;
        return ed.cur_field;
    }
    if (k == KEY_ALT_C || k == KEY_ALT_E || k == KEY_ALT_I || k == KEY_ALT_M || k == KEY_ALT_R) {
        bool yes = k == KEY_ALT_R ? review_question() : exchange_question(k);
        if (yes) return -1;
        fe.save_on_exit = 1;
        return ed.cur_field;
    }
    if (k == KEY_ALT_Z) return zap_question() ? -1 : ed.cur_field;

    const char* text = k == KEY_F3 ? "Are you sure <Y/N>? Y" : "Are these OK <Y/N>? Y";
    // -2 means no answer yet; help, saving and unknown keys leave it so, and the question is shown
    // again.
    int result = -2;
    while (result == -2) {
        putstr(24, 0, text, 5);
        gotorc(24, 20);
        int c = getkey();
        if (c == KEY_ENTER) c = 'Y';
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        if (c == KEY_CTRL_E || c == KEY_F5 || c == KEY_UP) {
            result = ed.page_end - 1;
        } else if (c == KEY_CTRL_X || c == 'N' || c == KEY_F9 || c == KEY_DOWN) {
            // Going back starts at restart_base, which is 0 unless it was set for this one
            // question; it is cleared once the question is answered.
            result = ed.restart_base;
        } else if (c == 'Y') {
            result = -1;
        } else if (c >= '0' && c <= '9') {
            int span = ed.page_end - ed.restart_base;
            // A digit jumps to that many tenths of the way through the stop fields: with a base of
            // 0 and a page end of 40, 5 goes to field 20 and 9 to field 36. Since 10 tenths cannot
            // be typed, the result stays below page_end.
            result = ed.restart_base + (int)std::floor((c - '0') / 10.0 * span);
        } else if (c == KEY_ALT_H) {
            helpview(HELP_FILE, PAGE_END_HELP_PAGE);
        } else if (c == KEY_F2) {
            save_now();
        } else if (c == KEY_F3) {
            *key = KEY_F3;
            result = -1;
        } else if (c == KEY_F10) {
            *key = KEY_ESC;
            result = -1;
        } else if (c == KEY_F1 || c == KEY_SHIFT_F1) {
            *key = c;
            result = -1;
        } else if (c == KEY_PGUP || c == KEY_PGDN) {
            nav_page_rule(-1, c);
            *key = c;
            result = -1;
        } else if (c >= KEY_CTRL_F1 && c <= KEY_CTRL_F6 && on_grid_page()) {
            // A result of 0 keeps the question up. Otherwise the next key is read and handed back
            // as the one that ended the page.
            if (jump_to_comparable(c) != 0) {
                *key = getkey();
                result = -1;
            }
        } else if (is_section_key(c)) {
            *key = c;
            result = -1;
        }
    }
    blank(24, 0, 22, 11);
    ed.restart_base = 0;
    return result;
}

namespace {

// Edit a text-like field with the text editor; returns nothing, the ending
// key is pushed back for the dispatch.
void edit_text_field(field_def* fields, text_geom* geoms, int i) {
    field_def& f = fields[i];
    int t = type_of(f);
    if (f.fsel == 0) single_row_geom(geoms, f);
    SCREEN_CONVERT(geoms[f.fsel]);
    INIT_TEXT(value_of(f));
    char* text = edit_text(ed.cursor_hint, 0);
    ed.cursor_hint = 0;
    if ((int)std::strlen(text) > f.flen) text[f.flen] = 0;
    blank(24, 1, 8, 11);
    // The ending key is only looked at here; edit_page reads it afterwards. Just Enter, Tab and
    // Shift-Tab accept the value and have it reformatted; with other keys, Down included, it is
    // kept as typed.
    int k = peekkey();
    bool accepting = k == KEY_ENTER || k == KEY_TAB || k == KEY_SHIFT_TAB;

    char out[WORK_BUF_SIZE];
    std::snprintf(out, sizeof out, "%s", text);
    if (t == RTEXT) {
        if (accepting && skipwhite(out)[0]) {
            trimright(out);
            int len = (int)std::strlen(out);
            if (len < f.flen) {
                // Right-justifies in place: "ABC" in a field of 8 moves 5 places and gets 5
                // leading spaces. The ranges can overlap, hence memmove, and the extra byte
                // carries the terminator along.
                std::memmove(out + (f.flen - len), out, (size_t)len + 1);
                std::memset(out, ' ', (size_t)(f.flen - len));
            }
            putstr(f.frow, f.fcol, out, 7);
        }
    } else if (t == NUMBER || t == ADJUST) {
        double v = parsenum(out, f.flen);
        bool numeric = num_style.num_valid;
        // The field's own wording for zero does not parse as a number, but it counts as a valid 0
        // and so goes through the formatting below.
        if (!numeric && v == 0 && is_zero_text(out, f.ftype) == 0) numeric = true;
        if (numeric && accepting) {
            if (t == ADJUST) num_style.num_sign = blk_byte(BLK_PLUS_SIGN) ? 1 : 0;
            char formatted[WORK_BUF_SIZE];
            fmtnum(v, formatted, f.flen, f.fattr, f.ftype);
            std::snprintf(out, sizeof out, "%s", formatted);
            // The underscores go down first because the formatted number can be shorter than what
            // was typed, and leftover characters would show behind it.
            setrc(f.frow, f.fcol);
            underline(f.flen);
            putstr(f.frow, f.fcol, out, 7);
        } else {
            // Kept as typed: the style flags of this reading must not reach
            // the next number formatted anywhere else.
            num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
        }
    }
    // Runs for every text-like type and every ending key, so the typed value is in the field
    // before edit_page acts on a save, a jump or a page change.
    store(f, out);
}

// Show a check field before its key is read.
void show_check_field(field_def* fields, int i) {
    field_def& f = fields[i];
    if (type_of(f) == RATING_GROUP && std::strlen(value_of(f)) >= 2) {
        text_geom& g = ed.show_geom;
        g = one_row_geom(f);
        SCREEN_CONVERT(g);
        // fval cannot be null here: value_of gives an empty text for a null pointer, and the
        // length test above needs at least two characters.
        INIT_TEXT(f.fval);
        ed.rating_shown = 1;
    } else {
        cursorshape(0, 7);
    }
    gotorc(f.frow, f.fcol);
}

int skip_forward(const field_def* fields, int i) {
    while (fields[i].ftype != FT_END && !is_stop_type(fields[i].ftype)) i++;
    // Stops at the end marker too, so the result may be the field count, which edit_page treats as
    // the end of the page.
    return i;
}

// Step back from a field to the previous stop field; -1 leaves the page.
int step_back(const field_def* fields, int i) {
    if (i <= 0) return -1;
    i--;
    while (i > 0 && !is_stop_type(fields[i].ftype)) i--;
    int t = type_of(fields[i]);
    // The walk back stops at field 0 whatever its type. If that field takes no input there is
    // nothing to stop at: from field 1 behind a CALC field 0 the result is -1.
    if (i == 0 && (t == CALC || t == DISPLAY || t == HIDDEN)) return -1;
    return i;
}

// LEAVE goes on through the label repaint and the leave rules; ENTER_AGAIN skips both and starts
// the loop over.
enum Next { LEAVE, ENTER_AGAIN };

}  // namespace

// Runs the loop until the page is left and returns the key that ended it, or -1 when the user
// backed out past the first field or a leave rule asked to leave.
int edit_page(field_def* fields, text_geom* geoms, int menu_mode) {
    ed.in_editor = 1;
    int n = count_fields(fields);
    int idx = 0;
    // An explicit target wins over the remembered one, and each is used up when taken. The
    // remembered field counts only if some field had been current before.
    if (ed.goto_field >= 0) {
        idx = ed.goto_field;
        ed.goto_field = -1;
    } else if (ed.cur_field != -1 && ed.resume_field >= 0) {
        idx = ed.resume_field;
        ed.resume_field = -1;
    }
    if (idx > n) idx = n;
    // Clearing the current field makes the first one entered count as new, so its old value is
    // recorded and its cursor hint reset.
    ed.cur_field = -1;
    int key = 0;

    for (;;) {
        // Entering a field.
        idx = skip_forward(fields, idx);
        idx = run_enter_rules(idx, key);
        // An enter rule may send the cursor elsewhere; an index outside the table becomes the end
        // marker, which leads to the page-end question.
        if (idx < 0 || idx > n) idx = n;
        show_field_code(idx);
        int next;
        bool was_end = idx == n;
        if (was_end) {
            ed.cur_field = (int16_t)idx;
            next = -1;
        } else {
            field_def& f = fields[idx];
            int t = type_of(f);
            if (ed.rating_shown) {
                blank(24, 0, 22, 11);
                ed.rating_shown = 0;
            }
            if (!(t == CHECK_ITEM && idx == ed.cur_field)) {
                std::snprintf(ed.old_value, sizeof ed.old_value, "%s", value_of(f));
                if (is_head(t)) {
                    int g = group_size_of(fields, idx);
                    // A group's answer is spread over several fields, so the first character of
                    // each member is kept beside the head's full value, up to OLD_ITEMS members.
                    for (int i = 0; i < g && i < OLD_ITEMS; i++) {
                        ed.old_items[i][0] = value_of(fields[idx + i])[0];
                        ed.old_items[i][1] = 0;
                    }
                }
            }
            if (idx != ed.cur_field) ed.cursor_hint = 0;
            ed.cur_field = (int16_t)idx;
            putstr(f.lrow, f.lcol, f.label, 5);

            // skip_forward does not stop on these types, but an enter rule can lead to one. It is
            // redrawn and passed without reading a key.
            if (t == CALC || t == DISPLAY || t == CHECK_ITEM) {
                draw_field(fields, geoms, idx);
                next = idx + 1;
            } else {
                show_tag(t);
                if (menu_mode) putstr(24, 10, "MENU", 1);
                int group = group_size_of(fields, idx);
                if (is_check_type(t))
                    show_check_field(fields, idx);
                else
                    edit_text_field(fields, geoms, idx);
                // After a text field this reads the key that edit_text_field left pending; after a
                // check field it waits for a new one.
                key = getkey();
                Next how = LEAVE;
                next = idx;

                bool quiet = key == KEY_F6 || key == KEY_ALT_O || key == KEY_ALT_X ||
                             (key >= KEY_ALT_1 && key <= alt_digit(6)) ||
                             (key >= KEY_CTRL_F1 && key <= KEY_CTRL_F6);
                if (!quiet) blank(24, 50, 22, 11);

                switch (key) {
                    case KEY_ENTER:
                    case KEY_CTRL_X:
                    case KEY_F9:
                    case KEY_DOWN:
                        if (on_grid_page()) grid_compute(idx);
                        if (is_check_type(t)) check_key(fields, geoms, idx, key, group);
                        // For a group this is its first CHECK_ITEM; skip_forward then passes over
                        // the items to the next stop.
                        next = idx + 1;
                        break;
                    case KEY_CTRL_D:
                    case KEY_F8:
                    case KEY_RIGHT:
                        // The field is entered again at the same place: the hint is reset only
                        // when the index changes, so the editor resumes at the position it had.
                        ed.cursor_hint = te.edit_pos;
                        break;
                    case KEY_CTRL_E:
                    case KEY_F5:
                    case KEY_UP:
                        next = step_back(fields, idx);
                        // A key of -1 lets the page be left without the page-end question.
                        if (next == -1) key = -1;
                        break;
                    case KEY_TAB:
                        next = next_on_row(fields);
                        break;
                    case KEY_SHIFT_TAB:
                        next = prev_on_row(fields);
                        break;
                    case KEY_ESC:
                        fe.save_on_exit = 0;
                        key = KEY_F3;
                        next = -1;
                        break;
                    case KEY_F1:
                    case KEY_F3:
                    case KEY_F10:
                    case KEY_PGUP:
                    case KEY_PGDN:
                    case KEY_SHIFT_F1:
                    case KEY_ALT_Z:
                        // The test after the leave rules divides these: F1, Shift-F1 and the page
                        // keys leave at once, while F3, F10 and Alt-Z go through page_end_prompt
                        // first.
                        next = -1;
                        break;
                    case KEY_F4:
                        if (menu_mode) next = -1;
                        break;
                    case KEY_F2:
                        save_now();
                        break;
                    case KEY_F6:
                        next = documents_key(idx);
                        break;
                    case KEY_ALT_EQUALS:
                        next = calculator_key(idx);
                        break;
                    case KEY_ALT_O:
                        grid_options_key(idx);
                        how = ENTER_AGAIN;
                        break;
                    case KEY_ALT_X:
                        extract_key(idx);
                        how = ENTER_AGAIN;
                        break;
                    case KEY_ALT_C:
                    case KEY_ALT_E:
                        if (tag_registered(EX_COMPS, report_form_tag())) next = exchange_comps(idx, key);
                        break;
                    case KEY_ALT_M:
                        if (tag_registered(EX_DATA_SERVICE, report_form_tag()) && on_grid_page()) {
                            fe.save_on_exit = 1;
                            next = -1;
                        }
                        break;
                    case KEY_ALT_I:
                    case KEY_ALT_R:
                        if (tag_registered(key == KEY_ALT_I ? EX_SCAN : EX_REVIEW, report_form_tag())) {
                            fe.save_on_exit = 1;
                            next = -1;
                        }
                        break;
                    default:
                        if (key >= KEY_ALT_1 && key <= alt_digit(6)) {
                            if (on_grid_page()) {
                                swap_columns(idx, key);
                                how = ENTER_AGAIN;
                            }
                        } else if (key >= KEY_CTRL_F1 && key <= KEY_CTRL_F6) {
                            if (on_grid_page()) {
                                if (jump_to_comparable(key) == 0)
                                    how = ENTER_AGAIN;
                                else
                                    next = -1;
                            }
                        } else if (is_check_type(t)) {
                            next = check_key(fields, geoms, idx, key, group);
                        }
                        break;
                }
                if (how == ENTER_AGAIN) {
                    // The called function may have moved the current field, so the loop continues
                    // from there instead of from the old index.
                    idx = ed.cur_field;
                    continue;
                }
            }
        }

        // Leaving a field.
        if (!was_end) {
            field_def& f = fields[ed.cur_field];
            // A grid field's label is its help line: put the line's empty
            // background back (blanking 76 columns from a centred label
            // would run on into the message line below it).
            if (on_grid_page() && f.label && f.label[0] && type_of(f) != CALC)
                blank(f.lrow, 0, 80, GRID_HELP_COLOUR);
            else
                putstr(f.lrow, f.lcol, f.label, 4);
        }
        next = run_leave_rules(next, key);
        // Checked after the leave rules because they can still change the destination; staying on
        // the same field keeps its claims.
        if (next != ed.cur_field) release_doc_claims();
        if (next == -2) {
            next = -1;
            key = -1;
        }
        if (next == -1) {
            if (key == KEY_F1 || key == KEY_SHIFT_F1 || key == KEY_F4 || key == KEY_PGUP ||
                key == KEY_PGDN || key == -1)
                break;
            int r = page_end_prompt(&key);
            if (r == -1) break;
            next = r;
        }
        idx = next;
    }
    ed.in_editor = 0;
    ed.restart_base = 0;
    return key;
}

void keep_typed_value() {
    // Needed when something must act on the field while its text is still in the editor. It does
    // nothing unless a field's text is being typed on a valid page.
    if (!ed.in_editor || !typing_field_text() || ed.cur_field < 0 || nav.cur_page < 0 ||
        nav.cur_page >= NUM_PAGES)
        return;
    field_def* fields = page_table[nav.cur_page].fields;
    // At the end marker cur_field equals the field count, and there is no field to store into.
    if (ed.cur_field >= count_fields(fields)) return;
    // The text goes in as typed, cut to the field's width, without the justifying or number
    // formatting that edit_text_field does on Enter.
    store(fields[ed.cur_field], lib.work_buf);
}
