// Claims on files: one program at a time has a report open for writing.  The
// claim is an exclusive lock on a companion file beside the claimed one
// (".NAME~LCK"), not on the file itself, because every save puts a new file
// in its place.  The lock belongs to the open file description, so the system
// drops it when the holder ends however it ends (a crash, a kill, a lost
// station on a shared folder); the companion file left behind then is
// simply taken again.  The holder removes it when it lets go, and a taker
// that locked a file which has just been removed tries again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dosfs.h"

namespace {

#ifdef F_OFD_SETLK
constexpr int LOCK_SET = F_OFD_SETLK;
#else
constexpr int LOCK_SET = F_SETLK;
#endif

constexpr int CLAIM_TRIES = 8;

bool lock_whole(int fd) {
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return fcntl(fd, LOCK_SET, &fl) == 0;
}

}  // namespace

int dos_claim(const char* path, DosClaim* c) {
    dos_unclaim(c);
    if (!dos_device_name(path).empty()) return DOSERR_ACCESS_DENIED;
    std::string host;
    int err = dos_host_path(path, true, &host);
    if (err == DOSERR_FILE_NOT_FOUND) err = DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    size_t cut = host.rfind('/');
    std::string lock = host.substr(0, cut + 1) + "." + host.substr(cut + 1) + "~LCK";
    for (int i = 0; i < CLAIM_TRIES; i++) {
        int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
        if (fd < 0) return dos_error_from_errno(errno);
        if (!lock_whole(fd)) {
            int e = errno;
            close(fd);
            return (e == EAGAIN || e == EACCES) ? DOSERR_SHARING : dos_error_from_errno(e);
        }
        // The file locked must still be the one under the name: a holder that
        // let go in the meantime has removed it.
        struct stat held, named;
        if (fstat(fd, &held) == 0 && lstat(lock.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            c->fd = fd;
            c->lock = lock;
            return DOS_OK;
        }
        close(fd);
    }
    return DOSERR_SHARING;
}

void dos_unclaim(DosClaim* c) {
    if (c->fd < 0) return;
    // Removed while still locked: a taker that opened it meanwhile gets the
    // lock only after the name is gone, sees so, and takes a fresh file.
    unlink(c->lock.c_str());
    close(c->fd);
    c->fd = -1;
    c->lock.clear();
}
