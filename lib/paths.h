// File paths from the block's directory pairs, drives and disks, and the
// claim on shared files.
#pragma once
#include <cstddef>

// The full path into rpt_path (80 bytes).  A path that does not fit there
// is never cut: the result is then null and rpt_path empty.
char* makepath(const char* drive, const char* dir, const char* name);
// The report directory rule: the report named DEFAULTS (its first 8
// characters, in any case) lives in defpath, every other in datpath.
bool is_defaults_report(const char* name);
// The block offset of the directory pair a report lives in, by that rule.
int report_pair(const char* name);
// A side file's path: `path` with its file name's extension replaced by
// `ext` (the extension added when there is none), into `out` of `size`
// bytes.  Null when it does not fit (`out` is then empty).
char* sidepath(char* out, size_t size, const char* path, const char* ext);
int getdrive();
void setdrive(int drive);
long diskfree(int letter);
int isremote(int letter);
int canlock(int letter);
int isnetlock(int letter);
// Claim a shared file for this station (a documents or scraps file): 1
// claimed now, 0 when it is missing, held here already or held by another
// station.  The claim lasts until markfree (1 released, 0 nothing held) or
// the program's end, however it ends.
int markbusy(const char* path);
int markfree(const char* path);
