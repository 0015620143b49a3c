// Extraction of addendum text from another report: one section inserted,
// appended or in place of the section's lines (also through the page
// editor's Alt-X), nothing when the other report has no text of its own
// for it or no addendum file; a section extracted with its addendum on the
// appraiser's word; where another report's addendum file is found.
#include <string>

#include "forment/extract.h"
#include "tests/unit/forment/addendum_fixture.h"

namespace {

constexpr int H_COMMENTS = 4;   // the section of field H-1-1

class ExtractAddendum : public AddendumTest {
  protected:
    void SetUp() override {
        AddendumTest::SetUp();
        // The other report, and its addendum file with its own text for
        // the general comments and nothing else.
        drive.write("DATA/OTHER.704", "704:");
        std::vector<Lines> other(ADD_SECTIONS);
        other[H_COMMENTS] = {{"theirs 1"}, {"theirs 2", TL_PARA_END}};
        drive.write("ADDEND/OTHER.70A", addendum_file(other));
        all_sections_empty();
        set_section(H_COMMENTS, {{"mine 1"}, {"mine 2", TL_PARA_END}});
    }
    void extract(const std::string& keys) {
        kbd_feed_script(keys);
        extractaddendum(H_COMMENTS);
        expect_all_keys_used();
        EXPECT_EQ(screen.win_depth, -1);
        EXPECT_EQ(check_line_pool(), "");
    }
    using Texts = std::vector<std::string>;
};

TEST_F(ExtractAddendum, InsertAppendOrReplace) {
    struct Case {
        const char* mode;
        Texts after;
    } cases[] = {
        {"i", {"theirs 1", "theirs 2", "mine 1", "mine 2"}},
        {"A", {"mine 1", "mine 2", "theirs 1", "theirs 2"}},
        {"r", {"theirs 1", "theirs 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        set_section(H_COMMENTS, {{"mine 1"}, {"mine 2", TL_PARA_END}});
        int free_before = count_free_lines();
        extract(std::string("\"OTHER\" Enter \"") + c.mode + "\" Enter");
        EXPECT_EQ(texts(H_COMMENTS), c.after);
        EXPECT_EQ(adm.free_lines, free_before - ((int)c.after.size() - 2));
    }
}

TEST_F(ExtractAddendum, NothingOfTheOthersOwnChangesNothing) {
    // A section the other file leaves empty, a report without an addendum
    // file, and the questions cancelled.
    drive.write("DATA/BARE.704", "704:");
    struct Case {
        int section;
        const char* keys;
    } cases[] = {
        {H_COMMENTS + 1, "\"OTHER\" Enter \"i\" Enter"},
        {H_COMMENTS, "\"BARE\" Enter \"r\" Enter Space"},
        {H_COMMENTS, "\"OTHER\" Enter Esc"},
        {H_COMMENTS, "Esc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        set_section(c.section, {{"mine 1"}});
        kbd_feed_script(c.keys);
        extractaddendum(c.section);
        expect_all_keys_used();
        EXPECT_EQ(texts(c.section), Texts{"mine 1"});
        EXPECT_EQ(check_line_pool(), "");
    }
    set_section(H_COMMENTS, {{"mine 1"}});
    kbd_feed_script("\"BARE\" Enter \"r\" Enter");
    until_keys_out([&] { extractaddendum(H_COMMENTS); });
    EXPECT_EQ(cells(13, 13, 23), "Error...File not found!");
    screen.win_depth = -1;
}

TEST_F(ExtractAddendum, ThePageEditorsAltXTakesTheTextOver) {
    run_editor(H_COMMENTS, 1, 0, "Alt-X \"OTHER\" Enter \"R\" Enter F3");
    EXPECT_EQ(texts(H_COMMENTS), (Texts{"theirs 1", "theirs 2"}));
    run_editor(H_COMMENTS, 0, 0, "Alt-X \"other\" Enter \"A\" Enter F3");
    EXPECT_EQ(texts(H_COMMENTS), (Texts{"theirs 1", "theirs 2", "theirs 1", "theirs 2"}));
}

TEST_F(ExtractAddendum, ASectionComesWithItsAddendumOnTheAppraisersWord) {
    // H-1-1, the general comments, names the section.
    std::string values;
    for (int n = 0; n < NUM_FIELDS; n++) values += "v" + std::to_string(n) + '\0';
    std::string hdr(RPT_HDR_SIZE, '\0');
    hdr.replace(0, 4, "704:");
    hdr[HDR_VERSION] = RPT_VERSION;
    drive.write("DATA/OTHER.704", hdr + (char)RPT_SEPARATOR + values);
    struct Case {
        const char* keys;
        Texts after;
    } cases[] = {
        {"\"OTHER\" Enter \"y\" Enter", {"theirs 1", "theirs 2"}},
        {"\"OTHER\" Enter \"n\" Enter", {"mine 1", "mine 2"}},
        {"\"OTHER\" Enter Enter", {"mine 1", "mine 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        set_section(H_COMMENTS, {{"mine 1"}, {"mine 2", TL_PARA_END}});
        show(PAGE_H1);
        ed.cur_field = 1;
        kbd_feed_script(c.keys);
        extractsection();
        expect_all_keys_used();
        EXPECT_EQ(texts(H_COMMENTS), c.after);
        EXPECT_STREQ(page_table[PAGE_H1].fields[1].fval, "v244");
        EXPECT_EQ(check_line_pool(), "");
    }
    // Without an addendum file the question is not asked.
    drive.write("DATA/BARE.704", hdr + (char)RPT_SEPARATOR + values);
    set_section(H_COMMENTS, {{"mine 1"}});
    show(PAGE_H1);
    kbd_feed_script("\"BARE\" Enter");
    extractsection();
    expect_all_keys_used();
    EXPECT_EQ(texts(H_COMMENTS), Texts{"mine 1"});
}

TEST_F(ExtractAddendum, WhereAnotherReportsAddendumFileIs) {
    drive.write("ARCHIVE/OLD.704", "704:");
    drive.write("ARCHIVE/OLD.70A", "\x02");
    drive.write("DEFAULT/DEFAULTS.70A", "\x02");
    drive.write("DATA/DEFAULTS.704", "704:");
    EXPECT_EQ(other_addendum_path("C:\\DATA\\OTHER.704"), "C:\\ADDEND\\OTHER.70A");
    EXPECT_EQ(other_addendum_path("C:\\ARCHIVE\\OLD.704"), "C:\\ARCHIVE\\OLD.70A");
    EXPECT_EQ(other_addendum_path("C:\\DATA\\DEFAULTS.704"), "C:\\DEFAULT\\DEFAULTS.70A");
    EXPECT_EQ(other_addendum_path("C:\\DATA\\BARE.704"), "");
}

}  // namespace
