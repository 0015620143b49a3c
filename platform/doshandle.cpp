// DOS file handles: a table of open files and devices, the sharing modes
// that DOS enforces between handles, record locks, unique files, and the
// read, write, seek, commit and truncate services.
//
// Sharing rides on host advisory locks, per open file description where the
// kernel has them (so that two handles of one process exclude each other as
// they would under DOS), far above any offset a DOS record lock can name.
// Every handle holds a shared lock on a byte for each access it has (read,
// write) and each access it denies (deny read, deny write); a new handle is
// refused when one of its bytes meets the opposite byte held by another
// handle.  Taking the bytes first and testing afterwards means that two
// handles opened at the same moment can both be refused but never both let
// in.  The locks go with the descriptor, so nothing is left behind when a
// program ends.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace {

#ifdef F_OFD_SETLK
constexpr int LOCK_SET = F_OFD_SETLK, LOCK_GET = F_OFD_GETLK;
constexpr bool OFD_LOCKS = true;
#else
constexpr int LOCK_SET = F_SETLK, LOCK_GET = F_GETLK;
constexpr bool OFD_LOCKS = false;
#endif

// The sharing bytes: read access, write access, deny read, deny write.  The
// byte that conflicts with byte m is m ^ 2.
constexpr off_t SHARE_BASE = off_t(1) << 62;
constexpr int SHARE_BYTES = 4;
// DOS record locks name 32-bit offsets.
constexpr long long LOCK_LIMIT = 1LL << 32;

constexpr int HANDLES = 64;
constexpr int UNIQUE_TRIES = 64;

enum HandleKind { H_FREE, H_FILE, H_DEVICE };

struct HandleRec {
    HandleKind kind = H_FREE;
    int fd = -1;
    int access = DOS_OPEN_RW;
    int drive = 0;
    bool written = false;
    DevChannel dev;
};

struct HandleTable {
    HandleRec h[HANDLES];
    bool ready = false;
    unsigned unique_seq = 0;
};
HandleTable table;

// The five handles a DOS program starts with: standard input, output and
// error on the console, the auxiliary device and the printer.
void open_standard() {
    static const char* const names[] = {"CON", "CON", "CON", "AUX", "PRN"};
    static const int access[] = {DOS_OPEN_READ, DOS_OPEN_WRITE, DOS_OPEN_WRITE, DOS_OPEN_RW,
                                 DOS_OPEN_WRITE};
    for (int i = 0; i < 5; i++) {
        table.h[i].kind = H_DEVICE;
        table.h[i].access = access[i];
        devch_open(names[i], &table.h[i].dev);
    }
    table.ready = true;
}

HandleRec* rec(int handle) {
    if (!table.ready) open_standard();
    if (handle < 0 || handle >= HANDLES || table.h[handle].kind == H_FREE) return nullptr;
    return &table.h[handle];
}

int free_slot() {
    if (!table.ready) open_standard();
    for (int i = 0; i < HANDLES; i++)
        if (table.h[i].kind == H_FREE) return i;
    return -1;
}

int lock_range(int fd, int cmd, short type, off_t start, off_t len, struct flock* out = nullptr) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    int r = fcntl(fd, cmd, &fl);
    if (out) *out = fl;
    return r;
}

// Put a host descriptor into the table under its DOS modes (closing it when
// that fails).
int adopt(int fd, bool readable, int drive, int access, int share, int* handle) {
    int err = share_enter(fd, access, share, readable);
    int slot = err ? -1 : free_slot();
    if (!err && slot < 0) err = DOSERR_TOO_MANY_OPEN;
    if (err) {
        close(fd);
        return err;
    }
    HandleRec& r = table.h[slot];
    r = HandleRec();
    r.kind = H_FILE;
    r.fd = fd;
    r.access = access;
    r.drive = drive;
    *handle = slot;
    return DOS_OK;
}

int open_device(const std::string& name, int access, int* handle) {
    int slot = free_slot();
    if (slot < 0) return DOSERR_TOO_MANY_OPEN;
    HandleRec& r = table.h[slot];
    r = HandleRec();
    r.kind = H_DEVICE;
    r.access = access;
    devch_open(name, &r.dev);
    *handle = slot;
    return DOS_OK;
}

bool read_only(const std::string& host, const struct stat& st) {
    return attr_read(host, st) & DOSATTR_READONLY;
}

unsigned unique_number() {
    unsigned v;
    if (getrandom(&v, sizeof v, GRND_NONBLOCK) == (ssize_t)sizeof v) return v;
    // No entropy yet: time, process and a sequence still differ from call to call.
    v = unsigned(std::time(nullptr)) * 2654435761u ^ unsigned(getpid()) << 16 ^
        ++table.unique_seq * 40503u;
    return v;
}

// Critical error on a disk file: the answer decides whether to go on.
int disk_error(const HandleRec& r, int code, bool writing) {
    char name[3] = {char('A' + r.drive), ':', 0};
    return crit_ask(code, writing, name);
}

}  // namespace

int share_enter(int fd, int access, int share, bool readable) {
    bool held[SHARE_BYTES] = {access != DOS_OPEN_WRITE, access != DOS_OPEN_READ,
                              share == DOS_SHARE_DENY_ALL || share == DOS_SHARE_DENY_READ,
                              share == DOS_SHARE_DENY_ALL || share == DOS_SHARE_DENY_WRITE};
    if (readable) {
        for (int m = 0; m < SHARE_BYTES; m++) {
            if (!held[m] || lock_range(fd, LOCK_SET, F_RDLCK, SHARE_BASE + m, 1) == 0) continue;
            // Only a foreign exclusive lock refuses a shared one; a file
            // system without locks has no sharing to enforce.
            return (errno == EAGAIN || errno == EACCES) ? DOSERR_SHARING : DOS_OK;
        }
    }
    for (int m = 0; m < SHARE_BYTES; m++) {
        struct flock fl;
        if (!held[m]) continue;
        if (lock_range(fd, LOCK_GET, F_WRLCK, SHARE_BASE + (m ^ 2), 1, &fl) != 0) return DOS_OK;
        if (fl.l_type != F_UNLCK) return DOSERR_SHARING;
    }
    return DOS_OK;
}

bool share_in_use(const std::string& host) {
    // With process locks a second descriptor would drop this process's own
    // locks on the file when it is closed; only open-file locks can ask.
    if (!OFD_LOCKS) return false;
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock fl;
    bool busy = lock_range(fd, LOCK_GET, F_WRLCK, SHARE_BASE, SHARE_BYTES, &fl) == 0 &&
                fl.l_type != F_UNLCK;
    close(fd);
    return busy;
}

int host_open(const std::string& host, int access, int extra_flags, int* fd, bool* readable) {
    int flags = O_CLOEXEC | O_NOCTTY | extra_flags;
    *readable = true;
    *fd = open(host.c_str(), flags | (access == DOS_OPEN_READ ? O_RDONLY : O_RDWR), 0666);
    if (*fd < 0 && errno == EACCES && access == DOS_OPEN_WRITE) {
        *readable = false;
        *fd = open(host.c_str(), flags | O_WRONLY, 0666);
    }
    return *fd < 0 ? dos_error_from_errno(errno) : DOS_OK;
}

int dos_open(const char* path, int mode, int* handle) {
    int access = mode & 7, share = mode & 0x70;
    if (access > DOS_OPEN_RW || share > DOS_SHARE_DENY_NONE) return DOSERR_INVALID_ACCESS;
    std::string dev = dos_device_name(path);
    if (!dev.empty()) return open_device(dev, access, handle);
    std::string host;
    int err = dos_host_path(path, false, &host);
    if (err) return err;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return dos_error_from_errno(errno);
    if (!S_ISREG(st.st_mode)) return DOSERR_ACCESS_DENIED;
    if (access != DOS_OPEN_READ && read_only(host, st)) return DOSERR_ACCESS_DENIED;
    int fd;
    bool readable;
    err = host_open(host, access, 0, &fd, &readable);
    return err ? err : adopt(fd, readable, dos_path_drive(path), access, share, handle);
}

int dos_create(const char* path, uint8_t attr, int* handle) {
    std::string dev = dos_device_name(path);
    if (!dev.empty()) return open_device(dev, DOS_OPEN_RW, handle);
    std::string host;
    int err = dos_host_path(path, true, &host);
    if (err == DOSERR_FILE_NOT_FOUND) err = DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    struct stat st;
    if (stat(host.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || read_only(host, st)))
        return DOSERR_ACCESS_DENIED;
    int fd;
    bool readable;
    err = host_open(host, DOS_OPEN_RW, O_CREAT, &fd, &readable);
    if (!err)
        err = adopt(fd, readable, dos_path_drive(path), DOS_OPEN_RW, DOS_SHARE_COMPAT, handle);
    if (err) return err;
    // Cut the file only now: a handle that denies writing keeps its contents.
    if (ftruncate(fd, 0) != 0) {
        err = dos_error_from_errno(errno);
        dos_close(*handle);
        return err;
    }
    attr_write(host, attr | DOSATTR_ARCHIVE);
    return DOS_OK;
}

int dos_create_unique(const char* dir, uint8_t attr, int* handle, std::string* path_out) {
    DosPath p;
    std::string host;
    int err = dos_parse(dir, &p);
    if (!err) err = dos_resolve(p, false, &host);
    if (err == DOSERR_FILE_NOT_FOUND) err = DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
    std::string prefix = dos_path_text(p);
    if (prefix.back() != '\\') prefix += '\\';
    for (int i = 0; i < UNIQUE_TRIES; i++) {
        char name[9];
        std::snprintf(name, sizeof name, "%08X", unique_number());
        std::string file = (host == "/" ? "" : host) + "/" + name;
        int fd;
        bool readable;
        err = host_open(file, DOS_OPEN_RW, O_CREAT | O_EXCL, &fd, &readable);
        if (err == DOSERR_FILE_EXISTS) continue;
        if (!err) err = adopt(fd, readable, p.drive, DOS_OPEN_RW, DOS_SHARE_COMPAT, handle);
        if (err) return err;
        attr_write(file, attr | DOSATTR_ARCHIVE);
        *path_out = prefix + name;
        return DOS_OK;
    }
    return DOSERR_FILE_EXISTS;
}

int dos_close(int handle) {
    HandleRec* r = rec(handle);
    if (!r) return DOSERR_INVALID_HANDLE;
    int err = DOS_OK;
    if (r->kind == H_DEVICE)
        err = devch_close(&r->dev);
    else if (close(r->fd) != 0 && errno != EINTR)
        err = dos_error_from_errno(errno);
    *r = HandleRec();
    return err;
}

int dos_read(int handle, void* buf, unsigned n, unsigned* got) {
    *got = 0;
    HandleRec* r = rec(handle);
    if (!r) return DOSERR_INVALID_HANDLE;
    if (r->access == DOS_OPEN_WRITE) return DOSERR_ACCESS_DENIED;
    if (r->kind == H_DEVICE) return devch_read(&r->dev, buf, n, got);
    for (;;) {
        ssize_t k = read(r->fd, buf, n);
        if (k >= 0) {
            *got = unsigned(k);
            return DOS_OK;
        }
        if (errno == EINTR) continue;
        if (errno != EIO) return dos_error_from_errno(errno);
        int answer = disk_error(*r, CRIT_READ_FAULT, false);
        if (answer == CRIT_IGNORE) return DOS_OK;
        if (answer != CRIT_RETRY) return DOSERR_READ_FAULT;
    }
}

int dos_write(int handle, const void* buf, unsigned n, unsigned* done) {
    *done = 0;
    HandleRec* r = rec(handle);
    if (!r) return DOSERR_INVALID_HANDLE;
    if (r->access == DOS_OPEN_READ) return DOSERR_ACCESS_DENIED;
    if (r->kind == H_DEVICE) return n ? devch_write(&r->dev, buf, n, done) : DOS_OK;
    // A write of nothing sets the file's size to the current position.
    if (n == 0) return dos_truncate(handle);
    r->written = true;
    const char* p = static_cast<const char*>(buf);
    unsigned off = 0;
    while (off < n) {
        ssize_t k = write(r->fd, p + off, n - off);
        if (k > 0) {
            off += unsigned(k);
            continue;
        }
        if (k < 0 && errno == EINTR) continue;
        // A full disk is no error to DOS: the count says how much fitted.
        if (k == 0 || errno == ENOSPC || errno == EDQUOT || errno == EFBIG) break;
        if (errno != EIO) {
            *done = off;
            return dos_error_from_errno(errno);
        }
        int answer = disk_error(*r, CRIT_WRITE_FAULT, true);
        if (answer == CRIT_IGNORE) off = n;
        if (answer == CRIT_FAIL) {
            *done = off;
            return DOSERR_WRITE_FAULT;
        }
    }
    *done = off;
    return DOS_OK;
}

int dos_seek(int handle, long offset, int whence, long* pos) {
    HandleRec* r = rec(handle);
    if (!r) return DOSERR_INVALID_HANDLE;
    if (whence < 0 || whence > 2) return DOSERR_INVALID_FUNCTION;
    if (r->kind == H_DEVICE) {
        *pos = 0;
        return DOS_OK;
    }
    static const int host_whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t p = lseek(r->fd, offset, host_whence[whence]);
    if (p < 0) return dos_error_from_errno(errno);
    *pos = long(p);
    return DOS_OK;
}

int dos_commit(int handle) {
    HandleRec* r = rec(handle);
    if (!r) return DOSERR_INVALID_HANDLE;
    if (r->kind == H_DEVICE || fsync(r->fd) == 0 || errno == EINVAL) return DOS_OK;
    return dos_error_from_errno(errno);
}

int dos_truncate(int handle) {
    HandleRec* r = rec(handle);
    if (!r) return DOSERR_INVALID_HANDLE;
    if (r->access == DOS_OPEN_READ) return DOSERR_ACCESS_DENIED;
    if (r->kind == H_DEVICE) return DOS_OK;
    r->written = true;
    off_t here = lseek(r->fd, 0, SEEK_CUR);
    if (here < 0 || ftruncate(r->fd, here) != 0) return dos_error_from_errno(errno);
    return DOS_OK;
}

int dos_lock(int handle, long offset, long length, bool unlock) {
    HandleRec* r = rec(handle);
    if (!r) return DOSERR_INVALID_HANDLE;
    if (r->kind == H_DEVICE || offset < 0 || length <= 0 || (long long)offset + length > LOCK_LIMIT)
        return DOSERR_INVALID_FUNCTION;
    // A handle opened for reading only holds a descriptor that cannot take an
    // exclusive lock; its locks keep writers out but not other readers' locks.
    short type = unlock ? F_UNLCK : (r->access == DOS_OPEN_READ ? F_RDLCK : F_WRLCK);
    if (lock_range(r->fd, LOCK_SET, type, offset, length) == 0) return DOS_OK;
    return (errno == EAGAIN || errno == EACCES) ? DOSERR_LOCK : dos_error_from_errno(errno);
}

int dos_ioctl_get(int handle, uint16_t* info) {
    HandleRec* r = rec(handle);
    if (!r) return DOSERR_INVALID_HANDLE;
    if (r->kind == H_DEVICE)
        *info = devch_info(r->dev);
    else  // a file: its drive, and bit 6 while nothing has been written
        *info = uint16_t((r->drive & 0x3F) | (r->written ? 0 : 0x40));
    return DOS_OK;
}

int dos_ioctl_set(int handle, uint16_t info) {
    HandleRec* r = rec(handle);
    if (!r) return DOSERR_INVALID_HANDLE;
    if (r->kind != H_DEVICE) return DOSERR_INVALID_FUNCTION;
    r->dev.raw = (info & 0x20) != 0;
    return DOS_OK;
}
