// Drive letters mapped to host folders, the current drive, and each drive's
// current directory.  The host working directory follows the current
// directory of the current drive, so that programs we start (and relative
// host paths) see the directory the user is in.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/area.h"
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

DosFsState& dosfs() {
    static DosFsState state;
    return state;
}

namespace {

bool valid_drive(int d) {
    return d >= 0 && d < DOS_DRIVES && !dosfs().drives[d].root.empty();
}

// Move the host working directory to the current directory of the current
// drive; a directory that has gone away leaves the user at the drive's root.
int host_follow() {
    DosFsState& fs = dosfs();
    DosDrive& d = fs.drives[fs.current];
    DosPath p;
    std::string host;
    int err = dos_parse("", &p);
    if (!err) err = dos_resolve(p, false, &host);
    if (err) {
        d.cwd.clear();
        host = d.root;
    }
    return chdir(host.c_str()) == 0 ? DOS_OK : dos_error_from_errno(errno);
}

std::string join_parts(const std::vector<std::string>& parts) {
    std::string s;
    for (const std::string& part : parts) s += (s.empty() ? "" : "\\") + part;
    dos_upcase(&s);
    return s;
}

// Resolve a path that must name an existing directory.
int existing_dir(const char* path, DosPath* p, std::string* host) {
    if (!dos_device_name(path).empty()) return DOSERR_PATH_NOT_FOUND;
    int err = dos_parse(path, p);
    if (!err) err = dos_resolve(*p, false, host);
    if (err == DOSERR_FILE_NOT_FOUND) return DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    struct stat st;
    if (stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
    return DOS_OK;
}

// The current drive and directory, for the next program (see area.h).
void note_cwd() {
    std::string here;
    if (dos_full_path(".", &here) == DOS_OK) area_note_cwd(here);
}

}  // namespace

int dos_map_drive(char letter, const std::string& host_folder) {
    DosFsState& fs = dosfs();
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return DOSERR_INVALID_DRIVE;
    if (!fs.have_start) {
        // Relative folders are relative to where the process started, not to
        // wherever the current DOS directory has taken the host cwd since.
        char buf[PATH_MAX];
        fs.start_dir = getcwd(buf, sizeof buf) ? buf : "/";
        fs.have_start = true;
    }
    DosDrive& d = fs.drives[letter - 'A'];
    if (host_folder.empty()) {
        d = DosDrive();
        return DOS_OK;
    }
    std::string folder = host_folder[0] == '/' ? host_folder : fs.start_dir + "/" + host_folder;
    char real[PATH_MAX];
    struct stat st;
    if (!realpath(folder.c_str(), real)) return DOSERR_PATH_NOT_FOUND;
    if (stat(real, &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
    d.root = real;
    d.cwd.clear();
    if (letter - 'A' == fs.current) host_follow();
    return DOS_OK;
}

int dos_getdrive() {
    return dosfs().current;
}

int dos_setdrive(int drive) {
    if (!valid_drive(drive)) return DOSERR_INVALID_DRIVE;
    dosfs().current = drive;
    int err = host_follow();
    note_cwd();
    return err;
}

int dos_getcwd(int drive, std::string* out) {
    int d = drive == 0 ? dosfs().current : drive - 1;
    if (!valid_drive(d)) return DOSERR_INVALID_DRIVE;
    *out = dosfs().drives[d].cwd;
    return DOS_OK;
}

int dos_chdir(const char* path) {
    DosPath p;
    std::string host;
    int err = existing_dir(path, &p, &host);
    if (err) return err;
    DosFsState& fs = dosfs();
    fs.drives[p.drive].cwd = join_parts(p.parts);
    if (p.drive != fs.current) return DOS_OK;
    if (chdir(host.c_str()) != 0) return dos_error_from_errno(errno);
    note_cwd();
    return DOS_OK;
}

int dos_mkdir(const char* path) {
    std::string host;
    int err = dos_host_path(path, true, &host);
    if (err == DOSERR_FILE_NOT_FOUND) return DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    struct stat st;
    if (lstat(host.c_str(), &st) == 0)
        return DOSERR_ACCESS_DENIED;  // DOS says so for a name in use
    if (mkdir(host.c_str(), 0777) != 0)
        return errno == EEXIST ? DOSERR_ACCESS_DENIED : dos_error_from_errno(errno);
    return DOS_OK;
}

int dos_rmdir(const char* path) {
    DosPath p;
    std::string host;
    int err = existing_dir(path, &p, &host);
    if (err) return err;
    // Neither a drive's root nor the current directory of its drive can go.
    DosPath cwd;
    std::string cwd_host;
    std::string here = std::string(1, char('A' + p.drive)) + ":";
    if (p.parts.empty() ||
        (existing_dir(here.c_str(), &cwd, &cwd_host) == DOS_OK && cwd_host == host))
        return DOSERR_CURRENT_DIR;
    if (rmdir(host.c_str()) != 0) return dos_error_from_errno(errno);
    return DOS_OK;
}
