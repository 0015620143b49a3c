// DOS path confinement: whatever a DOS path says ("..", an absolute host
// path, a symbolic link that leads out, odd bytes), the host path it gives
// is inside its drive's folder, and its full DOS form has no "." or ".."
// left.  The first byte's bit 0 asks for a name to create; with bit 1 the
// input holds two paths, NUL between them: the current directory is
// changed to the first before the second is looked up.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

struct Setup {
    TempDrive drive;
    std::string root;
    Setup() {
        drive.mkdir("FORMS/SUB");
        drive.mkdir("data");
        drive.write("FORMS/FORM.HLP", "help");
        drive.write("data/Oak.704", "report");
        // Links that lead out, in, nowhere and round in a circle.
        const char* links[][2] = {{"OUT", "/"},         {"UP", ".."},
                                  {"IN", "FORMS"},      {"FORMS/BACK", "../data/Oak.704"},
                                  {"GONE", "/nonexistent/x"}, {"LOOP", "LOOP"}};
        for (const auto& l : links)
            if (symlink(l[1], drive.host(l[0]).c_str()) != 0) std::abort();
        root = fs::canonical(drive.root).string();
    }
    bool inside(const std::string& host) const {
        return host.compare(0, root.size(), root) == 0 &&
               (host.size() == root.size() || host[root.size()] == '/');
    }
    // The host path is inside the folder once every link on it is followed;
    // a name still to be created counts by the folder it goes in.
    bool confined(const std::string& host, bool for_create) const {
        char real[PATH_MAX];
        if (realpath(host.c_str(), real)) return inside(real);
        if (!for_create) return false;
        size_t slash = host.rfind('/');
        std::string name = host.substr(slash + 1);
        if (name.empty() || name == "." || name == "..") return false;
        return realpath(host.substr(0, slash).c_str(), real) && inside(real);
    }
};

bool has_dot_parts(const std::string& full) {
    size_t at = 3;   // after "C:\"
    while (at <= full.size()) {
        size_t end = full.find('\\', at);
        if (end == std::string::npos) end = full.size();
        std::string part = full.substr(at, end - at);
        if (part == "." || part == "..") return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    bool for_create = data[0] & 1;
    std::string text((const char*)data + 1, size - 1);
    std::string path = text.substr(0, text.find('\0'));
    if (data[0] & 2) {
        size_t nul = text.find('\0');
        std::string rest = nul == std::string::npos ? "" : text.substr(nul + 1);
        dos_chdir(path.c_str());
        path = rest.substr(0, rest.find('\0'));
    }
    std::string host, full;
    if (dos_host_path(path.c_str(), for_create, &host) == DOS_OK &&
        !setup.confined(host, for_create))
        std::abort();
    if (dos_full_path(path.c_str(), &full) == DOS_OK &&
        (full.compare(0, 3, "C:\\") != 0 || has_dot_parts(full)))
        std::abort();
    if (dos_chdir("C:\\") != DOS_OK) std::abort();
    return 0;
}
