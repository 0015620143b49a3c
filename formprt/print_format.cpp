// Print formats (see print_format.h).
//
// Format 13 turns the zero a number field shows (its zero class's shown
// text) into the zero the report prints (the printed text); format 12 then
// leaves that printed zero as it is and gives every other number its
// thousands separators.
//
// Format 59 prints the net adjustment percentage after "Net:  " with the
// blanks that right-justified the number cut, so that the percentage fits
// the entry it was formatted for.
#include "formprt/print_format.h"

#include <cstdio>
#include <cstring>

#include "form/page_index.h"
#include "formprt/page_map.h"
#include "formprt/printer_config.h"
#include "lib/block.h"
#include "lib/logon.h"
#include "lib/numbers.h"
#include "lib/strings.h"

namespace {

// Turns a field's text into its printed form and works from the print map's entry, which gives the
// width and the field definition. print_format handles the general codes itself and passes the
// rest to formatit, and the number codes lean on valid_number, zero_form and thousands. Most
// results are returned as text, but the sign box codes write straight into the page buffer pb and
// return nothing to print. Parsing a number changes the shared num_style, so valid_number and
// sign_box save it and put it back.
constexpr int CENTRE_MAX = 100;
constexpr int THOUSANDS_MAX = 127;
constexpr int MAX_DECIMALS = 8;
// The grid options' table: the net adjustment percentage setting.
constexpr int OPTION_NET_PERCENT = 5;

// Where the sign boxes of a comparable's net adjustment are.
struct SignBox {
    int plus_col, minus_col, first_amount, last_amount;
};
// The amount columns are those of fields 127, 131 and 135 in the print maps, the same on both
// pages, so a change to those entries must be made here too.
constexpr SignBox SIGN_BOXES[3] = {{26, 31, 39, 46}, {50, 54, 61, 68}, {72, 78, 85, 93}};
constexpr int SIGN_ROW_PAGE1 = 71, SIGN_ROW_PAGE2 = 32;

std::string cut_leading(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}
std::string cut_trailing(const std::string& s) {
    size_t i = s.find_last_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(0, i + 1);
}
std::string right_justified(const std::string& s, int width) {
    return (int)s.size() < width ? std::string((size_t)(width - (int)s.size()), ' ') + s : s;
}
// Leading blanks count as part of the text, and an odd blank falls to the right: "AREA" in width 9
// gets (9 - 4) / 2 = 2 blanks before it. No blanks are added after it.
std::string centred(const std::string& text, int width) {
    if (width > CENTRE_MAX) return text;
    std::string t = cut_trailing(text);
    int lead = ((int)width - (int)t.size()) / 2;
    return lead > 0 ? std::string((size_t)lead, ' ') + t : t;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (upcase((unsigned char)a[i]) != upcase((unsigned char)b[i])) return false;
    return true;
}

int decimals_of(const field_def* f) {
    int d = f ? format_code(f->fattr) : 0;
    return d > MAX_DECIMALS ? 0 : d;
}
int class_of(const field_def* f) { return f ? zero_class(f->ftype) : 0; }

// The number's sign, its integer digits grouped by threes, and what
// followed them (the fraction or a K), into `out`.
bool group(const std::string& number, std::string* out) {
    std::string t = cut_trailing(cut_leading(number));
    std::string sign;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        sign = t.substr(0, 1);
        t.erase(0, 1);
    }
    size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') digits++;
    std::string rest = t.substr(digits);
    if (!rest.empty() && rest[0] != '.' && rest != "K" && rest != "k") return false;
    std::string grouped;
    for (size_t i = 0; i < digits; i++) {
        if (i > 0 && (digits - i) % 3 == 0) grouped += ',';
        grouped += t[i];
    }
    *out = sign + grouped + rest;
    return true;
}

// Null stands for a bad page, a page with no map or an entry outside it, so callers may ask for
// the entry after the last one.
const MapEntry* entry_at(int page, int entry) {
    if (page < 1 || page > MAP_PAGES || !print_maps.page[page]) return nullptr;
    if (entry < 0 || entry >= map_entries(page)) return nullptr;
    return &print_maps.page[page][entry];
}

void sign_box(const std::string& text, int comparable, int row) {
    NumberStyle saved = num_style;
    double v = parsenum(text.c_str(), (int)text.size());
    num_style = saved;
    if (v == 0) return;
    const SignBox& b = SIGN_BOXES[comparable];
    char mark = (char)pcd.def.check_char;
    char* line = pb.cell[row];
    // The mark takes over from the minus sign, so the amount has to be on the row before its
    // dashes are blanked; the maps list the sign box entries after the amounts. A zero amount has
    // returned above and marks neither box.
    if (text.find('-') != std::string::npos) {
        line[b.minus_col] = mark;
        for (int c = b.first_amount; c <= b.last_amount; c++)
            if (line[c] == '-') line[c] = ' ';
    } else {
        line[b.plus_col] = mark;
    }
}

}  // namespace

bool valid_number(const std::string& text) {
    if (text.find_first_of("0123456789") == std::string::npos) return false;
    NumberStyle saved = num_style;
    parsenum(text.c_str(), (int)text.size());
    bool valid = num_style.num_valid != 0;
    num_style = saved;
    return valid;
}

std::string zero_form(int cls, int decimals, bool printed) {
    char z[ZERO_TEXT_MAX + 1];
    zerotext(cls, printed, z);
    // Only an exact "0" takes the decimals: with two places it becomes "0.00". Any other zero text
    // is used as zerotext gives it, less its leading blanks.
    if (std::strcmp(z, "0") == 0) {
        char n[32];
        std::snprintf(n, sizeof n, "%.*f", decimals, 0.0);
        return n;
    }
    return cut_leading(z);
}

bool thousands(std::string* text, int width, unsigned char fattr, unsigned char ftype) {
    if ((int)text->size() > THOUSANDS_MAX || !valid_number(*text)) return false;
    std::string grouped;
    // "1234567" fits a width of 8 as it stands but not as "1,234,567", which is 9 long, so it goes
    // on to the number formatter.
    if (group(*text, &grouped) && (int)grouped.size() <= width) {
        *text = grouped;
        return true;
    }
    // Written again by the number formatter, which knows how to make a
    // number fit its width (fewer decimals, the thousands form).
    char buf[THOUSANDS_MAX + 1];
    int w = width < THOUSANDS_MAX ? width : THOUSANDS_MAX;
    double v = parsenum(text->c_str(), (int)text->size());
    fmtnum(v, buf, w, fattr, ftype);
    if (std::strchr(buf, '*')) return false;
    // The commas can make the formatter's text too long again, hence the second check of the
    // width. The caller's text is changed only on success.
    if (group(buf, &grouped) && (int)grouped.size() <= width) {
        *text = grouped;
        return true;
    }
    return false;
}

std::string print_format(const std::string& text, int code, int page, int entry) {
    const MapEntry* e = entry_at(page, entry);
    // Without a map entry the width is 0 and the field null, so centring and justifying add no
    // blanks.
    int width = e ? entry_width(*e) : 0;
    const field_def* f = e ? entry_field(*e) : nullptr;
    std::string r = text;
    switch (code) {
        case 0:
            break;
        case 10:
            r = centred(text, width);
            break;
        case 11:
            if (text == "X") r = std::string(1, (char)pcd.def.check_char);
            break;
        case 12:
        case 19: {
            // The text has to match the whole zero text apart from letter case and leading blanks.
            // When thousands fails, r is still the stored text and is justified as it is.
            std::string zero = zero_form(class_of(f), decimals_of(f), true);
            if (!same_ignoring_case(cut_leading(text), zero))
                thousands(&r, width, f ? f->fattr : 0, f ? f->ftype : 0);
            r = code == 12 ? right_justified(r, width) : cut_leading(r);
            break;
        }
        case 13: {
            std::string shown = zero_form(class_of(f), decimals_of(f), false);
            if (same_ignoring_case(cut_leading(text), shown))
                r = right_justified(zero_form(class_of(f), decimals_of(f), true), width);
            break;
        }
        case 14:
            if (valid_number(text)) {
                size_t last = text.find_last_not_of(' ');
                // The sign takes a blank where there is one, to keep the length: "12.5  " becomes
                // "12.5% ", and "  12" loses one leading blank to become " 12%". Only a text
                // without blanks at its ends grows.
                if (last + 1 < text.size())
                    r[last + 1] = '%';
                else if (text[0] == ' ')
                    r = text.substr(1) + "%";
                else if ((int)text.size() < FORMAT_MAX)
                    r = text + "%";
            }
            break;
        case 15:
            if (valid_number(text)) {
                size_t first = text.find_first_not_of(' ');
                // The dollar sign replaces the blank just before the number, so "  350" becomes "
                // $350" with its right edge unmoved.
                if (first > 0)
                    r[first - 1] = '$';
                else if ((int)text.size() < FORMAT_MAX)
                    r = "$" + text;
            }
            break;
        case 16:
            r = cut_leading(text);
            break;
        case 17:
            r = right_justified(cut_trailing(text), width);
            break;
        case 18: {
            std::string t = text;
            if (t == "a" || t == "A") t = blk_byte(BLK_UPCASE_ENTRY) ? "AREA" : "Area";
            r = centred(t, width);
            break;
        }
        default:
            // The empty last argument is what formatit gives back for a code it does not know, so
            // such a code prints nothing.
            r = formatit(text, code, page, entry, width, std::string());
            break;
    }
    if ((int)r.size() > FORMAT_MAX) r.resize(FORMAT_MAX);
    return r;
}

std::string formatit(const std::string& text, int code, int page, int entry, int /*width*/,
                     const std::string& so_far) {
    switch (code) {
        case 51:
        case 52:
        case 53:
            sign_box(text, code - 51, SIGN_ROW_PAGE1);
            return std::string();
        case 56:
        case 57:
        case 58:
            sign_box(text, code - 56, SIGN_ROW_PAGE2);
            return std::string();
        case 54: {
            // The next entry in the map supplies the second half, so the two must stay neighbours;
            // the maps give that neighbour format 55 to keep it from printing twice.
            const MapEntry* next = entry_at(page, entry + 1);
            const field_def* f = next ? entry_field(*next) : nullptr;
            return cut_trailing(text) + ", " + (f ? field_text(f) : "");
        }
        case 55:
            return std::string();
        case 59: {
            const char* opt = field_text(&page_table[PAGE_Q1].fields[OPTION_NET_PERCENT]);
            // "12.5" gives "Net:  12.5%", 11 characters, which just fills columns 26 to 36 of the
            // first comparable's entry.
            if (opt[0] == 'Y' || opt[0] == 'y') return "Net:  " + cut_leading(text) + "%";
            return std::string();
        }
        default:
            return so_far;
    }
}
