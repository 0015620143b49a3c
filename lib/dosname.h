// Whether a text can name a file in a DOS directory: the check every name
// that a user types (or that comes from a command line) passes before
// anything is opened under it.
#pragma once

// True for a plain DOS file name: 1 to 8 characters, optionally a dot and
// 1 to 3 more; only the characters DOS allows in names (no blank, no
// wildcard, no drive or folder, nothing outside ASCII); and not a device
// (CON, PRN, AUX, NUL, LPT1-3, COM1-2, with any extension).
bool valid_dos_name(const char* name);
