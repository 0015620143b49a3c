// Running a print script: block after block of the table loaded last,
// each as often as its repeat count says, command after command, with
// labels, jumps, the copies loop, the file test and the compare; the page
// command and the commands that act outside go to mappage and docommand.
// Between commands (and between printed rows and copied chunks) the user
// may stop the print with P.
#pragma once
#include <string>

// propak's modes.
enum { PAK_LOAD_ONLY = 0, PAK_LOAD_RUN = -1, PAK_RUN_ALL = -2 };
// The queue print script, run instead of a print while queuing is on.
constexpr const char QUEUE_PAK[] = "704-Q.PAK";

// The state of a run, as the stateline carries it.
struct PakRun {
    bool stop = false;       // the stop key was confirmed: the print ends
    bool loop_done = false;  // the copies loop (L) has run its last round
    int loop_count = 0;      // rounds of the copies loop still to run
    int reps_left = 0;       // repetitions of the current block still to run
    int shown = 0;           // the block whose title is shown
    bool queue_run = false;  // the queue script runs (its commands are not queued again)
    int copies = 1;          // the copies chosen for this print (1 to 9)
};
extern PakRun run;

// Run the PAK at `path`: mode PAK_LOAD_ONLY loads it; PAK_LOAD_RUN loads
// and runs every block; PAK_RUN_ALL runs every block of the table loaded;
// n >= 1 runs block n - 1 of it.  With `show` each block's title is shown
// at (row, col).  Returns 0 (doprint looks at the stop flag).
int propak(const std::string& path, int mode, bool show, int row, int col);
// Whether commands of this type have their variables substituted before
// they run (B D E I J K O S W Z {).
bool is_substituted(char type);
// Continue after the label `name` (in any block); a missing label is a
// run-time error of the script at `path`.
void find_label(const std::string& name, const std::string& path);
// The current command's modifiers leave it out on the current printer.
bool skip_by_modifiers();
// The user pressed P and confirmed the stop question (or the print was
// stopped already).
bool stop_key();
