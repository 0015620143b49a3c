// The ADDENDUM window's rows: each text row shows a line from column 1,
// padded with underscores to 78 columns, and its end marker in column 79
// (paragraph end, Alt-C and Alt-M marks, ruler); the block in colour 9;
// the ruler row above the text; "Remaining Lines" on the top frame.
#include <cstdio>
#include <cstring>
#include <utility>

#include "forment/page_editor.h"
#include "forment/page_editor_parts.h"
#include "forment/text_editor.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "platform/video.h"

using namespace page_parts;

namespace {

constexpr int TEXT_COL = 1;
constexpr int MARK_COL = 79;

void cell(int row, int col, uint8_t ch, int colour) {
    if (row < 0 || row >= VID_ROWS || col < 0 || col >= VID_COLS) return;
    uint8_t* c = vid_cell(row, col);
    c[0] = ch;
    c[1] = colour_attr(colour);
}

// The end marker of a line and its colour.
void end_marker(const textline& t, uint8_t* ch, int* colour) {
    bool m = t.flags & TL_ALT_M;
    if (t.flags & TL_RULER) {
        *ch = RULER_FILLER;
        *colour = 1;
    } else if (t.flags & TL_ALT_C) {
        *ch = (t.flags & TL_PARA_END) ? '*' : '+';
        *colour = m ? 2 : 1;
    } else if (t.flags & TL_PARA_END) {
        *ch = '<';
        *colour = m ? 2 : 1;
    } else {
        *ch = BOX_V;
        *colour = m ? 2 : 3;
    }
}

// Columns of line n inside the shown block: from..to-1.
void block_columns(int n, int* from, int* to) {
    *from = *to = 0;
    line_mark b, e;
    if (!shown_block(&b, &e)) return;
    if (compare_places({(int16_t)n, 0}, {b.line, 0}) < 0 || compare_places({e.line, 0}, {(int16_t)n, 0}) < 0)
        return;
    *from = n == b.line ? b.col : 0;
    *to = n == e.line ? e.col + 1 : LINE_TEXT_MAX;
}

}  // namespace

namespace page_parts {

bool shown_block(line_mark* from, line_mark* to) {
    if (pe.block_state == BLOCK_NONE || pe.blk_begin.line < 0) return false;
    line_mark b = pe.blk_begin;
    line_mark e = pe.block_state == BLOCK_MARKING ? pe.cur : pe.blk_end;
    if (e.line < 0) return false;
    if (compare_places(e, b) < 0) std::swap(b, e);
    *from = b;
    *to = e;
    return true;
}

}  // namespace page_parts

void draw_line_row(int row, int n, bool show_block) {
    if (n < 0) {
        for (int c = TEXT_COL; c < MARK_COL; c++) cell(row, c, ' ', 11);
        cell(row, MARK_COL, BOX_V, 3);
        return;
    }
    const textline& t = line_at(n);
    int len = text_len(n);
    int from = 0, to = 0;
    if (show_block) block_columns(n, &from, &to);
    for (int i = 0; i < LINE_TEXT_MAX; i++) {
        bool in_block = i >= from && i < to;
        if (i < len)
            cell(row, TEXT_COL + i, (uint8_t)t.text[i], in_block ? 9 : 7);
        else
            cell(row, TEXT_COL + i, '_', 6);
    }
    uint8_t ch;
    int colour;
    end_marker(t, &ch, &colour);
    cell(row, MARK_COL, ch, colour);
}

void fit_window() {
    int d = lines_between(pe.top.line, pe.cur.line);
    if (pe.top.line < 0 || d < 0) {
        pe.top = pe.cur;
        d = 0;
    }
    for (; d > ADD_TEXT_ROWS - 1; d--) pe.top.line = line_at(pe.top.line).next;
    pe.top.col = 0;
    pe.page_row = ADD_TEXT_TOP + d;
}

void draw_lines(int line, bool show_block, bool from_top, int count) {
    if (from_top) {
        pe.page_row = ADD_TEXT_TOP;
        pe.top = {(int16_t)line, 0};
        for (int r = ADD_TEXT_TOP; r <= ADD_TEXT_BOTTOM; r++) draw_line_row(r, -1, false);
    }
    int n = line;
    int row = pe.page_row;
    int rows = ADD_TEXT_BOTTOM - row + 1;
    if (count == -1) {
        // The lines above, so that `line` stays where it is (or as near to
        // it as the section's start allows).
        int above = 0;
        while (n >= 0 && above < pe.page_row - ADD_TEXT_TOP && line_at(n).prev >= 0) {
            n = line_at(n).prev;
            above++;
        }
        pe.page_row = ADD_TEXT_TOP + above;
        pe.top = {(int16_t)n, 0};
        row = ADD_TEXT_TOP;
        rows = ADD_TEXT_ROWS;
    } else if (count < rows) {
        rows = count;
    }
    for (int i = 0; i < rows; i++, row++) {
        draw_line_row(row, n, show_block);
        if (n >= 0) n = line_at(n).next;
    }
}

void set_ruler(int line) {
    int n = line;
    while (n >= 0 && !is_ruler(n)) n = line_at(n).prev;
    std::memset(pe.ruler_text, RULER_FILLER, LINE_TEXT_MAX);
    pe.ruler_text[LINE_TEXT_MAX] = 0;
    if (n >= 0) std::memcpy(pe.ruler_text, line_at(n).text, (size_t)text_len(n));
}

void show_ruler() {
    putstrn(ADD_RULER_ROW, TEXT_COL, pe.ruler_text, 1, LINE_TEXT_MAX);
}

void show_remaining() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Remaining Lines: %3d", adm.free_lines);
    putstr(ADD_WIN_TOP, 54, buf, 1);
}
