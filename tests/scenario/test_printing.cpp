// Printing a report, as the appraiser and the scripts that print for them
// do it: the sample report's full print (item A) on each printer of the
// installation, byte for byte as the golden files hold it; printing from
// the main print menu with the printers the pages' papers choose; a print
// stopped with the stop key; unattended runs from a stateline and the
// statelines refused; and a printer that fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/scenario/harness.h"

namespace {

std::string golden_path(const std::string& name) {
    return std::string(KW_SOURCE_DIR) + "/tests/scenario/golden/" + name;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stateline of an unattended print of `item` in `copies` copies on
// `printer`, with configuration checking on or off.
std::string stateline(char item, int copies, int printer, bool config_check) {
    std::string s = "C~";
    s += item;
    s += std::to_string(copies);
    s += "~0101NF1F0" + std::to_string(printer) + "T" + (config_check ? "N" : "F");
    return s + "0000FFFF~1~130~F000100~FF~01" + std::string(26, '@') + "~4";
}

// The first screen of FORMPRT that shows the text; null when none does.
const Screen* first_with(const RunResult& r, const std::string& text) {
    return r.first_with("formprt", text);
}

TEST(Printing, TheSampleReportOnEachPrinterAsTheGoldenFilesHoldIt) {
    // Checked by hand once against the print maps: page 1 has the file
    // number at row 8, columns 79-93, the borrower at row 11 from column 5,
    // the SF box's check mark at row 12, column 62, the grid's sales prices
    // right-justified in columns 39-46, 61-68 and 85-93 of row 54, and the
    // sign boxes of row 71 (plus at 26 for comparable 1, minus at 54 with
    // the amount's sign gone for comparable 2); page 2 the file number at
    // row 8 and the second grid from row 12; then the letter of
    // transmittal and the invoice.  The dot-matrix printer gets its job
    // start (ESC @, ESC C 0 11, ESC M, ESC 2), CR LF lines and a form feed
    // per page; the laser printer its reset and settings, the tray of
    // every page, a left margin of 2 and pages that end at their last line;
    // the text file LF lines.
    struct Case {
        int printer;
        const char* output;
        const char* golden;
    } cases[] = {
        {3, "C:\\PRINTOUT\\LPT1OUT.PRN", "sample_a_dot_matrix.prn"},
        {4, "C:\\PRINTOUT\\LPT2OUT.PRN", "sample_a_laser.prn"},
        {5, "C:\\PRINTOUT\\REPORTS.TXT", "sample_a_text_file.txt"},
    };
    for (const Case& c : cases) {
        Install inst;
        std::string report = inst.read("C:\\DATA\\SAMPLE.704");
        RunResult r = inst.run({"FORMPRT", "SAMPLE.704", stateline('A', 1, c.printer, false)});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_TRUE(inst.exists(c.output)) << c.output;
        std::string got = inst.read(c.output);
        if (std::getenv("KW_UPDATE_GOLDEN")) std::ofstream(golden_path(c.golden), std::ios::binary) << got;
        EXPECT_TRUE(got == read_file(golden_path(c.golden))) << c.golden << " differs";
        // Printing leaves the report as it was, and nothing else printed.
        EXPECT_TRUE(inst.read("C:\\DATA\\SAMPLE.704") == report);
        int outputs = 0;
        for (const Case& o : cases) outputs += inst.exists(o.output);
        EXPECT_EQ(outputs, 1) << c.golden;
        EXPECT_EQ(r.last_screen().row(23), "Loading Previous Program...");
    }
}

TEST(Printing, FromTheMenuEachPageGoesToThePrinterOfItsPaper) {
    Install inst;
    inst.drop_pdf_printers();  // the office's paper printers
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "\"2\" F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The form's pages on the dot-matrix printer with the forms, the letter
    // and the invoice on the laser printer's plain paper; two copies each.
    std::string lpt1 = inst.read("C:\\PRINTOUT\\LPT1OUT.PRN");
    std::string lpt2 = inst.read("C:\\PRINTOUT\\LPT2OUT.PRN");
    auto count = [](const std::string& s, const std::string& what) {
        int n = 0;
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(count(lpt1, "HRS-96-0871"), 4);  // pages 1 and 2, twice
    EXPECT_EQ(count(lpt1, "INVOICE"), 0);
    EXPECT_EQ(count(lpt2, "LETTER OF TRANSMITTAL"), 2);
    EXPECT_EQ(count(lpt2, "INVOICE"), 2);
    // One job on each printer per copy's switch: the dot-matrix printer's
    // job start opens every stretch of its pages.
    EXPECT_EQ(count(lpt1, "\x1B@"), 2);
    EXPECT_EQ(r.last_screen().row(23), "Loading Previous Program...");
}

TEST(Printing, TheStopKeyStopsAPrintAfterTheQuestion) {
    Install inst;
    inst.drop_pdf_printers();  // the office's paper printers
    // P during the print, the question answered N: it goes on; then a
    // second print stopped with Y.
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "\"1\" \"P\" \"N\" \"3\" \"P\" \"Y\" F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Screen* asked = first_with(r, "Do you want to stop. Y/N <Y> _");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->row(24).substr(35, 21), "STOP PRINTING KEY HIT");
    EXPECT_EQ(asked->row(15).substr(0, 23), "   PRINTING COPY 1 OF 1");
    std::string lpt1 = inst.read("C:\\PRINTOUT\\LPT1OUT.PRN");
    // The first print complete (its two pages); the second stopped before
    // its first page: the job start, the stop sequence (CR LF FF), the job end.
    size_t second = lpt1.rfind("\x1B@");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(lpt1.substr(second + 10), "\r\n\x0C\x0C");
    EXPECT_NE(lpt1.find("HRS-96-0871"), std::string::npos);
}

TEST(Printing, UnattendedRunsFromAStateline) {
    Install inst;
    inst.drop_pdf_printers();  // the office's paper printers
    // The client copy (item C), two copies, on the printers of its papers;
    // the run leaves by itself and the caller comes back.
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704", stateline('C', 2, 1, true)});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string lpt2 = inst.read("C:\\PRINTOUT\\LPT2OUT.PRN");
    size_t n = 0;
    for (size_t at = lpt2.find("HRS-96-0871"); at != std::string::npos; at = lpt2.find("HRS-96-0871", at + 1)) n++;
    EXPECT_EQ(n, 4u);  // two pages, two copies, on plain paper
    EXPECT_FALSE(inst.exists("C:\\PRINTOUT\\LPT1OUT.PRN"));
    EXPECT_EQ(r.last_screen().row(23), "Loading Previous Program...");
    // Keys only (K): the menu is interactive, the key group typed first
    // (D, and ^ for Enter: the single-page menu of item C).
    RunResult k = inst.run({"FORMPRT", "SAMPLE.704", "k~D^"}, "Esc F3 \"Y\"");
    ASSERT_EQ(k.exit_code, 0) << k.err;
    const Screen* single = first_with(k, "*** SINGLE PAGE PRINT-MENU [QEB Form] ***");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->row(4), "                   Client copy: pages 1 and 2 on plain paper");
}

TEST(Printing, StatelinesThatAreRefused) {
    Install inst;
    struct Case {
        std::string line;
        const char* error;
    } cases[] = {
        {stateline('A', 1, 1, true) + "XY", "ERROR: CK_STATELINE() OVERSIZED."},
        {"C~A1~0101NF1F01TN0000FFFF~4", "ERROR: CK_STATELINE # OF ~ <C~A1~0101NF1F01TN0000FFFF~4>."},
        {stateline('A', 1, 9, true), nullptr},
    };
    for (const Case& c : cases) {
        RunResult r = inst.run({"FORMPRT", "SAMPLE.704", c.line}, "Enter");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const Screen* s = first_with(r, "Error Message");
        ASSERT_NE(s, nullptr) << c.line;
        if (c.error) EXPECT_TRUE(s->has(c.error)) << c.line;
        else EXPECT_TRUE(s->has("GET_STATELINE_DATA() BAD") && s->has("<09TN0000FFFF~1~130")) << c.line;
        EXPECT_FALSE(inst.exists("C:\\PRINTOUT\\LPT1OUT.PRN"));
    }
}

TEST(Printing, APrinterThatFailsGoesThroughTheCriticalErrorBox) {
    Install inst;
    inst.drop_pdf_printers();  // the office's paper printers
    std::string report = inst.read("C:\\DATA\\SAMPLE.704");
    std::string log = (inst.scratch() / "back.log").string();
    struct Case {
        const char* route;
        const char* keys;
        const char* why;    // in the critical-error box
        const char* error;  // in the error box after it, null for none
    } cases[] = {
        // The printer's command ends without reading: nine copies on it
        // alone (configuration checking off) are more than a pipe holds.
        // Fail gives the error box; Enter on it ends the print program.
        {"| exit 3", "Alt-C \"9\" \"F\" Enter", "DEVICE NOT READY", "WRITE ERROR [LPT1] INPUT/OUTPUT ERROR"},
        // A full disk under the printer's file; Quit ends the print program.
        {"/dev/full", "\"1\" \"Q\"", "PRINTER OUT OF PAPER", nullptr},
    };
    for (const Case& c : cases) {
        inst.set_ini("devices", "LPT1", c.route);
        std::remove(log.c_str());
        RunResult r = inst.run({"AREATOOL", "--next", "FORMPRT SAMPLE.704", "--ret", "AREATOOL --log " + log},
                               c.keys);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const Screen* box = first_with(r, "(R)etry (F)ail (Q)uit?");
        ASSERT_NE(box, nullptr) << c.route;
        EXPECT_TRUE(box->has(c.why) && box->has("LPT1")) << c.route;
        const Screen* err = first_with(r, "Error Message");
        EXPECT_EQ(err && err->has(c.error ? c.error : ""), c.error != nullptr) << c.route;
        // The caller comes back, and the report is as it was.
        EXPECT_TRUE(std::ifstream(log).good()) << c.route;
        EXPECT_TRUE(inst.read("C:\\DATA\\SAMPLE.704") == report) << c.route;
    }
}

}  // namespace
