// The main print menu: the items A to I, the configured printers, the
// status fields and the status line; the keys that choose an item, a
// printer and the number of copies, and the ways into the other menus.
#include <cstring>

#include "formprt/formprt.h"
#include "formprt/items.h"
#include "formprt/menu_fields.h"
#include "formprt/menus.h"
#include "formprt/preview.h"
#include "formprt/print_loop.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/single_page.h"
#include "formprt/prompts.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/strings.h"

namespace {

constexpr int ITEM_ROW = 4, LETTER_COL = 10, TITLE_COL = 12, TITLE_WIDTH = 67;
constexpr int PREVIEW_COL = 50;
constexpr char PREVIEW_KEY_TEXT[] = "ALT-V PREVIEW";
// The keys that start the debug switch, and the letters that must follow.
constexpr int DEBUG_KEY_1 = 255, DEBUG_KEY_2 = 254;
constexpr char DEBUG_WORD[] = "DBG";

struct MainMenu {
    char echo = 0;  // the last printable key typed, shown at the prompt
};
MainMenu mm;

// The highest existing item gives the end of the letter range in the prompt; gaps below it don't
// matter. With no item at all the result is 0, so the range reads A to A.
int last_item() {
    int last = 0;
    for (int i = 0; i < ITEM_COUNT; i++)
        if (items[i].exists) last = i;
    return last;
}

void draw_items() {
    // The row follows from the item's letter, not from how many items exist, so a missing item
    // leaves its row blank.
    for (int i = 0; i < ITEM_COUNT; i++) {
        if (!items[i].exists) continue;
        int colour = item_letter(i) == st.item ? 5 : 1;
        putchr(ITEM_ROW + i, LETTER_COL, item_letter(i), colour);
        putstrn(ITEM_ROW + i, TITLE_COL, items[i].title.c_str(), colour, TITLE_WIDTH);
    }
}

void draw_prompt() {
    putstr(MAIN_PROMPT_ROW, 3, "Enter: _        A-  Select PAK   RETURN Execute   ESC Exit", 6);
    // The prompt text starts at column 3, which puts the underscore at PROMPT_COL (10) and the
    // blank after "A-" at column 21, where the last item's letter goes. Rewording the text means
    // recounting both columns.
    putchr(MAIN_PROMPT_ROW, 21, item_letter(last_item()), 6);
    putstr(MAIN_PROMPT_ROW, 68, "ALT-H HELP", 2);
    if (mm.echo) putchr(MAIN_PROMPT_ROW, PROMPT_COL, mm.echo, 6);
    gotorc(MAIN_PROMPT_ROW, PROMPT_COL);
}

// The parts that show the current printer; the status line also names the
// preview's key, between the device and the report's name.
void draw_printers() {
    // status_line() blanks the whole of row 1 first, so the preview key has to be written after
    // it.
    status_line();
    putstr(1, PREVIEW_COL, PREVIEW_KEY_TEXT, 2);
    printer_list(PRINTERS_ROW, PRINTERS_COL);
}

// item_prompt() may change st.printer, so it has to run before draw_printers(), which marks the
// current printer and names its device.
void draw_menu() {
    st.menu = MENU_MAIN;
    clearscreen(11);
    putcenter(0, MAIN_TITLE, 0);
    putstr(0, 80 - (int)std::strlen(release_version), release_version, 0);
    item_prompt(MAIN_MSG_ROW, true);
    status_fields(3);
    putstr(ITEM_ROW, 3, "Print:", 4);
    draw_items();
    draw_printers();
    draw_prompt();
}

// The current item moved: its prompt switches the printer.
void item_moved() {
    draw_items();
    item_prompt(MAIN_MSG_ROW, true);
    draw_printers();
}

// Moves to the next existing item in direction `dir` (1 or -1), wrapping at both ends. Adding
// ITEM_COUNT keeps the remainder from going negative: from A, (0 - 1 + 9) % 9 = 8, which is I. The
// loop relies on at least one item existing; when there is just one, it comes back to it.
void step_item(int dir) {
    int i = item_index(st.item);
    do {
        i = (i + dir + ITEM_COUNT) % ITEM_COUNT;
    } while (!items[i].exists);
    st.item = item_letter(i);
    item_moved();
}

// The key code 255 or 254 and the three letters after it switch debug mode.
void debug_switch() {
    // Letters match in either case. The first wrong key ends the attempt with a beep and is used
    // up, so the menu doesn't act on it.
    for (const char* p = DEBUG_WORD; *p; p++) {
        if (upcase(getkey()) != *p) {
            beep();
            return;
        }
    }
    st.debug = !st.debug;
    status_fields(3);
}

// An item can exist without a PAK: B and D have an empty path when they stand for a single-page
// menu. Printing and preview therefore test this rather than `exists`.
bool has_pak() { return !items[item_index(st.item)].path.empty(); }

}  // namespace

int main_menu() {
    mm = MainMenu();
    draw_menu();
    for (;;) {
        draw_prompt();
        int key = getkey();
        // In debug mode debug_key() sees each key first, and a key it takes never reaches the
        // tests below.
        if (st.debug && debug_key(key)) {
            draw_menu();
            continue;
        }
        // The caret is turned into Enter before `c` is computed, so it acts as Enter and isn't
        // echoed as a typed character.
        if (key == '^') key = KEY_ENTER;
        // Codes from 0x100 up aren't characters and skip the upper-casing. Below, `c` serves for
        // letters and digits, `key` for the special keys.
        int c = key < 0x100 ? upcase(key) : key;
        if (c >= 32 && c <= 126) {
            mm.echo = (char)c;
            draw_prompt();
        }
        // The range ends at I, which leaves S free for the configuration menu further down.
        if (c >= 'A' && c <= 'A' + ITEM_COUNT - 1) {
            if (!items[item_index((char)c)].exists) {
                beep();
                continue;
            }
            st.item = (char)c;
            item_moved();
        } else if (c >= '1' && c <= '9') {
            if (!has_pak()) {
                beep();
                continue;
            }
            main_print((char)c);
            draw_menu();
        } else if (key == KEY_ENTER) {
            const PrintItem& b = items[1];
            const PrintItem& c_item = items[2];
            const PrintItem& d = items[3];
            // Stays 0 after main_print(), so of the three ways to execute an item, just F3 from a
            // single-page menu leaves the main menu.
            int ended = 0;
            if (st.item == 'B' && b.path.empty()) {
                ended = single_page_menu(0);
            } else if (st.item == 'D' && d.path.empty() && !c_item.path.empty()) {
                ended = single_page_menu(1);
            } else if (has_pak()) {
                main_print(setting_letter(st.copies_f));
            } else {
                beep();
                continue;
            }
            if (ended == KEY_F3) return LEFT_EXIT;
            draw_menu();
        } else if (key == KEY_UP || key == KEY_F5 || key == KEY_CTRL_E) {
            step_item(-1);
        } else if (key == KEY_DOWN || key == KEY_F9 || key == KEY_CTRL_X) {
            step_item(1);
        } else if (key == KEY_ALT_A) {
            if (pcd.count == 0) {
                beep();
                continue;
            }
            // Steps through 1 to count and wraps: with three printers, 3 % 3 + 1 = 1. The test for
            // count 0 above also prevents a division by zero. item_prompt() isn't called here,
            // because with the configuration check on it could switch straight back to the item's
            // own printer.
            st.printer = st.printer % pcd.count + 1;
            draw_printers();
        } else if (key == KEY_ALT_C) {
            st.config_check = !st.config_check;
            status_fields(3);
            // When the check comes back on, this call selects the item's matched printer again, so
            // the printers are redrawn after it.
            item_prompt(MAIN_MSG_ROW, true);
            draw_printers();
        } else if (key == KEY_ALT_H) {
            helpview(HELP_FILE, PRINT_HELP_PAGE);
        } else if (key == KEY_ALT_V) {
            if (!has_pak()) {
                beep();
                continue;
            }
            print_preview();
            draw_menu();
        } else if (key == KEY_ALT_T) {
            info_screen();
            draw_menu();
        } else if (key == KEY_ALT_0) {
            if (!has_pak()) {
                beep();
                continue;
            }
            st.infinite = true;
            main_print('9');
            draw_menu();
        } else if (c == 'S') {
            if (config_menu() == KEY_F3) return LEFT_CONFIG;
            draw_menu();
        } else if (key == KEY_F3 || key == KEY_ESC) {
            if (askstop()) return LEFT_EXIT;
        } else if (key == DEBUG_KEY_1 || key == DEBUG_KEY_2) {
            debug_switch();
        } else {
            beep();
        }
    }
}
