// Terminal output for the cell buffer.  A present compares the buffer with
// what the terminal already shows, row by row and then, in a row that
// changed, cell by cell, and writes only the cells that changed:
// within a row, short stretches of unchanged cells are written again when
// that costs fewer bytes than moving over them; an SGR sequence goes out
// only where the attribute changes, and then only the half (foreground or
// background) that changed.
#include "platform/frame_encode.h"

#include <cstring>

namespace {

// DOS colours are numbered blue, green, red (bit 0 blue); ANSI numbers them
// red, green, blue.  Swap bits 0 and 2.
int ansi_colour(int dos) { return ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2); }

int fg_code(int attr) { return (attr & 8 ? 90 : 30) + ansi_colour(attr & 7); }
// Bit 7 was blink on the PC; terminals read it better as a bright
// background, as the PC's own video BIOS can be told to.
int bg_code(int attr) { return (attr & 0x80 ? 100 : 40) + ansi_colour((attr >> 4) & 7); }

void append_int(std::string* out, int n) {
    char buf[12];
    int len = 0;
    do {
        buf[len++] = (char)('0' + n % 10);
        n /= 10;
    } while (n);
    while (len) out->push_back(buf[--len]);
}

// SGR from attribute `from` (-1: unknown) to `to`.
void append_sgr(std::string* out, int from, int to) {
    if (from == to) return;
    if (from < 0) {
        *out += vid_sgr((uint8_t)to);
        return;
    }
    *out += "\x1b[";
    bool fg = fg_code(from) != fg_code(to), bg = bg_code(from) != bg_code(to);
    if (fg) append_int(out, fg_code(to));
    if (fg && bg) out->push_back(';');
    if (bg) append_int(out, bg_code(to));
    out->push_back('m');
}

void append_cell(std::string* out, const uint8_t* cell, int* attr, bool utf8) {
    append_sgr(out, *attr, cell[1]);
    *attr = cell[1];
    *out += vid_cp437(cell[0], utf8);
}

void append_csi(std::string* out, int n, char final) {
    *out += "\x1b[";
    if (n != 1) append_int(out, n);
    out->push_back(final);
}

void append_cup(std::string* out, int row, int col) {
    *out += "\x1b[";
    if (row || col) append_int(out, row + 1);
    if (col) {
        out->push_back(';');
        append_int(out, col + 1);
    }
    out->push_back('H');
}

// Longest stretch of unchanged cells worth writing again instead of moving
// over it: no move costs more than this.
constexpr int GAP_MAX = 8;

}  // namespace

std::string vid_sgr(uint8_t attr) {
    std::string s = "\x1b[0;";
    append_int(&s, fg_code(attr));
    s.push_back(';');
    append_int(&s, bg_code(attr));
    s.push_back('m');
    return s;
}

void frame_move(std::string* out, TermPen* pen, int row, int col) {
    if (pen->row == row && pen->col == col) return;
    std::string best, alt;
    append_cup(&best, row, col);
    auto consider = [&](const std::string& s) {
        if (s.size() < best.size()) best = s;
    };
    if (pen->row == row) {
        if (col == 0) consider("\r");
        if (pen->col >= 0 && pen->col < VID_COLS) {   // relative moves need a true position
            alt.clear();
            if (col > pen->col) append_csi(&alt, col - pen->col, 'C');
            else append_csi(&alt, pen->col - col, 'D');
            consider(alt);
        }
        if (col > 0) {
            alt.assign(1, '\r');
            append_csi(&alt, col, 'C');
            consider(alt);
        }
    } else if (pen->row >= 0 && row == pen->row + 1) {
        // Line feed with output processing off moves down only.
        if (col == 0) consider("\r\n");
        else if (pen->col == col) consider("\n");
    }
    *out += best;
    pen->row = row;
    pen->col = col;
}

void frame_encode_cells(std::string* out, const uint8_t* prev, const uint8_t* next, bool utf8,
                        TermPen* pen) {
    constexpr size_t ROW_BYTES = VID_COLS * 2;
    for (int row = 0; row < VID_ROWS; row++) {
        // Most presents change a row or two: one comparison passes over
        // each of the others before any of its cells is looked at.
        if (prev && !std::memcmp(prev + row * ROW_BYTES, next + row * ROW_BYTES, ROW_BYTES))
            continue;
        for (int col = 0; col < VID_COLS; col++) {
            int at = (row * VID_COLS + col) * 2;
            if (prev && prev[at] == next[at] && prev[at + 1] == next[at + 1]) continue;
            if (pen->row != row || pen->col != col) {
                std::string move;
                TermPen moved = *pen;
                frame_move(&move, &moved, row, col);
                bool filled = false;
                if (prev && pen->row == row && pen->col < col && col - pen->col <= GAP_MAX) {
                    // The cells in between are unchanged: writing them again
                    // may be shorter than the move.
                    std::string fill;
                    int attr = pen->attr;
                    for (int c = pen->col; c < col; c++)
                        append_cell(&fill, next + (row * VID_COLS + c) * 2, &attr, utf8);
                    if (fill.size() <= move.size()) {
                        *out += fill;
                        pen->attr = attr;
                        pen->col = col;
                        filled = true;
                    }
                }
                if (!filled) {
                    *out += move;
                    *pen = TermPen{row, col, pen->attr};
                }
            }
            append_cell(out, next + at, &pen->attr, utf8);
            pen->col++;   // VID_COLS after the last column: wrap pending
        }
    }
}

std::string vid_encode_diff(const uint8_t* prev, const uint8_t* next, bool utf8) {
    std::string out;
    TermPen pen;
    frame_encode_cells(&out, prev, next, utf8, &pen);
    return out;
}

bool vid_cursor_visible(const VideoState& v) {
    int start = v.shape_start, end = v.shape_end & 0x1F;
    if ((start & 0x20) || (start & 0x1F) > end) return false;
    return v.cur_row < VID_ROWS && v.cur_col < VID_COLS;
}

bool vid_cursor_block(const VideoState& v) {
    return (v.shape_end & 0x1F) - (v.shape_start & 0x1F) >= 3;
}

void frame_invalidate(FrameState* st, bool clear) {
    st->valid = false;
    st->clear_first = st->clear_first || clear;
    st->pen = TermPen{};
    st->cursor_on = -1;
    st->cursor_block = -1;
}

void frame_present(std::string* out, FrameState* st, const VideoState& v) {
    if (st->clear_first) {
        *out += "\x1b[0m\x1b[H\x1b[2J";
        st->pen = TermPen{0, 0, -1};
        st->clear_first = false;
    }
    frame_encode_cells(out, st->valid ? st->shown : nullptr, v.cells, st->utf8, &st->pen);
    std::memcpy(st->shown, v.cells, VID_BYTES);
    st->valid = true;

    bool on = vid_cursor_visible(v);
    if (!on) {
        if (st->cursor_on != 0) *out += "\x1b[?25l";
        st->cursor_on = 0;
        return;
    }
    frame_move(out, &st->pen, v.cur_row, v.cur_col);
    int block = vid_cursor_block(v);
    if (st->cursor_block != block) {
        // The PC's cursor blinks; the Linux console has its own sequence.
        if (st->linux_console) *out += block ? "\x1b[?6c" : "\x1b[?2c";
        else *out += block ? "\x1b[1 q" : "\x1b[3 q";
        st->cursor_block = block;
    }
    if (st->cursor_on != 1) *out += "\x1b[?25h";
    st->cursor_on = 1;
}
