// The readable source of an addendum file: the demo addenda are written as
// text (data/addenda/*.txt) and turned into addendum files by
// tools/mkaddendum at build time; the tests read the same sources through
// this header.
//
//     # a comment
//     [B-2-13]          a section, by its field code ("1" and "2": the
//                       beginning and the ending addenda)
//     Text of a paragraph, written on as many lines as it takes; the lines
//     are joined with one blank and wrapped as the page editor wraps them.
//
//     A blank line ends a paragraph.
//
// The sections are built in the line pool with the page editor's own
// wrapping, so that the file is the one FORMENT would write for them.
#pragma once
#include <string>

#include "forment/addendum.h"
#include "forment/page_editor.h"
#include "tools/report_source.h"

namespace addendum_source {

using report_source::trim;

// A paragraph at the end of a section: in the section's empty only line,
// else in a new line after its last, then wrapped.  False when the pool
// has no line left.
inline bool add_paragraph(int section, const std::string& text) {
    int last = last_line(section);
    int n = last;
    if (last < 0 || line_at(last).text[0] || line_at(last).prev >= 0) {
        n = take_line();
        if (n < 0) return false;
        if (last < 0)
            adm.section_head[section] = (int16_t)n;
        else
            link_after(last, n);
    }
    int pieces = store_text(section, n, text.c_str());
    line_at(last_line(section)).flags |= TL_PARA_END;
    (void)pieces;
    rewrap(section, n, -1);
    return true;
}

}  // namespace addendum_source

// Apply an addendum source to the sections, all emptied first (each is left
// with one empty line at least).  Returns "" or the first error as "line N:
// what".
inline std::string apply_addendum_source(const std::string& text) {
    using namespace addendum_source;
    for (int s = 0; s < ADD_SECTIONS; s++) {
        release_section(s);
        adm.section_head[s] = (int16_t)take_line();
    }
    int section = -1;
    std::string paragraph;
    int line_no = 0;
    auto flush = [&]() {
        bool ok = paragraph.empty() || add_paragraph(section, paragraph);
        paragraph.clear();
        return ok;
    };
    size_t at = 0;
    while (at < text.size()) {
        line_no++;
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = trim(text.substr(at, end - at));
        at = end + 1;
        auto fail = [&](const std::string& what) { return "line " + std::to_string(line_no) + ": " + what; };
        if (!line.empty() && line[0] == '#') continue;
        if (line.empty()) {
            if (!flush()) return fail("more text than the addendum's 400 lines hold");
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            if (!flush()) return fail("more text than the addendum's 400 lines hold");
            std::string code = line.substr(1, line.size() - 2);
            section = addendum_section_of(code.c_str());
            if (section < 0) return fail("no section " + code);
            continue;
        }
        if (section < 0) return fail("text before the first [section]");
        paragraph += (paragraph.empty() ? "" : " ") + line;
    }
    if (!flush()) return "line " + std::to_string(line_no) + ": more text than the addendum's 400 lines hold";
    return "";
}
