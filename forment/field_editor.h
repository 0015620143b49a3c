// The field editor: drawing a page from its tables (page_draw.cpp) and
// running the field loop on it (field_loop.cpp), with the check fields
// (check_field.cpp) and the page's question (page_question.cpp).  Keys
// travel as int: key codes, or -1 (moved backwards out of the first field)
// and -2 (-1 with key -1) from the rules.
#pragma once
#include <cstdint>

#include "form/tables.h"

constexpr int OLD_VALUE_SIZE = 101;   // up to 100 characters
constexpr int OLD_ITEMS = 10;

struct EditorState {
    int16_t cur_field;       // the field being edited (rules: the field being left); -1 none
    int16_t page_end;        // one past the last stop field of the page
    int16_t goto_field;      // one-shot start request, -1 none
    int16_t resume_field;    // one-shot resume request, -1 none
    int16_t restart_base;    // first field of the current grid column, 0 elsewhere
    char old_value[OLD_VALUE_SIZE];
    char old_items[OLD_ITEMS][2];
    int16_t cursor_hint;     // where the text editor puts the cursor on the next entry
    uint8_t in_editor;
    uint8_t rating_shown;    // the previous field showed a rating word
    text_geom show_geom;     // a rating word while its head is current
    text_geom word_geom;     // a rating word being edited
    // Code of the field being edited ("B-2-13"), or of the section chosen in
    // the sections menu; empty when none.
    char cur_field_code[FIELD_CODE_SIZE];
};
extern EditorState ed;

void draw_page(label_def* labels, field_def* fields, text_geom* geoms);
int edit_page(field_def* fields, text_geom* geoms, int menu_mode);
int check_key(field_def* fields, text_geom* geoms, int a, int key, int n);
int next_on_row(field_def* fields);
int prev_on_row(field_def* fields);
int page_end_prompt(int* key);
int is_zero_text(const char* text, uint8_t ftype);
// Stop fields: every type but CHECK_ITEM, CALC, DISPLAY and HIDDEN.
inline bool is_stop_type(uint8_t ftype) {
    int t = field_type(ftype);
    return t != CHECK_ITEM && t != CALC && t != DISPLAY && t != HIDDEN;
}
// Redraw one field's value as draw_page shows it.
void draw_field(field_def* fields, text_geom* geoms, int index);
// Store the text being typed into the current field as its value, as
// leaving the field would (without formatting it); nothing when no field
// text is being typed.  The save before the program ends on a termination
// request or a fatal error keeps the user's last keystrokes with it.
void keep_typed_value();
