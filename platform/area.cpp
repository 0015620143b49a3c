// The logon area as a shared file.  kwell creates it in a private folder
// and maps it; every program it starts maps the same file (KWELL_AREA), so
// a command line one program writes is what the loader reads after it ends.
// The bytes of the file are the logon area itself, byte for byte.
#include "platform/area.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// What the programs see as the area's segment word: any non-zero value
// would do, since they reach the bytes through the mapping.
constexpr uint16_t AREA_SEGMENT = 0x9000;
constexpr const char* AREA_FILE = "AREA";

struct AreaState {
    AreaLink link{0, 0, nullptr};
    bool attached = false;  // area_attach has decided once for this process
    bool mapped = false;    // link.base is a mapping of the area file
};
AreaState area_state;

void unmap_attached() {
    if (area_state.mapped) munmap(area_state.link.base, AREA_SIZE);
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

uint8_t* map_file(int fd) {
    void* p = mmap(nullptr, AREA_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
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
    // Only an area file of this user, of the full size, is taken: anything
    // else leaves the program without an area, and it says so.
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return area_state.link;
    struct stat st;
    uint8_t* base = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        st.st_size >= AREA_SIZE)
        base = map_file(fd);
    close(fd);
    if (!base) return area_state.link;
    area_state.link = {AREA_SEGMENT, offset, base};
    area_state.mapped = true;
    return area_state.link;
}

void area_attach_memory(uint8_t* base, uint16_t offset) {
    unmap_attached();
    area_state.attached = true;
    area_state.link = {base ? AREA_SEGMENT : (uint16_t)0, offset, base};
}

std::string area_create(uint8_t** base) {
    *base = nullptr;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    std::string root = "/tmp";
    if (xdg && xdg[0] == '/' && stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) &&
        access(xdg, W_OK | X_OK) == 0)
        root = xdg;
    std::string dir = root + "/kwell-XXXXXX";
    if (!mkdtemp(dir.data())) return "";
    chmod(dir.c_str(), 0700);
    std::string file = dir + "/" + AREA_FILE;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    uint8_t* mapped = nullptr;
    if (fd >= 0) {
        // A new file is all zero bytes: no command lines, no marker yet.
        if (fchmod(fd, 0600) == 0 && ftruncate(fd, AREA_SIZE) == 0) mapped = map_file(fd);
        close(fd);
    }
    if (!mapped) {
        unlink(file.c_str());
        rmdir(dir.c_str());
        return "";
    }
    *base = mapped;
    return file;
}

void area_remove(const std::string& path, uint8_t* base) {
    if (base) munmap(base, AREA_SIZE);
    if (path.empty()) return;
    unlink(path.c_str());
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) rmdir(path.substr(0, slash).c_str());
}

std::string area_env_value(uint16_t offset) {
    const char* env = std::getenv("KWELL_AREA");
    std::string path;
    uint16_t ignored;
    if (!env || !*env || !split_env(env, &path, &ignored)) return "";
    return offset ? path + "@" + std::to_string(offset) : path;
}
