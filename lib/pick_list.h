// The one boxed list menu of both programs: a window with a title and one
// item per row, moved through with the cursor keys or an item's hot key and
// chosen with Enter.  The addendum sections menu, the draw menu and the
// market grid options menu are all this menu.
#pragma once
#include <cstdint>

// Items are a table of texts ended by a null pointer; each text's first
// character is the item's hot key and is not shown.  `current` is the item
// the menu starts on.  Returns the chosen item's index, or -1 for Esc and F3
// (and for Enter on an empty table).  The screen under the window (and its
// shadow) is given back before it returns.
int16_t pick_list(int left, int top, int right, int bottom, const char* title,
                  const char* const* items, int current);
