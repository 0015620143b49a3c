// Pages L-1 to L-5, additional comments: each page is one large text area
// of its own table.  The five pages look alike and share their labels.
#include "form/pages.h"

namespace {

constexpr field_def comments_field() {
    return make_field(4, 16, "", TEXT, 4, 16, 828, VALUE_COLOUR, 1);
}

constexpr text_geom comments_area() {
    return text_area(828, 4, 16, 92, 46, 16, 46);
}

}  // namespace

label_def l_labels[] = {
    PAGE_TITLES("*** Additional Comments ***"),
    LABELS_END,
};

field_def l1_fields[] = {comments_field(), FIELDS_END};
field_def l2_fields[] = {comments_field(), FIELDS_END};
field_def l3_fields[] = {comments_field(), FIELDS_END};
field_def l4_fields[] = {comments_field(), FIELDS_END};
field_def l5_fields[] = {comments_field(), FIELDS_END};

text_geom l1_geoms[2] = {{}, comments_area()};
text_geom l2_geoms[2] = {{}, comments_area()};
text_geom l3_geoms[2] = {{}, comments_area()};
text_geom l4_geoms[2] = {{}, comments_area()};
text_geom l5_geoms[2] = {{}, comments_area()};
