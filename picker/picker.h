// The report desk: the list of the installation's reports from which the
// appraiser opens a report in FORMENT, starts a new one, prints, copies and
// archives them.  FORMENT hands over to it when a report is left (it is the
// file selector of the hand-over table) and kwell starts it first, so every
// session begins and ends here.  One record holds the desk's state.
#pragma once
#include <cstdint>
#include <vector>

constexpr int DESK_NAME_SIZE = 13;      // "NAME.EXT" and a NUL
constexpr int NUMBER_SIZE = 16;         // the values of the list, as wide as their fields
constexpr int BORROWER_SIZE = 52;
constexpr int ADDRESS_SIZE = 49;
constexpr int FILTER_SIZE = 21;         // at most 20 characters to find

// What is known of a report's contents.  The list reads a report only when
// one of its rows is to be shown, sorted by its values or searched.
enum ReadState : uint8_t {
    NOT_READ,
    READ_OK,
    READ_BAD,   // no report of this form, or a damaged one
    READ_OLD,   // a report of this form that must be converted first
};

struct DeskEntry {
    char name[DESK_NAME_SIZE];
    int pair;               // block offset of its folder's directory pair
    uint16_t date, time;    // last change, DOS packed
    ReadState state;
    char number[NUMBER_SIZE];
    char borrower[BORROWER_SIZE];
    char address[ADDRESS_SIZE];
};

enum SortOrder : uint8_t { SORT_CHANGED, SORT_NAME, SORT_NUMBER };

struct DeskState {
    std::vector<DeskEntry> entries;
    std::vector<int> view;      // the shown entries, in order
    SortOrder sort;
    char filter[FILTER_SIZE];   // the find text; empty shows every report
    bool finding;               // the find text is being typed
    int top;                    // first shown view index
    int cur;                    // view index of the cursor row
    char note[80];              // what the last action did, shown until the next key
    int folder_error;           // DOS error of a report folder that cannot be searched
};
extern DeskState desk;

// Program entry (main calls it): the start-up, then the desk.
int picker_main(int argc, char** argv);
// The desk itself, once logged on: the list and its keys, until a key
// hands over to another program or ends the session (through exit_msg).
// The arguments are the program's: a report to put the cursor on and the
// sort order ("NAME.704 /S:N"), else those of the return command line.
[[noreturn]] void desk_run(int argc, char** argv);
// One key of the desk, handled as its loop handles it, the screen brought
// up to date (a key that hands over or ends does not return).
void desk_key(int key);
// The exit routine: the message on row 23, for a non-zero code the Enter
// wait, then the end.
[[noreturn]] void desk_exit(int code, const char* message);
