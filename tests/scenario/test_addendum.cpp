// The addendum writer as the appraiser meets it, whole runs under kwell:
// the sample report's addendum through the sections menu, a comment typed
// past its field's room going on in the ADDENDUM window, the DEFAULTS text
// of a new report, and a failing addendum save that keeps the old file
// while the report is still saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/scenario/harness.h"

namespace {

namespace fs = std::filesystem;

const char* const SAMPLE_ADD = "C:\\ADDEND\\SAMPLE.70A";

bool has(const std::string& bytes, const std::string& text) {
    return bytes.find(text) != std::string::npos;
}

TEST(Addendum, TheSampleReportsAddendumIsWrittenOnAndFoundAgain) {
    Install inst;
    // To the main menu, the sections menu, B; a sentence at the end; back
    // to the menu and leave (which saves).
    RunResult r = inst.run({"FORMENT", "SAMPLE.704"},
                           "F1 Alt-A \"b\" Enter \" Quiet.\" F3 Esc F3");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.screen_has("ADDENDUM WRITER SECTIONS"));
    EXPECT_TRUE(r.screen_has("* B. Neighborhood Comments"));
    EXPECT_TRUE(r.screen_has("Larkspur Hills is a quiet subdivision"));
    const std::string file = inst.read(SAMPLE_ADD);
    EXPECT_EQ(file[0], '\2');
    EXPECT_TRUE(has(file, "on marketability. Quiet.")) << file;

    // The next start shows it; the ending addenda show the DEFAULTS text.
    r = inst.run({"FORMENT", "SAMPLE.704"}, "F1 Alt-A \"b\" Enter F3 \"2\" Enter F3 Esc Esc \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.screen_has("on marketability. Quiet."));
    EXPECT_TRUE(r.screen_has("CERTIFICATION AND LIMITING CONDITIONS: I certify"));
    EXPECT_EQ(inst.read(SAMPLE_ADD), file);  // left without saving
}

TEST(Addendum, ACommentTypedPastItsFieldGoesOnInTheWindow) {
    Install inst;
    inst.set_ini("block", "auto_import", "1");
    std::string comment;
    while (comment.size() < 340) comment += comment.empty() ? "Quiet streets" : " and quiet streets";
    // A new report: to B-2 by the menu, the three ratings, then the comment.
    RunResult r = inst.run({"FORMENT", "NEW.704"},
                           "F1 \"B\" PgDn \"2\" \"2\" \"2\" \"" + comment + "\" F3 F3 Enter");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.screen_has(" ADDENDUM "));
    EXPECT_TRUE(r.screen_has("See Attached Addendum."));
    const std::string file = inst.read("C:\\ADDEND\\NEW.70A");
    EXPECT_TRUE(has(file, "Quiet streets and quiet streets")) << file;
    EXPECT_TRUE(has(inst.read("C:\\DATA\\NEW.704"), "See Attached Addendum."));
}

TEST(Addendum, AFailingAddendumSaveKeepsTheOldFileAndTheReportIsStillSaved) {
    Install inst;
    inst.set_ini("block", "backup", "0");
    const std::string before = inst.read(SAMPLE_ADD);
    fs::permissions(inst.host(SAMPLE_ADD),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    RunResult r = inst.run({"FORMENT", "SAMPLE.704"},
                           "F1 Alt-A \"b\" Enter \" Lost.\" F3 Esc F3 \"R\" \"A\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    int asked = 0;
    for (const Screen& s : r.screens)
        if (s.has("Error writing C:\\ADDEND\\SAMPLE.70A:  A=Abort/R=Retry")) asked++;
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(inst.read(SAMPLE_ADD), before);
    EXPECT_TRUE(r.screen_has("Loading File Selector..."));
}

}  // namespace
