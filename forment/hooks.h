// The text editor's links to the documents and scraps library and to the
// addendum sections: the F6 key sequences, Alt-A and the automatic import
// of a field's text into its addendum section.  The editor calls only these
// functions; the documents and addendum modules provide them (until they
// exist, hooks_pending.cpp keeps the user where they are).
#pragma once
#include <cstdint>

constexpr int FIELD_CODE_SIZE = 12;

// Code of the field being edited ("B-2-13"), or of the section chosen in
// the sections menu; empty when none.  The field editor fills it.
extern char cur_field_code[FIELD_CODE_SIZE];

// What the editor does after a key went through the F6 key sequences.
enum DocsStep {
    DOCS_TYPE = 0,    // handle the (possibly changed) key as usual
    DOCS_USED = 1,    // the key is used up: go on editing
    DOCS_RETURN = 2,  // end editing with the (possibly changed) key
};
// The F6 key sequences of ordinary mode: called for F6, Shift-F6 and
// Alt-F6, and for every key while a sequence is under way.  May change *key.
int docs_sequence(uint16_t* key);
// True while a sequence is under way.
bool docs_sequence_active();

// Open a section in the ADDENDUM window; from_menu 0 = from its form field
// (the field's text is carried into the section and back).
void open_addendum(int section, int from_menu);
// First addendum section from `from` on whose field code equals
// `field_code`; -1 when none.
int addendum_section_of(const char* field_code, int from = 0);
// True when the section holds text of its own.
bool addendum_has_text(int section);
