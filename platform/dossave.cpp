// Saving a file without ever putting it at risk: the new contents go to a
// copy beside the file, which is committed to the disk and then renamed over
// the file in one step.  The contents are built in memory (the caller's
// stream writes, seeks back for a check byte, reads) and reach the copy in
// one write at the commit, so a save costs few system calls.  With a backup, the previous file first gets a second
// name (a hard link, or a copy where the file system has none) and takes the
// backup's name only once the new file is in place, so a save that fails or
// is cut short by a crash leaves both the file and its old backup as they
// were.  Every host step goes through the fault seam of dosfault.h.
//
// The order, and what a crash at each point leaves under the file's name F
// and the backup's name B (T the copy, P the backup to be):
//   write T, commit T      F old, B older; T a leftover
//   link F to P            F old, B older; T, P leftovers
//   rename T over F        F new, B older; P a leftover
//   rename P over B        F new, B old
//   commit the folder      the renames are on the disk
// Leftovers carry the name of the file they were to become (".F~XXXXXX")
// and are removed by dos_save_leftovers.
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/fdio.h"
#include "platform/dosfault.h"
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace {

constexpr int SUFFIX_LEN = 6;
constexpr int NAME_TRIES = 64;
constexpr char SUFFIX_CHARS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int SUFFIX_RADIX = sizeof SUFFIX_CHARS - 1;

// The seam first: true (with errno set) when the test's plan fails the step.
bool faulted(DosStep step) {
    int e = dos_fault(step);
    if (e) errno = e;
    return e != 0;
}

std::string dir_of(const std::string& host) {
    size_t cut = host.rfind('/');
    return cut == 0 ? "/" : host.substr(0, cut);
}

std::string base_of(const std::string& host) { return host.substr(host.rfind('/') + 1); }

// ".NAME~" in the folder of `host`: the start of every copy meant to become it.
std::string copy_prefix(const std::string& host) {
    std::string dir = dir_of(host);
    return (dir == "/" ? "" : dir) + "/." + base_of(host) + "~";
}

// The names only need to differ (the copy is made with O_EXCL and another
// name tried when one is taken): the system's randomness seeds a generator
// once per process, so each save asks the system for none.
std::string random_suffix() {
    static uint64_t state = 0;
    if (state == 0) {
        if (getrandom(&state, sizeof state, GRND_NONBLOCK) != (ssize_t)sizeof state)
            state = 0;
        // No entropy yet: time and process still differ.
        state ^= uint64_t(std::time(nullptr)) * 2654435761u ^ uint64_t(getpid()) << 32;
        if (state == 0) state = 0x9E3779B97F4A7C15u;
    }
    std::string s;
    for (int i = 0; i < SUFFIX_LEN; i++) {
        // xorshift64*
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        s += SUFFIX_CHARS[(state * 0x2545F4914F6CDD1Du >> 32) % SUFFIX_RADIX];
    }
    return s;
}

bool is_copy_name(const std::string& name, const std::string& base) {
    // "." base "~" and six capitals or digits.
    if (name.size() != base.size() + 2 + SUFFIX_LEN || name[0] != '.' ||
        name.compare(1, base.size(), base) != 0 || name[base.size() + 1] != '~')
        return false;
    for (size_t i = base.size() + 2; i < name.size(); i++)
        if (!name[i] || !std::strchr(SUFFIX_CHARS, name[i])) return false;
    return true;
}

// A new file that will become `host`, opened for writing, with the mode
// and group of the file that `s` saves when there is one (else the umask's
// mode).  -1 with errno set when it cannot be made.
int create_copy(const std::string& host, const DosSave& s, std::string* name) {
    for (int i = 0; i < NAME_TRIES; i++) {
        if (faulted(DosStep::create)) return -1;
        *name = copy_prefix(host) + random_suffix();
        // Private until it has the old file's mode.
        int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                      s.existed ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        if (s.existed) {
            // The group first: changing it may clear the set-group bit.  Either
            // may be refused (not a member of the group, a file system without
            // modes); the copy then keeps what the system gave it.
            if (fchown(fd, (uid_t)-1, (gid_t)s.old_gid) != 0) errno = 0;
            if (fchmod(fd, (mode_t)s.old_mode) != 0) errno = 0;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Everything out (a write that takes nothing: the disk is full); false
// with errno set.
bool write_all(int fd, const char* p, size_t n) {
    if (n && faulted(DosStep::write)) return false;
    return fd_write_all(fd, p, n, ENOSPC);
}

bool sync_fd(int fd) {
    if (faulted(DosStep::sync)) return false;
    // A file system that cannot commit (EINVAL) has nothing to wait for.
    return fsync(fd) == 0 || errno == EINVAL;
}

bool close_fd(int fd) {
    bool fail = faulted(DosStep::close);
    int e = errno;
    if (close(fd) != 0 && errno != EINTR) return false;
    errno = e;
    return !fail;
}

bool sync_dir(const std::string& dir) {
    if (faulted(DosStep::dirsync)) return false;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    int e = errno;
    close(fd);
    errno = e;
    return ok;
}

// The stream of the new contents: memory, as a file would behave (writing
// past the end fills the gap with zero bytes).
ssize_t contents_write(void* cookie, const char* buf, size_t n) {
    DosSave* s = static_cast<DosSave*>(cookie);
    if (s->bytes.size() < s->pos + n) s->bytes.resize(s->pos + n);
    std::memcpy(s->bytes.data() + s->pos, buf, n);
    s->pos += n;
    return ssize_t(n);
}

ssize_t contents_read(void* cookie, char* buf, size_t n) {
    DosSave* s = static_cast<DosSave*>(cookie);
    size_t k = s->pos < s->bytes.size() ? std::min(n, s->bytes.size() - s->pos) : 0;
    std::memcpy(buf, s->bytes.data() + s->pos, k);
    s->pos += k;
    return ssize_t(k);
}

int contents_seek(void* cookie, off64_t* pos, int whence) {
    DosSave* s = static_cast<DosSave*>(cookie);
    off64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off64_t(s->pos)
                                                                : off64_t(s->bytes.size());
    if (*pos < -from) {
        errno = EINVAL;
        return -1;
    }
    s->pos = size_t(from + *pos);
    *pos = off64_t(s->pos);
    return 0;
}

int contents_close(void*) { return 0; }

// The contents into the copy, committed and closed: the descriptor is
// closed whatever happens.
bool write_copy(DosSave* s) {
    int fd = s->fd;
    s->fd = -1;
    bool ok = write_all(fd, s->bytes.data(), s->bytes.size()) && sync_fd(fd);
    int e = errno;
    ok = close_fd(fd) && ok;
    if (!ok && errno == 0) errno = e;
    return ok;
}

// A second name for the previous file, where the file system has no links.
bool copy_file(const DosSave& s, std::string* name) {
    int in = open(s.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0) return false;
    int out = create_copy(s.backup, s, name);
    bool ok = out >= 0;
    char buf[16384];
    while (ok) {
        ssize_t k = read(in, buf, sizeof buf);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) {
            ok = k == 0;
            break;
        }
        ok = write_all(out, buf, size_t(k));
    }
    close(in);
    if (out >= 0) {
        ok = sync_fd(out) && ok;
        ok = close_fd(out) && ok;
        if (ok) attr_write(*name, s.old_attr);
        if (!ok) unlink(name->c_str());
    }
    return ok;
}

// Whether the backup's name may be given to the previous file: a read-only
// backup, or one another handle holds open, stays as it is.
bool backup_replaceable(const std::string& host) {
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && !(attr_read(host, st) & DOSATTR_READONLY) && !share_in_use(host);
}

// The previous file under a second name, beside the backup: "" when no
// backup can be made (the save goes on without one).
std::string prepare_backup(const DosSave& s) {
    if (s.backup.empty() || !s.existed || !backup_replaceable(s.backup)) return "";
    for (int i = 0; i < NAME_TRIES; i++) {
        std::string name = copy_prefix(s.backup) + random_suffix();
        if (!faulted(DosStep::link) && link(s.host.c_str(), name.c_str()) == 0) return name;
        if (errno == EEXIST) continue;
        // File systems without hard links (or another one for the backup).
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOTSUP || errno == EMLINK ||
            errno == ENOSYS || errno == EXDEV)
            return copy_file(s, &name) ? name : "";
        return "";
    }
    return "";
}

int fail_with_errno() {
    int err = dos_error_from_errno(errno);
    return err ? err : DOSERR_GENERAL_FAILURE;
}

}  // namespace

DosSave::~DosSave() { dos_save_abort(this); }

namespace {

// The part of beginning a save that works on the host path.
int begin_host(DosSave* s) {
    struct stat st;
    if (stat(s->host.c_str(), &st) == 0) {
        s->old_attr = s->dos_attrs ? attr_read(s->host, st) : 0;
        // DOS keeps a read-only file, and under file sharing one that is open.
        if (!S_ISREG(st.st_mode) || (s->old_attr & DOSATTR_READONLY) || share_in_use(s->host))
            return DOSERR_ACCESS_DENIED;
        s->existed = true;
        s->old_mode = st.st_mode & 07777;
        s->old_gid = st.st_gid;
    } else if (errno != ENOENT) {
        return fail_with_errno();
    }
    s->fd = create_copy(s->host, *s, &s->temp);
    if (s->fd < 0) {
        s->temp.clear();
        return fail_with_errno();
    }
    if (s->dos_attrs)
        attr_write_fd(s->fd, uint8_t((s->existed ? s->old_attr : 0) | DOSATTR_ARCHIVE));
    s->bytes.clear();
    s->pos = 0;
    cookie_io_functions_t io = {contents_read, contents_write, contents_seek, contents_close};
    s->f = fopencookie(s, "w+b", io);
    if (!s->f) {
        dos_save_abort(s);
        return DOSERR_NO_MEMORY;
    }
    return DOS_OK;
}

// The copy takes its name; with keep_existing only where nothing is.
bool put_in_place(const DosSave& s) {
    if (faulted(DosStep::rename)) return false;
    if (!s.keep_existing) return rename(s.temp.c_str(), s.host.c_str()) == 0;
    if (renameat2(AT_FDCWD, s.temp.c_str(), AT_FDCWD, s.host.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a link cannot replace either.
    if (link(s.temp.c_str(), s.host.c_str()) != 0) return false;
    unlink(s.temp.c_str());
    return true;
}

}  // namespace

int dos_save_begin(const char* path, const char* backup, DosSave* s) {
    dos_save_abort(s);
    s->host.clear();
    s->backup.clear();
    s->existed = false;
    s->keep_existing = false;
    s->dos_attrs = true;
    if (!dos_device_name(path).empty() || (backup && !dos_device_name(backup).empty()))
        return DOSERR_ACCESS_DENIED;
    int err = dos_host_path(path, true, &s->host);
    if (!err && backup) err = dos_host_path(backup, true, &s->backup);
    if (err == DOSERR_FILE_NOT_FOUND) err = DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    return begin_host(s);
}

int dos_save_new(const std::string& host_path, bool replace, DosSave* s) {
    dos_save_abort(s);
    s->host = host_path;
    s->backup.clear();
    s->existed = false;
    s->keep_existing = !replace;
    s->dos_attrs = false;
    struct stat st;
    if (!replace && lstat(host_path.c_str(), &st) == 0) return DOSERR_FILE_EXISTS;
    return begin_host(s);
}

int dos_save_commit(DosSave* s) {
    s->placed = false;
    if (!s->f) return DOSERR_INVALID_HANDLE;
    FILE* f = s->f;
    s->f = nullptr;
    // Everything the stream holds into memory, then to the copy at once.
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    std::fclose(f);
    if (!ok) errno = ENOMEM;
    ok = ok && write_copy(s);
    std::string().swap(s->bytes);
    if (!ok) {
        int err = fail_with_errno();
        dos_save_abort(s);
        return err;
    }
    std::string pending = prepare_backup(*s);
    if (!put_in_place(*s)) {
        int err = fail_with_errno();
        if (!pending.empty()) unlink(pending.c_str());
        dos_save_abort(s);
        return err;
    }
    s->temp.clear();
    s->placed = true;
    if (!pending.empty() &&
        (faulted(DosStep::rename) || rename(pending.c_str(), s->backup.c_str()) != 0)) {
        unlink(pending.c_str());
        pending.clear();
    }
    bool synced = sync_dir(dir_of(s->host));
    if (synced && !pending.empty() && dir_of(s->backup) != dir_of(s->host))
        synced = sync_dir(dir_of(s->backup));
    return synced ? DOS_OK : fail_with_errno();
}

void dos_save_abort(DosSave* s) {
    if (s->f) {
        std::fclose(s->f);
        s->f = nullptr;
    }
    if (s->fd >= 0) {
        close(s->fd);
        s->fd = -1;
    }
    std::string().swap(s->bytes);
    if (!s->temp.empty()) {
        unlink(s->temp.c_str());
        s->temp.clear();
    }
}

int dos_save_leftovers(const char* path) {
    std::string host;
    int err = dos_host_path(path, true, &host);
    if (err == DOSERR_FILE_NOT_FOUND) err = DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    std::string dir = dir_of(host), base = base_of(host);
    DIR* d = opendir(dir.c_str());
    if (!d) return fail_with_errno();
    while (struct dirent* e = readdir(d)) {
        if (!is_copy_name(e->d_name, base)) continue;
        std::string name = (dir == "/" ? "" : dir) + "/" + e->d_name;
        struct stat st;
        if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(name.c_str());
    }
    closedir(d);
    return DOS_OK;
}
