// The print preview: the pages of a print job shown on the screen as the
// printer lays them out (jobview/), 24 lines and 80 columns of a page at a
// time, with the page number, the lines and the columns in view on the
// last row.  Bold print shows bright.
//
// Keys: the arrows move by a line or a column (Ctrl-Left and Ctrl-Right by
// 20 columns), PgDn and PgUp by a screenful, on into the next or the
// previous page; Ctrl-PgDn and Ctrl-PgUp go to the next or the previous
// page, Home and End to the top and the bottom of the page, Ctrl-Home and
// Ctrl-End to the first and the last page; F3 or Esc leaves.
#pragma once
#include "jobview/layout.h"

// Show the job's pages until F3 or Esc; returns that key.  A job without
// pages says so in an information box instead.
int preview_pages(const JvJob& job);

// The main menu's preview of the current item (ALT-V): the item printed
// once into memory, as the print goes to its printers, with queuing off,
// and its pages shown.  Nothing reaches a printer or a file, and the print
// state is as it was before: settings, copies, the stateline's positions,
// the current printer.
void print_preview();
