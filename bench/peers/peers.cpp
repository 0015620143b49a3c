// FORMENT side by side with two editors a user may know, vim (-u NONE -N)
// and nano, doing the same work in the same 80 x 25 pseudo terminal:
//
//   typing       200 keys in a one-row field (ten times ten characters and
//                ten Backspaces) and 200 characters in a comment area, the
//                editors in an empty file; the output bytes per key, and
//                with --callgrind the instructions per key (the 200-key run
//                less the 0-key run) and for start and quit (the 0-key run)
//   first screen a new report against an empty file, and SAMPLE's first
//                page against a file holding the same page text (FORMENT's
//                first two pages as it draws them, 25 lines each): the bytes
//                and the time from exec to the last byte of the first frame
//   page change  PgDn from that first page: the bytes
//   memory       peak resident size; for FORMENT also kwell's resident size
//                while FORMENT runs
//
// FORMENT runs under kwell on a fresh demo installation (kwell --init), as
// `make run` lays it out, without the report desk, so that leaving the form
// ends the session.  Each work runs --runs times (default 5); the figures
// are the minimum and the median, and the ratios FORMENT's median over the
// editor's.  A peer that is not installed is skipped with a line saying so;
// this program installs nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/peers/pty_run.h"

namespace fs = std::filesystem;

namespace {

const char* const KEY_PGDN = "\x1b[6~";
const char* const KEY_F1 = "\x1bOP";
const char* const KEY_BACKSPACE = "\x7f";
const char* const KEY_ESC = "\x1b";

// What the typing works type.
const char* const PROSE =
    "The subject is a two storey frame house on a quiet street, kept in good "
    "repair. The lot is level, the drive paved and the yard fenced; no adverse "
    "easements or encroachments were seen at the time of the inspection.";
constexpr int TYPED = 200;

enum Work { FIRST_NEW, FIRST_PAGE, ROW, COMMENT };

struct Settings {
    std::string bin;                // the build's bin folder (kwell and the programs)
    int runs = 5;
    bool callgrind = false;
    int callgrind_runs = 1;
    fs::path scratch;               // the installation and the editors' files
    std::string page_file;          // the page text for the editors
    int serial = 0;                 // makes each new report's name
};
Settings S;

// One program as the benchmark drives it.
struct Program {
    std::string name;
    bool forment = false;
    std::string exe;  // "" when not installed

    std::vector<std::string> argv(const std::string& file) const {
        if (forment)
            return {exe, "--config", (S.scratch / "inst/kwell.ini").string(), "FORMENT", file};
        if (name == "vim") return {exe, "-u", "NONE", "-N", file};
        return {exe, file};
    }
    // Keys from the first screen to where the typing starts.
    std::vector<std::string> before(Work w) const {
        if (forment) return w == COMMENT ? std::vector<std::string>{KEY_F1, "L"}
                                         : std::vector<std::string>{};
        if (name == "vim" && (w == ROW || w == COMMENT)) return {"i"};
        return {};
    }
    // Keys that leave without saving, each sent once the last has been shown.
    std::vector<std::string> quit(Work w) const {
        if (forment) return w == FIRST_PAGE ? std::vector<std::string>{"N", KEY_ESC, "Y"}
                                            : std::vector<std::string>{KEY_ESC, "Y"};
        if (name == "vim") return {KEY_ESC, ":q!\r"};
        return {"\x18", "n"};
    }
};

// The figures of one run.
struct Figures {
    std::map<std::string, double> v;
};

std::string find_in_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string d;
    while (std::getline(dirs, d, ':')) {
        std::string p = d + "/" + name;
        if (access(p.c_str(), X_OK) == 0) return p;
    }
    return "";
}

long status_kb(pid_t pid, const char* field) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    size_t n = std::strlen(field);
    while (std::getline(f, line))
        if (line.compare(0, n, field) == 0 && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return 0;
}

pid_t first_child(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    long child = 0;
    f >> child;
    return (pid_t)child;
}

// Timings of the drains: a frame is done after `quiet` ms without output.
struct Pace {
    int first, quiet, frame_quiet, start_wait;
};
const Pace NATIVE = {400, 15, 250, 10000};
const Pace TRACED = {4000, 250, 1500, 60000};

// The keys of a typing work, one key each.
std::vector<std::string> typing_keys(Work w, int count) {
    std::vector<std::string> keys;
    for (int i = 0; (int)keys.size() < count; i++) {
        if (w == COMMENT) {
            keys.push_back(std::string(1, PROSE[i % std::strlen(PROSE)]));
        } else {
            // Ten characters, then ten Backspaces: the field never fills up.
            keys.push_back(i % 20 < 10 ? std::string(1, (char)('a' + i % 10)) : KEY_BACKSPACE);
        }
    }
    return keys;
}

// The file (or report) a work opens, made fresh for each run.
std::string target(const Program& p, Work w) {
    if (p.forment) {
        if (w == FIRST_PAGE) return "SAMPLE";
        char name[16];
        std::snprintf(name, sizeof name, "BN%05d", ++S.serial);
        return name;
    }
    if (w == FIRST_PAGE) return S.page_file;
    fs::path f = S.scratch / ("empty" + std::to_string(++S.serial) + ".txt");
    std::ofstream(f).flush();
    return f.string();
}

std::vector<std::string> environment() {
    return {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
            "HOME=" + S.scratch.string()};
}

// One run of a work.  `keys` is how many typing keys to send (the typing
// works); `traced` runs the program under callgrind, whose files go to
// `cg_dir`.
Figures run_work(const Program& p, Work w, int keys, bool traced, const fs::path& cg_dir) {
    const Pace& pace = traced ? TRACED : NATIVE;
    std::vector<std::string> argv = p.argv(target(p, w));
    if (traced) {
        std::vector<std::string> vg = {"valgrind", "-q", "--tool=callgrind", "--trace-children=yes",
                                       "--callgrind-out-file=" + (cg_dir / "cg.%p").string()};
        argv.insert(argv.begin(), vg.begin(), vg.end());
    }
    Figures f;
    PtyRun run;
    std::string cwd = p.forment ? (S.scratch / "inst").string() : S.scratch.string();
    if (!pty_start(&run, argv, environment(), cwd)) {
        std::fprintf(stderr, "bench-peers: cannot start %s\n", p.name.c_str());
        return f;
    }
    f.v["first_bytes"] = (double)pty_drain(&run, pace.start_wait, pace.frame_quiet);
    f.v["first_ms"] = (run.last_byte - run.started) * 1000;
    for (const std::string& k : p.before(w)) {
        pty_send(&run, k);
        pty_drain(&run, pace.first, pace.frame_quiet);
    }
    if (w == FIRST_PAGE) {
        pty_send(&run, KEY_PGDN);
        f.v["page_bytes"] = (double)pty_drain(&run, pace.first * 2, pace.frame_quiet);
    }
    if (w == ROW || w == COMMENT) {
        long long typed = 0;
        for (const std::string& k : typing_keys(w, keys)) {
            pty_send(&run, k);
            typed += pty_drain(&run, pace.first, pace.quiet);
        }
        typed += pty_drain(&run, pace.quiet, pace.frame_quiet);
        if (keys) f.v["type_bytes"] = (double)typed / keys;
    }
    if (!traced) {
        pid_t prog = p.forment ? first_child(run.pid) : run.pid;
        if (prog > 0) f.v["peak_kb"] = (double)status_kb(prog, "VmHWM");
        if (p.forment) f.v["loader_kb"] = (double)status_kb(run.pid, "VmRSS");
    }
    for (const std::string& k : p.quit(w)) {
        pty_send(&run, k);
        pty_drain(&run, pace.first, pace.frame_quiet);
    }
    if (!pty_finish(&run, traced ? 60000 : 5000))
        std::fprintf(stderr, "bench-peers: %s did not end by itself\n", p.name.c_str());
    return f;
}

// Instructions of every process of a traced run (kwell and FORMENT, or the
// editor), from callgrind's summary lines.
double callgrind_total(const fs::path& dir) {
    double total = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
                total += std::atof(line.c_str() + line.find(':') + 1);
                break;
            }
    }
    return total;
}

double traced_run(const Program& p, Work w, int keys) {
    fs::path dir = S.scratch / "callgrind";
    fs::remove_all(dir);
    fs::create_directories(dir);
    run_work(p, w, keys, true, dir);
    return callgrind_total(dir);
}

struct Stat {
    double min = 0, median = 0;
    bool have = false;
};

Stat stat_of(std::vector<double> v) {
    Stat s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    s.have = true;
    return s;
}

// Every figure of one program: name -> the values of its runs.
using Results = std::map<std::string, std::vector<double>>;

void add(Results* r, const std::string& prefix, const Figures& f, const char* key,
         const std::string& as) {
    auto it = f.v.find(key);
    if (it != f.v.end()) (*r)[prefix + as].push_back(it->second);
}

Results measure(const Program& p) {
    Results r;
    std::fprintf(stderr, "bench-peers: %s ...\n", p.name.c_str());
    for (int i = 0; i < S.runs; i++) {
        Figures a = run_work(p, FIRST_NEW, 0, false, "");
        add(&r, "", a, "first_bytes", "first_new_bytes");
        add(&r, "", a, "first_ms", "first_new_ms");
        add(&r, "", a, "peak_kb", "peak_kb");
        add(&r, "", a, "loader_kb", "loader_kb");
        Figures b = run_work(p, FIRST_PAGE, 0, false, "");
        add(&r, "", b, "first_bytes", "first_page_bytes");
        add(&r, "", b, "first_ms", "first_page_ms");
        add(&r, "", b, "page_bytes", "page_bytes");
        add(&r, "", b, "peak_kb", "peak_kb");
        add(&r, "", b, "loader_kb", "loader_kb");
        for (Work w : {ROW, COMMENT}) {
            Figures t = run_work(p, w, TYPED, false, "");
            add(&r, "", t, "type_bytes", w == ROW ? "row_bytes" : "comment_bytes");
            add(&r, "", t, "peak_kb", "peak_kb");
            add(&r, "", t, "loader_kb", "loader_kb");
        }
    }
    // The peak is the highest of all the works of a run; keep one per run.
    for (const char* k : {"peak_kb", "loader_kb"}) {
        std::vector<double>& v = r[k];
        std::vector<double> per_run;
        size_t works = 4;
        for (size_t i = 0; i + works <= v.size(); i += works)
            per_run.push_back(*std::max_element(v.begin() + i, v.begin() + i + works));
        v = per_run;
    }
    if (p.forment) {
        for (size_t i = 0; i < r["peak_kb"].size() && i < r["loader_kb"].size(); i++)
            r["together_kb"].push_back(r["peak_kb"][i] + r["loader_kb"][i]);
    } else {
        r["together_kb"] = r["peak_kb"];
    }
    if (S.callgrind) {
        std::fprintf(stderr, "bench-peers: %s under callgrind ...\n", p.name.c_str());
        for (int i = 0; i < S.callgrind_runs; i++) {
            double row0 = traced_run(p, ROW, 0);
            r["start_quit_instr"].push_back(row0);
            r["row_instr"].push_back((traced_run(p, ROW, TYPED) - row0) / TYPED);
            double comment0 = traced_run(p, COMMENT, 0);
            r["comment_instr"].push_back((traced_run(p, COMMENT, TYPED) - comment0) / TYPED);
        }
    }
    return r;
}

// FORMENT's first two pages of SAMPLE as it draws them, 25 lines each,
// blanks at the ends of the lines dropped: the editors' page text.
bool write_page_text(const Program& forment) {
    fs::path keys = S.scratch / "pages.keys", log = S.scratch / "pages.log";
    std::ofstream(keys) << "PgDn \"N\" Esc \"Y\"\n";
    std::string cmd = "cd '" + (S.scratch / "inst").string() +
                      "' && KWELL_SCREEN=headless KWELL_KEYS='" + keys.string() +
                      "' KWELL_SCREEN_LOG='" + log.string() + "' '" + forment.exe +
                      "' FORMENT SAMPLE >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    std::ifstream in(log);
    std::ofstream out(S.page_file);
    std::string line;
    int screen = 0, lines = 0;
    while (std::getline(in, line)) {
        if (line.rfind("----- screen", 0) == 0) {
            if (++screen > 2) break;
            continue;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
        lines++;
    }
    return lines == 50;
}

bool make_installation(const Program& forment) {
    fs::path inst = S.scratch / "inst";
    std::string cmd = "'" + forment.exe + "' --init '" + inst.string() + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
    // Without the report desk, leaving the form ends the session.
    fs::path ini = inst / "kwell.ini";
    std::ifstream in(ini);
    std::stringstream kept;
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("PICKR.EXE", 0) != 0 && line.rfind("onseta.exe", 0) != 0)
            kept << line << "\n";
    in.close();
    std::ofstream(ini) << kept.str();
    return true;
}

std::string fmt(double v) {
    char buf[32];
    if (v >= 100000)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (v >= 100)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

struct Row {
    const char* key;
    const char* label;
};
constexpr Row ROWS[] = {
    {"row_bytes", "bytes per key, one-row field"},
    {"comment_bytes", "bytes per key, comment area"},
    {"first_new_bytes", "bytes, first screen, new/empty"},
    {"first_page_bytes", "bytes, first screen, SAMPLE page"},
    {"page_bytes", "bytes, page change (PgDn)"},
    {"row_instr", "instructions per key, one-row"},
    {"comment_instr", "instructions per key, comment"},
    {"start_quit_instr", "instructions, start and quit"},
    {"first_new_ms", "ms exec to first frame, new/empty"},
    {"first_page_ms", "ms exec to first frame, SAMPLE"},
    {"peak_kb", "peak resident KB (program)"},
    {"loader_kb", "kwell resident KB while it runs"},
    {"together_kb", "KB together"},
};

void report(const std::vector<Program>& progs, const std::vector<Results>& results) {
    std::printf("bench-peers: 80 x 25 pty, TERM=xterm-256color, %d runs (min / median)%s\n",
                S.runs, S.callgrind ? "" : "; instructions: run with --callgrind");
    std::printf("%-36s", "");
    for (const Program& p : progs) std::printf(" %19s", p.name.c_str());
    for (size_t i = 1; i < progs.size(); i++) std::printf("  vs %-5s", progs[i].name.c_str());
    std::printf("\n");
    for (const Row& row : ROWS) {
        bool any = false;
        for (const Results& r : results) any |= r.count(row.key) && !r.at(row.key).empty();
        if (!any) continue;
        std::printf("%-36s", row.label);
        std::vector<Stat> st;
        for (const Results& r : results) {
            Stat s = r.count(row.key) ? stat_of(r.at(row.key)) : Stat();
            st.push_back(s);
            std::string cell = s.have ? fmt(s.min) + " / " + fmt(s.median) : "-";
            std::printf(" %19s", cell.c_str());
        }
        for (size_t i = 1; i < st.size(); i++) {
            if (st[0].have && st[i].have && st[i].median > 0)
                std::printf("  %8.2fx", st[0].median / st[i].median);
            else
                std::printf("  %9s", "-");
        }
        std::printf("\n");
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: bench_peers --bin DIR [--runs N] [--callgrind] [--callgrind-runs N]\n"
                 "  --bin DIR   the build's bin folder (kwell, forment, ...)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--bin" && i + 1 < argc)
            S.bin = argv[++i];
        else if (a == "--runs" && i + 1 < argc)
            S.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--callgrind")
            S.callgrind = true;
        else if (a == "--callgrind-runs" && i + 1 < argc)
            S.callgrind_runs = std::max(1, std::atoi(argv[++i]));
        else
            return usage();
    }
    if (S.bin.empty()) return usage();
    for (const char* v : {"KWELL_SCREEN", "KWELL_KEYS", "KWELL_SCREEN_LOG", "KWELL_CONFIG",
                          "KWELL_AREA", "KWELL_CWD", "KWELL_AREA_DUMP", "KWELL_ESCDELAY"})
        unsetenv(v);
    char tmpl[] = "/tmp/bench-peers-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    S.scratch = tmpl;
    S.page_file = (S.scratch / "page.txt").string();

    Program forment{"FORMENT", true, S.bin + "/kwell"};
    if (access(forment.exe.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench-peers: no kwell in %s\n", S.bin.c_str());
        return 1;
    }
    if (S.callgrind && find_in_path("valgrind").empty()) {
        std::printf("valgrind is not installed here (apt-get install valgrind): "
                    "no instruction counts\n");
        S.callgrind = false;
    }
    if (!make_installation(forment) || !write_page_text(forment)) {
        std::fprintf(stderr, "bench-peers: cannot lay out the demo installation\n");
        return 1;
    }
    std::vector<Program> progs = {forment};
    for (const char* peer : {"vim", "nano"}) {
        Program p{peer, false, find_in_path(peer)};
        if (p.exe.empty())
            std::printf("%s is not installed here (apt-get install %s): skipped\n", peer, peer);
        else
            progs.push_back(p);
    }
    std::vector<Results> results;
    for (const Program& p : progs) results.push_back(measure(p));
    report(progs, results);
    fs::remove_all(S.scratch);
    return 0;
}
