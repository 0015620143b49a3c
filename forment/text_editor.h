// The text editor: one editor for every piece of free text in FORMENT.  It
// edits the edit string (lib.work_buf, 1000 bytes) inside a text area, a list
// of screen segments built from a text field's geometry, word-wraps the text
// over the segments while it is typed, keeps insert/overtype in the logon
// block, and ends on any key it does not handle itself, pushing that key
// back for its caller.
//
// Calling order: SCREEN_CONVERT(geometry), INIT_TEXT(text), edit_text(start,
// plain), then getkey() for the ending key; the edit string is the result.
// The addendum page editor sets in_addendum (and ruler_line, align_count,
// align_decimal) and reads line_full; short dialogs use plain mode.
#pragma once
#include <cstdint>

#include "form/tables.h"
#include "lib/state.h"

constexpr int TEXT_ENTRIES = 11;       // entries of text an area may have
constexpr int TEXT_LOAD_MAX = 999;     // longest text INIT_TEXT accepts
constexpr int EDIT_LIMIT = 998;        // typing never lets the string pass this
constexpr uint8_t RULER_FILLER = 249;  // filler character of a ruler line

// The ADDENDUM window, where the addendum line mode shows its status.
constexpr int ADD_WIN_TOP = 12;
constexpr int ADD_WIN_BOTTOM = 24;
constexpr int ADD_WIN_RIGHT = 79;
constexpr int ADD_RULER_ROW = 13;

enum { SEG_UP = 0, SEG_LOW = 1 };  // the two segments of an entry

// One screen segment: row, column, length (0 = absent).
struct text_seg {
    uint8_t row, col;
    int16_t len;
};

// An entry of the segment table: an upper and a lower segment, and how far
// the text drawn on each reaches (in cells from the segment's column, a
// hyphen included; past `len` this is the run-over into the margin).  An
// entry whose two lengths are 0 ends the table.
struct seg_entry {
    text_seg seg[2];
    int16_t drawn[2];  // cells that hold text, hyphen or run-over (how far it is shown)
    uint8_t hyphen;    // a hyphen is shown after the upper segment's text
};

// Where the text lies in the area: for every segment the index of its first
// character and how many characters it shows (past its length when the text
// runs on into the margin).  Characters from `shown` on have no place: the
// area is full.
struct text_layout {
    int16_t first[TEXT_ENTRIES][2];
    int16_t count[TEXT_ENTRIES][2];
    uint8_t hyphen[TEXT_ENTRIES];
    int16_t shown;      // characters that have a place in the area
    bool full;          // the place after them lies past the last segment
    int8_t next_entry;  // the place after them (when not full)
    int8_t next_seg;
    int16_t next_off;
    bool run_over;  // a word being typed runs past a lower segment
};

// The editor's state: one record for the program.
struct TextEditorState {
    seg_entry text_segs[TEXT_ENTRIES + 1];  // ends with an entry of two 0 lengths
    int entries;                            // entries before the end mark
    int16_t edit_pos;                       // cursor index in the edit string
    int16_t edit_max;                       // maxlen of the current area
    int wrap_limit;                         // cont_col + cont_len + 5
    bool has_cont;                          // the area has continuation rows

    // Cursor: entry, segment and screen place of edit_pos.
    int entry, seg;
    int row, col;

    // Display state.
    text_layout lay;                  // the layout on screen
    uint8_t shown_ch[WORK_BUF_SIZE];  // characters on screen, by index
    uint8_t shown_colour[WORK_BUF_SIZE];
    bool display_done;         // drawn up to the end of the text
    int pend_entry, pend_seg;  // first segment still to be drawn when not done
    bool typing;               // the next draw follows a typed character
    int16_t scrap_mark[2];     // text indexes shown in colour 5, -1 unset

    // Modes.
    bool plain;           // edit_text's plain argument
    bool in_addendum;     // addendum line mode (page editor)
    int16_t ruler_line;   // line being edited is a ruler, -1 off
    int16_t align_count;  // >0 aligning, 0 idle, -1 just ended
    bool align_decimal;   // decimal rather than right alignment
    bool line_full;       // addendum line reached edit_max characters
    int8_t running;       // edit_text calls in progress (a dialog may nest one)
};
extern TextEditorState te;

// The geometry of a one-row input of `len` characters at (row, col): the
// short dialogs' input lines (no continuation rows).
text_geom one_row_area(int row, int col, int len);
// Lay out a text area from a text field's geometry; sets edit_max and the
// wrap limit.  More than 11 entries: fatal "SCREEN_CONVERT: Text field too
// large" (code 2).
void SCREEN_CONVERT(const text_geom& g);
// Load a text (null = empty) into the edit string, cursor to index 0, draw
// it all.  More than 999 characters: fatal "INIT_TEXT: String too long".
void INIT_TEXT(const char* text);
// Draw from the cursor to the end of the text and clean up behind it;
// full = 0 lets the drawing stop when a key is waiting (completed later).
void draw_text(int full);
// Redraw the empty area (underscores) and put the cursor on its first place.
void clear_area();
// The cursor stands past the last segment: the area is full and typed
// characters are not shown.
bool text_area_full();

// Cursor motion.  step_right/step_left: false at the end/start of the area.
// text_goto puts the cursor on an index (at most the end of the text).
void text_goto(int index);
bool step_right();
bool step_left();
void row_down();
void row_up();
void word_right();
void word_left();

// String primitives on a WORK_BUF_SIZE buffer, with the typing limits: a
// character at index 998 or later is refused, and a string of more than 997
// characters gives up its last character to make room.
bool insert_char(char c, char* text, int at);
bool put_char(char c, char* text, int at);  // overtype (appends at the end)
bool delete_at(char* text, int at);
bool delete_before(char* text, int at);
void delete_word_rest(char* text, int at);  // rest of the word, then its blanks
void delete_blanks(char* text, int at);
int insert_string(char* text, int at, const char* s);  // -> index after the insertion
int insert_date(char* text, int at);                   // -> index after the date

// The edit string is a form field's text being typed: the editor runs, in
// ordinary mode, not nested in another editing.
bool typing_field_text();

// Run the editor with the cursor first moved forward to `start`.  Returns
// the edit string; the ending key is pushed back (addendum line mode: a full
// line sets line_full instead).
char* edit_text(int start, int plain);
