// Reading the form definition file into the custom page's field table.
// Malformed lines never stop the reading: each degrades to what its readable
// part says, and every line, whatever its form, moves on to the next field.
#include "report/formdef.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "form/tables.h"
#include "lib/fatal.h"
#include "lib/numbers.h"
#include "lib/strings.h"
#include "platform/dosfs.h"

namespace {

constexpr int MAX_CUSTOM = 32;  // bound of the label slots (the page has 20)

struct FormDef {
    // The heap labels given to the custom fields, reused when the file is
    // read again.
    char* labels[MAX_CUSTOM];
};
FormDef frm;

// A number of a line's piece, read as typed numbers are.
double piece_number(const char* text, size_t len) {
    char buf[FRM_LINE_MAX + 1];
    if (len > FRM_LINE_MAX) len = FRM_LINE_MAX;
    std::memcpy(buf, text, len);
    buf[len] = 0;
    double v = parsenum(buf, (int)len);
    num_style = NumberStyle{};  // nothing is displayed from this parse
    return v;
}

bool word_is(const char* text, size_t len, const char* word) {
    while (len && (*text == ' ' || *text == '\t')) text++, len--;
    while (len && (text[len - 1] == ' ' || text[len - 1] == '\t')) len--;
    if (len != std::strlen(word)) return false;
    for (size_t i = 0; i < len; i++)
        if (upcase((unsigned char)text[i]) != word[i]) return false;
    return true;
}

uint8_t kind_type(const char* text, size_t len) {
    if (word_is(text, len, "HOT_BOX")) return HOT_BOX;
    if (word_is(text, len, "NUMBER")) return NUMBER;
    if (word_is(text, len, "RIGHTTEXT")) return RTEXT;
    return TEXT;
}

void set_label(field_def& f, int n, const char* text, size_t len) {
    if (!frm.labels[n]) frm.labels[n] = (char*)getmem(FRM_LABEL_MAX + 1);
    if (len > FRM_LABEL_MAX) len = FRM_LABEL_MAX;
    std::memcpy(frm.labels[n], text, len);
    frm.labels[n][len] = 0;
    f.label = frm.labels[n];
}

// The value buffers were allocated with the built-in widths: a width can
// only narrow a field, and a field keeps room for at least one character.
void set_width(field_def& f, const char* text, size_t len) {
    double w = piece_number(text, len);
    if (w >= 1 && w < f.flen) f.flen = (int16_t)w;
}

void set_decimals(field_def& f, const char* text) {
    double d = piece_number(text, std::strlen(text));
    if (d >= 1 && d < 4) f.fattr |= uint8_t((int)d << 4);
}

void apply_line(field_def& f, int n, const char* line) {
    if (line[0] != '"') return;
    const char* p = line + 1;
    const char* close = std::strchr(p, '"');
    set_label(f, n, p, close ? (size_t)(close - p) : std::strlen(p));
    if (!close || close[1] != ',') {
        f.ftype = TEXT;
        return;
    }
    p = close + 2;
    const char* comma = std::strchr(p, ',');
    set_width(f, p, comma ? (size_t)(comma - p) : std::strlen(p));
    if (!comma) {
        f.ftype = TEXT;
        return;
    }
    p = comma + 1;
    comma = std::strchr(p, ',');
    f.ftype = kind_type(p, comma ? (size_t)(comma - p) : std::strlen(p));
    if (comma) set_decimals(f, comma + 1);
}

FILE* open_definition() {
    int err;
    if (dos_exists("704.FRM")) return dos_fopen("704.FRM", "rb", &err);
    if (dos_exists("CUSTOM.FRM")) return dos_fopen("CUSTOM.FRM", "rb", &err);
    return nullptr;
}

// Read the next line of the file, without its line end; false at the end.
// At most `cap` characters are kept (more cannot be needed).  A Ctrl-Z ends
// the file, as it ends text files written by older editors.
bool read_line(FILE* in, std::string* line, size_t cap) {
    line->clear();
    int c = std::getc(in);
    if (c == EOF || c == 0x1A) return false;
    for (; c != EOF && c != 0x1A && c != '\n'; c = std::getc(in))
        if (line->size() < cap) line->push_back((char)c);
    if (c == 0x1A) std::ungetc(c, in);
    return true;
}

}  // namespace

void loadfrm() {
    field_def* fields = page_table[first_page_of('R')].fields;
    int count = table_field_count(fields);
    if (count > MAX_CUSTOM) count = MAX_CUSTOM;
    FILE* in = open_definition();
    if (!in) return;
    std::string line;
    char piece[FRM_LINE_MAX + 1];
    int n = 0;
    // Trailing blanks, tabs and carriage returns are not part of a line, so
    // a line is cut into pieces only by what it really holds.
    while (n < count && read_line(in, &line, (size_t)count * FRM_LINE_MAX + 1)) {
        size_t end = line.find_last_not_of(" \t\r\n");
        line.resize(end == std::string::npos ? 0 : end + 1);
        size_t at = 0;
        do {
            size_t len = line.size() - at < FRM_LINE_MAX ? line.size() - at : FRM_LINE_MAX;
            std::memcpy(piece, line.data() + at, len);
            piece[len] = 0;
            trimright(piece);
            apply_line(fields[n], n, piece);
            n++;
            at += len;
        } while (at < line.size() && n < count);
    }
    std::fclose(in);
}
