// Entry points of FORMENT's features that other modules provide: the
// addendum sections and their file, the drawing programs and the version
// screen, the calculator, the grid options, extraction, the documents in
// fields, the exchanges and the grid shorthand.  Until a module is there,
// its entry point keeps the user where they are (see pending.cpp).
#pragma once

// Addendum sections (line pool and file).
void alloc_line_pool();
void free_line_pool();
void load_addendum_all();
void write_addendum();
void addendum_menu();            // Alt-A in the main menu

// Drawing programs and the version screen.
bool draw_menu();                // Alt-D; true when it comes back
void version_screen();           // Alt-T

// Field editor keys served by later modules.  Each returns the field index
// to continue at.
int calculator_key(int index);                 // Alt-=
int grid_options_key(int index);               // Alt-O
int extract_key(int index);                    // Alt-X
int documents_key(int index);                  // F6
int exchange_comps(int index, int key);        // Alt-C, Alt-E
int exchange_data_service(int index);          // Alt-M
int swap_columns(int index, int key);          // Alt-1 .. Alt-6
int jump_to_comparable(int key);               // Ctrl-F1 .. Ctrl-F6: 0 stay
void grid_compute(int index);                  // Enter on a grid page
void clear_grid_column();                      // Alt-Z on a grid page

// Documents and scraps: release this station's claims on the field's files.
void release_doc_claims();
