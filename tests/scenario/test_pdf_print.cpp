// Printing for today's office, as a user meets it: the sample report's full
// print as one PDF with its values where the print maps put them, the print
// service's command getting the whole job (and its failure shown), the
// print preview that prints nothing, and kwell print from a script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/scenario/harness.h"
#include "tests/support/command_output.h"
#include "tests/support/png_compare.h"

namespace fs = std::filesystem;

namespace {

const char PDF[] = "C:\\PRINTOUT\\SAMPLE-A.PDF";

// What pdftotext shows on one line of a PDF page printed at 12 pitch and 8
// lines an inch (the PDF printer's): the band of that line, in its columns.
// The printable area's quarter inch is 3 columns; the page's row 1 is the
// first line printed.
std::string line_at(const fs::path& pdf, int page, int line) {
    std::string p = std::to_string(page);
    std::string text = command_output("pdftotext -q -layout -fixed 6 -f " + p + " -l " + p +
                                      " -x 0 -y " + std::to_string(18 + 9 * line) +
                                      " -W 700 -H 9 '" + pdf.string() + "' -");
    return text.substr(0, text.find_first_of("\n\f"));
}

// The PDF files in the printout folder.
std::vector<std::string> pdfs(const Install& inst) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(inst.host("C:\\PRINTOUT")))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string info(const fs::path& pdf) { return command_output("pdfinfo '" + pdf.string() + "'"); }

TEST(PdfPrinting, TheSampleReportIsOnePdfWithItsValuesWhereTheMapsPutThem) {
    Install inst;
    std::string report = inst.read("C:\\DATA\\SAMPLE.704");
    // Item A from the main menu, as a fresh installation has it: every page
    // goes to the PDF printer of its paper.
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "\"1\" F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(pdfs(inst), std::vector<std::string>{"SAMPLE-A.PDF"});
    fs::path pdf = inst.host(PDF);
    EXPECT_NE(info(pdf).find("Pages:           4"), std::string::npos) << info(pdf);
    EXPECT_NE(info(pdf).find("612 x 792 pts (letter)"), std::string::npos);
    // Checked by hand against the print maps: page 1's file number at row 8,
    // columns 79-93, the borrower at row 11 from column 5, the appraised
    // value right-justified at row 77 in columns 45-60; page 2's file number
    // again; the invoice (the fourth page) with its total right-justified at
    // row 41 in columns 59-68.
    struct Case {
        int page, row;
        std::string text;
    } cases[] = {
        {1, 8, std::string(81, ' ') + "HRS-96-0871"},
        {1, 11, std::string(7, ' ') + "Thomas E. and Linnea R. Halvorsen" + std::string(23, ' ') +
                    "0214.02           Pg 41 Grid C-6"},
        {2, 8, std::string(81, ' ') + "HRS-96-0871"},
        {4, 10, std::string(39, ' ') + "INVOICE"},
    };
    for (const Case& c : cases) EXPECT_EQ(line_at(pdf, c.page, c.row - 1), c.text) << c.row;
    EXPECT_EQ(line_at(pdf, 1, 76).substr(0, 63), std::string(56, ' ') + "136,500");
    EXPECT_EQ(line_at(pdf, 4, 40), std::string(46, ' ') + "Invoice Total:    $280.00");
    // No control byte of the printer's sequences became text.
    std::string all = command_output("pdftotext -q -layout '" + pdf.string() + "' -");
    for (unsigned char ch : all) ASSERT_TRUE(ch >= 0x20 || ch == '\n' || ch == '\f') << int(ch);
    EXPECT_EQ(all.find("@M0"), std::string::npos);
    // Page 1 as the golden image has it.
    std::string png = (inst.scratch() / "page1").string();
    fs::create_directories(inst.scratch());
    GreyImage page = render_page(pdf.string(), 1, 50, png);
    GreyImage golden = golden_image(
        std::string(KW_SOURCE_DIR) + "/tests/scenario/golden/sample_a_page1.png", png + ".png");
    ASSERT_FALSE(golden.pixels.empty());
    EXPECT_LT(image_difference(page, golden), 0.0005);
    // The report is as it was; a second print is a second file.
    EXPECT_TRUE(inst.read("C:\\DATA\\SAMPLE.704") == report);
    ASSERT_EQ(inst.run({"FORMPRT", "SAMPLE.704"}, "\"1\" F3 \"Y\"").exit_code, 0);
    EXPECT_EQ(pdfs(inst), (std::vector<std::string>{"SAMPLE-A-2.PDF", "SAMPLE-A.PDF"}));
    // A4 by the setting.
    inst.set_ini("devices", "paper", "a4");
    ASSERT_EQ(inst.run({"FORMPRT", "SAMPLE.704"}, "\"1\" F3 \"Y\"").exit_code, 0);
    EXPECT_NE(info(inst.host("C:\\PRINTOUT\\SAMPLE-A-3.PDF")).find("(A4)"), std::string::npos);
}

// The print service's command, as the PATH of the user finds it: a
// stand-in that records its arguments and what it read, one file per run,
// and refuses the job while a file says so.
class PrintService : public ::testing::Test {
  protected:
    Install inst;
    fs::path bin;
    RunOptions opt;
    void SetUp() override {
        bin = inst.scratch() / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "lp") << "#!/bin/sh\n"
                                     "d=\"$(dirname \"$0\")\"\n"
                                     "n=$(ls \"$d\" | grep -c '[.]in$')\n"
                                     "echo \"$@\" > \"$d/run$n.args\"\n"
                                     "cat > \"$d/run$n.in\"\n"
                                     "test ! -f \"$d/refuse\"\n";
        fs::permissions(bin / "lp", fs::perms::owner_all);
        opt.env = {"PATH=" + bin.string() + ":" + std::getenv("PATH")};
        inst.set_ini("devices", "LPT3", "| lp -d office -o raw");
    }
    std::string read(const char* name) const {
        std::ifstream in(bin / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PrintService, TheJobArrivesWhole) {
    // On the first PDF printer alone (chosen in the configuration menu):
    // one job from the print's start to its end.
    const char* keys = "\"s\" \"p\" \"1\" Esc \"1\" F3 \"Y\"";
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, keys, opt);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(read("run0.args"), "-d office -o raw\n");
    // The same bytes as the printer's file would get.
    inst.set_ini("devices", "LPT3", "C:\\PRINTOUT\\LPT3.TXT");
    ASSERT_EQ(inst.run({"FORMPRT", "SAMPLE.704"}, keys).exit_code, 0);
    std::string job = inst.read("C:\\PRINTOUT\\LPT3.TXT");
    EXPECT_EQ(job.substr(0, 6), "\x1b@\x1bM\x1b" "0");
    EXPECT_NE(job.find("Invoice Total:"), std::string::npos);
    EXPECT_TRUE(read("run0.in") == job);
    EXPECT_FALSE(fs::exists(bin / "run1.in"));  // one job, one run
}

TEST_F(PrintService, ARefusedJobShowsTheCriticalErrorBoxAndARetrySendsItAgain) {
    std::ofstream(bin / "refuse") << "";
    // Retry: the service refuses again; Fail: the print program's error box.
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "\"1\" \"R\" \"F\" Enter", opt);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Screen* box = r.first_with("formprt", "(R)etry (F)ail (Q)uit?");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->has("WRITE FAULT") && box->has("LPT3"));
    EXPECT_NE(r.first_with("formprt", "PRTCLOSE() CLOSE ERROR [LPT3]"), nullptr);
    EXPECT_FALSE(read("run0.in").empty());
    EXPECT_TRUE(read("run1.in") == read("run0.in"));  // the whole job again
}

TEST(PdfPreview, ShowsThePagesAndChangesNothing) {
    Install inst;
    inst.set_ini("devices", "LPT1", "C:\\PRINTOUT\\LPT1.PRN");
    inst.write("C:\\PRINTOUT\\LPT1.PRN", "earlier print\f");
    std::string report = inst.read("C:\\DATA\\SAMPLE.704");
    // The preview, a scroll to the right, page 2, F3 back to the menu, and
    // a print: nothing of the preview is in its file.
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"},
                           "Alt-V Ctrl-Right Ctrl-PgDn F3 \"s\" \"p\" \"3\" Esc \"1\" F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<const Screen*> views;
    for (const Screen& s : r.screens)
        if (s.program == "formprt" && s.row(24).find("F3 Esc: back") != std::string::npos)
            views.push_back(&s);
    ASSERT_EQ(views.size(), 3u);
    // The first page's top left: the file number's first two letters at
    // the right edge of line 8.
    EXPECT_EQ(views[0]->row(24).substr(0, 52), " Page 1 of 4   Lines 1-24 of 79   Columns 1-80 of 93");
    EXPECT_EQ(views[0]->row(7), std::string(78, ' ') + "HR");
    EXPECT_EQ(views[0]->row(10).substr(0, 37), "    Thomas E. and Linnea R. Halvorsen");
    EXPECT_EQ(views[1]->row(24).substr(0, 53), " Page 1 of 4   Lines 1-24 of 79   Columns 14-93 of 93");
    EXPECT_EQ(views[1]->row(7), std::string(65, ' ') + "HRS-96-0871");
    EXPECT_EQ(views[2]->row(24).substr(0, 53), " Page 2 of 4   Lines 1-24 of 43   Columns 13-92 of 92");
    EXPECT_EQ(views[2]->row(7), std::string(66, ' ') + "HRS-96-0871");
    // F3 came back to the main menu, as it was.
    const Screen* after = nullptr;
    for (size_t i = 0; i + 1 < r.screens.size(); i++)
        if (&r.screens[i] == views[2]) after = &r.screens[i + 1];
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->has("*** MAIN PRINT-MENU [QEB Form] ***"));
    EXPECT_EQ(after->row(3), r.screens[0].row(3));
    EXPECT_EQ(after->row(1), r.screens[0].row(1));
    // No PDF and no print from the preview; the report (and the stateline in
    // its header) as it was.
    EXPECT_EQ(pdfs(inst), std::vector<std::string>{"LPT1.PRN"});
    // The print after it is the print without a preview before it.
    Install ref;
    ref.set_ini("devices", "LPT1", "C:\\PRINTOUT\\LPT1.PRN");
    ASSERT_EQ(ref.run({"FORMPRT", "SAMPLE.704"}, "\"s\" \"p\" \"3\" Esc \"1\" F3 \"Y\"").exit_code, 0);
    EXPECT_TRUE(inst.read("C:\\PRINTOUT\\LPT1.PRN") == "earlier print\f" + ref.read("C:\\PRINTOUT\\LPT1.PRN"));
    EXPECT_TRUE(inst.read("C:\\DATA\\SAMPLE.704") == report);
}

TEST(KwellPrint, APdfFromTheCommandLine) {
    Install inst;
    fs::create_directories(inst.scratch());
    fs::path out = inst.scratch() / "sample.pdf";
    RunResult r = inst.run({"print", "SAMPLE", "--pdf", out.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(info(out).find("Pages:           4"), std::string::npos);
    EXPECT_EQ(line_at(out, 1, 7), std::string(81, ' ') + "HRS-96-0871");
    EXPECT_EQ(pdfs(inst), std::vector<std::string>{});  // not also in the printers' folder
    EXPECT_EQ(inst.runtime_entries(), std::vector<std::string>{});
    // Without --pdf the installation's printers print it: two copies of
    // the client copy into the PDF folder, or printer 5's text file.
    r = inst.run({"print", "sample.704", "--item", "c", "--copies", "2"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(pdfs(inst), std::vector<std::string>{"SAMPLE-C.PDF"});
    EXPECT_NE(info(inst.host("C:\\PRINTOUT\\SAMPLE-C.PDF")).find("Pages:           4"),
              std::string::npos);
    r = inst.run({"print", "SAMPLE", "--printer", "5"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(inst.read("C:\\PRINTOUT\\REPORTS.TXT").find("HRS-96-0871"), std::string::npos);
    EXPECT_EQ(inst.runtime_entries(), std::vector<std::string>{});
}

TEST(KwellPrint, WhatIsNotPrintedSaysWhyAndFails) {
    Install inst;
    struct Case {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"print", "NOSUCH"}, "Report NOSUCH.704 is not printed: it was not found"},
        {{"print", "..\\SAMPLE.704"}, "Report ..\\SAMPLE.704 is not printed:"},
        {{"print", "SAMPLE", "--item", "E"}, "item E is not in this installation's print menu"},
        {{"print", "SAMPLE", "--item", "Z"}, "--item is a letter A to I"},
    };
    for (const Case& c : cases) {
        RunResult r = inst.run(c.args);
        EXPECT_NE(r.exit_code, 0) << c.why;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_EQ(inst.runtime_entries(), std::vector<std::string>{}) << c.why;
    }
    // A print script with an error: its numbered error, and nothing printed.
    inst.write("C:\\PAK\\704-A.PAK", "V 110787\nT Full report\nT Page 1\nN 1 1 1 1 1 1 1\n*\n");
    RunResult r = inst.run({"print", "SAMPLE"});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("ERROR: Wrong number of number tokens. {L4 [C:\\PAK\\704-A.PAK]}."),
              std::string::npos)
        << r.err;
    // A print that stops for a key: the dot-matrix printer's paper alignment.
    inst.write("C:\\PAK\\704-A.PAK",
               "V 110787\nT Full report\nT Page 1\nN 1 1 1 1 1\nA 10 2 1 'X' 20 'Y' 'A' 1\nP 1\n*\n");
    r = inst.run({"print", "SAMPLE", "--printer", "3"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Report SAMPLE.704 is not printed: it waits for a key"), std::string::npos)
        << r.err;
    EXPECT_EQ(inst.runtime_entries(), std::vector<std::string>{});
    // A PDF folder that is not there: the critical error, no file anywhere.
    Install fresh;
    fresh.set_ini("devices", "LPT3", "pdf C:\\NOWHERE\\");
    r = fresh.run({"print", "SAMPLE"});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("DEVICE NOT READY on LPT3"), std::string::npos) << r.err;
    EXPECT_EQ(pdfs(fresh), std::vector<std::string>{});
    EXPECT_EQ(fresh.runtime_entries(), std::vector<std::string>{});
}

}  // namespace
