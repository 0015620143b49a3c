// Painting a page from its tables: the report's name, the static labels,
// every field's label and value (boxes, computed fields, text areas with
// their underscores and margin marks), then the page's hooks.
#include <cstring>

#include "forment/field_editor.h"
#include "forment/field_parts.h"
#include "forment/forment.h"
#include "forment/navigation.h"
#include "forment/rules.h"
#include "forment/text_editor.h"
#include "lib/fatal.h"
#include "lib/screen.h"
#include "lib/strings.h"

using namespace field_parts;

namespace {

// The underscores (and margin marks) of an empty text area.
void blank_text_area(const text_geom& g, bool marks) {
    int left = g.maxlen;
    int row = g.row;
    // The smaller length wins, so the remainder below cannot go negative. With maxlen 100,
    // first_len 40, first_row_len 30 and cont_len 40, the rows get 30, 10, 40 and 20 underscores.
    int first_row = g.first_row_len < g.first_len ? g.first_row_len : g.first_len;
    setrc(row, g.col);
    underline(first_row);
    left -= first_row;
    int rest_of_first = g.first_len - first_row;
    if (rest_of_first > 0) {
        row++;
        if (marks) putchr(row, g.cont_col - 1, '+', 6);
        setrc(row, g.cont_col);
        underline(rest_of_first);
        left -= rest_of_first;
    }
    // Without the cont_len test a zero length would never reduce left and the loop would not end.
    // The marks alternate from '-' at k = 1.
    for (int k = 1; left > 0 && g.cont_len > 0; k++) {
        row++;
        int n = left < g.cont_len ? left : g.cont_len;
        if (marks) putchr(row, g.cont_col - 1, (k % 2 == 0) ? '+' : '-', 6);
        setrc(row, g.cont_col);
        underline(n);
        left -= n;
    }
}

}  // namespace

// Takes the whole table and an index because a group's width is worked out from the entries after
// i.
void draw_field(field_def* fields, text_geom* geoms, int i) {
    field_def& f = fields[i];
    int t = type_of(f);
    switch (t) {
        case HOT_BOX:
        case CHECK_GROUP:
        case RATING_GROUP:
        case CHOICE_GROUP:
        case CHECK_ITEM: {
            const char* v = value_of(f);
            if (!v[0]) {
                putstr(f.frow, f.fcol, "_", 6);
            } else {
                putstr(f.frow, f.fcol, v, 7);
                int len = (int)std::strlen(v);
                // A word longer than one character runs over the boxes to its right; underscores
                // fill what it leaves. Four letters at column 20 with the last box at 28 give five
                // underscores, columns 24 to 28.
                if ((t == CHECK_GROUP || t == RATING_GROUP) && len > 1) {
                    int n = group_size_of(fields, i);
                    int last_col = fields[i + n - 1].fcol;
                    setrc(f.frow, f.fcol + len);
                    underline(last_col - (f.fcol + len) + 1);
                }
            }
            break;
        }
        case CALC:
        case DISPLAY:
            setrc(f.frow, f.fcol);
            // The fill goes first, so a value shorter than flen keeps underscores behind it.
            repchr(f.flen, '_', field_colour(f.fattr));
            putstr(f.frow, f.fcol, value_of(f), field_colour(f.fattr));
            break;
        case HIDDEN:
            break;
        case TEXT:
        case NUMBER:
        case ADJUST:
        case CODE:
        case RTEXT: {
            text_geom g = text_area_of(f, geoms);
            blank_text_area(g, !on_grid_page());
            // A field without a text buffer shows just its underscores.
            if (f.fval) {
                SCREEN_CONVERT(g);
                INIT_TEXT(f.fval);
            }
            break;
        }
        default:
            exit_msg(2, "Error - draw_page/ftype bad.");
    }
}

void draw_page(label_def* labels, field_def* fields, text_geom* geoms) {
    cursorshape(15, 0);
    int n = table_field_count(fields);
    // page_loop reads page_end right after this call to place the cursor when the previous page
    // was left with -1; on grid pages it first puts its own kept value back.
    ed.page_end = stop_end(fields, n);

    // The name is cut in a local copy, leaving fe.rpt_name whole, and right-aligned: eight
    // characters start at column 72.
    char name[RPT_NAME_SIZE];
    std::snprintf(name, sizeof name, "%s", fe.rpt_name);
    cutext(name);
    putstr(0, 80 - (int)std::strlen(name), name, 5);

    // Colours are read here, so prepare_page must highlight the grid header before this call and
    // unmark_column reset it after.
    for (label_def* l = labels; l && l->colour != LABEL_END; l++) putstr(l->row, l->col, l->text, l->colour);

    bool grid = on_grid_page();
    for (int i = 0; i < n; i++) {
        field_def& f = fields[i];
        if (!grid) putstr(f.lrow, f.lcol, f.label, 4);
        draw_field(fields, geoms, i);
        // For a group of four at i = 5, i becomes 8 and the loop goes on at 9; otherwise the later
        // boxes would be painted over the word.
        int t = type_of(f);
        // A rating word covers its group's boxes.
        if ((t == CHECK_GROUP || t == RATING_GROUP) && std::strlen(value_of(f)) > 1)
            i += group_size_of(fields, i) - 1;
    }
    // The hooks are chosen from nav, not from the arguments, so the caller must set section and
    // page before drawing.
    run_page_hooks(nav.page_in_section, nav.cur_letter);
    cursorshape(0, 7);
}
