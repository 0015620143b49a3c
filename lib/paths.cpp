// Paths built from the block's directory pairs, and drive and disk queries.
#include "lib/paths.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "lib/logon.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/clock.h"
#include "platform/dosfs.h"

namespace {
bool is_master(const char* member) { return std::strcmp(member, "0:") == 0; }

// Drive letter of a path: its own "X:" prefix, else the current drive.
int path_drive_letter(const char* path) {
    if (path[0] && path[1] == ':') return upcase((unsigned char)path[0]);
    return 'A' + dos_getdrive();
}
}  // namespace

char* makepath(const char* drive, const char* dir, const char* name) {
    std::string d = drive ? drive : "";
    if (is_master(d.c_str())) d = pair_drive(BLK_MASPATH);
    if (d.empty()) d = std::string(1, char('A' + dos_getdrive())) + ":";

    std::string p = dir ? dir : "";
    if (is_master(p.c_str())) p = pair_dir(BLK_MASPATH);
    if (p.empty()) {
        // The current directory of the path's drive, without its drive.
        std::string cwd;
        int letter = upcase((unsigned char)d[0]);
        dos_getcwd(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0, &cwd);
        p = "\\" + cwd;
        if (p.back() != '\\') p += '\\';
    }
    std::string full = d + p + (name ? name : "");
    // rpt_path is 80 bytes.  A longer path is refused: a cut one would name
    // another file (or several paths the same one).
    if (full.size() >= (size_t)RPT_PATH_SIZE) {
        lib.rpt_path[0] = 0;
        return nullptr;
    }
    std::memcpy(lib.rpt_path, full.c_str(), full.size() + 1);
    return lib.rpt_path;
}

bool is_defaults_report(const char* name) {
    static const char DEFAULTS[] = "DEFAULTS";
    for (int i = 0; i < 8; i++)
        if (!name[i] || upcase((unsigned char)name[i]) != DEFAULTS[i]) return false;
    return true;
}

int report_pair(const char* name) { return is_defaults_report(name) ? BLK_DEFPATH : BLK_DATPATH; }

char* sidepath(char* out, size_t size, const char* path, const char* ext) {
    std::string p = path;
    cutfileext(p.data());
    p.resize(std::strlen(p.c_str()));
    p = p + "." + ext;
    if (p.size() >= size) {
        if (size) out[0] = 0;
        return nullptr;
    }
    std::memcpy(out, p.c_str(), p.size() + 1);
    return out;
}

int getdrive() { return dos_getdrive(); }

void setdrive(int drive) { dos_setdrive(drive); }

long diskfree(int letter) {
    letter = upcase(letter);
    if (letter < 'A' || letter > 'Z') return -1;
    return (long)dos_diskfree(letter - 'A' + 1);
}

int isremote(int letter) {
    letter = upcase(letter);
    int remote = 0;
    if (letter < 'A' || letter > 'Z' || dos_isremote(letter - 'A' + 1, &remote) != DOS_OK) return 1;
    return remote ? 1 : 0;
}

int canlock(int letter) {
    char dir[3] = {(char)upcase(letter), ':', 0};
    int h;
    std::string path;
    int err = dos_create_unique(dir, 0, &h, &path);
    if (err) return err == DOSERR_ACCESS_DENIED ? 1 : 0;
    int ok = dos_lock(h, 0, 1, false) == DOS_OK;
    if (ok) dos_lock(h, 0, 1, true);
    dos_close(h);
    dos_delete(path.c_str());
    return ok;
}

int isnetlock(int letter) { return isremote(letter) && canlock(letter); }

namespace {
// Claim (set) or release (clear) the hidden attribute of a shared file.
int mark_shared(const char* path, bool claim) {
    if (!isnetlock(path_drive_letter(path))) return dos_exists(path) ? 1 : 0;
    int h = -1;
    int attempt = 0;
    for (; attempt < 10; attempt++) {
        int err = dos_open(path, DOS_OPEN_RW | DOS_SHARE_DENY_ALL, &h);
        if (err == DOS_OK) break;
        if (err == DOSERR_FILE_NOT_FOUND) return 0;
        // Refused: another workstation holds the file open (or it may not
        // be written at all).  That is no claim for this station; give the
        // other a moment and try again.
        clock_sleep_ms(20);
    }
    if (attempt == 10) return 0;
    uint8_t attr;
    if (dos_getattr(path, &attr) != DOS_OK || (claim && (attr & DOSATTR_HIDDEN))) {
        dos_close(h);
        return 0;
    }
    dos_close(h);
    attr = claim ? (attr | DOSATTR_HIDDEN) : (attr & ~DOSATTR_HIDDEN);
    return dos_setattr(path, attr) == DOS_OK ? 1 : 0;
}
}  // namespace

int markbusy(const char* path) { return mark_shared(path, true); }

int markfree(const char* path) { return mark_shared(path, false); }
