// What the pieces of the page editor share: lengths of lines, the places
// that follow their text (the cursor and the block marks) when characters
// move between lines or a line goes, and the block as it is shown.
// Private to page_editor*.cpp.
#pragma once
#include <cstring>

#include "forment/page_editor.h"

namespace page_parts {

inline int text_len(int n) {
    return (int)strnlen(line_at(n).text, LINE_TEXT_MAX);
}
inline bool is_ruler(int n) {
    return n >= 0 && (line_at(n).flags & TL_RULER);
}

// Every place that follows its text.
inline line_mark* const TRACKED[] = {&pe.cur, &pe.blk_begin, &pe.blk_end, &pe.top};

// Places on line `from` at columns lo..hi-1 (hi -1: to the end) go to line
// `to`, column (col - lo + offset).
inline void marks_move(int from, int lo, int hi, int to, int offset) {
    for (line_mark* m : TRACKED)
        if (m->line == from && m->col >= lo && (hi < 0 || m->col < hi)) {
            m->line = (int16_t)to;
            m->col = (int16_t)(m->col - lo + offset);
        }
}
// Places on line `n` from column `at` on shift by `delta` (never left of
// the line's start).
inline void marks_shift(int n, int at, int delta) {
    for (line_mark* m : TRACKED)
        if (m->line == n && m->col >= at) m->col = (int16_t)(m->col + delta < 0 ? 0 : m->col + delta);
}
// Places on a line that goes: to line `to` at column `col` (-1: unset).
inline void marks_gone(int n, int to, int col) {
    for (line_mark* m : TRACKED)
        if (m->line == n) {
            m->line = (int16_t)to;
            m->col = (int16_t)(to < 0 ? 0 : col);
        }
}

// Unlink a line, release it, and send its places to `to` at `col`.
inline void release_line(int section, int n, int to, int col) {
    unlink_line(section, n);
    marks_gone(n, to, col);
    drop_line(n);
}

// The block as shown: from the begin mark to the end mark, or while it is
// being marked to the cursor; false when there is none to show.
bool shown_block(line_mark* from, line_mark* to);

}  // namespace page_parts
