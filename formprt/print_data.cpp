// The S file and the photo data file (see print_data.h).  The line tables
// below say which value goes on which line; a field is named by its page
// and its position in that page's field table (O.11 is field 11 of page O,
// the Firm Name).  Grid 1 is the table of pages D-G, grid 2 that of I-K;
// in each, comparable n's fields start at 20 + 35 (n - 1): address line 1,
// address line 2, proximity, sales price, date of sale, ...
#include "formprt/print_data.h"

#include <cstring>
#include <vector>

#include "form/page_index.h"
#include "formprt/formprt.h"
#include "lib/logon.h"
#include "lib/numbers.h"
#include "lib/paths.h"
#include "lib/years.h"
#include "platform/dos_errors.h"
#include "platform/dosfs.h"
#include "report/report_file.h"
#include "report/values.h"

namespace {

constexpr const char LINE_END[] = "\r\n";
constexpr const char DATE_BLANKS[] = "   ";
constexpr const char PHOTO_PHONE_BLANKS[] = "     ";
// The longest DOS path the programs build (rpt_path's 80 bytes).
constexpr int PATH_SIZE = 80;

// Photo page fields: the title, the layout boxes (1, 2, 3 photos,
// Stationery), the size boxes, then 12 caption lines for each photo.
enum {
    PH_TITLE = 0,
    PH_ONE = 1,
    PH_TWO = 2,
    PH_THREE = 3,
    PH_STATIONERY = 4,
    PH_SMALL = 5,  // 3.5 x 5.0 inch
    PH_LARGE = 6,  // 4.0 x 6.0 inch
    PH_FIRST_CAPTION = 7,
    PH_LAST_CAPTION = 42,
};

// Invoice fields of page M: the five items' amounts, the total, the tax.
constexpr int M_AMOUNTS[] = {7, 9, 11, 13, 15};
constexpr int M_TOTAL = 16, M_TAX = 18;

// Grid fields: the first of the comparables, their count and the summary.
constexpr int GRID_RESULTS_FIRST = GRID_SUMMARY_FIELD;  // 125
constexpr int GRID_RESULTS_LAST = GRID_FIELDS - 1;      // 137

const field_def& field(int page, int n) { return page_table[page].fields[n]; }

// A field's stored text ("" when it has no buffer).
std::string v(int page, int n) {
    const field_def& f = field(page, n);
    return f.fval ? std::string(f.fval, (size_t)value_len(f)) : std::string();
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
std::string t(int page, int n) { return trimmed(v(page, n)); }

bool marked(int photo_page, int n) { return !t(photo_page, n).empty(); }

int photo_page_index(int photo) { return PAGE_P1 + photo - 1; }

// A line table being filled.
struct Lines {
    std::vector<std::string> rows;
    void add(const std::string& s) { rows.push_back(s); }
    void field(int page, int n) { add(v(page, n)); }
    void empty(int count) { rows.insert(rows.end(), (size_t)count, std::string()); }
    void composed(const std::string& s) { add(clean_composed(s)); }
};

// "%s, %s   %s" of city, state and zip code; "%s, %s" of city and state.
std::string city_state_zip() {
    return t(PAGE_A1, 9) + ", " + t(PAGE_A1, 11) + DATE_BLANKS + t(PAGE_A1, 12);
}
std::string city_state() { return t(PAGE_A1, 9) + ", " + t(PAGE_A1, 11); }
// The firm's address lines joined.
std::string firm_address() {
    return t(PAGE_O1, 13) + ", " + t(PAGE_O1, 14) + ", " + t(PAGE_O1, 15);
}

// The client's address as two lines: street and suite, then city, state
// and zip code; two empty lines when there is no street.
void client_address(Lines* l) {
    if (t(PAGE_O1, 3).empty()) {
        l->empty(2);
        return;
    }
    l->composed(t(PAGE_O1, 3) + ", " + t(PAGE_O1, 4));
    l->composed(t(PAGE_O1, 5));
}

// The four values of each comparable of a grid: address lines, price, date.
void grid_sales(Lines* l, int grid_page) {
    for (int column = GRID_SUBJECT + 1; column <= GRID_COLUMNS; column++) {
        int first = grid_first_field(column);
        l->field(grid_page, first);
        l->field(grid_page, first + 1);
        l->field(grid_page, first + COMP_PRICE);
        l->field(grid_page, first + COMP_PRICE + 1);
    }
}

double number_of(int page, int n) {
    std::string s = v(page, n);
    return parsenum(s.c_str(), (int)s.size());
}

// "as of" date: the day part and the year.
std::string as_of_date() {
    std::string year = t(PAGE_H1, 3);
    if (!year.empty()) {
        char whole[32];
        year_text(year.c_str(), this_year(), whole, sizeof whole);
        year = whole;
    }
    return t(PAGE_H1, 2) + ", " + year;
}

std::string total_with_tax() {
    const field_def& f = field(PAGE_M1, M_TOTAL);
    std::vector<char> out((size_t)field_width(f) + 1);
    fmtnum(number_of(PAGE_M1, M_TOTAL) + number_of(PAGE_M1, M_TAX), out.data(), field_width(f),
           f.fattr, f.ftype);
    return out.data();
}

std::string total_of_items() {
    int nonzero = 0;
    for (int n : M_AMOUNTS)
        if (number_of(PAGE_M1, n) != 0) nonzero++;
    return nonzero >= 2 ? v(PAGE_M1, M_TOTAL) : std::string();
}

std::vector<std::string> print_data_lines() {
    Lines l;
    l.field(PAGE_O1, 11);  // 1-4: firm name, firm type, federal id, firm address
    l.field(PAGE_O1, 12);
    l.field(PAGE_M1, 21);
    l.field(PAGE_O1, 13);
    l.field(PAGE_A1, 0);  // 5-9: file number, address, city, state, zip code
    for (int n : {8, 9, 11, 12}) l.field(PAGE_A1, n);
    l.empty(2);
    l.field(PAGE_H1, 2);  // 12-14: the "as of" date, the market value
    l.field(PAGE_H1, 3);
    l.field(PAGE_H1, 1);
    l.add(std::to_string(rpt.client_doc));  // 15
    l.empty(2);
    for (int n = 3; n <= 5; n++) l.field(PAGE_M1, n);  // 18-20: the client's references
    grid_sales(&l, PAGE_I1);                            // 21-32
    grid_sales(&l, PAGE_D1);                            // 33-44
    l.add(std::to_string(rpt.appr_doc));                // 45-46
    l.add(std::to_string(rpt.rappr_doc));
    l.field(PAGE_H1, 4);  // 47-48: completed by, the date
    l.field(PAGE_H1, 7);
    l.empty(2);
    l.field(PAGE_M1, 0);                                 // 51: invoice date
    for (int n = 6; n <= 20; n++) l.field(PAGE_M1, n);   // 52-66: items, totals, tax, paid
    for (int n = 22; n <= 25; n++) l.field(PAGE_M1, n);  // 67-70: terms, remarks, borrower
    l.empty(9);
    for (int n = 0; n <= 10; n++) l.field(PAGE_O1, n);   // 80-90: the letter
    for (int n = 14; n <= 16; n++) l.field(PAGE_O1, n);  // 91-93: the firm's other lines
    l.empty(30);
    l.field(PAGE_M1, 1);  // 124-125: invoice number, order date
    l.field(PAGE_M1, 2);
    l.composed(as_of_date());                                  // 126
    l.composed(city_state_zip());                              // 127
    l.composed(city_state());                                  // 128
    l.composed(firm_address());                                // 129
    l.composed(firm_address() + DATE_BLANKS + t(PAGE_O1, 16));  // 130
    l.add(t(PAGE_O1, 2));                                      // 131
    client_address(&l);                                        // 132-133
    l.add(total_of_items());                                   // 134
    l.add(total_with_tax());                                   // 135
    l.empty(12);
    l.field(PAGE_H1, 6);  // 148: certification
    l.empty(1);
    for (int n = GRID_RESULTS_FIRST; n <= GRID_RESULTS_LAST; n++) l.field(PAGE_I1, n);  // 150-162
    for (int n = GRID_RESULTS_FIRST + 1; n <= GRID_RESULTS_LAST; n++) l.field(PAGE_D1, n);  // 163-174
    l.field(PAGE_A1, 10);                                // 175: county
    for (int n = 0; n <= 19; n++) l.field(PAGE_R1, n);   // 176-195: the custom page
    return l.rows;
}

std::vector<std::string> photo_data_lines(int photo) {
    int page = photo_page_index(photo);
    Lines l;
    l.field(PAGE_O1, 11);  // 1-4
    l.field(PAGE_O1, 12);
    l.field(PAGE_A1, 0);
    l.field(PAGE_O1, 13);
    l.field(page, PH_TITLE);                                               // 5
    for (int n = PH_FIRST_CAPTION; n <= PH_LAST_CAPTION; n++) l.field(page, n);  // 6-41
    l.field(PAGE_M1, 25);                                                  // 42: borrower
    for (int n = 8; n <= 12; n++) l.field(PAGE_A1, n);                     // 43-47
    l.composed(city_state_zip());                                          // 48-49
    l.composed(city_state());
    l.add(t(PAGE_O1, 2));  // 50
    client_address(&l);    // 51-52
    l.field(PAGE_H1, 2);   // 53-55
    l.field(PAGE_H1, 3);
    l.field(PAGE_H1, 1);
    l.empty(35);
    for (int n = 14; n <= 16; n++) l.field(PAGE_O1, n);  // 91-93
    l.empty(35);
    l.composed(firm_address());  // 129-130
    l.composed(firm_address() + PHOTO_PHONE_BLANKS + t(PAGE_O1, 16));
    l.empty(5);
    return l.rows;
}

bool write_lines(FILE* f, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::fputs(line.c_str(), f);
        std::fputs(LINE_END, f);
    }
    return std::ferror(f) == 0;
}

}  // namespace

std::string clean_composed(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != ',' && text[i] != ' ') {
            out += text[i++];
            continue;
        }
        size_t end = i, last_comma = std::string::npos;
        int commas = 0;
        for (; end < text.size() && (text[end] == ',' || text[end] == ' '); end++)
            if (text[end] == ',') {
                commas++;
                last_comma = end;
            }
        out.append(text, commas > 1 ? last_comma : i, end - (commas > 1 ? last_comma : i));
        i = end;
    }
    size_t b = out.find_first_not_of(", ");
    if (b == std::string::npos) return std::string();
    return out.substr(b, out.find_last_not_of(", ") - b + 1);
}

std::string photo_picture_code(int photo) {
    int page = photo_page_index(photo);
    if (marked(page, PH_STATIONERY)) return "100";
    bool small = marked(page, PH_SMALL);
    if (!small && !marked(page, PH_LARGE)) return "";
    const int layouts[] = {PH_ONE, PH_TWO, PH_THREE};
    for (int i = 0; i < 3; i++)
        if (marked(page, layouts[i])) return std::to_string((small ? 101 : 104) + i);
    return "";
}

std::string photo_background_code(int photo) {
    int page = photo_page_index(photo);
    if (marked(page, PH_STATIONERY)) return "100";
    return marked(page, PH_SMALL) ? "101" : "102";
}

bool photo_has_text(int photo) {
    int page = photo_page_index(photo);
    if (!t(page, PH_TITLE).empty()) return true;
    for (int n = PH_FIRST_CAPTION; n <= PH_LAST_CAPTION; n++)
        if (!t(page, n).empty()) return true;
    return false;
}

bool save_text_file(const std::string& dos_path, const std::function<bool(FILE*)>& write) {
    if (dos_path.empty()) return false;
    // Under the file's claim, what a save cut short left beside it (a print
    // ended by a quit or a crash) goes first; another station printing the
    // same report holds the claim, and its new copy is left alone.
    DosClaim claim;
    bool claimed = dos_claim(dos_path.c_str(), &claim) == DOS_OK;
    if (claimed) dos_save_leftovers(dos_path.c_str());
    DosSave save;
    bool saved = false;
    if (dos_save_begin(dos_path.c_str(), nullptr, &save) == DOS_OK) {
        if (write(save.f))
            saved = dos_save_commit(&save) == DOS_OK;
        else
            dos_save_abort(&save);
    }
    if (claimed) dos_unclaim(&claim);
    return saved;
}

std::string data_file_path(const std::string& report_path, char last) {
    std::string name = report_path.substr(report_path.find_last_of("\\:") + 1);
    size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string(blk_text(BLK_RPT_EXT)) : name.substr(dot + 1);
    if (ext.empty()) return std::string();
    ext.back() = last;
    char out[PATH_SIZE];
    return sidepath(out, sizeof out, report_path.c_str(), ext.c_str()) ? out : std::string();
}

bool write_print_data(FILE* f) { return write_lines(f, print_data_lines()); }

bool write_photo_data(int photo) {
    if (photo < 1 || photo > PHOTO_PAGES) return false;
    std::vector<std::string> lines = photo_data_lines(photo);
    return save_text_file(data_file_path(fp.rpt_path, '!'),
                          [&](FILE* f) { return write_lines(f, lines); });
}

bool write_s_file(const std::string& report_path) {
    return save_text_file(data_file_path(report_path, 'S'), write_print_data);
}

void delete_print_data(const std::string& report_path) {
    for (char last : {'S', '!'}) {
        std::string path = data_file_path(report_path, last);
        if (!path.empty()) dos_delete(path.c_str());
    }
}
