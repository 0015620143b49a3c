// DOS file services by name: delete, rename, existence and size, and stdio
// streams on DOS paths (the report file code and the help viewer read and
// write through these).  A stream takes part in the sharing rules like a
// handle opened in compatibility mode; a stream on a device name goes
// through the device's handle, so cooked mode and critical errors hold for
// it too.
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/dosfault.h"
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace {

// Resolve an existing entry; *st is its (link-followed) status.
int existing(const char* path, std::string* host, struct stat* st) {
    int err = dos_host_path(path, false, host);
    if (err) return err;
    return stat(host->c_str(), st) == 0 ? DOS_OK : dos_error_from_errno(errno);
}

// stdio on a device handle.
ssize_t dev_cookie_read(void* cookie, char* buf, size_t n) {
    unsigned got;
    if (dos_read(int(intptr_t(cookie)), buf, unsigned(n), &got) != DOS_OK) return -1;
    return got;
}

ssize_t dev_cookie_write(void* cookie, const char* buf, size_t n) {
    unsigned done;
    if (dos_write(int(intptr_t(cookie)), buf, unsigned(n), &done) != DOS_OK) {
        errno = EIO;
        return -1;
    }
    return done;
}

int dev_cookie_close(void* cookie) {
    return dos_close(int(intptr_t(cookie))) == DOS_OK ? 0 : -1;
}

FILE* device_stream(const std::string& dev, int access, const char* mode, int* err) {
    int h;
    *err = dos_open(dev.c_str(), access, &h);
    if (*err) return nullptr;
    cookie_io_functions_t io = {dev_cookie_read, dev_cookie_write, nullptr, dev_cookie_close};
    FILE* f = fopencookie(reinterpret_cast<void*>(intptr_t(h)), mode, io);
    if (!f) {
        dos_close(h);
        *err = DOSERR_NO_MEMORY;
    }
    return f;
}

}  // namespace

int dos_delete(const char* path) {
    std::string host;
    struct stat st;
    int err = existing(path, &host, &st);
    if (err) return err;
    // DOS keeps a read-only file, and under file sharing one that is open.
    if (!S_ISREG(st.st_mode) || (attr_read(host, st) & DOSATTR_READONLY) || share_in_use(host))
        return DOSERR_ACCESS_DENIED;
    if (int e = dos_fault(DosStep::remove)) return dos_error_from_errno(e);
    return unlink(host.c_str()) == 0 ? DOS_OK : dos_error_from_errno(errno);
}

namespace {
// Rename; with `replace` an existing regular file of the new name gives way
// in the same step (the host's rename is atomic), unless it is read-only or
// held open.
int rename_file(const char* from, const char* to, bool replace) {
    if (!dos_device_name(from).empty() || !dos_device_name(to).empty()) return DOSERR_ACCESS_DENIED;
    DosPath pf, pt;
    int err = dos_parse(from, &pf);
    if (!err) err = dos_parse(to, &pt);
    if (err) return err;
    if (pf.drive != pt.drive) return DOSERR_NOT_SAME_DEVICE;
    std::string hf, ht;
    struct stat st;
    err = dos_resolve(pf, false, &hf);
    if (!err) err = dos_resolve(pt, true, &ht);
    if (err == DOSERR_FILE_NOT_FOUND && pf.parts.empty()) err = DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    if (pf.parts.empty() || pt.parts.empty()) return DOSERR_ACCESS_DENIED;  // a drive's root
    if (lstat(ht.c_str(), &st) == 0) {                                      // the new name is taken
        if (!replace || !S_ISREG(st.st_mode) || share_in_use(ht)) return DOSERR_ACCESS_DENIED;
        uint8_t attr = 0;
        if (dos_getattr(to, &attr) != DOS_OK || (attr & DOSATTR_READONLY)) return DOSERR_ACCESS_DENIED;
    }
    if (stat(hf.c_str(), &st) == 0 && S_ISREG(st.st_mode) && share_in_use(hf))
        return DOSERR_ACCESS_DENIED;
    if (int e = dos_fault(DosStep::rename)) return dos_error_from_errno(e);
    return rename(hf.c_str(), ht.c_str()) == 0 ? DOS_OK : dos_error_from_errno(errno);
}
}  // namespace

int dos_rename(const char* from, const char* to) { return rename_file(from, to, false); }

int dos_replace(const char* from, const char* to) { return rename_file(from, to, true); }

int dos_exists(const char* path) {
    std::string host;
    struct stat st;
    return dos_device_name(path).empty() && existing(path, &host, &st) == DOS_OK &&
           S_ISREG(st.st_mode);
}

int dos_filesize(const char* path, long* size) {
    std::string host;
    struct stat st;
    int err = existing(path, &host, &st);
    if (err) return err;
    if (!S_ISREG(st.st_mode)) return DOSERR_FILE_NOT_FOUND;
    *size = long(st.st_size);
    return DOS_OK;
}

FILE* dos_fopen(const char* path, const char* mode, int* err) {
    char how = mode[0];
    bool plus = std::strchr(mode, '+') != nullptr;
    if (how != 'r' && how != 'w' && how != 'a') {
        *err = DOSERR_INVALID_ACCESS;
        return nullptr;
    }
    int access = plus ? DOS_OPEN_RW : (how == 'r' ? DOS_OPEN_READ : DOS_OPEN_WRITE);
    std::string dev = dos_device_name(path);
    if (!dev.empty()) return device_stream(dev, access, mode, err);

    std::string host;
    *err = dos_host_path(path, how != 'r', &host);
    if (*err == DOSERR_FILE_NOT_FOUND && how != 'r') *err = DOSERR_PATH_NOT_FOUND;
    if (*err) return nullptr;
    struct stat st;
    bool existed = stat(host.c_str(), &st) == 0;
    if (how == 'r' && !existed) {
        *err = dos_error_from_errno(errno);
        return nullptr;
    }
    if (existed && (!S_ISREG(st.st_mode) ||
                    (access != DOS_OPEN_READ && (attr_read(host, st) & DOSATTR_READONLY)))) {
        *err = DOSERR_ACCESS_DENIED;
        return nullptr;
    }
    int extra = (how == 'r' ? 0 : O_CREAT) | (how == 'a' ? O_APPEND : 0);
    int fd;
    bool readable;
    *err = host_open(host, access, extra, &fd, &readable);
    if (*err) return nullptr;
    *err = share_enter(fd, access, DOS_SHARE_COMPAT, readable);
    // "w" cuts the file only once it is clear that no other handle forbids it.
    if (!*err && how == 'w' && ftruncate(fd, 0) != 0) *err = dos_error_from_errno(errno);
    FILE* f = *err ? nullptr : fdopen(fd, mode);
    if (!f) {
        if (!*err) *err = dos_error_from_errno(errno);
        close(fd);
        return nullptr;
    }
    if (!existed) attr_write(host, DOSATTR_ARCHIVE);
    return f;
}

int dos_fcommit(FILE* f) {
    // A write that the seam fails does not happen: what the stream holds is dropped.
    if (int e = dos_fault(DosStep::write)) {
        __fpurge(f);
        return dos_error_from_errno(e);
    }
    if (std::fflush(f) != 0) return dos_error_from_errno(errno);
    int fd = fileno(f);
    if (int e = dos_fault(DosStep::sync)) return dos_error_from_errno(e);
    if (fd < 0 || fsync(fd) == 0 || errno == EINVAL) return DOS_OK;
    return dos_error_from_errno(errno);
}
