// The page editor's key loop.  Each pass loads the current line into the
// text editor (addendum line mode), which edits it and hands back the key
// that crosses its edge; the line is stored again (a line typed full is
// re-wrapped and the cursor follows its text), and the key is carried out
// here.  While a block is shown the line editor is not run: the keys move
// the cursor and work on the block.
#include "forment/page_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "forment/docs.h"
#include "forment/hooks.h"
#include "forment/page_editor_parts.h"
#include "forment/report_io.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/state.h"

using namespace page_parts;

PageEditorState pe = {0, {-1, 0}, ADD_TEXT_TOP, {-1, 0}, BLOCK_NONE, {-1, 0}, {-1, 0}, {}, {}};

namespace {

constexpr int PAGE_LINES = 10;

// Keys after which the paragraph is re-wrapped from the current line
// before the cursor moves on.
bool rewraps_first(uint16_t key) {
    static const uint16_t keys[] = {
        KEY_UP,     KEY_DOWN,   KEY_PGUP,     KEY_PGDN,      KEY_HOME,      KEY_END,
        KEY_CTRL_END, KEY_CTRL_PGDN, KEY_CTRL_HOME, KEY_CTRL_PGUP, KEY_F5,    KEY_F9,
        KEY_CTRL_B, KEY_CTRL_C, KEY_CTRL_E,   KEY_CTRL_R,    KEY_CTRL_X,
    };
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

bool block_shown() {
    return pe.block_state != BLOCK_NONE;
}

void redraw() {
    fit_window();
    draw_lines(pe.cur.line, block_shown(), false, -1);
}

void go_to(int line, int col) {
    pe.cur = {(int16_t)line, (int16_t)std::min(col, text_len(line))};
}

// The current line into the line editor: its area on page_row, its text,
// the ruler that holds for it, the free-line count.
bool loaded_empty = false;
void load_line() {
    const int n = pe.cur.line;
    show_remaining();
    set_ruler(n);
    show_ruler();
    text_geom& g = pe.line_geom;
    g = text_geom{};
    g.maxlen = g.first_len = g.first_row_len = g.cont_len = LINE_TEXT_MAX;
    g.pair_len = 2 * LINE_TEXT_MAX;
    g.row = (uint8_t)pe.page_row;
    g.cont_row = (uint8_t)(pe.page_row + 1);
    g.col = g.cont_col = 1;
    SCREEN_CONVERT(g);
    INIT_TEXT(line_at(n).text);
    te.ruler_line = (int16_t)(is_ruler(n) ? n : -1);
    loaded_empty = line_at(n).text[0] == 0;
    draw_line_row(pe.page_row, n, block_shown());
}

// The line editor's text back into the current line.  A change makes the
// line the report's own (it no longer counts as DEFAULTS text).  Returns
// the lines the text now fills.
int store_edited(int section, const char* text) {
    textline& t = line_at(pe.cur.line);
    if (std::strcmp(t.text, text) == 0) return 1;
    t.flags &= (uint8_t)~TL_DEFAULT;
    return store_text(section, pe.cur.line, text);
}

int word_left_of(const char* text, int col) {
    while (col > 0 && text[col - 1] == ' ') col--;
    while (col > 0 && text[col - 1] != ' ') col--;
    return col;
}

// Paragraph starts: a line whose previous line ends a paragraph (or is a
// ruler), and the section's first line.
bool starts_paragraph(int n) {
    int p = line_at(n).prev;
    return p < 0 || (line_at(p).flags & TL_PARA_END) || is_ruler(p) || is_ruler(n);
}

// The window over the cursor with as many lines above it as fit (how the
// section's end is shown when the window opens).
void show_from_above() {
    int top = pe.cur.line;
    for (int i = 0; i < ADD_TEXT_ROWS - 1 && line_at(top).prev >= 0; i++) top = line_at(top).prev;
    pe.top = {(int16_t)top, 0};
    fit_window();
}

void page_back() {
    int n = pe.cur.line;
    for (int i = 0; i < PAGE_LINES && line_at(n).prev >= 0; i++) n = line_at(n).prev;
    go_to(n, pe.cur.col);
    pe.top = {(int16_t)n, 0};
}

void page_forward() {
    int n = pe.cur.line, moved = 0;
    for (; moved < PAGE_LINES && line_at(n).next >= 0; moved++) n = line_at(n).next;
    // The window moves on as far as the cursor does.
    for (int i = 0; i < moved && line_at(pe.top.line).next >= 0; i++) pe.top.line = line_at(pe.top.line).next;
    go_to(n, pe.cur.col);
}

void to_row_14(int line, int col) {
    go_to(line, col);
    pe.top = {(int16_t)line, 0};
}

void paragraph_back() {
    int n = pe.cur.line;
    if (starts_paragraph(n) && line_at(n).prev >= 0) n = line_at(n).prev;
    while (!starts_paragraph(n)) n = line_at(n).prev;
    to_row_14(n, 0);
}

void paragraph_forward() {
    int n = pe.cur.line;
    while (line_at(n).next >= 0) {
        n = line_at(n).next;
        if (starts_paragraph(n)) break;
    }
    to_row_14(n, 0);
}

// F2: the report and the addendum saved now.  The save's notes cover the
// window's bottom frame and the row above it: both are drawn again.
void save_from_window() {
    save_now();
    setrc(ADD_WIN_BOTTOM, 0);
    outchr((char)BOX_BL, 3);
    repchr(21, (char)BOX_H, 3);
}

// Carry out a key handed back by the line editor (or read while a block
// is shown).  False when the editor is left.
bool act(int section, uint16_t key) {
    const int n = pe.cur.line;
    const int len = text_len(n);
    const bool block = block_shown();
    auto refused_with_block = [block] {
        if (block) beep();
        return block;
    };
    switch (key) {
        case KEY_UP:
        case KEY_CTRL_E:
        case KEY_F5:
            if (line_at(n).prev < 0)
                pe.cur.col = 0;
            else
                go_to(line_at(n).prev, pe.cur.col);
            break;
        case KEY_DOWN:
        case KEY_CTRL_X:
        case KEY_F9:
            if (line_at(n).next < 0)
                pe.cur.col = (int16_t)len;
            else
                go_to(line_at(n).next, pe.cur.col);
            break;
        case KEY_LEFT:
        case KEY_CTRL_S:
        case KEY_CTRL_A:
        case KEY_CTRL_LEFT:
            if (block && pe.cur.col > 0) {
                bool one = key == KEY_LEFT || key == KEY_CTRL_S;
                pe.cur.col = (int16_t)(one ? pe.cur.col - 1 : word_left_of(line_at(n).text, pe.cur.col));
            } else if (line_at(n).prev >= 0) {
                go_to(line_at(n).prev, LINE_TEXT_MAX);
            }
            break;
        case KEY_RIGHT:
        case KEY_CTRL_D:
        case KEY_CTRL_F:
        case KEY_CTRL_RIGHT:
        case KEY_F8:
            if (block) {
                if (pe.cur.col < len) pe.cur.col++;
            } else if (line_at(n).next >= 0) {
                go_to(line_at(n).next, 0);
            }
            break;
        case KEY_HOME:
        case KEY_END:
            if (!block) {
                beep();
                break;
            }
            pe.cur.col = (int16_t)(key == KEY_HOME ? 0 : std::min(len, LINE_TEXT_MAX - 1));
            break;
        case KEY_PGUP:
        case KEY_CTRL_R:
            page_back();
            break;
        case KEY_PGDN:
        case KEY_CTRL_C:
            page_forward();
            break;
        case KEY_CTRL_HOME:
            to_row_14(adm.section_head[section], 0);
            break;
        case KEY_CTRL_END: {
            int last = last_line(section);
            to_row_14(last, text_len(last));
            break;
        }
        case KEY_CTRL_PGUP:
            paragraph_back();
            break;
        case KEY_CTRL_PGDN:
            paragraph_forward();
            break;
        case KEY_ENTER:
            if (!refused_with_block()) split_line(section);  // no line left: nothing happens
            break;
        case KEY_DEL:
        case KEY_CTRL_G:
        case KEY_CTRL_T:
            if (refused_with_block()) break;
            // At the end of a line (or on an empty one) the next paragraph
            // joins this one, unless a ruler stands between them.
            if ((loaded_empty || (len > 0 && pe.cur.col >= len)) && !is_ruler(line_at(n).next))
                line_at(n).flags &= (uint8_t)~TL_PARA_END;
            rewrap(section, n, 1);
            break;
        case KEY_BACKSPACE:
            break;  // lines are not joined backwards
        case KEY_CTRL_Y:
            if (!refused_with_block()) delete_line(section);
            break;
        case KEY_TAB:
            // A ruler takes no blanks: it would be a ruler no more.
            if (is_ruler(n))
                beep();
            else if (!refused_with_block())
                tab_to_stop(section, n);
            break;
        case KEY_ALT_I:
            if (!refused_with_block()) insert_ruler(section, n);
            break;
        case KEY_ALT_C:
        case KEY_ALT_M:
            if (!refused_with_block()) toggle_paragraph(section, key == KEY_ALT_C ? TL_ALT_C : TL_ALT_M);
            break;
        case KEY_CTRL_K:
            block_command(section);
            break;
        case KEY_F6:
        case KEY_SHIFT_F6:
            // Documents (F6) and scraps (Shift-F6) inserted at the cursor.
            if (block || is_ruler(n))
                beep();
            else
                insert_stored(key, section, n, pe.cur.col);
            break;
        case KEY_ALT_X:
            // This section's text taken over from another report.
            not_available();
            break;
        case KEY_F2:
            save_from_window();
            break;
        case KEY_ALT_Z:
            zap_section(section);
            show_from_above();
            break;
        case KEY_ESC:
            if (!block) return false;
            pe.block_state = BLOCK_NONE;
            break;
        case KEY_F3:
            return false;
        case KEY_CTRL_B:
        case KEY_CTRL_N:
            break;
        default:
            beep();
            break;
    }
    return true;
}

}  // namespace

void keep_typed_line() {
    if (!te.in_addendum || pe.cur.line < 0) return;
    textline& t = line_at(pe.cur.line);
    if (std::strncmp(t.text, lib.work_buf, LINE_TEXT_SIZE) == 0) return;
    t.flags &= (uint8_t)~TL_DEFAULT;
    std::snprintf(t.text, LINE_TEXT_SIZE, "%s", lib.work_buf);
}

void edit_addendum(int section, int first_line, int column) {
    pe.section = section;
    pe.block_state = BLOCK_NONE;
    pe.blk_begin = pe.blk_end = {-1, 0};
    pe.top = {-1, 0};
    go_to(first_line, column);
    show_from_above();
    redraw();
    count_free_lines();
    te.in_addendum = true;
    te.align_count = 0;
    te.align_decimal = false;
    int shown = -1;
    for (;;) {
        if (!block_shown() || pe.cur.line != shown) {
            load_line();
            shown = pe.cur.line;
        }
        uint16_t key;
        if (block_shown()) {
            // The line editor does not run: its column status is kept here.
            go_to(pe.cur.line, pe.cur.col);
            char column[16];
            std::snprintf(column, sizeof column, "Column: %2d", pe.cur.col);
            putstr(ADD_WIN_TOP, 5, column, 1);
            gotorc(pe.page_row, 1 + pe.cur.col);
            cursorshape(0, 7);
            key = getkey();
        } else {
            char* text = edit_text(pe.cur.col, 0);
            te.ruler_line = -1;
            pe.cur.col = te.edit_pos;
            const int n = pe.cur.line;
            int pieces = store_edited(section, text);
            if (te.line_full || pieces > 1) {
                // Typed past the line's end: the paragraph is re-wrapped and
                // the cursor goes with its text.
                rewrap(section, n, pieces);
                redraw();
                shown = -1;
                continue;
            }
            key = getkey();
        }
        if (!block_shown() && rewraps_first(key)) rewrap(section, pe.cur.line, -1);
        if (!act(section, key)) break;
        redraw();
        shown = -1;
    }
    te.in_addendum = false;
    te.ruler_line = -1;
    te.align_count = 0;
    te.align_decimal = false;
}
