// What the first pages give the market grid's subject column: the room
// counts and the living area copied as they are typed, the address, city,
// garage, porches, central air, location and year built carried forward
// (asking before a hand-edited grid value is replaced), and the subject's
// sales price repeated in the summary box.  The second grid's subject
// column shows the first grid's, copied whenever one of its pages is drawn.
#include <cstdio>
#include <cstring>

#include "form/page_index.h"
#include "forment/field_editor.h"
#include "forment/field_ops.h"
#include "forment/field_rules.h"
#include "forment/grid_calc.h"
#include "forment/navigation.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "report/values.h"

namespace {

// A-1 fields.
constexpr int A_ROOMS = 17, A_BEDROOMS = 18, A_BATHS = 19, A_GLA = 22, A_GARAGE = 23,
              A_AIR_YES = 25, A_AIR_NO = 26;
// B-1's location boxes and B-2's appeal-to-market group.
constexpr int B1_URBAN = 0, B2_APPEAL = 8;
// The grid's subject fields that A-1 fills.
constexpr int SUBJ_ROOMS = 8, SUBJ_BEDROOMS = 9, SUBJ_BATHS = 10;

constexpr const char* CARRY_TITLE = "MARKET COMPARABLE ANALYSIS";

using Text = char[WORK_BUF_SIZE + 1];

field_def* fields_of(int page) { return page_table[page].fields; }
const char* value(const field_def& f) { return f.fval ? f.fval : ""; }
bool marked(const char* v) { return v[0] == 'X'; }

// Carry into the grid field named by `code`; texts without leading blanks.
void carry_to(const char* code, const char* new_text, const char* old_text) {
    field_def* target = field_by_code(code);
    if (!target) return;
    carry_forward(*target, skipwhite(new_text), skipwhite(old_text), code, CARRY_TITLE,
                  target->label);
}

// These rules carry whenever the field is left changed, also with a key
// that keeps the cursor in it (F2, a rating word typed over a group, the
// space bar that empties a group): the field's old value is taken afresh
// when it is entered again, so a change left that way would never reach
// the grid.

// The field being left, when it was changed.
field_def* changed_field(int page) {
    field_def& f = fields_of(page)[ed.cur_field];
    return value_changed(f) ? &f : nullptr;
}

}  // namespace

int copy_to_grid_rule(int index, int key) {
    (void)key;
    field_def* f = changed_field(PAGE_A1);
    if (!f) return index;
    int target = ed.cur_field == A_ROOMS      ? SUBJ_ROOMS
                 : ed.cur_field == A_BEDROOMS ? SUBJ_BEDROOMS
                 : ed.cur_field == A_BATHS    ? SUBJ_BATHS
                                              : SUBJECT_GLA;
    // Counts are texts ("2.5", "7+den"); the living area is a number.
    set_from_text(grid_fields(1)[target], value(*f), ed.cur_field != A_GLA);
    return index;
}

int carry_extras_rule(int index, int key) {
    (void)key;
    field_def* f = changed_field(PAGE_A1);
    if (f) carry_to(ed.cur_field == A_GARAGE ? "D-1-15" : "D-1-17", value(*f), ed.old_value);
    return index;
}

int carry_air_rule(int index, int key) {
    (void)key;
    const field_def* a = fields_of(PAGE_A1);
    const char* yes = value(a[A_AIR_YES]);
    const char* no = value(a[A_AIR_NO]);
    if (yes[0] == ed.old_items[0][0] && no[0] == ed.old_items[1][0]) return index;
    // "Central Air" when only the Yes box is marked.
    auto text = [](const char* y, const char* n) {
        return marked(y) && std::strlen(y) + std::strlen(n) == 1 ? "Central Air" : "";
    };
    carry_to("D-1-14", text(yes, no), text(ed.old_items[0], ed.old_items[1]));
    return index;
}

int carry_address_rule(int index, int key) {
    (void)key;
    field_def* f = changed_field(PAGE_A1);
    if (f) carry_to("D-1-1", value(*f), ed.old_value);
    return index;
}

int carry_city_rule(int index, int key) {
    (void)key;
    field_def* f = changed_field(PAGE_A1);
    if (f) carry_to("D-1-2", value(*f), ed.old_value);
    return index;
}

void location_text(const char* const boxes[3], const char* head, const char* const marks[3],
                   char* out, int size) {
    static const char* const WORDS[] = {"Urban", "Suburban", "Rural"};
    const char* word = "";
    int marked_box = -1, chars = 0, count = 0;
    for (int i = 0; i < 3; i++) {
        chars += (int)std::strlen(boxes[i]);
        if (marked(boxes[i])) {
            count++;
            marked_box = i;
        }
    }
    if (count == 1 && chars == 1) word = WORDS[marked_box];

    Text rating = "";
    if (std::strlen(head) < 2) {
        const char* const four[] = {head, marks[0], marks[1], marks[2]};
        int box = -1, n = 0;
        for (int i = 0; i < 4; i++)
            if (marked(four[i])) {
                n++;
                box = i;
            }
        static const char* const RATINGS[] = {"Good", "Average", "Fair", "Poor"};
        if (n == 1) std::snprintf(rating, sizeof rating, "%s", box == 1 && word[0] ? "Avg." : RATINGS[box]);
    } else {
        std::snprintf(rating, sizeof rating, "%s", skipwhite(head));
    }
    std::snprintf(out, (size_t)size, "%s%s%s", word, word[0] && rating[0] ? "/" : "", rating);
}

namespace {
void b1_boxes(const char* out[3]) {
    const field_def* b1 = fields_of(PAGE_B1);
    for (int i = 0; i < 3; i++) out[i] = value(b1[B1_URBAN + i]);
}
void b2_appeal(const char** head, const char* marks[3]) {
    const field_def* b2 = fields_of(PAGE_B2);
    *head = value(b2[B2_APPEAL]);
    for (int i = 0; i < 3; i++) marks[i] = value(b2[B2_APPEAL + 1 + i]);
}
}  // namespace

int location_boxes_rule(int index, int key) {
    (void)key;
    const char* now[3];
    b1_boxes(now);
    const char* before[3] = {ed.old_items[0], ed.old_items[1], ed.old_items[2]};
    bool changed = false;
    for (int i = 0; i < 3; i++) changed |= now[i][0] != before[i][0];
    if (!changed) return index;
    const char* head;
    const char* marks[3];
    b2_appeal(&head, marks);
    Text new_text, old_text;
    location_text(now, head, marks, new_text, sizeof new_text);
    location_text(before, head, marks, old_text, sizeof old_text);
    carry_to("D-1-5", new_text, old_text);
    return index;
}

int location_rating_rule(int index, int key) {
    (void)key;
    const char* head;
    const char* marks[3];
    b2_appeal(&head, marks);
    const char* old_marks[3] = {ed.old_items[1], ed.old_items[2], ed.old_items[3]};
    bool changed = std::strcmp(head, ed.old_value) != 0;
    for (int i = 0; i < 3; i++) changed |= marks[i][0] != old_marks[i][0];
    if (!changed) return index;
    const char* boxes[3];
    b1_boxes(boxes);
    Text new_text, old_text;
    location_text(boxes, head, marks, new_text, sizeof new_text);
    location_text(boxes, ed.old_value, old_marks, old_text, sizeof old_text);
    carry_to("D-1-5", new_text, old_text);
    return index;
}

int year_built_rule(int index, int key) {
    (void)key;
    field_def* f = changed_field(PAGE_C1);
    if (!f) return index;
    Text new_text, old_text;
    int year = this_year();
    year_text(value(*f), year, new_text, sizeof new_text);
    year_text(ed.old_value, year, old_text, sizeof old_text);
    carry_to("D-1-7", new_text, old_text);
    return index;
}

int subject_price_rule(int index, int key) {
    (void)key;
    field_def* f = changed_field(PAGE_D1);
    if (!f) return index;
    field_def& summary = grid_fields(1)[GRID_SUMMARY_FIELD];
    set_from_text(summary, value(*f), 0);
    redraw_field(summary);
    return index;
}

void first_grid_hook(int page, int letter) {
    (void)page;
    (void)letter;
    recompute_grid(1);
}

void second_grid_hook(int page, int letter) {
    (void)page;
    (void)letter;
    const field_def* from = grid_fields(1);
    field_def* to = grid_fields(2);
    auto copy = [&](int i) {
        store_text(to[i], value(from[i]));
        redraw_field(to[i]);
    };
    for (int i = 0; i < GRID_SUBJECT_FIELDS; i++)
        if (field_type(to[i].ftype) != HIDDEN) copy(i);
    copy(GRID_SUMMARY_FIELD);
    recompute_grid(2);
}
