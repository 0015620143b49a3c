// What the desk does with reports on disk: the names a user types, a new
// report started from the installation's DEFAULTS report, copies, the
// archive, and the command lines that hand a report to FORMENT or FORMPRT.
// Every file is reached through its DOS path, so nothing outside the
// installation's drives is ever touched, and no file is ever overwritten:
// a name already taken is refused before anything is written.
#pragma once
#include <string>

#include "picker/picker.h"

// The side files of a report, by the letter that replaces the last
// character of the report extension; 0 is the report itself.
constexpr unsigned SIDE_REPORT = 1, SIDE_ADDENDUM = 2, SIDE_DOCUMENTS = 4, SIDE_BACKUP = 8,
                   SIDE_DRAWING = 16, SIDE_QUEUE = 32, SIDE_PRINT_DATA = 64, SIDE_PHOTO_DATA = 128;
constexpr unsigned SIDES_COPIED = SIDE_REPORT | SIDE_ADDENDUM | SIDE_DOCUMENTS;
constexpr unsigned SIDES_OF_NEW = SIDE_REPORT | SIDE_ADDENDUM;
constexpr unsigned SIDES_ALL = 0xFF;

// The DOS path of one of a report's files (`side` one of the SIDE_ bits):
// each lives in the folder its program keeps it in.
std::string side_file(const char* name, unsigned side);

// The report name for what the user typed: NAME gets the report extension,
// NAME.EXT must have it.  0 with the name in `name` (13 bytes); 1 with the
// reason in `why`.
int typed_report_name(const char* typed, char* name, std::string* why);

// Copy a report and those of its side files in `sides` that exist under a
// new name.  Refused (1, the reason in `why`) when the name, or the name of
// one of the new files, is taken; a copy that fails midway leaves nothing.
int copy_report(const char* from, const char* to, unsigned sides, std::string* why);
// Move a report and all its side files into the archive folder (arcpath).
// Refused when one of them is there already; a move that fails midway puts
// back what it moved.
int archive_report(const char* name, std::string* why);
// True when another program (FORMENT here or at another station) has the
// report open.
bool report_in_use(const char* name);
// Prepare a new report: refused when the name is taken; otherwise, when
// the installation has a readable DEFAULTS report, its values and addendum
// are copied under the new name and *from_defaults is set.  A note for the
// user (a DEFAULTS report that could not be used) may come back in `why`
// with the result 0.
int new_report(const char* name, bool* from_defaults, std::string* why);

// Command lines of the hand-overs (at most 124 characters each): FORMENT on
// a report (with the keyword create for a report that starts from
// DEFAULTS), FORMPRT's print menu for a report, and the desk's own return
// command line, which brings the desk back on that report in that order.
std::string forment_command(const char* name, bool create);
std::string formprt_command(const char* name);
std::string desk_command(const char* name, SortOrder sort);
// The sort order of a return command line's option letter ("/S:N").
char sort_letter(SortOrder sort);
bool sort_of_letter(char letter, SortOrder* sort);
