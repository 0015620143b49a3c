// The three rule dispatchers.  The tables themselves live in
// rule_tables.cpp; each rule is a small function in the module it belongs
// to (grid navigation, land use, invoice, ...).
#include "forment/rules.h"

#include "forment/field_editor.h"
#include "forment/navigation.h"
#include "lib/scratch.h"

namespace {
// Rules match the section letter and page as they stand when each rule is
// reached: a navigation rule that moves to another grid column makes the
// rules of that column's page the ones that apply from then on.
bool matches(const rule_rec& r, int field) {
    return r.letter != 0 && r.letter == nav.cur_letter && r.page == nav.page_in_section &&
           field >= r.from && field <= r.to;
}

int run_rules(const rule_rec* table, int count, int index, int key, bool test_proposal) {
    int result = index;
    // Each rule gets the scratch area as the dispatcher found it.
    const char* mark = get_buf(0);
    for (int i = 0; i < count; i++) {
        const rule_rec& r = table[i];
        if (!r.rule || !matches(r, test_proposal ? index : ed.cur_field)) continue;
        rel_buf(mark);
        int next = r.rule(result, key);
        // A result below -2 or beyond the page's end is no field: the
        // proposal stands.
        result = (next < -2 || next > ed.page_end) ? index : next;
    }
    return result;
}
}  // namespace

int run_leave_rules(int index, int key) {
    return run_rules(leave_rules, LEAVE_RULES_MAX, index, key, false);
}

int run_enter_rules(int index, int key) {
    return run_rules(enter_rules, ENTER_RULES_MAX, index, key, true);
}

void run_page_hooks(int page, int letter) {
    const char* mark = get_buf(0);
    for (const hook_rec& h : page_hooks) {
        if (h.letter == 0 || !h.hook || h.letter != letter || h.page != page) continue;
        rel_buf(mark);
        h.hook(page, letter);
    }
}
