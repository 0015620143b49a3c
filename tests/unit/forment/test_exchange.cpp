// The exchange keys in the field editor: Alt-C, Alt-E and Alt-M only on the
// market grid pages; through the loader the page is left and the question
// asked, N staying on the field with the report marked to be saved; Enter
// as yes in the exchange questions and as no in the zap question; the
// comparables program's command tail.
#include <sys/stat.h>

#include <string>

#include "forment/exchange.h"
#include "tests/unit/forment/forment_fixture.h"

namespace {

class Exchange : public FormentTest {
  protected:
    void SetUp() override {
        FormentTest::SetUp();
        // The report as loaded: a 704 report, registered for the exchanges.
        std::memcpy(rpt.in_hdr + HDR_FORM_TAG, RPT_FORM_TAG, FORM_TAG_SIZE);
    }
};

TEST_F(Exchange, OffTheGridTheExchangeKeysDoNothing) {
    constexpr int A_FILE_NO = 0;
    for (const char* key : {"Alt-C", "Alt-E", "Alt-M"}) {
        SCOPED_TRACE(key);
        fe.save_on_exit = 0;
        EXPECT_EQ(edit(PAGE_A1, std::string(key) + " F1", A_FILE_NO), KEY_F1);
        EXPECT_EQ(fe.save_on_exit, 0);
        EXPECT_EQ(exchange_comps(A_FILE_NO, KEY_ALT_C), A_FILE_NO);
        EXPECT_EQ(exchange_data_service(A_FILE_NO), A_FILE_NO);
    }
}

TEST_F(Exchange, ThroughTheLoaderTheQuestionDecides) {
    // comps_child 0 (the installation's default): the page is left, the
    // question asks, N stays on the field and Y leaves with the key.
    const int first = grid_first_field(GRID_SUBJECT + 1);
    struct Case {
        const char* keys;
        const char* question;
        int result;
    } cases[] = {
        {"Alt-C \"n\" F1", "Import Market Grid Data from Comps? Y", KEY_F1},
        {"Alt-C Enter", "Import Market Grid Data from Comps? Y", KEY_ALT_C},
        {"Alt-E \"Y\"", "Export Market Grid Data to Comps? Y", KEY_ALT_E},
        {"Alt-M \"N\" F1", "Import Market Grid Data from Data Service? Y", KEY_F1},
        {"Alt-M Enter", "Import Market Grid Data from Data Service? Y", KEY_ALT_M},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fe.save_on_exit = 0;
        show(PAGE_E1);
        ed.goto_field = (int16_t)first;
        kbd_feed_script(c.keys);
        int r = edit_page(page_table[PAGE_E1].fields, page_table[PAGE_E1].geoms, 0);
        expect_all_keys_used();
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(fe.save_on_exit, 1);
        EXPECT_EQ(ed.cur_field, first);
        // The question's window is closed again.
        EXPECT_EQ(screen.win_depth, -1);
    }
}

TEST_F(Exchange, TheQuestionsTakeEnterAsTheirDefault) {
    struct Case {
        const char* keys;
        bool zap, yes;
    } cases[] = {
        {"Enter", false, true},  {"\"y\"", false, true}, {"\"N\"", false, false},
        {"Esc \"n\"", false, false}, {"Enter", true, false}, {"\"Y\"", true, true},
        {"Esc Space \"n\"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zap ? "zap " : "exchange ") + c.keys);
        show(PAGE_E1);
        kbd_feed_script(c.keys);
        bool yes = c.zap ? zap_question() : exchange_question(KEY_ALT_C);
        expect_all_keys_used();
        EXPECT_EQ(yes, c.yes);
    }
    show(PAGE_E1);
    kbd_feed_script("");
    until_keys_out([] { exchange_question(KEY_ALT_C); });
    EXPECT_EQ(cells(11, 21, 37), "Import Market Grid Data from Comps? Y");
    screen.win_depth = -1;
}

TEST_F(Exchange, TheCommandTailCarriesTheWholeNameWithItsTrueLength) {
    struct Case {
        const char* name;
        int key;
        std::string tail;
    } cases[] = {
        {"OAKST.704", KEY_ALT_C, std::string(1, '\x0a') + " OAKST.704\r"},
        {"OAKST.704", KEY_ALT_E, std::string(1, '\x0d') + " OAKST.704 -A\r"},
        {"ABCDEFGH.704", KEY_ALT_E, std::string(1, '\x10') + " ABCDEFGH.704 -A\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail.substr(1));
        char tail[COMPS_TAIL_SIZE];
        ASSERT_TRUE(comps_tail(c.name, c.key, tail, sizeof tail));
        EXPECT_EQ(std::string(tail), c.tail);
    }
    // A name that would not fit is refused, never cut.
    char tail[COMPS_TAIL_SIZE] = "x";
    EXPECT_FALSE(comps_tail("ABCDEFGHIJKLMNOP.704", KEY_ALT_C, tail, sizeof tail));
    EXPECT_STREQ(tail, "");
    EXPECT_FALSE(comps_tail("OAKST.704", KEY_ALT_E, tail, 10));
}

}  // namespace

namespace {

TEST_F(Exchange, EndingIsOfferedOnlyWhileTheAppraisersVersionIsSafe) {
    // The comparables program cuts the report short; the appraiser answers
    // N (end), but the backup cannot be written (a folder holds its name):
    // the version is put back into the report instead and editing goes on.
    area.block()[BLK_COMPS_CHILD] = 1;
    drive.write("GRIDEX.EXE", "#!/bin/sh\ntruncate -s 200 '" + drive.host("DATA/TEST.704").string() + "'\n");
    chmod(drive.host("GRIDEX.EXE").c_str(), 0755);
    drive.mkdir("DATA/TEST.70K");
    const int first = grid_first_field(GRID_SUBJECT + 1);
    set_value(PAGE_E1, first, "9 Elm Row");
    show(PAGE_E1);
    ed.cur_field = (int16_t)first;
    kbd_feed_script("Enter \"n\"");
    ExitTrap e = trap_exit([&] { EXPECT_EQ(exchange_comps(first, KEY_ALT_C), first); });
    expect_all_keys_used();
    EXPECT_EQ(e.code, -1);
    EXPECT_EQ(value(PAGE_E1, first), "9 Elm Row");
    std::string saved = drive.read("DATA/TEST.704");
    EXPECT_GT(saved.size(), 200u);   // whole again
    EXPECT_NE(saved.find(std::string("9 Elm Row") + '\0'), std::string::npos);
}

}  // namespace
