// The PAK line reader (see pak.h).  Lines are read whole, whatever their
// length, so that a long line is one line to the counter and to the error
// that rejects it; a line end is one character whether the file was written
// with CR LF or with LF, and a Ctrl-Z ends the file as it ends DOS text
// files.
#include "formprt/pak.h"

#include <cstring>

#include "formprt/messages.h"
#include "formprt/print_state.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

// Reads a PAK file line by line and turns each line that is not a comment into a type letter and a
// stored value. read_pakline gets the raw line from read_raw, takes off any modifiers and hands
// the rest to the parser for its type, several of which work through get_token. The last token,
// the numbers, the modifier masks and the line counter sit in the one shared object pak, so they
// must be used before the next read overwrites them. Format errors leave through errmsg, which
// does not return, so the parsers carry no error results.
PakReader pak;

// Compared as plain text after upper-casing; the question marks are not wildcards.
const char* const PAK_VERSIONS[PAK_VERSION_COUNT] = {"??????", "071387", "091687", "092687", "100787", "110787"};

namespace {

// A line starting with a character outside this set is a comment. Lower-case letters are outside
// it.
const char LINE_TYPES[] = "VTHN*:GLIJACPXBDEKOSWZ{R";
const char MODIFIER_TYPES[] = "ABCDEKOPSWZ{";
const char STRING_TYPES[] = "VTHBEKOSWZ{";
constexpr uint8_t CTRL_Z = 0x1A;
// Bytes of a line kept for parsing: a longer line is an error anyway.
constexpr size_t LINE_KEEP = PAK_LINE_MAX + 8;

// Callers give these by number, counting from 1: errmsg(4, ...) is "Syntax bad". A new message
// therefore belongs at the end.
const char* const ERRORS[] = {
    "Premature end of file",
    "Wrong line type",
    "Line to long",
    "Syntax bad",
    "Token type conflict with line type",
    "Premature end of line",
    "Replace %%? dest string full",
    "Replace %%? pair unknown",
    "Expected end of data block",
    "PAK copies out of range",
    "Too many PAK blocks",
    "Too many commands in PAK block",
    "PAK print page number out of range",
    "PAK Type A line # of agrs wrong",
    "Number value out of range",
    "Too many number tokens",
    "Wrong number of number tokens",
    "Need version line",
    "Wrong file version",
    "No find ?0.PAK or ?-A.PAK",
    "To many printers defined",
    "Modifier on invalid line type",
    "Line type modifier out of range",
};
constexpr int ERROR_COUNT = sizeof ERRORS / sizeof ERRORS[0];

const char* const RUN_ERRORS[] = {"Bad I line", "propak() Wrong line type", "Label missing",
                                  "Bad J line"};
constexpr int RUN_ERROR_COUNT = sizeof RUN_ERRORS / sizeof RUN_ERRORS[0];

// strchr would also find the string's terminator, so 0, which stands for an empty line, is ruled
// out first.
bool in_set(const char* set, char c) { return c != 0 && std::strchr(set, c) != nullptr; }

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// One raw line: its bytes (at most LINE_KEEP kept), its length with the
// line end counted as one character, and whether it holds a 0 byte.  False
// at the end of the file.
struct RawLine {
    std::string text;
    size_t length = 0;
    bool nul = false;
};
bool read_raw(PakFile* file, RawLine* line) {
    line->text.clear();
    line->length = 0;
    line->nul = false;
    // Once a Ctrl-Z has been met, ended keeps later calls from reading the bytes behind it.
    if (!file->f || file->ended) return false;
    bool any = false, eol = false;
    int last = -1;
    for (;;) {
        int c = std::getc(file->f);
        if (c == EOF || c == CTRL_Z) {
            file->ended = true;
            break;
        }
        any = true;
        if (c == '\n') {
            eol = true;
            break;
        }
        if (c == 0) line->nul = true;
        line->length++;
        if (line->text.size() < LINE_KEEP) line->text.push_back((char)c);
        last = c;
    }
    // A last line without a line end still counts as a line, while the end of file right after a
    // line end does not.
    if (!any) return false;
    // "V 110787" has length 9 with either line end: the CR is taken off again and the LF counted
    // once.
    if (eol && last == '\r') {
        line->length--;
        // In an overlong line the CR may not have been kept, and then the last kept character is
        // not the CR and must stay.
        if (line->text.size() == line->length + 1) line->text.pop_back();
    }
    if (eol) line->length++;
    // Counted before parsing, so an error names the line it is in.
    pak.line_no++;
    return true;
}

int hex_value(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = upper(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Read as hexadecimal up to the first character that is not a hex digit,
// after an optional 0X prefix; kept in 16 bits.
int16_t read_hex(const std::string& s) {
    size_t i = 0;
    // The prefix is skipped only when a hex digit follows it.
    if (s.size() > 2 && s[0] == '0' && upper(s[1]) == 'X' && hex_value(s[2]) >= 0) i = 2;
    uint16_t v = 0;
    // Higher bits fall away in the 16-bit value, and the result is signed: FFFF gives -1.
    for (; i < s.size() && hex_value(s[i]) >= 0; i++) v = uint16_t(v * 16 + hex_value(s[i]));
    return (int16_t)v;
}

int16_t read_decimal(const std::string& s) {
    uint16_t v = 0;
    for (size_t i = 0; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++)
        v = uint16_t(v * 10 + (s[i] - '0'));
    return (int16_t)v;
}

// An H anywhere makes the part before it hexadecimal and takes precedence over an X. "1BH" gives
// 27; "0X1B" becomes "001B" and also gives 27. Without either letter the number is decimal and
// ends at the first other character, so "1B" gives 1.
int16_t number_value(std::string s) {
    size_t h = std::string::npos, x = std::string::npos;
    for (size_t i = 0; i < s.size(); i++) {
        if (upper(s[i]) == 'H' && h == std::string::npos) h = i;
        if (upper(s[i]) == 'X' && x == std::string::npos) x = i;
    }
    if (h != std::string::npos) return read_hex(s.substr(0, h));
    if (x != std::string::npos) {
        s[x] = '0';
        return read_hex(s);
    }
    return read_decimal(s);
}

// The stored value of a byte-string line (A, C, P, X).
std::string byte_string(char type, const char* arg, const std::string& path) {
    std::string bytes;
    auto add = [&](char b) {
        // Bytes beyond PAK_BYTES_MAX are dropped without an error.
        if (bytes.size() < (size_t)PAK_BYTES_MAX) bytes.push_back(b);
    };
    const char* p = arg;
    for (;;) {
        int t = get_token(p, &p, path);
        if (t == TOK_END) break;
        if (t == TOK_NUMBER) {
            uint8_t low = uint8_t(pak.token_num & 0xFF);
            // A number whose low byte is 0 stores nothing, except on an X line, where it stores
            // 0xFF. A real 0 byte needs the word NUL: on an A line, 27 0 NUL 65 stores the three
            // bytes 27, 0 and 65.
            if (low != 0)
                add((char)low);
            else if (type == 'X')
                add((char)0xFF);
        } else if (t == TOK_NUL) {
            add(0);
        } else {
            for (char c : pak.token) add(c);
        }
    }
    return bytes;
}

// The stored value of an I or J line: its strings joined by 0x7F.
std::string joined_strings(const char* arg, const std::string& path) {
    std::string joined;
    const char* p = arg;
    bool first = true;
    for (;;) {
        int t = get_token(p, &p, path);
        if (t == TOK_END) break;
        if (t != TOK_STRING) errmsg(5, path);
        // The flag is used rather than a test for an empty result, so that an empty first string
        // still gets its separator.
        if (!first) joined.push_back(PAK_JOIN);
        joined += pak.token;
        first = false;
    }
    return joined;
}

void number_line(const char* arg, const std::string& path) {
    pak.num_count = 0;
    const char* p = arg;
    // Reading ends at the first token that is not a number, and the rest of the line is ignored.
    while (get_token(p, &p, path) == TOK_NUMBER) {
        if (pak.num_count == PAK_NUMS) errmsg(16, path);
        pak.num[pak.num_count++] = pak.token_num;
    }
}

std::string first_word(const char* arg) {
    const char* end = arg;
    while (*end && *end != ' ') end++;
    return std::string(arg, end);
}

}  // namespace

std::string cut_device_colon(std::string text) {
    // Cuts the colon only when it is both the last character and the only colon: "LPT1:" becomes
    // "LPT1", while "C:OUT" and "A:B:" stay as they are.
    if (!text.empty() && text.back() == ':' && text.find(':') == text.size() - 1) text.pop_back();
    return text;
}

bool pak_open(PakFile* file, const std::string& path) {
    if (file->f) std::fclose(file->f);
    int err = 0;
    // Binary mode lets CR and Ctrl-Z through unchanged; read_raw handles both itself.
    file->f = dos_fopen(path.c_str(), "rb", &err);
    file->path = path;
    file->ended = false;
    pak.line_no = 0;
    return file->f != nullptr;
}

void closefile(PakFile* file) {
    if (!file->f) return;
    FILE* f = file->f;
    // Cleared before closing, so a second call does nothing even if this close fails.
    file->f = nullptr;
    if (std::fclose(f) != 0) warning("closefile() error [%s]\n", file->path.c_str());
}

// Returns the kind of the next token and leaves its text in pak.token and a number's value in
// pak.token_num. The caller may pass the same pointer as text and next, since text is a copy.
// Quoted tokens end at their closing quote and need no blank after it.
int get_token(const char* text, const char** next, const std::string& path) {
    const char* p = text;
    while (*p == ' ') p++;
    pak.token.clear();
    pak.token_num = 0;
    if (*p == 0) {
        *next = p;
        return TOK_END;
    }
    // Only a leading digit starts a number, so a hexadecimal value that begins with a letter needs
    // a 0 in front: 0FFH is accepted, FFH ends in the syntax error below.
    if (*p >= '0' && *p <= '9') {
        const char* end = p;
        while (*end && *end != ' ') {
            int c = upper((unsigned char)*end);
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'H' || c == 'X'))
                errmsg(4, path);
            end++;
        }
        pak.token.assign(p, end);
        pak.token_num = number_value(pak.token);
        *next = end;
        return TOK_NUMBER;
    }
    if (*p == '\'') {
        // The end of the line must be ruled out before p[2] is read. Three quotes in a row give
        // the quote character itself.
        if (p[1] == 0) errmsg(6, path);
        if (p[2] != '\'') errmsg(4, path);
        pak.token.assign(1, p[1]);
        *next = p + 3;
        return TOK_CHAR;
    }
    if (*p == '"') {
        const char* q = p + 1;
        for (;;) {
            if (*q == 0) errmsg(6, path);
            // A doubled quote stands for one quote inside the string, so "a""b" gives a"b.
            if (*q == '"') {
                if (q[1] != '"') break;
                q++;
            }
            pak.token.push_back(*q++);
        }
        *next = q + 1;
        return TOK_STRING;
    }
    // The tests run left to right and stop at the first mismatch, so nothing past the line's end
    // is read.
    if (upper(p[0]) == 'N' && upper(p[1]) == 'U' && upper(p[2]) == 'L' &&
        (p[3] == ' ' || p[3] == 0)) {
        pak.token.assign(1, '\0');
        *next = p + 3;
        return TOK_NUL;
    }
    errmsg(4, path);
}

// Reads up to two groups of octal digits after the type letter into bit masks and overwrites them
// with blanks, so that the argument is found as on a line without modifiers. "A02,1 27" sets bits
// 0 and 2 in mask1 (5) and bit 1 in mask2 (2), the comma being consumed as separator. In "A02 27"
// the blank ends the first group and leaves the second empty.
void get_modifiers(char* line, const std::string& path) {
    pak.modifiers = true;
    pak.mask1 = pak.mask2 = 0;
    char* p = line + 1;
    // A group runs to a blank or the end, or to the first character that is
    // not an octal digit, which is taken with it.
    auto group = [&p](uint8_t* mask) {
        while (*p && *p != ' ') {
            char c = *p;
            *p++ = ' ';
            if (c < '0' || c > '7') return;
            *mask = uint8_t(*mask | (1u << (c - '0')));
        }
    };
    group(&pak.mask1);
    group(&pak.mask2);
    // pak.kinds and pak.feeds must be set before such a line is read: with kinds at 3, the digits
    // 0 to 2 are accepted in the first group.
    if (pak.mask1 >= (1u << pak.kinds) || pak.mask2 >= (1u << pak.feeds)) errmsg(23, path);
}

std::string read_pakline(PakFile* file, int* type, bool keep_type) {
    RawLine raw;
    for (;;) {
        // Reset for each raw line, so the masks belong to the line that is finally returned.
        pak.modifiers = false;
        pak.mask1 = pak.mask2 = 0;
        if (!read_raw(file, &raw)) {
            *type = PAK_EOF;
            return std::string();
        }
        // Must come before parsing, because an overlong line has been kept only in part.
        if (raw.length > (size_t)PAK_LINE_MAX) errmsg(3, file->path);
        if (raw.nul) errmsg(4, file->path);
        std::string& line = raw.text;
        for (char& c : line)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // A non-blank second character means modifiers. This is tested before comments are sorted
        // out, so "# text" is skipped but "#text" is an error, and a label needs a blank after its
        // colon.
        if (line.size() >= 2 && line[0] != ' ' && line[1] != ' ') {
            if (!in_set(MODIFIER_TYPES, line[0])) errmsg(22, file->path);
            get_modifiers(line.data(), file->path);
        }
        char t = line.empty() ? 0 : line[0];
        if (!in_set(LINE_TYPES, t)) continue;  // a comment line
        *type = t;
        const char* arg = line.c_str() + 1;
        while (*arg == ' ') arg++;
        std::string value;
        if (in_set(STRING_TYPES, t)) {
            value = arg;
        } else if (t == 'D') {
            value = cut_device_colon(arg);
        } else if (t == 'N') {
            // The numbers are left in pak.num and pak.num_count; the returned value is empty
            // whatever keep_type says.
            number_line(arg, file->path);
            return std::string();
        } else if (t == '*') {
            return "*";
        } else if (t == ':' || t == 'G' || t == 'L') {
            value = first_word(arg);
        } else if (t == 'I' || t == 'J') {
            value = joined_strings(arg, file->path);
        } else if (t == 'R') {
            fatal("R line not allowed in non-paging/expando PAK files");
        } else {
            value = byte_string(t, arg, file->path);
        }
        return keep_type ? std::string(1, t) + value : value;
    }
}

// Consumes lines up to and including the next one with a known type, and returns only its letter,
// or 0 at the end of the file. It works on raw lines, so length and modifiers are not checked. The
// set holds the same characters as LINE_TYPES and has to be kept in step with it.
int next_linetype(PakFile* file) {
    RawLine raw;
    while (read_raw(file, &raw)) {
        char c = raw.text.empty() ? 0 : raw.text[0];
        if (in_set("*:{ABCDEGHIJKLNOPRSTVWXZ", c)) return c;
    }
    return 0;
}

// Belongs right after pak_open: it consumes the first line that is not a comment and accepts only
// a V line there.
void check_version(PakFile* file) {
    int type;
    std::string v = read_pakline(file, &type, false);
    if (type == PAK_EOF) errmsg(2, file->path);
    if (type != 'V') errmsg(18, file->path);
    for (char& c : v) c = (char)upper((unsigned char)c);
    for (const char* ok : PAK_VERSIONS)
        if (v == ok) return;
    // The accepted versions are listed first because errmsg does not come back.
    clearscreen(11);
    conprint("Print version: %s\n\nPAK/PCD files. Version numbers that will work:\n",
             PRINT_VERSION);
    for (const char* ok : PAK_VERSIONS) conprint("    %s\n", ok);
    errmsg(19, file->path);
}

void errmsg(int number, const std::string& path) {
    if (number < 1 || number > ERROR_COUNT) fatal("errmsg()");
    // The number after L is the line read last, as counted since the latest pak_open.
    error("%s. {L%d [%s]}", ERRORS[number - 1], pak.line_no, path.c_str());
}

void pak_errmsg(int number, const std::string& path) {
    if (number < 1 || number > RUN_ERROR_COUNT) fatal("pak_errmsg()");
    // Gives the block and command from the run state instead of a line number, for errors met
    // while the commands are run.
    error("%s. {B%d C%d [%s]}", RUN_ERRORS[number - 1], st.block, st.command, path.c_str());
}
