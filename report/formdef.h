// The form definition file: the user's own labels, widths, kinds and
// decimals for the fields of the custom page (section R).  "704.FRM" in the
// current directory, else "CUSTOM.FRM"; line n describes field n:
//
//     "Label",width,kind,decimals
//
// with kind HOT_BOX, NUMBER or RIGHTTEXT (anything else is plain text) and
// the last three optional from the right.  Both programs read it at
// start-up, before the report is loaded.
#pragma once

constexpr int FRM_LINE_MAX = 78;   // longer lines are read in pieces
constexpr int FRM_LABEL_MAX = 25;  // characters of a label kept

void loadfrm();
