// FORMENT's main menu: the list of the form's sections and the gateway to
// printing, drawing, the addendum writer, help, the version screen and
// saving.  It never ends the program; it returns a key.
#pragma once

struct menu_item {
    unsigned char row, col, colour;
    const char* text;
};

int main_menu();
void draw_main_menu();
void put_items(const menu_item* items, int count);
