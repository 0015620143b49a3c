// Grid shorthand.  Copies between columns go by position: position p of a
// comparable column is its field first + p; the subject map says which
// subject field stands for each position.  The subject always comes from
// the first grid (the second grid's subject column only repeats it);
// comparables 1-3 from the first grid, 4-6 from the second.
#include "forment/grid_shorthand.h"

#include <cstdio>
#include <cstring>

#include "form/page_index.h"
#include "forment/field_editor.h"
#include "forment/field_ops.h"
#include "forment/field_parts.h"
#include "forment/grid_calc.h"
#include "forment/navigation.h"
#include "lib/block.h"
#include "lib/logon.h"
#include "lib/numbers.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "report/values.h"

namespace {

constexpr int NONE = -1;
// clang-format off
constexpr int SUBJECT_MAP[GRID_COMPARABLE_FIELDS] = {
    0, 1, NONE, 2, 3, NONE, 4, NONE, 5, NONE, 6, NONE, 7, NONE, 8, 9, 10, NONE,
    11, NONE, NONE, 13, NONE, 14, NONE, 15, NONE, 16, NONE, 17, NONE, 18, NONE, 19, NONE,
};
// clang-format on

using Text = char[WORK_BUF_SIZE + 1];

const char* value(const field_def& f) { return f.fval ? f.fval : ""; }

void upcase_text(char* t) {
    for (; *t; t++) *t = (char)upcase((unsigned char)*t);
}

// Comparable n (1-6): its grid and column.
void comparable_place(int n, int* grid, int* column) {
    *grid = n <= 3 ? 1 : 2;
    *column = GRID_SUBJECT + 1 + (n - 1) % 3;
}

// The subject's value for position p, as a target field of that position
// takes it: without leading blanks, formatted the target's way when the
// target is a number and the text is one.  False where there is none.
bool subject_value(int p, const field_def& target, Text out) {
    int s = subject_of_position(p);
    if (s == NONE) return false;
    const char* text = skipwhite(value(grid_fields(1)[s]));
    double v = parsenum(text, (int)std::strlen(text));
    if (field_type(target.ftype) == NUMBER && num_style.num_valid) {
        num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
        int width = field_width(target) < WORK_BUF_SIZE ? field_width(target) : WORK_BUF_SIZE;
        fmtnum(v, out, width, target.fattr, target.ftype);
    } else {
        num_style.num_sign = num_style.num_k = num_style.num_trail = 0;
        std::snprintf(out, sizeof(Text), "%s", text);
    }
    return true;
}

void put_value(field_def& f, Text text) {
    if (blk_byte(BLK_UPCASE_ENTRY)) upcase_text(text);
    store_text(f, text);
}

// Fill the whole current column, position by position; `from` < 0 takes
// the subject, else comparable `from`.
void fill_column(field_def* fields, text_geom* geoms, int first, int from) {
    const field_def* source = nullptr;
    int source_first = 0;
    if (from > 0) {
        int grid, column;
        comparable_place(from, &grid, &column);
        source = grid_fields(grid);
        source_first = grid_first_field(column);
    }
    for (int p = 0; p < GRID_COMPARABLE_FIELDS; p++) {
        field_def& f = fields[first + p];
        Text t = "";
        if (source)
            std::snprintf(t, sizeof t, "%s", value(source[source_first + p]));
        else
            subject_value(p, f, t);
        put_value(f, t);
        if (field_type(f.ftype) != HIDDEN) draw_field(fields, geoms, first + p);
    }
    recompute_grid(grid_of_letter(nav.cur_letter));
}

bool is_digit_1_to_6(char c) { return c >= '1' && c <= '6'; }

}  // namespace

int subject_of_position(int p) {
    return p >= 0 && p < GRID_COMPARABLE_FIELDS ? SUBJECT_MAP[p] : NONE;
}

void grid_shorthand(field_def* fields, text_geom* geoms, int index) {
    if (index < 0 || index > GRID_LAST_COLUMN_FIELD) return;
    field_def& f = fields[index];
    const char* v = skipwhite(value(f));
    const int n = (int)std::strlen(v);
    const bool comparable_page = comparable_of_letter(nav.cur_letter) != 0 && index >= GRID_SUBJECT_FIELDS;
    const int p = (index - GRID_SUBJECT_FIELDS) % GRID_COMPARABLE_FIELDS;
    const int first = index - p;

    Text t;
    if (n == 1 && v[0] != '=') {
        if (field_type(f.ftype) != TEXT) return;
        int letter = upcase((unsigned char)v[0]);
        bool found = false;
        for (int i = 0; i < ABBREV_COUNT && !found; i++) {
            const char* entry = blk_text(BLK_ABBREV + i * ABBREV_SIZE);
            if (logon_block && upcase((unsigned char)entry[0]) == letter) {
                std::snprintf(t, sizeof t, "%.*s", ABBREV_SIZE - 1, entry + 1);
                found = true;
            }
        }
        if (!found) return;
    } else if (!comparable_page || v[0] != '=') {
        return;
    } else if (n == 1) {
        if (!subject_value(p, f, t)) return;
    } else if (n == 2 && is_digit_1_to_6(v[1])) {
        int grid, column;
        comparable_place(v[1] - '0', &grid, &column);
        std::snprintf(t, sizeof t, "%s", value(grid_fields(grid)[grid_first_field(column) + p]));
    } else if (n == 2 && v[1] == '=') {
        fill_column(fields, geoms, first, -1);
        return;
    } else if (n == 3 && v[1] == '=' && is_digit_1_to_6(v[2])) {
        fill_column(fields, geoms, first, v[2] - '0');
        return;
    } else {
        return;
    }
    put_value(f, t);
    draw_field(fields, geoms, index);
}
