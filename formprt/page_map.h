// Printed pages: the print maps that say which field goes to which row and
// columns of a page, with which print format; the page buffer a page is
// composed in; the printing of a composed page with its margins; and the
// paper alignment of the A command.
//
// A map entry is written as  field row/start-end [fFORMAT]  (the field's
// number from 1 in its table); "+row/start-end" continues the entry before
// it on another line (a long text wraps there, format 2); "(format 1)"
// marks an entry that is not placed.  The pages of our own (the invoice and
// the letter of transmittal) also have captions, written as  "text" row/start-end.
#pragma once
#include <cstdint>
#include <string>

#include "form/tables.h"

// Page buffer: rows 0 to 84, columns 0 to 104; rows 1 to 84 and columns 1
// to 103 reach the printer.
constexpr int PAGE_ROWS = 85;
constexpr int PAGE_COLS = 105;
constexpr int LAST_PRINTED_COL = 103;
// The last column a mapped string may reach.
constexpr int MAXCOLMAP = 102;
// The longest printed line and the longest formatted field text.
constexpr int LINEMAX = 103;
constexpr int STRMAX = 103;
static_assert(LINEMAX >= STRMAX && MAXCOLMAP + 1 >= STRMAX - 1);

constexpr int MAP_PAGES = 20;  // pages 1 to 20
// Formats of a map entry that are not print formats.
enum { MAP_PLAIN = 0, MAP_UNPLACED = 1, MAP_CONTINUED = 2, MAP_END = 3 };
constexpr uint8_t NO_FIELD = 0xFF;

struct MapEntry {
    uint8_t row, scol, ecol, format;
    uint8_t table_page;    // the page (page_table index) whose field table holds the field
    uint8_t field;         // the field's index from 0 in that table; NO_FIELD for a caption
    const char* caption;   // a caption's text (not terminated), else null
    uint8_t caption_len;
};

struct PrintMaps {
    const MapEntry* page[MAP_PAGES + 1] = {};  // [1..20]; null: not defined
};
extern PrintMaps print_maps;

// Forget every page's map, then install the maps of this form (pages 1 to 4).
void clear_maps();
void install_maps();
// The number of entries of a page's map (the end mark not counted).
int map_entries(int page);

struct PageBuffer {
    char cell[PAGE_ROWS][PAGE_COLS];
    int page = 0;  // the page composed last
};
extern PageBuffer pb;

// A map entry's width.
constexpr int entry_width(const MapEntry& e) { return e.ecol - e.scol + 1; }
// The field record of an entry (null for a caption).
const field_def* entry_field(const MapEntry& e);
// A field's text ("" when it has no value buffer).
const char* field_text(const field_def* f);

void mappage(int page);
void mapstring(int row, int col, const char* text, int length);
// Send the composed page, every line moved right by `offset` columns more.
void print_page(int offset);
// A row of the buffer as it is printed (columns 1 up to the line end).
std::string page_row(int row);

// The A command: its eight bytes (first column, positions, step, first mark,
// second column, second mark, a letter, line feeds).
void align_command(const std::string& bytes);
int position_form(int first, int positions, int step, int mark1, int second, int mark2,
                  int feeds);
