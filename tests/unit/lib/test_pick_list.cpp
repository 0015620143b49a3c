// The boxed list menu: how it lays out its window and items, what each key
// does, and that the screen under it comes back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/pick_list.h"
#include "lib/screen.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"

namespace {

// Sections share the hot key C, as in the addendum sections menu.
const char* const ITEMS[] = {"GGLA Adjustment Factor", "CComments one", "cComments two",
                             "PPrint Adjustment Percentages", nullptr};
constexpr int LEFT = 24, TOP = 3, RIGHT = 55, BOTTOM = 10;

class PickList : public ::testing::Test {
  protected:
    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        area.attach();
        screen_init();
        std::memset(video.cells, 0, VID_BYTES);
        clearkeys();
        kbd_clear();
        kbd_set_stop_handler([](const char*) { throw 0; });
    }
    void TearDown() override {
        kbd_set_stop_handler(nullptr);
        clearkeys();
        kbd_clear();
        area_attach_memory(nullptr);
        logon_block = nullptr;
    }
    int run(const std::string& keys, int current = 0, const char* const* items = ITEMS) {
        kbd_feed_script(keys);
        int r = pick_list(LEFT, TOP, RIGHT, BOTTOM, "Market Grid Options", items, current);
        EXPECT_FALSE(kbd_waiting()) << "keys left over";
        return r;
    }
    // The menu as it stands while it waits for the next key.
    void show(int current = 0, const char* const* items = ITEMS) {
        try {
            pick_list(LEFT, TOP, RIGHT, BOTTOM, "Market Grid Options", items, current);
            ADD_FAILURE() << "the menu did not wait for a key";
        } catch (int) {
        }
    }
    static std::string cells(int row, int col, int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += (char)vid_cell(row, col + i)[0];
        return s;
    }
    uint8_t attr(int colour) const { return area.bytes[AREA_BLOCK + BLK_COLOURS + colour]; }
    TestArea area;
};

TEST_F(PickList, KeysMoveAndChoose) {
    struct Case {
        const char* keys;
        int current, result;
    } cases[] = {
        {"Enter", 0, 0},
        {"Down Down Enter", 0, 2},
        {"Ctrl-X F9 Enter", 0, 2},
        {"Down Down Down Down Down Enter", 0, 3},  // stays at the last
        {"Up Enter", 0, 0},                        // stays at the first
        {"Up Ctrl-E F5 Enter", 3, 0},
        {"End Enter", 0, 3},
        {"Home Enter", 2, 0},
        {"Esc", 2, -1},
        {"F3", 1, -1},
        {"\"p\" Enter", 0, 3},   // a hot key in lower case
        {"\"c\" Enter", 3, 1},   // the first item with the hot key
        {"\"C\" Enter", 0, 1},
        {"\"x\" Enter", 2, 2},   // no such hot key: stays
        {"\"{\" Tab Left Enter", 1, 1},  // outside the hot keys, and other keys: ignored
        {"Enter", 9, 3},         // a start past the end is the last item
        {"Enter", -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(run(c.keys, c.current), c.result);
    }
}

TEST_F(PickList, AnEmptyTableChoosesNothing) {
    const char* const none[] = {nullptr};
    EXPECT_EQ(run("Down End Enter", 0, none), -1);
}

TEST_F(PickList, WindowAndItemsAsLaidOut) {
    kbd_feed_script("Down");
    show(0);
    // The frame and the centred title.
    EXPECT_EQ(vid_cell(TOP, LEFT)[0], BOX_TL);
    EXPECT_EQ(vid_cell(BOTTOM, RIGHT)[0], BOX_BR);
    EXPECT_EQ(cells(TOP + 1, 30, 19), "Market Grid Options");
    // Items from their second character, padded to the inner width (28),
    // the current one (moved to the second by Down) in colour 5.
    const int width = RIGHT - LEFT - 3;
    EXPECT_EQ(cells(TOP + 3, LEFT + 2, width), "GLA Adjustment Factor       ");
    EXPECT_EQ(vid_cell(TOP + 3, LEFT + 2 + width - 1)[1], attr(4));
    EXPECT_EQ(cells(TOP + 4, LEFT + 2, width), "Comments one                ");
    EXPECT_EQ(vid_cell(TOP + 4, LEFT + 2)[1], attr(5));
    EXPECT_EQ(vid_cell(TOP + 4, LEFT + 2 + width - 1)[1], attr(5));
    EXPECT_EQ(vid_cell(TOP + 6, LEFT + 2)[1], attr(4));
    // The shadow: a row below and a column to the right.
    EXPECT_NE(vid_cell(BOTTOM + 1, RIGHT)[1], 0);
    EXPECT_NE(vid_cell(TOP + 1, RIGHT + 1)[1], 0);
}

TEST_F(PickList, ATextLongerThanTheWindowIsCutBeforeTheFrame) {
    const char* const items[] = {"Lxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", nullptr};
    show(0, items);
    EXPECT_EQ(cells(TOP + 3, LEFT + 2, RIGHT - LEFT - 3), std::string(RIGHT - LEFT - 3, 'x'));
    EXPECT_EQ(vid_cell(TOP + 3, RIGHT - 1)[0], ' ');
    EXPECT_EQ(vid_cell(TOP + 3, RIGHT)[0], BOX_V);
}

TEST_F(PickList, TheScreenUnderTheMenuComesBack) {
    for (int r = 0; r < 25; r++) putstr(r, 0, "0123456789012345678901234567890123456789"
                                              "0123456789012345678901234567890123456789", r % 16);
    gotorc(20, 7);
    std::vector<uint8_t> before(video.cells, video.cells + VID_BYTES);
    EXPECT_EQ(run("Down \"p\" Esc"), -1);
    EXPECT_EQ(std::vector<uint8_t>(video.cells, video.cells + VID_BYTES), before);
    int row, col;
    readcursor(&row, &col);
    EXPECT_EQ(row, 20);
    EXPECT_EQ(col, 7);
    EXPECT_EQ(screen.win_depth, -1);
}

}  // namespace
