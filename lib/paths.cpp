// Paths built from the block's directory pairs, drive and disk queries, and
// the claim on shared files.
#include "lib/paths.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "lib/logon.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/dosfs.h"

namespace {
bool is_master(const char* member) { return std::strcmp(member, "0:") == 0; }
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
// Claims this station holds, by the claimed file's host path.  Documents
// and scraps are the only files claimed this way, one of each at a time;
// the table leaves room to spare.
constexpr int HELD_MAX = 8;
struct HeldClaim {
    std::string host;
    DosClaim claim;
};
HeldClaim held[HELD_MAX];

HeldClaim* held_claim(const std::string& host) {
    for (HeldClaim& h : held)
        if (h.claim.fd >= 0 && h.host == host) return &h;
    return nullptr;
}
}  // namespace

// A shared file is claimed with the file layer's claim (dos_claim): a lock
// that this program keeps while it holds the claim and that the system drops
// when the program ends, however it ends.  A station that crashes therefore
// never leaves a file marked "in use" for good, as a mark stored on the disk
// (an attribute) would; and the claim works wherever several stations share
// a folder, on this machine as well as over the network.
int markbusy(const char* path) {
    std::string host;
    if (!dos_exists(path) || dos_host_path(path, false, &host) != DOS_OK) return 0;
    if (held_claim(host)) return 0;  // held already: not claimed now
    HeldClaim* slot = nullptr;
    for (HeldClaim& h : held)
        if (h.claim.fd < 0) slot = &h;
    if (!slot) return 0;
    int err = dos_claim(path, &slot->claim);
    if (err == DOSERR_SHARING) return 0;
    // A folder where no lock can be taken (read-only, or a file system
    // without locks) has nothing to claim with: as on a drive that needs no
    // claim, the file is available when it is there.
    if (err != DOS_OK) return 1;
    slot->host = host;
    return 1;
}

int markfree(const char* path) {
    std::string host;
    if (dos_host_path(path, false, &host) != DOS_OK) return 0;
    HeldClaim* h = held_claim(host);
    if (!h) return 0;
    dos_unclaim(&h->claim);
    h->host.clear();
    return 1;
}
