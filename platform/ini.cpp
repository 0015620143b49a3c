// The INI reader behind kwell.ini.  It only splits the file into sections
// and "key = value" entries and remembers where each came from; what the
// keys mean, and whether their values are good, is decided by the readers
// of each section (platform/config.cpp, kwell/settings.cpp), which name the
// file and the line in every complaint.
#include "platform/ini.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

bool same_text(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The whole file in one read.
bool slurp(const std::string& path, std::string* text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
    bool ok = !std::ferror(f);
    int e = errno;
    std::fclose(f);
    errno = e;
    return ok;
}

// Files read by this process: kwell reads kwell.ini once per session, and
// the tests hold it to that.
int reads = 0;

// Section and key without regard to case, as one lookup key.
std::string entry_key(const std::string& section, const std::string& key) {
    std::string k = section + '\n' + key;
    for (char& c : k) c = (char)std::tolower((unsigned char)c);
    return k;
}

int fail(const std::string& path, int line, const char* what, std::string* error) {
    *error = path + ":" + std::to_string(line) + ": " + what;
    return 1;
}

}  // namespace

std::vector<const IniEntry*> IniFile::section(const char* name) const {
    std::vector<const IniEntry*> found;
    for (const IniEntry& e : entries)
        if (same_text(e.section, name)) found.push_back(&e);
    return found;
}

const IniEntry* IniFile::find(const char* sec, const char* key) const {
    for (const IniEntry& e : entries)
        if (same_text(e.section, sec) && same_text(e.key, key)) return &e;
    return nullptr;
}

int ini_read(const std::string& path, IniFile* out, std::string* error) {
    out->path = path;
    out->entries.clear();
    reads++;
    std::string file;
    if (!slurp(path, &file)) {
        *error = path + ": " + std::strerror(errno);
        return 1;
    }
    std::string section;
    bool in_section = false;
    std::unordered_map<std::string, size_t> seen;  // section and key -> entry
    size_t at = 0;
    for (int line = 1; at < file.size(); line++) {
        size_t end = file.find('\n', at);
        if (end == std::string::npos) end = file.size();
        std::string_view raw(file.data() + at, end - at);
        at = end + 1;
        if (line == 1 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.find('\0') != std::string_view::npos)
            return fail(path, line, "NUL byte in the line", error);
        std::string_view text = trim(raw);
        // Comments take whole lines: a ";" inside a value (a pipe command of
        // [devices], say) belongs to the value.
        if (text.empty() || text[0] == ';' || text[0] == '#') continue;
        if (text[0] == '[') {
            if (text.back() != ']')
                return fail(path, line, "a section header must end with \"]\"", error);
            section = std::string(trim(text.substr(1, text.size() - 2)));
            if (section.empty()) return fail(path, line, "empty section name", error);
            in_section = true;
            continue;
        }
        size_t eq = text.find('=');
        if (eq == std::string_view::npos)
            return fail(path, line, "expected \"key = value\"", error);
        IniEntry e;
        e.section = section;
        e.key = std::string(trim(text.substr(0, eq)));
        e.value = std::string(trim(text.substr(eq + 1)));
        e.line = line;
        if (e.key.empty()) return fail(path, line, "a key is missing before \"=\"", error);
        if (!in_section) {
            *error =
                path + ":" + std::to_string(line) + ": " + e.key + ": outside of any [section]";
            return 1;
        }
        if (e.value.size() >= 2 && e.value.front() == '"' && e.value.back() == '"')
            e.value = e.value.substr(1, e.value.size() - 2);
        // A key given twice is a mistake whichever one was meant to count.
        auto [first, added] = seen.emplace(entry_key(e.section, e.key), out->entries.size());
        if (!added) {
            *error = ini_error(*out, e,
                               "given twice (first on line " +
                                   std::to_string(out->entries[first->second].line) + ")");
            return 1;
        }
        out->entries.push_back(std::move(e));
    }
    return 0;
}

int ini_reads() {
    return reads;
}

std::string ini_error(const IniFile& ini, const IniEntry& e, const std::string& message) {
    return ini.path + ":" + std::to_string(e.line) + ": [" + e.section + "] " + e.key + ": " +
           message;
}

int ini_number(const std::string& text, long* out) {
    const char* s = text.c_str();
    int base = 10;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s += 2;
    }
    // Digits only: no sign, no blanks, nothing after the number.
    if (!*s) return 1;
    for (const char* p = s; *p; p++)
        if (base == 10 ? !(*p >= '0' && *p <= '9') : !std::isxdigit((unsigned char)*p)) return 1;
    if (std::strlen(s) > 9) return 1;
    *out = std::strtol(s, nullptr, base);
    return 0;
}
