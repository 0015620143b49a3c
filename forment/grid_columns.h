// Operations on whole market grid columns: exchanging two comparables
// (Alt-1 ... Alt-6), clearing a column (Alt-Z after the zap question) and
// jumping straight to a comparable's page (Ctrl-F1 ... Ctrl-F6).
#pragma once

// Exchange the current comparable with comparable 1-6 named by Alt-1 ...
// Alt-6; the bell on a page that is not a comparable's.
void swap_columns(int key);
// Clear the current column of a grid page: computed fields get the
// formatted zero, every other field is emptied.  The subject column takes
// the subject's summary field (its sales price) with it.  The caller draws
// the page again, which recomputes the totals.
void zap_column();
// Ctrl-F1 ... Ctrl-F6: push the keys that take the page loop to that
// comparable's page and return the key (the field editor then leaves the
// page); 0 when it is not one of those keys on a grid page.
int jump_to_comparable(int key);
