// Years as the appraiser types them: four digits, or the last one or two
// digits of a recent year.  Both programs read them by the same rule, so
// that a year means the same on the screen and on paper.
#pragma once

// The current year of the clock.
int this_year();
// A typed year made whole: four digits as typed; one or two digits taken as
// the most recent year up to `this_year` that ends in them (so in 2025 "25"
// is 2025 and "26" is 1926); anything else as typed.  Blanks around the
// text are dropped.
void year_text(const char* typed, int this_year, char* out, int size);
