// The scenario harness: a fresh installation made by `kwell --init` in a
// temporary folder, and whole runs of kwell in it, headless, with a key
// script.  A run gives back the exit status, standard output and error,
// every screen the programs showed while waiting for a key, and the last
// state of the logon area.
//
//   Install inst;                                   // kwell --init, AREATOOL registered
//   inst.write("C:\\DATA\\TEST.704", bytes);
//   RunResult r = inst.run({"FORMENT", "TEST.704"}, "Enter F3");
//   EXPECT_EQ(r.exit_code, 0);
//   EXPECT_TRUE(r.screen_has("SECOND MORTGAGE"));
//   EXPECT_EQ(r.last_screen().row(23), "...");
//   EXPECT_EQ(r.next_cmd, "PICKR.EXE");
//
// DOS paths given to the file helpers: "C:\DATA\X.704" or "\DATA\X.704"
// or "DATA\X.704" (all from the root of drive C; "/" works too); each
// component is found without regard to case, as the programs find it.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Programs of the build: bin/kwell, bin/forment, bin/formprt, tests/areatool,
// tests/comps_standin (the stand-in comparables program).
std::string kw_binary(const std::string& name);
// The bytes of a host file ("" when it cannot be read).
std::string read_host(const std::filesystem::path& p);

// One screen of the screen log: what the program showed when it waited
// for a key.
struct Screen {
    int number = 0;           // counted across the whole session
    std::string program;      // "forment", "formprt"
    int cursor_row = -1, cursor_col = -1;
    bool cursor_hidden = false;
    std::vector<std::string> rows;   // 25 rows, UTF-8, trailing blanks removed
    std::string text;                // the rows joined with line ends

    bool has(const std::string& s) const { return text.find(s) != std::string::npos; }
    const std::string& row(int r) const { return rows.at(r); }
};

struct RunResult {
    int exit_code = -1;   // exit status; -1 when ended by a signal
    int term_signal = 0;  // the signal that ended kwell, 0 when it exited
    bool timed_out = false;
    std::string out, err;
    // Every screen the programs showed while waiting for a key, in order.
    std::vector<Screen> screens;
    std::vector<uint8_t> area;         // the last 2048 bytes of the logon area
    std::string next_cmd, return_cmd;  // from the area
    uint8_t marker = 0, family = 0;

    // Whether any screen, or the last one, shows the text.
    bool screen_has(const std::string& text) const;
    bool last_screen_has(const std::string& text) const;
    // The first screen of `program` that shows the text; null when none does.
    const Screen* first_with(const std::string& program, const std::string& text) const;
    const Screen& last_screen() const;
};

struct RunOptions {
    std::vector<std::string> env;  // extra "NAME=value" entries
    int timeout_s = 60;            // then the run is killed and marked timed_out
    bool dump_area = true;         // set KWELL_AREA_DUMP
    std::string program;           // run this program instead of kwell (a host path)
};

// A kwell started and not yet waited for (tests that signal it).
struct Running {
    pid_t pid = -1;
    std::string out_file, err_file, dump_file, log_file;
};

// Whether an installation keeps its report desk (PICKR.EXE and onseta.exe
// in [programs], the [start] command).  Without it, leaving a report ends
// the session, as in an installation whose file selector is not installed:
// a test of one program then sees that program alone.
enum class Desk { absent, installed };

class Install {
  public:
    // `kwell --init` into a new temporary folder; AREATOOL is registered in
    // [programs].  A failure is reported as a test failure.
    explicit Install(Desk desk = Desk::absent);
    ~Install();
    Install(const Install&) = delete;
    Install& operator=(const Install&) = delete;

    std::filesystem::path dir() const { return root_ / "inst"; }  // kwell.ini, drive_c
    std::filesystem::path ini() const { return dir() / "kwell.ini"; }
    // The folder kwell makes its private area folder in (XDG_RUNTIME_DIR).
    std::filesystem::path runtime_dir() const { return root_ / "run"; }
    // Names left in the runtime folder (empty once kwell cleaned up).
    std::vector<std::string> runtime_entries() const;
    // A scratch host folder of the test, outside the installation.
    std::filesystem::path scratch() const { return root_ / "scratch"; }

    // Host path of a DOS path on drive C.
    std::filesystem::path host(const std::string& dos) const;
    bool exists(const std::string& dos) const;
    std::string read(const std::string& dos) const;
    void write(const std::string& dos, const std::string& bytes) const;
    void remove(const std::string& dos) const;

    // kwell.ini: set a key (replaced where it stands, else added at the top
    // of its section, which is added when missing), or drop it.
    void set_ini(const std::string& section, const std::string& key,
                 const std::string& value) const;
    void remove_ini(const std::string& section, const std::string& key) const;
    void register_program(const std::string& dos_name, const std::string& host) const {
        set_ini("programs", dos_name, host);
    }
    // The print configuration without its PDF printers: the dot-matrix
    // printer, the laser printer and the text file are printers 1 to 3, and
    // each page goes to the printer that holds its paper.
    void drop_pdf_printers() const;

    // Run kwell with these arguments (a command line, or options) in the
    // installation's folder, headless, with `keys` as the key script.
    RunResult run(const std::vector<std::string>& args, const std::string& keys = "",
                  const RunOptions& opt = {}) const;
    Running start(const std::vector<std::string>& args, const std::string& keys = "",
                  const RunOptions& opt = {}) const;
    RunResult wait(const Running& r, int timeout_s = 60) const;

  private:
    std::filesystem::path root_;
    mutable int runs_ = 0;
};
