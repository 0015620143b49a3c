// The invoice page: the total of the five detail amounts, the tax at the
// typed rate, the amount due after what was paid, and the empty detail
// lines skipped on the way to the total.
#include "form/page_index.h"
#include "forment/field_editor.h"
#include "forment/field_ops.h"
#include "forment/field_rules.h"
#include "lib/keys.h"
#include "lib/strings.h"

namespace {

// M-1: five detail lines (description, amount), the total, the tax rate
// and amount, the amount paid and the amount due.
constexpr int FIRST_DETAIL = 6, DETAIL_LINES = 5;
constexpr int TOTAL = 16, TAX_RATE = 17, TAX = 18, PAID = 19, DUE = 20;

field_def* m1() { return page_table[PAGE_M1].fields; }

void store(int index, double v) {
    set_from_number(m1()[index], v);
    redraw_field(m1()[index]);
}

void compute_tax() { store(TAX, parse_field(m1()[TAX_RATE]) / 100 * parse_field(m1()[TOTAL])); }

void compute_due() {
    store(DUE, parse_field(m1()[TOTAL]) + parse_field(m1()[TAX]) - parse_field(m1()[PAID]));
}

bool left_unchanged() { return !value_changed(m1()[ed.cur_field]); }

}  // namespace

int invoice_total_rule(int index, int key) {
    (void)key;
    if (left_unchanged()) return index;
    double total = 0;
    for (int i = 0; i < DETAIL_LINES; i++) total += parse_field(m1()[FIRST_DETAIL + 2 * i + 1]);
    store(TOTAL, total);
    compute_tax();
    compute_due();
    return index;
}

int invoice_tax_rule(int index, int key) {
    (void)key;
    if (!left_unchanged()) compute_tax();
    return index;
}

int invoice_due_rule(int index, int key) {
    (void)key;
    if (!left_unchanged()) compute_due();
    return index;
}

int invoice_skip_rule(int index, int key) {
    const field_def* f = m1();
    const int desc = ed.cur_field;
    bool blank_line = !skipwhite(f[desc].fval ? f[desc].fval : "")[0] &&
                      !skipwhite(f[desc + 1].fval ? f[desc + 1].fval : "")[0];
    if (blank_line && index > desc && key != KEY_TAB && key != KEY_SHIFT_TAB) return TOTAL;
    return index;
}
