// The text library in use: documents (stock texts kept per form field, one
// string for each field of a group filled together) and scraps (one file of
// snippets), reached from a text field with the F6 key sequences:
//
//   F6 Enter                  the documents list of the field
//   F6 1,3 Enter              documents 1 and 3 into the field (or its group)
//   F6 F6 Enter, F6 F6 F6     the field (group) saved as a new document
//   F6 F6 4 Enter             ... saved over document 4
//   Shift-F6 Enter            the scraps list; Shift-F6 2 Enter inserts scrap 2
//   Alt-F6 (move) Alt-F6 Enter   the marked text saved as a new scrap
//
// While a sequence runs, the characters it types ("~" and the numbers) stand
// in the text as a prompt and are always taken out again.  A station claims
// a file at the sequence's first key and keeps it until the cursor leaves
// the field; another station meanwhile may read the library but not change
// it ("Documents in use      ").  The files themselves are docs_file.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "forment/docs_file.h"

constexpr int DOC_NUMBERS_MAX = 40;  // digits and commas of a number list

// The documents status place: row 24, columns 50..71.
constexpr int DOC_STATUS_ROW = 24, DOC_STATUS_COL = 50, DOC_STATUS_LEN = 22;

// A scrap mark: a text index and where it shows, or unset (index -1).
struct ScrapMark {
    int16_t index;
    uint8_t row, col;
};

struct DocsState {
    // Claims: whether this station may write the field's documents file and
    // the scraps file, which files these are, and whether it holds their
    // claims (a missing file is written without one).
    bool docs_ok, scraps_ok;
    char docs_file[RPT_PATH_SIZE];
    char scraps_file[RPT_PATH_SIZE];
    bool docs_held, scraps_held;
    // The key sequence.
    int16_t f6_state;      // 0 idle
    uint8_t f6_mode;       // DOCS_MODE_SCRAPS, DOCS_MODE_SAVE
    int16_t f6_typed;      // characters the sequence typed before the cursor
    char doc_numbers[DOC_NUMBERS_MAX + 1];
    int16_t numbers_len;
    int16_t doc_number;    // being typed; 0 none, -1 a new document, -2 list left
    ScrapMark marks[2];
    // The editor ended with F6 for doc_in_fields; `list_first`: open the
    // documents list before (F6 Enter).
    bool pending, list_first;
};
extern DocsState docs;

constexpr uint8_t DOCS_MODE_SCRAPS = 1, DOCS_MODE_SAVE = 2;

// --- names ------------------------------------------------------------------
// Names without directory (13 bytes): the documents file of the current
// field (its code, a dot and the documents extension), empty when there is
// no field code (the free addendum sections have no documents file); the
// scraps file ("SCRAP." and the extension).
char* doc_name(char* out);
char* scrap_name(char* out);
// The same in the documents directory, into `out` (RPT_PATH_SIZE bytes):
// null when there is no name or the path does not fit.
char* doc_path(char* out);
char* scrap_path(char* out);

// --- claims -------------------------------------------------------------------
// Claim the field's documents file (the scraps file) and show how it stands
// in the status place; true when this station may write it.
bool claim_docs();
bool claim_scraps();
// Release this station's claims (the field editor, when the cursor leaves
// the field), ending any key sequence left open.
void release_doc_claims();
// Blank the status place, keeping the cursor.
void clear_doc_status();
// Whether this station may change the file `path` (its claim is held, or
// the file was missing when the key sequence began).
bool may_write(const char* path, bool scraps);

// --- key sequences ------------------------------------------------------------
// What the editor does after a key went through the sequences.
enum DocsStep {
    DOCS_TYPE = 0,    // handle the (possibly changed) key as usual
    DOCS_USED = 1,    // the key is used up: go on editing
    DOCS_RETURN = 2,  // end editing with the (possibly changed) key
};
// The sequences of the text editor's ordinary mode: called for F6, Shift-F6
// and Alt-F6, and for every key while a sequence is under way.
int docs_sequence(uint16_t* key);
bool docs_sequence_active();
// The editor starts on a text: a sequence left from an earlier one ends.
void docs_editing_starts();
// One step of a sequence: the outcome (0..4) for the editor; may change
// the key.
int f6_step(uint16_t* key);
// A digit, comma or Backspace for the number list: true when taken.
bool number_key(uint16_t key);
// Insert a text into an edit string at `at` as far as the edit string's
// limit allows, never pushing characters out of its end; the index after
// what went in.
int insert_text_upto(char* text, int at, const char* s);
// Empty the number list.
void clear_doc_numbers();
// The numbers of the number list, in order (repeated commas passed over).
std::vector<int> doc_list_numbers();
// Take the characters the sequence typed out of the text again.
void unmark_typed();
// Insert the scrap doc_number at the cursor, or save the marked text as a
// scrap (the save bit).
void scrap_in();

// --- fields -------------------------------------------------------------------
// Fields filled together from one document by the group starting at a
// field of a page (page index, field index); 1 when no group starts there.
int doc_group_size_at(int page, int field);
int doc_group_size();
// F6 at the end of editing: insert the documents of the number list into
// the field (its group), or save them as a document.  Returns the field to
// go on at.
int doc_in_fields(int field);
int documents_key(int index);

// --- the list -------------------------------------------------------------------
// The list of a documents file (`scraps`: the scraps file); the number
// chosen (Enter on a list: the last number of it), 0 when left without.
int view_docs(const char* path, bool scraps);
// Compact a file (documents whose strings are all empty go) and sort it by
// the first string, ignoring case.  Both need the file's claim.
void renumber_docs(const char* path);
void alphabetize_docs(const char* path);
// A text in capitals, as the list's finding and sorting compare texts.
std::string upper_text(const std::string& s);
// F6 (documents of the current field code) and Shift-F6 (scraps) in the
// addendum page editor: the numbers asked for on the window's bottom row
// (Enter alone opens the list), their texts put in at the cursor of line
// `line` (each after a blank), flowing on into new lines.  Returns the line
// that holds the cursor after them.
int insert_stored(uint16_t key, int section, int line, int column);
// Print a documents or block file with the document printer; false when it
// could not be started (the user has been told).
bool print_docs_file(const char* path);
