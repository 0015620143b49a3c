// The report desk as the appraiser meets it, whole sessions under kwell:
// plain kwell opens it; a report opened from it and left comes back to it
// with the cursor on that report; a new report started from it starts from
// DEFAULTS and is in the list when the desk comes back; printing from it
// comes back to it.  The key script runs on across the programs of the
// session.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/harness.h"

namespace {

namespace fs = std::filesystem;

// The screens of one program, in order.
std::vector<const Screen*> screens_of(const RunResult& r, const std::string& program) {
    std::vector<const Screen*> v;
    for (const Screen& s : r.screens)
        if (s.program == program) v.push_back(&s);
    return v;
}

// The report name on the desk's cursor row (the hidden cursor stays on it).
std::string cursor_report(const Screen& s) {
    if (s.cursor_row < 0 || s.cursor_row >= 25) return "";
    std::string row = s.row(s.cursor_row);
    // Rows begin with the frame's bar (3 bytes in UTF-8) and the mark column.
    std::string name = row.size() > 4 ? row.substr(4, 12) : "";
    return name.substr(0, name.find(' '));
}

void changed(const Install& inst, const std::string& dos, int hours_ago) {
    fs::last_write_time(inst.host(dos),
                        fs::file_time_type::clock::now() - std::chrono::hours(hours_ago));
}

// The demo report under another name, resuming on A-1, changed `hours_ago`.
void report_at(const Install& inst, const std::string& name, int hours_ago) {
    std::string bytes = inst.read("C:\\DATA\\SAMPLE.704");
    bytes[18] = 'A';
    bytes[19] = 0;
    inst.write("C:\\DATA\\" + name, bytes);
    changed(inst, "C:\\DATA\\" + name, hours_ago);
}

TEST(Desk, PlainKwellOpensTheDeskOnTheInstallation) {
    Install inst(Desk::installed);
    RunResult r = inst.run({}, "F3");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_FALSE(r.screens.empty());
    const Screen& s = r.screens.front();
    EXPECT_EQ(s.program, "picker");
    EXPECT_TRUE(s.has("**** REPORTS ****"));
    EXPECT_TRUE(s.has("SAMPLE.704   HRS-96-0871   Thomas E. and Linnea  2417 Larkspur La"));
    EXPECT_TRUE(s.has("DEFAULTS.704"));
    EXPECT_TRUE(s.has(" 2 reports "));
    EXPECT_EQ(r.next_cmd, "");
}

TEST(Desk, AReportLeftInTheFormComesBackToTheDeskOnThatReport) {
    for (const char* selector : {"0", "1"}) {
        SCOPED_TRACE(std::string("alt_selector = ") + selector);
        Install inst(Desk::installed);
        inst.set_ini("block", "alt_selector", selector);
        report_at(inst, "ELM.704", 3);
        report_at(inst, "OAK.704", 2);
        // By name (DEFAULTS, ELM, OAK, SAMPLE), down to ELM, open it; in the
        // form F3 and Y leave it; back at the desk, F3 ends the session.
        RunResult r = inst.run({}, "s Down Enter F3 \"Y\" F3");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        auto desk = screens_of(r, "picker");
        auto form = screens_of(r, "forment");
        ASSERT_FALSE(form.empty());
        EXPECT_NE(form.front()->row(0).find("ELM"), std::string::npos) << form.front()->row(0);
        ASSERT_GE(desk.size(), 2u);
        const Screen& back = *desk.back();
        EXPECT_TRUE(back.has(" Sorted by name "));
        EXPECT_EQ(cursor_report(back), "ELM.704");
        EXPECT_EQ(back.cursor_row, 6);  // the second row: the order is kept
    }
}

TEST(Desk, ANewReportStartsFromDefaultsAndIsInTheListAfterwards) {
    Install inst(Desk::installed);
    RunResult r = inst.run({}, "n \"oak\" Enter F3 \"Y\" F3");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto form = screens_of(r, "forment");
    ASSERT_FALSE(form.empty());
    // It opens at A-1 with the values the installation keeps in DEFAULTS.
    EXPECT_EQ(form.front()->row(0).substr(0, 5), "A-1-1");
    EXPECT_NE(form.front()->text.find("City:  ______"), std::string::npos);
    EXPECT_NE(form.front()->text.find("County: Harlow"), std::string::npos);
    ASSERT_TRUE(inst.exists("C:\\DATA\\OAK.704"));
    EXPECT_NE(inst.read("C:\\DATA\\OAK.704").find("Marjorie T. Wexley"), std::string::npos);
    auto desk = screens_of(r, "picker");
    ASSERT_GE(desk.size(), 2u);
    EXPECT_TRUE(desk.back()->has(" 3 reports "));
    EXPECT_EQ(cursor_report(*desk.back()), "OAK.704");
}

TEST(Desk, PrintingFromTheDeskComesBackToIt) {
    Install inst(Desk::installed);
    report_at(inst, "ELM.704", 1);
    changed(inst, "C:\\DATA\\SAMPLE.704", 2);
    changed(inst, "C:\\DEFAULT\\DEFAULTS.704", 3);
    // ELM, SAMPLE, DEFAULTS: P on SAMPLE; F3 and Y leave the main print
    // menu; F3 ends the session at the desk.
    RunResult r = inst.run({}, "Down p F3 \"y\" F3");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto print = screens_of(r, "formprt");
    ASSERT_FALSE(print.empty());
    EXPECT_TRUE(print.front()->has("*** MAIN PRINT-MENU"));
    auto desk = screens_of(r, "picker");
    ASSERT_GE(desk.size(), 2u);
    EXPECT_EQ(cursor_report(*desk.back()), "SAMPLE.704");
}

}  // namespace
