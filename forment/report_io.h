// FORMENT's side of the report file: the report directory rule, saving with
// the "Error writing" retry, and the start-up load.
#pragma once

// The report's path by the report directory rule (defpath for the report
// named DEFAULTS, datpath for every other), built into rpt_path.
char* report_path();
// True when the report is the DEFAULTS report.
bool is_defaults_report(const char* name);
// Save the report to report_path() until it succeeds or the user answers A
// to "Error writing %s:  A=Abort/R=Retry \b".  Returns 0 saved, 1 given up.
int save_report_retrying();
// Save the addendum file, then the report (as above).
int save_all_retrying();
