// The drawing programs and the version screen.
//
// Both drawing programs are started through the loader: FORMENT saves the
// report, leaves the drawing program's command line and its own return
// command line (with the keyword DRAW or APEX) and ends.  A program that
// the loader could not run, or a command line that its 124-character
// buffer would cut, is refused in an error window before anything is
// written, and the appraiser stays in the main menu.
#include "forment/draw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "form/page_index.h"
#include "form/tables.h"
#include "forment/addendum.h"
#include "forment/forment.h"
#include "forment/main_loop.h"
#include "forment/report_io.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/pick_list.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/dosfs.h"
#include "platform/exec.h"
#include "platform/sysinfo.h"

namespace {

const char* const DRAW_ITEMS[] = {"11. Inkvale", "22. Apex II", nullptr};

constexpr const char INKVALE_PROGRAM[] = "SKETCHO.EXE";
constexpr const char APEX_PROGRAM[] = "APEX.EXE";
constexpr const char APEX_DEFAULT_DIR[] = "\\APEX\\";
// What Inkvale expects from the program that starts it: one token of 34
// characters, after the two drawing files.
constexpr const char INKVALE_CALLER[] = "-FORMENT-704-VALUE-ANALYSIS-REPORT";
static_assert(sizeof INKVALE_CALLER - 1 == 34);
constexpr int CWD_MAX = 79;   // of the current directory on APEX II's command line

constexpr const char FORM_NAME[] = "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT";
constexpr const char COMPILE_VERSION[] = "021892";
constexpr int ERROR_COLOUR = 9, SCREEN_COLOUR = 11;

// The report and its addendum are on disk before another program sees them.
void save_for_drawing() {
    save_all_retrying();
    putstr(24, 0, "                      ", 11);
}

struct ErrorWindow {
    rect saved;
    int left, top, right, bottom;
    int col;
};
constexpr ErrorWindow INKVALE_ERROR = {{10, 22, 15, 59}, 22, 10, 58, 14, 24};
constexpr ErrorWindow APEX_ERROR = {{10, 20, 16, 60}, 20, 10, 59, 15, 22};

// An error window: the message, a second line when given, a beep and a key.
void error_window(const ErrorWindow& w, const char* message, const char* second) {
    savewin(w.saved);
    drawwin(w.left, w.top, w.right, w.bottom, "", ERROR_COLOUR);
    putstr(12, w.col, message, ERROR_COLOUR);
    if (second) putstrn(13, w.col, second, ERROR_COLOUR, w.right - w.col);
    beep();
    getkey();
    restwin(w.saved);
}

// A program the loader can run: registered with it, or a program file.
bool installed(const std::string& program) {
    return !exec_resolve(program.c_str()).empty();
}

// A path into a string ("" when makepath refused it).
std::string path_in(int pair, const char* name) {
    const char* p = makepath(pair_drive(pair), pair_dir(pair), name);
    return p ? p : "";
}

// `path` with the report extension's last character replaced by `last`.
std::string side_file(const std::string& path, char last) {
    char out[RPT_PATH_SIZE];
    if (path.empty() || !report_side_path(out, sizeof out, path.c_str(), last)) return "";
    return out;
}

// The report's name up to its first point.
std::string base_name() {
    std::string name = fe.rpt_name;
    return name.substr(0, name.find('.'));
}

// The APEX II exchange file: fields of the report, one per line.
struct ExchangeLine {
    int page, field;
};
constexpr ExchangeLine EXCHANGE_LINES[] = {
    {PAGE_A1, 0}, {PAGE_A1, 7}, {PAGE_A1, 8}, {PAGE_A1, 9},
    {PAGE_A1, 10}, {PAGE_A1, 11}, {PAGE_A1, 12}, {PAGE_O1, 2},
};

void write_exchange_file(const std::string& dir) {
    std::string path = dir + base_name() + ".API";
    int err = 0;
    FILE* f = dos_fopen(path.c_str(), "wb", &err);
    if (!f) return;   // APEX II then starts without it
    for (const ExchangeLine& l : EXCHANGE_LINES) {
        const char* v = page_table[l.page].fields[l.field].fval;
        std::fprintf(f, "%s\r\n", v ? v : "");
    }
    std::fprintf(f, "\r\n");
    std::fclose(f);
}

// Text through the console at the logical cursor, a line end starting the
// next row.
void console_print(const char* text) {
    for (const char* p = text; *p; p++) {
        if (*p == '\n') {
            int row, col;
            getrc(&row, &col);
            setrc(row + 1, 0);
        } else {
            outchr(*p, SCREEN_COLOUR);
        }
    }
}

bool is_keyword(const char* arg, const char* word) {
    for (; *arg && *word; arg++, word++)
        if (upcase((unsigned char)*arg) != *word) return false;
    return *arg == 0 && *word == 0;
}

}  // namespace

std::string apex_directory(const char* apex3) {
    if (!apex3) return APEX_DEFAULT_DIR;
    std::string v = apex3;
    for (char& c : v) c = (char)upcase((unsigned char)c);
    size_t at = v.find("DIR:");
    if (at == std::string::npos) return APEX_DEFAULT_DIR;
    std::string dir = v.substr(at + 4);
    dir = dir.substr(0, dir.find(';'));
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    return dir;
}

std::string drawing_file() {
    int pair = is_defaults_report(fe.rpt_name) ? BLK_DEFPATH : BLK_PIMPATH;
    return side_file(path_in(pair, fe.rpt_name), 'P');
}

std::string defaults_drawing_file() {
    std::string in_defaults = side_file(path_in(BLK_DEFPATH, "DEFAULTS"), 'P');
    if (!in_defaults.empty() && dos_exists(in_defaults.c_str())) return in_defaults;
    return side_file(path_in(BLK_PIMPATH, "DEFAULTS"), 'P');
}

bool draw_menu() {
    int choice = pick_list(31, 9, 48, 15, "DRAW MENU", DRAW_ITEMS, 0);
    if (choice == 0) run_inkvale();
    if (choice == 1) run_apex();
    return true;
}

void run_inkvale() {
    save_for_drawing();
    std::string program = path_in(BLK_DRAW_PROG, INKVALE_PROGRAM);
    if (program.empty() || !installed(program)) {
        error_window(INKVALE_ERROR, "Error...Cannot find Draw program", nullptr);
        return;
    }
    std::string drawing = drawing_file(), defaults = defaults_drawing_file();
    std::string line = program + " " + drawing + " " + defaults + " " + INKVALE_CALLER;
    char ret[sizeof HandOver{}.return_cmd];
    own_return_cmd(ret, "DRAW");
    if (drawing.empty() || defaults.empty() || !cmd_fits(line.c_str()) || !cmd_fits(ret)) {
        error_window(INKVALE_ERROR, "Error...Command line too long", nullptr);
        return;
    }
    setnextcmd(line.c_str());
    setretcmd(ret);
    exit_msg(0, "Loading Draw Program...");
}

void run_apex() {
    save_for_drawing();
    std::string dir = apex_directory(std::getenv("APEX3"));
    std::string program = dir + APEX_PROGRAM;
    if (!installed(program)) {
        error_window(APEX_ERROR, "Error...Cannot find APEX II program", program.c_str());
        return;
    }
    std::string cwd;
    if (dos_full_path(".", &cwd) != DOS_OK) cwd.clear();
    cwd = cwd.substr(0, CWD_MAX);
    std::string ext = std::string(blk_text(BLK_RPT_EXT)).substr(0, 2);
    std::string line = program + " " + base_name() + "._" + ext + " -x " + cwd + " NUL " + base_name();
    char ret[sizeof HandOver{}.return_cmd];
    own_return_cmd(ret, "APEX");
    if (!cmd_fits(line.c_str()) || !cmd_fits(ret)) {
        error_window(APEX_ERROR, "Error...Command line too long", program.c_str());
        return;
    }
    write_exchange_file(dir);
    setnextcmd(line.c_str());
    // APEX II starts in its own directory; the loader carries the change
    // over to it.  A directory that cannot be entered leaves us where we are.
    if (dir.size() >= 2 && dir[1] == ':' && isletter((unsigned char)dir[0]))
        dos_setdrive(upcase((unsigned char)dir[0]) - 'A');
    dos_chdir(dir.c_str());
    setretcmd(ret);
    exit_msg(0, "Loading APEX II Program...");
}

void drawing_return(const char* keyword) {
    if (keyword && (is_keyword(keyword, "DRAW") || is_keyword(keyword, "APEX")))
        dos_enter_start_directory();
}

bool version_screen() {
    clearscreen(SCREEN_COLOUR);
    setrc(0, 0);
    gotorc(0, 0);
    SysMemory m;
    sys_memory(&m);
    char text[512];
    std::snprintf(text, sizeof text,
                  "Form: %s\nCompile version: %s\nRelease version: %s"
                  "\n\nHeap: \n_memavl()=%lu \nstackavail()=%lu \nsbrk(0)=%lu"
                  "\n\nFree system memory: %lld   \nds=%lu \ncs=%lu",
                  FORM_NAME, COMPILE_VERSION, release_version, m.heap_free, m.stack_free, m.brk,
                  m.system_free, m.data_start, m.code_start);
    console_print(text);
    getkey();
    clearscreen(SCREEN_COLOUR);
    return true;
}
