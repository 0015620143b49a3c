// The addendum: the free text of a report that does not fit on the form,
// kept as seven sections, each a chain of text lines in one shared pool of
// 400 lines.  Five sections belong to a comment field of the form (by its
// field code); two, the beginning and the ending addenda, to none.  This
// header holds the sections, the line pool and its chains
// (addendum_lines.cpp), the addendum file beside the report
// (addendum_file.cpp), and the ADDENDUM window with the sections menu and
// the carry of text between a field and its section (addendum_window.cpp).
// The page editor that edits a section's lines is page_editor.h.
#pragma once
#include <cstdint>

constexpr int ADD_SECTIONS = 7;
constexpr int ADD_LINES = 400;          // lines in the pool
constexpr int LINE_TEXT_MAX = 78;       // characters a line holds
constexpr int LINE_TEXT_SIZE = LINE_TEXT_MAX + 1;
constexpr int ADD_CODE_SIZE = 10;       // a section's field code and its NUL

// Flags of a line.
constexpr uint8_t TL_PARA_END = 0x01;   // the line ends a paragraph
constexpr uint8_t TL_ALT_M = 0x02;      // Alt-M mark; the first paragraph merged from DEFAULTS
constexpr uint8_t TL_DEFAULT = 0x08;    // merged from the DEFAULTS addendum
constexpr uint8_t TL_RULER = 0x10;      // a ruler (tab-stop line), not text
constexpr uint8_t TL_ALT_C = 0x20;      // Alt-C mark

// The addendum file.
constexpr uint8_t ADD_FILE_VERSION = 2;
constexpr int ADD_RECORD_FIXED = 7;     // prev, next, NUL, flags, reserved
constexpr int ADD_RECORD_MAX = ADD_RECORD_FIXED + LINE_TEXT_MAX;

// The text "See Attached Addendum." that a field shows when its text went
// on in its section.
inline constexpr char ADD_PLACEHOLDER[] = "See Attached Addendum.";

// One line of a section: its neighbours in the chain (-1 at either end),
// its text and its flags.  A free line has both links -1, no text, flags
// and reserved 0; a section of one empty line looks the same and is told
// apart only by being a section's head.
struct textline {
    int16_t prev, next;
    char text[LINE_TEXT_SIZE];
    uint8_t flags;
    uint8_t reserved;   // 0 when a line is made; kept through the file and block copies
    // Taken from the pool (not written anywhere): a line taken and not yet
    // linked looks free by its links, and must not be taken a second time.
    uint8_t in_use;
};

// A section: its menu string (hot key, has-text marker, then what the menu
// shows) and its field code ("1" and "2" name no field).
struct addendum_section {
    char menu[40];
    char field_code[ADD_CODE_SIZE];
};

struct AddendumState {
    addendum_section sections[ADD_SECTIONS];
    textline* line_pool;                 // ADD_LINES records; null before alloc_lines
    int16_t section_head[ADD_SECTIONS];  // first line of each section, -1 none
    int16_t free_lines;                  // "Remaining Lines"
    int16_t take_from;                   // where the next search for a free line begins
    int menu_choice;                     // the sections menu's last choice
    // The report's own addendum file could be read only in part (or not at
    // all): set by read_addendum, told to the user by load_addendum_all.
    bool damaged;
};
extern AddendumState adm;

inline textline& line_at(int n) { return adm.line_pool[n]; }

// --- the pool and the chains (addendum_lines.cpp) -------------------------
// Allocate the 400 lines (all free) and empty every section; free them.
void alloc_lines();
void free_all_lines();
// A free line, cleared, or -1 when none is left: the search goes round the
// pool from where the last one stopped, at most 400 probes.
int take_line();
// Make line n free again (the caller has unlinked it).
void drop_line(int n);
// Recount free_lines: lines that are free, less the sections whose only
// line is empty (those look free but are heads).
int count_free_lines();
// True when line n is the head of a section.
bool is_section_head(int n);
// The section's last line (-1 when it has none) and its number of lines.
int last_line(int section);
int chain_length(int section);
// Link line n after line `at`, or before it (n becomes the head when `at`
// was); unlink line n from its section (the head moves on).
void link_after(int at, int n);
void link_before(int section, int at, int n);
void unlink_line(int section, int n);
// Unlink and free every line of a section; its head becomes -1.
void release_section(int section);
// The first line of the section's own text: past the rulers at its start
// and past its default lines (all of them, or with skip_first_default only
// the first default paragraph).  A chain that ends in a ruler or a default
// line gets an empty line to type into.  -1 when there is no such line (or
// no line was left to add).
int first_text_line(int section, int skip_first_default);
// Lines that print: the non-ruler lines up to the last line with text.
int print_line_count(int section);
// The section holds text of its own (the "*" of the menu, the ADDEND tag).
bool section_has_text(int section);
// First section from `from` on whose field code is `field_code`; -1 none.
int addendum_section_of(const char* field_code, int from = 0);

// --- the addendum file (addendum_file.cpp) ----------------------------------
// The file's path: the report's name with the extension's last character
// "A", in addpath (the DEFAULTS report's in defpath).  Null when it does
// not fit.
const char* addendum_path();
// Read the addendum file into the sections: the report's own file, or with
// from_defaults the DEFAULTS report's, or the file at `path`; all sections
// or only `only_section` (-1 all), whose chains the caller has released.
// Sections the file has no text for take the DEFAULTS text.
void read_addendum(int from_defaults, int only_section, const char* path);
// Write the sections into the file at `path` by the safe save (a complete
// new copy takes the old one's place); the file is deleted instead when no
// section has text of its own.  0 done, 1 failure (the old file stays).
int save_addendum_file(const char* path);
// Save the report's addendum file, retrying a failure with "Error writing
// %s:  A=Abort/R=Retry" until it is done or the user gives up (then the old
// file stays).  0 saved, 1 given up.
int write_addendum();
// Start-up: read the report's own addendum file for all sections; a file
// that could be read only in part is said to the user and kept as it is
// until they save.
void load_addendum_all();

// --- the ADDENDUM window (addendum_window.cpp) ------------------------------
// Edit a section in the ADDENDUM window; from_menu 0 = from its form field,
// whose text is carried into the section and back.
void open_addendum(int section, int from_menu);
// The sections menu (Alt-A in the main menu).
void addendum_menu();
// The field editor's tag of a field with a section: "ADDEND" in colour 1
// when the section holds text of its own, else in colour 2.
void show_addend_tag(int section);
