// Disk queries of a drive: its free space, and whether it lies on another
// machine (the programs claim shared files differently on network drives).
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace {

// DOS reports at most 2 GB free; the programs keep the figure in a signed
// 32-bit long where -1 means an error, so it must stay below that.
constexpr long long FREE_MAX = 0x7FFFFFFFLL;

// File systems whose files live on another machine.
constexpr unsigned long REMOTE_TYPES[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE (sshfs and the like)
    0x73757245,  // Coda
    0x5346414F,  // AFS
    0x6B414653,  // kAFS
    0x01021997,  // 9P
    0x564C,      // NCP
    0x00C36400,  // Ceph
    0x0BD00BD0,  // Lustre
    0x01161970,  // GFS2
    0x7461636F,  // OCFS2
};

const DosDrive* drive_of(int drive) {
    int d = drive == 0 ? dosfs().current : drive - 1;
    if (d < 0 || d >= DOS_DRIVES || dosfs().drives[d].root.empty()) return nullptr;
    return &dosfs().drives[d];
}

}  // namespace

long long dos_diskfree(int drive) {
    const DosDrive* d = drive_of(drive);
    struct statvfs vfs;
    if (!d || statvfs(d->root.c_str(), &vfs) != 0) return -1;
    long long bytes = (long long)vfs.f_bavail * (long long)vfs.f_frsize;
    return std::min(bytes, FREE_MAX);
}

namespace {
// Drives declared shared (1) or local (0) whatever their file system; -1
// lets the file system decide.
int8_t declared_remote[26] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
}  // namespace

void dos_declare_remote(char letter, int remote) {
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') declared_remote[letter - 'A'] = (int8_t)remote;
}

int dos_isremote(int drive, int* remote) {
    const DosDrive* d = drive_of(drive);
    if (!d) return DOSERR_INVALID_DRIVE;
    int letter = drive == 0 ? dos_getdrive() : drive - 1;
    if (letter >= 0 && letter < 26 && declared_remote[letter] >= 0) {
        *remote = declared_remote[letter];
        return DOS_OK;
    }
    struct statfs sfs;
    if (statfs(d->root.c_str(), &sfs) != 0) return dos_error_from_errno(errno);
    unsigned long type = (unsigned long)sfs.f_type & 0xFFFFFFFFUL;
    *remote =
        std::find(std::begin(REMOTE_TYPES), std::end(REMOTE_TYPES), type) != std::end(REMOTE_TYPES);
    return DOS_OK;
}
