// Printing an item from the main print menu: its copies, one after the
// other (or without end, until the user stops them), each a run of the
// item's print script, with the progress line that shows which copy is
// printing.
#pragma once
#include <string>

#include "formprt/menu_fields.h"

// The progress line: "PRINTING COPY # OF #   ......   Hit P anytime to stop
// printing" at column 3 of the menu's progress row, the copy number at
// column 17, the copies at 22, the page letter at 24.
struct Progress {
    int row = MAIN_PROMPT_ROW;
    char copy = '1', copies = '1', letter = ' ';
};
extern Progress progress;
// Draw the progress line again with its last values.
void show_progress();

// A page printer's alignment end line names the order its pages come out
// in: a print on it is made in that order (not while a run is resumed).
void page_printer_order();
// Begin a print job named `name`: the printer that holds the paper of
// `first_block` (none when it is outside the table), the output opened and
// the printer's job start sent; one job for the device however often the
// output is closed and opened meanwhile.
void print_job_begin(const std::string& name, int first_block);
// The printer's job end, the output closed, the job done.
void print_job_end();

// Print the current item in `copies` copies ('1' to '9'; with infinite
// copies on, copy after copy until the stop key).
void main_print(char copies);
// Run the print script at `path` in `mode` (PAK_RUN_ALL, or block + 1)
// with its titles on `row`: KEY_ESC when the print was stopped (or queued).
int doprint(int row, int col, const std::string& path, int mode);
