// The text screen shared by both programs: colours from the block's colour
// table, text output straight into video memory, the logical cursor, boxes,
// windows with shadow and title, and the stack of saved screen rectangles.
#pragma once
#include <cstdint>

// Box characters of code page 437.
constexpr uint8_t BOX_TL = 218, BOX_H = 196, BOX_TR = 191, BOX_BL = 192, BOX_BR = 217,
                  BOX_V = 179, BOX_LT = 195, BOX_RT = 180, BOX_TT = 194, BOX_BT = 193;

constexpr int SCREEN_ROWS = 25;
constexpr int WIN_SLOTS = 4;
constexpr int WIN_SLOT_BYTES = 4000;

struct rect { uint8_t top, left, bottom, right; };             // savewin, restwin, drawframe
struct scroll_rect { uint8_t left, top, right, bottom; };      // scrollwin (BIOS order)
struct divider { uint8_t row, col, kind, len; };

// Screen state: columns, video segment, logical cursor, window stack.
struct ScreenState {
    int columns;
    uint16_t segment;
    uint8_t cur_row, cur_col;
    int win_depth;                          // -1 = empty
    uint8_t win_buf[WIN_SLOTS][WIN_SLOT_BYTES];
    uint8_t win_row[WIN_SLOTS], win_col[WIN_SLOTS];
};
extern ScreenState screen;

// Choose the video segment from the BIOS mode byte and read the columns.
void screen_init();

void putstr(int row, int col, const char* text, int colour);
void putstrn(int row, int col, const char* text, int colour, int max);
void putcenter(int row, const char* text, int colour);
void putchr(int row, int col, char ch, int colour);
void outchr(char ch, int colour);
void repchr(int n, char ch, int colour);
void underline(int n);
void putminus();
void putplus();
void gotorc(int row, int col);
void setrc(int row, int col);
void getrc(int* row, int* col);
void readcursor(int* row, int* col);
void cursorshape(int start, int end);
void scrollwin(scroll_rect r, int lines, uint8_t attr);
void clearwin(int colour, int top, int left, int bottom, int right);
void clearscreen(int colour);
void drawframe(rect r);
void drawdivider(divider d);
void drawwin(int left, int top, int right, int bottom, const char* title, int colour);
void savewin(rect r);
void restwin(rect r);
