// File paths from the block's directory pairs, drives and disks, and the
// claim on shared files on network drives.
#pragma once

char* makepath(const char* drive, const char* dir, const char* name);
// The directory pair a report lives in: DEFPATH for the report named
// DEFAULTS (its first 8 characters, any case), DATPATH for every other.
int report_pair(const char* name);
int getdrive();
void setdrive(int drive);
long diskfree(int letter);
int isremote(int letter);
int canlock(int letter);
int isnetlock(int letter);
int markbusy(const char* path);
int markfree(const char* path);
