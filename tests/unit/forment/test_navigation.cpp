// The section loop: which page follows from the key a page was left with,
// moving backwards into the page before (with its page end question), the
// PgDn limit of the first part, the market grid's column moves, the
// second part's loop over IJKL, and the automatic save every N page
// displays.
#include <string>

#include "forment/report_io.h"
#include "lib/block.h"
#include "tests/unit/forment/forment_fixture.h"

namespace {

using Navigation = FormentTest;

// Run the section loop from `letter` (at page `offset` of the section) with
// a key script; returns its result.  Every key must have been used.
int loop(int letter, const std::string& keys, int part2 = 0, int raw = 0, int offset = 0) {
    nav.start_offset = (int16_t)offset;
    nav.resume_flag = offset != 0;
    kbd_feed_script(keys);
    int r = page_loop(letter, part2, raw);
    expect_all_keys_used();
    return r;
}

// The same, up to the point where the keys run out.
void loop_until_out(int letter, const std::string& keys, int part2 = 0, int offset = 0) {
    until_keys_out([&] { loop(letter, keys, part2, 0, offset); });
}

TEST_F(Navigation, UpOnTheFirstFieldOfB2ShowsB1WithItsPageEndQuestion) {
    loop_until_out('B', "Up", 0, 1);
    EXPECT_EQ(nav.cur_page, PAGE_B1);
    EXPECT_EQ(nav.page_in_section, 0);
    EXPECT_EQ(cells(0, 0, 6), "B-1-43");  // behind the last field
    EXPECT_EQ(cells(24, 0, 21), "Are these OK <Y/N>? Y");
    // Up there goes to B-1's last field.
    EXPECT_EQ(loop('B', "Up Up F1", 0, 0, 1), KEY_F1);
    EXPECT_EQ(nav.cur_page, PAGE_B1);
    EXPECT_EQ(ed.cur_field, 41);
}

TEST_F(Navigation, UpOnTheFirstPageShowsItAgainAtItsEnd) {
    loop_until_out('A', "Up");
    EXPECT_EQ(nav.cur_page, PAGE_A1);
    EXPECT_EQ(cells(24, 0, 21), "Are these OK <Y/N>? Y");
}

TEST_F(Navigation, PgDnOnHStaysInTheFirstPartUnlessPart2) {
    // In the first part's loop H is shown again, with its page end question.
    loop_until_out('H', "PgDn");
    EXPECT_EQ(nav.cur_page, PAGE_H1);
    EXPECT_EQ(cells(0, 0, 5), "H-1-1");
    EXPECT_EQ(cells(24, 0, 21), "Are these OK <Y/N>? Y");
    // In the second part's loop PgDn moves on to I, which ends a loop started in H.
    EXPECT_EQ(loop('H', "PgDn", 1, 1), KEY_PGDN);
    // PgDn before H walks the pages: C-2 to the market grid.
    loop_until_out('C', "PgDn", 0, 1);
    EXPECT_EQ(nav.cur_page, PAGE_D1);
}

TEST_F(Navigation, EnterOnTheLastFieldOfComparable3LeadsToH) {
    // F10 and Up reach G-1-125; Enter leaves the column page.
    loop_until_out('G', "F10 Up Enter");
    EXPECT_EQ(cells(24, 0, 21), "Are these OK <Y/N>? Y");
    EXPECT_EQ(nav.cur_page, PAGE_G1);
    EXPECT_EQ(ed.cur_field, GRID_LAST_COLUMN_FIELD);
    loop_until_out('G', "F10 Up Enter \"Y\"");
    EXPECT_EQ(nav.cur_page, PAGE_H1);
    EXPECT_EQ(cells(0, 0, 5), "H-1-1");
}

TEST_F(Navigation, UpOnTheFirstFieldOfAComparableGoesToTheColumnBefore) {
    loop_until_out('E', "Up");
    EXPECT_EQ(nav.cur_page, PAGE_D1);
    EXPECT_EQ(nav.grid_column, GRID_SUBJECT);
    EXPECT_EQ(ed.cur_field, grid_last_field(GRID_SUBJECT));
    EXPECT_EQ(ed.page_end, grid_last_field(GRID_SUBJECT));
    EXPECT_EQ(cells(0, 0, 6), "D-1-20");
    EXPECT_EQ(attr_at(1, 3), attr(5));  // the subject's header is marked

    // From the subject column, Up leaves the grid to C-2's end.
    loop_until_out('D', "Up");
    EXPECT_EQ(nav.cur_page, PAGE_C2);
    EXPECT_EQ(cells(24, 0, 21), "Are these OK <Y/N>? Y");
    // From H's first field back into comparable 3's last.
    loop_until_out('H', "Up");
    EXPECT_EQ(nav.cur_page, PAGE_G1);
    EXPECT_EQ(ed.cur_field, GRID_LAST_COLUMN_FIELD);
}

TEST_F(Navigation, ASectionLetterAtThePageEndQuestionJumps) {
    loop_until_out('E', "F10 \"c\"");
    EXPECT_EQ(nav.cur_page, PAGE_C1);
    EXPECT_EQ(nav.page_in_section, 0);
    EXPECT_EQ(cells(0, 0, 5), "C-1-1");
}

TEST_F(Navigation, PgUpAndPgDnInTheGridLeaveIt) {
    // PgUp from a comparable goes to the page before the grid, PgDn to H.
    loop_until_out('F', "PgUp");
    EXPECT_EQ(nav.cur_page, PAGE_C2);
    loop_until_out('E', "PgDn");
    EXPECT_EQ(nav.cur_page, PAGE_H1);
    // PgUp on H shows the subject column.
    loop_until_out('H', "PgUp");
    EXPECT_EQ(nav.cur_page, PAGE_D1);
}

TEST_F(Navigation, ZapOfAGridColumnClearsTheColumnAndElsewhereThePage) {
    const int address = grid_first_field(2), other = grid_first_field(3);
    set_value(PAGE_E1, address, "12 Elm Street");
    set_value(PAGE_E1, other, "9 Oak Lane");
    loop_until_out('E', "Alt-Z \"Y\"");
    EXPECT_EQ(nav.cur_page, PAGE_E1);
    EXPECT_EQ(value(PAGE_E1, address), "");
    EXPECT_EQ(cells(2, 14, 13), std::string(13, '_'));  // the page is drawn again
    EXPECT_EQ(value(PAGE_E1, other), "9 Oak Lane");    // the next column stays
    EXPECT_EQ(cells(24, 50, 17), std::string(17, ' '));
    // Elsewhere the zap clears the page.
    set_value(PAGE_A1, 0, "HRS-1");
    loop_until_out('A', "Alt-Z \"Y\"");
    EXPECT_EQ(value(PAGE_A1, 0), "");
}

TEST_F(Navigation, EachColumnPageOfTheSecondGridStartsInItsOwnColumn) {
    struct Case {
        int letter;
        const char* code;
    } cases[] = {{'I', "I-1-21"}, {'J', "J-1-56"}, {'K', "K-1-91"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        until_keys_out([&] { loop(c.letter, "\"x\"", 1); });
        EXPECT_EQ(cells(0, 0, 6), c.code);
        EXPECT_EQ(ed.cur_field, grid_first_field(grid_column_of_page(nav.cur_page)));
    }
    // From comparable 4's last field forward to comparable 5's page.
    loop_until_out('I', "F10 Up Enter \"Y\"", 1);
    EXPECT_EQ(nav.cur_page, PAGE_J1);
    EXPECT_EQ(cells(0, 0, 6), "J-1-56");
}

TEST_F(Navigation, TheSecondPartLoopsOverIJKLOnly) {
    // K to L does not end the loop; L-5 to M does.
    loop_until_out('K', "F10 \"Y\"", 1);
    EXPECT_EQ(nav.cur_page, PAGE_L1);
    EXPECT_EQ(loop('L', "F10 \"Y\"", 1, 1, 4), KEY_F10);
    EXPECT_EQ(nav.cur_page, NUM_PAGES);
    // Without raw the end of a second-part loop asks for the section menu.
    EXPECT_EQ(loop('L', "F10 \"Y\"", 1, 0, 4), KEY_F1);
}

TEST_F(Navigation, ExitKeysEndTheLoop) {
    struct Case {
        const char* keys;
        int result;
    } cases[] = {
        {"F1", KEY_F1},
        {"Shift-F1", KEY_SHIFT_F1},
        {"F3 \"Y\"", KEY_F3},
        {"Esc \"Y\"", KEY_F3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(loop('A', c.keys), c.result);
        EXPECT_EQ(nav.cur_page, PAGE_A1);
    }
}

TEST_F(Navigation, AutosaveEveryNPageDisplays) {
    // Seven page displays: A-1, B-1, B-2, C-1, C-2, D-1 and H-1.
    const std::string keys = "PgDn PgDn PgDn PgDn PgDn PgDn F1";
    struct Case {
        int interval, saves;
    } cases[] = {{0, 0}, {1, 6}, {3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        area.block()[BLK_AUTOSAVE] = (uint8_t)c.interval;
        fe.autosave_count = (uint8_t)c.interval;
        saves = 0;
        EXPECT_EQ(loop('A', keys), KEY_F1);
        EXPECT_EQ(nav.cur_page, PAGE_H1);
        EXPECT_EQ(saves, c.saves);
    }
    // The count goes on from one loop to the next: with 3, the 4th display
    // of the session saves.
    area.block()[BLK_AUTOSAVE] = 3;
    fe.autosave_count = 3;
    saves = 0;
    loop('A', "PgDn PgDn F1");
    EXPECT_EQ(saves, 0);
    loop('A', "F1");
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(drive.exists("DATA/TEST.704"));
}

TEST_F(Navigation, AutosaveLeavesAnUnreadableReportAloneUntilTheUserSaves) {
    area.block()[BLK_AUTOSAVE] = 1;
    fe.autosave_count = 0;
    fe.hold_autosave = 1;
    EXPECT_EQ(loop('A', "PgDn PgDn F1"), KEY_F1);
    EXPECT_EQ(saves, 0);
    // F2 is the user's save; from then on the automatic save runs.
    EXPECT_EQ(loop('A', "F2 PgDn F1"), KEY_F1);
    EXPECT_EQ(saves, 2);  // F2 on A-1, then the display of B-1
}

TEST_F(Navigation, AFailingAutosaveAsksAbortOrRetry) {
    area.block()[BLK_AUTOSAVE] = 1;
    fe.autosave_count = 0;
    drive.write("DATA/TEST.704", "old");
    ASSERT_EQ(dos_setattr("C:\\DATA\\TEST.704", DOSATTR_READONLY), DOS_OK);
    until_keys_out([] { loop('A', ""); });
    EXPECT_EQ(cells(23, 4, 49), "Error writing C:\\DATA\\TEST.704:  A=Abort/R=Retry ");
    EXPECT_EQ(attr_at(23, 4), attr(9));
    EXPECT_EQ(video.cur_row, 23);  // on the blank after "Retry"
    EXPECT_EQ(video.cur_col, 52);
    // R retries (and fails again), A gives up: the loop goes on.
    EXPECT_EQ(loop('A', "\"R\" \"a\" F1"), KEY_F1);
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(drive.read("DATA/TEST.704"), "old");
    EXPECT_EQ(cells(23, 4, 13), std::string(13, (char)BOX_H));  // gone: the page is drawn
}

}  // namespace
