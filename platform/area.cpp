// The logon area as a shared file.  kwell creates it in a private folder
// and maps it; every program it starts maps the same file (KWELL_AREA), so
// a command line one program writes is what the loader reads after it ends.
// The first 2048 bytes of the file are the logon area itself, byte for
// byte; after them come a mark and the settings the loader read and checked
// from kwell.ini, which the programs take from the same mapping.
//
// The folder is named kwell-PID-XXXXXX after the loader that made it, and
// the loader holds a lock on the area file for as long as it runs.  A
// folder left by a loader that was killed is removed by the next loader
// that starts, and only when everything says it is such a folder: the name,
// a real directory of this user with mode 0700, no process of that number,
// no lock on the area file, and nothing inside but the files a session
// makes.  Anything else is left alone.
#include "platform/area.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// What marks the loader's settings after the area, and the most it puts there.
constexpr char SETTINGS_MARK[8] = {'K', 'W', 'S', 'E', 'T', 'S', '\r', '\n'};
constexpr long SETTINGS_MAX = 1 << 20;

// What the programs see as the area's segment word: any non-zero value
// would do, since they reach the bytes through the mapping.
constexpr uint16_t AREA_SEGMENT = 0x9000;
constexpr const char* AREA_FILE = "AREA";
constexpr const char* FOLDER_PREFIX = "kwell-";
// Every file a session may leave in its folder.
const char* const SESSION_FILES[] = {AREA_FILE, AREA_KEYS_FILE};

struct AreaState {
    AreaLink link{0, 0, nullptr};
    bool attached = false;  // area_attach has decided once for this process
    bool mapped = false;    // link.base is a mapping of the area file
    size_t mapped_size = 0; // the area and the settings after it
    std::string memory_settings;  // the settings a test attached with its memory
    int lock_fd = -1;       // the loader's open area file, locked while it runs
};
AreaState area_state;

bool session_file(const char* name) {
    for (const char* f : SESSION_FILES)
        if (!std::strcmp(name, f)) return true;
    return false;
}

// "kwell-PID-XXXXXX": the loader's process number, 0 when the name is not
// of that form.
pid_t folder_pid(const char* name) {
    size_t n = std::strlen(FOLDER_PREFIX);
    if (std::strncmp(name, FOLDER_PREFIX, n) != 0) return 0;
    const char* p = name + n;
    long pid = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && pid < 0x7FFFFFFF) pid = pid * 10 + (*p++ - '0');
    if (p == digits || *p != '-' || std::strlen(p + 1) != 6) return 0;
    return (pid_t)pid;
}

bool ours(const struct stat& st, mode_t type) {
    return (st.st_mode & S_IFMT) == type && st.st_uid == geteuid();
}

// Remove a folder a dead loader left in `root` (see the top of the file);
// nothing when it is not certainly one.
void remove_if_left(int root, const char* name) {
    pid_t pid = folder_pid(name);
    struct stat st;
    if (pid <= 0 || fstatat(root, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !ours(st, S_IFDIR) ||
        (st.st_mode & 07777) != 0700)
        return;
    if (kill(pid, 0) == 0 || errno != ESRCH) return;   // that process is there
    int dir = openat(root, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    struct stat dst;
    std::vector<std::string> files;
    bool clean = fstat(dir, &dst) == 0 && dst.st_dev == st.st_dev && dst.st_ino == st.st_ino;
    int lister = clean ? dup(dir) : -1;
    if (DIR* d = lister >= 0 ? fdopendir(lister) : nullptr) {
        while (struct dirent* e = readdir(d)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            struct stat fst;
            if (!session_file(e->d_name) ||
                fstatat(dir, e->d_name, &fst, AT_SYMLINK_NOFOLLOW) != 0 || !ours(fst, S_IFREG))
                clean = false;
            files.push_back(e->d_name);
        }
        closedir(d);
    } else {
        if (lister >= 0) close(lister);
        clean = false;
    }
    // A loader that runs (under another process number's view of the
    // system, say) holds the lock: the folder is its own.
    int area = clean ? openat(dir, AREA_FILE, O_RDWR | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (area >= 0 && flock(area, LOCK_EX | LOCK_NB) != 0) clean = false;
    if (clean) {
        for (const std::string& f : files) unlinkat(dir, f.c_str(), 0);
        unlinkat(root, name, AT_REMOVEDIR);
    }
    if (area >= 0) close(area);
    close(dir);
}

void remove_left_folders(const std::string& root) {
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::vector<std::string> names;
    int lister = dup(fd);
    if (DIR* d = lister >= 0 ? fdopendir(lister) : nullptr) {
        while (struct dirent* e = readdir(d))
            if (folder_pid(e->d_name) > 0) names.push_back(e->d_name);
        closedir(d);
    } else if (lister >= 0) {
        close(lister);
    }
    for (const std::string& n : names) remove_if_left(fd, n.c_str());
    close(fd);
}


void unmap_attached() {
    if (area_state.mapped) munmap(area_state.link.base, area_state.mapped_size);
    area_state.mapped = false;
}

// "PATH" or "PATH@N": the file and the offset word it stands for.
bool split_env(const std::string& env, std::string* path, uint16_t* offset) {
    *path = env;
    *offset = 0;
    size_t at = env.rfind('@');
    if (at == std::string::npos || at + 1 == env.size()) return true;
    long n = 0;
    for (size_t i = at + 1; i < env.size(); i++) {
        if (env[i] < '0' || env[i] > '9' || n > 0xFFFF) return true;  // "@" is part of the name
        n = n * 10 + (env[i] - '0');
    }
    if (n > 0xFFFF) return false;
    *path = env.substr(0, at);
    *offset = (uint16_t)n;
    return true;
}

uint8_t* map_file(int fd, size_t size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : (uint8_t*)p;
}

}  // namespace

const AreaLink& area_attach() {
    if (area_state.attached) return area_state.link;
    area_state.attached = true;
    const char* env = std::getenv("KWELL_AREA");
    std::string path;
    uint16_t offset;
    if (!env || !*env || !split_env(env, &path, &offset)) return area_state.link;
    // Only an area file of this user, of the full size, with the loader's
    // settings after the area, is taken: anything else leaves the program
    // without an area, and it says so.
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return area_state.link;
    struct stat st;
    uint8_t* base = nullptr;
    size_t size = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        st.st_size > AREA_SIZE + (long)sizeof SETTINGS_MARK &&
        st.st_size <= AREA_SIZE + SETTINGS_MAX) {
        size = (size_t)st.st_size;
        base = map_file(fd, size);
    }
    close(fd);
    if (base && std::memcmp(base + AREA_SIZE, SETTINGS_MARK, sizeof SETTINGS_MARK) != 0) {
        munmap(base, size);
        base = nullptr;
    }
    if (!base) return area_state.link;
    area_state.link = {AREA_SEGMENT, offset, base};
    area_state.mapped = true;
    area_state.mapped_size = size;
    return area_state.link;
}

void area_attach_memory(uint8_t* base, uint16_t offset, const std::string& settings) {
    unmap_attached();
    area_state.attached = true;
    area_state.link = {base ? AREA_SEGMENT : (uint16_t)0, offset, base};
    area_state.memory_settings = base ? settings : "";
}

int area_put_settings(const std::string& settings) {
    int fd = area_state.lock_fd;
    if (fd < 0 || (long)settings.size() > SETTINGS_MAX - (long)sizeof SETTINGS_MARK) return 1;
    std::string bytes(SETTINGS_MARK, sizeof SETTINGS_MARK);
    bytes += settings;
    return pwrite(fd, bytes.data(), bytes.size(), AREA_SIZE) == (ssize_t)bytes.size() ? 0 : 1;
}

std::string area_settings() {
    const AreaLink& link = area_attach();
    if (!area_state.mapped) return link.base ? area_state.memory_settings : "";
    const char* from = (const char*)link.base + AREA_SIZE + sizeof SETTINGS_MARK;
    return std::string(from, area_state.mapped_size - AREA_SIZE - sizeof SETTINGS_MARK);
}

std::string area_create(uint8_t** base) {
    *base = nullptr;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    std::string root = "/tmp";
    if (xdg && xdg[0] == '/' && stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) &&
        access(xdg, W_OK | X_OK) == 0)
        root = xdg;
    remove_left_folders(root);
    std::string dir = root + "/" + FOLDER_PREFIX + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(dir.data())) return "";
    chmod(dir.c_str(), 0700);
    std::string file = dir + "/" + AREA_FILE;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    uint8_t* mapped = nullptr;
    // A new file is all zero bytes: no command lines, no marker yet.
    if (fd >= 0 && fchmod(fd, 0600) == 0 && ftruncate(fd, AREA_SIZE) == 0 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
        mapped = map_file(fd, AREA_SIZE);
    if (!mapped) {
        if (fd >= 0) close(fd);
        unlink(file.c_str());
        rmdir(dir.c_str());
        return "";
    }
    area_state.lock_fd = fd;
    *base = mapped;
    return file;
}

void area_remove(const std::string& path, uint8_t* base) {
    if (base) munmap(base, AREA_SIZE);
    if (path.empty()) return;
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    for (const char* f : SESSION_FILES) unlink((dir + "/" + f).c_str());
    if (slash != std::string::npos && slash > 0) rmdir(dir.c_str());
    if (area_state.lock_fd >= 0) close(area_state.lock_fd);
    area_state.lock_fd = -1;
}

std::string area_side_file(const char* name) {
    const char* env = std::getenv("KWELL_AREA");
    std::string path;
    uint16_t ignored;
    if (!env || !*env || !split_env(env, &path, &ignored)) return "";
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1) + name;
}

std::string area_env_value(uint16_t offset) {
    const char* env = std::getenv("KWELL_AREA");
    std::string path;
    uint16_t ignored;
    if (!env || !*env || !split_env(env, &path, &ignored)) return "";
    return offset ? path + "@" + std::to_string(offset) : path;
}

void area_note_cwd(const std::string& dos_path) {
    const AreaLink& link = area_attach();
    if (!area_state.mapped || !link.base || dos_path.size() >= (size_t)AREA_CWD_SIZE) return;
    std::memset(link.base + AREA_CWD, 0, AREA_CWD_SIZE);
    std::memcpy(link.base + AREA_CWD, dos_path.data(), dos_path.size());
}

std::string area_cwd(const uint8_t* base) {
    const char* p = (const char*)base + AREA_CWD;
    return std::string(p, strnlen(p, AREA_CWD_SIZE - 1));
}

bool area_mark_chain(const std::string& carried) {
    const AreaLink& link = area_attach();
    // The carried line is kept as the command-line buffers keep theirs.
    constexpr size_t CARRIED_MAX = 124;
    if (!link.base || carried.size() > CARRIED_MAX) return false;
    std::memset(link.base + AREA_CHAIN, 0, AREA_CWD - AREA_CHAIN);
    std::memcpy(link.base + AREA_CHAIN_CARRIED, carried.data(), carried.size());
    link.base[AREA_CHAIN] = AREA_CHAIN_MARK;
    return true;
}

bool area_take_chain(uint8_t* base, std::string* carried) {
    bool asked = base[AREA_CHAIN] == AREA_CHAIN_MARK;
    const char* p = (const char*)base + AREA_CHAIN_CARRIED;
    *carried = asked ? std::string(p, strnlen(p, AREA_CWD - AREA_CHAIN_CARRIED - 1)) : "";
    std::memset(base + AREA_CHAIN, 0, AREA_CWD - AREA_CHAIN);
    return asked;
}
