// Stand-ins for the modules still to come, which replace these definitions:
// until they exist, every key of a missing feature leaves the cursor where
// it was and answers "Not available yet".
#include "forment/hooks.h"
#include "lib/screen.h"

namespace {
constexpr int NOTE_ROW = 24, NOTE_COL = 50, NOTE_COLOUR = 9;
}  // namespace

void not_available() {
    putstr(NOTE_ROW, NOTE_COL, "Not available yet", NOTE_COLOUR);
}

bool draw_menu() {
    not_available();
    return false;
}

bool version_screen() {
    not_available();
    return false;
}

namespace {
int stay(int index) {
    not_available();
    return index;
}
}  // namespace

int calculator_key(int index) { return stay(index); }
int extract_key(int index) { return stay(index); }
int exchange_comps(int index, int) { return stay(index); }
