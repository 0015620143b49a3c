// FORMENT's side of the report file: the report directory rule, saving with
// the "Error writing" retry, and the start-up load.
#pragma once

// The report's path by the report directory rule (defpath for the report
// named DEFAULTS, datpath for every other), built into rpt_path.
char* report_path();
// Save the report to report_path() until it succeeds or the user answers A
// to "Error writing %s:  A=Abort/R=Retry \b".  Returns 0 saved, 1 given up.
int save_report_retrying();
// Save the addendum file, then the report (as above).
int save_all_retrying();
// The save before a fatal end (the library calls it when memory runs out
// while editing): with `retry` as save_all_retrying, else one attempt.
void save_work(bool retry);
// Saving on the user's word (F2, "F3 to Save and Exit"): as save_all_retrying,
// then the status place on row 24 is blanked.  A failing save asks A/R like
// every other save: the user must never be left believing the work is safe.
int save_now();
