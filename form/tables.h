// The static tables that describe the 704 form: 25 pages, each with its
// static labels, its field table, its frame, its dividers and its text-area
// geometries.  The values of all fields of the 20 distinct field tables,
// in table order, are the report.  Both programs link these tables; the
// print program's copy is built with every label an empty string.
#pragma once
#include <cstdint>

// Field types: low nibble of ftype.  The high nibble is the zero class.
enum FieldType : uint8_t {
    TEXT = 0,
    HOT_BOX = 1,
    CHECK_GROUP = 2,
    RATING_GROUP = 3,
    CHECK_ITEM = 4,
    NUMBER = 5,
    CALC = 6,
    DISPLAY = 7,
    CHOICE_GROUP = 8,
    ADJUST = 9,
    CODE = 10,
    HIDDEN = 11,
    RTEXT = 13,
};
constexpr uint8_t FT_END = 0xFE;      // ftype of the end marker of a field table
constexpr uint8_t LABEL_END = 0xFE;   // colour of the end marker of a label table

inline int field_type(uint8_t ftype) { return ftype & 0x0F; }
inline int zero_class(uint8_t ftype) { return ftype >> 4; }
inline int field_colour(uint8_t fattr) { return fattr & 0x0F; }
inline int format_code(uint8_t fattr) { return fattr >> 4; }

struct label_def {
    uint8_t row, col;
    const char* text;
    uint8_t colour;
};

struct field_def {
    uint8_t lrow, lcol;
    const char* label;
    uint8_t ftype;
    uint8_t frow, fcol;
    int16_t flen;
    uint8_t fattr;
    uint8_t fsel;
    char* fval = nullptr;   // value buffer: null until the report code allocates it
};

struct text_geom {
    uint16_t maxlen;
    uint8_t row, col;
    uint16_t first_len;
    uint16_t first_row_len;
    uint8_t cont_row;
    uint8_t cont_col;
    uint16_t pair_len;
    uint16_t cont_len;
};

struct frame_rect {
    uint8_t top, left, bottom, right;
};

struct divider_def {
    uint8_t row, col, kind, len;
};

struct page_def {
    char letter;
    label_def* labels;
    field_def* fields;
    const frame_rect* frame;
    text_geom* geoms;   // [0] stands for "one row" (fsel 0) and stays zeroed
};

constexpr int NUM_PAGES = 25;
constexpr int NUM_TABLES = 20;
constexpr int NUM_FIELDS = 625;
constexpr int NUM_CHOICE_SETS = 12;

extern page_def page_table[NUM_PAGES];

// The 20 distinct field tables in report order, and how many fields each
// holds (the end marker not counted).
extern field_def* const form_tables[NUM_TABLES];
extern const int form_table_size[NUM_TABLES];

extern const char choice_sets[NUM_CHOICE_SETS][16];

// Dividers of a page index; *count gets their number (0: none).  A page
// index outside 0..NUM_PAGES-1 has none, no section (0), no table (-1) and
// an empty field code.
const divider_def* page_dividers(int page, int* count);

// Letters of the pages of the first and second part of the form.
constexpr const char* FIRST_PART_LETTERS = "ABCDEFGH";
constexpr const char* SECOND_PART_LETTERS = "IJKLLLLLMOPPPQR";

// Page within its section (1-based) of a page index.
int page_number_in_section(int page);
// Index of the first page with a letter, or NUM_PAGES when none.
int first_page_of(char letter);
// Number of fields of a table (up to the end marker).
int table_field_count(const field_def* table);
// Field number (0-based, over the whole report) of a table's first field;
// NUM_TABLES gives the number of fields of the report, other tables -1.
int table_start_number(int table);
// Index into form_tables of a page's field table.
int page_table_index(int page);
// "%c-%d-%d" field code of field `index` (0-based) of a page, into
// FIELD_CODE_SIZE bytes.
constexpr int FIELD_CODE_SIZE = 12;
void field_code(int page, int index, char* out);

// Label text in the tables: FORMPRT's copy is built without labels.
#ifdef FORM_TABLES_NO_LABELS
#define LBL(text) ""
#else
#define LBL(text) text
#endif
