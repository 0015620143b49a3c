// The report file: one filled-in 704 form on disk.  A 128-byte header, a
// Ctrl-Z separator, then the text value of every field of the 20 distinct
// field tables in report order, each followed by a NUL.  Both programs read
// and write it through this module, which also converts files of older
// versions and keeps the check byte over the values.
#pragma once
#include <cstdint>
#include <cstdio>

#include "report/convert.h"
#include "report/values.h"

// File layout.
constexpr int RPT_HDR_SIZE = 128;
constexpr uint8_t RPT_SEPARATOR = 0x1A;
constexpr int RPT_BODY_START = RPT_HDR_SIZE + 1;
constexpr uint8_t RPT_VERSION = 5;
constexpr char RPT_FORM_TAG[] = "704:";

// Header offsets (little-endian words).
constexpr int HDR_FORM_TAG = 0;
constexpr int FORM_TAG_SIZE = 5;  // "704:" and its NUL
constexpr int HDR_VERSION = 6;
constexpr int HDR_CLIENT_DOC = 12;
constexpr int HDR_APPR_DOC = 14;
constexpr int HDR_RAPPR_DOC = 16;
constexpr int HDR_POS_SECTION = 18;
constexpr int HDR_POS_PAGE = 19;
constexpr int HDR_POS_FIELD = 20;
constexpr int HDR_STATE_LINE = 33;
constexpr int STATE_LINE_SIZE = 75;  // at most 74 characters and a NUL
constexpr int HDR_KEEP_TEXT = 108;
constexpr int KEEP_TEXT_SIZE = 17;
constexpr int HDR_KEEP_WORD = 125;
constexpr int HDR_CHECKSUM = 127;

constexpr uint8_t POS_NONE = 0xFF;  // pos_field of "no current field"

// Where FORMENT resumes, as the header of the loaded report says.
struct ResumeInfo {
    int pos_valid;       // the header held a position in sections A-H
    int resume_section;  // section letter, -1 none
    int resume_page;     // page within the section (0-based)
    int saved_field;     // field on that page, the header's byte (0xFF none)
};

struct ReportFile {
    uint8_t in_hdr[RPT_HDR_SIZE];   // header of the file last loaded
    uint8_t out_hdr[RPT_HDR_SIZE];  // header being written
    uint8_t s;                      // running check sum over the values
    int field_no;                   // running field number while reading
    ConvNode* conv;                 // conversion list of the file being read
    // Documents last stored from the client, appraiser and review appraiser
    // text fields (print variables CLIENT&, APPR&, RAPPR&).
    uint16_t client_doc, appr_doc, rappr_doc;
    // The print program's state line, written into the header when shorter
    // than 75 characters.  FORMENT leaves it empty.
    char state_line[STATE_LINE_SIZE];
    // FORMENT's current section letter (0 none), page and field (-1 none),
    // asked for whenever a header is made.  Without it (FORMPRT) the
    // position of the loaded report is written back unchanged, so that
    // printing never loses where editing resumes.
    void (*position)(int* section, int* page, int* field);
    // Free bytes on a drive (diskfree when null); tests put a full disk here.
    long (*free_space)(int letter);
};
extern ReportFile rpt;

void makehdr();
int loadrpt(const char* path);  // 0 ok, 1 failure
// 0 ok (or abandoned), 1 failure.  With `backup`, the previous file becomes
// the backup once the new report is in place (see dos_save_commit).
int saverpt(const char* path, const char* backup = nullptr);
// Claim the report for this program while it has it open (see dos_claim)
// and remove what saves cut short by a crash left of it, of its backup and
// of its addendum file, which only the report's holder saves (null: none).
// 1 when another program holds it; 0 claimed, or no claim can be taken
// where it lives (then nothing is removed).
int claimrpt(const char* path, const char* backup = nullptr, const char* addendum = nullptr);
// Let the report go (at the program's end).
void releaserpt();
// FORMENT's start-up load: 1 the report existed, 0 a new report.  `r` is
// always filled (pos_valid 0 when no position was restored).
int startrpt(const char* path, ResumeInfo* r);
// FORMPRT's report check: 0 the report can be printed, 1 not.  `name` is
// the report's name for the conversion notice.
int checkrpt(const char* path, const char* name);

int readall(FILE* f);  // 1 ok, 0 failure
int writeall(FILE* f);
int readtable(FILE* f, int table);
int writetable(FILE* f, int table);

// The check byte's arithmetic: a byte read or written, as a signed 8-bit
// number, adds its remainder of division by 8 (truncated toward zero).
inline void sum_byte(uint8_t* s, uint8_t b) {
    *s = uint8_t(*s + (int8_t)b % 8);
}
// The check byte of the loaded file agrees with its values.
bool checksum_ok();

// A report's header and a few of its values, for lists of reports: the
// file is read whole through the same pieces as loadrpt (so a file that
// loadrpt refuses is refused here too), but the values land in the
// caller's buffers and neither the value buffers of the fields nor the
// state of the loaded report are touched.  `fields` are field numbers in
// file order (0-624, ascending); each value is cut to its field's width
// and to `size` - 1 characters.  `hdr` (128 bytes) receives the header
// whenever it could be read.
struct PeekValue {
    int number;
    char* out;
    int size;
};
enum PeekResult {
    PEEK_OK = 0,    // a report of this form that the programs can read
    PEEK_BAD = 1,   // no report of this form, or a damaged one
    PEEK_OLD = 2,   // a report of this form in a version that must be converted first
};
int peekrpt(const char* path, uint8_t* hdr, PeekValue* values, int count);

// Pieces shared with the readers of other reports (extraction):
// read and check a header (the form tag, a convertible version, the
// separator) and build the conversion list of its version.  `hdr` receives
// the 128 bytes whenever they could be read.  1 ok, 0 not a report of this
// form (the list is then freed).
int readheader(FILE* f, uint8_t* hdr, ConvNode** list);
// Read one value up to and including its NUL into `out` (null: discard),
// keeping its first `width` characters; every byte is added to `*sum` when
// given.  0 at the end of the file (or a byte 0xFF, which reads as the end).
int readvalue(FILE* f, char* out, int width, uint8_t* sum);
// Open a report for reading or writing through the 4096-byte io_buf
// (without `shared_buffer`, through a buffer of the stream's own: for a
// report read while other code may use io_buf as its scratch area).  Null
// for device names, which are never reports.
FILE* rpt_open(const char* path, const char* mode, bool shared_buffer = true);

inline uint16_t hdr_word(const uint8_t* hdr, int off) {
    return uint16_t(hdr[off] | hdr[off + 1] << 8);
}
// The form tag of the loaded report ("704:" once startrpt has run).
const char* report_form_tag();
// The state line stored in the loaded report's header ("" for none), into
// `out` (STATE_LINE_SIZE bytes).
void stored_stateline(char* out);
