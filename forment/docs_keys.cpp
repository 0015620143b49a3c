// The F6 key sequences of the text editor: a small state machine fed with
// every key while a sequence runs.  The characters a sequence shows in the
// text ("~" for each F6, then the numbers typed) are its own: they are
// always inserted, so that overtype mode never loses what stood under them,
// and they are always taken out again when the sequence ends.
//
//   state 1  after F6 or Shift-F6: F6 saves (2), a digit starts a number list (3)
//   state 2  save: F6 again saves as new, numbers save over, Enter saves
//   state 3  a number list: Enter inserts
//   state 5  scrap marking after Alt-F6: cursor keys move, Alt-F6 marks the end
//   state 6  both marks set: Enter saves the scrap, numbers save over one
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "forment/docs.h"
#include "forment/field_editor.h"
#include "forment/navigation.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"

namespace {

// The outcomes of f6_step.
enum {
    OUT_EDITOR = 0,  // the editor handles the key
    OUT_ENTER = 1,   // Enter after the sequence's keys: list or insert
    OUT_SAVE = 2,    // save
    OUT_USED = 3,    // the key is used up
    OUT_ABANDON = 4, // the sequence ends without doing anything
};

bool is_cursor_key(uint16_t k) {
    switch (k) {
        case KEY_F5: case KEY_F7: case KEY_F8: case KEY_F9: case KEY_UP: case KEY_DOWN:
        case KEY_LEFT: case KEY_RIGHT: case KEY_CTRL_LEFT: case KEY_CTRL_RIGHT: case KEY_CTRL_A:
        case KEY_CTRL_D: case KEY_CTRL_E: case KEY_CTRL_F: case KEY_CTRL_S: case KEY_CTRL_X:
            return true;
        default:
            return false;
    }
}

bool is_digit(uint16_t k) { return k >= '0' && k <= '9'; }

bool editing_check_field() {
    if (ed.cur_field < 0 || nav.cur_page < 0 || nav.cur_page >= NUM_PAGES) return false;
    const field_def* fields = page_table[nav.cur_page].fields;
    if (ed.cur_field >= table_field_count(fields)) return false;
    int t = field_type(fields[ed.cur_field].ftype);
    return t == HOT_BOX || t == CHECK_GROUP || t == RATING_GROUP || t == CHOICE_GROUP;
}
bool scraps_mode() { return docs.f6_mode & DOCS_MODE_SCRAPS; }
int text_len() { return (int)strnlen(lib.work_buf, WORK_BUF_SIZE - 1); }

// A character of the sequence into the text, before the cursor.
void type_marker(char c) {
    if (!insert_char(c, lib.work_buf, te.edit_pos)) {
        beep();
        return;
    }
    te.edit_pos++;
    docs.f6_typed++;
    te.typing = true;
    draw_text(0);
}

// A digit or comma of the number list, shown in the text as it is typed.
int typed_number(uint16_t key) {
    if (number_key(key)) type_marker((char)key);
    return OUT_USED;
}

// Scrap marks show the character under them in colour 5, an underscore at
// the end of the text.
void set_mark(int k) {
    ScrapMark& m = docs.marks[k];
    m.index = te.edit_pos;
    m.row = (uint8_t)te.row;
    m.col = (uint8_t)te.col;
    te.scrap_mark[k] = m.index;
    if (m.index < text_len())
        draw_text(1);
    else
        putchr(m.row, m.col, '_', 5);
}

// Put the marked places back as the text shows them.
void clear_marks() {
    for (int k = 0; k < 2; k++) {
        ScrapMark& m = docs.marks[k];
        if (m.index < 0) continue;
        te.scrap_mark[k] = -1;
        if (m.index >= text_len()) putchr(m.row, m.col, '_', 6);
        m.index = -1;
    }
    draw_text(1);
}

void end_sequence() {
    docs.f6_state = 0;
    clear_doc_status();
}

// Enter after F6 or Shift-F6 (and numbers): the list when no number was
// typed, else the numbers' documents or scrap.
int enter_outcome(uint16_t* key) {
    unmark_typed();
    char path[RPT_PATH_SIZE];
    if (scraps_mode()) {
        if (docs.numbers_len == 0) {
            int n = scrap_path(path) ? view_docs(path, true) : 0;
            docs.doc_number = (int16_t)(n ? n : -2);
        }
        scrap_in();
        return DOCS_USED;
    }
    docs.pending = true;
    docs.list_first = docs.numbers_len == 0;
    *key = KEY_F6;
    return DOCS_RETURN;
}

int save_outcome(uint16_t* key) {
    unmark_typed();
    if (scraps_mode()) {
        scrap_in();
        return DOCS_USED;
    }
    docs.pending = true;
    docs.list_first = false;
    *key = KEY_F6;
    return DOCS_RETURN;
}

}  // namespace

bool number_key(uint16_t key) {
    if (key == KEY_BACKSPACE) {
        if (docs.numbers_len == 0) return false;
        docs.doc_numbers[--docs.numbers_len] = 0;
    } else if (is_digit(key) || key == ',') {
        if (docs.numbers_len >= DOC_NUMBERS_MAX) return false;
        docs.doc_numbers[docs.numbers_len++] = (char)key;
        docs.doc_numbers[docs.numbers_len] = 0;
    } else {
        return false;
    }
    // The number being typed: the one after the last comma.
    const char* last = std::strrchr(docs.doc_numbers, ',');
    long n = 0;
    for (const char* p = last ? last + 1 : docs.doc_numbers; *p && n <= INT16_MAX; p++)
        n = n * 10 + (*p - '0');
    docs.doc_number = (int16_t)(n > INT16_MAX ? INT16_MAX : n);
    return true;
}

int insert_text_upto(char* text, int at, const char* s) {
    for (; *s && (int)strnlen(text, WORK_BUF_SIZE) < EDIT_LIMIT; s++)
        if (insert_char(*s, text, at)) at++;
    return at;
}

void clear_doc_numbers() {
    docs.doc_numbers[0] = 0;
    docs.numbers_len = 0;
    docs.doc_number = 0;
}

std::vector<int> doc_list_numbers() {
    std::vector<int> out;
    long n = -1;
    for (const char* p = docs.doc_numbers;; p++) {
        if (*p >= '0' && *p <= '9') {
            n = std::min<long>((n < 0 ? 0 : n) * 10 + (*p - '0'), INT16_MAX);
            continue;
        }
        if (n >= 0) out.push_back((int)n);
        n = -1;
        if (!*p) break;
    }
    return out;
}

void unmark_typed() {
    int n = docs.f6_typed;
    docs.f6_typed = 0;
    if (n <= 0) return;
    if (n > te.edit_pos) n = te.edit_pos;
    char* text = lib.work_buf;
    int len = text_len();
    std::memmove(text + te.edit_pos - n, text + te.edit_pos, (size_t)(len - te.edit_pos + 1));
    te.edit_pos = (int16_t)(te.edit_pos - n);
    draw_text(1);
}

int f6_step(uint16_t* key) {
    const uint16_t k = *key;
    switch (docs.f6_state) {
        case 0:
            if (k == KEY_ALT_F6) {
                docs.f6_state = 5;
                set_mark(0);
                claim_scraps();
                return OUT_USED;
            }
            if (k == KEY_F6 || k == KEY_SHIFT_F6) {
                docs.f6_state = 1;
                if (scraps_mode())
                    claim_scraps();
                else
                    claim_docs();
                type_marker('~');
                return OUT_USED;
            }
            return OUT_EDITOR;
        case 1:
            if (k == KEY_F6) {
                docs.f6_state = 2;
                type_marker('~');
                return OUT_USED;
            }
            if (is_digit(k)) {
                if (!number_key(k)) {
                    end_sequence();
                    return OUT_ABANDON;
                }
                docs.f6_state = 3;
                type_marker((char)k);
                return OUT_USED;
            }
            end_sequence();
            return k == KEY_ENTER ? OUT_ENTER : OUT_ABANDON;
        case 2:
        case 3:
            if (docs.f6_state == 2) {
                docs.f6_mode |= DOCS_MODE_SAVE;
                if (k == KEY_F6) {
                    docs.doc_number = -1;
                    if (scraps_mode()) {
                        unmark_typed();
                        docs.f6_state = 5;
                        clear_doc_status();
                        return OUT_USED;
                    }
                    end_sequence();
                    return OUT_SAVE;
                }
            }
            if (is_cursor_key(k) && scraps_mode()) {
                unmark_typed();
                docs.f6_state = 5;
                return OUT_EDITOR;
            }
            if (k == KEY_ENTER) {
                int out = docs.f6_state == 2 ? OUT_SAVE : OUT_ENTER;
                end_sequence();
                return out;
            }
            if (is_digit(k) || (k == ',' && docs.f6_state == 3)) return typed_number(k);
            if (k == KEY_BACKSPACE && docs.numbers_len > 0) {
                // The editor takes the digit out of the text.
                number_key(k);
                docs.f6_typed--;
                return OUT_EDITOR;
            }
            end_sequence();
            return OUT_ABANDON;
        case 5:
            if (is_cursor_key(k)) return OUT_EDITOR;
            if (k == KEY_ALT_F6) {
                docs.f6_state = 6;
                if (docs.marks[0].index >= 0 && docs.marks[1].index >= 0)
                    clear_marks();
                else
                    set_mark(docs.marks[0].index < 0 ? 0 : 1);
                return OUT_USED;
            }
            clear_marks();
            end_sequence();
            return OUT_EDITOR;
        case 6:
            if (k == KEY_ENTER) {
                docs.f6_mode |= DOCS_MODE_SAVE;
                if (docs.doc_number == 0) docs.doc_number = -1;
                unmark_typed();
                end_sequence();
                return OUT_SAVE;
            }
            if (is_digit(k)) return typed_number(k);
            unmark_typed();
            clear_marks();
            end_sequence();
            return OUT_EDITOR;
        default:
            end_sequence();
            return OUT_EDITOR;
    }
}

int docs_sequence(uint16_t* key) {
    if (docs.f6_state == 0) {
        if (*key != KEY_F6 && *key != KEY_SHIFT_F6 && *key != KEY_ALT_F6) return DOCS_TYPE;
        // The library fills text fields; a rating word typed over its boxes
        // takes no documents (the editor refuses the key).
        if (editing_check_field()) return DOCS_TYPE;
        docs.f6_mode = *key == KEY_F6 ? 0 : DOCS_MODE_SCRAPS;
        docs.f6_typed = 0;
        clear_doc_numbers();
    }
    switch (f6_step(key)) {
        case OUT_ENTER:
            return enter_outcome(key);
        case OUT_SAVE:
            return save_outcome(key);
        case OUT_USED:
            return DOCS_USED;
        case OUT_ABANDON:
            unmark_typed();
            return DOCS_USED;
        default:
            return DOCS_TYPE;
    }
}

bool docs_sequence_active() { return docs.f6_state != 0; }

void docs_editing_starts() {
    docs.f6_state = 0;
    docs.f6_typed = 0;
    docs.marks[0].index = docs.marks[1].index = -1;
    // An F6 for doc_in_fields is taken by the field editor at once, before
    // any text is edited again.
    docs.pending = docs.list_first = false;
}

void scrap_in() {
    char path[RPT_PATH_SIZE];
    const bool have_path = scrap_path(path) != nullptr;
    if (docs.f6_mode & DOCS_MODE_SAVE) {
        const ScrapMark& a = docs.marks[0];
        const ScrapMark& b = docs.marks[1];
        if (!have_path || !may_write(path, true)) {
            beep();
            docs.f6_state = 0;
        } else if (a.index >= 0 && b.index >= 0) {
            int lo = a.index < b.index ? a.index : b.index;
            int hi = a.index < b.index ? b.index : a.index;
            int len = text_len();
            if (hi >= len) hi = len - 1;
            if (lo <= hi) {
                DocStrings s{std::string(lib.work_buf + lo, (size_t)(hi - lo + 1))};
                int r = write_doc(path, s, docs.doc_number > 0 ? docs.doc_number : 0);
                if (r >= 0) {
                    char msg[32];
                    std::snprintf(msg, sizeof msg, "<Scrap saved as %d>", r + 1);
                    putstr(DOC_STATUS_ROW, DOC_STATUS_COL, msg, 6);
                }
            }
        }
        clear_marks();
        return;
    }
    if (docs.doc_number <= 0 || !have_path) return;
    DocStrings s;
    if (!read_doc(path, docs.doc_number, &s) || s.empty()) return;
    // Only whole: the edit string's limit would otherwise cut the scrap, or
    // push the end of the text out of it.
    if (text_len() + (int)s[0].size() > EDIT_LIMIT) {
        beep();
        return;
    }
    te.edit_pos = (int16_t)insert_text_upto(lib.work_buf, te.edit_pos, s[0].c_str());
    draw_text(1);
}
