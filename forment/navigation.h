// Section and page navigation: the section loop that shows the pages of the
// form one after the other and decides, from the key a page was left with,
// which page comes next.
#pragma once
#include <cstdint>

#include "form/page_index.h"

struct NavState {
    int16_t cur_page;          // page index; NUM_PAGES = past the end
    int16_t page_in_section;   // 0-based page within the section
    int16_t cur_letter;        // current section letter
    uint8_t grid_column;       // 0, or 1 subject, 2-4 comparables, on grid pages
    int16_t start_offset;      // start at a later page of the section
    int16_t resume_flag;
    uint8_t page_shown;        // a page has been shown since the start
};
extern NavState nav;

int page_loop(int letter, int part2, int raw);
void prepare_page(int index);
void unmark_column(int index);
// Redraw the current page (screen, frame, dividers, fields).
void redraw_page();
// The automatic save every N page displays.
void autosave_tick();
// Where editing stands, for the header of every save: the section letter,
// the page within it and the field; no section (0) and no field (-1) while
// no page has been shown, so that a report left from the main menu opens
// there again.
void current_position(int* section, int* page, int* field);
