// The print state: the settings from the printer configuration and the
// menus, the current item and printer, and the flags of the run, as the
// stateline carries them between runs.  Letters are kept as the stateline
// writes them: a lower-case setting letter is a locked setting.
#pragma once
#include <cstdint>
#include <string>

// Current menu.
enum { MENU_MAIN = 1, MENU_SINGLE = 2, MENU_CONFIG = 3 };

struct PrintState {
    char item = 'A';        // current main-menu item letter
    char copies_key = '1';  // copies key of the last print
    char stage_f = 'F';     // print stage D draft, F final (lower case: locked)
    char copies_f = '1';    // default copies character '1'..'9'
    bool copies_lock = false;
    char queue_f = 'N';     // queuing N off, Q on (lower case: locked)
    char order_f = 'N';     // page order N normal, I inverted, A alternate (lower case: locked)
    char spawn_f = 'N';     // spawning N off, S on (lower case: locked)
    int printer = 1;        // current configured printer, 1 to the count
    bool config_check = true;
    bool infinite = false;  // infinite copies
    bool debug = false;
    bool trace = false;
    bool expando = false;   // the second test flag (shown as X)
    bool random_test = false;  // the first test flag (no visible effect)
    bool resuming = false;  // a stateline run is being resumed
    char function = 0;      // the stateline's function letter when one was given
    int menu = MENU_MAIN;
    int block = 0, command = 0;  // run position, both from 0
    char saved_order = 'N'; // the page order of vesk.pcd, put back after a print
    bool align_first = true;     // the next A command asks for the paper's alignment
    int v1 = 0;             // carried through from a stateline, unchanged
    int prtline = 0;        // the print line value (PRTLINE&), set only by a stateline
    char main_copy = '1';   // copy number of the main menu's print loop
    char sp_copy = '1';     // copy number and block of the single-page menu's loop
    int sp_block = 48;
    int sp_set = 0, sp_page = 1;      // single-page set (0: item A, 1: item C), menu page
    // Single-page selection, one character per menu letter A to Z: '@' with
    // bit (page - 1) set for the block chosen under that letter on that page.
    std::string selection = std::string(26, '@');
    std::string stateline;  // the stateline of this run, as given ("" for none)
};
extern PrintState st;

// A setting is locked when its letter is lower case; debug mode unlocks all.
inline bool is_locked(char letter) { return letter >= 'a' && letter <= 'z' && !st.debug; }
inline char setting_letter(char letter) {
    return letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
}
inline bool copies_locked() { return st.copies_lock && !st.debug; }
