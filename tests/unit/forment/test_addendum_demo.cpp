// The demo addenda, read from their sources as the build writes them: the
// DEFAULTS boilerplate fills the sample report's beginning and ending
// addenda, the sample's neighbourhood comment goes on in its section while
// its field says so, and zap gives the ending addenda back as they were.
#include <fstream>
#include <sstream>

#include "tests/unit/forment/addendum_fixture.h"
#include "tools/addendum_source.h"
#include "tools/report_source.h"

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AddendumDemo : public AddendumTest {
  protected:
    // Write a demo addendum from its source to a DOS path.
    void build(const char* source, const char* path) {
        ASSERT_EQ(apply_addendum_source(read_text(std::string(KW_SOURCE_DIR "/data/addenda/") + source)), "");
        for (int s = 0; s < ADD_SECTIONS; s++)
            for (const std::string& t : texts(s)) EXPECT_LE(t.size(), (size_t)WRAP_WIDTH) << t;
        ASSERT_EQ(save_addendum_file(path), 0);
        EXPECT_EQ(check_line_pool(), "");
    }
};

TEST_F(AddendumDemo, TheSampleReportShowsItsCommentAndTheBoilerplate) {
    build("defaults.txt", "C:\\DEFAULT\\DEFAULTS.70A");
    build("sample.txt", "C:\\ADDEND\\SAMPLE.70A");
    std::strcpy(fe.rpt_name, "SAMPLE.704");
    free_all_lines();
    alloc_lines();
    read_addendum(0, -1, nullptr);
    EXPECT_FALSE(adm.damaged);

    EXPECT_EQ(texts(1).front().substr(0, 14), "Larkspur Hills");
    EXPECT_TRUE(section_has_text(1));
    for (int s : {0, 6}) {
        SCOPED_TRACE(s);
        Lines lines = section_lines(s);
        ASSERT_GT(lines.size(), 3u);
        EXPECT_TRUE(lines.front().flags & TL_DEFAULT);
        EXPECT_TRUE(lines.front().flags & TL_ALT_M);
        EXPECT_FALSE(section_has_text(s));
    }
    EXPECT_EQ(texts(0).front().substr(0, 23), "SCOPE OF THE APPRAISAL:");
    for (int s : {2, 3, 4, 5}) EXPECT_EQ(texts(s), std::vector<std::string>{""}) << s;

    // The sample's field says where its text is.
    clearvalues();
    ASSERT_EQ(apply_report_source(read_text(KW_SOURCE_DIR "/data/reports/sample.txt")), "");
    EXPECT_EQ(value(PAGE_B2, 12), ADD_PLACEHOLDER);

    // Changed, then zapped: the ending addenda as the DEFAULTS have them.
    const Lines before = section_lines(6);
    run_editor(6, 0, 0, "\"x\" Alt-Z \"y\" F3");
    EXPECT_EQ(section_lines(6), before);
    EXPECT_EQ(before.front().text.substr(0, 14), "CERTIFICATION ");
}

}  // namespace
