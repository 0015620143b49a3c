// The main menu screen and its key loop.
#include "forment/main_menu.h"

#include <cstring>

#include "forment/addendum.h"
#include "forment/forment.h"
#include "forment/hooks.h"
#include "forment/questions.h"
#include "forment/report_io.h"
#include "form/tables.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"

namespace {

const char BAR[] = {(char)BOX_V, 0};

const rect MENU_FRAMES[] = {{3, 18, 17, 61}, {18, 2, 22, 77}};
// The third value is 1 for the lines across the upper frame (18 + 43 = 61, its right edge) and 0
// for the upright ones between the comparables.
const divider MENU_DIVIDERS[] = {{5, 18, 1, 43},  {7, 18, 1, 43},  {9, 18, 1, 43}, {15, 18, 1, 43},
                                 {12, 28, 0, 4}, {12, 39, 0, 4}, {12, 50, 0, 4}};

// Painted in array order after the dividers, so the three BAR entries land on the places where the
// upright dividers start.
const menu_item MENU_TEXTS[] = {
    {12, 28, 3, BAR},
    {12, 39, 3, BAR},
    {12, 50, 3, BAR},
    {0, 17, 0, "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT"},
    {1, 26, 5, "Please Make a Selection < >"},
    {2, 27, 1, "F3 to Exit"},
    {2, 40, 1, "<ALT-H> HELP"},
    {4, 20, 1, "A. Borrower/Subject"},
    {6, 20, 1, "B. Neighborhood"},
    {8, 20, 1, "C. Subject Property"},
    {10, 27, 0, "MARKET COMPARABLE ANALYSIS"},
    {12, 20, 1, "Subject"},
    {12, 30, 1, "Comp. #1"},
    {12, 41, 1, "Comp. #2"},
    {12, 52, 1, "Comp. #3"},
    {13, 23, 1, "D."},
    {13, 33, 1, "E."},
    {13, 44, 1, "F."},
    {13, 55, 1, "G."},
    {16, 20, 1, "H. Reconciliation"},
    {19, 4, 1, "I. Comparable #4"},
    {19, 29, 1, "J. Comparable #5"},
    {19, 52, 1, "K. Comparable #6"},
    {20, 4, 1, "L. Additional Comments"},
    {20, 29, 1, "M. Invoice"},
    {20, 52, 1, "O. Letter of Transmittal"},
    {21, 4, 1, "P. Extra Photo Pages"},
    {21, 29, 1, "Q. Options"},
    {21, 52, 1, "R. Custom"},
    {23, 4, 1, "<Alt> P - PRINT"},
    {23, 29, 1, "<Alt> D - DRAW"},
    {23, 52, 1, "<Alt> A - ADDENDUM"},
};
constexpr int MENU_TEXT_COUNT = sizeof MENU_TEXTS / sizeof MENU_TEXTS[0];

constexpr int MENU_HELP_PAGE = 6;

// The range test must come first: strchr would find key 0 as the string's terminator, and
// main_menu uses 0 for "no key pending".
bool is_section_letter(int key) {
    return key > 0 && key < 128 &&
           (std::strchr(FIRST_PART_LETTERS, key) || std::strchr(SECOND_PART_LETTERS, key));
}

void put_version_and_cursor() {
    // Right-aligned to end at column 76, just inside the frame edge at 77: a five-character
    // version starts at column 72.
    putstr(22, 77 - (int)std::strlen(release_version), release_version, 3);
    cursorshape(0, 7);
    // The blank between "<" and ">" of the selection prompt: the text starts at column 26 and the
    // blank is its character 25, so 26 + 25 = 51.
    gotorc(1, 51);
}

}  // namespace

void put_items(const menu_item* items, int count) {
    for (int i = 0; i < count; i++) putstr(items[i].row, items[i].col, items[i].text, items[i].colour);
}

void draw_main_menu() {
    clearscreen(11);
    for (const rect& r : MENU_FRAMES) drawframe(r);
    for (const divider& d : MENU_DIVIDERS) drawdivider(d);
    put_items(MENU_TEXTS, MENU_TEXT_COUNT);
    put_version_and_cursor();
}

// Each key is handled in the switch and judged at the top of the next pass: a case that leaves its
// key standing may end the menu, one that sets 0 stays in it. Callers get section letters in upper
// case.
int main_menu() {
    draw_main_menu();
    int key = 0;
    for (;;) {
        if (key == KEY_F3 || key == KEY_F4 || key == KEY_ALT_P || key == KEY_ALT_D) return key;
        if (is_section_letter(key)) return key;
        key = getkey();
        switch (key) {
            case KEY_ESC:
                if (exit_warning()) {
                    // A confirmed Esc goes out as F3 with saving turned off, so leave_program
                    // skips the save; a plain F3 leaves the flag as it stands.
                    fe.save_on_exit = 0;
                    key = KEY_F3;
                } else {
                    fe.save_on_exit = 1;
                    key = 0;
                }
                break;
            case KEY_ALT_P:
                fe.save_on_exit = 1;
                break;
            case KEY_ALT_D:
                // When true, Alt-D is returned; menu_pass does not end on it and calls main_menu
                // again, which redraws the screen.
                if (draw_menu())
                    fe.save_on_exit = 1;   // then returned: the menu is drawn again
                else
                    key = 0;               // nothing was shown: the menu stays as it is
                break;
            case KEY_ALT_A:
                addendum_menu();
                key = 0;
                break;
            case KEY_ALT_T:
                if (version_screen()) draw_main_menu();
                key = 0;
                break;
            case KEY_ALT_H:
                helpview(HELP_FILE, MENU_HELP_PAGE);
                key = 0;
                break;
            case KEY_F2:
                save_now();
                // Only the texts, version and cursor are put back after the save; frames and
                // dividers are not redrawn.
                put_items(MENU_TEXTS, MENU_TEXT_COUNT);
                put_version_and_cursor();
                key = 0;
                break;
            default:
                // Folds to upper case for the test at the loop's top: 'q' (113) becomes 'Q' (81).
                if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
                break;
        }
    }
}
