// The scenario harness (see harness.h): installations in temporary
// folders, whole kwell runs as child processes with a clean environment,
// and the screen log and area dump read back for the tests.
#include "tests/scenario/harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "lib/block.h"
#include "platform/area.h"

namespace fs = std::filesystem;
// Installs kwell into a temporary folder, starts programs there as child processes, and turns the
// files they leave into a RunResult. Install::run is start followed by wait: start writes the key
// script, builds the environment and forks; wait polls the child, kills it at the deadline, then
// reads its output, screen log and area dump. The two halves share only the Running record with
// the pid and file names, so a test can signal the child in between. The DOS file helpers all go
// through host, and the ini helpers rewrite kwell.ini whole, so changes to either belong before
// the run that needs them.
extern char** environ;

namespace {

// A file that cannot be opened gives an empty string rather than an error, so wait treats a log or
// dump that was never written like an empty one.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// child started next can open it.
void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string lower(std::string s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// The carriage return counts as blank, so ini lines with DOS line ends compare like others: "  a =
// 1\r" has its first kept character at 2 and its last at 6, which gives the 5 characters "a = 1".
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// A command that fills its field may have no terminating zero, so the length is capped at
// AREA_CMD_SIZE. The caller must have checked that the area has its full size.
std::string area_text(const std::vector<uint8_t>& area, int offset) {
    const char* p = (const char*)area.data() + offset;
    return std::string(p, strnlen(p, AREA_CMD_SIZE));
}

// The screen log: "----- screen 7 (forment) cursor 12,40 -----" (with
// " hidden" after the position when the cursor is off), then 25 rows.
constexpr const char* SEPARATOR = "----- screen ";
constexpr int SCREEN_ROWS = 25;

bool separator(const std::string& line, Screen* s) {
    if (line.rfind(SEPARATOR, 0) != 0 || line.size() < 6 ||
        line.compare(line.size() - 6, 6, " -----") != 0)
        return false;
    // The width 63 in the scan leaves room for the terminating zero. Fields the scan does not
    // reach keep their Screen defaults, such as -1 for the cursor.
    char program[64] = "";
    std::sscanf(line.c_str(), "----- screen %d (%63[^)]) cursor %d,%d", &s->number, program,
                &s->cursor_row, &s->cursor_col);
    s->program = program;
    s->cursor_hidden = line.find(" hidden -----") != std::string::npos;
    return true;
}

// Pads a short screen with empty rows, so row(0) to row(24) always exist. Call it once per screen,
// since it appends to text.
void finish(Screen* s) {
    s->rows.resize(SCREEN_ROWS);
    for (const std::string& r : s->rows) s->text += r + "\n";
}

// A screen is complete only when the next separator or the end of the log is met, hence the second
// finish after the loop. Lines before the first separator and rows past the 25th are dropped.
std::vector<Screen> split_screens(const std::string& log) {
    std::vector<Screen> screens;
    std::istringstream in(log);
    std::string line;
    Screen s;
    bool open = false;
    while (std::getline(in, line)) {
        Screen next;
        if (separator(line, &next)) {
            if (open) {
                finish(&s);
                screens.push_back(s);
            }
            // Assigning the fresh screen also clears the rows and text of the one just stored.
            s = next;
            open = true;
        } else if (open && (int)s.rows.size() < SCREEN_ROWS) {
            s.rows.push_back(line);
        }
    }
    if (open) {
        finish(&s);
        screens.push_back(s);
    }
    return screens;
}

}  // namespace

std::string read_host(const fs::path& p) {
    return slurp(p);
}

std::string kw_binary(const std::string& name) {
    bool test_program = name == "areatool" || name == "comps_standin";
    return std::string(KW_BINARY_DIR) + (test_program ? "/tests/" : "/bin/") + name;
}

bool RunResult::screen_has(const std::string& text) const {
    for (const Screen& s : screens)
        if (s.has(text)) return true;
    return false;
}

// The pointer leads into this result's own screens, so it is valid only while the RunResult lives
// and its list is unchanged.
const Screen* RunResult::first_with(const std::string& program, const std::string& text) const {
    for (const Screen& s : screens)
        if (s.program == program && s.has(text)) return &s;
    return nullptr;
}

bool RunResult::last_screen_has(const std::string& text) const {
    return last_screen().has(text);
}

const Screen& RunResult::last_screen() const {
    // With no screens logged, callers get a shared blank screen of 25 rows, so row() still works
    // and the expectation fails instead of throwing.
    static const Screen none = [] {
        Screen s;
        finish(&s);
        return s;
    }();
    return screens.empty() ? none : screens.back();
}

Install::Install(Desk desk) {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kwscen-XXXXXX";
    if (!mkdtemp(tmpl)) {
        ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        return;
    }
    root_ = tmpl;
    // These folders must exist before the first run: the child changes into dir() and gets
    // runtime_dir() as its XDG_RUNTIME_DIR.
    fs::create_directories(dir());
    fs::create_directories(runtime_dir());
    fs::create_directories(scratch());
    RunOptions init;
    init.dump_area = false;
    RunResult r = run({"--init", dir().string()}, "", init);
    if (r.exit_code != 0) ADD_FAILURE() << "kwell --init failed: " << r.err;
    register_program("AREATOOL", kw_binary("areatool"));
    if (desk == Desk::absent)
        for (const char* selector : {"PICKR.EXE", "onseta.exe"}) remove_ini("programs", selector);
}

// root_ is empty when mkdtemp failed, and then nothing is removed. The error code form keeps a
// failed removal from throwing out of the destructor.
Install::~Install() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
}

std::vector<std::string> Install::runtime_entries() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(runtime_dir(), ec))
        names.push_back(e.path().filename());
    return names;
}

// Walks the path one component at a time from drive_c. "c:/data/new.704" becomes "\data\new.704";
// an existing DATA is matched by "data", and a missing file ends as NEW.704. The drive letter is
// dropped without being looked at.
fs::path Install::host(const std::string& dos) const {
    std::string path = dos;
    for (char& c : path)
        if (c == '/') c = '\\';
    if (path.size() >= 2 && path[1] == ':') path = path.substr(2);
    fs::path p = dir() / "drive_c";
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '\\')) {
        // A leading or doubled backslash yields an empty part, which is why rooted and unrooted
        // paths lead to the same place.
        if (part.empty()) continue;
        // An existing entry of any case, else the name as DOS would make it.
        fs::path found;
        std::error_code ec;
        // A folder that does not exist yet lists nothing, so all components below it take their
        // upper-case names.
        for (const auto& e : fs::directory_iterator(p, ec))
            if (strcasecmp(e.path().filename().c_str(), part.c_str()) == 0) found = e.path();
        if (found.empty()) {
            std::string up = part;
            for (char& c : up) c = (char)std::toupper((unsigned char)c);
            found = p / up;
        }
        p = found;
    }
    return p;
}

bool Install::exists(const std::string& dos) const {
    return fs::exists(host(dos));
}
std::string Install::read(const std::string& dos) const {
    return slurp(host(dos));
}

void Install::write(const std::string& dos, const std::string& bytes) const {
    fs::path p = host(dos);
    fs::create_directories(p.parent_path());
    spit(p, bytes);
}

void Install::remove(const std::string& dos) const {
    fs::remove(host(dos));
}

void Install::drop_pdf_printers() const {
    std::string pcd = read("C:\\PAK\\VESK.PCD");
    const std::string pdf = "N 4 3 0 1\nN 4 3 1 1\n";
    size_t at = pcd.find(pdf);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no PDF printers in VESK.PCD";
        return;
    }
    pcd.erase(at, pdf.size());
    // Five N lines in all: the list ends at a location of 0.
    at = pcd.find("\n*\n", at);
    // Two zero lines replace the two removed, which keeps the count of N lines. Inserting at at +
    // 1 puts them after the line end and before the "*".
    pcd.insert(at + 1, "N 0 0 0 0\nN 0 0 0 0\n");
    write("C:\\PAK\\VESK.PCD", pcd);
}

// Section and key are compared without case, and only the first matching entry is replaced. The
// scan must cover the section before anything is added, so the position of its header is
// remembered.
void Install::set_ini(const std::string& section, const std::string& key,
                      const std::string& value) const {
    std::istringstream in(slurp(ini()));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::string header = "[" + lower(section) + "]";
    std::string entry = key + " = " + value;
    bool in_section = false, replaced = false;
    size_t header_at = std::string::npos;
    for (size_t i = 0; i < lines.size() && !replaced; i++) {
        std::string t = trim(lines[i]);
        if (!t.empty() && t[0] == '[') {
            in_section = lower(t) == header;
            if (in_section) header_at = i;
            continue;
        }
        size_t eq = t.find('=');
        // Commented-out entries are passed over, so setting a key never overwrites a comment that
        // mentions it.
        if (in_section && eq != std::string::npos && t[0] != ';' && t[0] != '#' &&
            lower(trim(t.substr(0, eq))) == lower(key)) {
            lines[i] = entry;
            replaced = true;
        }
    }
    if (!replaced && header_at == std::string::npos) {
        lines.push_back("");
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    } else if (!replaced) {
        lines.insert(lines.begin() + header_at + 1, entry);
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    spit(ini(), text);
}

// Unlike set_ini, this drops every matching entry in the section. Other lines are written back
// untrimmed.
void Install::remove_ini(const std::string& section, const std::string& key) const {
    std::istringstream in(slurp(ini()));
    std::string text, header = "[" + lower(section) + "]";
    bool in_section = false;
    for (std::string l; std::getline(in, l);) {
        std::string t = trim(l);
        if (!t.empty() && t[0] == '[') in_section = lower(t) == header;
        size_t eq = t.find('=');
        if (in_section && eq != std::string::npos && lower(trim(t.substr(0, eq))) == lower(key))
            continue;
        text += l + "\n";
    }
    spit(ini(), text);
}

Running Install::start(const std::vector<std::string>& args, const std::string& keys,
                       const RunOptions& opt) const {
    // Numbers the files of each run, so a later run in the same installation does not overwrite
    // earlier output. The --init run of the constructor takes run1.
    int n = ++runs_;
    std::string stem = (root_ / ("run" + std::to_string(n))).string();
    Running r;
    r.out_file = stem + ".out";
    r.err_file = stem + ".err";
    r.dump_file = opt.dump_area ? stem + ".area" : "";
    r.log_file = stem + ".screens";
    std::string keys_file = stem + ".keys";
    spit(keys_file, keys);

    // A clean environment: nothing of an outer kwell session leaks in, and
    // a variable the test sets (PATH) replaces the outer one.
    auto set_by_test = [&](const char* e) {
        // The comparison includes the equals sign: for "PATH=/x" it covers the 5 characters
        // "PATH=", so PATHEXT is left alone.
        for (const std::string& t : opt.env)
            if (std::strncmp(e, t.c_str(), t.find('=') + 1) == 0) return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
        if (std::strncmp(*e, "KWELL_", 6) != 0 && std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 &&
            std::strncmp(*e, "COMSPEC=", 8) != 0 && !set_by_test(*e))
            env.push_back(*e);
    env.push_back("KWELL_SCREEN=headless");
    env.push_back("KWELL_KEYS=" + keys_file);
    env.push_back("KWELL_SCREEN_LOG=" + r.log_file);
    env.push_back("XDG_RUNTIME_DIR=" + runtime_dir().string());
    if (opt.dump_area) env.push_back("KWELL_AREA_DUMP=" + r.dump_file);
    env.insert(env.end(), opt.env.begin(), opt.env.end());

    std::vector<std::string> argv{opt.program.empty() ? kw_binary("kwell") : opt.program};
    argv.insert(argv.end(), args.begin(), args.end());
    // execve wants arrays of pointers ended by null. They point into argv and env, so neither
    // vector may change from here on.
    std::vector<char*> cargv, cenv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (std::string& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    std::string cwd = dir().string();
    r.pid = fork();
    if (r.pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(r.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(r.err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child leaves through _exit, so it does not run the test program's exit handlers or
        // flush its copied buffers. Status 126 means the setup failed, 127 that the program could
        // not be executed.
        if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // No controlling terminal: kwell and the programs never wait on one.
        setsid();
        execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    return r;
}

RunResult Install::wait(const Running& run, int timeout_s) const {
    RunResult r;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    // waitpid gives 0 while the child is still running. The pid test matters because a pid of -1
    // would make waitpid look at any child.
    while (run.pid > 0 && waitpid(run.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(run.pid, SIGKILL);
            // Collects the killed child, so no zombie is left and status holds the signal:
            // term_signal becomes SIGKILL and exit_code stays -1.
            waitpid(run.pid, &status, 0);
            r.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.term_signal = WTERMSIG(status);
    // The files are read only after the child has ended, when it can add nothing more to them.
    r.out = slurp(run.out_file);
    r.err = slurp(run.err_file);
    r.screens = split_screens(slurp(run.log_file));
    if (!run.dump_file.empty()) {
        std::string dump = slurp(run.dump_file);
        r.area.assign(dump.begin(), dump.end());
    }
    // The fields are taken only from a dump of exactly AREA_SIZE bytes; otherwise the commands
    // stay empty and marker and family stay 0.
    if (r.area.size() == AREA_SIZE) {
        r.next_cmd = area_text(r.area, AREA_NEXT_CMD);
        r.return_cmd = area_text(r.area, AREA_RETURN_CMD);
        r.marker = r.area[AREA_MARKER];
        r.family = r.area[AREA_FAMILY];
    }
    return r;
}

RunResult Install::run(const std::vector<std::string>& args, const std::string& keys,
                       const RunOptions& opt) const {
    // The limit comes from the options here; a test calling wait itself must pass its own or gets
    // the default of 60 seconds.
    return wait(start(args, keys, opt), opt.timeout_s);
}
