// Field buffer operations and carry forward.  Every value stored here is
// cut to its field's width; every number is written by fmtnum, which shows
// stars rather than a number that does not fit.
#include "forment/field_ops.h"

#include <cstdio>
#include <cstring>

#include "forment/field_editor.h"
#include "forment/navigation.h"
#include "lib/block.h"
#include "lib/keyboard.h"
#include "lib/logon.h"
#include "lib/numbers.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "report/values.h"

FieldOpsState field_ops = {1};

namespace {

constexpr int EMPTY_UNDERLINE = 6, VALUE_SHOWN = 7;

// Texts handled here are field values and values on their way into a
// field: no field is wider than the edit string.
using Text = char[WORK_BUF_SIZE + 1];

void copy_text(Text out, const char* text) { std::snprintf(out, sizeof(Text), "%s", text ? text : ""); }

void upcase_text(char* text) {
    for (; *text; text++) *text = (char)upcase((unsigned char)*text);
}

bool upcase_entry() { return blk_byte(BLK_UPCASE_ENTRY) != 0; }

// Equal over the first n characters, without regard to letter case.
bool same_text(const char* a, const char* b, int n) {
    // The strings may end before n: a shorter one's terminating 0 differs from the other's
    // character, so the loop returns before reading past either end. Trailing blanks count as a
    // difference.
    for (int i = 0; i < n; i++) {
        int ca = upcase((unsigned char)a[i]), cb = upcase((unsigned char)b[i]);
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
    return true;
}

}  // namespace

void put_if_shown(int row, int col, const char* text, int colour) {
    if (field_ops.show_enabled) putstr(row, col, text, colour);
}

void draw_in_colour(const field_def& f, int colour) {
    if (!field_ops.show_enabled) return;
    setrc(f.frow, f.fcol);
    // The underscores go down first; drawn after the value they would overwrite it.
    repchr(field_width(f), '_', colour);
    putstrn(f.frow, f.fcol, f.fval ? f.fval : "", colour, field_width(f));
}

void redraw_field(const field_def& f) {
    // A field whose colour is the empty underline is drawn in the value colour here; other colours
    // are kept. To show the underline colour itself, call draw_in_colour.
    int colour = field_colour(f.fattr);
    draw_in_colour(f, colour == EMPTY_UNDERLINE ? VALUE_SHOWN : colour);
}

void store_text(field_def& f, const char* text) {
    if (!f.fval) return;
    int n = 0, width = field_width(f);
    while (n < width && text[n]) n++;
    // memmove, because text may point into the field's own buffer. The buffer must hold the
    // field's width plus the terminator.
    std::memmove(f.fval, text, (size_t)n);
    f.fval[n] = 0;
}

void set_from_number(field_def& f, double value) {
    // Style flags left by an earlier parse, such as the one in set_from_text, would otherwise
    // shape this number.
    num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
    Text out;
    fmtnum(value, out, field_width(f) < WORK_BUF_SIZE ? field_width(f) : WORK_BUF_SIZE, f.fattr,
           f.ftype);
    store_text(f, out);
}

// Non-numeric text, or any non-empty text when as_text is set, is stored left-aligned and
// blank-padded if it fits after trimming: "12" as text in a width of 5 becomes "12" and three
// blanks. Everything else, the empty string included, is written as the number parsenum returned.
void set_from_text(field_def& f, const char* text, int as_text) {
    if (!text) text = "";
    double v = parsenum(text, (int)std::strlen(text));
    bool numeric = num_style.num_valid;
    if (text[0] && (!numeric || as_text)) {
        Text t;
        copy_text(t, text);
        trim_right(t);
        if (upcase_entry()) upcase_text(t);
        int n = (int)std::strlen(t), width = field_width(f);
        if (n <= width) {
            std::memset(t + n, ' ', (size_t)(width - n));
            t[width] = 0;
            store_text(f, t);
            return;
        }
    }
    set_from_number(f, v);
}

double parse_field(const field_def& f) {
    // num_valid is left as parsenum set it, so a caller can still test whether the field held a
    // number.
    double v = parsenum(f.fval ? f.fval : "", field_width(f));
    // Reading is not formatting: the style of this text must not reach the
    // next number written anywhere.
    num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
    return v;
}

void trim_right(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n')) n--;
    text[n] = 0;
}

// Returns 1 when the target was stored, 0 when it was left alone. old_text is the previously
// carried value: with old "Smith" and new "Jones", a target still holding "Smith" is replaced
// without a question, while "Smyth" goes by the carry mode.
int carry_forward(field_def& target, const char* new_text, const char* old_text, const char* code,
                  const char* title, const char* label) {
    const char* current = skipwhite(target.fval ? target.fval : "");
    int width = field_width(target);
    if (same_text(current, skipwhite(new_text), width)) return 0;

    Text carried, before;
    copy_text(carried, new_text);
    copy_text(before, old_text);
    if (upcase_entry()) {
        upcase_text(carried);
        upcase_text(before);
    }
    // A target that holds something other than what the last carry put
    // there was edited by hand.
    if (current[0] && !same_text(current, skipwhite(before), width)) {
        // Modes other than ask and always keep the hand-edited value.
        int mode = blk_byte(BLK_CARRY_MODE);
        if (mode == CARRY_ASK) {
            if (!confirm_carry(carried, target.fval, width, code, title, label)) return 0;
        } else if (mode != CARRY_ALWAYS) {
            return 0;
        }
    }
    store_text(target, carried);
    // Redraw only if the code names the page on screen: "B-2-13" gives '2' - '1' = 1, matched
    // against the zero-based page in the section. Testing code[1] first keeps code[2] from being
    // read past a one-character code.
    if (code[0] == nav.cur_letter && code[1] && code[2] - '1' == nav.page_in_section)
        redraw_field(target);
    return 1;
}

namespace {

constexpr int CARRY_TOP = 5, CARRY_BOTTOM = 18;
constexpr int CARRY_COLOUR = 9, CARRY_VALUE_COLOUR = 1;
constexpr const char* CARRY_CONTAINS = "Carry forward destination field contains:";
constexpr const char* CARRY_REPLACE = "Do you wish to replace with:";
constexpr const char* CARRY_ASK_YN = "(Y/N)? _";
// The window's widest line; longer texts are cut so that it stays on the
// screen.
constexpr int CARRY_TEXT_MAX = 72;

// Asterisks next to another asterisk go: "*** Garage/Carport ***" reads
// " Garage/Carport ".
void strip_stars(Text out, const char* text) {
    int n = 0, len = (int)std::strlen(text);
    for (int i = 0; i < len && n < CARRY_TEXT_MAX; i++) {
        // Neighbours are looked up in the input, not the output, so a whole run of asterisks goes
        // and a lone one stays.
        bool paired = text[i] == '*' && ((i > 0 && text[i - 1] == '*') || text[i + 1] == '*');
        if (!paired) out[n++] = text[i];
    }
    out[n] = 0;
}

void cut_copy(Text out, const char* text, int width) {
    if (width > CARRY_TEXT_MAX) width = CARRY_TEXT_MAX;
    int n = 0;
    while (n < width && text[n]) n++;
    std::memcpy(out, text, (size_t)n);
    out[n] = 0;
}

}  // namespace

int confirm_carry(const char* new_text, const char* current, int width, const char* code,
                  const char* title, const char* label) {
    Text t, l, now, next;
    strip_stars(t, title ? title : "");
    strip_stars(l, label ? label : "");
    cut_copy(next, new_text ? new_text : "", width);
    cut_copy(now, current ? current : "", width);
    const char* lines[] = {CARRY_CONTAINS, CARRY_REPLACE, now, next, t, l};
    int w = 0;
    for (const char* s : lines) w = (int)std::strlen(s) > w ? (int)std::strlen(s) : w;
    // The window is w + 4 columns wide, centred on 80. The first prompt alone makes w at least 41,
    // giving columns 17 to 61; the maximum of 72 gives 2 to 77.
    int left = (76 - w) / 2;

    const rect area = {(uint8_t)CARRY_TOP, (uint8_t)left, (uint8_t)(CARRY_BOTTOM + 1),
                       (uint8_t)(left + w + 4)};
    // Save before drawing, and restore the same rectangle at the end, or the page under the window
    // is lost.
    savewin(area);
    drawwin(left, CARRY_TOP, left + w + 3, CARRY_BOTTOM, "", CARRY_COLOUR);
    auto centred = [&](int row, const char* text, int colour, int len) {
        int col = left + (w + 4 - len) / 2;
        putstr(row, col, text, colour);
        return col;
    };
    auto line = [&](int row, const char* text, int colour) {
        centred(row, text, colour, (int)std::strlen(text));
    };
    line(7, CARRY_CONTAINS, CARRY_COLOUR);
    line(8, now, CARRY_VALUE_COLOUR);
    line(9, CARRY_REPLACE, CARRY_COLOUR);
    line(10, next, CARRY_VALUE_COLOUR);
    line(12, t, CARRY_COLOUR);
    line(13, l, CARRY_COLOUR);
    line(14, code ? code : "", CARRY_COLOUR);
    int ask = (int)std::strlen(CARRY_ASK_YN);
    // Centred as if one column longer than its 8 characters; the cursor then goes to col + 7, on
    // the underscore.
    int col = centred(16, CARRY_ASK_YN, CARRY_COLOUR, ask + 1);
    gotorc(16, col + ask - 1);
    beep();
    int k;
    // Only Y or N ends the question; other keys, Esc included, just beep.
    for (;;) {
        k = getkey();
        if (k == 'Y' || k == 'y' || k == 'N' || k == 'n') break;
        beep();
    }
    restwin(area);
    return k == 'Y' || k == 'y';
}

// Finds a field from a code with one-based numbers: "B-2-13" is index 12 on the second page of
// section B. Returns null for a malformed code or a number out of range.
field_def* field_by_code(const char* code) {
    if (!code || !code[0] || code[1] != '-') return nullptr;
    int page_no = 0, field_no = 0;
    char dash = 0;
    if (std::sscanf(code + 2, "%d%c%d", &page_no, &dash, &field_no) != 3 || dash != '-') return nullptr;
    int first = first_page_of(code[0]);
    int page = first + page_no - 1;
    // The range tests must come before the table is indexed. The letter test rejects a page number
    // that runs on into another section.
    if (first >= NUM_PAGES || page_no < 1 || page >= NUM_PAGES || page_table[page].letter != code[0])
        return nullptr;
    field_def* fields = page_table[page].fields;
    if (field_no < 1 || field_no > table_field_count(fields)) return nullptr;
    return &fields[field_no - 1];
}

bool value_changed(const field_def& f) {
    // Compares with the copy the field loop takes on entering a field, so the answer is meaningful
    // only for that field. The copy holds at most 100 characters, hence the limit; letter case and
    // blanks count.
    return std::strncmp(f.fval ? f.fval : "", ed.old_value, OLD_VALUE_SIZE - 1) != 0;
}
