// Text video: the 80 x 25 cell buffer that programs write as they would
// write PC video memory, the BIOS video state (cursor, cursor shape, border,
// mode byte, columns byte), and the presentation of the buffer on a real
// terminal or, for tests, nowhere at all.
//
// Programs write cells into vid_cells() directly.  Nothing reaches the
// terminal until vid_present(), which the keyboard and the clock call before
// they wait; the terminal backend then writes only the cells that changed.
#pragma once
#include <cstdint>
#include <string>

constexpr int VID_ROWS = 25;
constexpr int VID_COLS = 80;
constexpr int VID_BYTES = VID_ROWS * VID_COLS * 2;   // char, attribute, char, ...

constexpr uint16_t VID_SEG_MONO = 0xB000;
constexpr uint16_t VID_SEG_COLOUR = 0xB800;

enum VidBackend { VID_TERMINAL, VID_HEADLESS };

// BIOS video state and the cell buffer; one record for the whole process.
struct VideoState {
    uint8_t cells[VID_BYTES];   // row-major, char byte then attribute byte
    uint8_t cur_row, cur_col;   // hardware cursor
    uint8_t shape_start, shape_end;  // (15,0) hidden, (6,7) underline, (0,7) block
    uint8_t border;             // border colour: kept, not shown
    uint8_t mode;               // BIOS 0040:0049: 7 monochrome, else 3
    uint8_t columns;            // BIOS 0040:004A: 80
    uint16_t segment;           // segment the program chose (mono or colour)
    VidBackend backend;
};
extern VideoState video;

// Start video: backend from KWELL_SCREEN ("headless" or terminal), mode from
// KWELL_VIDEO ("mono" gives mode 7).  The terminal backend enters the
// alternate screen and installs the restore-on-exit handlers; with either
// backend, termination requests end the program at its key wait (quit.h).
// Safe to call more than once.  Headless runs with KWELL_SCREEN_LOG append the screen to
// that file each time the program waits for a key; KWELL_KEYS names the
// key script.
void vid_init();
// Force a backend (tests run in process with VID_HEADLESS).  Starts a fresh
// screen: blanks in attribute 7, cursor (0,0) with shape (6,7), mode 3.
void vid_init_backend(VidBackend b);
// Restore the terminal (main screen, cursor, attributes, modes).  Idempotent;
// also run from atexit and from the fatal-signal handlers.
void vid_shutdown();
// Around a child program that uses the terminal: give the terminal back as
// the user had it, then take it again (raw mode, alternate screen) and
// repaint everything on the next vid_present.  Nothing happens headless.
void vid_suspend();
void vid_resume();

inline uint8_t* vid_cells() { return video.cells; }
inline uint8_t* vid_cell(int row, int col) { return video.cells + (row * VID_COLS + col) * 2; }

void vid_set_cursor(int row, int col);          // BIOS 02h
void vid_get_cursor(int* row, int* col);        // BIOS 03h
void vid_set_shape(int start, int end);         // BIOS 01h
void vid_set_border(uint8_t colour);            // BIOS 0Bh
// BIOS 06h/07h: scroll the rectangle up (lines > 0) or down (lines < 0);
// 0 clears it.  Vacated cells become blanks in attr.
void vid_scroll(int top, int left, int bottom, int right, int lines, uint8_t attr);

// Show the buffer now (the keyboard and the clock call this before waiting).
void vid_present();

// Terminal helpers, exposed for tests and benchmarks.
// UTF-8 text of a CP437 byte (utf8 false: an ASCII look-alike).
const char* vid_cp437(uint8_t ch, bool utf8);
// SGR escape sequence for a DOS attribute byte (full reset form, "\x1b[0;...m").
std::string vid_sgr(uint8_t attr);
// Encode the difference between two frames as terminal output for a terminal
// that takes text, colours and moves only: cursor moves,
// SGR only where the attribute changes, merged runs.  `prev` may be null
// (full repaint).  Used by the terminal backend and measured by bench/.
std::string vid_encode_diff(const uint8_t* prev, const uint8_t* next, bool utf8);
// Rows of the buffer as UTF-8 text, one line per row (headless screen log and
// tests).
std::string vid_text_row(int row);
std::string vid_text_screen();
