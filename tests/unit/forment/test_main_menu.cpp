// The main menu: its screen, the section letters it returns (any case,
// no N), Esc through the exit warning, saving with F2, and the keys that
// go on to printing.
#include <string>

#include "forment/main_menu.h"
#include "lib/logon.h"
#include "tests/unit/forment/forment_fixture.h"

namespace {

using MainMenu = FormentTest;

int menu(const std::string& keys) {
    kbd_feed_script(keys);
    int r = main_menu();
    expect_all_keys_used();
    return r;
}

TEST_F(MainMenu, Screen) {
    until_keys_out([] { menu(""); });
    EXPECT_EQ(cells(0, 17, 46), "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT");
    EXPECT_EQ(attr_at(0, 17), attr(0));
    EXPECT_EQ(cells(1, 26, 27), "Please Make a Selection < >");
    EXPECT_EQ(attr_at(1, 26), attr(5));
    EXPECT_EQ(cells(4, 20, 19), "A. Borrower/Subject");
    EXPECT_EQ(cells(13, 55, 2), "G.");
    EXPECT_EQ(cells(20, 52, 24), "O. Letter of Transmittal");
    EXPECT_EQ(cells(23, 52, 18), "<Alt> A - ADDENDUM");
    EXPECT_EQ(attr_at(23, 52), attr(1));
    EXPECT_EQ((uint8_t)cells(12, 28, 1)[0], BOX_V);
    EXPECT_EQ(attr_at(12, 28), attr(3));
    EXPECT_EQ((uint8_t)cells(3, 18, 1)[0], BOX_TL);  // the frames
    EXPECT_EQ((uint8_t)cells(22, 77, 1)[0], BOX_BR);
    // The release version ends just before column 77 of row 22.
    int len = (int)std::strlen(release_version);
    EXPECT_EQ(cells(22, 77 - len, len), release_version);
    EXPECT_EQ(attr_at(22, 77 - len), attr(3));
    EXPECT_EQ(video.cur_row, 1);
    EXPECT_EQ(video.cur_col, 51);
}

TEST_F(MainMenu, SectionLettersInAnyCase) {
    struct Case {
        const char* keys;
        int result;
    } cases[] = {
        {"\"m\"", 'M'},
        {"\"n\" \"m\"", 'M'},  // there is no section N
        {"\"a\"", 'A'},
        {"\"R\"", 'R'},
        {"Enter F1 Up \"z\" \"h\"", 'H'},  // the menu does nothing with these
        {"F3", KEY_F3},
        {"F4", KEY_F4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(menu(c.keys), c.result);
    }
}

TEST_F(MainMenu, EscThenNKeepsTheMenuAndMarksTheReportToBeSaved) {
    fe.save_on_exit = 0;
    until_keys_out([] { menu("Esc \"N\""); });
    EXPECT_EQ(fe.save_on_exit, 1);
    EXPECT_EQ(cells(1, 26, 27), "Please Make a Selection < >");
    EXPECT_EQ(cells(10, 27, 26), "MARKET COMPARABLE ANALYSIS");  // the warning is gone
    EXPECT_EQ(saves, 0);
}

TEST_F(MainMenu, EscThenF3SavesHereAndLeavesWithoutSavingAgain) {
    EXPECT_EQ(menu("Esc F3"), KEY_F3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(fe.save_on_exit, 0);
    EXPECT_TRUE(drive.exists("DATA/TEST.704"));
    // Esc and Y leaves without a save.
    saves = 0;
    fe.save_on_exit = 1;
    EXPECT_EQ(menu("Esc \"y\""), KEY_F3);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(fe.save_on_exit, 0);
}

TEST_F(MainMenu, F2SavesEachTimeAndKeepsTheMenu) {
    until_keys_out([] { menu("F2 F2"); });
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(cells(1, 26, 27), "Please Make a Selection < >");
    EXPECT_EQ(cells(24, 0, 22), std::string(22, ' '));  // "Saving..." is gone
    EXPECT_EQ(video.cur_row, 1);
    EXPECT_EQ(video.cur_col, 51);
}

TEST_F(MainMenu, FeaturesStillToComeSaySoAndKeepTheMenu) {
    for (const char* key : {"Alt-T", "Alt-D"}) {
        SCOPED_TRACE(key);
        fe.save_on_exit = 0;
        until_keys_out([&] { menu(key); });
        EXPECT_EQ(cells(24, 50, 17), "Not available yet");
        EXPECT_EQ(cells(1, 26, 27), "Please Make a Selection < >");
        EXPECT_EQ(fe.save_on_exit, 0);
    }
}

TEST_F(MainMenu, AltPPrintsWithTheReportSaved) {
    fe.save_on_exit = 0;
    EXPECT_EQ(menu("Alt-P"), KEY_ALT_P);
    EXPECT_EQ(fe.save_on_exit, 1);
}

}  // namespace
