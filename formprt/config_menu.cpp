// The configuration menu: the current printer, the default copies, the
// print stage, queuing and the page order.  A locked setting is neither
// offered nor changed.
#include "formprt/menu_fields.h"
#include "formprt/menus.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/prompts.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/strings.h"

namespace {

// Rows 13 and 14 hold the two fixed lines, so the lines that a lock can remove start here.
constexpr int FIRST_LINE = 15;

struct Line {
    char key;
    const char* text;
};

// Both the drawing and the key handling ask this, so a line that is hidden also has a dead key.
bool offered(char key) {
    switch (key) {
        case 'C':
            return !copies_locked();
        case 'S':
            return !is_locked(st.stage_f);
        case 'Q':
            return !is_locked(st.queue_f);
        case 'O':
            return !is_locked(st.order_f);
        default:
            return true;
    }
}

void draw() {
    st.menu = MENU_CONFIG;
    clearscreen(11);
    putcenter(0, CONFIG_TITLE, 0);
    printer_list(3, 3);
    status_fields(10);
    status_line();
    putstr(11, 3, "MODIFY CONFIGUATION MENU:", 4);
    putstr(13, 3, "ESC.......Exit this menu.", 1);
    putstr(14, 3, "P.........Change current selected printer.", 1);
    static const Line LINES[] = {
        {'C', "C.........Change default copies number."},
        {'S', "S.........Toggle print stage final/draft."},
        {'Q', "Q.........Toggle print queuing on/off."},
        {'O', "O.........Switch PAK page order (NORM, INV, ALT)."},
    };
    // The row advances only for a line that is shown, so locked settings leave no gap: with copies
    // locked, S moves up to row 15 and the question lands on row 19 instead of 20.
    int row = FIRST_LINE;
    for (const Line& l : LINES)
        if (offered(l.key)) putstr(row++, 3, l.text, 1);
    putstr(row + 1, 3, "_ Your choice?", 6);
    gotorc(row + 1, 3);
}

// A question on the cleared lower part: a key from `first` to `last`, or
// 0 for Esc.
int ask_digit(const char* title, const char* question, char first, char last) {
    clearwin(11, 11, 0, 22, 79);
    putstr(11, 3, title, 4);
    putstr(13, 3, question, 6);
    gotorc(13, 3);
    for (;;) {
        int k = getkey();
        if (k == KEY_ESC) return 0;
        if (k >= first && k <= last) return k;
        beep();
    }
}

// Toggle a setting letter between two values, keeping its case (a locked
// setting changed in debug mode stays locked).
char toggled(char letter, const char* cycle) {
    // The case is noted first because the search runs on the plain letter: 'f' with "FD" is looked
    // up as 'F', gives 'D' and comes back as 'd'.
    bool lower = letter >= 'a' && letter <= 'z';
    char up = setting_letter(letter);
    const char* p = cycle;
    while (*p && *p != up) p++;
    // The last letter and a letter not in the cycle both lead to the first: "NIA" goes N, I, A and
    // back to N.
    char next = *p && p[1] ? p[1] : cycle[0];
    return lower ? (char)lowcase(next) : next;
}

}  // namespace

// Changes go straight into st, so leaving with Esc does not undo them. The screen is drawn again
// after each key, which also clears away a question.
int config_menu() {
    for (;;) {
        draw();
        int key = getkey();
        // Codes from 0x100 up are not characters and bypass upcase.
        int c = key < 0x100 ? upcase(key) : key;
        if (key == KEY_ESC) return KEY_ESC;
        if (key == KEY_F3) {
            if (askstop()) return KEY_F3;
            continue;
        }
        if (c == 'P') {
            // The answer is one digit counted from 1, as pcd.prn is indexed: with three printers,
            // keys 1 to 3 are taken.
            int d = ask_digit("CHANGE CURRENT PRINTER SELECTED", "_ Enter number of printer to select.",
                              '1', (char)('0' + pcd.count));
            if (d) {
                st.printer = d - '0';
                loadpt(pcd.prn[st.printer].location);
                st.config_check = false;
            }
        } else if (c == 'C' && offered('C')) {
            int d = ask_digit("CHANGE COPIES NUMBER", "_ Enter new copies number 1 to 9", '1', '9');
            // The setting holds the digit's character, not its value; Esc gives 0 and keeps the
            // old one.
            if (d) st.copies_f = (char)d;
        } else if (c == 'S' && offered('S')) {
            st.stage_f = toggled(st.stage_f, "FD");
        } else if (c == 'Q' && offered('Q')) {
            st.queue_f = toggled(st.queue_f, "NQ");
        } else if (c == 'O' && offered('O')) {
            st.order_f = toggled(st.order_f, "NIA");
        } else {
            // The letter of a locked setting also ends here.
            beep();
        }
    }
}
