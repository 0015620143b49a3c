// Text output, boxes, windows and the window save stack.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/screen.h"
#include "platform/console.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"
#include "tests/support/exit_trap.h"

namespace {

// Draws through the screen library onto a headless backend and reads characters and attributes
// back out of the video cells. SetUp zeroes the cells, so a 0 read back means nothing was drawn
// there. Expected attributes come from the attached area's colour table at BLK_COLOURS, not from
// constants. Saved windows are counted in the global screen.win_depth, where -1 means none.
class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        area.attach();
        screen_init();
        std::memset(video.cells, 0, VID_BYTES);
    }
    // A test may end with windows still saved, so they are popped here before the area is
    // detached; otherwise they would count toward the next test's limit.
    void TearDown() override {
        while (screen.win_depth >= 0) restwin({0, 0, 0, 0});
        area_attach_memory(nullptr);
        logon_block = nullptr;
    }
    // A cell is two bytes, the character first and then its attribute.
    static uint8_t ch(int r, int c) { return vid_cell(r, c)[0]; }
    static uint8_t at(int r, int c) { return vid_cell(r, c)[1]; }
    TestArea area;
};

TEST_F(Screen, PutstrWritesInTheColoursAttributeAndWrapsWithoutClipping) {
    putstr(3, 78, "abcd", 9);
    EXPECT_EQ(ch(3, 78), 'a');
    EXPECT_EQ(ch(3, 79), 'b');
    EXPECT_EQ(ch(4, 0), 'c');   // no clipping: the text runs on to the next row
    EXPECT_EQ(at(4, 1), area.block()[BLK_COLOURS + 9]);
    putstr(24, 79, "xyz", 1);   // past the last cell: dropped, nothing overwritten
    EXPECT_EQ(ch(24, 79), 'x');
}

TEST_F(Screen, ConsoleControlsLeaveTheirCellsUnchanged) {
    // Dots in colour 2 go down first, so a cell that is passed over shows by both its character
    // and its attribute.
    putstr(5, 0, ".......", 2);
    long beeps = con_beep_count();
    // Each control takes up a column though it draws nothing: seven characters span columns 0 to
    // 6, which puts 'd' at 6.
    putstr(5, 0, "a\nb\ac\bd", 1);
    EXPECT_EQ(ch(5, 0), 'a');
    EXPECT_EQ(ch(5, 1), '.');   // the line feed
    EXPECT_EQ(at(5, 1), area.block()[BLK_COLOURS + 2]);
    EXPECT_EQ(ch(5, 2), 'b');
    EXPECT_EQ(ch(5, 3), '.');   // the bell, which sounds
    EXPECT_EQ(con_beep_count(), beeps + 1);
    EXPECT_EQ(ch(5, 4), 'c');
    EXPECT_EQ(ch(5, 5), '.');   // the backspace
    EXPECT_EQ(ch(5, 6), 'd');
}

TEST_F(Screen, PutstrnCutsAndPutcenterCentres) {
    putstrn(0, 0, "abcdef", 1, 3);
    EXPECT_EQ(ch(0, 2), 'c');
    EXPECT_EQ(ch(0, 3), 0);
    // Four characters on an 80-column row start at (80 - 4) / 2 = 38.
    putcenter(1, "1234", 1);
    EXPECT_EQ(ch(1, 38), '1');
}

TEST_F(Screen, DrawframeRules) {
    drawframe({0, 0, 0, 0});
    EXPECT_EQ(ch(0, 0), 0);

    drawframe({2, 10, 5, 20});
    EXPECT_EQ(ch(2, 10), BOX_TL);
    EXPECT_EQ(ch(2, 15), BOX_H);
    EXPECT_EQ(ch(2, 20), BOX_TR);
    EXPECT_EQ(ch(3, 10), BOX_V);
    EXPECT_EQ(ch(4, 20), BOX_V);
    EXPECT_EQ(ch(3, 15), 0);    // interior untouched
    EXPECT_EQ(ch(5, 10), BOX_BL);
    EXPECT_EQ(ch(5, 20), BOX_BR);
    EXPECT_EQ(at(2, 10), area.block()[BLK_COLOURS + 3]);

    drawframe({8, 0, 8, 4});    // top = bottom: the bottom row's characters win
    EXPECT_EQ(ch(8, 0), BOX_BL);
    EXPECT_EQ(ch(8, 4), BOX_BR);
}

// The third member picks the direction: 1 runs across, 0 runs down. With a length of 4 the first
// ends at column 5 + 4 = 9, the second at row 12 + 3 = 15.
TEST_F(Screen, DividerSpansDifferByOneBetweenKinds) {
    drawdivider({10, 5, 1, 4});
    EXPECT_EQ(ch(10, 5), BOX_LT);
    EXPECT_EQ(ch(10, 8), BOX_H);
    EXPECT_EQ(ch(10, 9), BOX_RT);   // len + 1 cells
    drawdivider({12, 40, 0, 4});
    EXPECT_EQ(ch(12, 40), BOX_TT);
    EXPECT_EQ(ch(13, 40), BOX_V);
    EXPECT_EQ(ch(14, 40), BOX_V);
    EXPECT_EQ(ch(15, 40), BOX_BT);  // len cells
    EXPECT_EQ(ch(16, 40), 0);
}

TEST_F(Screen, DrawwinShadowIsAllOrNothing) {
    uint8_t c3 = area.block()[BLK_COLOURS + 3];
    // Colour 3 with foreground and background swapped and the top bit cleared: 0x1F gives 0xF1,
    // then 0x71.
    uint8_t shadow = uint8_t(((c3 << 4) | (c3 >> 4)) & 0x7F);

    // drawwin takes left, top, right, bottom, while a rect takes top, left, bottom, right. The
    // shadow lies one cell down and to the right: row 11 from column 11, column 31 from row 6.
    drawwin(10, 5, 30, 10, "", 11);
    EXPECT_EQ(at(11, 11), shadow);
    EXPECT_EQ(at(11, 30), shadow);
    EXPECT_EQ(at(6, 31), shadow);
    EXPECT_EQ(at(11, 31), shadow);
    EXPECT_NE(at(11, 10), shadow);
    EXPECT_NE(at(5, 31), shadow);

    std::memset(video.cells, 0, VID_BYTES);
    drawwin(10, 5, 30, 24, "", 11);   // bottom row 24: no shadow at all
    drawwin(40, 2, 79, 6, "", 11);    // right column 79: none either
    // Row 7 and column 31 are the halves of the two shadows that would still fit on the screen;
    // neither may be drawn alone.
    for (int c = 0; c < 80; c++) EXPECT_NE(at(7, c), shadow) << c;
    for (int r = 0; r < 25; r++) EXPECT_NE(at(r, 31), shadow) << r;
}

TEST_F(Screen, DrawwinTitleFormula) {
    drawwin(10, 5, 30, 10, "TITLE", 11);
    // left + (right - len - left + 1) / 2 = 10 + 16 / 2
    EXPECT_EQ(ch(6, 18), 'T');
    EXPECT_EQ(at(6, 18), area.block()[BLK_COLOURS + 0]);
    std::string wide(30, 'W');
    drawwin(10, 12, 20, 14, wide.c_str(), 11);
    // (20 - 30 - 10 + 1) / 2 truncates toward zero: -9, so column 1
    EXPECT_EQ(ch(13, 1), 'W');
    // Thirty characters from column 1 end at column 30, beyond the window's right edge at 20: the
    // title is not clipped.
    EXPECT_EQ(ch(13, 30), 'W');
    EXPECT_NE(ch(13, 0), 'W');
}

TEST_F(Screen, SaveAndRestoreWindows) {
    putstr(10, 10, "keep", 1);
    // Set before savewin, because the cursor position is saved with the window and restwin brings
    // it back.
    gotorc(3, 4);
    rect r = {9, 9, 11, 20};
    savewin(r);
    drawwin(9, 9, 20, 11, "pop", 11);
    gotorc(20, 20);
    restwin(r);
    EXPECT_EQ(ch(10, 10), 'k');
    EXPECT_EQ(ch(10, 13), 'p');
    int row, col;
    vid_get_cursor(&row, &col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(screen.win_depth, -1);
}

TEST_F(Screen, FifthNestedSaveEndsTheProgram) {
    rect r = {0, 0, 24, 79};
    for (int i = 0; i < 4; i++) savewin(r);
    ExitTrap e = trap_exit([&] { savewin(r); });
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "Window Buffer Exceeded");
    // Four saves occupy depths 0 to 3. Setting 3 again after the refused fifth makes TearDown pop
    // exactly those four.
    screen.win_depth = 3;
}

TEST_F(Screen, ClearwinSetsTheBorderFromTheBackground) {
    // The colour comes first here, then top, left, bottom, right. The border takes the attribute's
    // high four bits, so 0x1F would give 1.
    clearwin(9, 0, 0, 24, 79);
    EXPECT_EQ(video.border, area.block()[BLK_COLOURS + 9] >> 4);
    EXPECT_EQ(ch(12, 40), ' ');
    EXPECT_EQ(at(12, 40), area.block()[BLK_COLOURS + 9]);
}

TEST_F(Screen, MonochromeAdapterUsesSegmentB000) {
    video.mode = 7;
    screen_init();
    EXPECT_EQ(screen.segment, VID_SEG_MONO);
    EXPECT_EQ(video.segment, VID_SEG_MONO);
    video.mode = 3;
    screen_init();
    EXPECT_EQ(screen.segment, VID_SEG_COLOUR);
}

}  // namespace
