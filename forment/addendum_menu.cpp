// The sections menu of the addendum (Alt-A in the main menu): the seven
// sections with a "*" before those that hold text of their own; the one
// chosen opens in the ADDENDUM window, and the menu comes back on it until
// the appraiser leaves it with Esc or F3.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "forment/addendum.h"
#include "forment/field_editor.h"
#include "forment/navigation.h"
#include "forment/text_editor.h"
#include "form/tables.h"
#include "lib/pick_list.h"
#include "lib/state.h"

namespace {

constexpr char LAST_LETTER = 'R';  // the search for a section's page stops there

// While a section chosen in the menu is edited, its field's page and field
// are the current ones (what the documents and extraction of the page
// editor work on); once it is closed the main menu's own place comes back,
// so that a save from the menu records where editing really stands.
struct Place {
    int16_t page, page_in_section, letter, field;
    char code[FIELD_CODE_SIZE];
};

Place current_place() {
    Place p{nav.cur_page, nav.page_in_section, nav.cur_letter, ed.cur_field, {}};
    std::memcpy(p.code, ed.cur_field_code, sizeof p.code);
    return p;
}

void put_place(const Place& p) {
    nav.cur_page = p.page;
    nav.page_in_section = p.page_in_section;
    nav.cur_letter = p.letter;
    ed.cur_field = p.field;
    std::memcpy(ed.cur_field_code, p.code, sizeof p.code);
}

// The page and field a section's field code names: the first page of its
// letter (looking no further than the first page lettered R), moved on by
// the code's page number.  The codes "1" and "2" name none: then the first
// page's tables, no letter, page or field, and no field code.
Place place_of(const char* code) {
    Place p{0, 0, 0, 0, {}};
    int first = -1;
    for (int i = 0; i < NUM_PAGES && first < 0; i++) {
        if (page_table[i].letter == code[0]) first = i;
        if (page_table[i].letter == LAST_LETTER) break;
    }
    if (first < 0 || std::strlen(code) < 5) return p;
    int page = first + (code[2] - '0') - 1;
    if (page < 0 || page >= NUM_PAGES || page_table[page].letter != code[0]) return p;
    p.page = (int16_t)page;
    p.page_in_section = (int16_t)(code[2] - '0' - 1);
    p.letter = (int16_t)code[0];
    p.field = (int16_t)(std::atoi(code + 4) - 1);
    std::snprintf(p.code, sizeof p.code, "%s", code);
    return p;
}

}  // namespace

void addendum_menu() {
    const char* items[ADD_SECTIONS + 1];
    for (;;) {
        for (int s = 0; s < ADD_SECTIONS; s++) {
            adm.sections[s].menu[1] = section_has_text(s) ? '*' : ' ';
            items[s] = adm.sections[s].menu;
        }
        items[ADD_SECTIONS] = nullptr;
        int s = pick_list(18, 4, 62, 20, "ADDENDUM WRITER SECTIONS", items, adm.menu_choice);
        if (s < 0) return;
        adm.menu_choice = s;
        const Place before = current_place();
        put_place(place_of(adm.sections[s].field_code));
        lib.work_buf[0] = 0;
        open_addendum(s, 1);
        put_place(before);
    }
}
