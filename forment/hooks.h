// The entry points of FORMENT's features that modules still to come
// provide: the documents and scraps library (the text editor's F6 key
// sequences), the drawing programs and the version screen, the calculator,
// extraction and the exchange with the comparables program.  Callers use
// only these functions; until a module is there, hooks_pending.cpp keeps the
// user where they are and says that the feature is not there yet.
#pragma once
#include <cstdint>

// "Not available yet" on row 24, in the status place (columns 50-71) that
// the field editor clears at the next key: what a key of a feature still to
// come answers.
void not_available();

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

// Drawing programs and the version screen.  Each returns true when it came
// back from a screen of its own (the main menu is then drawn again), false
// when it showed none.
bool draw_menu();                // Alt-D
bool version_screen();           // Alt-T

// Field editor keys served by later modules.  Each returns the field index
// to continue at.
int calculator_key(int index);                 // Alt-=
int extract_key(int index);                    // Alt-X
int documents_key(int index);                  // F6
int exchange_comps(int index, int key);        // Alt-C, Alt-E

// Documents and scraps: release this station's claims on the field's files.
void release_doc_claims();
