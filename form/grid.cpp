// The two market grid tables, their label tables and geometries.  A grid is
// a subject column, three comparable columns and a summary box; pages D-G
// show grid table 1 (comparables 1-3) a column at a time, pages I-K grid
// table 2 (comparables 4-6).  The comparable columns are laid out alike,
// so each is built from one list of cells; the two tables differ only in
// their subject column, which the second grid shows as a copy of the first.
#include "form/page_index.h"
#include "form/pages.h"

namespace {

// Each grid field's label is the help line shown on row 23 while the
// field is current.
constexpr const char* H_ADDRESS = "*** Address ***";
constexpr const char* H_PROXIMITY = "*** Proximity to Subject ***";
constexpr const char* H_PRICE = "*** Sales Price ***";
constexpr const char* H_DATE = "*** Date of Sale/Time ***";
constexpr const char* H_LOCATION = "*** Location ***";
constexpr const char* H_SITE = "*** Site/View ***";
constexpr const char* H_AGE = "*** Age ***";
constexpr const char* H_CONDITION = "*** Condition ***";
constexpr const char* H_ROOMS = "*** Total Room Count ***";
constexpr const char* H_BEDROOMS = "*** Bedroom Count ***";
constexpr const char* H_BATHS = "*** Bathroom Count ***";
constexpr const char* H_GLA = "*** Gross Living Area  (Sq. Ft.) ***";
constexpr const char* H_AIR = "*** Air Conditioning ***";
constexpr const char* H_GARAGE = "*** Garage/Carport ***";
constexpr const char* H_PORCHES = "*** Porches, Patio, Pools, etc. ***";
constexpr const char* H_ENERGY = "*** Special Energy Efficient Items ***";
constexpr const char* H_OTHER = "*** Other ***";

constexpr uint8_t HELP_ROW = 23;

// One field of a grid column; `col` counts from the column's left edge.
struct GridCell {
    const char* help;
    uint8_t ftype;
    uint8_t row, col;
    int16_t flen;
    uint8_t fattr;
};

// The subject column (screen columns 0-12).
// clang-format off
constexpr GridCell SUBJECT[] = {
    {H_ADDRESS, TEXT, 2, 0, 13, 6},
    {H_ADDRESS, TEXT, 3, 0, 13, 6},
    {H_PRICE, NUMBER, 5, 1, 12, 6},
    {H_DATE, TEXT, 6, 0, 13, 6},
    {H_LOCATION, TEXT, 7, 0, 13, 6},
    {H_SITE, TEXT, 8, 0, 13, 6},
    {H_AGE, TEXT, 9, 0, 13, 6},
    {H_CONDITION, TEXT, 10, 0, 13, 6},
    {H_ROOMS, TEXT, 11, 0, 4, 8},
    {H_BEDROOMS, TEXT, 11, 5, 2, 8},
    {H_BATHS, TEXT, 11, 8, 5, 8},
    {H_GLA, NUMBER, 12, 0, 7, 8},
    {"", HIDDEN, 12, 8, 5, 6},
    {H_AIR, TEXT, 13, 0, 13, 6},
    {H_GARAGE, TEXT, 14, 0, 13, 6},
    {H_PORCHES, TEXT, 15, 0, 13, 6},
    {H_PORCHES, TEXT, 16, 0, 13, 6},
    {H_ENERGY, TEXT, 17, 0, 13, 6},
    {H_ENERGY, TEXT, 18, 0, 13, 6},
    {H_OTHER, TEXT, 19, 0, 13, 6},
};
// clang-format on
constexpr int SUBJECT_CELLS = sizeof SUBJECT / sizeof SUBJECT[0];

// A comparable column: descriptions from its left edge (14 characters),
// adjustments 15 columns to the right (6 characters, zero class 1); the
// sales price follows the "$" at column 12 of the column.
constexpr uint8_t ADJ = 15;
constexpr uint8_t ADJUST1 = ADJUST | ZC1;
// clang-format off
constexpr GridCell COMPARABLE[] = {
    {H_ADDRESS, TEXT, 2, 0, 21, 6},
    {H_ADDRESS, TEXT, 3, 0, 21, 6},
    {H_PROXIMITY, TEXT, 4, 0, 21, 6},
    {H_PRICE, NUMBER, 5, 13, 8, 6},
    {H_DATE, TEXT, 6, 0, 14, 6},
    {H_DATE, ADJUST1, 6, ADJ, 6, 6},
    {H_LOCATION, TEXT, 7, 0, 14, 6},
    {H_LOCATION, ADJUST1, 7, ADJ, 6, 6},
    {H_SITE, TEXT, 8, 0, 14, 6},
    {H_SITE, ADJUST1, 8, ADJ, 6, 6},
    {H_AGE, TEXT, 9, 0, 14, 6},
    {H_AGE, ADJUST1, 9, ADJ, 6, 6},
    {H_CONDITION, TEXT, 10, 0, 14, 6},
    {H_CONDITION, ADJUST1, 10, ADJ, 6, 6},
    {H_ROOMS, TEXT, 11, 0, 4, 6},
    {H_BEDROOMS, TEXT, 11, 5, 2, 6},
    {H_BATHS, TEXT, 11, 8, 5, 6},
    {H_ROOMS, ADJUST1, 11, ADJ, 6, 6},
    {H_GLA, NUMBER, 12, 0, 7, 6},
    {"", HIDDEN, 12, 8, 5, 8},
    {H_GLA, RTEXT | ZC1, 12, ADJ, 6, 6},
    {H_AIR, TEXT, 13, 0, 14, 6},
    {H_AIR, ADJUST1, 13, ADJ, 6, 6},
    {H_GARAGE, TEXT, 14, 0, 14, 6},
    {H_GARAGE, ADJUST1, 14, ADJ, 6, 6},
    {H_PORCHES, TEXT, 15, 0, 14, 6},
    {H_PORCHES, ADJUST1, 15, ADJ, 6, 6},
    {H_PORCHES, TEXT, 16, 0, 14, 6},
    {H_PORCHES, ADJUST1, 16, ADJ, 6, 6},
    {H_ENERGY, TEXT, 17, 0, 14, 6},
    {H_ENERGY, ADJUST1, 17, ADJ, 6, 6},
    {H_ENERGY, TEXT, 18, 0, 14, 6},
    {H_ENERGY, ADJUST1, 18, ADJ, 6, 6},
    {H_OTHER, TEXT, 19, 0, 14, 6},
    {H_OTHER, ADJUST1, 19, ADJ, 6, 6},
};
// clang-format on
constexpr int COMPARABLE_CELLS = sizeof COMPARABLE / sizeof COMPARABLE[0];
static_assert(SUBJECT_CELLS == GRID_SUBJECT_FIELDS && COMPARABLE_CELLS == GRID_COMPARABLE_FIELDS);
static_assert(SUBJECT_CELLS + 3 * COMPARABLE_CELLS == GRID_SUMMARY_FIELD);

// Left edge of comparable column k (0-2) and the step between columns.
constexpr uint8_t COMP_LEFT = 14;
constexpr uint8_t COMP_STEP = 22;

constexpr field_def grid_field(int frow, int fcol, const char* help, uint8_t ftype, int flen,
                               uint8_t fattr) {
    int lcol = *help ? centre_col(help) : SCREEN_COLS / 2;
    return make_field(HELP_ROW, lcol, shown(help), ftype, frow, fcol, flen, fattr);
}

// A whole grid table.  In the second grid every subject field but the
// hidden one is DISPLAY: it shows the subject of the first grid.
constexpr std::array<field_def, GRID_FIELDS + 1> grid_table(bool second) {
    std::array<field_def, GRID_FIELDS + 1> t{};
    int n = 0;
    for (const GridCell& c : SUBJECT) {
        uint8_t ftype = second && c.ftype != HIDDEN ? uint8_t{DISPLAY} : c.ftype;
        t[n++] = grid_field(c.row, c.col, c.help, ftype, c.flen, c.fattr);
    }
    for (int k = 0; k < 3; k++)
        for (const GridCell& c : COMPARABLE)
            t[n++] = grid_field(c.row, COMP_LEFT + COMP_STEP * k + c.col, c.help, c.ftype, c.flen,
                                c.fattr);
    // Summary box: the subject's price, then per comparable the net
    // adjustment, the gross and net percentages and the adjusted price.
    t[n++] = grid_field(22, 4, "", CALC, 9, 0x08);
    for (int k = 0; k < 3; k++) {
        int off = COMP_STEP * k;
        t[n++] = grid_field(21, 28 + off, "", CALC, 7, 0x08);
        t[n++] = grid_field(22, 15 + off, "", CALC, 4, 0x18);
        t[n++] = grid_field(22, 21 + off, "", CALC, 4, 0x18);
        t[n++] = grid_field(22, 28 + off, "", CALC, 7, 0x08);
    }
    t[n] = FIELDS_END;
    return t;
}

constexpr char HELP_BACKGROUND[] =
    "                                                                                ";
static_assert(sizeof HELP_BACKGROUND == SCREEN_COLS + 1);

// A grid's static texts.  The order matters: entries 8-11 (grid_header_label)
// are the column heads, whose colour the navigation switches while a column
// is edited.
constexpr std::array<label_def, GRID_LABELS + 1> grid_labels(const char* first, const char* second,
                                                             const char* third) {
    std::array<label_def, GRID_LABELS + 1> t{};
    int n = 0;
    auto add = [&](int row, int col, const char* text, uint8_t colour) {
        t[n++] = {static_cast<uint8_t>(row), static_cast<uint8_t>(col), text, colour};
    };
    // The column dividers have no line above them: straight tops, and
    // crossings where they meet the summary box.
    for (int col : {13, 35, 57}) add(1, col, shown("\xB3"), 3);
    for (int col : {13, 35, 57}) add(20, col, shown("\xC5"), 3);
    add(HELP_ROW, 0, shown(HELP_BACKGROUND), 3);
    add(0, FORM_TITLE_COL, shown(FORM_TITLE), 0);
    add(1, 3, shown("SUBJECT"), 1);  // entries 8-11
    add(1, 16, first, 1);
    add(1, 38, second, 1);
    add(1, 60, third, 1);
    add(4, 0, shown("N/A          "), 2);
    for (int k = 0; k < 3; k++) add(5, COMP_LEFT + COMP_STEP * k, shown("N/A        "), 2);
    add(5, 0, shown("$"), 1);
    for (int k = 0; k < 3; k++) add(5, 26 + COMP_STEP * k, shown("$"), 1);
    add(21, 3, shown("SUBJECT"), 1);
    add(22, 3, shown("$"), 1);
    for (int k = 0; k < 3; k++) {
        int off = COMP_STEP * k;
        add(21, 15 + off, shown("GROSS"), 1);
        add(21, 22 + off, shown("NET"), 1);
        add(21, 27 + off, shown("$"), 1);
        add(22, 19 + off, shown("%"), 1);
        add(22, 25 + off, shown("%"), 1);
        add(22, 27 + off, shown("$"), 1);
    }
    t[n] = LABELS_END;
    return t;
}

// Every record is filled: the end markers land in the last slots.
static_assert(grid_table(true)[GRID_FIELDS].ftype == FT_END);
static_assert(grid_labels("", "", "")[GRID_LABELS].colour == LABEL_END);
static_assert(grid_labels("", "", "")[grid_header_label(GRID_SUBJECT)].col == 3 &&
              grid_labels("", "", "")[grid_header_label(GRID_COLUMNS)].col == 60);

}  // namespace

constinit std::array<label_def, GRID_LABELS + 1> grid1_labels =
    grid_labels(LBL("COMPARABLE NO. 1"), LBL("COMPARABLE NO. 2"), LBL("COMPARABLE NO. 3"));
constinit std::array<label_def, GRID_LABELS + 1> grid2_labels =
    grid_labels(LBL("COMPARABLE NO. 4"), LBL("COMPARABLE NO. 5"), LBL("COMPARABLE NO. 6"));

constinit std::array<field_def, GRID_FIELDS + 1> grid1_fields = grid_table(false);
constinit std::array<field_def, GRID_FIELDS + 1> grid2_fields = grid_table(true);

text_geom grid1_geoms[1] = {};
text_geom grid2_geoms[1] = {};
