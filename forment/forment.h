// FORMENT's program-wide state: the report being edited, where editing
// resumes, and the flags of the main loop.  One record for the program.
#pragma once
#include <cstdint>

constexpr int RPT_NAME_SIZE = 80;

struct FormentState {
    char rpt_name[RPT_NAME_SIZE];   // name and extension, no directory
    int save_on_exit;               // cleared when the user leaves without saving
    int pos_valid;                  // a resume position was restored
    int resume_section;             // section letter, -1 = none
    int resume_page;                // page within the section (0-based)
    int resume_field;               // field after a main menu pass, -1 = none
    int saved_field;                // field from the report header, -1 = none
    uint8_t autosave_count;         // page displays left until the next automatic save
    int menu_first;                 // open the main menu before any section
    // The report file was there but could not be read: the automatic save
    // leaves it alone until the user saves (then it is the user's choice).
    int hold_autosave;
};
extern FormentState fe;

// Program entry (main calls it).
int forment_main(int argc, char** argv);
// The exit routine: message on row 23, for a non-zero code the Enter wait.
[[noreturn]] void prog_exit(int code, const char* message);
