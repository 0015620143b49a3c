// The PAK line reader: the line syntax shared by the print scripts and the
// printer configuration file, its tokens, byte strings, joined strings,
// number lines and modifiers, the version check, and the parser's numbered
// errors.
//
// Byte strings (A, C, P, X lines) are kept with their length, so that they
// can hold the byte 0.  A number whose low byte is 0 still adds nothing (255
// on an X line), as every PAK file written so far expects; the word NUL
// adds a real 0 byte:  C 27 'C' NUL 11  sends ESC C, 0, 11.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

constexpr int PAK_LINE_MAX = 120;  // raw length of a line, its line end included
constexpr int PAK_BYTES_MAX = 128; // bytes of a byte string
constexpr int PAK_NUMS = 10;       // numbers of an N line
constexpr int PAK_EOF = 26;        // the type read_pakline gives at the end of the file
constexpr char PAK_JOIN = 0x7F;    // between the strings of an I or J line

// Token types of get_token.
enum { TOK_END = 0, TOK_NUMBER = 1, TOK_CHAR = 2, TOK_STRING = 3, TOK_NUL = 4 };

// The accepted versions of PAK and configuration files, and the program's own.
constexpr int PAK_VERSION_COUNT = 6;
extern const char* const PAK_VERSIONS[PAK_VERSION_COUNT];
constexpr const char PRINT_VERSION[] = "102688";

// One open script or configuration file; closed when it goes out of scope.
struct PakFile {
    FILE* f = nullptr;
    std::string path;
    bool ended = false;  // the end of the file (or a Ctrl-Z) was reached
    PakFile() = default;
    PakFile(const PakFile&) = delete;
    PakFile& operator=(const PakFile&) = delete;
    ~PakFile() {
        if (f) std::fclose(f);
    }
};

// The parser's shared results, as the readers leave them for their callers.
struct PakReader {
    int line_no = 0;                // lines read since the file was opened
    int16_t num[PAK_NUMS] = {};     // the numbers of the last N line
    int num_count = 0;
    std::string token;              // text of the last token
    int16_t token_num = 0;          // value of the last number token
    uint8_t mask1 = 0, mask2 = 0;   // modifier masks of the last command line
    bool modifiers = false;         // the last line had modifiers
    // Bounds of the modifier groups: the names in the configuration's first
    // list (printer kinds) and third list (feeds), set when it is loaded.
    int kinds = 0, feeds = 0;
};
extern PakReader pak;

// Open a file for the readers (the line counter starts again); false when
// it cannot be opened.
bool pak_open(PakFile* file, const std::string& path);
// Close it; a failure is a warning and the program goes on.
void closefile(PakFile* file);

// The next line that has a line type: its type (PAK_EOF at the end of the
// file) and its stored value; with `keep_type` the type character comes
// first.  An N line gives its numbers in pak.num and pak.num_count.
std::string read_pakline(PakFile* file, int* type, bool keep_type);
// The type of the next line that has one, read without any check (0 at the
// end of the file).
int next_linetype(PakFile* file);
// The version line: accepted, or the version list and error 19.
void check_version(PakFile* file);
// One token of `text`; *next is where the next one starts.
int get_token(const char* text, const char** next, const std::string& path);
// The modifiers of a command line (type character first): the masks in
// pak.mask1 and pak.mask2; the modifier characters become blanks.
void get_modifiers(char* line, const std::string& path);

// A device name's trailing colon cut ("LPT1:" is LPT1), when it is the
// text's only colon: the D command's value and a printer's device.
std::string cut_device_colon(std::string text);

// The parser's errors: the error box with the line and the file, then the end.
[[noreturn]] void errmsg(int number, const std::string& path);
// The run-time errors of a PAK, with the block and command that raised them.
[[noreturn]] void pak_errmsg(int number, const std::string& path);
