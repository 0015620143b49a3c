// FORMENT's main loop between the section loop and the main menu, and the
// way out: saving (with the backup) and the hand-over to the next program.
#pragma once

// Run the main loop from the start key; returns the key it ended with.
int main_loop(int start_key);
// Save (when save_on_exit), write the next and return command lines for the
// key the loop ended with, and end the program.  Never returns.
[[noreturn]] void leave_program(int last);
// The hand-over: the next command line (and FORMENT's return command line
// where the key asks for one) and the message; exposed for tests.
struct HandOver {
    char next_cmd[128];
    char return_cmd[128];   // empty: none is written
    const char* message;
    bool review_viewer;     // the viewer: no clean-up, its own message
};
void build_handover(int last, HandOver* out);
// FORMENT's own return command line: this_prog's drive, directory and
// program name, a blank and the report name, then a blank and `keyword`
// when one is given (DRAW, APEX).  `out` holds 128 bytes.
void own_return_cmd(char* out, const char* keyword);
