// The list of reports from a folder of fixture reports: which files are
// rows and what each row shows, the columns on the screen, the row under
// the cursor, the sort orders, the find filter, and reading only what the
// screen needs.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "lib/block.h"
#include "lib/logon.h"
#include "picker/list.h"
#include "picker/order.h"
#include "picker/screen.h"
#include "platform/dos_errors.h"
#include "tests/unit/picker/desk_fixture.h"

namespace {

namespace fs = std::filesystem;

class ListTest : public DeskTest {
  protected:
    // Scan and show the list as the desk starts it.
    void show(SortOrder sort = SORT_CHANGED, const char* filter = "") {
        desk.sort = sort;
        std::snprintf(desk.filter, sizeof desk.filter, "%s", filter);
        list_scan(&desk.entries);
        order_view(desk.entries, sort, filter, &desk.view);
        screen_draw();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (int i : desk.view) v.push_back(desk.entries[i].name);
        return v;
    }
    const DeskEntry* entry(const std::string& name) const {
        for (const DeskEntry& e : desk.entries)
            if (name == e.name) return &e;
        return nullptr;
    }
};

TEST_F(ListTest, EachReportIsARowWithWhatItHolds) {
    fixture_folder();
    show();
    struct Case {
        const char* name;
        ReadState state;
        const char *number, *borrower, *address;
    } cases[] = {
        {"OAK.704", READ_OK, "", "", ""},
        {"SAMPLE.704", READ_OK, "HRS-96-0871", "Thomas E. and Linnea R. Halvorsen", "2417 Larkspur Lane"},
        {"ELM.704", READ_OK, "F-17", "Ada Quill", "12 Elm Row"},  // converted as it is read
        {"OLDFORM.704", READ_OLD, "", "", ""},
        {"BROKEN.704", READ_BAD, "", "", ""},
        {"NOTES.704", READ_BAD, "", "", ""},
        {"DEFAULTS.704", READ_OK, "", "", ""},
    };
    ASSERT_EQ(desk.entries.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeskEntry* e = entry(c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->state, c.state);
        EXPECT_STREQ(e->number, c.number);
        EXPECT_STREQ(e->borrower, c.borrower);
        EXPECT_STREQ(e->address, c.address);
        EXPECT_EQ(e->pair, std::string(c.name) == "DEFAULTS.704" ? BLK_DEFPATH : BLK_DATPATH);
    }
}

TEST_F(ListTest, TheScreenShowsTheColumnsTheMarksAndTheCount) {
    fixture_folder();
    show();
    // Newest change first, from the list's first row.
    EXPECT_EQ(cells(LIST_TOP + 1, 0, 80),
              "│ SAMPLE.704   HRS-96-0871   Thomas E. and Linnea  2417 Larkspur La 03/08/2024 │");
    EXPECT_EQ(cells(LIST_TOP + 3, 1, 13), "!OLDFORM.704 ");
    EXPECT_EQ(cells(LIST_TOP + 3, 15, 26), "written by an older versio");
    EXPECT_EQ(cells(LIST_TOP + 4, 1, 26), "!BROKEN.704   cannot be re");
    EXPECT_EQ(cells(LIST_TOP + 6, 1, 13), " DEFAULTS.704");
    EXPECT_EQ(cells(LIST_TOP + 7, 1, 78), std::string(78, ' '));
    EXPECT_NE(row_text(22).find(" Sorted by last change "), std::string::npos);
    EXPECT_NE(row_text(22).find(" 7 reports "), std::string::npos);
    EXPECT_NE(row_text(24).find("Enter Open  N New  P Print  C Copy  D Archive"), std::string::npos);

    // The cursor row's name in the colour of the current item; the mark of
    // a file that cannot be read in its own colour.
    desk.cur = 1;
    screen_list();
    for (int col = 2; col < 14; col++) {
        EXPECT_EQ(vid_cell(LIST_TOP + 1, col)[1], attr(5)) << col;
        EXPECT_EQ(vid_cell(LIST_TOP, col)[1], attr(7)) << col;
    }
    EXPECT_EQ(vid_cell(LIST_TOP + 1, 15)[1], attr(7));
    EXPECT_EQ(vid_cell(LIST_TOP + 4, 1)[1], attr(10));
}

TEST_F(ListTest, SortsByLastChangeNameOrFileNumber) {
    fixture_folder();
    touch("DATA/NOTES.704", 8);  // the same time as SAMPLE: the name decides
    put("DATA/ASH.704", fixture_report("f-09", "", ""), 2);
    struct Case {
        SortOrder sort;
        std::vector<std::string> names;
    } cases[] = {
        {SORT_CHANGED,
         {"OAK.704", "NOTES.704", "SAMPLE.704", "ELM.704", "OLDFORM.704", "BROKEN.704",
          "DEFAULTS.704", "ASH.704"}},
        {SORT_NAME,
         {"ASH.704", "BROKEN.704", "DEFAULTS.704", "ELM.704", "NOTES.704", "OAK.704",
          "OLDFORM.704", "SAMPLE.704"}},
        // Without regard to case; reports without a number (or unreadable) last.
        {SORT_NUMBER,
         {"ASH.704", "ELM.704", "SAMPLE.704", "BROKEN.704", "DEFAULTS.704", "NOTES.704",
          "OAK.704", "OLDFORM.704"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(order_title(c.sort));
        show(c.sort);
        EXPECT_EQ(names(), c.names);
        EXPECT_NE(row_text(22).find(std::string(" Sorted by ") + order_title(c.sort) + " "),
                  std::string::npos);
    }
}

TEST_F(ListTest, TheFindTextFiltersOnEveryShownText) {
    fixture_folder();
    struct Case {
        const char* find;
        std::vector<std::string> names;
    } cases[] = {
        {"", {"OAK.704", "SAMPLE.704", "ELM.704", "OLDFORM.704", "BROKEN.704", "NOTES.704", "DEFAULTS.704"}},
        {"sample", {"SAMPLE.704"}},              // the name
        {"hrs-96", {"SAMPLE.704"}},              // the file number
        {"LINNEA", {"SAMPLE.704"}},              // the borrower, beyond the shown part
        {"elm row", {"ELM.704"}},                // the address
        {"03/07", {"ELM.704"}},                  // the date
        {"O", {"OAK.704", "SAMPLE.704", "ELM.704", "OLDFORM.704", "BROKEN.704", "NOTES.704"}},
        {"monday", {}},                          // not a value of a report
        {"old owner", {}},                       // nor what an unreadable file holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        show(SORT_CHANGED, c.find);
        EXPECT_EQ(names(), c.names);
    }
    show(SORT_CHANGED, "zzz");
    EXPECT_NE(row_text(LIST_TOP + LIST_ROWS / 2).find("No report holds the text to find"), std::string::npos);
    EXPECT_NE(row_text(22).find(" Find: zzz "), std::string::npos);
    EXPECT_NE(row_text(22).find(" 0 of 7 reports "), std::string::npos);
}

TEST_F(ListTest, OnlyTheShownRowsAreReadUntilTheOrderNeedsMore) {
    for (int i = 0; i < 40; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "DATA/R%02d.704", i);
        put(name, fixture_report("N" + std::to_string(40 - i), "", ""), 1 + i % 28, i % 24);
    }
    show();
    int read = 0;
    for (size_t v = 0; v < desk.view.size(); v++) {
        bool shown = v < (size_t)LIST_ROWS;
        EXPECT_EQ(desk.entries[desk.view[v]].state != NOT_READ, shown) << v;
        read += shown;
    }
    EXPECT_EQ(read, LIST_ROWS);
    // Sorting by number needs every number.
    order_view(desk.entries, SORT_NUMBER, "", &desk.view);
    for (const DeskEntry& e : desk.entries) EXPECT_EQ(e.state, READ_OK) << e.name;
}

TEST_F(ListTest, FilesOfAnyNameOrKindAreListedWithTheirMarkOrLeftOut) {
    put("DATA/SAMPLE.704", sample_report());
    const std::string outside = drive.root.string() + "-outside.704";
    drive.write("../" + fs::path(outside).filename().string(), sample_report());
    struct Entry {
        const char* host;  // in DATA
        const char* listed;  // as the list names it, or null: left out
    } entries[] = {
        {"lower.704", "LOWER.704"},
        {"CON.704", "CON.704"},          // a device to DOS: listed, never opened
        {"with space.704", nullptr},
        {"toolongname.704", nullptr},
        {"caf\xc3\xa9.704", nullptr},
        {"A.B.704", nullptr},
        {"LINKIN.704", "LINKIN.704"},    // a link to a report on the drive
        {"LINKOUT.704", nullptr},        // a link out of the drive
        {"DIR.704", nullptr},            // a folder
        {"EMPTY.704", "EMPTY.704"},
        {"BINARY.704", "BINARY.704"},
    };
    drive.write("DATA/lower.704", sample_report());
    drive.write("DATA/CON.704", sample_report());
    drive.write("DATA/with space.704", sample_report());
    drive.write("DATA/toolongname.704", sample_report());
    drive.write("DATA/caf\xc3\xa9.704", sample_report());
    drive.write("DATA/A.B.704", sample_report());
    fs::create_symlink(drive.host("DATA/SAMPLE.704"), drive.host("DATA/LINKIN.704"));
    fs::create_symlink(outside, drive.host("DATA/LINKOUT.704"));
    drive.mkdir("DATA/DIR.704");
    drive.write("DATA/EMPTY.704", "");
    std::string binary("704:\0", 5);
    for (int i = 0; i < 3000; i++) binary += char((i * 37 + 11) & 0xFF);
    drive.write("DATA/BINARY.704", binary);

    show();
    std::vector<std::string> listed = names();
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> want = {"SAMPLE.704"};
    for (const Entry& e : entries)
        if (e.listed) want.push_back(e.listed);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(listed, want);
    struct Read {
        const char* name;
        ReadState state;
    } reads[] = {
        {"CON.704", READ_BAD},
        {"EMPTY.704", READ_BAD},
        {"BINARY.704", READ_OLD},  // the form's tag, then no version the programs know
        {"LINKIN.704", READ_OK},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        DeskEntry* e = const_cast<DeskEntry*>(entry(r.name));
        ASSERT_NE(e, nullptr);
        list_read(e);
        EXPECT_EQ(e->state, r.state);
    }
    fs::remove(outside);
}

TEST_F(ListTest, AnEmptyOrMissingReportFolderIsSaidSo) {
    show();
    EXPECT_NE(row_text(LIST_TOP + LIST_ROWS / 2).find("No reports yet: N starts a new one"),
              std::string::npos);
    EXPECT_NE(row_text(22).find(" 0 reports "), std::string::npos);
    fs::remove_all(drive.host("DATA"));
    desk.folder_error = list_scan(&desk.entries);
    EXPECT_EQ(desk.folder_error, DOSERR_PATH_NOT_FOUND);
    screen_draw();
    EXPECT_NE(row_text(LIST_TOP + LIST_ROWS / 2).find("The report folder C:\\DATA\\ cannot be read"),
              std::string::npos);
}

TEST_F(ListTest, ValuesWithControlCharactersShowAsBlanks) {
    put("DATA/ODD.704", fixture_report("A\tB", "line one\r\nline two", "\x07" "bell"));
    show();
    const DeskEntry* e = entry("ODD.704");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->number, "A B");
    EXPECT_STREQ(e->borrower, "line one  line two");
    EXPECT_STREQ(e->address, " bell");
    EXPECT_EQ(cells(LIST_TOP, 29, 18), "line one  line two");
}

}  // namespace
