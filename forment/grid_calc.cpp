// The market grid's computations.  Nothing is kept between calls: every
// total is worked out again from the field texts, so values loaded from a
// report, extracted or imported are consistent as soon as a grid page is
// shown.  Every amount passes through fmtnum and is read back from its
// text, so the totals add up the amounts as the appraiser sees them.
#include "forment/grid_calc.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "form/page_index.h"
#include "forment/field_editor.h"
#include "forment/field_ops.h"
#include "forment/navigation.h"
#include "lib/block.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/numbers.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "report/values.h"

namespace {

constexpr int MESSAGE_ROW = 24, MESSAGE_COL = 43, MESSAGE_LEN = 31;
constexpr int MESSAGE_COLOUR = 9, BLANK_COLOUR = 11;
// Adjustment limits in the logon block, in percent of the sales price.
constexpr int LIMIT_GROSS = 0, LIMIT_NET = 1, LIMIT_LINE = 2;
// What a percentage entry may hold before its "%".
constexpr const char* PERCENT_CHARS = "1234567890+-/Kk.,%";

// Wide enough for any grid field's number.
using Number = char[32];

// The limits are whole percentages, so a byte of 15 at a price of 200000 gives 30000. At a price
// of 0 every limit is 0, and any non-zero amount then counts as over.
double limit_of(int which, double price) {
    return blk_byte(BLK_GRID_LIMITS + which) / 100.0 * price;
}

bool plus_sign() { return blk_byte(BLK_PLUS_SIGN) != 0; }

// An amount formatted for a field (with the forced sign when the block
// asks for one), into `out`.
void format_amount(double amount, const field_def& f, bool sign, Number out) {
    // The width is capped at 31 characters so that the text and its terminator fit a Number.
    int width = field_width(f) < (int)sizeof(Number) - 1 ? field_width(f) : (int)sizeof(Number) - 1;
    // fmtnum takes its style from the shared num_style record, so all three flags are set before
    // each call; otherwise one field's formatting would depend on what was parsed or formatted
    // before it.
    num_style.num_sign = sign ? 1 : 0;
    num_style.num_k = num_style.num_trail = 0;
    fmtnum(amount, out, width, f.fattr, f.ftype);
}

double read_number(const char* text, int width) {
    double v = parsenum(text, width);
    // Parsing goes through the same shared style record, so the flags are cleared here to keep
    // this text's style out of the next number formatted.
    num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
    return v;
}

field_def& options_field(int index) { return page_table[PAGE_Q1].fields[index]; }

// An empty rounding setting, or one that holds no number, reads as 0 and so also gives the
// default.
double gla_rounding() {
    double r = parse_field(options_field(Q1_ROUNDING));
    return r == 0 ? DEFAULT_ROUNDING : r;
}

// Subject GLA (always the first grid's) minus the comparable's.
double gla_difference(const field_def* fields, int first) {
    // Both grids measure against the subject on grid 1, whichever grid `fields` belongs to. A
    // subject of 1800 against a comparable of 1650 gives +150, so a smaller comparable is adjusted
    // upwards.
    return parse_field(grid_fields(1)[SUBJECT_GLA]) - parse_field(fields[first + COMP_GLA]);
}

void blank_message() {
    static const char BLANKS[] = "                                ";
    static_assert(sizeof BLANKS > MESSAGE_LEN);
    if (field_ops.show_enabled) putstrn(MESSAGE_ROW, MESSAGE_COL, BLANKS, BLANK_COLOUR, MESSAGE_LEN);
}

bool same_word(const char* a, const char* b) {
    for (; *a && *b; a++, b++)
        if (upcase((unsigned char)*a) != upcase((unsigned char)*b)) return false;
    // The loop stops at the end of the shorter word, so this test rejects a mere beginning:
    // "Super" does not match "Superior".
    return *a == *b;
}

bool is_comparable_field(int index) {
    return index >= grid_first_field(GRID_SUBJECT + 1) && index <= GRID_LAST_COLUMN_FIELD;
}

}  // namespace

field_def* grid_fields(int grid) {
    return page_table[grid == 2 ? PAGE_I1 : PAGE_D1].fields;
}

// Letter D belongs to grid 1 here but has no comparable column in comparable_of_letter, so callers
// that need a column must test that result as well.
int grid_of_letter(int letter) {
    if (letter >= 'D' && letter <= 'G') return 1;
    if (letter >= 'I' && letter <= 'K') return 2;
    return 0;
}

int comparable_of_letter(int letter) {
    if (letter >= 'E' && letter <= 'G') return letter - 'E' + GRID_SUBJECT + 1;
    if (letter >= 'I' && letter <= 'K') return letter - 'I' + GRID_SUBJECT + 1;
    return 0;
}

bool grid_on_screen(int grid) {
    return grid == 1 ? is_first_grid_page(nav.cur_page) : is_second_grid_page(nav.cur_page);
}

Adjustment split_adjustment(const char* text, double price) {
    Adjustment a{};
    double v = read_number(text, (int)std::strlen(text));
    const char* p = skipwhite(text);
    // Only a "%" within the leading run of number characters counts, so a percent sign that
    // follows other words does not turn the entry into a percentage.
    size_t n = std::strspn(p, PERCENT_CHARS);
    if (std::memchr(p, '%', n)) {
        // With a price of 200000, "5%" gives an amount of 10000, while a plain 3000 takes the
        // other branch and gives 1.5 percent.
        a.was_percent = true;
        a.percent = v;
        a.amount = v / 100 * price;
    } else {
        a.amount = v;
        a.percent = price == 0 ? 0 : v / price * 100;
    }
    return a;
}

double round_to(double value, double unit) {
    if (unit == 0) return value;
    unit = std::fabs(unit);
    double sign = value < 0 ? -1 : 1;
    double whole;
    // The work is done on absolute values and the sign put back at the end, which is what sends
    // halves away from zero. For -250 and a unit of 100, 2.5 splits into 2 and 0.5, becomes 3 and
    // returns as -300.
    double fraction = std::modf(std::fabs(value) / unit, &whole);
    if (fraction >= 0.5) whole += 1;
    return sign * whole * unit;
}

void comparable_totals(int grid, int column, int key, bool show) {
    field_def* fields = grid_fields(grid);
    const int first = grid_first_field(column);
    const int price_at = first + COMP_PRICE;
    // A full recompute leaves no field.
    const int left = key == RECOMPUTE ? -1 : ed.cur_field;
    // Leaving a field matters here only when it is an adjustment, this column's price or its GLA
    // adjustment; after any other field the totals stay as they are.
    if (key != RECOMPUTE) {
        if (left < 0 || left > GRID_LAST_COLUMN_FIELD) return;
        if (field_type(fields[left].ftype) != ADJUST && left != price_at &&
            left != first + COMP_GLA_ADJUST)
            return;
    }
    const double price = parse_field(fields[price_at]);
    const double line_limit = limit_of(LIMIT_LINE, price);

    // An unchanged value cannot alter the totals, so nothing is recomputed. An adjustment still
    // over its line limit is coloured and sounded again, however, so passing through it repeats
    // the warning.
    if (key != RECOMPUTE && !value_changed(fields[left])) {
        if (show && left != price_at && std::fabs(parse_field(fields[left])) > line_limit) {
            draw_in_colour(fields[left], GRID_OVER_COLOUR);
            beep();
        }
        return;
    }

    double net = 0, gross = 0;
    bool bell = false;
    const bool sign = plus_sign();
    for (int offset : COMP_ADJUSTMENTS) {
        const int i = first + offset;
        field_def& f = fields[i];
        Adjustment a = split_adjustment(f.fval ? f.fval : "", price);
        Number shown;
        format_amount(a.amount, f, sign, shown);
        // The amount is read back from its formatted text, so rounding done by the format is
        // already in the sums.
        double amount = read_number(shown, field_width(f));
        // A percentage is replaced in the field by its amount, right-aligned. Later passes see a
        // plain number, so "5%" entered at a price of 200000 stays 10000 when the price changes
        // afterwards.
        if (a.was_percent) {
            char aligned[WORK_BUF_SIZE];
            std::snprintf(aligned, sizeof aligned, "%*s", field_width(f), shown);
            store_text(f, aligned);
            if (show) redraw_field(f);
        }
        net += amount;
        gross += std::fabs(amount);
        // An amount exactly at the limit is not over it. Leaving one adjustment colours only that
        // line, but a new price moves the limit for the whole column, so then, as in a full
        // recompute, each line is drawn again. The bell is kept for the field being left; a full
        // recompute has none, as `left` is -1.
        if (std::fabs(amount) > line_limit) {
            if (i == left) bell = true;
            if (show && (i == left || left == price_at || key == RECOMPUTE))
                draw_in_colour(f, GRID_OVER_COLOUR);
        } else if (show && (left == price_at || key == RECOMPUTE)) {
            // Back to the normal colour once within the limit again: as the
            // page shows it, so that an empty field keeps its underline.
            if (field_ops.show_enabled) draw_field(fields, page_table[grid == 2 ? PAGE_I1 : PAGE_D1].geoms, i);
        }
    }

    field_def& net_f = fields[grid_summary_field(column, SUM_NET)];
    field_def& gross_pct = fields[grid_summary_field(column, SUM_GROSS_PCT)];
    field_def& net_pct = fields[grid_summary_field(column, SUM_NET_PCT)];
    field_def& adjusted = fields[grid_summary_field(column, SUM_ADJUSTED)];
    // Adjustments of +5000 and -3000 at a price of 200000 give a net of 2000, a gross of 8000,
    // percentages of 1 and 4, and an adjusted price of 202000.
    set_from_number(net_f, net);
    set_from_number(adjusted, net + price);
    // The limits are compared as amounts, not as the percentages shown, so the test needs no
    // division and also works at a price of 0.
    const bool gross_over = gross > limit_of(LIMIT_GROSS, price);
    const bool net_over = std::fabs(net) > limit_of(LIMIT_NET, price);
    if (bell) beep();
    set_from_number(gross_pct, price == 0 ? 0 : gross / price * 100);
    set_from_number(net_pct, price == 0 ? 0 : net / price * 100);
    if (show) {
        redraw_field(net_f);
        draw_in_colour(gross_pct, gross_over ? GRID_OVER_COLOUR : field_colour(gross_pct.fattr));
        draw_in_colour(net_pct, net_over ? GRID_OVER_COLOUR : field_colour(net_pct.fattr));
        redraw_field(adjusted);
    }
}

int column_totals(int index, int key, int grid, int show) {
    int column = comparable_of_letter(nav.cur_letter);
    // The totals belong to the first page of a comparable's section; on its further pages, and on
    // the subject's page, the rule does nothing.
    if (nav.page_in_section != 0 || column == 0) return index;
    comparable_totals(grid, column, key, show != 0);
    return index;
}

void recompute_grid(int grid, bool show) {
    for (int column = GRID_SUBJECT + 1; column <= GRID_COLUMNS; column++)
        comparable_totals(grid, column, RECOMPUTE, show);
}

void gla_message(int index) {
    int grid = grid_of_letter(nav.cur_letter);
    if (grid == 0 || !is_comparable_field(index)) return;
    const field_def* fields = grid_fields(grid);
    const int first = grid_first_field(grid_column_of_field(index));
    const field_def& gla = fields[first + COMP_GLA];
    const double difference = gla_difference(fields, first);
    Number diff;
    // One character more than the GLA field leaves room for the forced sign.
    int width = field_width(gla) + 1 < (int)sizeof(Number) - 1 ? field_width(gla) + 1 : (int)sizeof(Number) - 1;
    num_style.num_sign = 1;
    num_style.num_k = num_style.num_trail = 0;
    fmtnum(difference, diff, width, 0, 0);
    char text[64];
    std::snprintf(text, sizeof text, "%s Sq. Ft. Difference", diff);
    put_if_shown(MESSAGE_ROW, MESSAGE_COL, text, MESSAGE_COLOUR);
}

int gla_adjust_entry(int index, int key) {
    int grid = grid_of_letter(nav.cur_letter);
    if (grid != 0 && is_comparable_field(index)) {
        field_def* fields = grid_fields(grid);
        const int first = grid_first_field(grid_column_of_field(index));
        field_def& f = fields[index];
        const char* value = skipwhite(f.fval ? f.fval : "");
        if (value[0] == 'x' || value[0] == 'X' || value[0] == '*') {
            // The rate: what follows the "x", within the field.
            char rate_text[WORK_BUF_SIZE];
            // The rate is cut to the field's width less one, the place taken by the "x".
            std::snprintf(rate_text, sizeof rate_text, "%.*s", field_width(f) > 0 ? field_width(f) - 1 : 0,
                          value + 1);
            double rate = read_number(rate_text, (int)std::strlen(rate_text));
            // With a difference of 150, "x25" gives 3750, which rounds to 3800 at the default
            // unit. A rate that reads as 0 leaves the entry as typed.
            if (rate != 0) {
                Number out;
                format_amount(round_to(gla_difference(fields, first) * rate, gla_rounding()), f,
                              plus_sign(), out);
                store_text(f, out);
                redraw_field(f);
            }
        } else {
            const char* text = f.fval ? f.fval : "";
            double v = parsenum(text, field_width(f));
            // The validity flag is copied straight after the parse, because the record holding it
            // is shared with the number routines called below.
            bool numeric = num_style.num_valid;
            if (!numeric && v == 0 && is_zero_text(text, f.ftype) == 0) numeric = true;
            // Only Enter reformats a plain number; any other key leaves the text as it was typed,
            // whereas the "x" form is converted whatever the key.
            if (numeric && key == KEY_ENTER) {
                Number out;
                format_amount(v, f, plus_sign(), out);
                store_text(f, out);
                redraw_field(f);
            }
            num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
        }
    }
    // The difference message is removed on every path, including entries that were not converted.
    blank_message();
    return index;
}

void gla_auto(int index, int key, int grid, bool show) {
    if (!is_comparable_field(index)) return;
    field_def* fields = grid_fields(grid);
    const int first = grid_first_field(grid_column_of_field(index));
    field_def& gla = fields[first + COMP_GLA];
    // An unchanged GLA stops here, so an adjustment edited by hand survives passing through the
    // field. Once the GLA changes, the computed amount overwrites it.
    if (key != RECOMPUTE && !value_changed(gla)) return;
    double factor = parse_field(options_field(Q1_GLA_FACTOR));
    if (skipwhite(gla.fval ? gla.fval : "")[0] && factor != 0) {
        field_def& adj = fields[first + COMP_GLA_ADJUST];
        Number out;
        // A difference of 160 at a factor of 35 gives 5600.
        format_amount(round_to(gla_difference(fields, first) * factor, gla_rounding()), adj,
                      plus_sign(), out);
        store_text(adj, out);
        if (show) redraw_field(adj);
    }
    // The grid is recomputed even when the GLA is empty or the factor is 0. Whether it draws
    // depends on the grid being on the current page, not on `show`.
    recompute_grid(grid, grid_on_screen(grid));
}

int sign_from_description(int index, int key) {
    (void)key;
    int grid = grid_of_letter(nav.cur_letter);
    int left = ed.cur_field;
    // The adjustment must be the field directly after the description, so moving back or jumping
    // elsewhere inserts no sign.
    if (grid == 0 || index != left + 1 || !is_comparable_field(left)) return index;
    field_def* fields = grid_fields(grid);
    char desc[WORK_BUF_SIZE];
    std::snprintf(desc, sizeof desc, "%s", skipwhite(fields[left].fval ? fields[left].fval : ""));
    trim_right(desc);
    const char* sign = nullptr;
    // A better comparable is adjusted downwards and a poorer one upwards. The whole description
    // must be the one word, in either case of letters.
    if (same_word(desc, "Superior"))
        sign = "-";
    else if (same_word(desc, "Inferior"))
        sign = "+";
    field_def& adj = fields[index];
    // An adjustment that already holds something is left alone, so no typed amount is lost.
    if (sign && !skipwhite(adj.fval ? adj.fval : "")[0]) {
        store_text(adj, sign);
        // The text editor then starts behind the sign.
        pushkey(KEY_CTRL_F);
    }
    return index;
}

int totals_rule(int index, int key) {
    // A letter outside both grids passes grid 0, which does no harm because column_totals finds no
    // comparable column for it and returns first.
    return column_totals(index, key, grid_of_letter(nav.cur_letter), 1);
}

int gla_auto_rule(int index, int key) {
    int grid = grid_of_letter(nav.cur_letter);
    // The rule works on the field being left, ed.cur_field; `index` is only the proposed next
    // field and is handed back unchanged.
    if (grid != 0) gla_auto(ed.cur_field, key, grid, true);
    return index;
}

int gla_adjust_rule(int index, int key) {
    gla_adjust_entry(ed.cur_field, key);
    return index;
}

int gla_message_rule(int index, int key) {
    (void)key;
    // Unlike the leave rules above, this one uses `index` itself, the field being entered.
    gla_message(index);
    return index;
}
