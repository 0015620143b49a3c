// What kwell keeps in memory while a program runs.
#pragma once

// Give back the pages of program code that this process has mapped (its
// own and its libraries'), and have the few it needs again, when the
// program it waits for ends, come back one page at a time rather than in
// the kernel's read-ahead blocks.  Code pages are read-only copies of the
// files, so nothing is lost: while kwell waits it holds little more than
// its data.
void resident_release();
