// The pieces the print menus share: the status fields, the status line, the
// printer list and the prompt for the current item.
#pragma once

// Main menu bands: messages on row 14, the prompt and progress on row 15.
constexpr int MAIN_MSG_ROW = 14, MAIN_PROMPT_ROW = 15;
constexpr int PROMPT_COL = 10;
// Where the main menu lists the configured printers.
constexpr int PRINTERS_ROW = 17, PRINTERS_COL = 3;

void status_fields(int row);
void status_line();
void printer_list(int row, int col);
// The prompt for the current item on `row`; the printer it names becomes
// the current one.  `main_menu` chooses the single-page item's text.
void item_prompt(int row, bool main_menu);
// Blank a row from column 1 to 78.
void clear_row(int row);
