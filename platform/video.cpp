// The cell buffer and the BIOS video services (cursor, cursor shape,
// border, scrolling), and the choice of backend: the terminal session
// (terminal.cpp) or none at all (headless.cpp).  The buffer is the one
// truth; a backend only shows it when the program waits.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/headless.h"
#include "platform/quit.h"
#include "platform/terminal.h"
#include "platform/video.h"

VideoState video;

namespace {
struct VideoSession {
    bool started = false;   // vid_init has run
    bool ended = false;     // the last screen went to the screen log
};
VideoSession session;

void blank(uint8_t* cell, uint8_t attr) {
    cell[0] = ' ';
    cell[1] = attr;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

VidBackend backend_from_env() {
    const char* s = std::getenv("KWELL_SCREEN");
    if (!s || !*s || !std::strcmp(s, "terminal")) return VID_TERMINAL;
    if (!std::strcmp(s, "headless")) return VID_HEADLESS;
    std::fprintf(stderr,
                 "KWELL_SCREEN=%s is not known (terminal or headless): using the terminal\n", s);
    return VID_TERMINAL;
}
}  // namespace

void vid_init_backend(VidBackend b) {
    if (video.backend == VID_TERMINAL && b != VID_TERMINAL) term_stop();
    // A fresh screen as the PC starts: blanks in light grey on black, the
    // cursor at the top left in its normal underline shape.
    for (int i = 0; i < VID_ROWS * VID_COLS; i++) blank(video.cells + i * 2, 0x07);
    video.cur_row = video.cur_col = 0;
    video.shape_start = 6;
    video.shape_end = 7;
    video.border = 0;
    video.mode = 3;
    video.columns = VID_COLS;
    video.segment = VID_SEG_COLOUR;
    video.backend = b;
    hl_reset();
    if (b == VID_TERMINAL) term_start();
}

void vid_init() {
    if (session.started) return;
    session.started = true;
    VidBackend b = backend_from_env();
    vid_init_backend(b);
    const char* mode = std::getenv("KWELL_VIDEO");
    if (mode && !std::strcmp(mode, "mono")) {
        video.mode = 7;
        video.segment = VID_SEG_MONO;
    }
    if (b == VID_HEADLESS) hl_start_from_env();
    // A whole program: termination requests end it through its key wait,
    // whichever the backend.
    quit_catch();
}

void vid_shutdown() {
    if (video.backend == VID_TERMINAL) term_stop();
    if (video.backend == VID_HEADLESS && session.started && !session.ended) {
        session.ended = true;
        hl_log_screen(true);
    }
}

void vid_suspend() {
    if (video.backend == VID_TERMINAL) term_suspend();
}

void vid_resume() {
    if (video.backend == VID_TERMINAL) term_resume();
}

void vid_present() {
    if (video.backend == VID_TERMINAL) term_present(video);
}

void vid_set_cursor(int row, int col) {
    video.cur_row = (uint8_t)row;
    video.cur_col = (uint8_t)col;
}

void vid_get_cursor(int* row, int* col) {
    *row = video.cur_row;
    *col = video.cur_col;
}

void vid_set_shape(int start, int end) {
    video.shape_start = (uint8_t)start;
    video.shape_end = (uint8_t)end;
}

void vid_set_border(uint8_t colour) { video.border = colour; }

void vid_scroll(int top, int left, int bottom, int right, int lines, uint8_t attr) {
    top = clamp(top, 0, VID_ROWS - 1);
    bottom = clamp(bottom, 0, VID_ROWS - 1);
    left = clamp(left, 0, VID_COLS - 1);
    right = clamp(right, 0, VID_COLS - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1, width = (right - left + 1) * 2;
    int n = lines < 0 ? -lines : lines;
    if (n == 0 || n > height) n = height;   // as the BIOS does: clear it all
    if (lines >= 0) {
        for (int row = top; row + n <= bottom; row++)
            std::memcpy(vid_cell(row, left), vid_cell(row + n, left), width);
        for (int row = bottom - n + 1; row <= bottom; row++)
            for (int col = left; col <= right; col++) blank(vid_cell(row, col), attr);
    } else {
        for (int row = bottom; row - n >= top; row--)
            std::memcpy(vid_cell(row, left), vid_cell(row - n, left), width);
        for (int row = top; row < top + n; row++)
            for (int col = left; col <= right; col++) blank(vid_cell(row, col), attr);
    }
}

std::string vid_text_row(int row) {
    std::string s;
    if (row < 0 || row >= VID_ROWS) return s;
    for (int col = 0; col < VID_COLS; col++) s += vid_cp437(vid_cell(row, col)[0], true);
    return s;
}

std::string vid_text_screen() {
    std::string s;
    for (int row = 0; row < VID_ROWS; row++) s += vid_text_row(row) + "\n";
    return s;
}
