// The single-page menu, still to come: until then choosing it loads the
// item's print script, as the menu does before it shows the pages, and
// says plainly that nothing was printed.
#pragma once

// The single-page menu of item A (set 0) or C (set 1).
int single_page_menu(int set);
