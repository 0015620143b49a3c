// Text output straight into video memory, in the attributes of the block's
// colour table; boxes, windows and the window save stack.  Coordinates are
// not validated (callers own their layout), but nothing is ever written
// outside the 80 x 25 cell buffer.
#include "lib/screen.h"

#include <cstring>

#include "lib/fatal.h"
#include "lib/logon.h"
#include "platform/console.h"
#include "platform/video.h"

// win_depth starts at -1, the empty stack: savewin raises it before use, so the first save lands
// in slot 0.
ScreenState screen = {VID_COLS, VID_SEG_COLOUR, 0, 0, -1, {}, {}, {}};

namespace {

// Write one cell at a linear position; positions off the buffer are dropped.
void put_cell(int row, int col, uint8_t ch, uint8_t attr) {
    // Row and column become one linear position, so a column past the right edge runs on into the
    // next row: with 80 columns, row 2 column 85 is position 245, which is row 3 column 5.
    long pos = (long)row * screen.columns + col;
    if (pos < 0 || pos >= VID_ROWS * VID_COLS) return;
    uint8_t* cell = video.cells + pos * 2;
    cell[0] = ch;
    cell[1] = attr;
}

// Needed by savewin and restwin, which copy video memory directly and so bypass the bounds test in
// put_cell.
void clip(int* row, int* col) {
    if (*row < 0) *row = 0;
    if (*row >= VID_ROWS) *row = VID_ROWS - 1;
    if (*col < 0) *col = 0;
    if (*col >= VID_COLS) *col = VID_COLS - 1;
}

}  // namespace

void screen_init() {
    screen.columns = video.columns ? video.columns : VID_COLS;
    // BIOS mode 7 is monochrome text, whose video memory lies in its own segment.
    screen.segment = video.mode == 7 ? VID_SEG_MONO : VID_SEG_COLOUR;
    video.segment = screen.segment;
    screen.win_depth = -1;
}

void putstr(int row, int col, const char* text, int colour) {
    if (!text) return;
    uint8_t attr = colour_attr(colour);
    // The position advances for control characters too, since continue still runs the loop's
    // increment: "A\nB" at column 10 puts A in column 10 and B in column 12. The logical cursor is
    // neither used nor moved.
    for (long pos = (long)row * screen.columns + col; *text; text++, pos++) {
        // Console controls are not drawn; their cell keeps what it had.
        // Line breaks go to standard output, the bell sounds, and a
        // backspace is left to the caller's cursor.
        if (*text == '\r' || *text == '\n') {
            con_stdout(*text);
            continue;
        }
        if (*text == '\a') {
            con_beep();
            continue;
        }
        if (*text == '\b') continue;
        put_cell(0, (int)pos, (uint8_t)*text, attr);
    }
}

void putstrn(int row, int col, const char* text, int colour, int max) {
    if (!text) return;
    int n = 0;
    while (n < max && text[n]) n++;
    // Room for one full screen of text, 2000 characters, plus the terminator; a zero or negative
    // max leaves the copy empty.
    char buf[VID_ROWS * VID_COLS + 1];
    if (n > (int)sizeof buf - 1) n = sizeof buf - 1;
    std::memcpy(buf, text, n);
    buf[n] = 0;
    putstr(row, col, buf, colour);
}

void putcenter(int row, const char* text, int colour) {
    // Centred on 80 columns whatever screen.columns holds: a text of 10 characters starts at
    // column 35.
    putstr(row, (80 - (int)std::strlen(text)) / 2, text, colour);
}

void putchr(int row, int col, char ch, int colour) {
    char s[2] = {ch, 0};
    putstr(row, col, s, colour);
}

// Draws any byte as a glyph, control codes included, unlike putchr, which goes through putstr.
// Only the logical cursor advances; the hardware cursor stays until gotorc.
void outchr(char ch, int colour) {
    put_cell(screen.cur_row, screen.cur_col, (uint8_t)ch, colour_attr(colour));
    screen.cur_col++;
}

// The logical cursor stays at the start of the run, so a field can be underlined first and then
// written over.
void repchr(int n, char ch, int colour) {
    uint8_t attr = colour_attr(colour);
    for (int i = 0; i < n; i++) put_cell(screen.cur_row, screen.cur_col + i, (uint8_t)ch, attr);
}

void underline(int n) {
    if (n > 0) repchr(n, '_', 6);
}

void putminus() { outchr('-', 6); }
void putplus() { outchr('+', 6); }

void gotorc(int row, int col) {
    vid_set_cursor(row, col);
    setrc(row, col);
}

void setrc(int row, int col) {
    // Stored as single bytes: row -1 becomes 255, which put_cell drops as off the buffer on an
    // 80-column screen.
    screen.cur_row = (uint8_t)row;
    screen.cur_col = (uint8_t)col;
}

void getrc(int* row, int* col) {
    *row = screen.cur_row;
    *col = screen.cur_col;
}

// Also overwrites the logical cursor with the hardware position, so savewin, which calls this,
// moves it as well.
void readcursor(int* row, int* col) {
    vid_get_cursor(row, col);
    setrc(*row, *col);
}

void cursorshape(int start, int end) { vid_set_shape(start, end); }

void scrollwin(scroll_rect r, int lines, uint8_t attr) {
    vid_scroll(r.top, r.left, r.bottom, r.right, lines, attr);
}

void clearwin(int colour, int top, int left, int bottom, int right) {
    uint8_t attr = colour_attr(colour);
    // The attribute's high four bits hold the background, so the border matches the cleared area.
    vid_set_border(attr >> 4);
    scrollwin({(uint8_t)left, (uint8_t)top, (uint8_t)right, (uint8_t)bottom}, 0, attr);
}

void clearscreen(int colour) {
    clearwin(colour, 0, 0, 24, 79);
    gotorc(0, 0);
}

void drawframe(rect r) {
    // An all-zero rectangle means no frame.
    if (r.top + r.left + r.bottom + r.right == 0) return;
    auto hline = [&](int row, char first, char last) {
        setrc(row, r.left);
        outchr(first, 3);
        for (int c = r.left + 1; c <= r.right - 1; c++) outchr((char)BOX_H, 3);
        setrc(row, r.right);
        outchr(last, 3);
    };
    hline(r.top, (char)BOX_TL, (char)BOX_TR);
    hline(r.bottom, (char)BOX_BL, (char)BOX_BR);
    // The sides skip the first and last rows, which would otherwise lose their corners.
    for (int row = r.top + 1; row < r.bottom; row++) {
        setrc(row, r.right);
        outchr((char)BOX_V, 3);
        setrc(row, r.left);
        outchr((char)BOX_V, 3);
    }
}

void drawdivider(divider d) {
    // len is read differently by kind. From row 5, column 10 with len 4, a horizontal divider
    // spans columns 10 to 14 (five cells), a vertical one rows 5 to 8 (four cells).
    if (d.kind == 1) {
        setrc(d.row, d.col);
        outchr((char)BOX_LT, 3);
        for (int c = d.col + 1; c <= d.col + d.len - 1; c++) outchr((char)BOX_H, 3);
        setrc(d.row, d.col + d.len);
        outchr((char)BOX_RT, 3);
    } else {
        setrc(d.row, d.col);
        outchr((char)BOX_TT, 3);
        for (int r = d.row + 1; r <= d.row + d.len - 2; r++) {
            setrc(r, d.col);
            outchr((char)BOX_V, 3);
        }
        setrc(d.row + d.len - 1, d.col);
        outchr((char)BOX_BT, 3);
    }
}

void drawwin(int left, int top, int right, int bottom, const char* title, int colour) {
    scrollwin({(uint8_t)left, (uint8_t)top, (uint8_t)right, (uint8_t)bottom}, 0, colour_attr(colour));
    drawframe({(uint8_t)top, (uint8_t)left, (uint8_t)bottom, (uint8_t)right});
    // The shadow takes one more row and column, so a window touching the bottom or right edge of
    // the screen gets none.
    if (bottom < 24 && right < 79) {
        uint8_t a = colour_attr(3);
        // Swaps foreground and background of colour 3, then clears the top bit, which can mean
        // blinking: 0x1F becomes 0x71.
        uint8_t shadow = (uint8_t)(((a << 4) | (a >> 4)) & 0x7F);
        for (int c = left + 1; c <= right; c++) put_cell(bottom + 1, c, ' ', shadow);
        for (int r = top + 1; r <= bottom + 1; r++) put_cell(r, right + 1, ' ', shadow);
    }
    if (title && *title) {
        int len = (int)std::strlen(title);
        // With left 10, right 50 and a title of 11 characters the offset is 30 / 2 = 15, so it
        // fills columns 25 to 35.
        putstr(top + 1, left + (right - len - left + 1) / 2, title, 0);
    }
}

void savewin(rect r) {
    if (++screen.win_depth >= WIN_SLOTS) exit_msg(1, "Window Buffer Exceeded");
    int slot = screen.win_depth;
    int row, col;
    readcursor(&row, &col);
    screen.win_row[slot] = (uint8_t)row;
    screen.win_col[slot] = (uint8_t)col;
    int top = r.top, left = r.left, bottom = r.bottom, right = r.right;
    clip(&top, &left);
    clip(&bottom, &right);
    // Rows are packed without gaps, and the full 80 x 25 screen just fills a slot's 4000 bytes.
    // The rectangle itself is not stored, so restwin must be given the same one, in reverse order
    // of the saves.
    uint8_t* out = screen.win_buf[slot];
    for (int y = top; y <= bottom; y++) {
        int n = (right - left + 1) * 2;
        if (n <= 0) break;
        std::memcpy(out, vid_cell(y, left), n);
        out += n;
    }
}

void restwin(rect r) {
    if (screen.win_depth < 0) return;   // restore without a save: nothing to give back
    int slot = screen.win_depth;
    gotorc(screen.win_row[slot], screen.win_col[slot]);
    screen.win_depth--;
    int top = r.top, left = r.left, bottom = r.bottom, right = r.right;
    clip(&top, &left);
    clip(&bottom, &right);
    const uint8_t* in = screen.win_buf[slot];
    for (int y = top; y <= bottom; y++) {
        int n = (right - left + 1) * 2;
        if (n <= 0) break;
        std::memcpy(vid_cell(y, left), in, n);
        in += n;
    }
}
