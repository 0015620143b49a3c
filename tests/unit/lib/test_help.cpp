// The help viewer: whole pages of a help file, their colour numbers mapped
// through the block's colour table, paged with the cursor keys; a file that
// is missing or cut short never shows a partial page.
#include <gtest/gtest.h>

#include <string>

#include "lib/help.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"
#include "tests/support/temp_drive.h"

namespace {

struct KeysRanOut {};
void keys_ran_out(const char*) { throw KeysRanOut{}; }

// A page whose every cell holds `ch` in colour number `colour`.
std::string page(char ch, int colour) {
    std::string rec(HELP_HEADER, '\0');
    for (int i = 0; i < 2000; i++) {
        rec += ch;
        rec += (char)colour;
    }
    return rec;
}

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        area.attach();
        screen_init();
        lib_alloc_buffers();
        kbd_clear();
        kbd_set_stop_handler(keys_ran_out);
        putstr(5, 5, "form", 1);
    }
    void TearDown() override {
        kbd_set_stop_handler(nullptr);
        kbd_clear();
        lib_free_buffers();
        screen.win_depth = -1;
        area_attach_memory(nullptr);
        logon_block = nullptr;
    }
    // Run the viewer on the keys; returns the character of the page shown
    // when the keys ran out ('\0' when the viewer had already closed).
    char shown_after(const char* keys, int start) {
        kbd_feed_script(keys);
        try {
            helpview(HELP_FILE, start);
        } catch (const KeysRanOut&) {
            return (char)vid_cell(12, 40)[0];
        }
        return '\0';
    }
    TestArea area;
    TempDrive drive;
};

TEST_F(Help, PagesWithTheCursorKeys) {
    drive.write("FORM.HLP", page('a', 1) + page('b', 2) + page('c', 9));
    struct Case {
        const char* keys;
        int start;
        char shown;
    } cases[] = {
        {"", 0, 'a'},
        {"", 2, 'c'},
        {"", 3, 'a'},           // a start page beyond the last shows the first
        {"", 7, 'a'},
        {"PgDn", 0, 'b'},
        {"Down Down Down", 0, 'c'},   // no page after the last
        {"Up PgUp", 1, 'a'},
        {"Up", 0, 'a'},
    };
    for (const Case& c : cases) {
        screen.win_depth = -1;
        EXPECT_EQ(shown_after(c.keys, c.start), c.shown) << c.keys << " from " << c.start;
    }
    EXPECT_EQ(vid_cell(12, 40)[1], area.block()[BLK_COLOURS + 1]);   // colour numbers mapped
}

TEST_F(Help, AnyOtherKeyClosesAndRestoresTheScreen) {
    drive.write("FORM.HLP", page('a', 1) + page('b', 2));
    EXPECT_EQ(shown_after("PgDn Esc", 0), '\0');
    EXPECT_EQ(vid_cell(5, 5)[0], 'f');
    EXPECT_EQ(screen.win_depth, -1);
    EXPECT_EQ(video.shape_start, 0);
    EXPECT_EQ(video.shape_end, 7);
}

TEST_F(Help, MissingOrShortFilesBeepAndShowNoPartialPage) {
    long before = con_beep_count();
    EXPECT_EQ(shown_after("", 0), '\0');   // no file at all
    EXPECT_EQ(con_beep_count(), before + 1);

    drive.write("FORM.HLP", page('a', 1).substr(0, 3000));   // shorter than one record
    EXPECT_EQ(shown_after("", 0), '\0');
    EXPECT_EQ(con_beep_count(), before + 2);
    EXPECT_EQ(vid_cell(5, 5)[0], 'f');

    // A cut last record is not a page: PgDn on the first stays there.
    drive.write("FORM.HLP", page('a', 1) + page('b', 2).substr(0, 100));
    EXPECT_EQ(shown_after("PgDn", 0), 'a');
}

}  // namespace
