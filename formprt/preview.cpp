// The preview's viewer (see preview.h).
#include "formprt/preview.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "formprt/channel.h"
#include "formprt/items.h"
#include "formprt/messages.h"
#include "formprt/print_loop.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/propak.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "platform/devices.h"
#include "platform/video.h"

namespace {

constexpr int VIEW_ROWS = 24, VIEW_COLS = 80, STATUS_ROW = 24;
constexpr int WIDE_STEP = 20;
constexpr int PAGE_COLOUR = 8, BOLD_COLOUR = 7, STATUS_COLOUR = 5;
constexpr char BACK_TEXT[] = "F3 Esc: back ";

// The view's position: `page` counts from 0, `top` and `left` are the page row and column shown in
// the screen's upper left corner. `cur()` indexes `pages` unchecked, so the list must not be
// empty; `preview_pages` returns early for a job without pages.
struct Viewer {
    std::vector<JvTextPage> pages;
    int page = 0, top = 0, left = 0;

    const JvTextPage& cur() const { return pages[(size_t)page]; }
    // A 60-row page gives 36, a page shorter than the view gives 0, so the upper bound in
    // `clamp()` never falls below the lower one.
    int max_top() const { return std::max(0, cur().rows - VIEW_ROWS); }
    int max_left() const { return std::max(0, cur().cols - VIEW_COLS); }
    int last() const { return (int)pages.size() - 1; }
    void clamp() {
        top = std::clamp(top, 0, max_top());
        left = std::clamp(left, 0, max_left());
    }
    // The page is set first because `max_top()` reads the current page. `left` is kept across
    // pages and cut back only when the new page is narrower.
    void go(int p, bool bottom) {
        page = std::clamp(p, 0, last());
        top = bottom ? max_top() : 0;
        clamp();
    }
};

// Cells beyond the page's edge are written as blanks, so nothing of a larger page shown before
// stays on the screen.
void draw(const Viewer& v) {
    const JvTextPage& p = v.cur();
    for (int r = 0; r < VIEW_ROWS; r++) {
        int row = v.top + r;
        for (int c = 0; c < VIEW_COLS; c++) {
            int col = v.left + c;
            char ch = ' ';
            bool bold = false;
            if (row < p.rows && col < p.cols) {
                // The page is stored row by row: row 2, column 5 of an 80-column page is cell 165.
                size_t i = (size_t)row * (size_t)p.cols + (size_t)col;
                ch = (char)p.chars[i];
                bold = p.bold[i];
            }
            putchr(r, c, ch, bold ? BOLD_COLOUR : PAGE_COLOUR);
        }
    }
    char status[VIEW_COLS + 1];
    int last_row = std::min(p.rows, v.top + VIEW_ROWS), last_col = std::min(p.cols, v.left + VIEW_COLS);
    std::snprintf(status, sizeof status, " Page %d of %d   Lines %d-%d of %d   Columns %d-%d of %d",
                  v.page + 1, (int)v.pages.size(), v.top + 1, last_row, p.rows, v.left + 1, last_col,
                  p.cols);
    for (int c = 0; c < VIEW_COLS; c++) putchr(STATUS_ROW, c, ' ', STATUS_COLOUR);
    putstr(STATUS_ROW, 0, status, STATUS_COLOUR);
    // `sizeof` counts the closing 0 too, hence the + 1: 13 characters start at column 67 and end
    // at 79. Written last, they cover the end of a long status text.
    putstr(STATUS_ROW, VIEW_COLS - (int)sizeof BACK_TEXT + 1, BACK_TEXT, STATUS_COLOUR);
    gotorc(STATUS_ROW, 0);
}

// A key of the viewer; false for one it does not know.
bool move(Viewer* v, int key) {
    switch (key) {
        case KEY_UP: v->top--; break;
        case KEY_DOWN: v->top++; break;
        case KEY_LEFT: v->left--; break;
        case KEY_RIGHT: v->left++; break;
        case KEY_CTRL_LEFT: v->left -= WIDE_STEP; break;
        case KEY_CTRL_RIGHT: v->left += WIDE_STEP; break;
        case KEY_HOME: v->top = 0; v->left = 0; break;
        case KEY_END: v->top = v->max_top(); break;
        case KEY_CTRL_HOME: v->go(0, false); break;
        case KEY_CTRL_END: v->go(v->last(), false); break;
        case KEY_CTRL_PGDN: v->go(v->page + 1, false); break;
        case KEY_CTRL_PGUP: v->go(v->page - 1, false); break;
        case KEY_PGDN:
            // A 60-row page is shown from rows 0, 24 and 36 (48 clamped); the next press opens the
            // following page at its top.
            if (v->top < v->max_top())
                v->top += VIEW_ROWS;
            else if (v->page < v->last())
                v->go(v->page + 1, false);
            break;
        case KEY_PGUP:
            // Going back from row 36 gives 12, then 0, then the bottom of the previous page, so
            // reading continues where that page ends.
            if (v->top > 0)
                v->top -= VIEW_ROWS;
            else if (v->page > 0)
                v->go(v->page - 1, true);
            break;
        default:
            return false;
    }
    // The cases above may step past an edge; this brings the position back in range before `draw`
    // uses it.
    v->clamp();
    return true;
}

}  // namespace

int preview_pages(const JvJob& job) {
    if (job.pages.empty()) {
        info("The print made no page: there is nothing to show");
        return KEY_ESC;
    }
    Viewer v;
    v.pages.resize(job.pages.size());
    for (size_t i = 0; i < job.pages.size(); i++) jv_text_page(job.pages[i], &v.pages[i]);
    int shape_start = video.shape_start, shape_end = video.shape_end;
    // A start line past the end line hides the cursor; the shape saved above returns on leaving.
    cursorshape(15, 0);
    for (;;) {
        draw(v);
        int key = getkey();
        if (key == KEY_F3 || key == KEY_ESC) {
            cursorshape(shape_start, shape_end);
            return key;
        }
        // Only an unknown key beeps; a known one at the page's edge just redraws the same view.
        if (!move(&v, key)) beep();
    }
}

void print_preview() {
    PrintState saved = st;
    PakRun saved_run = run;
    std::string job;
    out.capture = &job;
    // Queued, the print would only put the report in the queue.
    st.queue_f = st.queue_f >= 'a' && st.queue_f <= 'z' ? 'n' : 'N';
    st.infinite = false;
    main_print('1');
    // `job` is a local string, so the pointer to it must be gone before this function returns.
    out.capture = nullptr;
    st = saved;
    run = saved_run;
    // This comes after `st` is restored, since the print may have loaded another printer's table.
    // Printers count from 1, and a number out of range loads nothing.
    if (st.printer >= 1 && st.printer <= pcd.count) loadpt(pcd.prn[st.printer].location);
    JvJob pages;
    if (jv_layout((const uint8_t*)job.data(), job.size(), dev_paper(), &pages) != JV_OK) {
        warning("The print is too large to show");
        return;
    }
    preview_pages(pages);
}
