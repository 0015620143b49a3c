// The addendum file: the DEFAULTS text in sections without text of their
// own, the records written and read back, the version 1 conversion, files
// cut short or damaged, the safe save with its retry, and where the files
// of the DEFAULTS report are.
#include "tests/support/fault_seam.h"
#include "tests/support/host_files.h"
#include "tests/unit/forment/addendum_fixture.h"

namespace {

constexpr uint8_t DEF = TL_DEFAULT;
constexpr uint8_t END = TL_PARA_END;
constexpr uint8_t ALT_M = TL_ALT_M;

const char* const OWN = "ADDEND/TEST.70A";
const char* const DEFAULTS = "DEFAULT/DEFAULTS.70A";

// A DEFAULTS addendum with a paragraph of two lines in every section:
// "d<section> first", "d<section> second".
std::vector<Lines> defaults_sections() {
    std::vector<Lines> s;
    for (int i = 0; i < ADD_SECTIONS; i++) {
        std::string d = "d" + std::to_string(i);
        s.push_back({{d + " first"}, {d + " second", END}});
    }
    return s;
}

// How a section that took the DEFAULTS paragraph reads.
Lines defaults_lines(int s) {
    std::string d = "d" + std::to_string(s);
    return {{d + " first", DEF | ALT_M}, {d + " second", DEF | ALT_M | END}};
}

class AddendumFile : public AddendumTest {
  protected:
    void SetUp() override {
        AddendumTest::SetUp();
        fault_plan.reset();
    }
    void TearDown() override {
        fault_plan.reset();
        AddendumTest::TearDown();
    }
    // Start again as FORMENT does: an empty pool, then the load (the notice
    // of a damaged file has a test of its own).
    void reload() {
        free_all_lines();
        alloc_lines();
        read_addendum(0, -1, nullptr);
        EXPECT_EQ(check_line_pool(), "");
    }
    // The file as the current sections would be written.
    std::string saved_bytes() {
        EXPECT_EQ(save_addendum_file("C:\\SCRATCH.70A"), 0);
        return drive.read("SCRATCH.70A");
    }
};

TEST_F(AddendumFile, ANewReportShowsTheDefaultsTextAndLeavesNoFileBehind) {
    drive.write(DEFAULTS, addendum_file(defaults_sections()));
    // A file that was saved with nothing of the report's own reads as none.
    for (bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "a file of empty sections" : "no file");
        if (stale) drive.write(OWN, addendum_file(std::vector<Lines>(ADD_SECTIONS)));
        reload();
        for (int s = 0; s < ADD_SECTIONS; s++) EXPECT_EQ(section_lines(s), defaults_lines(s)) << s;
        EXPECT_FALSE(adm.damaged);
        // The paragraph's marks are shown in colour 2.
        draw_line_row(ADD_TEXT_TOP, adm.section_head[3], false);
        EXPECT_EQ(attr_at(ADD_TEXT_TOP, 79), attr(2));
        EXPECT_EQ(cells(ADD_TEXT_TOP, 1, 8), "d3 first");
        // Nothing typed: saving leaves no file, so the next start takes the
        // DEFAULTS text afresh.
        EXPECT_EQ(write_addendum(), 0);
        EXPECT_FALSE(drive.exists(OWN));
    }
}

TEST_F(AddendumFile, OwnTextIsSavedWithTheDefaultLinesWhichStayDefaultLines) {
    drive.write(DEFAULTS, addendum_file(defaults_sections()));
    reload();
    int n = first_text_line(4, 0);
    std::strcpy(line_at(n).text, "the report's own words");
    line_at(n).reserved = 0x5A;
    const Lines before = section_lines(4);
    ASSERT_EQ(before.size(), 3u);

    ASSERT_EQ(write_addendum(), 0);
    // Every line of section 4 as a record with its links at the time of
    // writing; the other sections empty.
    std::string expected(1, '\2');
    for (int s = 0; s < ADD_SECTIONS; s++) {
        if (s != 4) {
            expected += empty_record(line_at(adm.section_head[s]).flags);
            continue;
        }
        for (int m = adm.section_head[4]; m >= 0; m = line_at(m).next)
            expected += add_record(line_at(m).text, line_at(m).flags, line_at(m).prev, line_at(m).next,
                                   line_at(m).reserved);
    }
    EXPECT_EQ(drive.read(OWN), expected);

    reload();
    EXPECT_EQ(section_lines(4), before);
    EXPECT_EQ(line_at(nth_line(4, 2)).reserved, 0x5A);
    EXPECT_EQ(section_lines(1), defaults_lines(1));
}

TEST_F(AddendumFile, AVersion1FileLacksTheFirstAndTheLastTwoSections) {
    drive.write(DEFAULTS, addendum_file(defaults_sections()));
    drive.write(OWN, addendum_file({{{"one"}}, {{"two"}}, {{"three"}}, {{"four"}}}, 1));
    reload();
    EXPECT_EQ(texts(1), std::vector<std::string>{"one"});
    EXPECT_EQ(texts(4), std::vector<std::string>{"four"});
    for (int s : {0, 5, 6}) EXPECT_EQ(section_lines(s), defaults_lines(s)) << s;
    EXPECT_FALSE(adm.damaged);
}

TEST_F(AddendumFile, ADamagedFileGivesWhatCanBeReadAndNothingMore) {
    drive.write(DEFAULTS, addendum_file(defaults_sections()));
    const std::string good = addendum_file({{{"zero"}}, {{"one a"}, {"one b"}}, {{"two"}}, {}, {}, {}, {}});
    // A record that looks whole, as what follows a bad one may.
    const std::string bait = add_record("not section 2's", 0, -1, -1);
    std::string long_text(LINE_TEXT_MAX, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> one;  // what section 1 holds
        bool section2_defaults;        // section 2 holds the DEFAULTS text
        bool damaged;
    } cases[] = {
        {"whole", good, {"one a", "one b"}, false, false},
        {"cut in section 1's second record", good.substr(0, 1 + 12 + 14), {"one a"}, true, true},
        {"cut after the version byte", good.substr(0, 1), {"d1 first", "d1 second"}, true, true},
        {"a length byte too small",
         "\2" + add_record("zero", 0, -1, -1) + std::string(1, '\6') + "abcdef" + bait, {""}, true, true},
        {"a length byte too large",
         "\2" + add_record("zero", 0, -1, -1) + std::string(1, (char)(ADD_RECORD_MAX + 1)) + bait, {""},
         true, true},
        {"a length byte of 255", "\2" + add_record("zero", 0, -1, -1) + "\xff" + bait + bait, {""}, true,
         true},
        {"a line of 78 characters",
         addendum_file({{{"zero"}}, {{long_text}}, {{"two"}}, {}, {}, {}, {}}), {long_text}, false, false},
        {"an unknown version", addendum_file({{{"zero"}}}, 3), {"d1 first", "d1 second"}, true, true},
        {"an empty file", "", {"d1 first", "d1 second"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive.write(OWN, c.bytes);
        reload();
        EXPECT_EQ(texts(1), c.one);
        if (c.section2_defaults)
            EXPECT_EQ(section_lines(2), defaults_lines(2));
        else
            EXPECT_EQ(texts(2), std::vector<std::string>{"two"});
        EXPECT_EQ(adm.damaged, c.damaged);
        for (int s = 0; s < ADD_SECTIONS; s++) EXPECT_GE(adm.section_head[s], 0) << s;
    }
}

TEST_F(AddendumFile, ADamagedFileIsSaidAndKeptUntilTheUserSaves) {
    drive.write(OWN, "\2" + add_record("zero", 0, -1, -1) + "\xff");
    kbd_feed_script("Enter");
    fe.hold_autosave = 0;
    load_addendum_all();
    EXPECT_EQ(fe.hold_autosave, 1);
    EXPECT_TRUE(adm.damaged);
    expect_all_keys_used();

    // The notice waits for a key.
    kbd_clear();
    until_keys_out([] { load_addendum_all(); });
    EXPECT_EQ(row_text(23), "TEST.70A is damaged: only what could be read of it is shown.");
}

TEST_F(AddendumFile, TheReportsOwnTextIsNotCrowdedOutOfThePoolByDefaultsText) {
    std::vector<Lines> defaults(ADD_SECTIONS);
    for (int s : {0, 6})
        for (int i = 0; i < 5; i++) defaults[s].push_back({"boilerplate"});
    drive.write(DEFAULTS, addendum_file(defaults));
    Lines own;
    for (int i = 0; i < ADD_LINES - 8; i++) own.push_back({"line " + std::to_string(i)});
    drive.write(OWN, addendum_file({{}, own, {}, {}, {}, {}, {}}));
    reload();
    EXPECT_EQ(section_lines(1).size(), own.size());
    EXPECT_EQ(texts(1).back(), own.back().text);
}

TEST_F(AddendumFile, EveryStepOfASaveFailingLeavesTheOldFile) {
    set_section(1, {{"old text"}});
    const std::string old = saved_bytes();
    drive.write(OWN, old);
    set_section(1, {{"new text"}, {"and more", END}});
    const std::string fresh = saved_bytes();

    fault_plan.reset();
    ASSERT_EQ(save_addendum_file("C:\\ADDEND\\TEST.70A"), 0);
    const std::vector<DosStep> steps = fault_plan.trace;
    ASSERT_EQ(drive.read(OWN), fresh);
    ASSERT_GE(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE("step " + std::to_string(i));
        drive.write(OWN, old);
        fault_plan.fail_call((int)i, ENOSPC);
        int r = save_addendum_file("C:\\ADDEND\\TEST.70A");
        bool in_place = steps[i] == DosStep::dirsync;  // the new file is there, perhaps not on disk
        EXPECT_EQ(r, 1);
        EXPECT_EQ(drive.read(OWN), in_place ? fresh : old);
        EXPECT_EQ(names_in(drive.host("ADDEND")), std::vector<std::string>{"TEST.70A"});
    }
}

TEST_F(AddendumFile, AFailingSaveAsksAbortOrRetry) {
    set_section(1, {{"kept"}});
    drive.write(OWN, "old");
    fault_plan.fail_every(DosStep::create, EACCES);
    until_keys_out([] { write_addendum(); });
    EXPECT_EQ(row_text(23).substr(4), "Error writing C:\\ADDEND\\TEST.70A:  A=Abort/R=Retry");

    kbd_feed_script("\"a\"");
    EXPECT_EQ(write_addendum(), 1);
    EXPECT_EQ(drive.read(OWN), "old");
    EXPECT_EQ(cells(23, 2, 76), std::string(76, ' '));

    fault_plan.fail_call(0, EIO);
    kbd_feed_script("\"R\"");
    EXPECT_EQ(write_addendum(), 0);
    EXPECT_EQ(drive.read(OWN)[0], '\2');
    expect_all_keys_used();
}

TEST_F(AddendumFile, TheDefaultsReportKeepsItsAddendumWithItAndOthersFindItInEitherPlace) {
    std::strcpy(fe.rpt_name, "defaults.704");
    set_section(5, {{"boilerplate for section L", END}});
    ASSERT_EQ(write_addendum(), 0);
    EXPECT_TRUE(drive.exists(DEFAULTS));
    EXPECT_FALSE(drive.exists("ADDEND/DEFAULTS.70A"));

    // Another report takes it from DEFAULT, and from ADDEND when it is there.
    std::strcpy(fe.rpt_name, "OAK.704");
    for (int where = 0; where < 2; where++) {
        if (where == 1) std::filesystem::rename(drive.host(DEFAULTS), drive.host("ADDEND/DEFAULTS.70A"));
        reload();
        EXPECT_EQ(section_lines(5), (Lines{{"boilerplate for section L", DEF | ALT_M | END}})) << where;
    }
}

TEST_F(AddendumFile, OneSectionFromAnotherReportsFile) {
    drive.write(DEFAULTS, addendum_file(defaults_sections()));
    drive.write("DATA/OTHER.70A", addendum_file({{{"x"}}, {}, {{"their two"}, {"lines"}}, {}, {}, {}, {}}));
    all_sections_empty();
    set_section(1, {{"ours"}});
    for (int s : {1, 2}) {
        release_section(s);
        read_addendum(1, s, "C:\\DATA\\OTHER.70A");
    }
    // Their empty section takes the DEFAULTS text; their text ends a paragraph.
    EXPECT_EQ(section_lines(1), defaults_lines(1));
    EXPECT_EQ(section_lines(2), (Lines{{"their two"}, {"lines", END}}));
    EXPECT_EQ(texts(0), std::vector<std::string>{""});
    EXPECT_EQ(check_line_pool(), "");
}

}  // namespace
