// A new installation: DIR/kwell.ini from the template and DIR/drive_c with
// its folders, filled from the payload.  The payload's top level holds
// kwell.ini and one folder per drive C folder (FORMS, DATA, ...); whatever
// the build tools add there comes along without this code knowing of it.
#include "kwell/install.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* INI_NAME = "kwell.ini";
constexpr const char* DRIVE_DIR = "drive_c";

int complain(const std::string& text) {
    std::fprintf(stderr, "kwell: %s\n", text.c_str());
    return 2;
}

// Copy a payload folder; files get ordinary permissions whatever the build
// left on them.
bool copy_tree(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fs::create_directories(to, ec);
    if (ec) return false;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path target = to / fs::relative(it->path(), from, ec);
        if (ec) return false;
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (it->is_regular_file(ec)) {
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
            if (!ec)
                fs::permissions(target,
                                fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::others_read,
                                ec);
        }
        if (ec) return false;
    }
    return !ec;
}

}  // namespace

std::string install_payload_dir() {
    // Installed, the payload is PREFIX/share/kwell beside PREFIX/bin; the
    // build tree has the same layout, and its payload is also where a kwell
    // copied out of it finds one.
    std::vector<fs::path> places;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) places.push_back(exe.parent_path().parent_path() / "share" / "kwell");
#ifdef KWELL_BUILD_PAYLOAD
    places.push_back(KWELL_BUILD_PAYLOAD);
#endif
    for (const fs::path& p : places)
        if (fs::is_regular_file(p / INI_NAME, ec)) return p.string();
    return places.empty() ? "" : places.front().string();
}

int install_make(const std::string& dir, const std::string& payload) {
    std::error_code ec;
    fs::path root(dir), share(payload);
    if (!fs::is_regular_file(share / INI_NAME, ec))
        return complain("the installation files are missing (" + (share / INI_NAME).string() +
                        " not found)");
    fs::path ini = root / INI_NAME, drive = root / DRIVE_DIR;
    if (fs::exists(ini, ec) || fs::exists(drive, ec))
        return complain(dir + " already holds an installation (" +
                        (fs::exists(ini, ec) ? ini : drive).string() +
                        " exists); nothing was changed");
    if (fs::exists(root, ec) && !fs::is_directory(root, ec))
        return complain(dir + " is not a folder");

    bool made_root = !fs::exists(root, ec);
    bool ok = fs::create_directories(root, ec) || !ec;
    ok = ok && fs::copy_file(share / INI_NAME, ini, ec);
    if (ok)
        fs::permissions(ini,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        ec);
    ok = ok && !ec && fs::create_directories(drive, ec);
    for (const char* f : INSTALL_FOLDERS) ok = ok && (fs::create_directories(drive / f, ec) || !ec);
    // Every payload folder becomes a folder of drive C.
    for (fs::directory_iterator it(share, ec), end; ok && !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) ok = copy_tree(it->path(), drive / it->path().filename(), ec);
    ok = ok && !ec;
    if (!ok) {
        std::string why = ec.message();
        std::error_code ignore;
        if (made_root) {
            fs::remove_all(root, ignore);
        } else {
            fs::remove(ini, ignore);
            fs::remove_all(drive, ignore);
        }
        std::fprintf(stderr, "kwell: cannot make the installation in %s: %s\n", dir.c_str(),
                     why.c_str());
        return 1;
    }
    std::error_code ignore;
    fs::path exe = fs::read_symlink("/proc/self/exe", ignore);
    std::printf("kwell: installation made in %s; start it with: cd %s && %s\n", dir.c_str(),
                dir.c_str(), exe.empty() ? "kwell" : exe.c_str());
    return 0;
}
