// Report names as they enter the system (a command line, later a file
// picker): checked once there, so that every path built from a name that
// got in fits and means what the user wrote.
#pragma once
#include <cstddef>

// Why `name` cannot name a report file, or null when it can.  A report
// name is a DOS file name in the report's folder: 1-8 characters, a dot and
// 1-3 more or no extension at all; no drive or folder, no device name, and
// only characters DOS allows in names (no blank, no wildcard).  The name
// goes to `out` (`size` bytes) as written, with "." and `ext` added when it
// has no extension and `ext` is not empty.  The reason is a short text for a
// message ("a drive or folder is not allowed").
const char* check_report_name(const char* name, const char* ext, char* out, size_t size);
