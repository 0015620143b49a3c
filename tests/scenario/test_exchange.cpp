// The exchange with the comparables program, as the appraiser meets it: with
// the program run as a child (comps_child 1), the stand-in comparables
// program changes comparable 1's sales price and FORMENT shows it on the
// page it came from; a program that leaves the report broken costs the
// appraiser nothing; through the loader (comps_child 0) the question comes
// first, N keeps the cursor on its field, and a comparables program that is
// not installed brings FORMENT back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenario/harness.h"

namespace {

constexpr const char* REPORT = "C:\\DATA\\OAK.704";
// From a new start at A-1-1 to comparable 1's second address line, E-1-22:
// Up shows A-1's page end question (Esc is no answer there, Y goes on to
// B-1), F10 and E jump to the first grid's comparable 1, Enter moves on.
constexpr const char* TO_COMPARABLE_1 = "Up Esc \"Y\" F10 \"E\" Enter ";
// Where comparable 1's sales price is shown: row 5, from column 27.
constexpr int PRICE_ROW = 5;

struct ExchangeInstall : Install {
    explicit ExchangeInstall(int comps_child) {
        write(REPORT, read("C:\\DATA\\SAMPLE.704"));
        set_ini("block", "comps_child", std::to_string(comps_child));
    }
    void register_standin() const { register_program("GRIDEX.EXE", kw_binary("comps_standin")); }
    RunResult forment(const std::string& keys, std::vector<std::string> env = {}) const {
        RunOptions o;
        o.env = std::move(env);
        o.env.push_back("COMPS_STANDIN_LOG=" + (scratch() / "comps.log").string());
        return run({"FORMENT", "OAK.704", "create"}, keys, o);
    }
    std::string comps_log() const { return read_host(scratch() / "comps.log"); }
};

// The first screen on which `text` appears, or null.
const Screen* first_with(const RunResult& r, const std::string& text) {
    for (const Screen& s : r.screens)
        if (s.has(text)) return &s;
    return nullptr;
}

TEST(Exchange, TheChildImportsAValueThatTheGridPageThenShows) {
    ExchangeInstall inst(1);
    inst.register_standin();
    std::string before = inst.read(REPORT);
    ASSERT_EQ(before.find("123,456"), std::string::npos);

    RunResult r = inst.forment(std::string(TO_COMPARABLE_1) + "Alt-C Enter Esc \"Y\"",
                               {"COMPS_STANDIN_PRICE=123,456"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(inst.comps_log(), "OAK.704\n");
    const Screen* asked = first_with(r, "Import Market Grid Data from Comps? Y");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->row(PRICE_ROW).find("123,456"), std::string::npos);
    // Back from the child: the same page and field, the imported price shown.
    const Screen& back = r.screens.at(asked - r.screens.data() + 1);
    EXPECT_EQ(back.program, "forment");
    EXPECT_EQ(back.row(0).substr(0, 7), "E-1-22 ");
    EXPECT_NE(back.row(PRICE_ROW).find("123,456"), std::string::npos);
    EXPECT_NE(inst.read(REPORT).find(std::string("123,456") + '\0'), std::string::npos);
}

TEST(Exchange, ExportTellsTheProgramAndKeepsTheReport) {
    ExchangeInstall inst(1);
    inst.register_standin();
    RunResult r = inst.forment(std::string(TO_COMPARABLE_1) + "Alt-E \"y\" Esc \"Y\"");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.screen_has("Export Market Grid Data to Comps? Y"));
    EXPECT_EQ(inst.comps_log(), "OAK.704 -A\n");
}

TEST(Exchange, AReportTheChildBrokeIsRestoredFromTheAppraisersVersion) {
    // The appraiser types a new address for comparable 1, then imports;
    // the program leaves the report cut short.
    const std::string keys = std::string(TO_COMPARABLE_1) + "Ctrl-Y \"9 Elm Row\" Alt-C Enter ";
    struct Case {
        const char* answer;
        int exit_code;
        const char* file;   // where the appraiser's version is on disk afterwards
    } cases[] = {
        {"Enter Esc \"Y\"", 0, REPORT},
        {"\"n\" Enter", 2, "C:\\DATA\\OAK.70K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ExchangeInstall inst(1);
        inst.register_standin();
        RunResult r = inst.forment(keys + c.answer, {"COMPS_STANDIN_BREAK=1"});
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        const Screen* asked = first_with(r, "Restore the report as it was before? (Y/N) Y");
        ASSERT_NE(asked, nullptr);
        EXPECT_TRUE(asked->has("Unable to reload report file:"));
        EXPECT_TRUE(asked->has("C:\\DATA\\OAK.704"));
        std::string kept = inst.read(c.file);
        EXPECT_GT(kept.size(), 1000u);
        EXPECT_NE(kept.find(std::string("9 Elm Row") + '\0'), std::string::npos);
        if (c.exit_code == 0) {
            // Editing went on with the appraiser's values on the page.
            const Screen& back = r.screens.at(asked - r.screens.data() + 1);
            EXPECT_TRUE(back.has("9 Elm Row"));
            EXPECT_TRUE(back.has("132000"));
        } else {
            EXPECT_TRUE(r.last_screen().row(23).find("Unable to reload report file:  C:\\DATA\\OAK.704") == 0);
        }
    }
}

TEST(Exchange, AMissingReportIsWaitedForAndEscKeepsTheWork) {
    // The program takes the report away (as a diskette taken out would):
    // FORMENT asks for it; Esc goes on with the values in memory, which
    // leaving then saves.
    ExchangeInstall inst(1);
    std::string script = (inst.scratch() / "take.sh").string();
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nrm -f '" << inst.host(REPORT).string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    inst.register_program("GRIDEX.EXE", script);
    RunResult r = inst.forment(std::string(TO_COMPARABLE_1) +
                               "Ctrl-Y \"9 Elm Row\" Alt-C Enter Space Esc F3 \"Y\"");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    int asked = 0;
    for (const Screen& s : r.screens)
        if (s.has("Please Re-Insert Data Disk and") && s.has("Strike a Key When Ready...")) asked++;
    EXPECT_EQ(asked, 2);   // once more after the first key
    EXPECT_NE(inst.read(REPORT).find(std::string("9 Elm Row") + '\0'), std::string::npos);
}

TEST(Exchange, ThroughTheLoaderTheQuestionComesFirstAndAMissingProgramBringsFormentBack) {
    // N keeps the cursor on its field; Y hands over.  Without a comparables
    // program kwell says so and runs FORMENT's return command line: FORMENT
    // resumes on E-1-22, and the rest of the keys lead out (Up to E-1-21,
    // Esc, Y: leave without saving).
    ExchangeInstall inst(0);
    RunResult r = inst.forment(std::string(TO_COMPARABLE_1) + "Alt-C \"N\" Alt-C \"Y\" Up Esc \"Y\"");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("GRIDEX.EXE is not installed here"), std::string::npos);
    const Screen* asked = first_with(r, "Import Market Grid Data from Comps? Y");
    ASSERT_NE(asked, nullptr);
    const Screen& after_no = r.screens.at(asked - r.screens.data() + 1);
    EXPECT_EQ(after_no.row(0).substr(0, 7), "E-1-22 ");
    EXPECT_FALSE(after_no.has("Import Market Grid Data from Comps? Y"));
    bool handed = false, back = false;
    for (const Screen& s : r.screens) {
        if (s.has("Loading Comps Import Program...")) handed = true;
        if (handed && s.program == "forment" && s.row(0).substr(0, 7) == "E-1-22 ") back = true;
    }
    EXPECT_TRUE(handed);
    EXPECT_TRUE(back);
}

}  // namespace
