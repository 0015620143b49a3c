// The readable source of a report: the demo reports are written as text
// (data/reports/*.txt) and turned into report files by tools/mkreport at
// build time; the report tests read the same sources through this header.
//
//     # a comment
//     @resume = A-1-1               where FORMENT resumes (section, page, field)
//     A-1-8 = Jordan P. Whitlock    a field by its field code, and its value
//     B-2-13 += more words          continues a text, after one blank
//     C-1-3 = "  kept blanks"       quotes keep leading and trailing blanks
//
// Values are stored as the field editor stores an entry ended with Enter:
// numbers of NUMBER, ADJUST and CALC fields re-formatted for their field,
// RTEXT right-aligned; a value longer than its field is an error.
#pragma once
#include <cstdio>
#include <string>

#include "form/tables.h"
#include "lib/logon.h"
#include "lib/numbers.h"
#include "report/report_file.h"

namespace report_source {

inline std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Page index and 0-based field of a field code; false when the code names
// no field.
inline bool find_field(const std::string& code, int* page, int* index) {
    char letter = 0;
    int pg = 0, fld = 0, used = 0;
    if (std::sscanf(code.c_str(), "%c-%d-%d%n", &letter, &pg, &fld, &used) != 3 ||
        used != (int)code.size())
        return false;
    for (int p = 0; p < NUM_PAGES; p++) {
        if (page_table[p].letter != letter || page_number_in_section(p) != pg) continue;
        if (fld < 1 || fld > table_field_count(page_table[p].fields)) return false;
        *page = p;
        *index = fld - 1;
        return true;
    }
    return false;
}

// The value as the field editor would leave it; false when it does not fit.
inline bool store(field_def& f, const std::string& text) {
    int width = field_width(f);
    std::string v = text;
    int type = field_type(f.ftype);
    if (type == NUMBER || type == ADJUST || type == CALC) {
        double value = parsenum(v.c_str(), width);
        if (num_style.num_valid) {
            // Rules write their results without the typed style; the editor
            // shows adjustments signed as the loader block says.
            if (type == CALC) num_style = NumberStyle{};
            if (type == ADJUST) num_style.num_sign = blk_byte(BLK_PLUS_SIGN) ? 1 : 0;
            fmtnum(value, f.fval, width, f.fattr, f.ftype);
            return true;
        }
        num_style = NumberStyle{};
    } else if (type == RTEXT && !v.empty()) {
        v = trim(v);
        if ((int)v.size() < width) v.insert(0, width - v.size(), ' ');
    }
    if ((int)v.size() > width) return false;
    v.copy(f.fval, v.size());
    f.fval[v.size()] = 0;
    return true;
}

}  // namespace report_source

// Apply a report source to the value buffers (allocated, normally cleared
// first).  Returns "" or the first error as "line N: what".
inline std::string apply_report_source(const std::string& text) {
    using namespace report_source;
    size_t at = 0;
    for (int line_no = 1; at < text.size(); line_no++) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = trim(text.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& what) {
            return "line " + std::to_string(line_no) + ": " + what;
        };
        size_t eq = line.find('=');
        if (eq == std::string::npos) return fail("no '='");
        bool append = eq > 0 && line[eq - 1] == '+';
        std::string code = trim(line.substr(0, append ? eq - 1 : eq));
        std::string value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);

        int page, index;
        if (code == "@resume") {
            if (!find_field(value, &page, &index)) return fail("bad position " + value);
            rpt.in_hdr[HDR_POS_SECTION] = (uint8_t)page_table[page].letter;
            rpt.in_hdr[HDR_POS_PAGE] = (uint8_t)(page_number_in_section(page) - 1);
            rpt.in_hdr[HDR_POS_FIELD] = (uint8_t)index;
            continue;
        }
        if (!find_field(code, &page, &index)) return fail("no field " + code);
        field_def& f = page_table[page].fields[index];
        if (append) value = std::string(f.fval) + (f.fval[0] ? " " : "") + value;
        if (!store(f, value))
            return fail(code + " holds at most " + std::to_string(f.flen) + " characters");
    }
    return "";
}
