// Stand-ins for the modules still to come, which replace these definitions:
// until they exist, the text editor's F6 key sequences only beep, no field
// belongs to an addendum section, nothing is ever opened, and every key of a
// missing feature leaves the cursor on its field.
#include "forment/hooks.h"
#include "lib/keyboard.h"

int docs_sequence(uint16_t*) {
    beep();
    return DOCS_USED;
}

bool docs_sequence_active() {
    return false;
}

void open_addendum(int, int) {}

int addendum_section_of(const char*, int) {
    return -1;
}

bool addendum_has_text(int) {
    return false;
}

void alloc_line_pool() {}
void free_line_pool() {}
void load_addendum_all() {}
void write_addendum() {}
void addendum_menu() {}

bool draw_menu() { return true; }
void version_screen() {}

int calculator_key(int index) { return index; }
int grid_options_key(int index) { return index; }
int extract_key(int index) { return index; }
int documents_key(int index) { return index; }
int exchange_comps(int index, int) { return index; }
int swap_columns(int index, int) { return index; }
int jump_to_comparable(int) { return 0; }
void grid_compute(int) {}
void clear_grid_column() {}

void release_doc_claims() {}
