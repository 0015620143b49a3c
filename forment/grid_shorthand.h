// The market grid's shorthand, typed into a grid field and confirmed with
// Enter: a one-letter abbreviation, "=" (the subject's value), "=n" (the
// value of comparable n), "==" (the whole column from the subject) and
// "==n" (the whole column from comparable n).
#pragma once

#include "form/tables.h"

// Called by the field editor when Enter (Ctrl-X, F9, Down) ends a field of
// a grid page, before it moves on; `fields` and `geoms` are the page's.
void grid_shorthand(field_def* fields, text_geom* geoms, int index);

// The subject field at a comparable column's position p (0-34), or -1 where
// the subject has none (proximity, adjustments, the hidden field).
int subject_of_position(int p);
