// File paths from the block's directory pairs, drives and disks, and the
// claim on shared files on network drives.
#pragma once

char* makepath(const char* drive, const char* dir, const char* name);
// The report directory rule: the report named DEFAULTS (its first 8
// characters, in any case) lives in defpath, every other in datpath.
bool is_defaults_report(const char* name);
// The block offset of the directory pair a report lives in, by that rule.
int report_pair(const char* name);
int getdrive();
void setdrive(int drive);
long diskfree(int letter);
int isremote(int letter);
int canlock(int letter);
int isnetlock(int letter);
int markbusy(const char* path);
int markfree(const char* path);
