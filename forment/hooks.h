// The entry points of FORMENT's features that modules still to come
// provide: the drawing programs and the version screen, the calculator,
// extraction and the exchange with the comparables program.  Callers use
// only these functions; until a module is there, hooks_pending.cpp keeps the
// user where they are and says that the feature is not there yet.
#pragma once
#include <cstdint>

// "Not available yet" on row 24, in the status place (columns 50-71) that
// the field editor clears at the next key: what a key of a feature still to
// come answers.
void not_available();

// Drawing programs and the version screen.  Each returns true when it came
// back from a screen of its own (the main menu is then drawn again), false
// when it showed none.
bool draw_menu();                // Alt-D
bool version_screen();           // Alt-T

// Field editor keys served by later modules.  Each returns the field index
// to continue at.
int calculator_key(int index);                 // Alt-=
int extract_key(int index);                    // Alt-X
int exchange_comps(int index, int key);        // Alt-C, Alt-E
