// The print menus: the main print menu with its items and printers, the
// configuration menu and the information screen.
#pragma once

// How the main menu ended.
enum { LEFT_EXIT = 0, LEFT_CONFIG = 1 };

constexpr const char MAIN_TITLE[] = "*** MAIN PRINT-MENU [QEB Form] ***";
constexpr const char SINGLE_TITLE[] = "*** SINGLE PAGE PRINT-MENU [QEB Form] ***";
constexpr const char CONFIG_TITLE[] = "*** CONFIGURATION PRINT-MENU [QEB Form] ***";
// The help page of the print menus in FORM.HLP.
constexpr int PRINT_HELP_PAGE = 5;

int main_menu();
// The configuration menu: KEY_ESC back to the main menu, KEY_F3 when the
// user chose to leave.
int config_menu();
// Alt-T: versions, memory and disk figures, file sizes and the menu keys.
void info_screen();
// The debug keys of the main menu: true when the key was one of them.
bool debug_key(int key);
