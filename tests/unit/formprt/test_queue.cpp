// The print queue file: its lines with either line end, the names a line
// may hold, working it through with the done marks, marks that cannot be
// written or cleared, and the queued print's save (what the report keeps
// of it).
#include <filesystem>

#include "formprt/queue.h"
#include "formprt/stateline.h"
#include "tests/support/fault_seam.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

const char QUEUE[] = "C:\\DATA\\PRINT.70Q";
const char HOST[] = "DATA/PRINT.70Q";

class Queue : public PrintTest {
  protected:
    void TearDown() override {
        fault_plan.reset();
        PrintTest::TearDown();
    }
    // Work the queue through; the reports it asked to print.
    std::vector<std::string> worked(const std::function<void(const std::string&)>& also = {}) {
        std::vector<std::string> printed;
        EXPECT_TRUE(work_queue(QUEUE, [&](const std::string& name) {
            printed.push_back(name);
            if (also) also(name);
        }));
        return printed;
    }
};

TEST_F(Queue, LinesAreReadWithEitherLineEnd) {
    drive.write(HOST, "A.704\r\nB.704\nC.704\r\r\n\nD.704");
    std::vector<std::string> lines;
    ASSERT_TRUE(queue_read(QUEUE, &lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"A.704", "B.704", "C.704", "", "D.704"}));
    EXPECT_FALSE(queue_read("C:\\DATA\\NONE.70Q", &lines));
    // Written back, every line ends in CR LF.
    ASSERT_EQ(queue_write(QUEUE, {"A.704", "\xC2.704"}), 0);
    EXPECT_EQ(drive.read(HOST), "A.704\r\n\xC2.704\r\n");
}

TEST_F(Queue, TheReportALineNames) {
    struct Case {
        std::string line, name;
    } cases[] = {
        {"SAMPLE.704", "SAMPLE.704"},
        {"\xD3"
         "AMPLE.704",
         "SAMPLE.704"},  // marked done
        {"DEFAULTS.704", "DEFAULTS.704"},
        {"NOEXT", "NOEXT"},
        {"", ""},
        {"C:\\DATA\\X.704", ""},
        {"..\\PAK\\704-A.PAK", ""},
        {"TWO WORDS.704", ""},
        {"*.704", ""},
        {"LPT1", ""},
        {"TOOLONGNAME.704", ""},
        {std::string(99, 'A'), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(queue_report_name(c.line), c.name) << c.line;
}

TEST_F(Queue, TheMarkedLineIsSkippedAndNoMarkStays) {
    // The second line was printed by an earlier run that ended half-way.
    drive.write(HOST, "ONE.704\r\n\xD4WO.704\r\nTHREE.704\r\n");
    std::vector<std::string> seen;
    EXPECT_EQ(worked([&](const std::string&) {
                  // While a report prints, the lines before it are marked.
                  std::vector<std::string> lines;
                  queue_read(QUEUE, &lines);
                  std::string marks;
                  for (const std::string& l : lines) marks += queue_marked(l) ? 'x' : '.';
                  seen.push_back(marks);
              }),
              (std::vector<std::string>{"ONE.704", "THREE.704"}));
    EXPECT_EQ(seen, (std::vector<std::string>{".x.", "xx."}));
    EXPECT_EQ(drive.read(HOST), "ONE.704\r\nTWO.704\r\nTHREE.704\r\n");
}

TEST_F(Queue, LinesThatNameNoReportArePassedAndLinesQueuedMeanwhilePrinted) {
    drive.write(HOST, "ONE.704\n\nC:\\ETC\\X.704\n" + std::string(120, 'Z') + "\nTWO.704\n");
    bool added = false;
    EXPECT_EQ(worked([&](const std::string&) {
                  if (added) return;
                  added = true;
                  drive.write(HOST, drive.read(HOST) + "NEW.704\r\n");
              }),
              (std::vector<std::string>{"ONE.704", "TWO.704", "NEW.704"}));
    EXPECT_EQ(drive.read(HOST), "ONE.704\r\n\r\nC:\\ETC\\X.704\r\n" + std::string(120, 'Z') +
                                    "\r\nTWO.704\r\nNEW.704\r\n");
}

TEST_F(Queue, AMissingQueueIsEmpty) {
    int calls = 0;
    EXPECT_FALSE(work_queue(QUEUE, [&](const std::string&) { calls++; }));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(drive.exists(HOST));
}

TEST_F(Queue, AMarkThatCannotBeWrittenEndsThePassAndLosesNothing) {
    const std::string first = "ONE.704\nTWO.704\n";
    drive.write(HOST, first);
    std::vector<std::string> lines;
    ASSERT_EQ(queue_mark(QUEUE, 1, "TWO.704", &lines), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"ONE.704", "\xD4WO.704"}));
    EXPECT_EQ(drive.read(HOST), "ONE.704\n\xD4WO.704\n");  // one byte, in place
    // A read-only queue: the first report prints, its mark cannot be set,
    // and the queue stops there, as it was.
    drive.write(HOST, first);
    ASSERT_EQ(dos_setattr(QUEUE, DOSATTR_READONLY), 0);
    kbd_feed_script("Enter");
    EXPECT_EQ(worked(), (std::vector<std::string>{"ONE.704"}));
    EXPECT_STREQ(err_msgx,
                 "WARNING: Error writing C:\\DATA\\PRINT.70Q (DOS error 5): the print "
                 "queue stops here.");
    EXPECT_EQ(drive.read(HOST), first);
    ASSERT_EQ(dos_setattr(QUEUE, 0), 0);
}

TEST_F(Queue, MarksThatCannotBeClearedAreKeptWhole) {
    // Clearing writes the whole file anew: each step of it failing leaves
    // the file as it was and nothing beside it.
    const std::string marked = "\xCFNE.704\r\n\xD4WO.704\r\n";
    drive.write(HOST, marked);
    fault_plan.reset();
    ASSERT_EQ(queue_clear_marks(QUEUE), 0);
    const std::vector<DosStep> steps = fault_plan.trace;
    ASSERT_GE(steps.size(), 4u);  // create, write, sync, rename at least
    EXPECT_EQ(drive.read(HOST), "ONE.704\r\nTWO.704\r\n");
    for (size_t i = 0; i < steps.size(); i++) {
        if (steps[i] == DosStep::dirsync) continue;  // the new file is in place by then
        drive.write(HOST, marked);
        fault_plan.fail_call((int)i, ENOSPC);
        EXPECT_NE(queue_clear_marks(QUEUE), 0) << "step " << i;
        EXPECT_EQ(drive.read(HOST), marked) << "step " << i;
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(drive.host("DATA")))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"PRINT.70Q"}) << "step " << i;
    }
}

// The queued print's save: the report keeps the stateline that the queue
// prints it with, and the place where FORMENT resumes editing it.
class QueueSave : public Queue {
  protected:
    void SetUp() override {
        Queue::SetUp();
        allocvalues();
        st.queue_f = 'Q';
        st.menu = MENU_MAIN;
        st.item = 'C';
        st.copies_key = '3';
        pak_file("704-Q.PAK", "V 110787\nT Queue\nH Queue\nN 1 1 0 1 1\nE " + std::string(QUEUE) +
                                  " &FILE&.704\n*\n");
        item = pak_file("T.PAK", "V 110787\nT Test\nT b\nN 1 1 1 1 1\nC 'a'\n*\n");
    }
    std::string item;
};

TEST_F(QueueSave, TheReportKeepsItsStatelineAndResumePosition) {
    // A report that FORMENT left at B-2, field 5.
    ASSERT_EQ(saverpt(fp.rpt_path.c_str()), 0);
    std::string bytes = drive.read("DATA/TEST.704");
    bytes[HDR_POS_SECTION] = 'B', bytes[HDR_POS_PAGE] = 1, bytes[HDR_POS_FIELD] = 5;
    drive.write("DATA/TEST.704", bytes);
    ASSERT_EQ(loadrpt(fp.rpt_path.c_str()), 0);

    propak(item, PAK_LOAD_RUN, false, 0, 0);
    EXPECT_EQ(drive.read(HOST), "TEST.704\r\n");
    ASSERT_EQ(loadrpt(fp.rpt_path.c_str()), 0);
    char stored[STATE_LINE_SIZE];
    stored_stateline(stored);
    EXPECT_EQ(std::string(stored).substr(0, 5), "Q~C3~");
    ck_stateline(stored);
    EXPECT_EQ(drive.read("DATA/TEST.704").substr(HDR_POS_SECTION, 3), "B\x01\x05");
}

TEST_F(QueueSave, AReportWhoseSaveIsGivenUpIsNotQueued) {
    // The report cannot be written (its folder is gone): retried once, then
    // given up.
    std::filesystem::remove_all(drive.host("DATA"));
    kbd_feed_script("\"r\" \"a\" Enter");
    propak(item, PAK_LOAD_RUN, false, 0, 0);
    EXPECT_STREQ(err_msgx,
                 "WARNING: Report TEST.704 is not queued: it could not be saved with its print "
                 "settings.");
    EXPECT_FALSE(drive.exists(HOST));
    EXPECT_EQ(pak_table.path, item);  // the item's own script is back
    expect_all_keys_used();
}

}  // namespace
