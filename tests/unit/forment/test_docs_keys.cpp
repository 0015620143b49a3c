// The F6 key sequences in the form's text fields, as the appraiser types
// them: documents saved from a field or a group of fields and inserted into
// them, scraps marked, saved and inserted, the markers a sequence types
// never left behind, and a second station that may read but not save.
#include <string>

#include "tests/unit/forment/docs_fixture.h"

namespace {

using DocsKeys = DocsTest;

// the location group (City, County, State, Zip) and the field after it.
constexpr int A_CITY = 9, A_COUNTY = 10, A_STATE = 11, A_ZIP = 12, A_PHONE = 13;
constexpr int B2_COMMENT = 12;  // B-2-13, the neighbourhood comment (322 characters)
constexpr int H_COMPLETED_BY = 4;  // H-1-5, whose document number the header keeps
constexpr const char* COMMENTS = "C:\\DOCS\\B-2-13.70D";

TEST_F(DocsKeys, F6F6SavesTheFieldAsANewDocument) {
    struct Case {
        const char* keys;
        int number;
        std::vector<std::string> after;
    } cases[] = {
        {"F6 F6 Enter", 3, {"one", "two", "Quiet, well kept."}},
        {"F6 F6 F6", 3, {"one", "two", "Quiet, well kept."}},
        {"F6 F6 \"2\" Enter", 2, {"one", "Quiet, well kept."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        drive.write("DOCS/B-2-13.70D", doc_bytes({{"one"}, {"two"}}));
        set_value(PAGE_B2, B2_COMMENT, "Quiet, well kept.");
        until_keys_out([&] { edit(PAGE_B2, c.keys, B2_COMMENT); });
        EXPECT_EQ(cells(24, 50, 16), "<Doc saved as " + std::to_string(c.number) + ">");
        std::vector<std::vector<std::string>> want;
        for (const std::string& s : c.after) want.push_back({s});
        EXPECT_EQ(drive.read("DOCS/B-2-13.70D"), doc_bytes(want));
        EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "Quiet, well kept.");
        EXPECT_EQ(ed.cur_field, B2_COMMENT);
        release_doc_claims();
    }
}

TEST_F(DocsKeys, NumbersFillTheLocationGroupAndAppendLaterDocumentsAfterABlank) {
    drive.write("DOCS/A-1-10.70D", doc_bytes({{"Maple Hollow", "Harlow", "Ohio", "43977"},
                                              {"Nowhere", "None", "NO", "00000"},
                                              {"Oak Bend", "Delmar", "OH", "43000"}}));
    set_value(PAGE_A1, A_CITY, "old city");
    until_keys_out([&] { edit(PAGE_A1, "F6 \"1,3\" Enter", A_CITY); });
    EXPECT_EQ(value(PAGE_A1, A_CITY), "Maple Hollow Oak Bend");
    EXPECT_EQ(value(PAGE_A1, A_COUNTY), "Harlow Delmar");
    EXPECT_EQ(value(PAGE_A1, A_STATE), "Ohio OH");
    EXPECT_EQ(value(PAGE_A1, A_ZIP), "43977 43000");
    EXPECT_EQ(cells(12, 56, 11), "43977 43000");  // redrawn
    // One Enter per field filled: the editor went on past the group.
    EXPECT_EQ(ed.cur_field, A_PHONE);
}

TEST_F(DocsKeys, ASingleStringGoesInAtTheCursorInInsertMode) {
    drive.write("DOCS/B-2-13.70D", doc_bytes({{"near the park"}, {"x"}, {"and the school"}}));
    set_value(PAGE_B2, B2_COMMENT, "Homes  are well kept.");
    // The cursor after "Homes " (Right moves within the text).
    until_keys_out([&] {
        edit(PAGE_B2, "Right Right Right Right Right Right F6 \"1,,3\" Enter", B2_COMMENT);
    });
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "Homes near the park and the school are well kept.");
    EXPECT_EQ(ed.cur_field, B2_COMMENT);
    EXPECT_EQ(te.edit_pos, 34);  // after the inserted text

    // In overtype mode the document replaces the field's text.
    area.block()[BLK_INSERT_MODE] = 0;
    set_value(PAGE_B2, B2_COMMENT, "Homes are well kept.");
    until_keys_out([&] { edit(PAGE_B2, "Right Right F6 \"3\" Enter", B2_COMMENT); });
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "and the school");
}

TEST_F(DocsKeys, TheAppraisersDocumentNumberIsKeptInTheHeader) {
    drive.write("DOCS/H-1-5.70D", doc_bytes({{"A. Appraiser", "SRA", "Cert 1"}, {"B. Appraiser", "MAI", "Cert 2"}}));
    rpt.appr_doc = 0;
    until_keys_out([&] { edit(PAGE_H1, "F6 \"2\" Enter", H_COMPLETED_BY); });
    EXPECT_EQ(rpt.appr_doc, 2);
    EXPECT_EQ(value(PAGE_H1, H_COMPLETED_BY), "B. Appraiser");
    EXPECT_EQ(value(PAGE_H1, H_COMPLETED_BY + 2), "Cert 2");
    rpt.appr_doc = 0;
    until_keys_out([&] { edit(PAGE_B2, "F6 \"2\" Enter", B2_COMMENT); });
    EXPECT_EQ(rpt.appr_doc, 0);  // another field's documents
}

// Whatever way a sequence ends, the "~" and numbers it typed go again, in
// insert and in overtype mode, and what stood under them is kept.
TEST_F(DocsKeys, TheMarkersTypedNeverStay) {
    const char* sequences[] = {
        "F6 Esc", "F6 F6 Esc", "F6 \"12\" Backspace Backspace Esc", "F6 \"4\" Tab",
        "Shift-F6 \"x\"", "Shift-F6 F6 Enter", "Shift-F6 F6 F6 Home", "Shift-F6 \"9\" Enter",
        "Alt-F6 Right Right Alt-F6 \"7\" Home", "F6 \"1,\" Up", "Shift-F6 F6 Right Home",
    };
    for (int insert : {1, 0}) {
        area.block()[BLK_INSERT_MODE] = (uint8_t)insert;
        for (const char* keys : sequences) {
            SCOPED_TRACE(std::string(keys) + (insert ? " insert" : " overtype"));
            set_value(PAGE_B2, B2_COMMENT, "Quiet street");
            until_keys_out([&] { edit(PAGE_B2, std::string("Right ") + keys, B2_COMMENT); });
            std::string shown = lib.work_buf;
            EXPECT_EQ(shown, "Quiet street");
            EXPECT_EQ(shown.find('~'), std::string::npos);
            EXPECT_EQ(cells(14, 16, 13), "Quiet street_");
            release_doc_claims();
        }
    }
}

TEST_F(DocsKeys, MarkedTextIsSavedAsAScrapAndInsertedElsewhere) {
    set_value(PAGE_B2, B2_COMMENT, "The area is stable. Values rise.");
    // Alt-F6 at "Values", six steps right, Alt-F6, Enter: the marks and
    // everything between them.
    std::string keys = "End Ctrl-Left Ctrl-Left Alt-F6 Right Right Right Right Right Alt-F6 Enter";
    until_keys_out([&] { edit(PAGE_B2, keys, B2_COMMENT); });
    EXPECT_EQ(cells(24, 50, 18), "<Scrap saved as 1>");
    EXPECT_EQ(drive.read("DOCS/SCRAP.70D"), doc_bytes({{"Values"}}));
    EXPECT_EQ(std::string(lib.work_buf), "The area is stable. Values rise.");
    // Shift-F6 1 Enter puts it in at the cursor of another field.
    set_value(PAGE_A1, 0, "File ");
    until_keys_out([&] { edit(PAGE_A1, "End Shift-F6 \"1\" Enter", 0); });
    EXPECT_EQ(std::string(lib.work_buf), "File Values");
}

// A scrap goes in whole or not at all: the edit string holds 998 characters,
// and one more would push the text's last character out.
TEST_F(DocsKeys, AScrapThatWouldPassTheEditStringIsNotInserted) {
    drive.write("DOCS/SCRAP.70D", doc_bytes({{"0123456789"}}));
    struct Case {
        size_t len;
        bool inserted;
    } cases[] = {{988, true}, {989, false}, {990, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        text_geom g{};
        g.maxlen = 999;
        g.row = 5;
        g.col = 0;
        g.first_len = g.first_row_len = 80;
        g.cont_row = 6;
        g.cont_col = 0;
        g.cont_len = 80;
        SCREEN_CONVERT(g);
        std::string text(c.len, 'a');
        INIT_TEXT(text.c_str());
        long before = beeps();
        kbd_feed_script("Shift-F6 \"1\" Enter F3");
        edit_text(0, 0);
        EXPECT_EQ(getkey(), KEY_F3);
        EXPECT_EQ(std::string(lib.work_buf), c.inserted ? "0123456789" + text : text);
        EXPECT_EQ(beeps() - before, c.inserted ? 0 : 1);
    }
}

// A second station holds the file: it says so, and may read but not save.
TEST_F(DocsKeys, AFileClaimedElsewhereCanBeReadButNotSaved) {
    const std::string library = doc_bytes({{"near the park"}});
    drive.write("DOCS/B-2-13.70D", library);
    DosClaim other;
    ASSERT_EQ(dos_claim(COMMENTS, &other), DOS_OK);
    set_value(PAGE_B2, B2_COMMENT, "");
    until_keys_out([&] { edit(PAGE_B2, "F6", B2_COMMENT); });
    EXPECT_EQ(cells(24, 50, 22), "Documents in use      ");
    long before = beeps();
    until_keys_out([&] { edit(PAGE_B2, "\"x\" F6 F6 Enter", B2_COMMENT); });
    EXPECT_EQ(beeps() - before, 1);
    EXPECT_EQ(drive.read("DOCS/B-2-13.70D"), library);
    set_value(PAGE_B2, B2_COMMENT, "");
    until_keys_out([&] { edit(PAGE_B2, "F6 \"1\" Enter", B2_COMMENT); });
    EXPECT_EQ(value(PAGE_B2, B2_COMMENT), "near the park");
    dos_unclaim(&other);

    // Free again: the first F6 claims it; leaving the field lets it go.
    until_keys_out([&] { edit(PAGE_B2, "Ctrl-Y F6", B2_COMMENT); });
    EXPECT_EQ(cells(24, 50, 22), "Documents available   ");
    EXPECT_EQ(dos_claim(COMMENTS, &other), DOSERR_SHARING);
    until_keys_out([&] { edit(PAGE_B2, "Esc Up", B2_COMMENT); });
    EXPECT_EQ(dos_claim(COMMENTS, &other), DOS_OK);
    dos_unclaim(&other);
}

// A rating word typed over its boxes is no text for the library.
TEST_F(DocsKeys, ARatingWordTakesNoDocuments) {
    long before = beeps();
    until_keys_out([&] { edit(PAGE_B2, "\"Goo\" F6", 0); });
    EXPECT_EQ(beeps() - before, 1);
    EXPECT_EQ(std::string(lib.work_buf), "Goo");
    EXPECT_EQ(cells(24, 50, 22), std::string(22, ' '));
}

TEST_F(DocsKeys, TheStatusTellsWhetherThereIsAFile) {
    struct Case {
        const char* keys;
        const char* status;
    } cases[] = {
        {"F6", "No documents available"},
        {"Shift-F6", "No scraps available   "},
    };
    for (const Case& c : cases) {
        until_keys_out([&] { edit(PAGE_B2, c.keys, B2_COMMENT); });
        EXPECT_EQ(cells(24, 50, 22), c.status);
        release_doc_claims();
    }
    // A save makes the file.
    set_value(PAGE_B2, B2_COMMENT, "first");
    until_keys_out([&] { edit(PAGE_B2, "F6 F6 Enter", B2_COMMENT); });
    EXPECT_EQ(drive.read("DOCS/B-2-13.70D"), doc_bytes({{"first"}}));
}

}  // namespace
