// Printing from the menus.  The print engine (running a PAK block by block
// to the printer) is still to come: until then choosing an item checks the
// printer definition and the item's PAK, as a print does before it starts,
// and then says plainly that nothing was printed.
#pragma once

// Print the current item in `copies` copies ('1' to '9').
void main_print(char copies);
// The single-page menu of item A (set 0) or C (set 1).
int single_page_menu(int set);
