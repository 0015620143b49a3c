// Sorting and filtering the list.  The newest change comes first by
// default: the report just worked on is at the top when the desk comes back.
#include "picker/order.h"

#include <algorithm>
#include <cstring>

#include "lib/strings.h"
#include "picker/list.h"

namespace {

int compare_nocase(const char* a, const char* b) {
    for (;; a++, b++) {
        int ca = upcase((unsigned char)*a), cb = upcase((unsigned char)*b);
        if (ca != cb || !ca) return ca - cb;
    }
}

bool contains_nocase(const char* text, const char* part) {
    size_t n = std::strlen(part);
    for (; *text; text++) {
        size_t i = 0;
        while (i < n && text[i] && upcase((unsigned char)text[i]) == upcase((unsigned char)part[i])) i++;
        if (i == n) return true;
    }
    return n == 0;
}

bool matches(const DeskEntry& e, const char* filter) {
    char date[11];
    list_date(e, date);
    return contains_nocase(e.name, filter) || contains_nocase(e.number, filter) ||
           contains_nocase(e.borrower, filter) || contains_nocase(e.address, filter) ||
           contains_nocase(date, filter);
}

uint32_t changed(const DeskEntry& e) { return uint32_t(e.date) << 16 | e.time; }

// Strict weak orders; the name breaks every tie, so the order is the same
// on every run.
bool before(const DeskEntry& a, const DeskEntry& b, SortOrder sort) {
    if (sort == SORT_CHANGED && changed(a) != changed(b)) return changed(a) > changed(b);
    if (sort == SORT_NUMBER) {
        // Reports without a file number go last.
        bool ea = !a.number[0], eb = !b.number[0];
        if (ea != eb) return eb;
        int c = compare_nocase(a.number, b.number);
        if (c) return c < 0;
    }
    return std::strcmp(a.name, b.name) < 0;
}

}  // namespace

void order_view(std::vector<DeskEntry>& entries, SortOrder sort, const char* filter,
                std::vector<int>* view) {
    bool need_values = sort == SORT_NUMBER || (filter && *filter);
    view->clear();
    for (int i = 0; i < (int)entries.size(); i++) {
        if (need_values) list_read(&entries[i]);
        if (!filter || !*filter || matches(entries[i], filter)) view->push_back(i);
    }
    std::stable_sort(view->begin(), view->end(),
                     [&](int a, int b) { return before(entries[a], entries[b], sort); });
}

int order_find(const std::vector<DeskEntry>& entries, const std::vector<int>& view,
               const char* name) {
    for (int i = 0; i < (int)view.size(); i++)
        if (compare_nocase(entries[view[i]].name, name) == 0) return i;
    return -1;
}

SortOrder order_next(SortOrder sort) {
    return sort == SORT_CHANGED ? SORT_NAME : sort == SORT_NAME ? SORT_NUMBER : SORT_CHANGED;
}

const char* order_title(SortOrder sort) {
    return sort == SORT_CHANGED ? "last change" : sort == SORT_NAME ? "name" : "file number";
}
