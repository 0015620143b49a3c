// The page editor's line operations: re-wrapping a paragraph to 77
// characters, putting the edited line back (with what does not fit going
// on in new lines), splitting and deleting lines, tab stops and rulers,
// paragraph marks and zap.  Every operation keeps the cursor and the block
// marks on their text.
#include <cstdio>
#include <cstring>

#include "forment/page_editor.h"
#include "forment/page_editor_parts.h"
#include "forment/questions.h"
#include "forment/text_editor.h"

using namespace page_parts;

namespace {

bool is_break(char c) {
    return c == ' ' || c == '-';
}

// How many characters of line n's text a line of `have` characters takes:
// as many as fit (have + taken < WRAP_WIDTH), ending at a blank, a hyphen or
// the end of n's text.  An empty line takes a word too long for any line
// in one piece of WRAP_WIDTH characters; any other takes nothing then.
int take_count(int have, const char* n_text) {
    int n_len = (int)strnlen(n_text, LINE_TEXT_MAX);
    if (have + n_len < WRAP_WIDTH) return n_len;
    for (int k = WRAP_WIDTH - 1 - have; k > 0; k--)
        if (k <= n_len && is_break(n_text[k - 1])) return k;
    if (have == 0) return n_len < WRAP_WIDTH ? n_len : WRAP_WIDTH;
    return 0;
}

// Line c takes what fits from the start of the next line n.  True when n
// is left empty.
bool pull_from_next(int c, int n) {
    char* ct = line_at(c).text;
    char* nt = line_at(n).text;
    int have = text_len(c);
    if (have > 0 && !is_break(ct[have - 1]) && have < LINE_TEXT_MAX) {
        ct[have++] = ' ';
        ct[have] = 0;
    }
    int k = take_count(have, nt);
    if (have + k > LINE_TEXT_MAX) k = LINE_TEXT_MAX - have;
    if (k < 0) k = 0;
    std::memcpy(ct + have, nt, (size_t)k);
    ct[have + k] = 0;
    int n_len = text_len(n);
    std::memmove(nt, nt + k, (size_t)(n_len - k + 1));
    marks_move(n, 0, k, c, have);
    marks_shift(n, k, -k);
    int len = have + k;
    if (len > 0 && ct[len - 1] == ' ') {
        ct[--len] = 0;
        for (line_mark* m : TRACKED)
            if (m->line == c && m->col > len) m->col = (int16_t)len;
    }
    return nt[0] == 0;
}

// Move the text of line n from column `col` on into line m.
void move_rest(int n, int col, int m) {
    char* nt = line_at(n).text;
    int len = text_len(n);
    if (col > len) col = len;
    std::memcpy(line_at(m).text, nt + col, (size_t)(len - col + 1));
    nt[col] = 0;
    marks_move(n, col, -1, m, 0);
}

// The line that ends the paragraph holding line n (its last line when no
// line of it ends one), and the first line of that paragraph.
int paragraph_first(int n) {
    while (line_at(n).prev >= 0 && !(line_at(line_at(n).prev).flags & TL_PARA_END) &&
           !is_ruler(line_at(n).prev))
        n = line_at(n).prev;
    return n;
}
int paragraph_last(int n) {
    while (!(line_at(n).flags & TL_PARA_END) && line_at(n).next >= 0 && !is_ruler(line_at(n).next))
        n = line_at(n).next;
    return n;
}

}  // namespace

int rewrap(int section, int b, int count) {
    if (b < 0 || is_ruler(b)) return b;
    int result = b;
    int c = b;
    bool created = false;
    while (c >= 0 && count != 0) {
        if (text_len(c) > WRAP_WIDTH) {
            int n = take_line();
            // With no line left the line stays as it is (it holds at most
            // a line's characters).
            if (n >= 0) {
                line_at(n).flags = line_at(c).flags & (uint8_t)~TL_PARA_END;
                link_before(section, c, n);
                if (result == c) result = n;
                c = n;
                created = true;
            }
        }
        const textline& t = line_at(c);
        if (t.next < 0 || (t.flags & TL_PARA_END) || is_ruler(t.next)) break;
        if (t.text[0] || created) {
            int n = t.next;
            if (pull_from_next(c, n)) {
                // The next line gave all it had: its paragraph end is c's
                // now, and c goes on with the line after it.
                line_at(c).flags |= line_at(n).flags & TL_PARA_END;
                release_line(section, n, c, text_len(c));
            } else {
                c = n;
                created = false;
            }
            if (count > 0) count--;
        } else {
            // An empty line inside a paragraph goes.
            int next = t.next;
            release_line(section, c, next, 0);
            if (result == c) result = next;
            c = next;
        }
    }
    return result;
}

int store_text(int section, int n, const char* text) {
    (void)section;
    const uint8_t flags = line_at(n).flags;
    int at = n, pieces = 1;
    for (const char* p = text;;) {
        // A piece ends after the last blank or hyphen that fits in a line,
        // so that re-wrapping joins the pieces as they were; a word too
        // long for a line is broken after 77 characters.
        int rest = (int)std::strlen(p);
        int k = rest;
        if (rest > LINE_TEXT_MAX) {
            k = WRAP_WIDTH;
            for (int j = LINE_TEXT_MAX - 1; j > 0; j--)
                if (is_break(p[j])) {
                    k = j + 1;
                    break;
                }
        }
        std::memcpy(line_at(at).text, p, (size_t)k);
        line_at(at).text[k] = 0;
        if (rest == k) break;
        int m = take_line();
        if (m < 0) break;  // no line left: the rest is cut off
        line_at(m).flags = flags;
        line_at(at).flags &= (uint8_t)~TL_PARA_END;
        link_after(at, m);
        marks_move(at, k, -1, m, 0);
        at = m;
        p += k;
        pieces++;
    }
    return pieces;
}

bool split_line(int section) {
    int n = pe.cur.line;
    int m = take_line();
    if (m < 0) return false;
    if (is_ruler(n)) {
        if (pe.cur.col == 0) {
            link_before(section, n, m);
            line_at(m).flags = TL_PARA_END;
        } else {
            link_after(n, m);
            if (is_ruler(line_at(m).next)) line_at(m).flags = TL_PARA_END;
        }
        pe.cur = {(int16_t)m, 0};
        return true;
    }
    textline& t = line_at(n);
    bool at_end = pe.cur.col >= text_len(n);
    uint8_t flags = t.flags;
    // Text split off the DEFAULTS paragraph is the report's own from now on.
    if (!at_end) flags &= (uint8_t)~TL_DEFAULT;
    move_rest(n, pe.cur.col, m);
    line_at(m).flags = at_end ? (uint8_t)(flags & ~(TL_ALT_M | TL_ALT_C)) : flags;
    t.flags = (uint8_t)(flags | TL_PARA_END);
    link_after(n, m);
    pe.cur = {(int16_t)m, 0};
    return true;
}

void delete_line(int section) {
    int n = pe.cur.line;
    textline& t = line_at(n);
    if (t.next < 0) {
        // The last line stays, empty; an emptied ruler is no ruler.
        t.text[0] = 0;
        t.flags &= (uint8_t)~(TL_PARA_END | TL_ALT_M | TL_ALT_C | TL_RULER);
        for (line_mark* m : TRACKED)
            if (m->line == n) m->col = 0;
        return;
    }
    int next = t.next;
    release_line(section, n, next, pe.cur.col);
    pe.cur = {(int16_t)next, pe.cur.col};
    int above = line_at(next).prev;
    if (is_ruler(next) && above >= 0 && !is_ruler(above)) line_at(above).flags |= TL_PARA_END;
}

int tab_to_stop(int section, int line) {
    int col = pe.cur.col;
    int len = text_len(line);
    if (col > len) col = len;
    int stop = -1;
    for (int p = col + 1; p < LINE_TEXT_MAX && pe.ruler_text[p]; p++)
        if ((uint8_t)pe.ruler_text[p] != RULER_FILLER) {
            stop = p;
            break;
        }
    if (stop < 0) return line;
    char text[2 * LINE_TEXT_SIZE];
    int blanks = stop - col;
    std::snprintf(text, sizeof text, "%.*s%*s%s", col, line_at(line).text, blanks, "",
                  line_at(line).text + col);
    marks_shift(line, col, blanks);
    pe.cur = {(int16_t)line, (int16_t)stop};
    int pieces = store_text(section, line, text);
    if ((int)std::strlen(text) > WRAP_WIDTH) rewrap(section, line, pieces);
    char kind = pe.ruler_text[stop];
    if (kind == 'R' || kind == 'D') {
        te.align_count = 1;
        te.align_decimal = kind == 'D';
    }
    // The tabbed line starts a paragraph.
    int above = line_at(pe.cur.line).prev;
    if (above >= 0 && !is_ruler(above)) line_at(above).flags |= TL_PARA_END;
    return pe.cur.line;
}

int insert_ruler(int section, int line) {
    int m = take_line();
    if (m < 0) return line;
    std::memset(pe.ruler_text, RULER_FILLER, LINE_TEXT_MAX);
    pe.ruler_text[LINE_TEXT_MAX] = 0;
    std::memcpy(line_at(m).text, pe.ruler_text, LINE_TEXT_SIZE);
    line_at(m).flags = TL_RULER;
    link_before(section, line, m);
    int above = line_at(m).prev;
    if (above >= 0 && !is_ruler(above)) line_at(above).flags |= TL_PARA_END;
    pe.cur = {(int16_t)m, pe.cur.col};
    return m;
}

void toggle_paragraph(int section, uint8_t flag) {
    (void)section;
    int n = pe.cur.line;
    if (is_ruler(n)) return;
    bool set = !(line_at(n).flags & flag);
    int last = paragraph_last(n);
    for (int p = paragraph_first(n);; p = line_at(p).next) {
        if (set)
            line_at(p).flags |= flag;
        else
            line_at(p).flags &= (uint8_t)~flag;
        if (p == last) break;
    }
}

void zap_section(int section) {
    if (!zap_question()) return;
    release_section(section);
    pe.block_state = BLOCK_NONE;
    pe.blk_begin = pe.blk_end = {-1, 0};
    read_addendum(1, section, nullptr);
    int h = adm.section_head[section];
    if (h >= 0 && line_at(h).next >= 0) {
        // The first paragraph stays, then an empty line for the report's
        // own text.
        int keep = h;
        while (!(line_at(keep).flags & TL_PARA_END) && line_at(keep).next >= 0) keep = line_at(keep).next;
        while (line_at(keep).next >= 0) release_line(section, line_at(keep).next, -1, 0);
        int n = take_line();
        if (n >= 0) link_after(keep, n);
    }
    pe.cur = {(int16_t)last_line(section), 0};
}

int lines_between(int a, int b) {
    int d = 0;
    for (int n = a; n >= 0; n = line_at(n).next, d++)
        if (n == b) return d;
    return -1;
}

int compare_places(line_mark a, line_mark b) {
    if (a.line == b.line) return a.col - b.col;
    for (int n = a.line; n >= 0; n = line_at(n).next)
        if (n == b.line) return -1;
    return 1;
}

void mark_before_rulers(int section) {
    for (int n = adm.section_head[section]; n >= 0; n = line_at(n).next)
        if (is_ruler(n) && line_at(n).prev >= 0 && !is_ruler(line_at(n).prev))
            line_at(line_at(n).prev).flags |= TL_PARA_END;
}
