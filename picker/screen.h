// The desk's screen, in the style of the form's screens: the titles, a
// frame around the list with its column heads, one row per report, the
// sort order, the find text and the count on the frame's bottom line, the
// keys on the last row; and the small windows that ask for a name or a yes.
#pragma once
#include <cstddef>

// Rows of the list.
constexpr int LIST_TOP = 5;
constexpr int LIST_ROWS = 17;

// The whole screen from the desk's state.
void screen_draw();
// The list rows and the frame's bottom line (after a move, a sort, a find).
void screen_list();
// Ask for a report name in a window titled `title`: 1 with the typed text
// in `out` (upper case), 0 when the user cancelled with Esc.
int screen_ask_name(const char* title, char* out, size_t size);
// Ask a yes-or-no question (N unless Y is pressed): true for yes.
bool screen_ask_yes(const char* question);
// A message on the last row until a key is pressed.
void screen_message(const char* text);
