// FORMENT as the appraiser meets it, whole runs under kwell: where a report
// opens (new, "create", resumed, menu first), what leaving writes (the
// report, its backup, nothing at all) and where (DATA or DEFAULT), a save
// that keeps failing, a report that cannot be read, and the hand-over to
// the file selector and to the print program and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/scenario/harness.h"

namespace {

namespace fs = std::filesystem;

const char* const REPORT = "C:\\DATA\\TEST.704";

// Stand-ins for the two file selectors: each notes the command line it was
// started with in a log, then ends (and with it the session).
fs::path install_selectors(const Install& inst) {
    fs::path log = inst.scratch() / "selector.log";
    for (const char* name : {"PICKR.EXE", "onseta.exe"}) {
        fs::path script = inst.scratch() / (std::string(name) + ".sh");
        std::ofstream(script) << "#!/bin/sh\necho \"" << name << " $*\" >> '" << log.string()
                              << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        inst.register_program(name, script.string());
    }
    return log;
}

std::string read_log(const fs::path& log) {
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    fs::remove(log);
    return text;
}

bool starts_with(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Screens of one program in a run.
int count_screens(const RunResult& r, const std::string& program, const std::string& text) {
    int n = 0;
    for (const Screen& s : r.screens)
        if (s.program == program && s.has(text)) n++;
    return n;
}

// The sample report with its resume position changed (header bytes 18-19:
// section letter and page within the section).
std::string sample_at(const Install& inst, char section, char page) {
    std::string bytes = inst.read("C:\\DATA\\SAMPLE.704");
    bytes[18] = section;
    bytes[19] = page;
    return bytes;
}

TEST(Forment, ANewReportStartsAtAAndTheNextStartResumesWhereItWasLeft) {
    Install inst;
    fs::path log = install_selectors(inst);
    // To H by the page end question, two fields down, leave with F3.
    RunResult r = inst.run({"FORMENT", "TEST.704"}, "F10 \"H\" Down Down F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_FALSE(r.screens.empty());
    EXPECT_EQ(r.screens.front().row(0).substr(0, 5), "A-1-1");
    EXPECT_TRUE(r.screen_has("Are you sure <Y/N>? Y"));
    EXPECT_TRUE(starts_with(r.last_screen().row(23), "Loading File Selector..."));
    EXPECT_EQ(read_log(log), "PICKR.EXE \n");
    EXPECT_EQ(r.return_cmd, "");  // the file selector decides what runs next
    EXPECT_TRUE(inst.exists(REPORT));

    // The second start opens H-1-3; the other file selector is chosen.
    inst.set_ini("block", "alt_selector", "1");
    r = inst.run({"FORMENT", "TEST.704"}, "F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.screens.front().row(0).substr(0, 5), "H-1-3");
    EXPECT_EQ(read_log(log), "onseta.exe \n");
}

TEST(Forment, CreateStartsAtAWithTheLoadedValues) {
    Install inst;
    inst.write(REPORT, sample_at(inst, 'C', 0));
    RunResult r = inst.run({"FORMENT", "TEST.704", "CrEaTe"}, "F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.screens.front().row(0).substr(0, 5), "A-1-1");
    EXPECT_TRUE(r.screens.front().has("Thomas E. and Linnea R. Halvorsen"));
    // Without the keyword it resumes at C.
    inst.write(REPORT, sample_at(inst, 'C', 0));
    r = inst.run({"FORMENT", "TEST.704"}, "F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.screens.front().row(0).substr(0, 5), "C-1-1");
}

TEST(Forment, AReportWithoutAValidResumePositionOpensTheMainMenu) {
    Install inst;
    struct Case {
        char section, page;
    } cases[] = {
        {0, 0},    // none
        {'M', 0},  // the second part is never resumed
        {'C', 2},  // C has two pages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        inst.write(REPORT, sample_at(inst, c.section, c.page));
        RunResult r = inst.run({"FORMENT", "TEST.704"}, "F3");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_FALSE(r.screens.empty());
        EXPECT_TRUE(r.screens.front().has("Please Make a Selection < >"));
        EXPECT_TRUE(starts_with(r.last_screen().row(23), "Loading File Selector..."));
    }
}

TEST(Forment, LeavingKeepsTheOldReportAsTheBackup) {
    Install inst;  // the installation keeps backups
    std::string before = sample_at(inst, 'A', 0);
    inst.write(REPORT, before);
    inst.write("C:\\DATA\\TEST.70K", "an older backup");
    RunResult r = inst.run({"FORMENT", "TEST.704"}, "F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(inst.read("C:\\DATA\\TEST.70K"), before);
    EXPECT_EQ(inst.read(REPORT).substr(0, 4), "704:");
}

TEST(Forment, AnUnreadableReportIsNeverOverwrittenUntilTheUserSaves) {
    Install inst;
    inst.set_ini("block", "autosave", "1");  // would save at every page display
    const std::string junk = "this is not a report\x1a\x01\x02";
    inst.write(REPORT, junk);
    // The user is told first; a key, and a new report opens; three pages
    // on, back to the first field (N at the page end question) and leave
    // without saving.
    RunResult r = inst.run({"FORMENT", "TEST.704"}, "Enter PgDn PgDn PgDn \"N\" Esc \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_GE(r.screens.size(), 2u);
    EXPECT_EQ(r.screens[0].row(23), "Cannot read TEST.704: it opens as a new report.");
    EXPECT_EQ(r.screens[0].row(24), "The file is kept as it is until you save.  Press a key.");
    EXPECT_EQ(r.screens[1].row(0).substr(0, 5), "A-1-1");
    EXPECT_FALSE(r.screens[1].has("Cannot read"));
    EXPECT_TRUE(r.screen_has("C-1-1"));
    EXPECT_TRUE(r.screen_has("Exit Without Saving? (Y/N)"));
    EXPECT_EQ(inst.read(REPORT), junk);
    EXPECT_FALSE(inst.exists("C:\\DATA\\TEST.70K"));
    // Leaving without saving still hands over, with no return command.
    EXPECT_TRUE(starts_with(r.last_screen().row(23), "Loading File Selector..."));
    EXPECT_EQ(r.return_cmd, "");
}

TEST(Forment, ASaveThatFailsAsksAbortOrRetryAndKeepsTheOldFile) {
    Install inst;
    inst.set_ini("block", "backup", "0");
    std::string before = sample_at(inst, 'A', 0);
    inst.write(REPORT, before);
    // A read-only report is not replaced.
    fs::permissions(inst.host(REPORT),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    RunResult r = inst.run({"FORMENT", "TEST.704"}, "F3 \"Y\" \"R\" \"A\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_screens(r, "forment", "Error writing C:\\DATA\\TEST.704:  A=Abort/R=Retry"), 2);
    EXPECT_EQ(inst.read(REPORT), before);
    EXPECT_TRUE(starts_with(r.last_screen().row(23), "Loading File Selector..."));
}

TEST(Forment, TheDefaultsReportLivesInTheDefaultsFolder) {
    Install inst;
    inst.write("C:\\DEFAULT\\DEFAULTS.704", sample_at(inst, 'A', 0));
    inst.write("C:\\DATA\\DEFAULTS.$R$", "review result");
    inst.write("C:\\DEFAULT\\DEFAULTS.$R$", "not a review result");
    RunResult r = inst.run({"FORMENT", "defaults.704"}, "\"X\" F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.screens.front().has("Thomas E. and Linnea R. Halvorsen"));
    EXPECT_EQ(r.screens.front().row(0).substr(72), "defaults");
    EXPECT_NE(inst.read("C:\\DEFAULT\\DEFAULTS.704").find("XHRS-96-0871"), std::string::npos);
    EXPECT_FALSE(inst.exists("C:\\DATA\\DEFAULTS.704"));
    EXPECT_FALSE(inst.exists("C:\\DATA\\DEFAULTS.$R$"));  // the review result is in DATA
    EXPECT_TRUE(inst.exists("C:\\DEFAULT\\DEFAULTS.$R$"));
}

TEST(Forment, PrintingFromTheMenuComesBackToTheReport) {
    Install inst;
    // The key script is typed once across the session.  The first run (a
    // new report, at A-1-1): F3 asks, N stays; type, F1 to the menu, M and
    // back to the menu, Alt-P saves and hands over to FORMPRT, whose main
    // print menu leaves with F3 and Y.  FORMPRT returns through FORMENT's
    // return command line; the report was left in M, a section never
    // resumed, so the second run opens the menu, where the script's last
    // key, F3, leaves.
    RunResult r = inst.run({"FORMENT", "TEST.704"},
                           "F3 \"N\" \"HRS-1\" F1 \"m\" F1 Alt-P F3 \"Y\" F3");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_screens(r, "forment", "Loading Print Program..."), 1);
    EXPECT_GE(count_screens(r, "formprt", ""), 1);
    const Screen* back = nullptr;
    bool printed = false;
    for (const Screen& s : r.screens) {
        if (s.program == "formprt") printed = true;
        if (printed && s.program == "forment" && !back) back = &s;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->has("Please Make a Selection < >"));
    EXPECT_TRUE(starts_with(r.last_screen().row(23), "Loading File Selector..."));
    EXPECT_NE(inst.read(REPORT).find("HRS-1"), std::string::npos);
    // FORMPRT handed FORMENT's return command line back and left it there.
    EXPECT_EQ(r.return_cmd, "C:\\FORMS\\FORMENT TEST.704");
}

}  // namespace
