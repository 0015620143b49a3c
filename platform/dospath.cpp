// DOS paths to host paths.  A DOS path is taken apart lexically first
// ("." and ".." applied, never above the drive's root), then each component
// is looked up without regard to case in the host folder of its drive.
// Whatever the path says, the result stays inside that folder: an absolute
// host path is just a path below the drive's root, and a symbolic link is
// followed only when it leads back inside.  Device names are recognised here
// too, in every directory, as DOS does.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace {

bool is_sep(char c) {
    return c == '\\' || c == '/';
}

bool same_nocase(const char* a, const char* b) {
    for (; *a && *b; a++, b++)
        if (dos_upper(*a) != dos_upper(*b)) return false;
    return *a == *b;
}

void split_into(const char* p, std::vector<std::string>* parts) {
    while (*p) {
        while (is_sep(*p)) p++;
        const char* start = p;
        while (*p && !is_sep(*p)) p++;
        if (p == start) break;
        std::string comp(start, p);
        if (comp == ".") continue;
        if (comp == "..") {
            if (!parts->empty()) parts->pop_back();
            continue;
        }
        parts->push_back(comp);
    }
}

// Characters that can never stand in a name this layer creates: wildcards,
// the other separators DOS knows and control characters.
bool valid_new_name(const std::string& name) {
    for (unsigned char c : name)
        if (c < 32 || std::strchr("*?\"<>|:", c)) return false;
    return true;
}

// The entry of `dir` whose name equals `name` without regard to case: the
// exact spelling when it exists, else the first of the others in byte order
// (so that the choice never depends on the order of the directory).
bool find_entry(const std::string& dir, const std::string& name, std::string* found) {
    struct stat st;
    if (lstat((dir + "/" + name).c_str(), &st) == 0) {
        *found = name;
        return true;
    }
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    bool any = false;
    while (struct dirent* e = readdir(d)) {
        if (!same_nocase(e->d_name, name.c_str())) continue;
        if (!any || std::strcmp(e->d_name, found->c_str()) < 0) *found = e->d_name;
        any = true;
    }
    closedir(d);
    return any;
}

const char* const DEVICE_NAMES[] = {"CON",  "PRN",  "AUX",  "NUL", "LPT1",
                                    "LPT2", "LPT3", "COM1", "COM2"};

}  // namespace

void dos_upcase(std::string* s) {
    for (char& c : *s) c = dos_upper(c);
}

bool host_inside(const std::string& root, const std::string& path) {
    if (root == "/") return !path.empty() && path[0] == '/';
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

int host_entry(const std::string& root, const std::string& path, std::string* real,
               struct stat* st) {
    if (lstat(path.c_str(), st) != 0) return dos_error_from_errno(errno);
    *real = path;
    if (!S_ISLNK(st->st_mode)) return DOS_OK;
    // A link may lead anywhere; only its final target counts, and a link
    // that leads nowhere could be made to lead out later.
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf) || !host_inside(root, buf)) return DOSERR_ACCESS_DENIED;
    *real = buf;
    return stat(buf, st) == 0 ? DOS_OK : dos_error_from_errno(errno);
}

int dos_path_drive(const char* path) {
    if (path && path[0] && path[1] == ':') {
        char c = dos_upper(path[0]);
        if (c >= 'A' && c <= 'Z') return c - 'A';
    }
    return dosfs().current;
}

int dos_parse(const char* path, DosPath* out) {
    DosFsState& fs = dosfs();
    const char* p = path ? path : "";
    out->drive = fs.current;
    if (p[0] && p[1] == ':') {
        char c = dos_upper(p[0]);
        if (c < 'A' || c > 'Z') return DOSERR_INVALID_DRIVE;
        out->drive = c - 'A';
        p += 2;
    }
    const DosDrive& d = fs.drives[out->drive];
    if (d.root.empty()) return DOSERR_INVALID_DRIVE;
    out->parts.clear();
    if (!is_sep(*p)) split_into(d.cwd.c_str(), &out->parts);
    split_into(p, &out->parts);
    return DOS_OK;
}

std::string dos_path_text(const DosPath& p) {
    std::string s(1, char('A' + p.drive));
    s += ":\\";
    for (size_t i = 0; i < p.parts.size(); i++) {
        if (i) s += '\\';
        s += p.parts[i];
    }
    dos_upcase(&s);
    return s;
}

int dos_resolve(const DosPath& p, bool for_create, std::string* host) {
    const std::string& root = dosfs().drives[p.drive].root;
    std::string cur = root;
    for (size_t i = 0; i < p.parts.size(); i++) {
        bool last = i + 1 == p.parts.size();
        std::string name;
        if (!find_entry(cur, p.parts[i], &name)) {
            if (!last) return DOSERR_PATH_NOT_FOUND;
            if (!for_create) return DOSERR_FILE_NOT_FOUND;
            if (!valid_new_name(p.parts[i])) return DOSERR_PATH_NOT_FOUND;
            std::string fresh = p.parts[i];
            dos_upcase(&fresh);
            *host = (cur == "/" ? "" : cur) + "/" + fresh;
            return DOS_OK;
        }
        struct stat st;
        std::string real;
        int err = host_entry(root, (cur == "/" ? "" : cur) + "/" + name, &real, &st);
        if (err == DOSERR_FILE_NOT_FOUND && !last) err = DOSERR_PATH_NOT_FOUND;
        if (err) return err;
        if (!last && !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
        cur = real;
    }
    *host = cur;
    return DOS_OK;
}

int dos_host_path(const char* path, bool for_create, std::string* host) {
    if (!dos_device_name(path).empty()) return DOSERR_ACCESS_DENIED;
    DosPath p;
    int err = dos_parse(path, &p);
    return err ? err : dos_resolve(p, for_create, host);
}

int dos_full_path(const char* path, std::string* out) {
    DosPath p;
    int err = dos_parse(path, &p);
    if (err) return err;
    *out = dos_path_text(p);
    return DOS_OK;
}

std::string dos_device_name(const char* path) {
    if (!path) return "";
    // The last component, without a trailing colon, blanks or extension.
    const char* start = path;
    for (const char* q = path; *q; q++)
        if (is_sep(*q) || (q == path + 1 && *q == ':')) start = q + 1;
    std::string base(start);
    while (!base.empty() && (base.back() == ':' || base.back() == ' ')) base.pop_back();
    size_t dot = base.find('.');
    if (dot != std::string::npos) base.resize(dot);
    for (const char* name : DEVICE_NAMES)
        if (same_nocase(base.c_str(), name)) return name;
    return "";
}
