// The page table that strings the form's pages together (letter, labels,
// field table, frame, geometries), the 20 distinct field tables in report
// order, the check group choice sets, the dividers of each page and the
// helpers that turn page indices into sections, tables and field codes.
#include <cstdio>

#include "form/pages.h"

namespace {

// Joins arrays by position: page_table and DIVIDERS share the page index, form_tables and
// form_table_size the table index. A page index yields a letter, from which the number within the
// section is counted, and a field table pointer, which page_table_index looks up in form_tables.
// The table index found then leads through table_start_number to report-wide field numbers. The
// functions only read these arrays and keep nothing between calls, so they need no call order.
constexpr frame_rect FRAME_A = {2, 0, 23, 79};  // most pages
constexpr frame_rect FRAME_B = {3, 0, 22, 79};
constexpr frame_rect FRAME_C = {4, 0, 21, 79};
constexpr frame_rect FRAME_GRID = {20, 0, 23, 79};  // the summary box
// Starts a row higher than FRAME_A because the invoice and photo pages have fields on row 2, where
// FRAME_A has its top edge.
constexpr frame_rect FRAME_TALL = {1, 0, 23, 79};   // invoice and photo pages

constexpr divider_def DIV_B2[] = {{11, 0, 1, 79}};
constexpr divider_def DIV_C2[] = {{13, 0, 1, 79}};
constexpr divider_def DIV_GRID[] = {{1, 13, 0, 23}, {1, 35, 0, 23}, {1, 57, 0, 23}};
constexpr divider_def DIV_H1[] = {{11, 0, 1, 79}};
constexpr divider_def DIV_O1[] = {{13, 0, 1, 79}, {15, 0, 1, 79}};
// The vertical lines at columns 26 and 53 fall in the gaps between the 24-wide captions, which
// fill columns 1-24, 28-51 and 55-78.
constexpr divider_def DIV_P[] = {{8, 0, 1, 79}, {8, 26, 0, 16}, {8, 53, 0, 16}};

// The dividers of every page index.
struct PageDividers {
    const divider_def* list;
    int count;
};
constexpr PageDividers NO_DIVIDERS = {nullptr, 0};
constexpr PageDividers GRID_LINES = {DIV_GRID, 3};
constexpr PageDividers PHOTO_LINES = {DIV_P, 3};
// Entries must stay in page_table order, and each count must equal the length of its list.
constexpr PageDividers DIVIDERS[NUM_PAGES] = {
    NO_DIVIDERS, NO_DIVIDERS, {DIV_B2, 1}, NO_DIVIDERS, {DIV_C2, 1}, GRID_LINES,  GRID_LINES,
    GRID_LINES,  GRID_LINES,  {DIV_H1, 1}, GRID_LINES,  GRID_LINES,  GRID_LINES,  NO_DIVIDERS,
    NO_DIVIDERS, NO_DIVIDERS, NO_DIVIDERS, NO_DIVIDERS, NO_DIVIDERS, {DIV_O1, 2}, PHOTO_LINES,
    PHOTO_LINES, PHOTO_LINES, NO_DIVIDERS, NO_DIVIDERS,
};

bool valid_page(int page) {
    return page >= 0 && page < NUM_PAGES;
}

}  // namespace

// Pages D-G point to the same field records, and so do I-K, so whatever one of them stores through
// fval the others see too.
page_def page_table[NUM_PAGES] = {
    {'A', a1_labels, a1_fields, &FRAME_A, a1_geoms},
    {'B', b1_labels, b1_fields, &FRAME_B, b1_geoms},
    {'B', b2_labels, b2_fields, &FRAME_B, b2_geoms},
    {'C', c1_labels, c1_fields, &FRAME_C, c1_geoms},
    {'C', c2_labels, c2_fields, &FRAME_C, c2_geoms},
    {'D', grid1_labels.data(), grid1_fields.data(), &FRAME_GRID, grid1_geoms},
    {'E', grid1_labels.data(), grid1_fields.data(), &FRAME_GRID, grid1_geoms},
    {'F', grid1_labels.data(), grid1_fields.data(), &FRAME_GRID, grid1_geoms},
    {'G', grid1_labels.data(), grid1_fields.data(), &FRAME_GRID, grid1_geoms},
    {'H', h1_labels, h1_fields, &FRAME_A, h1_geoms},
    {'I', grid2_labels.data(), grid2_fields.data(), &FRAME_GRID, grid2_geoms},
    {'J', grid2_labels.data(), grid2_fields.data(), &FRAME_GRID, grid2_geoms},
    {'K', grid2_labels.data(), grid2_fields.data(), &FRAME_GRID, grid2_geoms},
    {'L', l_labels, l1_fields, &FRAME_A, l1_geoms},
    {'L', l_labels, l2_fields, &FRAME_A, l2_geoms},
    {'L', l_labels, l3_fields, &FRAME_A, l3_geoms},
    {'L', l_labels, l4_fields, &FRAME_A, l4_geoms},
    {'L', l_labels, l5_fields, &FRAME_A, l5_geoms},
    {'M', m1_labels, m1_fields, &FRAME_TALL, m1_geoms},
    {'O', o1_labels, o1_fields, &FRAME_A, o1_geoms},
    {'P', p_labels, p1_fields.data(), &FRAME_TALL, p1_geoms},
    {'P', p_labels, p2_fields.data(), &FRAME_TALL, p2_geoms},
    {'P', p_labels, p3_fields.data(), &FRAME_TALL, p3_geoms},
    {'Q', q1_labels, q1_fields, &FRAME_A, q1_geoms},
    {'R', r1_labels, r1_fields, &FRAME_A, r1_geoms},
};

// A shared grid table is listed once, which is why 25 pages need only 20 entries.
field_def* const form_tables[NUM_TABLES] = {
    a1_fields,           b1_fields,        b2_fields,           c1_fields, c2_fields,
    grid1_fields.data(), h1_fields,        grid2_fields.data(), l1_fields, l2_fields,
    l3_fields,           l4_fields,        l5_fields,           m1_fields, o1_fields,
    p1_fields.data(),    p2_fields.data(), p3_fields.data(),    q1_fields, r1_fields,
};

// Must change along with the field lists: table_start_number adds up these numbers and does not
// count the records. They total 625, which is NUM_FIELDS.
const int form_table_size[NUM_TABLES] = {27, 42, 13, 10, 13, 138, 13, 138, 1,  1,
                                         1,  1,  1,  35, 17, 43,  43, 43,  25, 20};

const char choice_sets[NUM_CHOICE_SETS][16] = {
    "YNyn",    "12",       "123",       "1234", "12345", "123456",
    "1234567", "12345678", "123456789", "12N",  "1234N", "1234NUP",
};

// Page indices outside the table (25 is "past the end" for the navigation)
// have no dividers, no section and no table.
const divider_def* page_dividers(int page, int* count) {
    if (!valid_page(page)) {
        *count = 0;
        return nullptr;
    }
    *count = DIVIDERS[page].count;
    return DIVIDERS[page].list;
}

int page_number_in_section(int page) {
    if (!valid_page(page)) return 0;
    int n = 1;
    for (int i = 0; i < page; i++)
        if (page_table[i].letter == page_table[page].letter) n++;
    return n;
}

int first_page_of(char letter) {
    for (int i = 0; i < NUM_PAGES; i++)
        if (page_table[i].letter == letter) return i;
    return NUM_PAGES;
}

// Tests the whole ftype byte, since FT_END uses both nibbles; the table must have its end marker
// or the scan runs past it.
int table_field_count(const field_def* table) {
    int n = 0;
    while (table[n].ftype != FT_END) n++;
    return n;
}

int table_start_number(int table) {
    // NUM_TABLES itself is let through, so the loop can sum every size and return 625.
    if (table < 0 || table > NUM_TABLES) return -1;
    int n = 0;
    for (int i = 0; i < table; i++) n += form_table_size[i];
    return n;
}

int page_table_index(int page) {
    if (!valid_page(page)) return -1;
    // Compares addresses, not contents: pages D-G all give 5 and I-K all give 7.
    for (int i = 0; i < NUM_TABLES; i++)
        if (form_tables[i] == page_table[page].fields) return i;
    return -1;
}

void field_code(int page, int index, char* out) {
    if (!valid_page(page)) {
        *out = 0;
        return;
    }
    char code[32];
    // Page index 15 with field index 0 gives "L-3-1": two earlier pages have the letter L, and the
    // field index is printed 1-based.
    std::snprintf(code, sizeof code, "%c-%d-%d", page_table[page].letter,
                  page_number_in_section(page), index + 1);
    // Cuts the code to 11 characters plus the NUL, so out must have room for FIELD_CODE_SIZE
    // bytes.
    std::snprintf(out, FIELD_CODE_SIZE, "%.*s", FIELD_CODE_SIZE - 1, code);
}
