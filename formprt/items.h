// The items of the main print menu, A to I: one PAK file each, found in the
// PAK directory by the names the form gives them.
#pragma once
#include <string>

constexpr int ITEM_COUNT = 9;
// An item that stands for the single-page menu of the item above it.
constexpr int SINGLE_PAGE = -2;

struct PrintItem {
    bool exists = false;
    std::string title;
    std::string path;       // the PAK file, "" when the item has none
    int printer = -1;       // matched printer 1..count, NO_MATCH or SINGLE_PAGE
};
extern PrintItem items[ITEM_COUNT];

inline int item_index(char letter) { return letter - 'A'; }
inline char item_letter(int index) { return char('A' + index); }

void clear_items();
// Item `index` (B or D) stands for the single-page menu of the item
// `above` it (A or C).
void make_single_page(int index, char above);
// Find the items A to I in the PAK directory (probe_pak each).
void find_items();
// The stateline a queued report is printed with: item A (or C, when the
// menu has it) once on printer 1, final stage, normal order.
std::string default_stateline(bool c_exists);
