// Turning the cell buffer into terminal output: the SGR of a DOS attribute,
// the shortest cursor move, the difference between the picture the terminal
// shows and the buffer, and one whole present (cells, then the cursor).  No
// I/O here: the terminal session writes what this builds, the benchmarks
// measure it.
#pragma once
#include <string>

#include "platform/video.h"

// Where the terminal's cursor is and which attribute it draws with.  -1:
// unknown.  col == VID_COLS: the last column was just written and the
// terminal holds a pending wrap, so only CR or an absolute move is safe.
struct TermPen {
    int row = -1, col = -1;
    int attr = -1;
};

// What the terminal shows, as far as we know.
struct FrameState {
    uint8_t shown[VID_BYTES];
    bool valid = false;        // false: repaint every cell
    bool clear_first = false;  // erase the whole terminal before the repaint
    TermPen pen;
    int cursor_on = -1;        // -1 unknown, 0 hidden, 1 shown
    int cursor_block = -1;     // -1 unknown, 0 underline, 1 block
    // What the terminal can do.
    bool utf8 = true;          // CP437 as UTF-8, else ASCII look-alikes
    bool linux_console = false;  // cursor shape by the console's own sequence
    bool bce = false;          // erasing fills in the current background (EL, ED)
    bool ech = false;          // ECH erases cells within a line (with bce only)
    bool rep = false;          // REP repeats the character just written
};

// Forget what the terminal shows; the next present repaints everything
// (after erasing the terminal when `clear` is set).
void frame_invalidate(FrameState* st, bool clear);

// Append the bytes of one present: the changed cells, then the cursor at
// the BIOS position with its shape.
void frame_present(std::string* out, FrameState* st, const VideoState& v);

// Append the shortest move of the pen to (row, col).
void frame_move(std::string* out, TermPen* pen, int row, int col);

// Cursor shape as the terminal sees it: hidden (BIOS bit 5, start below
// end, or the cursor off the screen), else block or underline.
bool vid_cursor_visible(const VideoState& v);
bool vid_cursor_block(const VideoState& v);
