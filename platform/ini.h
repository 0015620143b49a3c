// A small reader of INI files: sections, "key = value" lines, comments
// starting with ";" or "#".  Keeps line numbers so that every error names
// the file, the line and the key.
#pragma once
#include <string>
#include <vector>

struct IniEntry {
    std::string section;   // as written, compared without regard to case
    std::string key;
    std::string value;     // trimmed; surrounding double quotes removed
    int line;
};

struct IniFile {
    std::string path;
    std::vector<IniEntry> entries;
    // Entries of one section, in file order.
    std::vector<const IniEntry*> section(const char* name) const;
    const IniEntry* find(const char* section, const char* key) const;
};

// Read a file.  Returns 0, or 1 with *error set to "FILE:LINE: message".
int ini_read(const std::string& path, IniFile* out, std::string* error);

// How many files this process has read with ini_read (for the tests).
int ini_reads();

// The complaint about an entry: "FILE:LINE: [section] key: message".
std::string ini_error(const IniFile& ini, const IniEntry& e, const std::string& message);
// A whole number written in decimal or as 0x and hex digits; 1 when the
// text is anything else.
int ini_number(const std::string& text, long* out);
