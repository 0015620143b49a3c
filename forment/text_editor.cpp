// The key loop of the text editor: typing in insert or overtype mode, the
// editing and motion keys, and the keys that end editing, in its three
// modes: ordinary (form fields), plain (short dialogs: no documents, no
// addendum, no help) and addendum line (one line of the page editor, which
// gets every line-crossing key back).  Insert mode lives in the logon block
// so that it survives a change of program.
#include "forment/text_editor.h"

#include <cstdio>
#include <cstring>

#include "forment/addendum.h"
#include "forment/docs.h"
#include "forment/field_editor.h"
#include "forment/hooks.h"
#include "forment/navigation.h"
#include "lib/block.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"

TextEditorState te = [] {
    TextEditorState s{};
    s.scrap_mark[0] = s.scrap_mark[1] = -1;
    s.ruler_line = -1;
    s.display_done = true;
    return s;
}();

namespace {

constexpr int RULER_WIDTH = 78;

// What the loop does after a key.
enum Step { GO_ON, RETURN_KEY, RETURN_FULL };

int text_len() {
    return (int)strnlen(lib.work_buf, WORK_BUF_SIZE - 1);
}

bool insert_on() {
    return blk_byte(BLK_INSERT_MODE) != 0;
}

// Complete the drawing before the cursor moves or the editor returns: a
// drawing cut short by typeahead, or a word left running past its row
// while it was typed, is laid out and drawn in full.
void complete_drawing() {
    if (!te.display_done || te.lay.run_over) {
        te.typing = false;
        draw_text(1);
    }
}

void cancel_alignment() {
    if (te.align_count > 0) te.align_count = -1;
}

bool addendum_mode() {
    return te.in_addendum && !te.plain;
}
bool ruler_mode() {
    return addendum_mode() && te.ruler_line >= 0;
}

// After typing in addendum line mode: a line that has reached the area's
// length goes back to the page editor to be re-wrapped.
Step after_line_typing() {
    if (addendum_mode() && text_len() >= te.edit_max) {
        te.line_full = true;
        return RETURN_FULL;
    }
    return GO_ON;
}

// Column status of the addendum line mode, and the alignment note on the
// window's bottom frame.
void show_line_status() {
    char buf[24];
    std::snprintf(buf, sizeof buf, "Column: %2d", te.edit_pos);
    putstr(ADD_WIN_TOP, 5, buf, 1);
    const int col = ADD_WIN_RIGHT - 9;
    if (te.align_count > 0) {
        putstr(ADD_WIN_BOTTOM, col, te.align_decimal ? "Decimal" : "Right", 1);
    } else if (te.align_count == -1) {
        setrc(ADD_WIN_BOTTOM, col);
        repchr(7, (char)BOX_H, 3);
        te.align_count = 0;
        te.align_decimal = false;
    }
    if (te.ruler_line >= 0) putstrn(ADD_RULER_ROW, 1, lib.work_buf, 1, RULER_WIDTH);
}

// Text typed at a right or decimal tab stop grows to the left: the blank
// before the aligned text is taken out and the character goes in just
// before the cursor.  False when alignment ends and the character is to be
// typed as usual.
bool align_typed(char c) {
    char* text = lib.work_buf;
    int p = te.edit_pos - te.align_count;
    if (p < 0 || p >= text_len() || text[p] != ' ' || (c == '.' && te.align_decimal)) {
        te.align_count = -1;
        return false;
    }
    delete_at(text, p);
    if (!insert_char(c, text, te.edit_pos - 1)) {
        insert_char(' ', text, p);
        beep();
        return true;
    }
    te.align_count++;
    draw_text(0);
    return true;
}

void align_backspace() {
    char* text = lib.work_buf;
    if (te.edit_pos > 0) {
        int left = te.edit_pos - te.align_count;
        delete_at(text, te.edit_pos - 1);
        insert_char(' ', text, left < 0 ? 0 : left);
        draw_text(0);
    }
    if (--te.align_count <= 0) te.align_count = -1;
}

// A field typed full whose text belongs to an addendum section without
// text of its own goes on in that section.
bool auto_import() {
    if (te.plain || te.in_addendum || !blk_byte(BLK_AUTO_IMPORT)) return false;
    int section = addendum_section_of(ed.cur_field_code);
    if (section < 0 || section_has_text(section)) return false;
    open_addendum(section, 0);
    return true;
}

Step type_key(char c) {
    char* text = lib.work_buf;
    if (ruler_mode()) {
        char u = (char)upcase(c);
        if ((u != 'L' && u != 'D' && u != 'R') || te.edit_pos >= text_len()) {
            beep();
            return GO_ON;
        }
        text[te.edit_pos] = u;
        draw_text(0);
        step_right();
        return GO_ON;
    }
    if (addendum_mode() && te.align_count > 0 && align_typed(c)) return after_line_typing();
    if (!te.plain && !te.in_addendum && blk_byte(BLK_UPCASE_ENTRY)) c = (char)upcase(c);
    bool was_full = text_area_full();
    bool ok = insert_on() ? insert_char(c, text, te.edit_pos) : put_char(c, text, te.edit_pos);
    if (!ok) {
        beep();
        return GO_ON;
    }
    te.edit_pos++;
    if (was_full && auto_import()) return GO_ON;
    te.typing = true;
    draw_text(0);
    return after_line_typing();
}

void toggle_insert() {
    bool on = !insert_on();
    if (logon_block) logon_block[BLK_INSERT_MODE] = on ? 1 : 0;
    putstr(24, 1, on ? " INSERT " : "OVERTYPE", 1);
}

// Keys that end editing in every mode (alignment is cancelled first, except
// for Alt-O).
bool is_leaving_key(uint16_t key) {
    static const uint16_t keys[] = {
        KEY_TAB,      KEY_ESC,   KEY_SHIFT_TAB, KEY_CTRL_C, KEY_CTRL_R, KEY_PGUP,
        KEY_PGDN,     KEY_F1,    KEY_F2,        KEY_F3,     KEY_F4,     KEY_F10,
        KEY_SHIFT_F1, KEY_ALT_E, KEY_ALT_R,     KEY_ALT_O,  KEY_ALT_X,  KEY_ALT_Z,
    };
    for (uint16_t k : keys)
        if (k == key) return true;
    return false;
}

bool is_jump_key(uint16_t key) {
    return (key >= KEY_CTRL_F1 && key <= KEY_CTRL_F6 && (key & 0xFF) == 0) ||
           (key >= KEY_ALT_1 && key <= alt_digit(6) && (key & 0xFF) == 0);
}

Step other_key(uint16_t key) {
    char* text = lib.work_buf;
    const bool add = addendum_mode();
    const bool ruler = ruler_mode();
    const int n = text_len();
    const int pos = te.edit_pos;
    switch (key) {
        case KEY_INS:
        case KEY_CTRL_V:
            toggle_insert();
            return GO_ON;
        case KEY_LEFT:
        case KEY_CTRL_S:
        case KEY_F7:
            complete_drawing();
            cancel_alignment();
            if (pos == 0) return RETURN_KEY;
            step_left();
            return GO_ON;
        case KEY_RIGHT:
        case KEY_CTRL_D:
        case KEY_F8:
            complete_drawing();
            if (te.align_count > 0) {
                cancel_alignment();
                return GO_ON;
            }
            if (pos < n && pos < EDIT_LIMIT) {
                step_right();
                return GO_ON;
            }
            return RETURN_KEY;
        case KEY_UP:
        case KEY_CTRL_E:
        case KEY_F5:
            if (add) return RETURN_KEY;
            complete_drawing();
            cancel_alignment();
            if (pos == 0) return RETURN_KEY;
            row_up();
            return GO_ON;
        case KEY_DOWN:
        case KEY_CTRL_X:
        case KEY_F9:
            if (add) return RETURN_KEY;
            cancel_alignment();
            if (pos < EDIT_LIMIT && pos + 1 < n) {
                complete_drawing();
                row_down();
                return GO_ON;
            }
            return RETURN_KEY;
        case KEY_HOME:
            complete_drawing();
            cancel_alignment();
            while (step_left()) {
            }
            return GO_ON;
        case KEY_END:
            complete_drawing();
            while (step_right()) {
            }
            return GO_ON;
        case KEY_CTRL_LEFT:
        case KEY_CTRL_A:
            if (ruler) return GO_ON;
            if (add && pos == 0) return RETURN_KEY;
            complete_drawing();
            cancel_alignment();
            word_left();
            return GO_ON;
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_F:
            if (ruler) return GO_ON;
            if (add && pos >= n) return RETURN_KEY;
            complete_drawing();
            cancel_alignment();
            word_right();
            return GO_ON;
        case KEY_DEL:
        case KEY_CTRL_G:
            if (ruler) {
                if (pos < n) text[pos] = (char)RULER_FILLER;
                draw_text(0);
                return GO_ON;
            }
            delete_at(text, pos);
            draw_text(0);
            return add ? RETURN_KEY : GO_ON;
        case KEY_BACKSPACE:
            if (ruler) {
                if (pos > 0) {
                    text[pos - 1] = (char)RULER_FILLER;
                    draw_text(0);
                    step_left();
                }
                return GO_ON;
            }
            if (add && te.align_count > 0) {
                align_backspace();
                return GO_ON;
            }
            if (delete_before(text, pos)) {
                te.edit_pos--;
                draw_text(0);
            }
            return GO_ON;
        case KEY_CTRL_T:
            if (ruler) return GO_ON;
            delete_word_rest(text, pos);
            draw_text(0);
            return add ? RETURN_KEY : GO_ON;
        case KEY_CTRL_Y:
            if (add) return RETURN_KEY;
            cancel_alignment();
            text[0] = 0;
            clear_area();
            return GO_ON;
        case KEY_ENTER:
            if (add) return RETURN_KEY;
            cancel_alignment();
            // A blank typed at the start of a field and then Enter clears it.
            if (text[0] == ' ' && pos == 1) {
                text[0] = 0;
                clear_area();
            }
            return RETURN_KEY;
        case KEY_ALT_T:
            if (ruler) return GO_ON;
            cancel_alignment();
            complete_drawing();
            te.edit_pos = (int16_t)insert_date(text, pos);
            draw_text(0);
            return after_line_typing();
        case KEY_ALT_A:
            if (te.plain || add) return GO_ON;
            for (int s = addendum_section_of(ed.cur_field_code); s >= 0;
                 s = addendum_section_of(ed.cur_field_code, s + 1))
                open_addendum(s, 0);
            return GO_ON;
        case KEY_ALT_H:
            if (te.plain) return GO_ON;
            helpview(HELP_FILE, add ? 4 : is_grid_page(nav.cur_page) ? 2 : 0);
            return GO_ON;
        case KEY_ALT_EQUALS:
            if (te.plain || add) {
                beep();
                return GO_ON;
            }
            return RETURN_KEY;
        case KEY_ALT_P:
            // Printing leaves a form field from the middle of its text; a
            // line of plain input or the addendum has no print key.
            if (te.plain || add) {
                beep();
                return GO_ON;
            }
            cancel_alignment();
            return RETURN_KEY;
        case KEY_CTRL_B:
        case KEY_CTRL_N:
            if (!add) {
                beep();
                return GO_ON;
            }
            return ruler ? GO_ON : RETURN_KEY;
        case KEY_F6:
        case KEY_SHIFT_F6:
            // In ordinary mode these went to the key sequences already.
            if (!add) {
                beep();
                return GO_ON;
            }
            return ruler ? GO_ON : RETURN_KEY;
        case KEY_ALT_F6:
            beep();
            return GO_ON;
        case KEY_CTRL_K:
        case KEY_ALT_I:
        case KEY_CTRL_END:
        case KEY_CTRL_PGDN:
        case KEY_CTRL_HOME:
        case KEY_CTRL_PGUP:
            if (add) return RETURN_KEY;
            beep();
            beep();
            return GO_ON;
        case KEY_ALT_C:
        case KEY_ALT_M:
            if (add) return ruler ? GO_ON : RETURN_KEY;
            if (te.plain) {
                beep();
                return GO_ON;
            }
            cancel_alignment();
            return RETURN_KEY;
        default:
            break;
    }
    if (is_leaving_key(key)) {
        if (key != KEY_ALT_O) cancel_alignment();
        return RETURN_KEY;
    }
    if (is_jump_key(key)) return RETURN_KEY;
    beep();
    return GO_ON;
}

// The editor's key loop (edit_text counts the calls around it).
char* edit_loop(int start) {
    te.line_full = false;
    docs_editing_starts();
    putstr(24, 1, insert_on() ? " INSERT  " : "OVERTYPE ", 1);
    cursorshape(15, 0);
    complete_drawing();
    text_goto(te.edit_pos);
    while (te.edit_pos < start && step_right()) {
    }
    for (;;) {
        gotorc(te.row, te.col);
        cursorshape(0, 7);
        if (addendum_mode()) show_line_status();
        uint16_t key = getkey();
        if (!te.plain && !te.in_addendum &&
            (docs_sequence_active() || key == KEY_F6 || key == KEY_SHIFT_F6 || key == KEY_ALT_F6)) {
            int r = docs_sequence(&key);
            if (r == DOCS_USED) continue;
            if (r == DOCS_RETURN) {
                complete_drawing();
                pushkey(key);
                return lib.work_buf;
            }
        }
        Step step;
        if (key >= 32 && key <= 126) {
            step = type_key((char)key);
        } else {
            if (te.edit_pos > te.edit_max) text_goto(te.edit_max);
            step = other_key(key);
        }
        if (step == GO_ON) continue;
        complete_drawing();
        if (step == RETURN_KEY) pushkey(key);
        return lib.work_buf;
    }
}

}  // namespace

bool typing_field_text() { return te.running == 1 && !te.plain && !te.in_addendum; }

char* edit_text(int start, int plain) {
    // A dialog's editor nested in this one leaves this one's mode as it was.
    bool outer_plain = te.plain;
    te.plain = plain != 0;
    te.running++;
    char* text = edit_loop(start);
    te.running--;
    if (te.running > 0) te.plain = outer_plain;
    return text;
}
