// The drawing programs as the appraiser meets them: Alt-D in the main menu,
// a program chosen, the report saved and handed over; the drawing program
// (a stand-in that notes how it was started and goes back the way it was
// told) brings FORMENT back with DRAW or APEX, which opens the report as
// usual, in its own directory even when APEX II's was made current.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenario/harness.h"

namespace {

constexpr const char* REPORT = "C:\\DATA\\OAK.704";

struct DrawingInstall : Install {
    std::filesystem::path log = scratch() / "drawing.log";
    DrawingInstall() { write(REPORT, read("C:\\DATA\\SAMPLE.704")); }
    // Register a drawing program that logs its arguments and its directory
    // and goes back through the return command line.
    void install_drawing(const std::string& dos_name) const {
        std::filesystem::path script = scratch() / (dos_name + ".sh");
        {
            std::ofstream out(script);
            out << "#!/bin/sh\n"
                << "echo \"$*\" >> '" << log.string() << "'\n"
                << "exec '" << kw_binary("areatool") << "' --show --back\n";
        }
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        register_program(dos_name, script.string());
    }
};

// The screens of FORMENT's runs, one list per run: a run ends with the
// screen shown at its exit.
std::vector<std::vector<const Screen*>> forment_runs(const RunResult& r) {
    std::vector<std::vector<const Screen*>> runs(1);
    for (const Screen& s : r.screens) {
        if (s.program != "forment") continue;
        runs.back().push_back(&s);
        if (s.has("Loading ")) runs.emplace_back();
    }
    return runs;
}

TEST(Drawing, InkvaleAndApexBringFormentBackToTheReport) {
    struct Case {
        const char* program;
        const char* choice;
        const char* args;          // as the drawing program got them
        const char* keyword;
        const char* drawing_cwd;   // where the drawing program started
    } cases[] = {
        {"SKETCHO.EXE", "\"1\" Enter",
         "C:\\PICS\\OAK.70P C:\\PICS\\DEFAULTS.70P -FORMENT-704-VALUE-ANALYSIS-REPORT", "DRAW",
         "C:\\FORMS"},
        {"APEX.EXE", "\"2\" Enter", "OAK._70 -x C:\\FORMS NUL OAK", "APEX", "C:\\APEX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        DrawingInstall inst;
        inst.install_drawing(c.program);
        std::filesystem::create_directories(inst.host("C:\\APEX"));
        // F1 to the main menu, Alt-D, the program; back in FORMENT on the
        // page it was left from, F1 and F3 leave.
        RunResult r = inst.run({"FORMENT", "OAK.704"}, std::string("F1 Alt-D ") + c.choice + " F1 F3");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(read_host(inst.log), std::string(c.args) + "\n");
        EXPECT_NE(r.out.find(std::string(" cwd=") + c.drawing_cwd + " "), std::string::npos) << r.out;
        EXPECT_EQ(r.return_cmd, std::string("C:\\FORMS\\FORMENT OAK.704 ") + c.keyword);

        auto runs = forment_runs(r);
        ASSERT_GE(runs.size(), 2u);
        ASSERT_FALSE(runs[0].empty());
        ASSERT_FALSE(runs[1].empty());
        EXPECT_TRUE(runs[0].back()->has(c.keyword[0] == 'D' ? "Loading Draw Program..."
                                                             : "Loading APEX II Program..."));
        // The second run opened the report where it was left, and its main
        // menu found the release version in FORMENT's own directory.
        EXPECT_EQ(runs[1].front()->row(0).substr(0, 6), "A-1-1 ");
        const Screen* menu1 = nullptr;
        const Screen* menu2 = nullptr;
        for (const Screen* s : runs[0])
            if (s->has("Please Make a Selection")) menu1 = s;
        for (const Screen* s : runs[1])
            if (s->has("Please Make a Selection")) menu2 = s;
        ASSERT_NE(menu1, nullptr);
        ASSERT_NE(menu2, nullptr);
        EXPECT_EQ(menu2->row(22), menu1->row(22));
        EXPECT_EQ(menu1->row(22).find("1.63.??"), std::string::npos);
    }
}

TEST(Drawing, ApexIIGetsTheExchangeFileInItsDirectory) {
    DrawingInstall inst;
    inst.install_drawing("APEX.EXE");
    std::filesystem::create_directories(inst.host("C:\\SKETCH"));
    RunOptions o;
    o.env.push_back("APEX3=units=ft;dir:c:\\sketch;");
    RunResult r = inst.run({"FORMENT", "OAK.704"}, "F1 Alt-D \"2\" Enter F1 F3", o);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(" cwd=C:\\SKETCH "), std::string::npos) << r.out;
    std::string api = inst.read("C:\\SKETCH\\OAK.API");
    EXPECT_EQ(api.rfind("HRS-96-0871\r\nThomas E. and Linnea R. Halvorsen\r\n", 0), 0u) << api;
    EXPECT_EQ(api.substr(api.size() - 4), "\r\n\r\n");
}

}  // namespace
