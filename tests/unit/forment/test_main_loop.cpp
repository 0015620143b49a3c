// The main loop between the sections and the main menu, and the way out:
// saving on leaving (with the backup), leaving without saving, a save that
// keeps failing, the report directory rule, and the hand-over table.
#include <string>

#include "forment/main_loop.h"
#include "forment/report_io.h"
#include "lib/block.h"
#include "tests/unit/forment/forment_fixture.h"

namespace {

using MainLoop = FormentTest;

int run_main_loop(int key, const std::string& keys) {
    kbd_feed_script(keys);
    int r = main_loop(key);
    expect_all_keys_used();
    return r;
}

// Leave the program with `last`; returns the trapped exit.
ExitTrap leave(int last, const std::string& keys = "") {
    kbd_feed_script(keys);
    ExitTrap e = trap_exit([&] { leave_program(last); });
    expect_all_keys_used();
    return e;
}

TEST_F(MainLoop, MenuFirstOpensTheMenuBeforeAnySection) {
    fe.menu_first = 1;
    EXPECT_EQ(run_main_loop(KEY_ENTER, "F3"), KEY_F3);
    // A section chosen there starts that section's loop.
    fe.menu_first = 1;
    EXPECT_EQ(run_main_loop(KEY_ENTER, "\"c\" F3 \"Y\""), KEY_F3);
    EXPECT_EQ(nav.cur_page, PAGE_C1);
    EXPECT_EQ(fe.menu_first, 0);
}

TEST_F(MainLoop, F4InTheMenuReturnsToTheFieldItWasOpenedFrom) {
    // Enter passes B-1's first group; F1 opens the menu on field 3.
    EXPECT_EQ(run_main_loop('B', "Enter F1 F4 F3 \"Y\""), KEY_F3);
    EXPECT_EQ(nav.cur_page, PAGE_B1);
    EXPECT_EQ(ed.cur_field, 3);
}

TEST_F(MainLoop, F4FollowsTheLatestOpeningOfTheMenu) {
    // A-1's first field opens the menu; C is edited from there, and F1 on
    // C-1's third field opens the menu again: F4 goes back to that field.
    EXPECT_EQ(run_main_loop('A', "F1 \"c\" Enter Enter F1 F4 F3 \"Y\""), KEY_F3);
    EXPECT_EQ(nav.cur_page, PAGE_C1);
    EXPECT_EQ(ed.cur_field, 2);
    // F4 in a field of a section opened from the menu goes back to where
    // the menu was opened.
    EXPECT_EQ(run_main_loop('A', "Enter F1 \"c\" Enter F4 F3 \"Y\""), KEY_F3);
    EXPECT_EQ(nav.cur_page, PAGE_A1);
    EXPECT_EQ(ed.cur_field, 1);
    // A section of the second part is no place to go back to: the menu
    // opened from M goes back to where it was first opened.
    EXPECT_EQ(run_main_loop('A', "Enter F1 \"m\" F1 F4 F3 \"Y\""), KEY_F3);
    EXPECT_EQ(nav.cur_page, PAGE_A1);
    EXPECT_EQ(ed.cur_field, 1);
}

TEST_F(MainLoop, ShiftF1FromASectionOpenedInTheMenuEditsTheNextSectionOnItsOwn) {
    // B is opened from the menu; the menu is opened again from B, and B is
    // chosen once more.  PgDn from B-2 then leaves B: with Shift-F1 the
    // section ends there and the menu comes back; with F1 C-1 follows.
    struct Case {
        const char* opening;
        bool menu_again;
    } cases[] = {{"Shift-F1", true}, {"F1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opening);
        until_keys_out([&] {
            run_main_loop('A', std::string("F1 \"b\" ") + c.opening + " \"b\" PgDn PgDn");
        });
        EXPECT_EQ(cells(1, 26, 23) == "Please Make a Selection", c.menu_again);
        EXPECT_EQ(cells(0, 0, 5) == "C-1-1", !c.menu_again);
    }
}

TEST_F(MainLoop, AltPInAFieldEndsTheLoopWhereItWasPressed) {
    struct Case {
        int letter;
        const char* keys;
        int page, field;
    } cases[] = {
        {'C', "Down \"3\" Alt-P", PAGE_C1, 1},
        {'A', "F1 \"c\" Down Alt-P", PAGE_C1, 1},  // in a section opened from the menu
        {'F', "Down Alt-P", PAGE_F1, grid_first_field(3) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fe.save_on_exit = 0;
        EXPECT_EQ(run_main_loop(c.letter, c.keys), KEY_ALT_P);
        EXPECT_EQ(fe.save_on_exit, 1);
        EXPECT_EQ(nav.cur_page, c.page);
        EXPECT_EQ(ed.cur_field, c.field);
    }
}

TEST_F(MainLoop, ResumingOnAGridPageStartsOnTheSavedField) {
    struct Case {
        int saved, field;
    } cases[] = {
        {grid_first_field(3) + 5, grid_first_field(3) + 5},
        {grid_first_field(2), grid_first_field(3)},  // not this column's: its first field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        fe.pos_valid = 1;
        fe.resume_page = 0;
        fe.saved_field = c.saved;
        EXPECT_EQ(run_main_loop('F', "F3 \"Y\""), KEY_F3);
        EXPECT_EQ(nav.cur_page, PAGE_F1);
        EXPECT_EQ(ed.cur_field, c.field);
    }
}

TEST_F(MainLoop, AReportLeftWithoutShowingAPageRecordsNoPosition) {
    struct Case {
        const char* keys;
        int section, field;
    } cases[] = {
        {"F3", 0, POS_NONE},                   // the menu, and out
        {"\"c\" Down F3 \"Y\"", 'C', 1},       // C-1's second field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        nav = NavState{0, 0, 'A', 0, 0, 0, 0};
        fe.menu_first = 1;
        int last = run_main_loop(KEY_ENTER, c.keys);
        leave(last);
        std::string header = drive.read("DATA/TEST.704");
        ASSERT_GT(header.size(), (size_t)HDR_POS_FIELD);
        EXPECT_EQ((uint8_t)header[HDR_POS_SECTION], c.section);
        EXPECT_EQ((uint8_t)header[HDR_POS_PAGE], 0);
        EXPECT_EQ((uint8_t)header[HDR_POS_FIELD], c.field);
    }
}

TEST_F(MainLoop, ASectionChosenInTheMenuRunsAndComesBackToTheMenu) {
    EXPECT_EQ(run_main_loop('A', "F1 \"m\" F1 F3"), KEY_F3);
    EXPECT_EQ(nav.cur_page, PAGE_M1);
}

TEST_F(MainLoop, KeysThatEndTheLoop) {
    struct Case {
        const char* keys;
        int result, save_on_exit;
    } cases[] = {
        {"F1 Alt-P", KEY_ALT_P, 1},
        {"F1 Alt-D F3", KEY_F3, 1},   // back from drawing: the menu again
        {"F3 \"Y\"", KEY_F3, 1},
        {"Esc \"Y\"", KEY_F3, 0},
        {"F1 Esc \"Y\"", KEY_F3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fe.save_on_exit = 1;
        EXPECT_EQ(run_main_loop('A', c.keys), c.result);
        EXPECT_EQ(fe.save_on_exit, c.save_on_exit);
    }
}

TEST_F(MainLoop, HandOverTable) {
    nav.cur_letter = 'E';
    const std::string own = "C:\\FORMS\\FORMENT TEST.704";
    struct Case {
        int key;
        const char* next;
        std::string ret;
        const char* message;
    } cases[] = {
        {KEY_ALT_C, "C:\\FORMS\\GRIDEX.EXE TEST.704", own, "Loading Comps Import Program..."},
        {KEY_ALT_E, "C:\\FORMS\\GRIDEX.EXE TEST.704 -A", own, "Loading Comps Export Program..."},
        {KEY_ALT_P, "C:\\FORMS\\FORMPRT TEST.704", own, "Loading Print Program..."},
        {KEY_ALT_I, "C:\\FORMS\\SCANNEL.EXE /i: /o:C:\\DATA\\TEST.704", own,
         "Loading Scanlet Program..."},
        {KEY_ALT_M, "C:\\FORMS\\FEEDRO.EXE TEST.704 E", own, "Loading Data Service Program..."},
        {KEY_F3, "PICKR.EXE", "", "Loading File Selector..."},
        {KEY_ESC, "PICKR.EXE", "", "Loading File Selector..."},
        {KEY_ALT_R, "PICKR.EXE", "", "Loading File Selector..."},  // review not chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        HandOver h;
        build_handover(c.key, &h);
        EXPECT_EQ(std::string(h.next_cmd), c.next);
        EXPECT_EQ(std::string(h.return_cmd), c.ret);
        EXPECT_EQ(std::string(h.message), c.message);
        EXPECT_FALSE(h.review_viewer);
    }
    area.block()[BLK_ALT_SELECTOR] = 1;
    HandOver h;
    build_handover(KEY_F3, &h);
    EXPECT_EQ(std::string(h.next_cmd), "onseta.exe");

    review_view = 1;
    build_handover(KEY_ALT_R, &h);
    EXPECT_EQ(std::string(h.next_cmd),
              "PEEKA.EXE C:\\DATA\\TEST.$R$ /S:3 /B /A1:31 /A2:26 /A3:112");
    EXPECT_EQ(std::string(h.return_cmd), own);
    EXPECT_TRUE(h.review_viewer);
}

TEST_F(MainLoop, LeavingSavesWithABackupAndHandsOver) {
    area.block()[BLK_BACKUP] = 1;
    std::strcpy((char*)area.bytes + AREA_RETURN_CMD, "CALLER");
    drive.write("DATA/TEST.704", "the report before");
    drive.write("DATA/TEST.70K", "an older backup");
    drive.write("DATA/TEST.$R$", "review result");
    ExitTrap e = leave(KEY_F3);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.message, "Loading File Selector...");
    EXPECT_EQ(drive.read("DATA/TEST.70K"), "the report before");
    EXPECT_EQ(drive.read("DATA/TEST.704").substr(0, 4), "704:");
    EXPECT_FALSE(drive.exists("DATA/TEST.$R$"));
    EXPECT_EQ(area_text(AREA_NEXT_CMD), "PICKR.EXE");
    EXPECT_EQ(area_text(AREA_RETURN_CMD), "CALLER");  // F3 writes none
    EXPECT_EQ(saves, 1);
}

TEST_F(MainLoop, WithoutTheBackupByteTheReportIsReplacedInPlace) {
    area.block()[BLK_BACKUP] = 0;
    drive.write("DATA/TEST.704", "the report before");
    EXPECT_EQ(leave(KEY_ALT_P).message, "Loading Print Program...");
    EXPECT_FALSE(drive.exists("DATA/TEST.70K"));
    EXPECT_EQ(drive.read("DATA/TEST.704").substr(0, 4), "704:");
    EXPECT_EQ(area_text(AREA_NEXT_CMD), "C:\\FORMS\\FORMPRT TEST.704");
    EXPECT_EQ(area_text(AREA_RETURN_CMD), "C:\\FORMS\\FORMENT TEST.704");
}

TEST_F(MainLoop, LeavingWithoutSavingWritesNoFileButHandsOver) {
    area.block()[BLK_BACKUP] = 1;
    fe.save_on_exit = 0;
    ExitTrap e = leave(KEY_F3);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.message, "Loading File Selector...");
    EXPECT_FALSE(drive.exists("DATA/TEST.704"));
    EXPECT_FALSE(drive.exists("DATA/TEST.70K"));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(area_text(AREA_NEXT_CMD), "PICKR.EXE");
}

TEST_F(MainLoop, ASaveThatFailsAsksAgainAndLosesNothing) {
    for (int backup : {0, 1}) {
        SCOPED_TRACE(backup);
        area.block()[BLK_BACKUP] = (uint8_t)backup;
        saves = 0;
        drive.write("DATA/TEST.704", "the report before");
        drive.write("DATA/TEST.70K", "an older backup");
        ASSERT_EQ(dos_setattr("C:\\DATA\\TEST.704", DOSATTR_READONLY), DOS_OK);
        // Retry (Enter is a retry too), then give up: the hand-over goes on,
        // and the report is still under its name, its backup untouched.
        ExitTrap e = leave(KEY_F3, "\"r\" Enter \"A\"");
        EXPECT_EQ(e.code, 0);
        EXPECT_EQ(saves, 3);
        EXPECT_EQ(drive.read("DATA/TEST.704"), "the report before");
        EXPECT_EQ(drive.read("DATA/TEST.70K"), "an older backup");
        EXPECT_EQ(area_text(AREA_NEXT_CMD), "PICKR.EXE");
        ASSERT_EQ(dos_setattr("C:\\DATA\\TEST.704", 0), DOS_OK);
    }
}

TEST_F(MainLoop, TheSaveBeforeAnUnaskedEndKeepsAnUnreadableReportAsTheBackup) {
    // Whatever the backup byte says: the file that could not be read is the
    // only copy of what it held, and the work typed since is the user's too.
    area.block()[BLK_BACKUP] = 0;
    drive.write("DATA/TEST.704", "not a report of this form");
    for (int held : {1, 0}) {
        SCOPED_TRACE(held);
        fe.hold_autosave = held;
        save_work(false);
        EXPECT_EQ(drive.read("DATA/TEST.704").substr(0, 4), "704:");
        EXPECT_EQ(drive.exists("DATA/TEST.70K"), true);
    }
    EXPECT_EQ(drive.read("DATA/TEST.70K"), "not a report of this form");
}

TEST_F(MainLoop, TheDefaultsReportLivesInDefpathItsReviewResultInDatpath) {
    std::strcpy(fe.rpt_name, "defaults.704");
    drive.write("DATA/DEFAULTS.$R$", "review result");
    drive.write("DEFAULT/DEFAULTS.$R$", "not the review result");
    leave(KEY_F3);
    EXPECT_TRUE(drive.exists("DEFAULT/DEFAULTS.704"));
    EXPECT_FALSE(drive.exists("DATA/DEFAULTS.704"));
    EXPECT_FALSE(drive.exists("DATA/DEFAULTS.$R$"));
    EXPECT_TRUE(drive.exists("DEFAULT/DEFAULTS.$R$"));
}

TEST_F(MainLoop, TheReviewViewerKeepsTheReviewResult) {
    review_view = 1;
    drive.write("DATA/TEST.$R$", "review result");
    ExitTrap e = leave(KEY_ALT_R);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.message, "");
    EXPECT_EQ(cells(24, 0, 33), "On-Screen Vettor...Please Wait...");
    EXPECT_TRUE(drive.exists("DATA/TEST.$R$"));
    EXPECT_EQ(area_text(AREA_NEXT_CMD).substr(0, 10), "PEEKA.EXE ");
}

}  // namespace
