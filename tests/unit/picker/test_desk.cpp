// The desk's keys, in process: where the cursor comes back, which command
// lines each key leaves for kwell, the questions before a report that
// cannot be read, copying and archiving from the list, the find text.
#include "lib/block.h"
#include "picker/picker.h"
#include "picker/screen.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "tests/unit/picker/desk_fixture.h"

namespace {

class KeyTest : public DeskTest {
  protected:
    void SetUp() override {
        DeskTest::SetUp();
        fixture_folder();
        set_return_cmd("");
    }
    // Run the desk with `keys` in a session whose last program left
    // `return_cmd`: the exit it took, or code -1 when it was still waiting
    // for a key (the screen then shows what it waited on).
    ExitTrap run(const std::string& keys, std::vector<std::string> args = {},
                 const std::string& return_cmd = "") {
        std::memset(area.bytes, 0, 2 * AREA_CMD_SIZE);
        set_return_cmd(return_cmd);
        kbd_clear();
        clearkeys();
        kbd_feed_script(keys);
        args.insert(args.begin(), "picker");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        try {
            return trap_exit([&] { desk_run((int)argv.size(), argv.data()); });
        } catch (const KeysOut&) {
            return ExitTrap{-1, ""};
        }
    }
    std::string cursor_name() const { return desk.entries[desk.view[desk.cur]].name; }
};

TEST_F(KeyTest, TheCursorComesBackOnTheReportThatWasOpen) {
    struct Case {
        std::vector<std::string> args;
        const char* return_cmd;
        const char* cursor;
        SortOrder sort;
    } cases[] = {
        {{}, "", "OAK.704", SORT_CHANGED},                            // a fresh session
        {{}, "PICKR.EXE ELM.704 /S:N", "ELM.704", SORT_NAME},        // FORMENT left the report
        {{}, "C:\\FORMS\\FORMENT elm.704", "ELM.704", SORT_CHANGED},  // after a print from the form
        {{"SAMPLE.704", "/S:F"}, "PICKR.EXE ELM.704 /S:N", "SAMPLE.704", SORT_NUMBER},  // FORMPRT
        {{}, "PICKR.EXE GONE.704 /S:Q", "OAK.704", SORT_CHANGED},    // nothing there to find
        {{}, "AREATOOL --log x", "OAK.704", SORT_CHANGED},
        {{"DEFAULTS.704"}, "", "DEFAULTS.704", SORT_CHANGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.return_cmd);
        EXPECT_EQ(run("", c.args, c.return_cmd).code, -1);
        EXPECT_EQ(cursor_name(), c.cursor);
        EXPECT_EQ(desk.sort, c.sort);
        // Its row is on the screen, in the cursor's colour.
        int row = LIST_TOP + desk.cur - desk.top;
        EXPECT_EQ(cells(row, 2, (int)std::strlen(c.cursor)), c.cursor);
        EXPECT_EQ(vid_cell(row, 2)[1], attr(5));
    }
}

TEST_F(KeyTest, KeysHandTheReportOverToTheProgramThatDoesTheWork) {
    const std::string defaults = fixture_report("", "", "Harlow");
    put("DEFAULT/DEFAULTS.704", defaults, 3);
    struct Case {
        const char* keys;
        const char *next, *ret, *message;
    } cases[] = {
        {"Enter", "C:\\FORMS\\FORMENT OAK.704", "PICKR.EXE OAK.704 /S:C", "Loading Form Entry Program..."},
        {"Down Enter", "C:\\FORMS\\FORMENT SAMPLE.704", "PICKR.EXE SAMPLE.704 /S:C", "Loading Form Entry Program..."},
        {"Down p", "C:\\FORMS\\FORMPRT SAMPLE.704", "PICKR.EXE SAMPLE.704 /S:C", "Loading Print Program..."},
        {"s s Home Enter", "C:\\FORMS\\FORMENT ELM.704", "PICKR.EXE ELM.704 /S:F", "Loading Form Entry Program..."},
        {"End Enter", "C:\\FORMS\\FORMENT DEFAULTS.704", "PICKR.EXE DEFAULTS.704 /S:C", "Loading Form Entry Program..."},
        {"PgDn PgUp Enter", "C:\\FORMS\\FORMENT OAK.704", "PICKR.EXE OAK.704 /S:C", "Loading Form Entry Program..."},
        {"n \"pine\" Enter", "C:\\FORMS\\FORMENT PINE.704 create", "PICKR.EXE PINE.704 /S:C", "Loading Form Entry Program..."},
        {"n \"oak\" Backspace \"k\" Enter", "", "", ""},  // OAK.704 is taken
        {"f \"lark\" Enter Enter", "C:\\FORMS\\FORMENT SAMPLE.704", "PICKR.EXE SAMPLE.704 /S:C", "Loading Form Entry Program..."},
        {"F3", "", "", ""},
        {"Esc", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        drive.write("DATA/PINE.704", "");
        std::filesystem::remove(drive.host("DATA/PINE.704"));
        ExitTrap e = run(c.keys);
        bool ends = std::string(c.keys) == "F3" || std::string(c.keys) == "Esc";
        if (!*c.next && !ends) {
            EXPECT_EQ(e.code, -1);  // still at the desk
            continue;
        }
        EXPECT_EQ(e.code, 0);
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(area_text(AREA_NEXT_CMD), c.next);
        EXPECT_EQ(area_text(AREA_RETURN_CMD), c.ret);
    }
    // The new report started from DEFAULTS.
    EXPECT_FALSE(drive.exists("DATA/PINE.704")) << "removed by the loop";
    ExitTrap e = run("n \"pine\" Enter");
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(drive.read("DATA/PINE.704"), defaults);
}

TEST_F(KeyTest, AReportIsOpenedOnlyWhenTheFormCanOpenIt) {
    // BROKEN.704 is the fifth row.
    EXPECT_EQ(run("Down Down Down Down Enter").code, -1);
    EXPECT_NE(row_text(11).find("BROKEN.704 cannot be read. Open it as a new report (Y/N)? N"),
              std::string::npos)
        << vid_text_screen();
    EXPECT_EQ(run("Down Down Down Down Enter \"n\"").code, -1);
    EXPECT_EQ(area_text(AREA_NEXT_CMD), "");
    ExitTrap e = run("Down Down Down Down Enter \"y\"");
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(area_text(AREA_NEXT_CMD), "C:\\FORMS\\FORMENT BROKEN.704");

    // Nor one that FORMENT has open elsewhere: it would refuse it and end.
    DosClaim held;
    ASSERT_EQ(dos_claim("C:\\DATA\\SAMPLE.704", &held), DOS_OK);
    EXPECT_EQ(run("Down Enter").code, -1);
    dos_unclaim(&held);
    EXPECT_EQ(row_text(24), "SAMPLE.704 is in use at another station");
    EXPECT_EQ(area_text(AREA_NEXT_CMD), "");

    // An older version is not opened (FORMENT would end on it), nor printed.
    long beeps = con_beep_count();
    EXPECT_EQ(run("Down Down Down Enter").code, -1);
    EXPECT_EQ(row_text(24), "OLDFORM.704 was written by an older version: convert it first");
    EXPECT_GT(con_beep_count(), beeps);
    EXPECT_EQ(run("Down Down Down Down p").code, -1);
    EXPECT_EQ(row_text(24), "BROKEN.704 cannot be read, so it cannot be printed");
    EXPECT_EQ(area_text(AREA_NEXT_CMD), "");
}

TEST_F(KeyTest, CopyAndArchiveFromTheList) {
    drive.write("ADDEND/SAMPLE.70A", "addendum");
    // Copy SAMPLE (the second row) to PINE: the copy is the newest report,
    // and the cursor is on it.
    EXPECT_EQ(run("Down c \"pine\" Enter").code, -1);
    EXPECT_EQ(drive.read("DATA/PINE.704"), sample_report());
    EXPECT_EQ(drive.read("ADDEND/PINE.70A"), "addendum");
    EXPECT_EQ(cursor_name(), "PINE.704");
    EXPECT_EQ(desk.cur, 0);
    EXPECT_EQ(row_text(23), " SAMPLE.704 copied to PINE.704");
    EXPECT_NE(row_text(22).find(" 8 reports "), std::string::npos);

    // A taken name is refused with the reason; Esc gives up the copy.
    EXPECT_EQ(run("Down c \"oak\" Enter").code, -1);
    EXPECT_EQ(row_text(24), "C:\\DATA\\OAK.704 already exists");
    EXPECT_EQ(run("Down c \"elm\" Esc").code, -1);
    EXPECT_EQ(row_text(23), "");
    EXPECT_NE(row_text(22).find(" 8 reports "), std::string::npos);

    // Archive SAMPLE: N keeps it, Y moves it; the cursor stays on its row.
    EXPECT_EQ(run("Down Down d").code, -1);
    EXPECT_NE(row_text(11).find("Move SAMPLE.704 and its side files to the archive (Y/N)? N"),
              std::string::npos);
    EXPECT_EQ(run("Down Down d Enter").code, -1);
    EXPECT_TRUE(drive.exists("DATA/SAMPLE.704"));
    EXPECT_EQ(run("Down Down d \"Y\"").code, -1);
    EXPECT_FALSE(drive.exists("DATA/SAMPLE.704"));
    EXPECT_EQ(drive.read("ARCHIVE/SAMPLE.704"), sample_report());
    EXPECT_EQ(drive.read("ARCHIVE/SAMPLE.70A"), "addendum");
    EXPECT_EQ(row_text(23), " SAMPLE.704 moved to the archive");
    EXPECT_EQ(cursor_name(), "ELM.704");
    EXPECT_NE(row_text(22).find(" 7 reports "), std::string::npos);
}

TEST_F(KeyTest, TheFindTextIsTypedErasedAndCleared) {
    EXPECT_EQ(run("f \"el\"").code, -1);
    EXPECT_EQ(desk.view.size(), 1u);
    EXPECT_EQ(cursor_name(), "ELM.704");
    EXPECT_NE(row_text(22).find(" Find: el "), std::string::npos);
    EXPECT_EQ(row_text(24), "Type to find  Backspace Erase  Enter Done  Esc Show all");
    EXPECT_EQ(video.cur_row, 22);  // the cursor after the text typed
    EXPECT_EQ(video.cur_col, 39);

    // "e": SAMPLE, ELM, BROKEN, NOTES and DEFAULTS by their names, and
    // nothing by what OLDFORM holds.
    EXPECT_EQ(run("f \"el\" Backspace").code, -1);
    EXPECT_EQ(desk.view.size(), 5u);
    EXPECT_EQ(run("f \"elm\" Enter").code, -1);
    EXPECT_FALSE(desk.finding);
    EXPECT_EQ(desk.view.size(), 1u);
    EXPECT_NE(row_text(24).find("Enter Open"), std::string::npos);
    // Esc shows every report again, the cursor on the one found.
    EXPECT_EQ(run("f \"elm\" Esc").code, -1);
    EXPECT_EQ(desk.view.size(), 7u);
    EXPECT_EQ(cursor_name(), "ELM.704");
    EXPECT_EQ(desk.filter[0], 0);
    // A cursor key ends the typing and moves.
    EXPECT_EQ(run("f \"o\" Down").code, -1);
    EXPECT_FALSE(desk.finding);
    EXPECT_EQ(desk.cur, 1);
}

}  // namespace
