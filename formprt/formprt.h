// FORMPRT's program-wide state: the command line, the return command line
// saved at start-up, the report being printed and the exit routine.  One
// record for the program.
#pragma once

#include <string>
#include <vector>

#include "lib/block.h"

// The form whose PAK files and menus this program prints: its PAK names are
// built from this base name ("704-A.PAK"), whatever extension the reports
// of an installation use.
constexpr const char FORM_BASE[] = "704";

struct FormprtState {
    char return_cmd[AREA_CMD_SIZE];   // the caller's command line, handed back on exit
    std::vector<std::string> args;    // argv[1] ... as given
    std::string rpt_name;             // report file name as given ("SAMPLE.704")
    // The queue file being worked through ("PRINT.70Q"), "" when one report
    // is printed: a print that hands over to another program comes back
    // to the queue.
    std::string queue_name;
    std::string rpt_path;             // its full DOS path (DATPATH, or DEFPATH for DEFAULTS)
    std::string rpt_base;             // the name without extension, for the status line
    long rpt_size = -1;               // the report file's size, -1 when not found
    long add_size = -1;               // the addendum file's size, -1 when not found
    int margin = 0;                   // print_opts of the block (top margin, left offset)
    bool check_at_exit = false;       // the exit check is registered (after p_init)
    const char* stack_base = nullptr; // the stack at start-up, for the information screen
    // A print from the command line (kwell print): no screen and no user,
    // so messages go to standard error and a print that did not go through
    // ends the program with a status that says so.
    bool batch = false;
    bool batch_failed = false;        // a warning, an error or a critical error came
    std::string data_files_of;        // the report whose print data files are there now
};
extern FormprtState fp;

int formprt_main(int argc, char** argv);
// The exit routine: give the caller back to the loader, then end.
[[noreturn]] void print_exit(int code, const char* message);
// The first step of the exit routine alone: the family code back to 171 and
// the saved return command line as the loader's next command, so that the
// calling program runs again however this process ends.
void hand_back();

// The report's path in the directory its name calls for: DEFPATH for the
// report named DEFAULTS (first 8 characters, any case), DATPATH otherwise.
std::string report_dir_path(const std::string& name);
