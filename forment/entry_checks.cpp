// The checks of the neighbourhood page and the rating colours: the land use
// may not add up to more than 100 percent, the fields that do not apply are
// skipped, a predominant value must lie within its range, and a Fair or
// Poor rating shows its label in colour 9.  A check that fails keeps the
// user in the field with a message on row 24, cleared again once the
// condition no longer holds.
#include <cstring>

#include "form/page_index.h"
#include "forment/field_editor.h"
#include "forment/field_ops.h"
#include "forment/field_rules.h"
#include "forment/navigation.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/numbers.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "report/values.h"

namespace {

// B-1: the land use percentages (1 Family ... the other use), the other
// use's name, the change in land use, predominant occupancy, the price
// and age ranges.
constexpr int LAND_FIRST = 19, LAND_OTHER = 26, LAND_OTHER_NAME = 27;
constexpr int CHANGE_NOT_LIKELY = 28, CHANGE_FROM = 31, OCCUPANCY = 33;
constexpr int PRICE_RANGE = 36, AGE_RANGE = 39;
// Rating groups on B-2 and C-2: heads 0, 4 and 8, four boxes each; the
// third and fourth are Fair and Poor.
constexpr int RATING_GROUP_SIZE = 4, RATING_HEADS = 3, RATING_FAIR = 2, RATING_POOR = 3;

constexpr int MESSAGE_ROW = 24, MESSAGE_COLOUR = 9, BLANK_COLOUR = 11;
constexpr int LAND_MESSAGE_COL = 44, LAND_MESSAGE_LEN = 24;
constexpr int RANGE_MESSAGE_COL = 43, RANGE_MESSAGE_LEN = 31;
constexpr int WARNING_COLOUR = 9;

field_def* b1() { return page_table[PAGE_B1].fields; }
const char* value(const field_def& f) { return f.fval ? f.fval : ""; }
bool empty(const field_def& f) { return skipwhite(value(f))[0] == 0; }
bool tab_key(int key) { return key == KEY_TAB || key == KEY_SHIFT_TAB; }
// Moving on to a later field with a key that is not a row move.
bool moving_forward(int index, int key) { return index > ed.cur_field && !tab_key(key); }

void blank(int col, int n) {
    static const char BLANKS[] = "                                ";
    putstrn(MESSAGE_ROW, col, BLANKS, BLANK_COLOUR, n);
}

// A value of a range check: present, and a number or the zero text.
bool usable(const field_def& f) {
    if (empty(f)) return false;
    double v = parsenum(value(f), field_width(f));
    bool ok = num_style.num_valid || (v == 0 && is_zero_text(value(f), f.ftype) == 0);
    num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
    return ok;
}

void show_rating_colour(field_def* fields, int head) {
    const field_def& h = fields[head];
    if (value(fields[head + RATING_FAIR])[0] == 'X' || value(fields[head + RATING_POOR])[0] == 'X')
        put_if_shown(h.lrow, h.lcol, h.label, WARNING_COLOUR);
}

}  // namespace

int land_use_rule(int index, int key) {
    double sum = 0;
    for (int i = LAND_FIRST; i <= LAND_OTHER; i++) sum += parse_field(b1()[i]);
    if (sum > 100) {
        putstr(MESSAGE_ROW, LAND_MESSAGE_COL, "Total Land Use Over 100%", MESSAGE_COLOUR);
        if (index < LAND_FIRST || index > LAND_OTHER) {
            beep();
            return ed.cur_field;
        }
        return index;
    }
    blank(LAND_MESSAGE_COL, LAND_MESSAGE_LEN);
    if (sum == 100 && moving_forward(index, key) && ed.cur_field < LAND_OTHER) return CHANGE_NOT_LIKELY;
    return index;
}

int other_use_skip_rule(int index, int key) {
    if (parse_field(b1()[LAND_OTHER]) == 0 && empty(b1()[LAND_OTHER_NAME]) && moving_forward(index, key))
        return CHANGE_NOT_LIKELY;
    return index;
}

int change_skip_rule(int index, int key) {
    const field_def* f = b1();
    if (moving_forward(index, key) && !empty(f[CHANGE_NOT_LIKELY]) && empty(f[CHANGE_NOT_LIKELY + 1]) &&
        empty(f[CHANGE_NOT_LIKELY + 2]))
        return OCCUPANCY;
    static_assert(CHANGE_NOT_LIKELY + 3 == CHANGE_FROM);
    return index;
}

int predominant_rule(int index, int key) {
    (void)key;
    const int low = ed.cur_field < AGE_RANGE ? PRICE_RANGE : AGE_RANGE;
    const field_def* f = b1();
    bool present = usable(f[low]) && usable(f[low + 1]) && usable(f[low + 2]);
    double lo = parse_field(f[low]), hi = parse_field(f[low + 1]), pred = parse_field(f[low + 2]);
    if (!present || (lo <= pred && pred <= hi)) {
        blank(RANGE_MESSAGE_COL, RANGE_MESSAGE_LEN);
        return index;
    }
    if (index >= low && index <= low + 2) return index;   // moving within the range is allowed
    beep();
    putstr(MESSAGE_ROW, RANGE_MESSAGE_COL,
           low == PRICE_RANGE ? "Predominant Value Out of Range" : "Predominant Age Out of Range",
           MESSAGE_COLOUR);
    return ed.cur_field;
}

int rating_colour_rule(int index, int key) {
    (void)key;
    int head = ed.cur_field / RATING_GROUP_SIZE * RATING_GROUP_SIZE;
    if (head < RATING_HEADS * RATING_GROUP_SIZE)
        show_rating_colour(page_table[nav.cur_page].fields, head);
    return index;
}

void rating_colour_hook(int page, int letter) {
    (void)page;
    (void)letter;
    for (int g = 0; g < RATING_HEADS; g++)
        show_rating_colour(page_table[nav.cur_page].fields, g * RATING_GROUP_SIZE);
}
