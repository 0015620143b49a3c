// Peeking at a report for a list of reports: the header and the chosen
// values of any version the programs read, the verdicts on files they do
// not, and the loaded report left exactly as it was.
#include <filesystem>

#include "tests/unit/report/report_fixture.h"

namespace {

class PeekTest : public ReportTest {
  protected:
    // Values 0..n-1 of a file: "v<number>" each.
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; i++) v.push_back("v" + std::to_string(i));
        return v;
    }
};

TEST_F(PeekTest, ReadsTheChosenValuesOfEveryReadableVersion) {
    struct Case {
        int version, fields;
        const char* at_300;  // field 300: absent from version 3, so empty
    } cases[] = {{5, 625, "v300"}, {4, 605, "v300"}, {3, 307, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        drive.write("DATA/P.704", report_bytes(numbered(c.fields), c.version));
        char a[8], b[8], far[8], cut[3];
        PeekValue values[] = {{0, a, 8}, {8, b, 8}, {300, far, 8}, {610, cut, 3}};
        uint8_t hdr[RPT_HDR_SIZE];
        EXPECT_EQ(peekrpt("C:\\DATA\\P.704", hdr, values, 4), PEEK_OK);
        EXPECT_EQ(hdr[HDR_VERSION], c.version);
        EXPECT_STREQ(a, "v0");
        EXPECT_STREQ(b, "v8");
        EXPECT_STREQ(far, c.at_300);
        // Field 610 is in the last table, which versions 3 and 4 lack; in
        // version 5 its value is cut to the buffer.
        EXPECT_STREQ(cut, c.version == 5 ? "v6" : "");
    }
}

TEST_F(PeekTest, TellsFilesThatCannotBeReadFromOlderVersions) {
    std::string good = report_bytes(numbered(625));
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"missing", "", -1},
        {"empty", "", PEEK_BAD},
        {"another form's tag", "URA:" + good.substr(4), PEEK_BAD},
        {"no separator", good.substr(0, 128) + "x" + good.substr(129), PEEK_BAD},
        {"cut short", good.substr(0, good.size() - 1), PEEK_BAD},
        {"version 2", report_bytes(numbered(625), 2), PEEK_OLD},
        {"version 6", report_bytes(numbered(625), 6), PEEK_OLD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.result < 0)
            std::filesystem::remove(drive.host("DATA/P.704"));
        else
            drive.write("DATA/P.704", c.bytes);
        char a[8] = "stale";
        PeekValue v = {0, a, 8};
        uint8_t hdr[RPT_HDR_SIZE];
        EXPECT_EQ(peekrpt("C:\\DATA\\P.704", hdr, &v, 1), c.result < 0 ? PEEK_BAD : c.result);
    }
    uint8_t hdr[RPT_HDR_SIZE];
    EXPECT_EQ(peekrpt("C:\\DATA\\CON.704", hdr, nullptr, 0), PEEK_BAD);  // a device is never opened
}

TEST_F(PeekTest, LeavesTheLoadedReportAlone) {
    load_sample_source();
    drive.write("DATA/SAMPLE.704", "");
    ASSERT_EQ(saverpt("C:\\DATA\\SAMPLE.704"), 0);
    ASSERT_EQ(loadrpt("C:\\DATA\\SAMPLE.704"), 0);
    std::vector<std::string> values = current_values();
    ReportFile before = rpt;

    drive.write("DATA/OTHER.704", report_bytes(numbered(605), 4));
    char a[16];
    PeekValue v = {0, a, 16};
    uint8_t hdr[RPT_HDR_SIZE];
    ASSERT_EQ(peekrpt("C:\\DATA\\OTHER.704", hdr, &v, 1), PEEK_OK);
    EXPECT_STREQ(a, "v0");
    EXPECT_EQ(current_values(), values);
    EXPECT_EQ(std::memcmp(rpt.in_hdr, before.in_hdr, RPT_HDR_SIZE), 0);
    EXPECT_EQ(rpt.s, before.s);
    EXPECT_EQ(rpt.field_no, before.field_no);
    EXPECT_EQ(rpt.conv, nullptr);
}

}  // namespace
