// The line pool of the addendum and the sections' chains: taking and
// freeing lines, linking them into a section, and finding where a
// section's own text begins, past its rulers and the text merged from the
// DEFAULTS addendum.  Lines are named by their index in the pool.
#include <cstring>

#include "forment/addendum.h"
#include "lib/fatal.h"
#include "lib/strings.h"

AddendumState adm = {
    {
        {"1  1. <Beginning Addenda>", "1"},
        {"B  B. Neighborhood Comments", "B-2-13"},
        {"C  C. Special Energy-Efficient Items", "C-1-10"},
        {"C  C. Subject Property Comments", "C-2-13"},
        {"H  H. General Comments", "H-1-1"},
        {"L  L. Additional Comments", "L-1-1"},
        {"2  2. <Ending Addenda>", "2"},
    },
    nullptr,
    {-1, -1, -1, -1, -1, -1, -1},
    0,
    0,
    0,
    false,
};

namespace {

void clear_line(textline& t) {
    t.prev = t.next = -1;
    t.text[0] = 0;
    t.flags = 0;
    t.reserved = 0;
    t.in_use = 0;
}

bool looks_free(const textline& t) {
    return t.prev == -1 && t.next == -1 && t.text[0] == 0;
}

void no_sections() {
    for (int16_t& h : adm.section_head) h = -1;
}

}  // namespace

void alloc_lines() {
    no_sections();
    if (!adm.line_pool) adm.line_pool = (textline*)getmem(sizeof(textline) * ADD_LINES);
    for (int i = 0; i < ADD_LINES; i++) clear_line(adm.line_pool[i]);
    adm.free_lines = ADD_LINES;
    adm.take_from = 0;
}

void free_all_lines() {
    no_sections();
    freeptr(&adm.line_pool);
    adm.free_lines = 0;
}

bool is_section_head(int n) {
    for (int16_t h : adm.section_head)
        if (h == n) return true;
    return false;
}

int take_line() {
    // The count is kept exact, so an empty pool is known without a search.
    if (!adm.line_pool || adm.free_lines <= 0) return -1;
    for (int probes = 0; probes < ADD_LINES; probes++) {
        adm.take_from = (int16_t)((adm.take_from + 1) % ADD_LINES);
        textline& t = line_at(adm.take_from);
        if (t.in_use || t.prev != -1 || t.next != -1 || is_section_head(adm.take_from)) continue;
        clear_line(t);
        t.in_use = 1;
        adm.free_lines--;
        return adm.take_from;
    }
    return -1;
}

void drop_line(int n) {
    clear_line(line_at(n));
    adm.free_lines++;
}

int count_free_lines() {
    int n = 0;
    for (int i = 0; i < ADD_LINES; i++)
        if (looks_free(line_at(i))) n++;
    for (int16_t h : adm.section_head)
        if (h >= 0 && looks_free(line_at(h))) n--;
    adm.free_lines = (int16_t)n;
    return n;
}

int last_line(int section) {
    int n = adm.section_head[section];
    if (n < 0) return -1;
    while (line_at(n).next >= 0) n = line_at(n).next;
    return n;
}

int chain_length(int section) {
    int count = 0;
    for (int n = adm.section_head[section]; n >= 0; n = line_at(n).next) count++;
    return count;
}

void link_after(int at, int n) {
    textline& a = line_at(at);
    textline& t = line_at(n);
    t.prev = (int16_t)at;
    t.next = a.next;
    if (a.next >= 0) line_at(a.next).prev = (int16_t)n;
    a.next = (int16_t)n;
}

void link_before(int section, int at, int n) {
    textline& a = line_at(at);
    textline& t = line_at(n);
    t.next = (int16_t)at;
    t.prev = a.prev;
    if (a.prev >= 0)
        line_at(a.prev).next = (int16_t)n;
    else if (adm.section_head[section] == at)
        adm.section_head[section] = (int16_t)n;
    a.prev = (int16_t)n;
}

void unlink_line(int section, int n) {
    textline& t = line_at(n);
    if (t.prev >= 0) line_at(t.prev).next = t.next;
    if (t.next >= 0) line_at(t.next).prev = t.prev;
    if (adm.section_head[section] == n) adm.section_head[section] = t.next;
    t.prev = t.next = -1;
}

void release_section(int section) {
    int n = adm.section_head[section];
    adm.section_head[section] = -1;
    while (n >= 0) {
        int next = line_at(n).next;
        drop_line(n);
        n = next;
    }
}

namespace {

// An empty line linked after the section's last line `n`, which then ends
// its paragraph: the user's own text starts a paragraph of its own.  -1
// when no line is left.
int append_empty(int n) {
    int t = take_line();
    if (t < 0) return -1;
    link_after(n, t);
    line_at(n).flags |= TL_PARA_END;
    return t;
}

}  // namespace

int first_text_line(int section, int skip_first_default) {
    int n = adm.section_head[section];
    if (n < 0) return -1;
    while (line_at(n).flags & TL_RULER) {
        if (line_at(n).next < 0 && append_empty(n) < 0) return -1;
        n = line_at(n).next;
    }
    while (line_at(n).flags & TL_DEFAULT) {
        if (line_at(n).next < 0 && append_empty(n) < 0) return -1;
        if (skip_first_default && (line_at(n).flags & TL_PARA_END)) {
            // Past the first paragraph: the next line that has text.
            for (n = line_at(n).next; n >= 0; n = line_at(n).next)
                if (line_at(n).text[0] && !(line_at(n).flags & TL_RULER)) return n;
            return -1;
        }
        n = line_at(n).next;
    }
    return n;
}

int print_line_count(int section) {
    int count = 0, upto = 0;
    for (int n = adm.section_head[section]; n >= 0; n = line_at(n).next) {
        const textline& t = line_at(n);
        if (!(t.flags & TL_RULER)) count++;
        if (t.text[0]) upto = count;
    }
    return upto;
}

bool section_has_text(int section) {
    int n = first_text_line(section, 0);
    return n >= 0 && !(line_at(n).next < 0 && line_at(n).text[0] == 0);
}

int addendum_section_of(const char* field_code, int from) {
    if (!field_code || !field_code[0]) return -1;
    for (int s = from < 0 ? 0 : from; s < ADD_SECTIONS; s++)
        if (std::strcmp(adm.sections[s].field_code, field_code) == 0) return s;
    return -1;
}
