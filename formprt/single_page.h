// The single-page menu: the blocks of item A's print script (set 0) or
// item C's (set 1), each shown under a letter, 26 to a menu page, so that
// the user prints the pages chosen, in 1 to 9 copies, or saves them as a
// print script of their own (Alt-B).  Hidden blocks are not offered; they
// are printed with every print of chosen pages.
#pragma once

#include "formprt/pak_load.h"

constexpr int SP_SETS = 2;
constexpr int SP_LETTERS = 26;
// The single-page menu's bands: messages on row 21, the prompt and the
// progress line on row 22.
constexpr int SP_MSG_ROW = 21, SP_PROMPT_ROW = 22;

// The state of one set: what each block of the loaded table is in the menu.
struct SinglePage {
    char letter[PAK_BLOCKS] = {};    // 'A'..'Z', 0 for a hidden block
    int shownpg[PAK_BLOCKS] = {};    // the menu page (from 1) it is shown on
    bool selected[PAK_BLOCKS] = {};  // chosen for printing
    bool print[PAK_BLOCKS] = {};     // printed by the next print: selected, or hidden
    char last_letter = 'A';          // the last letter of the current menu page
    int last_block = -1;             // the index of the last block
    int shown = 0;                   // blocks that are not hidden
    int page = 1;                    // the current menu page
    int first_block = 0;             // the first block of the current menu page
    int pages = 1;                   // (shown - 1) / 26 + 1
};
extern SinglePage spage[SP_SETS];

// Forget a set's letters, selections and print flags.
void clear_spage(int set);
// Give the blocks of the loaded table their letters and menu pages; hidden
// blocks get their print flag.  The selections stay.
void letter_blocks(SinglePage* sp);
// The block shown under `letter` on the current menu page (fatal when
// there is none).
int find_bi(const SinglePage& sp, char letter);
// The selection as the stateline carries it: one character per letter,
// bit (page - 1) set for the block chosen under it on that page; and back.
std::string selection_text(const SinglePage& sp);
void apply_selection(SinglePage* sp, const std::string& text);
// Whether any block is selected.
bool any_selected(const SinglePage& sp);

// The single-page menu of item A (set 0, from item B) or item C (set 1,
// from item D): KEY_ESC back to the main menu, KEY_F3 when the user chose
// to leave the print program.
int single_page_menu(int set);
