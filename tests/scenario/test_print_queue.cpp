// Printing through the print queue, as an office does it: reports queued
// from the menu and printed later from the queue file, unattended, with
// the settings chosen when they were queued; the done marks of a queue
// that an earlier run left half-way; a queue of a hundred reports; a print
// that handed over to another program and comes back to go on; and the
// unattended runs of the stateline functions F and C.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/scenario/harness.h"

namespace {

const std::string SELECT(26, '@');
const char QUEUE[] = "C:\\DATA\\PRINT.70Q";

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The installation's configuration with queuing switched on.
void queuing_on(const Install& inst) {
    std::string pcd = inst.read("C:\\PAK\\VESK.PCD");
    const std::string setting = ";   queuing: N no or Q yes\nT N\n";
    size_t at = pcd.find(setting);
    ASSERT_NE(at, std::string::npos);
    pcd.replace(at + setting.size() - 2, 1, "Q");
    inst.write("C:\\PAK\\VESK.PCD", pcd);
}

// Copies of the sample report under other names.
void reports(const Install& inst, const std::vector<std::string>& names) {
    std::string sample = inst.read("C:\\DATA\\SAMPLE.704");
    for (const std::string& n : names) inst.write("C:\\DATA\\" + n + ".704", sample);
}

TEST(PrintQueue, AQueuedReportPrintsFromTheQueueAsItWasQueued) {
    Install inst;
    inst.drop_pdf_printers();  // the client copy goes to the laser printer (LPT2)
    queuing_on(inst);
    // Item C in two copies: queued, not printed; the queue script says so.
    RunResult q = inst.run({"FORMPRT", "SAMPLE.704"}, "\"c\" \"2\" Enter F3 \"Y\"");
    ASSERT_EQ(q.exit_code, 0) << q.err;
    EXPECT_TRUE(q.screen_has("Report SAMPLE is in the print queue"));
    EXPECT_EQ(inst.read(QUEUE), "SAMPLE.704\r\n");
    EXPECT_FALSE(inst.exists("C:\\PRINTOUT\\LPT2OUT.PRN"));
    // The queue, unattended (no key script): item C twice, queuing off for
    // the run although the configuration has it on.
    RunResult p = inst.run({"FORMPRT", "PRINT.70Q"});
    ASSERT_EQ(p.exit_code, 0) << p.err;
    // Two pages, two copies.
    EXPECT_EQ(count(inst.read("C:\\PRINTOUT\\LPT2OUT.PRN"), "HRS-96-0871"), 4u);
    EXPECT_EQ(inst.read(QUEUE), "SAMPLE.704\r\n");
    EXPECT_EQ(p.last_screen().row(23), "Loading Previous Program...");
}

// The menu's queue item: the queue is worked through by the print program
// run on the queue file, which then hands the print back to the menu.
TEST(PrintQueue, TheMenusQueueItemPrintsTheQueueAndComesBack) {
    Install inst;
    inst.drop_pdf_printers();
    queuing_on(inst);
    reports(inst, {"ONE", "TWO"});
    for (const char* name : {"ONE.704", "TWO.704"}) {
        RunResult q = inst.run({"FORMPRT", name}, "\"c\" \"1\" Enter F3 \"Y\"");
        ASSERT_EQ(q.exit_code, 0) << q.err << q.last_screen().text;
    }
    EXPECT_EQ(inst.read(QUEUE), "ONE.704\r\nTWO.704\r\n");
    std::string pcd = inst.read("C:\\PAK\\VESK.PCD");
    size_t at = pcd.find("T Q\n");
    ASSERT_NE(at, std::string::npos);
    pcd.replace(at, 4, "T N\n");
    inst.write("C:\\PAK\\VESK.PCD", pcd);
    // From SAMPLE's menu: item F, once; the menu is back afterwards.
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704"}, "\"f\" \"1\" F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err << r.last_screen().text;
    // Both queued reports, one copy of item C each; not SAMPLE itself.
    EXPECT_EQ(count(inst.read("C:\\PRINTOUT\\LPT2OUT.PRN"), "HRS-96-0871"), 4u);
    EXPECT_EQ(inst.read(QUEUE), "ONE.704\r\nTWO.704\r\n");
    EXPECT_TRUE(r.screen_has("Print the reports of the print queue"));
}

TEST(PrintQueue, TheMarkedLineIsPassedAndTheMarksAreGoneAtTheEnd) {
    Install inst;
    reports(inst, {"ONE", "TWO", "THREE"});
    // The second report was printed by a run that ended half-way; the file
    // was written with LF line ends.
    inst.write(QUEUE, "ONE.704\n\xD4WO.704\nTHREE.704\n");
    RunResult r = inst.run({"FORMPRT", "PRINT.70Q"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Item C exists: the queue's default stateline prints the client copy.
    EXPECT_TRUE(inst.exists("C:\\PRINTOUT\\ONE-C.PDF"));
    EXPECT_FALSE(inst.exists("C:\\PRINTOUT\\TWO-C.PDF"));
    EXPECT_TRUE(inst.exists("C:\\PRINTOUT\\THREE-C.PDF"));
    EXPECT_FALSE(inst.exists("C:\\PRINTOUT\\ONE-A.PDF"));
    EXPECT_EQ(inst.read(QUEUE), "ONE.704\r\nTWO.704\r\nTHREE.704\r\n");
    // Without item C (and its stand-ins) the default prints item A.
    inst.remove("C:\\PAK\\704-C.PAK");
    inst.remove("C:\\PAK\\704-X.PAK");
    inst.write(QUEUE, "ONE.704\r\n");
    r = inst.run({"FORMPRT", "PRINT.70Q"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(inst.exists("C:\\PRINTOUT\\ONE-A.PDF"));
}

TEST(PrintQueue, AHundredReportsPrintUnattended) {
    Install inst;
    std::vector<std::string> names;
    std::string queue;
    for (int i = 1; i <= 100; i++) {
        char n[8];
        std::snprintf(n, sizeof n, "R%03d", i);
        names.push_back(n);
        queue += std::string(n) + ".704\r\n";
    }
    reports(inst, names);
    inst.write(QUEUE, queue);
    RunOptions opt;
    opt.timeout_s = 240;
    RunResult r = inst.run({"FORMPRT", "PRINT.70Q"}, "", opt);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_FALSE(r.timed_out);
    int printed = 0;
    for (const std::string& n : names) {
        std::string pdf = inst.read("C:\\PRINTOUT\\" + n + "-C.PDF");
        printed += pdf.compare(0, 5, "%PDF-") == 0;
    }
    EXPECT_EQ(printed, 100);
    EXPECT_EQ(inst.read(QUEUE), queue);
}

// A J stateline of item A on the text file printer (5), configuration
// checking off, standing at block 0, command 2 (the form feed after page
// 1), with no repetition of the block left.
std::string chained_after_page_1() {
    return "J~A1~0101NF1F05TF0002FFFF~1~130~F000000~FF~01" + SELECT + "~4";
}

TEST(PrintQueue, AChainedPrintGoesOnAfterTheCommandThatChained) {
    Install inst;
    // The whole of item A on the text file, for comparison.
    std::string c = chained_after_page_1();
    c[0] = 'C';
    c.replace(c.find("0002FFFF"), 4, "0000");
    RunResult full = inst.run({"FORMPRT", "SAMPLE.704", c});
    ASSERT_EQ(full.exit_code, 0) << full.err;
    std::string whole = inst.read("C:\\PRINTOUT\\REPORTS.TXT");
    size_t page_1_end = whole.find('\f');
    ASSERT_NE(page_1_end, std::string::npos);
    inst.remove("C:\\PRINTOUT\\REPORTS.TXT");

    // Back from the other program: the print goes on after page 1 (and is
    // not queued, though the configuration now says so), the menu stays
    // for the user, and the first caller is returned to.
    queuing_on(inst);
    // (The caller's line is split where it had a blank.)
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704", chained_after_page_1(), "AREATOOL", "--show"},
                           "F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(inst.read("C:\\PRINTOUT\\REPORTS.TXT"), whole.substr(page_1_end + 1));
    EXPECT_FALSE(inst.exists(QUEUE));
    EXPECT_NE(r.out.find("marker=AA family=171"), std::string::npos)
        << "the first caller did not run";
}

TEST(PrintQueue, AChainedPrintInAQueueGoesOnWithTheRestOfTheQueue) {
    Install inst;
    reports(inst, {"ONE", "TWO"});
    inst.write(QUEUE, "ONE.704\r\nTWO.704\r\n");
    // No key script: in a queue the menus are left by themselves.
    RunResult r = inst.run({"FORMPRT", "PRINT.70Q", chained_after_page_1()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string text = inst.read("C:\\PRINTOUT\\REPORTS.TXT");
    // ONE from page 2 on: the file number on page 2, on the letter and
    // twice on the invoice (page 1 has it once more).
    EXPECT_EQ(count(text, "HRS-96-0871"), 4u);
    EXPECT_TRUE(inst.exists("C:\\PRINTOUT\\TWO-C.PDF"));
    EXPECT_FALSE(inst.exists("C:\\PRINTOUT\\ONE-C.PDF"));
    EXPECT_EQ(inst.read(QUEUE), "ONE.704\r\nTWO.704\r\n");
}

TEST(PrintQueue, FunctionFInEitherCasePrintsWithQueuingOff) {
    Install inst;
    inst.drop_pdf_printers();
    queuing_on(inst);
    std::string f = "f~C1~0101NF1F01TN0000FFFF~1~130~F000100~FF~01" + SELECT + "~4";
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704", f});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count(inst.read("C:\\PRINTOUT\\LPT2OUT.PRN"), "HRS-96-0871"), 2u);
    EXPECT_FALSE(inst.exists(QUEUE));
    // A lone F is an interactive run: queuing is as configured.
    RunResult lone = inst.run({"FORMPRT", "SAMPLE.704", "F"}, "F3 \"Y\"");
    ASSERT_EQ(lone.exit_code, 0) << lone.err;
    EXPECT_TRUE(lone.screen_has("Q ON"));
}

}  // namespace
