// Allocating, clearing and measuring the value buffers of the form's fields.
#include "report/values.h"

#include <cstring>

#include "lib/fatal.h"
#include "lib/numbers.h"
#include "report/report_file.h"

void alloctable(int table) {
    for (field_def* f = form_tables[table]; f->ftype != FT_END; f++) {
        freeptr(&f->fval);  // allocating again replaces, never leaks
        // The extra byte is for the NUL, so even a field of width 0 gets a buffer that the store
        // below fits in.
        f->fval = (char*)getmem(field_width(*f) + 1);
        f->fval[0] = 0;
    }
}

void allocvalues() {
    for (int t = 0; t < NUM_TABLES; t++) alloctable(t);
}

void freetable(int table) {
    for (field_def* f = form_tables[table]; f->ftype != FT_END; f++) freeptr(&f->fval);
}

void freevalues() {
    for (int t = 0; t < NUM_TABLES; t++) freetable(t);
}

void cleartable(int table) {
    for (field_def* f = form_tables[table]; f->ftype != FT_END; f++) {
        // A field without a buffer is skipped, since both branches write through fval.
        if (!f->fval) continue;
        if (field_type(f->ftype) == CALC)
            fmtnum(0.0, f->fval, field_width(*f), f->fattr, f->ftype);
        else
            f->fval[0] = 0;
    }
}

void clearvalues() {
    for (int t = 0; t < NUM_TABLES; t++) cleartable(t);
}

// The width bounds the scan even if no NUL is found; a null buffer counts as empty, so writetable
// stores just a NUL for it.
int value_len(const field_def& f) {
    return f.fval ? (int)strnlen(f.fval, (size_t)field_width(f)) : 0;
}

// Must count as writetable writes: values of 5, 0 and 2 characters take 6 + 1 + 3 = 10 bytes.
long tablesize(int table) {
    long n = 0;
    for (const field_def* f = form_tables[table]; f->ftype != FT_END; f++) n += value_len(*f) + 1;
    return n;
}

// saverpt compares this with the free disk space before writing.
long rptsize() {
    long n = RPT_BODY_START;
    for (int t = 0; t < NUM_TABLES; t++) n += tablesize(t);
    return n;
}
