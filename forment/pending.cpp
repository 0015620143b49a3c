// The entry points of features whose modules are still to come.  Each does
// the one thing that is right while its feature is missing: nothing, and
// the cursor stays on its field.  The modules that provide them replace
// these definitions.
#include "forment/pending.h"

#include "lib/keyboard.h"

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
int exchange_data_service(int index) { return index; }
int swap_columns(int index, int) { return index; }
int jump_to_comparable(int) { return 0; }
void grid_compute(int) {}
void clear_grid_column() {}

void release_doc_claims() {}
