// Laying out and drawing the edit string in its text area: the segment
// table built from a field's geometry, the word wrap over the segments, the
// drawing from the cursor with the clean-up behind the text, and the cursor
// motion that follows the text through the segments.
//
// The layout is a function of the text (and, while a word is being typed at
// the end of a row, of the cursor): every draw lays the whole text out
// again, which costs a few microseconds, compares the result with what is
// on screen and paints from the first place that differs to the end of the
// area.  Painting writes the cells directly, so it never needs to move the
// cursor; the cursor's place is looked up in the layout afterwards.
#include <algorithm>
#include <cstring>

#include "forment/text_editor.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/video.h"

namespace {

constexpr int LAST_COL = VID_COLS - 1;
// Text running on past the end of a row (and its hyphen) stops short of
// the last column, where the pages' frames stand.
constexpr int RUN_LAST = VID_COLS - 2;

bool is_break(char c) {
    return c == ' ' || c == '-';
}

int text_len() {
    return (int)strnlen(lib.work_buf, WORK_BUF_SIZE - 1);
}

const text_seg& seg_of(int e, int s) {
    return te.text_segs[e].seg[s];
}

// Segments are visited in area order: entry by entry, upper before lower,
// skipping absent ones.  A place in the area is coded so that codes compare
// in that order.
bool present(int e, int s) {
    return e < te.entries && seg_of(e, s).len > 0;
}

bool first_segment(int* e, int* s) {
    for (int i = 0; i < te.entries * 2; i++)
        if (present(i / 2, i % 2)) {
            *e = i / 2;
            *s = i % 2;
            return true;
        }
    return false;
}

bool next_segment(int* e, int* s) {
    for (int i = *e * 2 + *s + 1; i < te.entries * 2; i++)
        if (present(i / 2, i % 2)) {
            *e = i / 2;
            *s = i % 2;
            return true;
        }
    return false;
}

int place_code(int e, int s, int off) {
    return ((e * 2 + s) << 8) | std::clamp(off, 0, 255);
}

// Lay the text out over the segments.  typing_at is the cursor just after a
// typed character (-1 otherwise): the word being typed at the end of a
// lower segment then runs on into the margin until a blank or hyphen ends
// it or it passes the wrap limit, so that it does not jump while typed.
void lay_out(const char* text, int n, int typing_at, text_layout* L) {
    std::memset(L, 0, sizeof *L);
    int e, s;
    if (!first_segment(&e, &s)) {
        L->full = true;
        return;
    }
    const int wrap = std::min(te.wrap_limit, RUN_LAST);
    const int up_limit = te.has_cont ? wrap : RUN_LAST;
    int i = 0;
    for (;;) {
        const text_seg& g = seg_of(e, s);
        int off = 0;
        bool broke = false;  // the next character goes to the next segment
        L->first[e][s] = (int16_t)i;
        int ne = e, ns = s;
        const bool has_next = next_segment(&ne, &ns);
        if (s == SEG_UP) {
            // The text may run on past the segment's length; the row breaks
            // after a blank or hyphen there, or at the wrap limit, where a
            // word broken in the middle shows a hyphen.
            while (i < n) {
                if (g.col + off >= VID_COLS) {
                    broke = true;
                    break;
                }
                char c = text[i++];
                off++;
                if (off < g.len) continue;
                if (is_break(c)) {
                    broke = true;
                    break;
                }
                if (g.col + off >= up_limit) {
                    if (i < n && text[i] == ' ') {
                        i++;  // the blank stays at the end of the row
                        off++;
                    } else if (i < n) {
                        L->hyphen[e] = 1;
                    }
                    broke = true;
                    break;
                }
            }
        } else {
            while (i < n) {
                if (off < g.len && g.col + off < VID_COLS) {
                    off++;
                    i++;
                    continue;
                }
                broke = true;
                if (!has_next) break;  // the area is full
                int word_end = i;
                while (word_end < n && !is_break(text[word_end])) word_end++;
                if (typing_at > i && word_end == n && n - i <= wrap - (g.col + off)) {
                    off += n - i;  // the word being typed runs on
                    i = n;
                    broke = false;
                    L->run_over = true;
                    break;
                }
                if (text[i] == ' ') {
                    i++;  // a blank just past the row stays at its end
                    off++;
                    break;
                }
                // Carry the word to the next row when it began within the
                // last ten characters; a longer word breaks here.
                int stop = std::max<int>(L->first[e][s], i - 10);
                int j = i - 1;
                while (j >= stop && !is_break(text[j])) j--;
                if (j >= stop) {
                    off -= i - (j + 1);
                    i = j + 1;
                }
                break;
            }
        }
        L->count[e][s] = (int16_t)off;
        if (i >= n) {
            L->shown = (int16_t)n;
            bool here = s == SEG_UP ? !broke : (!broke && (off < g.len || L->run_over));
            if (here) {
                L->next_entry = (int8_t)e;
                L->next_seg = (int8_t)s;
                L->next_off = (int16_t)off;
            } else if (has_next) {
                L->next_entry = (int8_t)ne;
                L->next_seg = (int8_t)ns;
                L->next_off = 0;
            } else {
                L->full = true;
            }
            return;
        }
        if (!has_next) {
            L->shown = (int16_t)i;
            L->full = true;
            return;
        }
        e = ne;
        s = ns;
    }
}

// Place of character k in a layout (k < L.shown): entry, segment, offset.
void char_place(const text_layout& L, int k, int* e, int* s, int* off) {
    int ce, cs;
    if (!first_segment(&ce, &cs)) {
        *e = *s = *off = 0;
        return;
    }
    int be = ce, bs = cs;
    do {
        int f = L.first[ce][cs];
        if (k >= f && k < f + L.count[ce][cs]) {
            *e = ce;
            *s = cs;
            *off = k - f;
            return;
        }
        if (L.count[ce][cs] > 0) {
            be = ce;
            bs = cs;
        }
    } while (next_segment(&ce, &cs));
    *e = be;
    *s = bs;
    *off = std::max(0, L.count[be][bs] - 1);
}

// Codes of the places of every shown character of a layout.
void char_codes(const text_layout& L, int* codes) {
    int e, s;
    if (!first_segment(&e, &s)) return;
    do {
        int f = L.first[e][s];
        for (int k = 0; k < L.count[e][s] && f + k < L.shown; k++)
            codes[f + k] = place_code(e, s, k);
    } while (next_segment(&e, &s));
}

// Colour of a character: 7, 5 on the scrap marks, 9 beyond the area's room
// (in a lower segment past its length less what the upper segment ran
// over); a blank left just past the end of a lower row is background.
int char_colour(const text_layout& L, int k, int e, int s, int off, char c) {
    if (k == te.scrap_mark[0] || k == te.scrap_mark[1]) return 5;
    if (s == SEG_UP) return 7;
    const text_seg& g = seg_of(e, s);
    if (off >= g.len && c == ' ') return 11;
    int over = std::max(0, L.count[e][SEG_UP] - seg_of(e, SEG_UP).len);
    return off >= g.len - over ? 9 : 7;
}

void put_cell(int row, int col, uint8_t ch, int colour) {
    if (row < 0 || row >= VID_ROWS || col < 0 || col >= VID_COLS) return;
    uint8_t* cell = vid_cell(row, col);
    cell[0] = ch;
    cell[1] = colour_attr(colour);
}

// Paint one segment from offset `from`: its characters, its hyphen, then
// the clean-up of what it showed before (underscores within its length,
// blanks beyond).
void paint_segment(const char* text, int e, int s, int from) {
    const text_layout& L = te.lay;
    const text_seg& g = seg_of(e, s);
    seg_entry& se = te.text_segs[e];
    int count = L.count[e][s];
    for (int off = from; off < count; off++) {
        int k = L.first[e][s] + off;
        uint8_t ch = (uint8_t)text[k];
        int colour = char_colour(L, k, e, s, off, (char)ch);
        put_cell(g.row, g.col + off, ch, colour);
        te.shown_ch[k] = ch;
        te.shown_colour[k] = (uint8_t)colour;
    }
    int ext = count;
    if (s == SEG_UP && L.hyphen[e]) put_cell(g.row, g.col + ext++, '-', 6);
    for (int off = ext; off < se.drawn[s]; off++)
        put_cell(g.row, g.col + off, off < g.len ? '_' : ' ', off < g.len ? 6 : 11);
    se.drawn[s] = (int16_t)ext;
    se.hyphen = L.hyphen[e];
}

// Paint from a place to the end of the area.  Unless `full`, stop at the
// end of a row when a key is waiting and more remains to be done; the rest
// is then pending until the next draw.
void paint_from(const char* text, int e, int s, int off, bool full) {
    for (;;) {
        paint_segment(text, e, s, off);
        off = 0;
        if (!next_segment(&e, &s)) break;
        bool more = false;
        for (int ce = e, cs = s;;) {
            if (te.lay.count[ce][cs] > 0 || te.text_segs[ce].drawn[cs] > 0) {
                more = true;
                break;
            }
            if (!next_segment(&ce, &cs)) break;
        }
        if (!more) break;
        if (!full && keywaiting()) {
            te.display_done = false;
            te.pend_entry = e;
            te.pend_seg = s;
            return;
        }
    }
    te.display_done = true;
}

// Screen place of the cursor from the layout on screen.
void place_cursor() {
    const text_layout& L = te.lay;
    int n = text_len();
    te.edit_pos = (int16_t)std::clamp<int>(te.edit_pos, 0, n);
    int e = 0, s = SEG_LOW, off = 0;
    if (te.edit_pos < L.shown) {
        char_place(L, te.edit_pos, &e, &s, &off);
    } else if (!L.full) {
        e = L.next_entry;
        s = L.next_seg;
        off = L.next_off;
    } else if (L.shown > 0) {
        char_place(L, L.shown - 1, &e, &s, &off);  // the area is full: the last place
    } else if (!first_segment(&e, &s)) {
        e = 0;
        s = SEG_LOW;
    }
    te.entry = e;
    te.seg = s;
    te.row = std::min<int>(seg_of(e, s).row, VID_ROWS - 1);
    te.col = std::min(seg_of(e, s).col + off, LAST_COL);
}

void reset_display() {
    std::memset(&te.lay, 0, sizeof te.lay);
    for (seg_entry& se : te.text_segs) {
        se.drawn[0] = se.drawn[1] = 0;
        se.hyphen = 0;
    }
    te.display_done = true;
    te.typing = false;
}

}  // namespace

bool text_area_full() {
    return te.lay.full && te.edit_pos >= te.lay.shown;
}

void text_goto(int index) {
    te.edit_pos = (int16_t)std::clamp(index, 0, (int)INT16_MAX);
    place_cursor();
}

void SCREEN_CONVERT(const text_geom& g) {
    std::memset(te.text_segs, 0, sizeof te.text_segs);
    te.edit_max = (int16_t)std::min<int>(g.maxlen, INT16_MAX);
    auto seg = [](int row, int col, int len) {
        return text_seg{(uint8_t)std::clamp(row, 0, 255), (uint8_t)std::clamp(col, 0, 255),
                        (int16_t)std::clamp(len, 0, VID_COLS)};
    };
    seg_entry& e0 = te.text_segs[0];
    int next_row;
    int used;
    if (g.first_row_len < g.first_len) {
        e0.seg[SEG_UP] = seg(g.row, g.col, g.first_row_len);
        e0.seg[SEG_LOW] = seg(g.row + 1, g.cont_col, g.first_len - g.first_row_len);
        next_row = g.row + 2;
        used = g.first_len;
    } else {
        e0.seg[SEG_LOW] = seg(g.row, g.col, g.first_len);
        next_row = g.row + 1;
        used = g.first_len;
    }
    te.wrap_limit = g.cont_col + g.cont_len + 5;
    long remaining = (long)g.maxlen - used;
    int n = 1;
    while (remaining > 0 && n < TEXT_ENTRIES + 1) {
        seg_entry& en = te.text_segs[n];
        int up = (int)std::min<long>(g.cont_len, remaining);
        remaining -= up;
        int low = (int)std::min<long>(g.cont_len, remaining);
        remaining -= low;
        en.seg[SEG_UP] = seg(next_row, g.cont_col, up);
        en.seg[SEG_LOW] = seg(next_row + 1, g.cont_col, low);
        next_row += 2;
        n++;
    }
    if (n > TEXT_ENTRIES) exit_msg(2, "SCREEN_CONVERT: Text field too large");
    te.entries = n;  // text_segs[n] stays zeroed: the end mark
    te.has_cont = n > 1;
    te.entry = 0;
    te.seg = e0.seg[SEG_UP].len > 0 ? SEG_UP : SEG_LOW;
    reset_display();
}

void INIT_TEXT(const char* text) {
    size_t n = text ? strnlen(text, WORK_BUF_SIZE) : 0;
    if (n > (size_t)TEXT_LOAD_MAX) exit_msg(2, "INIT_TEXT: String too long");
    std::memmove(lib.work_buf, text ? text : "", n);
    lib.work_buf[n] = 0;
    te.edit_pos = 0;
    te.scrap_mark[0] = te.scrap_mark[1] = -1;
    reset_display();
    draw_text(1);
}

void draw_text(int full) {
    const char* text = lib.work_buf;
    int n = text_len();
    text_layout L;
    lay_out(text, n, te.typing ? te.edit_pos : -1, &L);
    te.typing = false;

    // The first place where the new layout differs from the screen.
    static int old_codes[WORK_BUF_SIZE], new_codes[WORK_BUF_SIZE];
    char_codes(te.lay, old_codes);
    char_codes(L, new_codes);
    const int NONE = INT32_MAX;
    int start = NONE;
    int both = std::min(te.lay.shown, L.shown);
    for (int k = 0; k < both && start == NONE; k++) {
        int code = new_codes[k];
        if (old_codes[k] != code || te.shown_ch[k] != (uint8_t)text[k] ||
            te.shown_colour[k] !=
                char_colour(L, k, (code >> 8) / 2, (code >> 8) % 2, code & 0xFF, text[k]))
            start = std::min(old_codes[k], code);
    }
    if (start == NONE && te.lay.shown != L.shown)
        start = both < L.shown ? new_codes[both] : old_codes[both];
    for (int e = 0; e < te.entries; e++)
        if (L.hyphen[e] != te.lay.hyphen[e])
            start = std::min(
                start,
                place_code(e, SEG_UP, std::min(L.count[e][SEG_UP], te.lay.count[e][SEG_UP])));
    if (!te.display_done) start = std::min(start, place_code(te.pend_entry, te.pend_seg, 0));

    te.lay = L;
    if (start != NONE) {
        int ss = video.shape_start, se = video.shape_end;
        cursorshape(15, 0);
        paint_from(text, (start >> 8) / 2, (start >> 8) % 2, start & 0xFF, full != 0);
        cursorshape(ss, se);
    } else {
        te.display_done = true;
    }
    place_cursor();
}

void clear_area() {
    int e, s;
    if (first_segment(&e, &s)) {
        do {
            const text_seg& g = seg_of(e, s);
            int end = std::max<int>(g.len, te.text_segs[e].drawn[s]);
            for (int off = 0; off < end; off++)
                put_cell(g.row, g.col + off, off < g.len ? '_' : ' ', off < g.len ? 6 : 11);
        } while (next_segment(&e, &s));
    }
    reset_display();
    lay_out("", 0, -1, &te.lay);
    te.edit_pos = 0;
    place_cursor();
}

bool step_right() {
    int n = text_len();
    if (te.edit_pos >= n || text_area_full()) return false;
    te.edit_pos++;
    place_cursor();
    return true;
}

bool step_left() {
    if (te.edit_pos <= 0) return false;
    te.edit_pos--;
    place_cursor();
    return true;
}

namespace {

// Whole rows: step through the text until the cursor is on the next (or
// previous) row at a column not left (or right) of where it started, or two
// rows on (then one step back).  The rows passed are counted rather than
// row numbers compared, so that the motion follows the area's own order.
void row_move(bool down) {
    const int n = text_len();
    const int col0 = te.col;
    int row = te.row, passed = 0;
    auto ahead = [&] { return down ? te.edit_pos < n && step_right() : step_left(); };
    while (ahead()) {
        if (te.row != row) {
            passed++;
            row = te.row;
        }
        if (passed >= 2) {
            down ? step_left() : step_right();
            return;
        }
        if (passed == 1 && (down ? te.col >= col0 : te.col <= col0)) return;
    }
}

}  // namespace

void row_down() {
    row_move(true);
}

void row_up() {
    row_move(false);
}

void word_right() {
    const char* text = lib.work_buf;
    int n = text_len();
    while (te.edit_pos < n && text[te.edit_pos] != ' ')
        if (!step_right()) return;
    while (te.edit_pos < n && text[te.edit_pos] == ' ')
        if (!step_right()) return;
}

void word_left() {
    const char* text = lib.work_buf;
    auto at = [&](int k) { return k < text_len() ? text[k] : '\0'; };
    if (at(te.edit_pos) == ' ' || (te.edit_pos > 0 && at(te.edit_pos - 1) == ' ')) {
        if (at(te.edit_pos) != ' ') step_left();
        while (te.edit_pos > 0 && at(te.edit_pos) == ' ') step_left();
    }
    while (te.edit_pos > 0 && at(te.edit_pos - 1) != ' ') step_left();
}
