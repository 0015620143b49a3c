// The addendum page editor: one section edited as a page of lines inside
// the ADDENDUM window (rows 12-24), ten text rows under a ruler row.  The
// line under the cursor is edited by the text editor in its addendum line
// mode; the page editor does what crosses lines: moving between lines and
// pages, splitting and joining lines, re-wrapping paragraphs to 77
// characters, paragraph marks, rulers with left, right and decimal tab
// stops, the Ctrl-K block commands, statistics and zap.
//
// page_editor.cpp holds the key loop, page_editor_text.cpp the line
// operations and re-wrapping, page_editor_draw.cpp the window's rows and
// the ruler, page_editor_block.cpp the block commands, page_editor_docs.cpp
// the stored documents and scraps (F6) and the block files (Ctrl-K W, R).
#pragma once
#include <cstdint>
#include <vector>

#include "forment/addendum.h"
#include "form/tables.h"

// The window's rows.
constexpr int ADD_TEXT_TOP = 14;
constexpr int ADD_TEXT_BOTTOM = 23;
constexpr int ADD_TEXT_ROWS = ADD_TEXT_BOTTOM - ADD_TEXT_TOP + 1;
constexpr int WRAP_WIDTH = 77;  // a re-wrapped line holds at most this many characters

// A place in the section: a line (-1 unset) and a column in it.
struct line_mark {
    int16_t line;
    int16_t col;
};

// Block states.
enum { BLOCK_NONE = 0, BLOCK_MARKING = 1, BLOCK_DONE = 2 };

struct PageEditorState {
    int section;
    // The cursor: cur.line is the current line, cur.col the wanted column.
    // It and the block marks follow their text wherever a line operation
    // moves it.
    line_mark cur;
    int page_row;                  // screen row of the current line, 14-23
    line_mark top;                 // the line on the window's first text row
    int block_state;               // BLOCK_NONE, BLOCK_MARKING, BLOCK_DONE
    line_mark blk_begin, blk_end;  // the block's ends, both included
    char ruler_text[LINE_TEXT_SIZE];
    text_geom line_geom;           // the current line's area
};
extern PageEditorState pe;

// Run the page editor on a section from a line and column until Esc (with
// no block shown) or F3.
void edit_addendum(int section, int first_line, int column);

// The line being edited stored back into its line, as leaving the line
// would (without re-wrapping); nothing when the page editor is not running.
// The save before the program ends on a termination request or a fatal
// error keeps the user's last keystrokes in the addendum with it.
void keep_typed_line();

// --- lines (page_editor_text.cpp) -------------------------------------------
// Re-wrap from line b for `count` lines (-1: to the end of its paragraph)
// to WRAP_WIDTH characters; returns the line that now holds b's text.  The
// cursor and the block marks move with their text.
int rewrap(int section, int b, int count);
// Put a text back into line n: what does not fit goes on in new lines after
// it (lines that cannot be had cut it).  Returns the lines it now fills.
int store_text(int section, int n, const char* text);
// Enter: split the current line at the cursor.  False when no line was left.
bool split_line(int section);
// Ctrl-Y: delete the current line (the section's last line is emptied).
void delete_line(int section);
// Tab: on to the next stop of the ruler, starting right or decimal
// alignment at an R or D stop.  Returns the current line.
int tab_to_stop(int section, int line);
// Alt-I: a new ruler without stops before the current line.  Returns the
// current line.
int insert_ruler(int section, int line);
// Alt-C, Alt-M: toggle a mark on every line of the cursor's paragraph.
void toggle_paragraph(int section, uint8_t flag);
// Alt-Z: the section as the DEFAULTS addendum has it (its first paragraph
// and an empty line).
void zap_section(int section);
// Position of a place in the section's chain order: negative when a comes
// first, 0 the same place, positive when b comes first.
int compare_places(line_mark a, line_mark b);
// The line after a ruler that follows a non-ruler line ends a paragraph.
void mark_before_rulers(int section);
// Lines from a forward to b in the chain, -1 when b does not follow a.
int lines_between(int a, int b);

// --- the window (page_editor_draw.cpp) ----------------------------------------
// Draw text rows: from line `line`, or with count -1 the lines above it too
// so that it stays on page_row; from_top first puts page_row at row 14 and
// clears the rows.  With show_block the block is shown in colour 9.
void draw_lines(int line, bool show_block, bool from_top, int count);
// Put the window over the cursor: page_row from the line on the first
// text row, which moves only as far as the cursor leaves the window.
void fit_window();
// One text row: the line's text padded with underscores and its end
// marker; -1 draws a row below the section's end.
void draw_line_row(int row, int line, bool show_block);
// The current ruler: the nearest ruler line at or above `line`, else one of
// 78 filler characters.
void set_ruler(int line);
void show_ruler();
// "Remaining Lines: %3d" on the window's top frame.
void show_remaining();

// --- block commands (page_editor_block.cpp) ---------------------------------
// Ctrl-K: read the command letter and carry it out.
void block_command(int section);
// Copy the block to the cursor; the copy becomes the marked block, and
// `source` (when given) receives the marks of the block copied, which the
// copy's insertion may have moved.  False when refused (the cursor inside
// the block) or when lines ran out (nothing is inserted then).
bool block_copy(int section, line_mark* source = nullptr);
// Delete the block's text.
void block_delete(int section);
// Link lines (taken, not yet linked) in at the cursor: the cursor line is
// split there (at column 0 they go before it).  False when no line was left
// for the split (nothing is linked then).
bool link_at_cursor(int section, const std::vector<int>& lines);
