// Directory search as DOS does it (find first, find next): wildcards in the
// 8.3 sense, attribute masks, and results with DOS names, attributes, times
// and sizes.  The search reads the whole directory at find first and keeps
// the sorted results, so a listing is stable and find next costs nothing.
// Host names that cannot be DOS names (longer than 8.3, with blanks, a
// leading dot or characters outside ASCII) are not shown: no DOS name could
// open them again.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace {

constexpr int BASE_LEN = 8, EXT_LEN = 3, FCB_LEN = BASE_LEN + EXT_LEN;
constexpr uint8_t SPECIAL = DOSATTR_HIDDEN | DOSATTR_SYSTEM | DOSATTR_DIRECTORY;

struct FoundEntry {
    char name[13];
    std::string host_name;  // to prefer an exact upper-case spelling among equals
    uint8_t attr;
    uint16_t time, date;
    uint32_t size;
};
using FoundList = std::vector<FoundEntry>;

bool name_char(unsigned char c) {
    return c > 32 && c < 127 && !std::strchr("\"*+,./:;<=>?[\\]|", c);
}

// An 8.3 name in the 11-character form of a DOS directory entry (blank
// padded, upper case); false when the name does not fit.
bool fcb_name(const char* name, char out[FCB_LEN]) {
    std::memset(out, ' ', FCB_LEN);
    const char* dot = std::strchr(name, '.');
    size_t base = dot ? size_t(dot - name) : std::strlen(name);
    size_t ext = dot ? std::strlen(dot + 1) : 0;
    if (base == 0 || base > BASE_LEN || ext > EXT_LEN || (dot && ext == 0)) return false;
    for (size_t i = 0; i < base; i++) {
        if (!name_char(name[i])) return false;
        out[i] = dos_upper(name[i]);
    }
    for (size_t i = 0; i < ext; i++) {
        if (!name_char(dot[1 + i])) return false;
        out[BASE_LEN + i] = dos_upper(dot[1 + i]);
    }
    return true;
}

}  // namespace

bool dos_is_83_name(const char* name) {
    char fcb[FCB_LEN];
    return fcb_name(name, fcb);
}

namespace {

// A pattern in the same form: "*" fills the rest of its field with "?", a
// field too long is cut, as DOS parses a search name.  "*" alone therefore
// matches only names without an extension, and "*.*" every name.
void fcb_pattern(const char* pat, char out[FCB_LEN]) {
    std::memset(out, ' ', FCB_LEN);
    const char* p = pat;
    for (int field = 0; field < 2; field++) {
        int start = field ? BASE_LEN : 0, len = field ? EXT_LEN : BASE_LEN;
        for (int i = 0; *p && *p != '.'; p++) {
            if (*p == '*') {
                while (i < len) out[start + i++] = '?';
            } else if (i < len) {
                out[start + i++] = dos_upper(*p);
            }
        }
        if (*p == '.') p++;
    }
}

bool fcb_match(const char pat[FCB_LEN], const char name[FCB_LEN]) {
    for (int i = 0; i < FCB_LEN; i++)
        if (pat[i] != '?' && pat[i] != name[i]) return false;
    return true;
}

void pack_time(time_t t, uint16_t* time, uint16_t* date) {
    struct tm tm;
    localtime_r(&t, &tm);
    if (tm.tm_year < 80) {  // DOS dates start in 1980
        *time = 0;
        *date = (1 << 5) | 1;
        return;
    }
    int year = std::min(tm.tm_year - 80, 127);
    *time = uint16_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    *date = uint16_t(year << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
}

void add(FoundList* list, const char* name, const std::string& host_name, uint8_t attr,
         const struct stat& st) {
    FoundEntry e;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.host_name = host_name;
    e.attr = attr;
    pack_time(st.st_mtime, &e.time, &e.date);
    e.size = S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<off_t>(st.st_size, UINT32_MAX));
    list->push_back(e);
}

// DOS shows hidden, system and directory entries only when the mask asks
// for each of them; ordinary files always.
bool wanted(uint8_t attr, uint8_t mask) {
    return (attr & SPECIAL & ~mask) == 0;
}

void list_dir(const std::string& root, const std::string& dir, bool subdir, const char* pattern,
              uint8_t mask, FoundList* out) {
    char pat[FCB_LEN];
    fcb_pattern(pattern, pat);
    if (subdir && (mask & DOSATTR_DIRECTORY)) {
        // The "." and ".." entries of a subdirectory, as DOS keeps them.
        static const char* const dots[] = {".", ".."};
        for (const char* d : dots) {
            char fcb[FCB_LEN];
            std::memset(fcb, ' ', FCB_LEN);
            std::memcpy(fcb, d, std::strlen(d));
            struct stat st;
            if (fcb_match(pat, fcb) && stat(dir.c_str(), &st) == 0)
                add(out, d, d, DOSATTR_DIRECTORY, st);
        }
    }
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    FoundList entries;
    while (struct dirent* e = readdir(d)) {
        char fcb[FCB_LEN];
        if (e->d_name[0] == '.' || !fcb_name(e->d_name, fcb) || !fcb_match(pat, fcb)) continue;
        std::string real;
        struct stat st;
        if (host_entry(root, dir + "/" + e->d_name, &real, &st) != DOS_OK) continue;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
        uint8_t attr = attr_read(real, st);
        if (!wanted(attr, mask)) continue;
        std::string dos = e->d_name;
        dos_upcase(&dos);
        add(&entries, dos.c_str(), e->d_name, attr, st);
    }
    closedir(d);
    // By name; among host names that differ only in case the one a lookup
    // would find (the exact upper-case spelling, else the first) stands.
    std::sort(entries.begin(), entries.end(), [](const FoundEntry& a, const FoundEntry& b) {
        int c = std::strcmp(a.name, b.name);
        if (c) return c < 0;
        bool ax = a.host_name == a.name, bx = b.host_name == b.name;
        if (ax != bx) return ax;
        return a.host_name < b.host_name;
    });
    auto last = std::unique(
        entries.begin(), entries.end(),
        [](const FoundEntry& a, const FoundEntry& b) { return std::strcmp(a.name, b.name) == 0; });
    out->insert(out->end(), entries.begin(), last);
}

}  // namespace

DosFind::~DosFind() {
    delete static_cast<FoundList*>(state);
}

bool dos_wildmatch(const char* pattern, const char* name) {
    char pat[FCB_LEN], fcb[FCB_LEN];
    if (!fcb_name(name, fcb)) return false;
    fcb_pattern(pattern, pat);
    return fcb_match(pat, fcb);
}

int dos_findfirst(const char* pattern, uint8_t mask, DosFind* f) {
    delete static_cast<FoundList*>(f->state);
    f->state = nullptr;
    // The directory part and the name pattern of the last component.
    const char* name = pattern;
    for (const char* q = pattern; *q; q++)
        if (*q == '\\' || *q == '/' || (q == pattern + 1 && *q == ':')) name = q + 1;
    std::string dir(pattern, name);
    DosPath p;
    std::string host;
    int err = dos_parse(dir.c_str(), &p);
    if (!err) err = dos_resolve(p, false, &host);
    if (err == DOSERR_FILE_NOT_FOUND) err = DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;

    auto* list = new FoundList;
    // A search for the volume label alone finds nothing: host folders have none.
    if (*name && mask != DOSATTR_VOLUME)
        list_dir(dosfs().drives[p.drive].root, host, !p.parts.empty(), name, mask, list);
    f->state = list;
    f->host_dir = host;
    f->pattern = name;
    f->mask = mask;
    f->next = 0;
    return dos_findnext(f);
}

int dos_findnext(DosFind* f) {
    auto* list = static_cast<FoundList*>(f->state);
    if (!list || f->next >= list->size()) return DOSERR_NO_MORE_FILES;
    const FoundEntry& e = (*list)[f->next++];
    std::memcpy(f->name, e.name, sizeof f->name);
    f->attr = e.attr;
    f->time = e.time;
    f->date = e.date;
    f->size = e.size;
    return DOS_OK;
}
