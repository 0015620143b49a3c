// Terminal output for the cell buffer.  A present compares the buffer with
// what the terminal already shows, row by row (one comparison passes over
// a row that did not change) and then, in a row that changed, cell by
// cell, and writes only the cells that look different:
//
// - within a row, short stretches of unchanged cells are written again
//   when that costs fewer bytes than moving over them;
// - an SGR sequence goes out only where the attribute changes, and then
//   only the half (foreground or background) that changed; a blank shows
//   its background only, so it is drawn in whatever foreground the pen has;
// - on a terminal that erases in the current background (terminfo bce),
//   the screen is cleared in the colour of most of its blanks, which then
//   need not be written, and runs of blanks are erased (EL, ECH);
// - on one that repeats characters (REP), a line of one character is
//   written once and repeated;
// - a present that changes many rows (a page change) may instead draw the
//   blanks first and then the rest in stretches of one colour, which
//   spares most colour changes; the shorter of the two goes out.
//
// The choices are made by comparing the bytes each would write.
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

constexpr size_t ROW_BYTES = VID_COLS * 2;

// Rows where at least this many cells become blanks are also tried erased
// first (a page change); typing changes fewer, and the plain difference is
// best there.
constexpr int ERASE_ROW_MIN = 8;

// A space and the NUL byte both show as a blank.
bool blank(uint8_t ch) { return ch == ' ' || ch == 0; }

// Two cells the terminal shows alike.  A blank shows its background only.
[[gnu::always_inline]] inline bool same_look(const uint8_t* a, const uint8_t* b) {
    if (a[0] == b[0] && a[1] == b[1]) return true;
    return blank(a[0]) && blank(b[0]) && (a[1] & 0xF0) == (b[1] & 0xF0);
}

// The columns [*lo, *hi] of a row outside which nothing changed (the whole
// row when what the terminal shows is not known); false when nothing did.
bool changed_span(const uint8_t* shown, const uint8_t* next, int* lo, int* hi) {
    *lo = 0, *hi = VID_COLS - 1;
    if (!shown) return true;
    int l = 0, h = VID_COLS - 1;
    while (l < VID_COLS && same_look(shown + l * 2, next + l * 2)) l++;
    if (l == VID_COLS) return false;
    while (same_look(shown + h * 2, next + h * 2)) h--;
    *lo = l, *hi = h;
    return true;
}

// The pen's attribute once it may draw a cell in attribute `attr`: that one,
// or for a blank the pen's own foreground with attr's background, which
// looks the same and may spare the foreground half of an SGR.
int pen_attr_for(int pen, uint8_t ch, int attr) {
    if (pen < 0 || !blank(ch)) return attr;
    return (pen & 0x0F) | (attr & 0xF0);
}

int digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

// Bytes of CSI n X, CSI n C or CSI n b as append_csi writes them.
int csi_len(int n) { return n == 1 ? 3 : 3 + digits(n); }

// Bytes of the SGR that append_sgr writes.
int sgr_len(int from, int to) {
    if (from == to) return 0;
    if (from < 0) return 6 + digits(fg_code(to)) + digits(bg_code(to));
    bool fg = fg_code(from) != fg_code(to), bg = bg_code(from) != bg_code(to);
    return 3 + (fg ? 2 : 0) + (fg && bg) + (bg ? digits(bg_code(to)) : 0);
}

// The ways to move the pen and the shortest of them to (row, col).
enum MoveWay { MOVE_CUP, MOVE_CR, MOVE_REL, MOVE_CR_REL, MOVE_LF, MOVE_CRLF, MOVE_LF_REL };
struct Move {
    MoveWay way;
    int len;
};

Move best_move(const TermPen& pen, int row, int col) {
    Move best{MOVE_CUP, 3 + (row || col ? digits(row + 1) : 0) + (col ? 1 + digits(col + 1) : 0)};
    auto consider = [&](MoveWay way, int len) {
        if (len < best.len) best = Move{way, len};
    };
    int n = col > pen.col ? col - pen.col : pen.col - col;
    bool known = pen.col >= 0 && pen.col < VID_COLS;   // relative moves need a true position
    if (pen.row == row) {
        if (col == 0) consider(MOVE_CR, 1);
        if (known) consider(MOVE_REL, csi_len(n));
        if (col > 0) consider(MOVE_CR_REL, 1 + csi_len(col));
    } else if (pen.row >= 0 && row == pen.row + 1) {
        // Line feed with output processing off moves down only.
        if (col == 0) consider(MOVE_CRLF, 2);
        if (known && n == 0) consider(MOVE_LF, 1);
        else if (known) consider(MOVE_LF_REL, 1 + csi_len(n));
    }
    return best;
}

void fill_blank(uint8_t* cells, int n, uint8_t attr) {
    for (int i = 0; i < n; i++) cells[i * 2] = ' ', cells[i * 2 + 1] = attr;
}

// The colour to erase `n` cells in: the background most of the blanks
// have, with the attribute most cells in that background have (0x07 when
// there is no blank).
int common_blank_attr(const uint8_t* cells, int n) {
    int backs[16] = {}, attrs[256] = {};
    int back = -1;
    for (int i = 0; i < n; i++) {
        if (!blank(cells[i * 2])) continue;
        int b = cells[i * 2 + 1] >> 4;
        if (back < 0 || ++backs[b] > backs[back]) back = b;
    }
    if (back < 0) return 0x07;
    int best = -1;
    for (int i = 0; i < n; i++) {
        int a = cells[i * 2 + 1];
        if (a >> 4 != back) continue;
        if (best < 0 || ++attrs[a] > attrs[best]) best = a;
    }
    return best;
}

// One row of a present: the cells of `next` that look different from what
// the terminal shows (`shown`; null when that is not known), from the pen.
// On a terminal that erases in the current background, runs of blanks are
// erased (EL to the line end, ECH within the line), and on one that repeats
// characters, runs of a character are written once and repeated (REP),
// where that is shorter than writing them.
//
// With `pending` it writes and erases blanks only, and marks there the
// other cells that still have to be written (the scheduler's first pass).
struct RowEncoder {
    std::string* out;
    TermPen* pen;
    const FrameState& term;
    int row;
    const uint8_t* shown;
    const uint8_t* next;
    uint8_t* pending = nullptr;

    bool changed(int col) const { return !shown || !same_look(shown + col * 2, next + col * 2); }

    // The pen ready to draw (or erase) cells that look like `ch` in `attr`.
    void set_attr(uint8_t ch, int attr) {
        attr = pen_attr_for(pen->attr, ch, attr);
        append_sgr(out, pen->attr, attr);
        pen->attr = attr;
    }

    void put(int col) {
        set_attr(next[col * 2], next[col * 2 + 1]);
        *out += vid_cp437(next[col * 2], term.utf8);
        pen->col++;   // VID_COLS after the last column: wrap pending
    }

    // The pen to `col`: a move, or writing the cells in between again when
    // that is shorter.  They are settled (the terminal shows what `next`
    // holds), so writing them changes nothing.
    void reach(int col) {
        if (pen->row == row && pen->col == col) return;
        std::string move;
        TermPen moved = *pen;
        frame_move(&move, &moved, row, col);
        bool settled = shown && pen->row == row && pen->col < col && col - pen->col <= GAP_MAX;
        for (int c = pen->col; settled && pending && c < col; c++) settled = !pending[c];
        if (settled) {
            std::string fill;
            TermPen filled = *pen;
            RowEncoder gap{&fill, &filled, term, row, shown, next};
            for (int c = pen->col; c < col; c++) gap.put(c);
            if (fill.size() <= move.size()) {
                *out += fill;
                *pen = filled;
                return;
            }
        }
        *out += move;
        *pen = TermPen{row, col, pen->attr};
    }

    // Erase the run of blanks that starts at the changed cell `col`, when
    // that is shorter than writing it: the column after what was erased,
    // else `col`.  An erase leaves the pen where it was.
    int erase_run(int col) {
        int attr = next[col * 2 + 1], end = col, last = col;
        while (end < VID_COLS && blank(next[end * 2]) && (next[end * 2 + 1] & 0xF0) == (attr & 0xF0)) {
            if (changed(end)) last = end;
            end++;
        }
        int n = last - col + 1;   // blanks to write otherwise
        if (end == VID_COLS && n > 3) {
            reach(col);
            set_attr(' ', attr);
            *out += "\x1b[K";
            return VID_COLS;
        }
        // Counting a move over the erased cells as well.
        if (term.ech && n > 2 * csi_len(n)) {
            reach(col);
            set_attr(' ', attr);
            append_csi(out, n, 'X');
            return last + 1;
        }
        return col;
    }

    void encode() {
        int lo, hi;
        if (!changed_span(shown, next, &lo, &hi)) return;
        for (int col = lo; col <= hi;) {
            if (!changed(col)) {
                col++;
                continue;
            }
            if (pending && !blank(next[col * 2])) {
                pending[col++] = 1;
                continue;
            }
            if (term.bce && blank(next[col * 2])) {
                int after = erase_run(col);
                if (after > col) {
                    col = after;
                    continue;
                }
            }
            reach(col);
            put(col);
            col = term.rep ? repeat_run(col) : col + 1;
        }
    }

    // After the cell at `col` was written: the cells after it that look
    // the same, up to the last of them that changed, by REP when that is
    // shorter than writing them.  The column after what was written.
    int repeat_run(int col) {
        int end = col + 1, last = col;
        while (end < VID_COLS && same_look(next + end * 2, next + col * 2)) {
            if (changed(end)) last = end;
            end++;
        }
        int n = last - col;
        if (n * (int)std::strlen(vid_cp437(next[col * 2], term.utf8)) <= csi_len(n)) return col + 1;
        append_csi(out, n, 'b');
        pen->col += n;
        return last + 1;
    }
};

// What writing the cells marked in `pending` will cost at least: their
// text, and a move and a colour for each stretch of them.
int pending_cost(const uint8_t* pending, const uint8_t* next, const FrameState& term) {
    int cost = 0;
    for (int col = 0; col < VID_COLS; col++) {
        if (!pending[col]) continue;
        cost += (int)std::strlen(vid_cp437(next[col * 2], term.utf8));
        if (col == 0 || !pending[col - 1]) cost += 6;
    }
    return cost;
}

// One row, on a terminal that erases in the background: as it comes, or
// with the stretch from its first to its last change erased first (EL to
// the line end, or ECH) in the colour of most of its blanks and then drawn,
// whichever is shortest.
void encode_row_erased_first(std::string* out, TermPen* pen, const FrameState& term, int row,
                             const uint8_t* shown, const uint8_t* next, uint8_t* pending) {
    // Only worth trying where many of the changed cells become blanks.
    int first, last, blanks = 0;
    changed_span(shown, next, &first, &last);
    for (int col = first; col <= last && last - first + 1 >= ERASE_ROW_MIN; col++)
        blanks += blank(next[col * 2]) && !same_look(shown + col * 2, next + col * 2);
    if (blanks < ERASE_ROW_MIN) {
        RowEncoder{out, pen, term, row, shown, next, pending}.encode();
        return;
    }

    std::string best;
    TermPen best_pen = *pen;
    uint8_t best_pending[VID_COLS] = {};
    RowEncoder{&best, &best_pen, term, row, shown, next, pending ? best_pending : nullptr}.encode();
    int best_cost = (int)best.size() + (pending ? pending_cost(best_pending, next, term) : 0);
    {
        int attr = common_blank_attr(next + first * 2, last - first + 1);
        // To the line end by EL; within the line, where the terminal has it, by ECH.
        for (int end : {VID_COLS, term.ech && last < VID_COLS - 1 ? last + 1 : -1}) {
            if (end < 0) continue;
            uint8_t erased[ROW_BYTES];
            std::memcpy(erased, shown, ROW_BYTES);
            fill_blank(erased + first * 2, end - first, (uint8_t)attr);
            std::string alt;
            TermPen alt_pen = *pen;
            uint8_t alt_pending[VID_COLS] = {};
            RowEncoder enc{&alt, &alt_pen, term, row, erased, next, pending ? alt_pending : nullptr};
            enc.reach(first);
            enc.set_attr(' ', attr);
            if (end == VID_COLS) alt += "\x1b[K";
            else append_csi(&alt, end - first, 'X');
            enc.encode();
            int cost = (int)alt.size() + (pending ? pending_cost(alt_pending, next, term) : 0);
            if (cost < best_cost) {
                best.swap(alt);
                best_pen = alt_pen;
                best_cost = cost;
                std::memcpy(best_pending, alt_pending, VID_COLS);
            }
        }
    }
    *out += best;
    *pen = best_pen;
    if (pending) std::memcpy(pending, best_pending, VID_COLS);
}

// Write one row, or (with `pending`) its blanks only.
void encode_row(std::string* out, TermPen* pen, const FrameState& term, int row,
                const uint8_t* shown, const uint8_t* next, uint8_t* pending) {
    if (term.bce && shown) encode_row_erased_first(out, pen, term, row, shown, next, pending);
    else RowEncoder{out, pen, term, row, shown, next, pending}.encode();
}

// A stretch of cells of one row that the scheduler writes in one go, in
// one attribute: cells still to be written, and short stretches of settled
// cells between them that look the same in that attribute.
struct Segment {
    int row, start, end;   // columns [start, end)
    int attr;
};

// Settled cell `c` may be written again in `attr` without a change.
bool fits(const uint8_t* c, int attr) {
    return blank(c[0]) ? (c[1] & 0xF0) == (attr & 0xF0) : c[1] == attr;
}

// Write a stretch: the move there, the colour, the cells (runs of one
// character by REP where the terminal has it and that is shorter).
void write_segment(std::string* out, TermPen* pen, const FrameState& term, const uint8_t* next,
                   const Segment& g) {
    RowEncoder enc{out, pen, term, g.row, nullptr, next + g.row * ROW_BYTES};
    frame_move(out, pen, g.row, g.start);
    for (int col = g.start; col < g.end;) {
        enc.put(col);
        int run = col + 1;
        while (run < g.end && same_look(enc.next + run * 2, enc.next + col * 2)) run++;
        int n = run - col - 1;
        if (term.rep && n > 0 &&
            n * (int)std::strlen(vid_cp437(enc.next[col * 2], term.utf8)) > csi_len(n)) {
            append_csi(out, n, 'b');
            pen->col += n;
            col = run;
        } else {
            col++;
        }
    }
}

// A present of many changed rows, with fewer colour changes: first the
// blanks of every row (erased or written), then the other changed cells
// in stretches of one attribute, each time the stretch that is cheapest to
// go to from where the pen is and with the colour it has.  Drawing the
// labels of a page one after another in one colour, then the values,
// spares most of the SGR sequences a row-by-row present writes.
void encode_scheduled(std::string* out, const uint8_t* prev, const uint8_t* next,
                      const FrameState& term, TermPen* pen) {
    uint8_t pending[VID_ROWS][VID_COLS] = {};
    for (int row = 0; row < VID_ROWS; row++) {
        const uint8_t* shown = prev + row * ROW_BYTES;
        const uint8_t* want = next + row * ROW_BYTES;
        if (!std::memcmp(shown, want, ROW_BYTES)) continue;
        encode_row(out, pen, term, row, shown, want, pending[row]);
    }

    Segment segs[VID_ROWS * VID_COLS];
    int count = 0;
    for (int row = 0; row < VID_ROWS; row++) {
        const uint8_t* cells = next + row * ROW_BYTES;
        for (int col = 0; col < VID_COLS;) {
            if (!pending[row][col]) {
                col++;
                continue;
            }
            Segment g{row, col, col + 1, cells[col * 2 + 1]};
            // Go on over cells of the attribute, and over settled cells that
            // fit it where writing them costs no more than moving over them.
            for (int c = g.end; c < VID_COLS;) {
                if (pending[row][c]) {
                    if (cells[c * 2 + 1] != g.attr) break;
                    g.end = ++c;
                    continue;
                }
                int gap = c, bytes = 0;
                while (gap < VID_COLS && !pending[row][gap] && fits(cells + gap * 2, g.attr))
                    bytes += (int)std::strlen(vid_cp437(cells[gap++ * 2], term.utf8));
                if (gap >= VID_COLS || !pending[row][gap] || cells[gap * 2 + 1] != g.attr ||
                    bytes > csi_len(gap - c))
                    break;
                c = gap;
            }
            segs[count++] = g;
            col = g.end;
        }
    }

    // Two orders, the shorter taken: each time the stretch cheapest to go
    // to from where the pen is and with the colour it has; or colour by
    // colour (the most used first), each in reading order.
    std::string greedy, passes;
    TermPen greedy_pen = *pen, passes_pen = *pen;
    // Of each attribute only the next stretch in reading order after the
    // pen is a candidate: a farther one of the same colour costs no less.
    int uses[256] = {}, colours = 0;
    for (int i = 0; i < count; i++) colours += !uses[segs[i].attr]++;
    bool done[VID_ROWS * VID_COLS] = {};
    int left_of[256];
    std::memcpy(left_of, uses, sizeof uses);
    for (int left = count; left > 0; left--) {
        int from = 0;
        while (from < count && (segs[from].row < greedy_pen.row ||
                                (segs[from].row == greedy_pen.row && segs[from].start < greedy_pen.col)))
            from++;
        bool seen[256] = {};
        int pick = -1, pick_cost = 0;
        for (int k = 0, found = 0; k < count && found < colours; k++) {
            int i = (from + k) % count;
            if (done[i] || seen[segs[i].attr]) continue;
            seen[segs[i].attr] = true;
            found++;
            int cost = sgr_len(greedy_pen.attr, segs[i].attr);
            if (greedy_pen.row != segs[i].row || greedy_pen.col != segs[i].start)
                cost += best_move(greedy_pen, segs[i].row, segs[i].start).len;
            if (pick < 0 || cost < pick_cost) pick = i, pick_cost = cost;
        }
        done[pick] = true;
        if (!--left_of[segs[pick].attr]) colours--;
        write_segment(&greedy, &greedy_pen, term, next, segs[pick]);
    }
    for (;;) {
        int attr = -1;
        for (int a = 0; a < 256; a++)
            if (uses[a] && (attr < 0 || uses[a] > uses[attr])) attr = a;
        if (attr < 0) break;
        uses[attr] = 0;
        for (int i = 0; i < count; i++)
            if (segs[i].attr == attr) write_segment(&passes, &passes_pen, term, next, segs[i]);
    }
    bool first = greedy.size() <= passes.size();
    *out += first ? greedy : passes;
    *pen = first ? greedy_pen : passes_pen;
}

// Presents that change at least this many rows (a page change, a window)
// are also tried through the scheduler; typing changes a few.
constexpr int SCHEDULE_ROWS_MIN = 8;

// The cells of `next` that differ from `prev` (null: all of them), from
// the pen: row by row, or (with `schedule`) through the scheduler when
// that is shorter.
void encode_cells(std::string* out, const uint8_t* prev, const uint8_t* next,
                  const FrameState& term, TermPen* pen, bool schedule) {
    std::string rows;
    TermPen rows_pen = *pen;
    int changed = 0;
    for (int row = 0; row < VID_ROWS; row++) {
        const uint8_t* shown = prev ? prev + row * ROW_BYTES : nullptr;
        const uint8_t* want = next + row * ROW_BYTES;
        // Most presents change a row or two: one comparison passes over
        // each of the others before any of its cells is looked at.
        if (shown && !std::memcmp(shown, want, ROW_BYTES)) continue;
        encode_row(&rows, &rows_pen, term, row, shown, want, nullptr);
        changed++;
    }
    if (schedule && prev && changed >= SCHEDULE_ROWS_MIN) {
        std::string scheduled;
        TermPen scheduled_pen = *pen;
        encode_scheduled(&scheduled, prev, next, term, &scheduled_pen);
        if (scheduled.size() < rows.size()) {
            *out += scheduled;
            *pen = scheduled_pen;
            return;
        }
    }
    *out += rows;
    *pen = rows_pen;
}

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
    int step = col - pen->col, n = step < 0 ? -step : step;
    char dir = step < 0 ? 'D' : 'C';
    switch (best_move(*pen, row, col).way) {
        case MOVE_CUP: append_cup(out, row, col); break;
        case MOVE_CR: out->push_back('\r'); break;
        case MOVE_REL: append_csi(out, n, dir); break;
        case MOVE_CR_REL:
            out->push_back('\r');
            append_csi(out, col, 'C');
            break;
        case MOVE_LF: out->push_back('\n'); break;
        case MOVE_CRLF: *out += "\r\n"; break;
        case MOVE_LF_REL:
            out->push_back('\n');
            append_csi(out, n, dir);
            break;
    }
    pen->row = row;
    pen->col = col;
}

std::string vid_encode_diff(const uint8_t* prev, const uint8_t* next, bool utf8) {
    std::string out;
    TermPen pen;
    FrameState term;
    term.utf8 = utf8;
    encode_cells(&out, prev, next, term, &pen, true);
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
    // What the terminal shows is not known: start from an erased screen.
    // A terminal that erases in the current background is erased in the
    // colour of most of the blanks, and those are then left as they are.
    // The scheduler saves little on a screen drawn on blanks (a few bytes
    // in a hundred) for its work, which the first screen would wait for.
    bool cleared = st->clear_first || (st->bce && !st->valid);
    if (cleared) {
        if (st->bce) {
            int attr = common_blank_attr(v.cells, VID_ROWS * VID_COLS);
            *out += vid_sgr((uint8_t)attr);
            *out += "\x1b[H\x1b[2J";
            fill_blank(st->shown, VID_ROWS * VID_COLS, (uint8_t)attr);
            st->valid = true;
            st->pen = TermPen{0, 0, attr};
        } else {
            *out += "\x1b[0m\x1b[H\x1b[2J";
            st->pen = TermPen{0, 0, -1};
        }
        st->clear_first = false;
    }
    encode_cells(out, st->valid ? st->shown : nullptr, v.cells, *st, &st->pen, !cleared);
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
