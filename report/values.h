// The value buffers of the form's fields: every field of the 20 distinct
// field tables owns a buffer of its width + 1 bytes, allocated once at
// start-up and referenced from the field record.  Tables are numbered 0-19 in
// report order (form_tables of form/tables.h).
#pragma once

#include "form/tables.h"

void allocvalues();
void alloctable(int table);
void freevalues();
void freetable(int table);
// A new report: CALC fields hold the formatted zero, every other value is
// empty.
void clearvalues();
void cleartable(int table);

// Bytes of the report file: 129 + the values' lengths + their NULs.
long rptsize();
long tablesize(int table);

// A field's width as a buffer bound (never below 0).
inline int field_width(const field_def& f) {
    return f.flen > 0 ? f.flen : 0;
}
// Length of a field's value as stored: up to its NUL, at most its width.
int value_len(const field_def& f);
