// The page editor's block commands (Ctrl-K and a letter, in either case or
// as its control key): marking a block's ends, hiding and showing it,
// copying, moving and deleting it, and the section's statistics.  A block
// runs from its begin mark to its end mark, both characters included.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "forment/block_files.h"
#include "forment/page_editor.h"
#include "forment/page_editor_parts.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/strings.h"

using namespace page_parts;

namespace {

constexpr rect STATS_WIN = {9, 13, 15, 67};

bool mark_set(line_mark m) {
    return m.line >= 0;
}

// Both marks in text order: the end never before the begin.
void order_marks() {
    if (!mark_set(pe.blk_begin) || !mark_set(pe.blk_end)) return;
    if (compare_places(pe.blk_end, pe.blk_begin) < 0) std::swap(pe.blk_begin, pe.blk_end);
}

line_mark cursor_place() {
    return {pe.cur.line, (int16_t)std::min<int>(pe.cur.col, text_len(pe.cur.line))};
}

bool inside_block(line_mark p) {
    return compare_places(pe.blk_begin, p) <= 0 && compare_places(p, pe.blk_end) <= 0;
}

void statistics(int section) {
    savewin(STATS_WIN);
    clearwin(6, STATS_WIN.top, STATS_WIN.left, STATS_WIN.bottom, STATS_WIN.right);
    drawframe(STATS_WIN);
    char buf[64];
    std::snprintf(buf, sizeof buf, "Current Section Uses %d Buffer Lines.", chain_length(section));
    putstr(10, 15, buf, 7);
    std::snprintf(buf, sizeof buf, "This Section will be Printed on %s.", "Separate Sheet");
    putstr(13, 15, buf, 7);
    std::snprintf(buf, sizeof buf, "Current Section Contains %d Print Lines.", print_line_count(section));
    putstr(14, 15, buf, 7);
    getkey();
    restwin(STATS_WIN);
}

// The command letter of the key read after Ctrl-K.
int command_letter(uint16_t key) {
    if (key >= KEY_CTRL_A && key <= KEY_CTRL_Z) return 'A' + key - KEY_CTRL_A;
    if (key > 0 && key < 128) return upcase(key);
    return 0;
}

}  // namespace

bool link_at_cursor(int section, const std::vector<int>& lines) {
    // The cursor line is split at the cursor; at column 0 the lines go
    // before it.
    line_mark at = cursor_place();
    int before = line_at(at.line).prev;
    if (at.col > 0) {
        int rest = take_line();
        if (rest < 0) return false;
        textline& t = line_at(at.line);
        int len = text_len(at.line);
        std::memcpy(line_at(rest).text, t.text + at.col, (size_t)(len - at.col + 1));
        t.text[at.col] = 0;
        line_at(rest).flags = t.flags;
        t.flags &= (uint8_t)~TL_PARA_END;
        marks_move(at.line, at.col, -1, rest, 0);
        link_after(at.line, rest);
        before = at.line;
    }
    int prev = before;
    for (int c : lines) {
        if (prev < 0)
            link_before(section, adm.section_head[section], c);
        else
            link_after(prev, c);
        prev = c;
    }
    mark_before_rulers(section);
    return true;
}

bool block_copy(int section, line_mark* source) {
    if (inside_block(cursor_place())) return false;
    // The copies first, unlinked: when lines run out nothing is changed.
    std::vector<int> copies;
    const line_mark b = pe.blk_begin, e = pe.blk_end;
    for (int n = b.line;; n = line_at(n).next) {
        int c = take_line();
        if (c < 0) {
            for (int t : copies) drop_line(t);
            return false;
        }
        copies.push_back(c);
        const textline& from = line_at(n);
        int lo = n == b.line ? b.col : 0;
        int hi = n == e.line ? e.col + 1 : LINE_TEXT_MAX;
        int len = text_len(n);
        if (hi > len) hi = len;
        if (lo > hi) lo = hi;
        std::memcpy(line_at(c).text, from.text + lo, (size_t)(hi - lo));
        line_at(c).text[hi - lo] = 0;
        line_at(c).flags = from.flags;
        line_at(c).reserved = from.reserved;
        if (n == e.line) break;
    }
    if (!link_at_cursor(section, copies)) {
        for (int t : copies) drop_line(t);
        return false;
    }
    if (source) {
        source[0] = pe.blk_begin;
        source[1] = pe.blk_end;
    }
    pe.blk_begin = {(int16_t)copies.front(), 0};
    pe.blk_end = {(int16_t)copies.back(), (int16_t)std::max(0, text_len(copies.back()) - 1)};
    pe.cur = pe.blk_begin;
    return true;
}

void block_delete(int section) {
    const line_mark b = pe.blk_begin, e = pe.blk_end;
    const bool end_para = line_at(e.line).flags & TL_PARA_END;
    const int before = line_at(b.line).prev, after = line_at(e.line).next;
    if (b.line == e.line) {
        char* t = line_at(b.line).text;
        int len = text_len(b.line);
        int hi = std::min(e.col + 1, len), lo = std::min<int>(b.col, hi);
        std::memmove(t + lo, t + hi, (size_t)(len - hi + 1));
        for (line_mark* m : TRACKED)
            if (m->line == b.line && m->col >= lo) m->col = (int16_t)(m->col < hi ? lo : m->col - (hi - lo));
        mark_before_rulers(section);
        return;
    }
    // What stays of the first and the last line of the block.
    bool keep_first = b.col > 0;
    bool keep_last = e.col + 1 < text_len(e.line);
    if (keep_first) line_at(b.line).text[std::min<int>(b.col, text_len(b.line))] = 0;
    if (keep_last) {
        char* t = line_at(e.line).text;
        int cut = e.col + 1;
        std::memmove(t, t + cut, std::strlen(t + cut) + 1);
        for (line_mark* m : TRACKED)
            if (m->line == e.line) m->col = (int16_t)std::max(0, m->col - cut);
    }
    // Where the places on the text that goes end up: after what stays of
    // the first line, at the start of what stays of the last, or on the
    // line before the block (the line after it when the block starts the
    // section).
    line_mark land = keep_first  ? line_mark{b.line, b.col}
                     : keep_last ? line_mark{e.line, 0}
                     : before >= 0 ? line_mark{(int16_t)before, 0}
                                   : line_mark{(int16_t)after, 0};
    for (line_mark* m : TRACKED)
        if (m->line == b.line && m->col >= b.col && keep_first) *m = land;
    int n = keep_first ? line_at(b.line).next : b.line;
    while (n >= 0 && n != after && !(n == e.line && keep_last)) {
        int next = line_at(n).next;
        release_line(section, n, land.line, land.col);
        n = next;
    }
    // The paragraph end of the block's last line stays with what comes
    // before it when that line goes.
    if (!keep_last && end_para) {
        int last = keep_first ? b.line : before;
        if (last >= 0 && !is_ruler(last)) line_at(last).flags |= TL_PARA_END;
    }
    if (adm.section_head[section] < 0) {
        int fresh = take_line();
        if (fresh >= 0) adm.section_head[section] = (int16_t)fresh;
        for (line_mark* m : TRACKED)
            if (m->line < 0 || m->line == land.line) *m = {(int16_t)fresh, 0};
    }
    mark_before_rulers(section);
}

void block_command(int section) {
    putstr(ADD_WIN_TOP, 2, "^K ", 9);
    gotorc(ADD_WIN_TOP, 4);
    int letter = command_letter(getkey());
    if (letter) putchr(ADD_WIN_TOP, 4, (char)letter, 9);
    const bool shown = pe.block_state != BLOCK_NONE;
    const bool done = pe.block_state == BLOCK_DONE;
    switch (letter) {
        case 'B':
            if (!shown) {
                pe.block_state = BLOCK_MARKING;
                pe.blk_end = {-1, 0};
            }
            pe.blk_begin = cursor_place();
            order_marks();
            break;
        case 'K':
            if (!shown) {
                beep();
                break;
            }
            pe.blk_end = cursor_place();
            pe.block_state = BLOCK_DONE;
            order_marks();
            break;
        case 'H':
            if (shown || !mark_set(pe.blk_begin) || !mark_set(pe.blk_end))
                pe.block_state = BLOCK_NONE;
            else
                pe.block_state = BLOCK_DONE;
            break;
        case 'C':
        case 'V': {
            if (!done || inside_block(cursor_place())) {
                beep();
                break;
            }
            line_mark source[2];
            if (block_copy(section, source) && letter == 'V') {
                line_mark copy_b = pe.blk_begin, copy_e = pe.blk_end;
                pe.blk_begin = source[0];
                pe.blk_end = source[1];
                block_delete(section);
                // The copy's marks are on lines of their own, which the
                // deletion leaves as they are.
                pe.blk_begin = copy_b;
                pe.blk_end = copy_e;
            }
            pe.block_state = BLOCK_NONE;
            break;
        }
        case 'Y':
            if (!done) {
                beep();
                break;
            }
            block_delete(section);
            pe.blk_begin = {-1, 0};
            pe.block_state = BLOCK_NONE;
            break;
        case 'W':  // write the block to a block file
            if (!done) {
                beep();
                break;
            }
            write_block();
            pe.block_state = BLOCK_NONE;
            break;
        case 'R':  // read a block file in at the cursor
            read_block(section);
            pe.block_state = BLOCK_NONE;
            break;
        case 'P':  // print a block file
            print_block_file();
            break;
        case 'J':  // delete a block file
            delete_block_file();
            break;
        case '?':
            statistics(section);
            break;
        default:
            beep();
            break;
    }
    set_ruler(pe.cur.line);
    setrc(ADD_WIN_TOP, 2);
    repchr(3, (char)BOX_H, 3);
}
