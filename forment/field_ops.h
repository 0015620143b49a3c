// Operations of the rules and computations on a field's value: store a text
// cut to the field's width, store a number formatted the field's way, store
// a text that may be a number, read a field as a number, redraw a field;
// and carrying a value derived on one page into a field of another page
// (the market grid's subject column), asking first when the target was
// edited by hand.
#pragma once
#include <cstdint>

#include "form/tables.h"

struct FieldOpsState {
    // While 0 the redraw operations draw nothing: extraction fills fields
    // of pages that are not on screen.
    int16_t show_enabled;
};
extern FieldOpsState field_ops;

// Carry-forward modes (the logon block's carry_mode); any other value acts
// as CARRY_NEVER.
enum CarryMode { CARRY_NEVER = 0, CARRY_ASK = 1, CARRY_ALWAYS = 2 };

void put_if_shown(int row, int col, const char* text, int colour);
// Underscores over the field's width, then its value, in the field's own
// colour (colour 6, the empty-field underline, is drawn as 7).
void redraw_field(const field_def& f);
// The same in a given colour (the market grid's colour 9 for a value over
// its limit).
void draw_in_colour(const field_def& f, int colour);
// Copy at most the field's width and terminate.
void store_text(field_def& f, const char* text);
// Format the value as the field formats numbers (no forced sign, no
// thousands form, no width suppression) and store it.
void set_from_number(field_def& f, double value);
// Store a text as text (trimmed, in capitals when the block asks, padded to
// the width) when it is not a number or `as_text` is set; a number, an
// empty text, or a text longer than the field is stored as its number.
void set_from_text(field_def& f, const char* text, int as_text);
// The field's value read as a number; a text that holds none counts as 0.
double parse_field(const field_def& f);
// Remove trailing tabs, line feeds and spaces.
void trim_right(char* text);
// Carry `new_text` into `target`; `old_text` is what this carry put there
// the last time (a target that still holds it was not edited by hand).
// `code` is the target's field code, `title` and `label` name it in the
// question.  1 when the target was set.
int carry_forward(field_def& target, const char* new_text, const char* old_text, const char* code,
                  const char* title, const char* label);
// The question whether to replace a hand-edited target; 1 for yes.
int confirm_carry(const char* new_text, const char* current, int width, const char* code,
                  const char* title, const char* label);

// The field named by a field code ("D-1-15"), or null when the code names
// none.
field_def* field_by_code(const char* code);
// True when the field's value differs from what it held when it was
// entered (the field being left).
bool value_changed(const field_def& f);
