// The main loop, leaving, and the hand-over table.
#include "forment/main_loop.h"

#include <cstdio>
#include <cstring>

#include "forment/addendum.h"
#include "forment/field_editor.h"
#include "forment/forment.h"
#include "forment/main_menu.h"
#include "forment/navigation.h"
#include "forment/hooks.h"
#include "forment/questions.h"
#include "forment/registry.h"
#include "forment/report_io.h"
#include "lib/fatal.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/dosfs.h"
#include "report/report_file.h"

namespace {

bool ends_loop(int key, int last) {
    auto exchange = [](int k) {
        return k == KEY_ALT_C || k == KEY_ALT_E || k == KEY_ALT_M || k == KEY_ALT_I ||
               k == KEY_ALT_R || k == KEY_ALT_P || k == KEY_ESC;
    };
    return key == KEY_F3 || exchange(key) || exchange(last) || last == KEY_F3;
}

bool ends_menu_pass(int last) {
    return last == KEY_F3 || last == KEY_F4 || last == KEY_ALT_P || last == KEY_ALT_I ||
           last == KEY_ALT_R || last == KEY_ALT_C || last == KEY_ALT_E || last == KEY_ALT_M;
}

bool is_letter_in(const char* letters, int key) {
    return key > 0 && key < 128 && std::strchr(letters, key);
}

// Start a section loop where the main loop asks: at the resume position when
// one is valid.
int run_section(int letter, int part2, int raw) {
    if (fe.pos_valid) {
        nav.start_offset = (int16_t)fe.resume_page;
        nav.resume_flag = 1;
        if (fe.saved_field >= 0)
            ed.goto_field = (int16_t)fe.saved_field;
        else
            ed.resume_field = (int16_t)fe.resume_field;
        fe.pos_valid = 0;
    }
    return page_loop(letter, part2, raw);
}

// Where the main menu was opened from: F4 goes back there, and a section
// picked in the menu is edited on its own when the menu was opened with
// Shift-F1.
struct MenuOpening {
    int page = 0, field = -1;
    bool shifted = false;
};

// The menu is opened (with F1 or Shift-F1) from where the section loop
// stands.  From an addendum section there is no place to go back to: the
// first opening then puts the menu first, a later one keeps the place the
// pass was first opened from.
void note_opening(MenuOpening* at, int* key, int with, bool first) {
    at->shifted = with == KEY_SHIFT_F1;
    if (nav.cur_letter > 'H') {
        if (first) fe.menu_first = 1;
        return;
    }
    at->page = nav.page_in_section;
    at->field = ed.cur_field;
    *key = nav.cur_letter;
}

// The main menu pass (entered with F1 or Shift-F1).  A section picked in
// the menu runs from it; leaving that section with F1 or Shift-F1 opens the
// menu again from there, so F4 and the Shift-F1 choice always follow the
// latest opening.
int menu_pass(int* key, int last) {
    MenuOpening at;
    note_opening(&at, key, last, true);
    for (;;) {
        last = main_menu();
        if (fe.menu_first && is_letter_in(FIRST_PART_LETTERS, last)) {
            at.page = 0;
            at.field = -1;
            *key = last;
            last = KEY_F4;
            fe.menu_first = 0;
        }
        if (is_letter_in(FIRST_PART_LETTERS, last) || is_letter_in(SECOND_PART_LETTERS, last)) {
            ed.cur_field = -1;
            fe.resume_page = 0;
            fe.resume_field = -1;
            bool part2 = at.shifted || is_letter_in(SECOND_PART_LETTERS, last);
            last = page_loop(last, part2, 1);
            if (last == KEY_F1 || last == KEY_SHIFT_F1) note_opening(&at, key, last, false);
        }
        if (ends_menu_pass(last)) break;
    }
    fe.saved_field = -1;
    fe.resume_field = at.field;
    fe.resume_page = at.page;
    return last;
}

}  // namespace

int main_loop(int key) {
    int last = 0;
    while (!ends_loop(key, last)) {
        lib.editing = 1;
        last = fe.menu_first ? KEY_SHIFT_F1 : run_section(key, 0, 0);
        fe.resume_page = 0;
        if (last == KEY_F1 || last == KEY_SHIFT_F1) last = menu_pass(&key, last);
        if (last == KEY_F4) fe.pos_valid = 1;
    }
    return last;
}

void build_handover(int last, HandOver* h) {
    const int P = BLK_THIS_PROG, Q = BLK_PRINT_PROG;
    h->next_cmd[0] = h->return_cmd[0] = 0;
    h->review_viewer = false;
    bool own_return = true;
    const size_t N = sizeof h->next_cmd;
    switch (last) {
        case KEY_ALT_C:
        case KEY_ALT_E:
            std::snprintf(h->next_cmd, N, "%s%s%s %s%s", prog_drive(P), prog_dir(P), "GRIDEX.EXE",
                          fe.rpt_name, last == KEY_ALT_E ? " -A" : "");
            h->message = last == KEY_ALT_E ? "Loading Comps Export Program..."
                                           : "Loading Comps Import Program...";
            break;
        case KEY_ALT_P:
            std::snprintf(h->next_cmd, N, "%s%s%s %s", prog_drive(Q), prog_dir(Q),
                          blk_text(Q + PROG_NAME), fe.rpt_name);
            h->message = "Loading Print Program...";
            break;
        case KEY_ALT_I: {
            char out[RPT_PATH_SIZE];
            std::snprintf(out, sizeof out, "%s", report_path());
            std::snprintf(h->next_cmd, N, "%s%s%s /i:%s /o:%s", prog_drive(P), prog_dir(P),
                          "SCANNEL.EXE", scan_definition(report_form_tag()), out);
            h->message = "Loading Scanlet Program...";
            break;
        }
        case KEY_ALT_M:
            std::snprintf(h->next_cmd, N, "%s%s%s %s %c", prog_drive(P), prog_dir(P), "FEEDRO.EXE",
                          fe.rpt_name, nav.cur_letter ? nav.cur_letter : 'A');
            h->message = "Loading Data Service Program...";
            break;
        default:
            if (last == KEY_ALT_R && review_view) {
                std::snprintf(h->next_cmd, N, "PEEKA.EXE %s /S:3 /B /A1:%d /A2:%d /A3:%d",
                              review_result_path(), colour_attr(7), colour_attr(2), colour_attr(5));
                h->message = "";
                h->review_viewer = true;
                break;
            }
            std::snprintf(h->next_cmd, N, "%s", blk_byte(BLK_ALT_SELECTOR) ? "onseta.exe" : "PICKR.EXE");
            h->message = "Loading File Selector...";
            own_return = false;
            break;
    }
    if (own_return)
        std::snprintf(h->return_cmd, sizeof h->return_cmd, "%s%s%s %s", prog_drive(P), prog_dir(P),
                      blk_text(P + PROG_NAME), fe.rpt_name);
}

void leave_program(int last) {
    lib.editing = 0;
    fe.menu_first = 0;
    if (fe.save_on_exit) {
        write_addendum();
        save_report_retrying(blk_byte(BLK_BACKUP) != 0);
    }
    HandOver h;
    build_handover(last, &h);
    setnextcmd(h.next_cmd);
    if (h.return_cmd[0]) setretcmd(h.return_cmd);
    if (h.review_viewer) {
        putstr(24, 0, "On-Screen Vettor...Please Wait...", 9);
        gotorc(24, 40);
        exit_msg(0, "");
    }
    dos_delete(review_result_path());
    exit_msg(0, h.message);
}
