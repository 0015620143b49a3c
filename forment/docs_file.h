// Documents and scraps files: the appraiser's library of stock texts, and
// the block files of the addendum page editor, which are the same format.
//
//   int16 511 (the version), int16 the number of documents, then the
//   documents back to back; a document is up to ten NUL-terminated strings
//   followed by one byte 26.  Document n (from 1) follows the (n - 1)th
//   byte 26 after the header.
//
// A document fills a group of fields (one string per field); a scrap, a
// document used in the addendum and a block hold their text in the first
// string.  Every change to a file is a complete new copy that replaces the
// old one in one step (the file layer's safe save): a failure at any point
// leaves the file as it was and is reported.  Readers take any bytes
// without reading past them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/state.h"

constexpr int DOC_MAGIC = 511;     // doc_magic of every documents file
constexpr int DOC_HEADER = 4;      // doc_magic and doc_count, little-endian
constexpr int DOC_MAX = 512;       // documents a file may hold
constexpr int DOC_STRINGS = 10;    // strings of one document
constexpr uint8_t DOC_END = 26;    // ends every document
// The longest string kept when reading (what the 4096-byte stream buffer
// holds); the rest of a longer one is passed over.  Nothing that takes a
// document's text holds more than the 1000-byte edit string.
constexpr int DOC_STRING_MAX = IO_BUF_SIZE - 1;

// A document in memory: its strings, at most DOC_STRINGS.
using DocStrings = std::vector<std::string>;

// How reading a header went.
enum DocHeader { DOC_HEADER_OK = 0, DOC_HEADER_SHORT, DOC_HEADER_BAD_VERSION };

// --- streams: the format itself, with no messages (the document printer and
// the fuzz target use these too) ------------------------------------------
// Read the 4-byte header at the stream's position.
int doc_read_header(FILE* f, int* count);
// Pass over `n` documents from the stream's position; false when the file
// ends first.
bool doc_skip(FILE* f, int n);
// The strings of the document at the stream's position: up to ten, each cut
// to DOC_STRING_MAX; a string that the document's end or the file's end
// interrupts is dropped.  The stream is left after the document's byte 26
// (or at the file's end), so that the next document can be read on.
void doc_read_strings(FILE* f, DocStrings* out);
// Document n (from 1) of a documents file open at its start: false when the
// header is short or of another version, or n is not one of its documents.
// A file that ends before document n gives an empty document.
bool doc_read_stream(FILE* f, int n, DocStrings* out, int* header = nullptr);
// The text of a block file open at its start: everything after the header
// up to the first NUL or byte 26 (or the file's end).  The document count is
// not consulted.  False when the file does not start with doc_magic.
bool block_read_stream(FILE* f, std::string* out);

// One document of a file, as the list's renumbering and sorting see it.
struct DocEntry {
    long start = 0, end = 0;  // offsets of its first byte and past its byte 26
    bool has_text = false;    // a string of it is not empty
    std::string key;          // its first string, up to the key length
};
// Every document of a file open at its start, up to its document count
// (fewer when the file ends first).  `key_len` limits the keys kept.
int doc_scan(FILE* f, std::vector<DocEntry>* out, int key_len);

// The documents extension: rpt_ext with its last character replaced by "D"
// ("70D"), into 4 bytes.
char* doc_ext(char* out);

// --- files by name ------------------------------------------------------------
// doc_count of a file whose header reads and is of this version, else 0.
int doc_count_of(const char* path);
// Document n (from 1): false when the file is missing, is of another
// version ("Error...Bad Document Version Number." is shown), or has no
// document n.
bool read_doc(const char* path, int n, DocStrings* out);
// Replace document n (1 <= n <= doc_count), else append one (a missing file
// is created).  At most ten strings are written; a byte 26 inside a string,
// which would end the document there, is written as a blank.  Returns the
// 0-based index written; -1 on failure (a file of another version, 512
// documents, an error reading the old file or writing the new one); -2 when
// a new file could not be created.  Every failure is shown on row 24 and
// leaves the file as it was.
int write_doc(const char* path, const DocStrings& strings, int n);
// The rest of the old file, from offset `from` to its end, into the new copy
// at the copy's position: how a document's replacement moves the documents
// after it by the difference in length (the "delta" is the copy's position
// less `from`).  0 ok, 1 a read or write error.
int move_data(FILE* old, FILE* copy, long from);
// Write a new file holding the documents of `entries` (from doc_scan of the
// file `path`) in this order, and put it in the file's place; with no
// documents the file is deleted.  `progress` is told each document written.
// 0 ok, else a DOS error (the file is then as it was).
int doc_rewrite(const char* path, const std::vector<const DocEntry*>& entries,
                void (*progress)(int done));
// A block file: one document of one string (`text`, paragraph ends as CR
// LF), written safely.  0 ok, else a DOS error.
int block_write(const char* path, const std::string& text);
// The text of a block file: 0 ok, 1 missing or unreadable, 2 not a block
// file (does not start with doc_magic).
int block_read(const char* path, std::string* out);
