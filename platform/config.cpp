// The platform's sections of kwell.ini: [drives], [dos], [devices],
// [programs] and [start].  kwell reads them to check the file before it
// starts anything; every program it starts gets the checked result as
// bytes (config_encode) beside the logon area and takes them back with
// config_decode (dos_init_from_env), so all see exactly the same drives and
// programs, and the file is parsed once per session.  The other sections
// belong to the loader (kwell/settings.cpp).
#include "platform/config.h"

#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/devices.h"
#include "platform/ini.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t COMMAND_MAX = 124;  // what the logon area's command buffers hold
constexpr long ESCDELAY_MAX = 2000;

bool is(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

std::string upper(std::string s) {
    for (char& c : s) c = (char)std::toupper((unsigned char)c);
    return s;
}

// Characters DOS accepts in file and directory names besides letters and digits.
bool dos_name_char(char c) {
    return std::isalnum((unsigned char)c) || std::strchr("$%'-_@~`!(){}^#&", c) != nullptr;
}

// A program name as DOS knows it: 1-8 characters, optionally "." and 1-3 more.
bool dos_program_name(const std::string& name) {
    size_t dot = name.find('.');
    std::string stem = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    for (char c : stem + ext)
        if (!dos_name_char(c)) return false;
    return true;
}

// The folder of the running program: kwell, forment and formprt are
// installed side by side, so a bare program name is looked for there.
std::string exe_dir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::string host_path(const std::string& base, const std::string& value) {
    fs::path p(value);
    if (p.is_relative()) p = fs::path(base) / p;
    return p.lexically_normal().string();
}

struct Loader {
    const IniFile& ini;
    PlatformConfig* cfg;
    std::string* error;
    const IniEntry* cwd_entry = nullptr;
    std::string beside = "";  // the running program's folder, once a bare name needs it

    int bad(const IniEntry& e, const std::string& message) {
        *error = ini_error(ini, e, message);
        return 1;
    }

    int drive(const IniEntry& e) {
        if (e.key.size() != 1 || !std::isalpha((unsigned char)e.key[0]))
            return bad(e, "a drive is one letter, A to Z");
        if (e.value.empty()) return bad(e, "the host folder of the drive is missing");
        std::string folder = host_path(cfg->base_dir, e.value);
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return bad(e, "folder " + folder + " does not exist");
        cfg->drives[(char)std::toupper((unsigned char)e.key[0])] = folder;
        return 0;
    }

    int dos(const IniEntry& e) {
        if (is(e.key, "cwd")) {
            std::string path;
            if (config_dos_path(e.value, &path) || path.size() < 3 || path[1] != ':' ||
                path[2] != '\\')
                return bad(e, "\"" + e.value + "\" is not a full DOS directory such as C:\\FORMS");
            while (path.size() > 3 && path.back() == '\\') path.pop_back();
            if (path.size() > 66) return bad(e, "longer than 66 characters");
            cfg->cwd = path;
            cwd_entry = &e;
        } else if (is(e.key, "video")) {
            if (is(e.value, "mono"))
                cfg->mono = true;
            else if (is(e.value, "colour") || is(e.value, "color"))
                cfg->mono = false;
            else
                return bad(e, "\"" + e.value + "\" is neither colour nor mono");
        } else if (is(e.key, "escdelay")) {
            long ms;
            if (ini_number(e.value, &ms) || ms > ESCDELAY_MAX)
                return bad(e, "\"" + e.value + "\" is not a delay of 0 to 2000 ms");
            cfg->escdelay = (int)ms;
        } else {
            return bad(e, "unknown key (cwd, video and escdelay are known)");
        }
        return 0;
    }

    int device(const IniEntry& e) {
        std::string name = upper(e.key);
        if (is(e.key, "paper")) {
            if (is(e.value, "letter") || is(e.value, "a4")) {
                cfg->a4 = is(e.value, "a4");
                return 0;
            }
            return bad(e, "\"" + e.value + "\" is neither letter nor a4");
        }
        if (dev_routable(name) && name.find(':') == std::string::npos && name.find('.') == std::string::npos) {
            // "pdf" alone would be taken for a file of that name.
            size_t word = e.value.find_first_not_of(" \t");
            if (word != std::string::npos && is(e.value.substr(word), "pdf"))
                return bad(e, "pdf needs the folder the PDF files go to (pdf C:\\PRINTOUT\\)");
            cfg->devices[name] = e.value;
            return 0;
        }
        return bad(e, "unknown device (PRN, LPT1-LPT3, COM1, COM2 and AUX can be routed; "
                      "paper is the PDF device's paper)");
    }

    int program(const IniEntry& e) {
        if (!dos_program_name(e.key)) return bad(e, "not a DOS program name such as GRIDEX.EXE");
        if (e.value.empty()) return bad(e, "the host program is missing");
        // A bare name lies beside the loader; one with a folder is taken from
        // the installation's folder, as the drives are.
        if (e.value.find('/') == std::string::npos && beside.empty()) beside = exe_dir();
        std::string host = e.value.find('/') == std::string::npos
                               ? host_path(beside, e.value)
                               : host_path(cfg->base_dir, e.value);
        cfg->programs[upper(e.key)] = host;
        return 0;
    }

    int start(const IniEntry& e) {
        if (!is(e.key, "command")) return bad(e, "unknown key (command is known)");
        if (e.value.empty()) return bad(e, "the command line is empty");
        if (e.value.size() > COMMAND_MAX) return bad(e, "longer than 124 characters");
        cfg->start = e.value;
        return 0;
    }

    int load() {
        // The reader of each section, looked up once per run of its entries.
        using Reader = int (Loader::*)(const IniEntry&);
        constexpr struct {
            const char* name;
            Reader read;
        } SECTIONS[] = {{"drives", &Loader::drive},     {"dos", &Loader::dos},
                        {"devices", &Loader::device},   {"programs", &Loader::program},
                        {"start", &Loader::start}};
        const std::string* last = nullptr;
        Reader read = nullptr;
        for (const IniEntry& e : ini.entries) {
            if (!last || *last != e.section) {
                read = nullptr;
                for (const auto& s : SECTIONS)
                    if (is(e.section, s.name)) read = s.read;
            }
            last = &e.section;
            if (read)
                if (int r = (this->*read)(e)) return r;
        }
        // The start directory must lie on a mapped drive.
        if (!cfg->drives.count(cfg->cwd[0])) {
            std::string msg = "drive " + cfg->cwd.substr(0, 2) + " of the start directory " +
                              cfg->cwd + " is not mapped in [drives]";
            if (cwd_entry) return bad(*cwd_entry, msg);
            *error = ini.path + ": [dos] cwd: " + msg;
            return 1;
        }
        return 0;
    }
};

}  // namespace

int config_dos_path(const std::string& text, std::string* out) {
    std::string path;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '/') c = '\\';
        c = (char)std::toupper((unsigned char)c);
        bool drive_colon = c == ':' && i == 1 && std::isalpha((unsigned char)text[0]);
        if (!dos_name_char(c) && c != '.' && c != '\\' && !drive_colon) return 1;
        path += c;
    }
    *out = path;
    return 0;
}

int config_load(const std::string& path, IniFile* ini, PlatformConfig* out, std::string* error) {
    *out = PlatformConfig();
    std::error_code ec;
    fs::path ini_path = fs::absolute(path, ec).lexically_normal();
    out->ini_path = ini_path.string();
    out->base_dir = ini_path.parent_path().string();
    if (ini_read(out->ini_path, ini, error)) return 1;
    Loader loader{*ini, out, error};
    return loader.load();
}

// The encoding: "name", NUL, "value", NUL, for each setting; a drive, a
// device and a program are named with their letter or name after a blank
// ("drive C").  Host paths hold no NUL, so every value fits.
namespace {

constexpr const char* ENCODING = "kwell settings 1";

void put(std::string* out, const std::string& name, const std::string& value) {
    *out += name;
    *out += '\0';
    *out += value;
    *out += '\0';
}

}  // namespace

std::string config_encode(const PlatformConfig& cfg) {
    std::string out;
    put(&out, ENCODING, "");
    put(&out, "ini", cfg.ini_path);
    put(&out, "base", cfg.base_dir);
    put(&out, "cwd", cfg.cwd);
    put(&out, "mono", cfg.mono ? "1" : "0");
    put(&out, "a4", cfg.a4 ? "1" : "0");
    put(&out, "start", cfg.start);
    put(&out, "escdelay", std::to_string(cfg.escdelay));
    for (const auto& [letter, folder] : cfg.drives) put(&out, std::string("drive ") + letter, folder);
    for (const auto& [name, target] : cfg.devices) put(&out, "device " + name, target);
    for (const auto& [name, host] : cfg.programs) put(&out, "program " + name, host);
    return out;
}

int config_decode(const std::string& bytes, PlatformConfig* out) {
    PlatformConfig cfg;
    size_t at = 0;
    bool first = true;
    while (at < bytes.size()) {
        size_t name_end = bytes.find('\0', at);
        size_t value_end = name_end == std::string::npos ? name_end : bytes.find('\0', name_end + 1);
        if (value_end == std::string::npos) return 1;
        std::string name = bytes.substr(at, name_end - at);
        std::string value = bytes.substr(name_end + 1, value_end - name_end - 1);
        at = value_end + 1;
        if (first) {
            if (name != ENCODING) return 1;
            first = false;
        } else if (name == "ini") {
            cfg.ini_path = value;
        } else if (name == "base") {
            cfg.base_dir = value;
        } else if (name == "cwd") {
            cfg.cwd = value;
        } else if (name == "mono" || name == "a4") {
            (name == "mono" ? cfg.mono : cfg.a4) = value == "1";
        } else if (name == "start") {
            cfg.start = value;
        } else if (name == "escdelay") {
            long ms;
            if (ini_number(value, &ms) || ms > ESCDELAY_MAX) return 1;
            cfg.escdelay = (int)ms;
        } else if (name.rfind("drive ", 0) == 0 && name.size() == 7) {
            cfg.drives[name[6]] = value;
        } else if (name.rfind("device ", 0) == 0) {
            cfg.devices[name.substr(7)] = value;
        } else if (name.rfind("program ", 0) == 0) {
            cfg.programs[name.substr(8)] = value;
        } else {
            return 1;
        }
    }
    if (first || cfg.cwd.empty() || !cfg.drives.count(cfg.cwd[0])) return 1;
    *out = cfg;
    return 0;
}

PlatformConfig& platform_config() {
    static PlatformConfig config;
    return config;
}
