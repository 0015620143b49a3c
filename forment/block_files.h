// Block files of the addendum page editor and the dialog that names them.
// A block is written to and read from a documents file of one document of
// one string (docs_file.h) in the documents directory; the picker lists the
// block files there and takes a name (for reading and printing also a path
// or a wildcard, which lists another folder).  Field documents files, whose
// names hold hyphens ("B-2-13"), are not listed but can be typed for
// reading; the scraps file can never be chosen.
#pragma once
#include <string>

constexpr int PICK_TEXT_MAX = 20;   // characters typed
constexpr int PICK_NAMES_MAX = 300; // names listed
constexpr int PICK_PAGE = 10;       // names shown at a time

// Run the dialog: `out` (RPT_PATH_SIZE bytes) receives the full file name,
// empty when it was left with Esc; returns its length.  `name_only`: a
// plain name of letters and digits (writing, deleting).
int pick_file(char* out, const char* prompt, bool name_only);
// The full file name of a typed text: a text with a drive or directory as
// it stands, else in the pattern's directory (with no pattern, in the
// documents directory); the last name gets the pattern's extension (".??D"
// when it has none) unless its own ends in "D", and a trailing backslash
// becomes "*".  Empty for an empty text or a name that does not fit.
char* full_name(char* out, const char* pattern, const char* typed);

// Ctrl-K W and R in the addendum page editor: the marked block written to a
// block file (its lines joined, paragraph ends as CR LF), and a block file
// read in at the cursor as lines of its own (nothing when the section's
// lines run out).
void write_block();
void read_block(int section);
// The block commands' files, each asking for the name first and saying
// what went wrong.  Writing and reading give the block's text (paragraph
// ends as CR LF); false when nothing was written or read.
bool write_block_file(const std::string& text);
bool read_block_file(std::string* text);
void print_block_file();
void delete_block_file();
