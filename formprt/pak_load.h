// A print script in memory: the block table of the PAK file loaded last,
// read by the grammar of a PAK file, and the quick look at a PAK that the
// print menu takes to show it as an item.
//
//   V version
//   T the PAK's title (the menu item)
//   T block title (H: a hidden block)
//   N order repeat page-type draft-paper final-paper
//   command lines (: A B C D E G I J K L O P S W X Z {)
//   *
//   ... more blocks, up to 105
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

constexpr int PAK_BLOCKS = 105;
constexpr int PAK_SLOTS = 36;     // command slots of a block
constexpr int PAK_COMMANDS = 34;  // commands a block may hold
constexpr int PAK_A_BYTES = 7;    // bytes an A command needs at least
constexpr int NO_MATCH = -1;      // no configured printer holds the paper

struct PakBlock {
    std::string title;
    bool hidden = false;
    int16_t order = 0, repeat = 0, page_type = 0, draft_paper = 0, final_paper = 0;
    int count = 0;                  // commands
    std::string cmd[PAK_SLOTS];     // each with its type character first
    uint8_t mask1[PAK_SLOTS] = {};  // modifier masks, 0 = no condition
    uint8_t mask2[PAK_SLOTS] = {};
};

// Where a label stands: its block and command.
struct LabelPlace {
    int block, command;
};

struct PakTable {
    std::string path;   // the file loaded
    std::string title;  // its title line
    int count = 0;      // blocks
    PakBlock block[PAK_BLOCKS];
    // Every label's first place in the page order, by its name in upper
    // case, so that a jump costs the same in a long script as in a short one.
    std::unordered_map<std::string, LabelPlace> labels;
};
extern PakTable pak_table;

// A file of the PAK directory (PAKPATH of the loader block).
std::string pak_file_path(const std::string& name);
// Load a PAK into the block table in the page order; every fault is a
// numbered error, a missing file the fatal "loadpak() PAK file [...] not found".
void loadpak(const std::string& path);
void clear_paktable();
// Put the loaded blocks in the page order of the print state: N as they
// are, I from the last to the first, A the blocks with an order key in the
// order of their keys (those without one are left out).
void set_pakorder();
// The first label of that name (leading blanks skipped, case ignored) in
// the table's order; false when there is none.
bool label_place(const std::string& name, LabelPlace* at);
// The title of a PAK and the first configured printer whose paper is its
// first block's final paper (NO_MATCH when none): false when the file
// cannot be opened.
bool probe_pak(const std::string& path, int* printer, std::string* title);
