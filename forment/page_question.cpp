// The question at the end of a page ("Are these OK <Y/N>? Y", or "Are you
// sure <Y/N>? Y" on the way out) and what leaving a page with an exchange,
// review or zap key asks first.  The answer is the field to go on at, or
// -1 to leave the page with the (possibly changed) key.
#include <cmath>
#include <cstring>

#include "forment/field_editor.h"
#include "forment/field_parts.h"
#include "forment/forment.h"
#include "forment/grid_columns.h"
#include "forment/grid_nav.h"
#include "forment/navigation.h"
#include "forment/questions.h"
#include "forment/report_io.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"

using namespace field_parts;

namespace {

// Decides whether a page may be left, answering with a field index to go on at or -1 to leave. F3
// while save_on_exit is 0, the exchange and review keys and Alt-Z go to their own windows in
// questions.cpp; anything else gets the question on row 24, repeated until an answer settles it.
// The key travels both ways through the pointer: PgDn as an answer replaces it, while a plain Y
// keeps the one that came in.
constexpr int PAGE_END_HELP_PAGE = 7;

bool is_section_key(int k) {
    if (k <= 0 || k >= 128) return false;
    auto in = [](const char* s, int c) { return std::strchr(s, c) != nullptr; };
    return (k >= 'A' && k <= 'H') || k == nav.cur_letter ||
           (in("IJKL", k) && nav.cur_letter > 0 && nav.cur_letter < 128 && in("IJKL", nav.cur_letter));
}

}  // namespace

int page_end_prompt(int* key) {
    int k = *key;
    if (k == KEY_F3 && !fe.save_on_exit) {
        if (exit_warning()) return -1;
        fe.save_on_exit = 1;
        return ed.cur_field;
    }
    if (k == KEY_ALT_C || k == KEY_ALT_E || k == KEY_ALT_I || k == KEY_ALT_M || k == KEY_ALT_R) {
        bool yes = k == KEY_ALT_R ? review_question() : exchange_question(k);
        if (yes) return -1;
        fe.save_on_exit = 1;
        return ed.cur_field;
    }
    if (k == KEY_ALT_Z) return zap_question() ? -1 : ed.cur_field;

    const char* text = k == KEY_F3 ? "Are you sure <Y/N>? Y" : "Are these OK <Y/N>? Y";
    int result = -2;
    // -2 means no answer yet, since -1 and field indices are real results. Help, F2 and unknown
    // keys leave it alone, so the question is drawn again.
    while (result == -2) {
        putstr(24, 0, text, 5);
        gotorc(24, 20);
        int c = getkey();
        if (c == KEY_ENTER) c = 'Y';
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        if (c == KEY_CTRL_E || c == KEY_F5 || c == KEY_UP) {
            result = ed.page_end - 1;
        } else if (c == KEY_CTRL_X || c == 'N' || c == KEY_F9 || c == KEY_DOWN) {
            result = ed.restart_base;
        } else if (c == 'Y') {
            result = -1;
        } else if (c >= '0' && c <= '9') {
            // A digit picks a tenth of the span: with restart_base 0 and page_end 40, 5 gives
            // field 20 and 9 gives 36.
            int span = ed.page_end - ed.restart_base;
            result = ed.restart_base + (int)std::floor((c - '0') / 10.0 * span);
        } else if (c == KEY_ALT_H) {
            helpview(HELP_FILE, PAGE_END_HELP_PAGE);
        } else if (c == KEY_F2) {
            save_now();
        } else if (c == KEY_F3) {
            *key = KEY_F3;
            result = -1;
        } else if (c == KEY_F10) {
            *key = KEY_ESC;
            result = -1;
        } else if (c == KEY_F1 || c == KEY_SHIFT_F1) {
            *key = c;
            result = -1;
        } else if (c == KEY_PGUP || c == KEY_PGDN) {
            nav_page_rule(-1, c);
            *key = c;
            result = -1;
        } else if (c >= KEY_CTRL_F1 && c <= KEY_CTRL_F6 && on_grid_page()) {
            if (jump_to_comparable(c) != 0) {
                *key = getkey();
                result = -1;
            }
        } else if (is_section_key(c)) {
            *key = c;
            result = -1;
        }
    }
    blank(24, 0, 22, 11);
    // Cleared only after the loop, because N and the digits still count from it.
    ed.restart_base = 0;
    return result;
}
