// The print program as a user meets it: started by the loader on a report
// of the installation, its main print menu with the items, printers and
// settings of the installation's print files, the keys of the menus, the
// reports it refuses and why, a broken print script, and the way back to
// the program that called it.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/scenario/harness.h"

namespace {

// The first screen of FORMPRT that shows the text; null when none does.
const Screen* first_with(const RunResult& r, const std::string& text) {
    return r.first_with("formprt", text);
}

const char MENU_TITLE[] = "*** MAIN PRINT-MENU [QEB Form] ***";

// The text of the message box on a screen, its lines joined again with the
// blank that each break took ("" when the screen shows no box).
std::string box_text(const Screen& s) {
    const std::string bar = "│";
    std::string text;
    bool in = false;
    for (const std::string& r : s.rows) {
        if (r.find("┌") != std::string::npos) {
            in = true;
            continue;
        }
        if (!in) continue;
        if (r.find("└") != std::string::npos) break;
        size_t a = r.find(bar), b = r.rfind(bar);
        if (a == std::string::npos || b == a) continue;
        std::string line = r.substr(a + bar.size(), b - a - bar.size());
        line.erase(line.find_last_not_of(' ') + 1);
        text += (text.empty() ? "" : " ") + line;
    }
    return text;
}

TEST(Formprt, TheMainMenuShowsTheInstallationsItemsAndPrinters) {
    Install inst;
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Screen* m = first_with(r, MENU_TITLE);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->row(0), "                       *** MAIN PRINT-MENU [QEB Form] ***                1.63.01");
    EXPECT_EQ(m->row(1), "     LPT3                                         ALT-V PREVIEW       SAMPLE");
    EXPECT_EQ(m->row(3), "                                       Order NORM        Stage FINAL  Copies 1");
    EXPECT_EQ(m->row(4), "   Print: A Full report: pages 1 and 2, letter, invoice");
    EXPECT_EQ(m->row(5), "          B Single page menu for above item A.");
    EXPECT_EQ(m->row(6), "          C Client copy: pages 1 and 2 on plain paper");
    EXPECT_EQ(m->row(7), "          D Single page menu for above item C.");
    EXPECT_EQ(m->row(8), "");
    EXPECT_EQ(m->row(9), "          F Print the reports of the print queue");
    EXPECT_EQ(m->row(14), "          When file media ready, press RETURN to process selected PAK.");
    EXPECT_EQ(m->row(15),
              "   Enter: _        A-F Select PAK   RETURN Execute   ESC Exit       ALT-H HELP");
    EXPECT_EQ(m->row(17), "   CURRENT PRINTER CONFIGURATION (PRINTER / FEED / PAPER):");
    EXPECT_EQ(m->row(18), "     1 PDF (C:\\PRINTOUT) / Disk file / Pre-printed 704 form");
    EXPECT_EQ(m->row(19), "     2 PDF (C:\\PRINTOUT) / Disk file / Plain paper");
    EXPECT_EQ(m->row(20), "     3 Dot-matrix printer (LPT1) / Tractor / Pre-printed 704 form");
    EXPECT_EQ(m->row(21), "     4 Laser printer (LPT2) / Upper tray / Plain paper");
    EXPECT_EQ(m->row(22), "     5 Text file (C:\\PRINTOUT\\REPORTS.TXT) / Disk file / Plain paper");
    EXPECT_EQ(m->cursor_row * 100 + m->cursor_col, 1510);
    // F3 asked, Y left: the exit screens.
    EXPECT_TRUE(r.screens.back().has("Do you want to stop. Y/N <Y> _") ||
                r.screens[r.screens.size() - 2].has("Do you want to stop. Y/N <Y> _"));
    EXPECT_EQ(r.last_screen().row(12), "                                 Exiting print...");
    EXPECT_EQ(r.last_screen().row(23), "Loading Previous Program...");
    EXPECT_EQ(r.last_screen().row(24), "");
}

TEST(Formprt, MovingThroughTheItemsSwitchesThePrinter) {
    Install inst;
    inst.drop_pdf_printers();
    // Up from A wraps to the last item, F (the print queue, on the laser
    // printer), Down to A, a
    // letter chooses, a missing item's letter and a digit on B do nothing.
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "Up Down \"c\" \"e\" \"b\" \"1\" F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<const Screen*> menu;
    for (const Screen& s : r.screens)
        if (s.program == "formprt" && s.has(MENU_TITLE)) menu.push_back(&s);
    ASSERT_GE(menu.size(), 7u);
    struct Want {
        const char* prompt;
        const char* device;
    } want[] = {
        {"          When printer ready, press RETURN to process selected PAK.", "     LPT1"},
        {"          When LASER printer ready, press RETURN to process selected PAK.", "     LPT2"},
        {"          When printer ready, press RETURN to process selected PAK.", "     LPT1"},
        {"          When LASER printer ready, press RETURN to process selected PAK.", "     LPT2"},
        {"          When LASER printer ready, press RETURN to process selected PAK.", "     LPT2"},
        {"          Press RETURN for list of pages from above PAK A.", "     LPT1"},
        {"          Press RETURN for list of pages from above PAK A.", "     LPT1"},
    };
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(menu[i]->row(14), want[i].prompt) << i;
        EXPECT_EQ(menu[i]->row(1).substr(0, 9), want[i].device) << i;
    }
    // The typed key shows at the prompt.
    EXPECT_EQ(menu[3]->row(15).substr(0, 11), "   Enter: C");
    EXPECT_EQ(menu[4]->row(15).substr(0, 11), "   Enter: E");
}

TEST(Formprt, TheSinglePageMenuPrintsTheChosenPages) {
    Install inst;
    inst.drop_pdf_printers();
    // B and Enter open the pages of item A; B chooses the form's second
    // page, 1 prints it once; Esc goes back to the main menu.
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "\"b\" Enter \"b\" \"1\" Esc F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Screen* m = first_with(r, "*** SINGLE PAGE PRINT-MENU [QEB Form] ***");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->row(4), "                  Full report: pages 1 and 2, letter, invoice");
    EXPECT_EQ(m->row(6), "              A Form page 1: subject, neighborhood, site, improvements, market");
    EXPECT_EQ(m->row(9), "              D Invoice");
    EXPECT_EQ(m->row(22),
              " Enter: _  A-D Select   RETURN Execute   ESC Exit                   ALT-H HELP");
    EXPECT_EQ(m->cursor_row * 100 + m->cursor_col, 2208);
    // Page 2 alone reached the dot-matrix printer, nothing the laser.
    std::string lpt1 = inst.read("C:\\PRINTOUT\\LPT1OUT.PRN");
    size_t n = 0;
    for (size_t at = lpt1.find("HRS-96-0871"); at != std::string::npos; at = lpt1.find("HRS-96-0871", at + 1)) n++;
    EXPECT_EQ(n, 1u) << lpt1;
    EXPECT_FALSE(inst.exists("C:\\PRINTOUT\\LPT2OUT.PRN"));
    EXPECT_EQ(r.last_screen().row(23), "Loading Previous Program...");
}

TEST(Formprt, SettingsOfTheConfigurationMenu) {
    Install inst;
    // S opens it; P 4 chooses printer 4 (the laser printer) and turns
    // configuration checking off; O twice gives the alternate order, S the
    // draft stage, C 3 three copies; Esc goes back to the main menu.
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"},
                           "\"s\" \"p\" \"4\" \"o\" \"o\" \"s\" \"c\" \"3\" \"q\" Esc F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Screen* c = first_with(r, "*** CONFIGURATION PRINT-MENU [QEB Form] ***");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->row(3), "   CURRENT PRINTER CONFIGURATION (PRINTER / FEED / PAPER):");
    EXPECT_EQ(c->row(11), "   MODIFY CONFIGUATION MENU:");
    EXPECT_EQ(c->row(13), "   ESC.......Exit this menu.");
    EXPECT_EQ(c->row(14), "   P.........Change current selected printer.");
    EXPECT_EQ(c->row(15), "   C.........Change default copies number.");
    EXPECT_EQ(c->row(18), "   O.........Switch PAK page order (NORM, INV, ALT).");
    EXPECT_EQ(c->row(20), "   _ Your choice?");
    EXPECT_NE(first_with(r, "   _ Enter number of printer to select."), nullptr);
    const Screen* m = nullptr;
    for (const Screen& s : r.screens)
        if (s.program == "formprt" && s.has(MENU_TITLE)) m = &s;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->row(3), "                        Config LOCKED  Order ALT   Q ON  Stage DRAFT  Copies 3");
    EXPECT_EQ(m->row(14), "          Press RETURN to process selected PAK.");
    EXPECT_EQ(m->row(1).substr(0, 9), "     LPT2");
}

TEST(Formprt, LockedSettingsAreNeitherShownNorOffered) {
    Install inst;
    std::string pcd = inst.read("C:\\PAK\\VESK.PCD");
    size_t at = pcd.find("\nT F\n");
    ASSERT_NE(at, std::string::npos);
    inst.write("C:\\PAK\\VESK.PCD", pcd.replace(at, 5, "\nT L F\n"));
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "\"s\" \"s\" Esc F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Screen* c = first_with(r, "*** CONFIGURATION PRINT-MENU [QEB Form] ***");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->has("S.........Toggle print stage final/draft."));
    EXPECT_EQ(c->row(16), "   Q.........Toggle print queuing on/off.");
    EXPECT_EQ(c->row(10), "                                       Order NORM                     Copies 1");
}

TEST(Formprt, InformationScreen) {
    Install inst;
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "Alt-T Enter Alt-H Esc F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Screen* s = first_with(r, "Release version:");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->row(0), "Release version: 1.63.01");
    // The code version's line is longer than the screen and goes on below.
    EXPECT_EQ(s->row(1), "Code version: 1.6U  Pageing: NOT ACTIVE  Expando: NOT ACTIVE  Hard_replace: ACTI");
    EXPECT_EQ(s->row(5), "PAK/PCD files. Version numbers that will work:");
    EXPECT_EQ(s->row(6), "        ??????  071387  091687  092687  100787  110787");
    long size = (long)inst.read("C:\\DATA\\SAMPLE.704").size();
    long added = (long)inst.read("C:\\ADDEND\\SAMPLE.70A").size();
    ASSERT_GT(added, 0);
    EXPECT_EQ(s->row(9), "report_filesize: " + std::to_string(size) +
                             "        reportaw_filesize: " + std::to_string(added));
    EXPECT_EQ(s->row(24).substr(65), "* Hit RETURN *");
    EXPECT_TRUE(s->has("   ALT-C Configuration checking toggle (on/off)."));
    EXPECT_FALSE(s->has("SPECIAL KEYS:"));
    // Alt-H: the help page of the print menus, and back.
    EXPECT_NE(first_with(r, "HELP: PRINTING"), nullptr);
}

TEST(Formprt, TheDefaultsReportComesFromTheDefaultsDirectory) {
    Install inst;
    // A file of that name in DATA is not the one printed.
    inst.write("C:\\DATA\\DEFAULTS.704", "not a report");
    RunResult r = inst.run({"FORMPRT", "defaults.704"}, "F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Screen* m = first_with(r, MENU_TITLE);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->row(1).substr(68), "defaults");
}

TEST(Formprt, AReportThatFailsTheCheckIsNamedWithTheReason) {
    Install inst;
    std::string sample = inst.read("C:\\DATA\\SAMPLE.704");
    inst.write("C:\\DATA\\JUNK.704", "This is a letter, not a report.\n");
    inst.write("C:\\DATA\\SHORT.704", sample.substr(0, 400));
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"NONE.704", "it was not found."},
        {"JUNK.704", "it is not a report of this form."},
        {"SHORT.704", "the file is damaged (it ends before all its values)."},
    };
    for (const Case& c : cases) {
        RunResult r = inst.run({"FORMPRT", c.name}, "Enter");
        ASSERT_EQ(r.exit_code, 0) << c.name << r.err;
        const Screen* s = first_with(r, "Warning Message");
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(box_text(*s), std::string("WARNING: Report ") + c.name + " is not printed: " + c.why);
        EXPECT_EQ(first_with(r, MENU_TITLE), nullptr);
        EXPECT_EQ(r.last_screen().row(23), "Loading Previous Program...");
    }
    // An old report of this form: the conversion notice says why.
    std::string old = sample;
    old[6] = 99;
    inst.write("C:\\DATA\\OLD.704", old);
    RunResult r = inst.run({"FORMPRT", "OLD.704"}, "Enter");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(first_with(r, "First Run Maint to Convert Old 704 File (OLD.704)."), nullptr);
    EXPECT_EQ(first_with(r, "Warning Message"), nullptr);
}

TEST(Formprt, FunctionJHandsTheFirstCallersLineBackWhole) {
    Install inst;
    std::string log = (inst.scratch() / "caller.log").string();
    struct Case {
        std::vector<std::string> ret;
    } cases[] = {
        {{"AREATOOL", "--log" }},              // five arguments: one blank
        {{"AREATOOL", "--log", log, "--exit", "0"}},  // more blanks, kept whole
    };
    cases[0].ret.push_back(log);
    for (const Case& c : cases) {
        std::remove(log.c_str());
        std::vector<std::string> args{"AREATOOL", "--next", "", "--ret", "CALLER"};
        std::string line = "FORMPRT SAMPLE.704 J";
        for (const std::string& a : c.ret) line += " " + a;
        args[2] = line;
        RunResult r = inst.run(args, "Enter F3 \"Y\"");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // A J without its groups is refused; the way back is set already.
        EXPECT_NE(first_with(r, "CK_STATELINE # OF ~ <J>"), nullptr);
        std::ifstream in(log);
        std::string got;
        ASSERT_TRUE(std::getline(in, got)) << "the first caller did not run";
        std::string want;
        for (size_t i = 1; i < c.ret.size(); i++) want += (i > 1 ? " " : "") + c.ret[i];
        EXPECT_EQ(got, want);
    }
}

TEST(Formprt, ABadStatelineFunctionIsAWarning) {
    Install inst;
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704", "Zzz"}, "Enter F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(first_with(r, "WARNING: Bad argv[2] <Zzz>."), nullptr);
    EXPECT_NE(first_with(r, MENU_TITLE), nullptr);
}

TEST(Formprt, ABrokenPrintScriptShowsItsNumberedErrorAndTheCallerComesBack) {
    Install inst;
    std::string log = (inst.scratch() / "caller.log").string();
    struct Case {
        const char* pak;
        const char* keys;
        const char* error;
    } cases[] = {
        // Found when the menu looks at the item.
        {"V 110787\nT Client copy\nT Page 1\nN 1 1 1 1 1 1 1 1 1 1 1\n*\n", "Enter",
         "ERROR: Too many number tokens. {L4 [C:\\PAK\\704-C.PAK]}."},
        // Found when the item is printed.
        {"V 110787\nT Client copy\nT Page 1\nN 1 1 1 1 1\nP 1\n*\nT\nN 1 1 1 1 1\n*\n",
         "\"c\" \"1\" Enter", "ERROR: Premature end of line. {L7 [C:\\PAK\\704-C.PAK]}."},
    };
    for (const Case& c : cases) {
        std::remove(log.c_str());
        inst.write("C:\\PAK\\704-C.PAK", c.pak);
        RunResult r = inst.run({"AREATOOL", "--next", "FORMPRT SAMPLE.704", "--ret",
                                "AREATOOL --log " + log},
                               c.keys);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const Screen* s = first_with(r, "Error Message");
        ASSERT_NE(s, nullptr) << c.error;
        EXPECT_EQ(box_text(*s), c.error);
        std::ifstream in(log);
        std::string got;
        EXPECT_TRUE(std::getline(in, got)) << "the caller did not come back";
    }
}

}  // namespace
