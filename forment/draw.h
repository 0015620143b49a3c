// The links to the two drawing programs (the main menu's Alt-D), which
// FORMENT hands the report over to through the loader and which bring it
// back with the keyword DRAW or APEX, and the version and diagnostic screen
// (Alt-T).
#pragma once
#include <string>

// The DRAW MENU: Inkvale or APEX II.  Does not come back when the program
// starts; otherwise true (the main menu is drawn again).
bool draw_menu();
// Start a drawing program: the report and its addendum are saved, the
// program's and FORMENT's return command lines written, and FORMENT ends.
// Comes back only after an error window (the program cannot be found, or
// its command line would not fit the loader's 124 characters).
void run_inkvale();
void run_apex();
// The version screen: the form, the versions, the memory figures.  True:
// the main menu is drawn again.
bool version_screen();
// FORMENT started again by a drawing program with the keyword DRAW or APEX:
// back in its own directory, whatever directory the drawing program left.
// Nothing for any other keyword.
void drawing_return(const char* keyword);

// The pieces, for tests.
// The APEX II directory from the value of the APEX3 variable (null when it
// is not set): "\APEX\" unless it names one after "DIR:".
std::string apex_directory(const char* apex3);
// The Inkvale drawing file of the report and the DEFAULTS drawing that
// serves as its template.  "" when a path does not fit.
std::string drawing_file();
std::string defaults_drawing_file();
