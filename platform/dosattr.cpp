// DOS file attributes on the host.  They live in the extended attribute
// user.DOSATTRIB as "0x" and hex digits, the form other DOS file servers and
// emulators on Unix read and write, so a drive shared with them keeps its
// read-only and hidden marks.  Where the file system refuses extended
// attributes, read-only is the missing owner-write bit and hidden the
// other-execute bit (of files; directories need their execute bits).
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace {

constexpr const char* XATTR_NAME = "user.DOSATTRIB";
constexpr uint8_t KEPT = DOSATTR_READONLY | DOSATTR_HIDDEN | DOSATTR_SYSTEM | DOSATTR_ARCHIVE;

uint8_t from_mode(const struct stat& st, bool with_hidden) {
    uint8_t a = 0;
    if (!(st.st_mode & S_IWUSR)) a |= DOSATTR_READONLY;
    if (with_hidden && (st.st_mode & S_IXOTH)) a |= DOSATTR_HIDDEN;
    return a;
}

// The stored value, or -1 when there is none (-2: the file system has no
// extended attributes at all).
int read_xattr(const std::string& host) {
    if (!dosfs().use_xattr) return -2;
    char buf[64];
    ssize_t n = getxattr(host.c_str(), XATTR_NAME, buf, sizeof buf - 1);
    if (n < 0) return (errno == ENOTSUP) ? -2 : -1;
    buf[n] = 0;
    // "0x20", perhaps followed by a NUL and more that other writers keep there.
    if (n < 3 || buf[0] != '0' || (buf[1] != 'x' && buf[1] != 'X')) return -1;
    char* end;
    long v = std::strtol(buf + 2, &end, 16);
    return end == buf + 2 ? -1 : int(v & 0xFF);
}

}  // namespace

void dos_use_xattr(bool on) {
    dosfs().use_xattr = on;
}

uint8_t attr_read(const std::string& host, const struct stat& st) {
    bool dir = S_ISDIR(st.st_mode);
    int x = read_xattr(host);
    uint8_t a;
    if (x >= 0)
        a = uint8_t(x) & KEPT;
    else if (dir)
        a = 0;  // the mode bits of a directory say nothing about DOS
    else
        a = from_mode(st, x == -2);  // without an attribute of our own only read-only shows
    return dir ? uint8_t(a | DOSATTR_DIRECTORY) : a;
}

namespace {

// The attributes of an entry known by its name and state `st`, or of a
// regular file known by its descriptor fd (st null: fetched only when the
// mode bits are needed).
int attr_store(const std::string& host, int fd, const struct stat* st, uint8_t attr) {
    bool dir = st && S_ISDIR(st->st_mode);
    attr &= KEPT;
    if (dosfs().use_xattr) {
        char text[8];
        int n = std::snprintf(text, sizeof text, "0x%x", attr | (dir ? DOSATTR_DIRECTORY : 0));
        int r = fd >= 0 ? fsetxattr(fd, XATTR_NAME, text, n, 0)
                        : setxattr(host.c_str(), XATTR_NAME, text, n, 0);
        if (r == 0) return DOS_OK;
        if (errno != ENOTSUP) return dos_error_from_errno(errno);
    }
    if (dir) return DOS_OK;
    struct stat own;
    if (!st) {
        if (fstat(fd, &own) != 0) return dos_error_from_errno(errno);
        st = &own;
    }
    mode_t mode = st->st_mode & 07777;
    if (attr & DOSATTR_READONLY)
        mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (attr & DOSATTR_HIDDEN)
        mode |= S_IXOTH;
    else
        mode &= ~S_IXOTH;
    if ((mode & 07777) != (st->st_mode & 07777) &&
        (fd >= 0 ? fchmod(fd, mode) : chmod(host.c_str(), mode)) != 0)
        return dos_error_from_errno(errno);
    return DOS_OK;
}

}  // namespace

int attr_write(const std::string& host, uint8_t attr) {
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return dos_error_from_errno(errno);
    return attr_store(host, -1, &st, attr);
}

int attr_write_fd(int fd, uint8_t attr) {
    return attr_store("", fd, nullptr, attr);
}

int dos_getattr(const char* path, uint8_t* attr) {
    std::string host;
    int err = dos_host_path(path, false, &host);
    if (err) return err;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return dos_error_from_errno(errno);
    *attr = attr_read(host, st);
    return DOS_OK;
}

int dos_setattr(const char* path, uint8_t attr) {
    std::string host;
    int err = dos_host_path(path, false, &host);
    if (err) return err;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return dos_error_from_errno(errno);
    // The directory and volume bits are not the caller's to set.
    if ((attr & DOSATTR_VOLUME) || ((attr & DOSATTR_DIRECTORY) && !S_ISDIR(st.st_mode)))
        return DOSERR_ACCESS_DENIED;
    return attr_write(host, attr);
}
