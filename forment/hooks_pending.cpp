// Stand-ins for the documents and addendum modules, which replace this file:
// until they exist, the text editor's F6 key sequences only beep, no field
// belongs to an addendum section, and nothing is ever opened, so the user
// stays where they are.
#include "forment/hooks.h"
#include "lib/keyboard.h"

char cur_field_code[FIELD_CODE_SIZE];

int docs_sequence(uint16_t*) {
    beep();
    return DOCS_USED;
}

bool docs_sequence_active() {
    return false;
}

void open_addendum(int, int) {}

int addendum_section_of(const char*, int) {
    return -1;
}

bool addendum_has_text(int) {
    return false;
}
