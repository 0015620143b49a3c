// Page R-1, the custom page: twenty placeholders, one per row, hidden
// until the form definition file gives them a label, a width and a kind.
#include "form/pages.h"

label_def r1_labels[] = {
    PAGE_TITLES("*** CUSTOM ***"),
    LABELS_END,
};

#define CUSTOM_FIELD(row) \
    { row, 2, "", HIDDEN, row, 28, 50, 6, 0, nullptr }

field_def r1_fields[] = {
    CUSTOM_FIELD(3),  CUSTOM_FIELD(4),  CUSTOM_FIELD(5),  CUSTOM_FIELD(6),  CUSTOM_FIELD(7),
    CUSTOM_FIELD(8),  CUSTOM_FIELD(9),  CUSTOM_FIELD(10), CUSTOM_FIELD(11), CUSTOM_FIELD(12),
    CUSTOM_FIELD(13), CUSTOM_FIELD(14), CUSTOM_FIELD(15), CUSTOM_FIELD(16), CUSTOM_FIELD(17),
    CUSTOM_FIELD(18), CUSTOM_FIELD(19), CUSTOM_FIELD(20), CUSTOM_FIELD(21), CUSTOM_FIELD(22),
    FIELDS_END,
};

text_geom r1_geoms[1] = {};
