// Reading reports written by older versions of the program.  Each older
// version lacks some runs of fields that later versions added; the version
// conversion table says which, and buildconv turns it into a conversion list
// that the readers consult field by field, so that an old file's values land
// in the current fields and the missing ones come back empty.
#pragma once
#include <cstdint>

// One row of the version conversion table: files of `version` lack `count`
// fields at `position`, counted in that version's own numbering.  A row of
// version 0 ends the table.
struct ConvRow {
    uint8_t version;
    int16_t position;
    int16_t count;
};
extern const ConvRow conv_table[];

// One node of a conversion list: in the current numbering, the `count`
// fields from `position` on are absent from the file.  Ascending by position.
struct ConvNode {
    int position;
    int count;
    ConvNode* next;
};

// Build the list for files of version `from` read as version `to`, or null
// when that version is not in the table (or memory ran out).
ConvNode* buildconv(int from, int to, const ConvRow* table);
// Insert a node before the first one whose position is not below it.
// Returns 1, or 0 when no memory was left.
int addnode(ConvNode** list, int position, int count);
void freelist(ConvNode** list);

// Consult the list for field number `field_no` (fields are read in order):
// 1 when the field is absent from the file (the node is used up by one),
// 0 when it is to be read.
int conv_absent(ConvNode** list, int field_no);
