// The printer configuration: configured printers and the location 0 that
// ends them, the settings with their locks, the name lists and their
// bounds, the printer definitions, and the errors of each part.
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

// The tests start from the fixture's config_text() and change one spot, so the line numbers they
// expect are positions in that text. Adding or removing a line there shifts them.
class Config : public FormprtTest {
  protected:
    // The configuration text with one of its lines replaced.
    static std::string with(const std::string& from, const std::string& to) {
        std::string t = config_text();
        // Only the first match is replaced, so from must run over enough neighbouring lines to pin
        // one place, as "T N\n*\n" pins the last of three equal lines. A text that is not found
        // fails here, and replace() then throws on npos.
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    }
    std::string load_error(const std::string& text) {
        write_config(text);
        return error_of([] { loadpaper(); });
    }
    static std::string path() { return "C:\\PAK\\VESK.PCD"; }
};

TEST_F(Config, PrintersUpToTheFirstLocationZero) {
    // The rows after the first zero have locations 1 and 2 again, yet the count must stay 2. The
    // block keeps its five rows, because the reader wants exactly that many.
    write_config(with("N 1 0 0 2\nN 2 1 1 3\nN 2 2 2 3\nN 0 0 0 0\nN 0 0 0 0\n",
                      "N 1 0 0 2\nN 2 1 1 3\nN 0 0 0 0\nN 1 0 0 0\nN 2 0 0 0\n"));
    loadpaper();
    EXPECT_EQ(pcd.count, 2);
    write_config();
    loadpaper();
    ASSERT_EQ(pcd.count, 3);
    // prn counts from 1, so prn[3] is the third row, "N 2 2 2 3": location, feed, paper, kind.
    const ConfPrinter& p = pcd.prn[3];
    EXPECT_EQ(p.location, 2);
    EXPECT_EQ(p.feed, 2);
    EXPECT_EQ(p.paper, 2);
    EXPECT_EQ(p.kind, 3);
    EXPECT_EQ(p.name, "Laser");
    EXPECT_EQ(p.device, "LPT2");
    EXPECT_EQ(pcd.prn[1].device, "LPT1");  // its colon cut
    // Name lists count from 0: index 2 is the third name. An index outside the list, such as 3 of
    // three papers or -1, gives an empty name and no error.
    EXPECT_EQ(list_name(LIST_FEEDS, p.feed), "Lower tray");
    EXPECT_EQ(list_name(LIST_PAPERS, p.paper), "Letterhead");
    EXPECT_EQ(list_name(LIST_PAPERS, 3), "");
    EXPECT_EQ(list_name(LIST_PAPERS, -1), "");
    EXPECT_EQ(pak.kinds, 4);
    EXPECT_EQ(pak.feeds, 3);
}

TEST_F(Config, APrinterWhoseDefinitionIsMissingHasNoName) {
    // The file defines two printers, so location 7 points at none. The load still succeeds.
    write_config(with("N 2 2 2 3\n", "N 7 2 2 3\n"));
    loadpaper();
    EXPECT_EQ(pcd.prn[3].name, "");
    EXPECT_EQ(pcd.prn[3].device, "");
}

TEST_F(Config, SettingsAndTheirLocks) {
    // A locked setting is held as a lower case letter, an open one in upper case, whatever case
    // the file uses: "T q" gives Q, "T L F" gives f. Only the first letter of a word counts.
    // Copies are a digit, which has no case, so their lock needs a flag of its own.
    struct Case {
        const char* lines;
        char stage, copies;
        bool copies_lock;
        char queue, order, spawn;
    } cases[] = {
        {"T F\nT 1\nT N\nT N\nT N\n", 'F', '1', false, 'N', 'N', 'N'},
        {"T L F\nT 3\nT q\nT inverted\nT S\n", 'f', '3', false, 'Q', 'I', 'S'},
        {"T draft\nT L 9\nT LN\nT L A\nT l n\n", 'D', '9', true, 'n', 'a', 'n'},
    };
    for (const Case& c : cases) {
        write_config(with("T F\nT 1\nT N\nT N\nT N\n", c.lines));
        loadpaper();
        EXPECT_EQ(st.stage_f, c.stage) << c.lines;
        EXPECT_EQ(st.copies_f, c.copies) << c.lines;
        EXPECT_EQ(st.copies_lock, c.copies_lock) << c.lines;
        EXPECT_EQ(st.queue_f, c.queue) << c.lines;
        EXPECT_EQ(st.order_f, c.order) << c.lines;
        EXPECT_EQ(st.spawn_f, c.spawn) << c.lines;
    }
    EXPECT_TRUE(is_locked('f'));
    st.debug = true;  // debug mode unlocks every setting
    EXPECT_FALSE(is_locked('f'));
}

TEST_F(Config, Errors) {
    struct Case {
        std::string text;
        const char* error;
        int line;
    } cases[] = {
        {with("T 1\n", "T 0\n"), "Number value out of range", 9},
        {with("T 1\n", "T X\n"), "Number value out of range", 9},
        {with("T F\n", "T X\n"), "Syntax bad", 8},
        {with("T F\n", "T\n"), "Syntax bad", 8},
        {with("T F\n", "T L\n"), "Premature end of line", 8},
        {with("T F\n", "N 1\n"), "Wrong line type", 8},
        {with("N 0 0 0 0\nN 0 0 0 0\n*\n", "N 0 0 0 0\n*\n"), "Wrong line type", 6},
        {with("N 0 0 0 0\nN 0 0 0 0\n*\n", "N 0 0 0 0\nN 0 0 0 0\nN 0 0 0 0\n*\n"),
         "Expected end of data block", 7},
        {with("N 1 0 0 2\n", "N 1 0 0\n"), "Wrong number of number tokens", 2},
        {with("T N\n*\n", "T N\nT N\n*\n"), "Expected end of data block", 13},
        {with("T Matrix\n", "C 12\n"), "Wrong line type", 14},
        {with("T LPT1:\n", "C 12\n"), "Wrong line type", 15},
        {with("T Form\nT Plain paper\nT Letterhead\n*\n", "T Form\n"), "Premature end of file", 55},
        {with("T Tractor\n", "N 1\n"), "Wrong line type", 51},
    };
    for (const Case& c : cases) EXPECT_EQ(load_error(c.text), pak_error(c.error, c.line, path())) << c.text;
}

TEST_F(Config, NameListBounds) {
    auto names = [](int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += "T Feed " + std::to_string(i) + "\n";
        return s;
    };
    const std::string feeds = "T Tractor\nT Upper tray\nT Lower tray\n";
    write_config(with(feeds, names(14)));
    loadpaper();
    EXPECT_EQ(pcd.list[LIST_FEEDS].size(), 14u);
    EXPECT_EQ(pak.feeds, 14);
    // Fifteen feed names: the list did not end where it must.
    EXPECT_EQ(load_error(with(feeds, names(15))), pak_error("Expected end of data block", 65, path()));
    std::string papers = "T Form\nT Plain paper\nT Letterhead\n";
    write_config(with(papers, names(99)));
    loadpaper();
    EXPECT_EQ(pcd.list[LIST_PAPERS].size(), 99u);
    // Position 7 is just past "ERROR: ", so the message must come first; its line number is not
    // checked here.
    EXPECT_EQ(load_error(with(papers, names(100))).find("Expected end of data block"), 7u);
}

TEST_F(Config, TooManyDefinitions) {
    // One whole definition: name, device, eleven command lines, one number line and the end mark.
    std::string def = "T P\nT LPT3\nC\nC\nC\nC\nC\nC\nC\nC\nC\nC\nC\nN 0 0 0 0\n*\n";
    std::string text = config_text();
    // This finds the mark that closes the whole group of definitions, so the new ones go in before
    // it, after the two already there.
    size_t at = text.find("*\nT Plain\n");
    std::string ten, eleven;
    // Two definitions plus eight make ten, which load; the ninth added makes eleven, which is
    // refused.
    for (int i = 0; i < 8; i++) ten += def;
    eleven = ten + def;
    write_config(std::string(text).insert(at, ten));
    loadpaper();
    EXPECT_EQ(error_of([] { loadpt(11); }), "ERROR: LOADPT() BAD CONFIG TABLE VALUE? LOCATION=11.");
    EXPECT_EQ(load_error(std::string(text).insert(at, eleven)).find("To many printers defined"), 7u);
}

TEST_F(Config, LoadptReadsOneDefinition) {
    write_config();
    loadpaper();
    EXPECT_EQ(loadpt(2), 2);
    const PrinterDef& d = pcd.def;
    EXPECT_EQ(d.name, "Laser");
    EXPECT_EQ(d.device, "LPT2");
    // A command is kept as its letter followed by the bytes it sends. The literal is split because
    // E is a hex digit and would otherwise be read as part of \x1B.
    EXPECT_EQ(d.cmd[CMD_JOB_START], "C\x1B" "E");
    EXPECT_EQ(d.cmd[CMD_NEW_LINE], "C\r\n");
    EXPECT_EQ(d.cmd[CMD_ALIGN_END], "CI");
    // A command line without arguments keeps its letter alone, so it is not an empty string.
    EXPECT_EQ(d.cmd[CMD_ALIGN_START], "C");
    EXPECT_EQ(d.check_char, 88);
    EXPECT_EQ(d.left_margin, 2);
    EXPECT_EQ(d.print_mode, MODE_PAGE);
    loadpt(1);
    EXPECT_EQ(pcd.def.name, "Matrix");
    EXPECT_EQ(pcd.def.device, "LPT1");
    // A definition whose location the file does not hold runs into the lists.
    EXPECT_EQ(error_of([] { loadpt(3); }), pak_error("Wrong line type", 44, path()));
    EXPECT_EQ(error_of([] { loadpt(0); }), "ERROR: LOADPT() BAD CONFIG TABLE VALUE? LOCATION=0.");
    write_config(with("C 27 \"E\"\nC 27 \"E\"\n", "C 27 \"E\"\nG 27 \"E\"\n"));
    EXPECT_EQ(error_of([] { loadpt(2); }), pak_error("Wrong line type", 32, path()));
    write_config(with("N 88 2 3 0\n", "N 88 2 3\n"));
    EXPECT_EQ(error_of([] { loadpt(2); }), pak_error("Wrong number of number tokens", 42, path()));
    write_config(with("N 88 2 3 0\n*\n*\n", "N 88 2 3 0\nC\n*\n"));
    EXPECT_EQ(error_of([] { loadpt(2); }), pak_error("Expected end of data block", 43, path()));
}

TEST_F(Config, AMissingFileIsFatal) {
    // No write_config() comes before this call, so the test relies on the fixture leaving the
    // folder without a configuration.
    EXPECT_EQ(error_of([] { loadpaper(); }),
              "ERROR: LOADPAPER() PAPER FILE [C:\\PAK\\VESK.PCD] NOT FOUND.");
}

}  // namespace
