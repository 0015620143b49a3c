// The print data file (S file) and the photo data file: SAMPLE.704's two
// files line for line against golden files, the composed lines and their
// cleaning, the photo pages' codes and variables, the year after a date,
// and saves that fail at any step.
#include <algorithm>
#include <fstream>

#include "form/page_index.h"
#include "formprt/print_data.h"
#include "formprt/replace.h"
#include "tests/support/fault_seam.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

constexpr const char REPORT[] = "C:\\DATA\\SAMPLE.704";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string golden(const std::string& name) {
    return read_file(std::string(KW_SOURCE_DIR "/tests/unit/formprt/golden/") + name);
}

// The lines of a file written with CR LF; a line end that is not CR LF
// fails the test.
std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF at byte " << at;
        if (end == std::string::npos) break;
        std::string line = text.substr(at, end - at);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF: " << line;
        lines.push_back(line);
        at = end + 2;
    }
    return lines;
}

class PrintData : public FormprtTest {
  protected:
    void SetUp() override {
        FormprtTest::SetUp();
        drive.write("DATA/SAMPLE.704", read_file(KW_BINARY_DIR "/share/kwell/DATA/SAMPLE.704"));
        ASSERT_EQ(checkrpt(REPORT, "SAMPLE.704"), 0);
        fp.rpt_name = "SAMPLE.704";
        fp.rpt_base = "SAMPLE";
        fp.rpt_path = REPORT;
        fault_plan.reset();
    }
    void TearDown() override {
        fault_plan.reset();
        FormprtTest::TearDown();
    }
    static char* value(int page, int n) { return page_table[page].fields[n].fval; }
    static void set(int page, int n, const char* text) { std::strcpy(value(page, n), text); }
    std::string sub(const std::string& source) {
        kbd_clear();
        kbd_feed_script("Enter");
        char result[REPLACE_SIZE];
        int how = replace(source.c_str(), result, sizeof result);
        kbd_clear();
        return how == REPLACED ? result : "(" + std::to_string(how) + ")";
    }
    std::vector<std::string> s_file() {
        EXPECT_TRUE(write_s_file(REPORT));
        return crlf_lines(drive.read("DATA/SAMPLE.70S"));
    }
};

TEST_F(PrintData, TheSFileOfTheSampleReport) {
    ASSERT_TRUE(write_s_file(REPORT));
    std::string text = drive.read("DATA/SAMPLE.70S");
    EXPECT_EQ(crlf_lines(text).size(), (size_t)PRINT_DATA_LINES);
    EXPECT_EQ(text, golden("SAMPLE.70S"));
}

TEST_F(PrintData, ThePhotoDataFileOfTheSampleReport) {
    // Page 1 has a title, captions, 2 photos of 3.5 x 5.0; pages 2 and 3 are empty.
    EXPECT_EQ(sub("E&PHOTO1& &PHOTOFG1& &PHOTOBG1&"), "ETRUE 102 101");
    std::string text = drive.read("DATA/SAMPLE.70!");
    EXPECT_EQ(crlf_lines(text).size(), (size_t)PHOTO_DATA_LINES);
    EXPECT_EQ(text, golden("SAMPLE.70!"));
    // Each expansion writes the file anew.
    drive.write("DATA/SAMPLE.70!", "stale");
    EXPECT_EQ(sub("E&PHOTO1&"), "ETRUE");
    EXPECT_EQ(drive.read("DATA/SAMPLE.70!"), golden("SAMPLE.70!"));
    // An empty page is FALSE and writes nothing.
    drive.write("DATA/SAMPLE.70!", "page 1");
    EXPECT_EQ(sub("E&PHOTO2& &PHOTO3&"), "EFALSE FALSE");
    EXPECT_EQ(drive.read("DATA/SAMPLE.70!"), "page 1");
    // Deleted with the S file after the print.
    ASSERT_TRUE(write_s_file(REPORT));
    delete_print_data(REPORT);
    EXPECT_FALSE(drive.exists("DATA/SAMPLE.70S"));
    EXPECT_FALSE(drive.exists("DATA/SAMPLE.70!"));
}

TEST_F(PrintData, PhotoCodesFromTheBoxes) {
    // Fields of a photo page: 1-3 layout 1, 2, 3 photos, 4 Stationery,
    // 5 the 3.5 x 5.0 size, 6 the 4.0 x 6.0 size.
    struct Case {
        const char* boxes;  // marked fields
        const char* picture;
        const char* background;
    } cases[] = {
        {"16", "104", "102"}, {"15", "101", "101"}, {"26", "105", "102"}, {"256", "102", "101"},
        {"36", "106", "102"}, {"35", "103", "101"}, {"4", "100", "100"},  {"245", "100", "100"},
        {"2", "", "102"},     {"5", "", "101"},     {"", "", "102"},
    };
    set(PAGE_P2, 0, "Street scene");
    for (const Case& c : cases) {
        for (int n = 1; n <= 6; n++) set(PAGE_P2, n, std::strchr(c.boxes, '0' + n) ? "X" : "");
        EXPECT_EQ(photo_picture_code(2), c.picture) << c.boxes;
        EXPECT_EQ(photo_background_code(2), c.background) << c.boxes;
        EXPECT_EQ(sub("E&PHOTOFG2&&PHOTOBG2&"), std::string("E") + c.picture + c.background)
            << c.boxes;
        EXPECT_EQ(sub("E&PHOTO2&"), *c.picture ? "ETRUE" : "EFALSE") << c.boxes;
    }
    // A caption alone is text enough; a page with neither is FALSE.
    set(PAGE_P2, 2, "X");
    set(PAGE_P2, 6, "X");
    EXPECT_EQ(sub("E&PHOTO2&"), "ETRUE");
    set(PAGE_P2, 0, "");
    EXPECT_EQ(sub("E&PHOTO2&"), "EFALSE");
    set(PAGE_P2, 30, "  the garage");
    EXPECT_EQ(sub("E&PHOTO2&"), "ETRUE");
    // A photo data file that cannot be written makes it FALSE.
    fault_plan.fail_every(DosStep::create, EACCES);
    EXPECT_EQ(sub("E&PHOTO2&"), "EFALSE");
}

TEST_F(PrintData, ComposedLinesAreCleaned) {
    struct Case {
        const char* text;
        const char* clean;
    } cases[] = {
        {"Harlow, Ohio   43977", "Harlow, Ohio   43977"},
        {"Harlow, , 43977", "Harlow, 43977"},
        {", Ohio   ", "Ohio"},
        {" ,, Harlow,,", "Harlow"},
        {"88 Main St, , , Harlow", "88 Main St, Harlow"},
        {"A,   B", "A,   B"},
        {"A , , B", "A, B"},
        {", , ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_composed(c.text), c.clean) << c.text;
}

TEST_F(PrintData, TheYearAfterTheDate) {
    // Line 126: the "as of" date and its year: four digits as stored, one or
    // two digits the latest year that ends in them.
    struct Case {
        const char* year;
        const char* line;
    } cases[] = {
        {"96", "March 12, 1996"}, {"2001", "March 12, 2001"}, {"01", "March 12, 2001"},
        {"1", "March 12, 2001"},  {"1899", "March 12, 1899"}, {"", "March 12"},
    };
    for (const Case& c : cases) {
        set(PAGE_H1, 3, c.year);
        EXPECT_EQ(s_file()[125], c.line) << c.year;
    }
}

TEST_F(PrintData, TheClientAddressAndTheInvoiceTotals) {
    std::vector<std::string> lines = s_file();
    EXPECT_EQ(lines[131], "1200 Commerce Parkway, Suite 300");
    EXPECT_EQ(lines[132], "Maple Hollow, OH 43977");
    // Without a street the client's address lines are empty.
    set(PAGE_O1, 3, "   ");
    lines = s_file();
    EXPECT_EQ(lines[131], "");
    EXPECT_EQ(lines[132], "");
    // The total is repeated only when two items have amounts.
    EXPECT_NE(lines[133], "");
    set(PAGE_M1, 9, "");
    set(PAGE_M1, 11, "0.00");
    EXPECT_EQ(s_file()[133], "");
}

TEST_F(PrintData, ASaveThatFailsLeavesTheOldFile) {
    drive.write("DATA/SAMPLE.70S", "old\r\n");
    ASSERT_TRUE(write_s_file(REPORT));
    const std::string fresh = drive.read("DATA/SAMPLE.70S");
    fault_plan.reset();
    ASSERT_TRUE(write_s_file(REPORT));
    const std::vector<DosStep> steps = fault_plan.trace;
    size_t in_place = std::find(steps.begin(), steps.end(), DosStep::rename) - steps.begin();
    ASSERT_LT(in_place, steps.size());
    for (size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE("step " + std::to_string(i));
        drive.write("DATA/SAMPLE.70S", "old\r\n");
        fault_plan.fail_call((int)i, ENOSPC);
        bool ok = write_s_file(REPORT);
        fault_plan.reset();
        EXPECT_EQ(ok, false);
        // Only the folder's commit comes after the new file took its place.
        EXPECT_EQ(drive.read("DATA/SAMPLE.70S"), i <= in_place ? "old\r\n" : fresh);
        size_t files = 0;
        for (auto& e : std::filesystem::directory_iterator(drive.host("DATA"))) files += !e.is_directory();
        EXPECT_EQ(files, 2u) << "a copy was left behind";
    }
}

}  // namespace
