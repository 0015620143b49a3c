// Pages P-1 to P-3, extra photo pages: each has its own table of the same
// shape (page title, layout and photo size choices, and twelve caption
// lines for each of three photos, one photo per column below the divider).
#include "form/pages.h"

namespace {

constexpr int CAPTION_LINES = 12;
constexpr int CAPTION_LEN = 24;
constexpr uint8_t PHOTO_COLS[3] = {1, 28, 55};
constexpr const char* PHOTO_NAMES[3] = {"Photo 1", "Photo 2", "Photo 3"};
constexpr uint8_t CAPTION_HEAD_ROW = 9;

// Caption line i of a photo: two title lines, a blank row, ten more.
constexpr uint8_t caption_row(int i) {
    return static_cast<uint8_t>(i < 2 ? 10 + i : 11 + i);
}

constexpr std::array<field_def, PHOTO_FIELDS + 1> photo_table() {
    std::array<field_def, PHOTO_FIELDS + 1> t{};
    int n = 0;
    t[n++] = make_field(2, 8, shown("Page Title:"), TEXT, 2, 21, 50);
    t[n++] = make_field(4, 8, shown("Page Layout:"), CHOICE_GROUP, 4, 21, 1, VALUE_COLOUR, 3);
    for (int row = 5; row <= 7; row++) t[n++] = make_field(row, 21, "", CHECK_ITEM, row, 21, 1);
    t[n++] = make_field(4, 35, shown("Photo Size:"), CHOICE_GROUP, 4, 47, 1, VALUE_COLOUR, 1);
    t[n++] = make_field(5, 47, "", CHECK_ITEM, 5, 47, 1);
    // The caption lines of a photo share its name, centred over the column.
    for (int p = 0; p < 3; p++) {
        int name_col = PHOTO_COLS[p] + (CAPTION_LEN - std::string_view(PHOTO_NAMES[p]).size()) / 2;
        for (int i = 0; i < CAPTION_LINES; i++)
            t[n++] = make_field(CAPTION_HEAD_ROW, name_col, shown(PHOTO_NAMES[p]), TEXT,
                                caption_row(i), PHOTO_COLS[p], CAPTION_LEN);
    }
    t[n] = FIELDS_END;
    return t;
}

static_assert(photo_table()[PHOTO_FIELDS].ftype == FT_END);

}  // namespace

label_def p_labels[] = {
    PAGE_TITLES("*** PAGE LAYOUT ***"),
    {4, 24, LBL("1 Photo"), 1},
    {5, 24, LBL("2 Photos"), 1},
    {6, 24, LBL("3 Photos"), 1},
    {7, 24, LBL("Stationery"), 1},
    {4, 50, LBL("3.5 x 5.0 inch photos"), 1},
    {5, 50, LBL("4.0 x 6.0 inch photos"), 1},
    LABELS_END,
};

constinit std::array<field_def, PHOTO_FIELDS + 1> p1_fields = photo_table();
constinit std::array<field_def, PHOTO_FIELDS + 1> p2_fields = photo_table();
constinit std::array<field_def, PHOTO_FIELDS + 1> p3_fields = photo_table();

text_geom p1_geoms[1] = {};
text_geom p2_geoms[1] = {};
text_geom p3_geoms[1] = {};
