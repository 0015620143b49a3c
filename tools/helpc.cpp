// helpc: the help compiler.  Turns the readable page sources in data/help into FORM.HLP, the
// file the help viewer shows (lib/help.cpp): one 4008-byte record per page, an 8-byte header
// (written as zeros, the viewer does not read it) and a 25 x 80 image of character byte and
// colour-number byte per cell.  The build runs it (tools/help.cmake); it stands alone and links
// no library of the programs.
//
//   helpc -o FILE.HLP page00.txt page01.txt ...   compile the pages, in this order
//   helpc --check FILE.HLP page00.txt ...         does FILE.HLP hold exactly these pages?
//   helpc --dump FILE.HLP [PAGE]                  print pages back in source form
//
// Source format (UTF-8, one file per page, named pageNN.txt after the page's number):
//   # ...         a comment (anywhere); blank lines are ignored too
//   default N     colour number (0-15) of cells no colour row marks; 11 when not given
//   frame N       colour number of box characters no colour row marks; 3 when not given
//   :TEXT         one screen row: everything after the ":" is the row, up to 80 columns,
//                 padded with blanks; a page has exactly 25 of them
//   @MARKS        colours of the row just above: the mark under a cell (0-9, a-f for 10-15)
//                 sets its colour number; a blank keeps the default
// Both ":" and "@" stand in the same first column, so a colour mark sits right under the
// character it colours.  Characters are mapped to code page 437; one it lacks is an error.
// Only the screen's code page table (platform/cp437.cpp) is compiled in with it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/video.h"

namespace {

constexpr int ROWS = 25;
constexpr int COLS = 80;
constexpr int CELLS = ROWS * COLS;
constexpr int HEADER = 8;
constexpr int RECORD = HEADER + 2 * CELLS;
constexpr int BACKGROUND = 11;  // the screen background colour of the library
constexpr int FRAME = 3;        // the library's colour for box frames

// The byte for a character, or -1 when code page 437 has none.  The table is the screen's
// own (platform/cp437.cpp), so the help file shows exactly what was written.  Control
// characters are refused: their glyphs are not meant to be typed.
int to_cp437(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return (int)cp;
    return cp >= 0x80 ? cp437_from_unicode(cp) : -1;
}

void put_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xF0 | (cp >> 18));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

// Decode one UTF-8 character at s[i]; advances i.  Returns false (i past the bad byte) on a
// malformed, overlong or truncated sequence.
bool next_utf8(const std::string& s, size_t& i, char32_t& cp) {
    unsigned char c = (unsigned char)s[i++];
    int more;
    char32_t least;  // the smallest character that needs this many bytes
    if (c < 0x80) {
        cp = c;
        return true;
    } else if (c >= 0xC2 && c < 0xE0) {
        cp = c & 0x1F, more = 1, least = 0x80;
    } else if (c >= 0xE0 && c < 0xF0) {
        cp = c & 0x0F, more = 2, least = 0x800;
    } else if (c >= 0xF0 && c < 0xF5) {
        cp = c & 0x07, more = 3, least = 0x10000;
    } else {
        return false;
    }
    for (; more > 0; more--) {
        if (i >= s.size() || ((unsigned char)s[i] & 0xC0) != 0x80) return false;
        cp = (cp << 6) | ((unsigned char)s[i++] & 0x3F);
    }
    return cp >= least && !(cp >= 0xD800 && cp < 0xE000) && cp <= 0x10FFFF;
}

// Box-drawing bytes take the frame colour unless a colour row says otherwise.
bool is_box(uint8_t b) {
    return b >= 0xB3 && b <= 0xDA;
}

int mark_colour(char32_t c) {
    if (c >= '0' && c <= '9') return (int)(c - '0');
    if (c >= 'a' && c <= 'f') return (int)(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return (int)(c - 'A' + 10);
    return -1;
}

char colour_mark(int colour) {
    return "0123456789abcdef"[colour & 15];
}

struct Page {
    uint8_t ch[CELLS];
    uint8_t colour[CELLS];
};

// Messages about one source file, in the compiler form FILE:LINE:COLUMN: text.
struct Diag {
    std::string file;
    int errors = 0;
    void at(int line, int col, const std::string& text) {
        if (line > 0)
            std::fprintf(stderr, "%s:%d:%d: error: %s\n", file.c_str(), line, col, text.c_str());
        else
            std::fprintf(stderr, "%s: error: %s\n", file.c_str(), text.c_str());
        errors++;
    }
};

bool read_file(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    out.clear();
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

std::string quoted(char32_t cp) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", (unsigned)cp);
    std::string s = hex;
    if (cp >= 0x20 && cp != 0x7F) {
        s += " '";
        put_utf8(s, cp);
        s += "'";
    }
    return s;
}

// A "default N" or "frame N" line; false when it is neither.
bool setting(const std::string& line, const char* name, int& value, Diag& d, int lineno) {
    size_t n = std::strlen(name);
    if (line.compare(0, n, name) != 0 || (line.size() > n && line[n] != ' ')) return false;
    const char* p = line.c_str() + n;
    while (*p == ' ') p++;
    char* end;
    long v = std::strtol(p, &end, 10);
    while (*end == ' ') end++;
    if (end == p || *end != '\0' || v < 0 || v > 15)
        d.at(lineno, (int)(p - line.c_str()) + 1,
             std::string(name) + " takes a colour number from 0 to 15");
    else
        value = (int)v;
    return true;
}

// Read one page source into its screen image.  All problems are reported; the page is only
// good when none was.
bool parse_page(const std::string& path, Page& page, Diag& d) {
    d.file = path;
    std::string src;
    if (!read_file(path, src)) {
        d.at(0, 0, "cannot read the file");
        return false;
    }
    if (src.compare(0, 3, "\xEF\xBB\xBF") == 0) src.erase(0, 3);

    int fill = BACKGROUND, frame = FRAME;
    int marks[CELLS];
    std::memset(page.ch, ' ', sizeof page.ch);
    for (int& m : marks) m = -1;
    // mark_row: the row a colour row may follow; -1 none, -2 a row refused already.
    int rows = 0, lineno = 0, mark_row = -1;
    bool too_many = false;

    size_t pos = 0;
    while (pos < src.size()) {
        size_t eol = src.find('\n', pos);
        if (eol == std::string::npos) eol = src.size();
        std::string line = src.substr(pos, eol - pos);
        pos = eol + 1;
        lineno++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (!line.empty() && line.back() == ' ') line.pop_back();

        int row_for_marks = mark_row;
        mark_row = -1;
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == ':') {
            if (rows == ROWS) {
                if (!too_many) d.at(lineno, 1, "more than 25 rows: a page is 25 rows high");
                too_many = true;
                mark_row = -2;
                continue;
            }
            size_t i = 1;
            int col = 0;
            while (i < line.size()) {
                char32_t cp;
                int srccol = col + 2;
                if (!next_utf8(line, i, cp)) {
                    d.at(lineno, srccol, "not valid UTF-8");
                    break;
                }
                if (col == COLS) {
                    int width = COLS + 1;
                    for (; i < line.size(); width++) next_utf8(line, i, cp);
                    d.at(lineno, srccol,
                         "row is " + std::to_string(width) +
                             " columns wide: a row holds at most 80");
                    break;
                }
                int b = cp == '\t' ? -1 : to_cp437(cp);
                if (b < 0)
                    d.at(lineno, srccol,
                         cp == '\t' ? std::string("tab character: use blanks")
                                    : "character " + quoted(cp) + " has no code page 437 form");
                else
                    page.ch[rows * COLS + col] = (uint8_t)b;
                col++;
            }
            mark_row = rows++;
        } else if (line[0] == '@') {
            if (row_for_marks < 0) {
                if (row_for_marks == -1)
                    d.at(lineno, 1, "colour row without a text row (:) right above it");
                continue;
            }
            size_t i = 1;
            for (int col = 0; i < line.size(); col++) {
                char32_t cp;
                int srccol = col + 2;
                if (!next_utf8(line, i, cp)) {
                    d.at(lineno, srccol, "not valid UTF-8");
                    break;
                }
                if (col == COLS) {
                    d.at(lineno, srccol, "colour row is wider than 80 columns");
                    break;
                }
                if (cp == ' ') continue;
                int c = mark_colour(cp);
                if (c < 0)
                    d.at(lineno, srccol,
                         "bad colour mark " + quoted(cp) + ": use 0-9 or a-f (10-15), or a blank");
                else
                    marks[row_for_marks * COLS + col] = c;
            }
        } else if (rows > 0) {
            d.at(lineno, 1, "page lines start with ':' (text) or '@' (colours)");
        } else if (!setting(line, "default", fill, d, lineno) &&
                   !setting(line, "frame", frame, d, lineno)) {
            d.at(lineno, 1, "unknown setting: the page starts with 'default N', 'frame N' or ':'");
        }
    }
    if (rows < ROWS)
        d.at(lineno, 1, "page has " + std::to_string(rows) + " rows: it needs 25 (':' lines)");

    for (int i = 0; i < CELLS; i++)
        page.colour[i] = (uint8_t)(marks[i] >= 0 ? marks[i] : is_box(page.ch[i]) ? frame : fill);
    return d.errors == 0;
}

void encode(const Page& page, uint8_t* rec) {
    std::memset(rec, 0, HEADER);
    for (int i = 0; i < CELLS; i++) {
        rec[HEADER + 2 * i] = page.ch[i];
        rec[HEADER + 2 * i + 1] = page.colour[i];
    }
}

std::string base_name(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Compile every source in order.  The program opens pages by number, so the files must be
// page00.txt, page01.txt, ... without gaps: a missing file would shift every later page.
bool compile_all(const std::vector<std::string>& sources, std::vector<uint8_t>& out) {
    bool ok = true;
    out.assign(sources.size() * RECORD, 0);
    for (size_t n = 0; n < sources.size(); n++) {
        char want[32];
        std::snprintf(want, sizeof want, "page%02zu.txt", n);
        if (base_name(sources[n]) != want) {
            std::fprintf(stderr,
                         "%s: error: page %zu must be named %s (pages are numbered from 00 "
                         "without gaps)\n",
                         sources[n].c_str(), n, want);
            ok = false;
            continue;
        }
        Page page;
        Diag d;
        if (parse_page(sources[n], page, d))
            encode(page, &out[n * RECORD]);
        else
            ok = false;
    }
    return ok;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& data) {
    // Written beside and renamed, so a failed run never leaves half a help file behind.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

bool read_help(const std::string& path, std::string& data) {
    if (!read_file(path, data)) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", path.c_str());
        return false;
    }
    if (data.size() % RECORD != 0) {
        std::fprintf(stderr, "%s: error: size %zu is not a whole number of %d-byte pages\n",
                     path.c_str(), data.size(), RECORD);
        return false;
    }
    return true;
}

int run_compile(const std::string& out, const std::vector<std::string>& sources) {
    std::vector<uint8_t> data;
    if (!compile_all(sources, data)) return 1;
    if (!write_file(out, data)) {
        std::fprintf(stderr, "%s: error: cannot write the help file\n", out.c_str());
        return 1;
    }
    return 0;
}

int run_check(const std::string& hlp, const std::vector<std::string>& sources) {
    std::vector<uint8_t> want;
    std::string have;
    if (!compile_all(sources, want) || !read_help(hlp, have)) return 1;
    if (have.size() != want.size()) {
        std::fprintf(stderr, "%s: error: holds %zu pages, the sources give %zu\n", hlp.c_str(),
                     have.size() / RECORD, sources.size());
        return 1;
    }
    for (size_t i = 0; i < want.size(); i++) {
        if ((uint8_t)have[i] == want[i]) continue;
        size_t page = i / RECORD, off = i % RECORD;
        if (off < HEADER) {
            std::fprintf(stderr, "%s: error: page %zu: header byte %zu differs\n", hlp.c_str(),
                         page, off);
        } else {
            size_t cell = (off - HEADER) / 2;
            std::fprintf(stderr,
                         "%s: error: page %zu row %zu column %zu: %s byte is 0x%02X, %s gives "
                         "0x%02X\n",
                         hlp.c_str(), page, cell / COLS, cell % COLS,
                         (off - HEADER) % 2 ? "colour" : "character", (uint8_t)have[i],
                         sources[page].c_str(), want[i]);
        }
        return 1;
    }
    return 0;
}

// The most frequent colour among the cells that are (or are not) box characters.
int common_colour(const uint8_t* rec, bool box, int none) {
    int count[16] = {0};
    bool any = false;
    for (int i = 0; i < CELLS; i++) {
        if (is_box(rec[HEADER + 2 * i]) != box) continue;
        count[rec[HEADER + 2 * i + 1] & 15]++;
        any = true;
    }
    if (!any) return none;
    int best = 0;
    for (int c = 1; c < 16; c++)
        if (count[c] > count[best]) best = c;
    return best;
}

// Print one record as a source that compiles back to the same cells (colour numbers are
// taken from their low nibble, as the viewer takes them).
void dump_page(const uint8_t* rec, size_t n, const std::string& file) {
    int fill = common_colour(rec, false, BACKGROUND);
    int frame = common_colour(rec, true, FRAME);
    std::printf("# page %zu of %s\ndefault %d\nframe %d\n", n, file.c_str(), fill, frame);
    for (int r = 0; r < ROWS; r++) {
        std::string text = ":", marks = "@";
        for (int c = 0; c < COLS; c++) {
            uint8_t ch = rec[HEADER + 2 * (r * COLS + c)];
            int colour = rec[HEADER + 2 * (r * COLS + c) + 1] & 15;
            text += vid_cp437(ch, true);
            marks += colour == (is_box(ch) ? frame : fill) ? ' ' : colour_mark(colour);
        }
        while (text.size() > 1 && text.back() == ' ') text.pop_back();
        while (marks.size() > 1 && marks.back() == ' ') marks.pop_back();
        std::printf("%s\n", text.c_str());
        if (marks.size() > 1) std::printf("%s\n", marks.c_str());
    }
}

int run_dump(const std::string& hlp, const char* which) {
    std::string data;
    if (!read_help(hlp, data)) return 1;
    size_t pages = data.size() / RECORD, first = 0, last = pages;
    if (which) {
        char* end;
        long n = std::strtol(which, &end, 10);
        if (*which == '\0' || *end != '\0' || n < 0 || (size_t)n >= pages) {
            std::fprintf(stderr, "%s: error: no page %s (it holds %zu)\n", hlp.c_str(), which,
                         pages);
            return 1;
        }
        first = (size_t)n, last = first + 1;
    }
    for (size_t n = first; n < last; n++) {
        if (n > first) std::printf("\n");
        dump_page((const uint8_t*)data.data() + n * RECORD, n, hlp);
    }
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: helpc -o FILE.HLP page00.txt ...    compile help pages\n"
                 "       helpc --check FILE.HLP page00.txt ... check a help file against them\n"
                 "       helpc --dump FILE.HLP [PAGE]          print pages in source form\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string mode = argv[1], file = argv[2];
    std::vector<std::string> sources(argv + 3, argv + argc);
    if (mode == "-o" && !sources.empty()) return run_compile(file, sources);
    if (mode == "--check" && !sources.empty()) return run_check(file, sources);
    if (mode == "--dump" && sources.size() <= 1)
        return run_dump(file, sources.empty() ? nullptr : sources[0].c_str());
    return usage();
}
