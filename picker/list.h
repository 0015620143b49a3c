// The list of reports: the report folder scanned for the installation's
// report files, and each report's values read when they are first needed.
#pragma once
#include <string>
#include <vector>

#include "picker/picker.h"

// Every report of the report folder (datpath, extension rpt_ext) and the
// DEFAULTS report of defpath when there is one, none of them read yet.
// Names that no DOS program could open again, and links that lead out of
// their drive, are not in the folder as the programs see it.
// Returns 0, or the DOS error of a report folder that cannot be searched
// (a folder missing or unreadable: the list is then empty).
int list_scan(std::vector<DeskEntry>* out);
// Read an entry's file number, borrower and property address (once).
void list_read(DeskEntry* e);
// The full DOS path of a report, by the report directory rule ("" when it
// does not fit a DOS path).
std::string report_file(const char* name);
// The date of the last change, "MM/DD/YYYY" (11 bytes).
void list_date(const DeskEntry& e, char* out);
