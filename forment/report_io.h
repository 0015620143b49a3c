// FORMENT's side of the report file: the report directory rule, saving with
// the "Error writing" retry, and the start-up load.
#pragma once
#include <cstddef>

// The report's path by the report directory rule (defpath for the report
// named DEFAULTS, datpath for every other), built into rpt_path; null when
// it does not fit there (start-up refuses such a report).
char* report_path();
// The backup's path ("K" file): the report's path with the report
// extension's last character replaced by "K".  A buffer of its own; null
// when it does not fit.
const char* backup_path();
// A side file's path: `path` with the report extension's last character
// replaced by `letter` ("A" addendum, "K" backup), into `out`; null when it
// does not fit (or `path` is null).
char* report_side_path(char* out, size_t size, const char* path, char letter);
// Take the report name of the command line into rpt_name: a name that
// cannot be a report's file name, or whose path does not fit, ends the
// program with a message naming it before anything is opened.
void take_report_name(const char* arg);
// Claim the report for this station while FORMENT has it open and clear
// what crashed saves left of it and of its backup; a report that another
// station holds ends the program with "NAME is in use at another station".
void claim_report();
// Save the report to report_path() until it succeeds or the user answers A
// to "Error writing %s:  A=Abort/R=Retry \b".  Returns 0 saved, 1 given up.
// With `keep_backup` the previous report becomes the backup once the new one
// is in place (a save that fails leaves both as they were).
int save_report_retrying(bool keep_backup = false);
// A file of the report that could not be read (or only in part): `first`
// on row 23, then that the file is kept as it is until the user saves, until
// a key is pressed.
void kept_file_notice(const char* first);
// After a save of `path` failed: "Error writing %s:  A=Abort/R=Retry" on
// row 23 and the answer; true to try again, false when the user gives up.
bool retry_after_error(const char* path);
// Save the addendum file, then the report (as above).
int save_all_retrying();
// The save before a fatal end (the library calls it when memory runs out
// while editing, or the program ends on a termination request), the text
// being typed into a field included: with `retry` as save_all_retrying,
// else one attempt.
void save_work(bool retry);
// Saving on the user's word (F2, "F3 to Save and Exit"): as save_all_retrying,
// then the status place on row 24 is blanked.  A failing save asks A/R like
// every other save: the user must never be left believing the work is safe.
int save_now();
