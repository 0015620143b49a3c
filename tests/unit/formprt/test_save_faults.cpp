// Every file FORMPRT saves, against a failing disk and against being killed
// while it saves (tests/support/save_faults.h): a report queued keeps its
// print settings in its header and joins the queue file; a custom PAK; the
// print data and photo data files; the print queue's done marks, written in
// place one by one, and their clearing.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "form/page_index.h"
#include "formprt/build_pak.h"
#include "formprt/docommand.h"
#include "formprt/print_data.h"
#include "formprt/propak.h"
#include "formprt/queue.h"
#include "formprt/replace.h"
#include "formprt/single_page.h"
#include "tests/support/host_files.h"
#include "tests/support/save_faults.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

const char* const QUEUE_PAK =
    "V 110787\nT Print queue\nH Queue\nN 1 1 0 1 1\n"
    "E C:\\DATA\\PRINT.70Q &FILE&.704\n*\n";
const char* const ITEM_PAK = "V 110787\nT Test\nT page\nN 0 1 1 1 1\nC 'a'\n*\n";
const char* const ITEM_A_PAK =
    "V 110787\nT Item A\nT First page\nN 1 1 1 0 0\nC 27 'E'\n*\n"
    "T Second page\nN 1 1 1 0 0\nC 12\n*\n";
// A queue that a run which ended half-way left: its first line printed.
const char* const QUEUE = "C:\\DATA\\HALF.70Q";
const char* const QUEUE_KEY = "0:DATA/HALF.70Q";
const char* const HALF_WORKED = "\xC1.704\r\nB.704\r\nC.704\r\n";

void set_value(int page, int n, const std::string& text) {
    std::strcpy(page_table[page].fields[n].fval, text.c_str());
}

// The queue's marks set one line after another from `old` on: the whole
// versions a pass goes through before it clears them.
std::vector<save_faults::Snapshot> marked_in_turn(const save_faults::Snapshot& old) {
    std::vector<save_faults::Snapshot> states;
    save_faults::Snapshot s = old;
    std::string& q = s[QUEUE_KEY];
    for (size_t at = 0; at < q.size(); at = q.find('\n', at) + 1) {
        if ((unsigned char)q[at] & QUEUE_DONE) continue;
        q[at] = char((unsigned char)q[at] | QUEUE_DONE);
        states.push_back(s);
    }
    return states;
}

class FormprtSaves : public PrintTest {
  protected:
    // The print settings as the user chose them before queuing.
    inline static PrintState start_state;
    // What the last save of the print data and photo data files said.
    inline static bool s_file_written = false;
    inline static std::string photo_said;

    void SetUp() override {
        PrintTest::SetUp();
        loadpt(1);
        st.config_check = false;
        allocvalues();
        fault_plan.reset();
        start_state = st;
    }
    void TearDown() override {
        fault_plan.reset();
        PrintTest::TearDown();
    }

    std::vector<SavePath> table() {
        std::vector<SavePath> rows;
        rows.push_back({.name = "a report queued",
                        .ready = [](int) { st = start_state, run = PakRun(); },
                        .save =
                            [] {
                                st.queue_f = 'Q';
                                st.menu = MENU_MAIN;
                                loadpak("C:\\PAK\\ITEM.PAK");
                                propak("C:\\PAK\\ITEM.PAK", PAK_LOAD_RUN, false, 0, 0);
                                prtclose();
                            },
                        .told = {"Error writing C:\\DATA\\TEST.704", "docommand() write error",
                                 "docommand() open error"},
                        .answers_for = {{"Press RETURN to continue", "Enter"}},
                        .repeats = false,
                        // A report in the queue has the settings it is to be
                        // printed with.
                        .agree = [](const save_faults::Snapshot& s, bool) -> std::string {
                            auto q = s.find("0:DATA/PRINT.70Q"), r = s.find("0:DATA/TEST.704");
                            if (q == s.end() || q->second.find("TEST.704\r\n") == std::string::npos)
                                return "";
                            if (r != s.end() && r->second.compare(HDR_STATE_LINE, 2, "Q~") == 0)
                                return "";
                            return "TEST.704 is queued without its print settings";
                        }});
        // Alt-B in the single-page menu: item A's pages, written as item E
        // over the custom PAK that is there.
        rows.push_back({.name = "a custom PAK built",
                        .ready =
                            [](int v) {
                                st = start_state;
                                clear_spage(0);
                                clear_spage(1);
                                items[0].exists = true;
                                items[0].path = "C:\\PAK\\704-A.PAK";
                                loadpak(items[0].path);
                                letter_blocks(&spage[0]);
                                spage[0].selected[0] = true;
                                spage[0].selected[1] = v == 1;
                                kbd_feed_script(std::string("Ctrl-E \"y\" \"") +
                                                (v ? "New pages" : "Old pages") + "\" Enter \"y\"");
                            },
                        .save = [] { build_a_pak(0); },
                        .told = {"build_a_pak() file write error"},
                        .answers_for = {{"Press RETURN to continue", "Enter"}}});
        // The print data file, before the report prints: its caller does
        // not print a report without it.
        rows.push_back({.name = "the S file",
                        .ready = [](int v) { set_value(PAGE_O1, 2, v ? "New client" : "Old client"); },
                        .save = [] { s_file_written = write_s_file("C:\\DATA\\TEST.704"); },
                        .said_done = [] { return s_file_written; }});
        // A photo page's variable writes its data file: FALSE when it could
        // not be.
        rows.push_back({.name = "the photo data file",
                        .ready =
                            [](int v) {
                                set_value(PAGE_P1, 0, v ? "New front view" : "Old front view");
                                set_value(PAGE_P1, 4, "X");  // Stationery
                            },
                        .save =
                            [] {
                                char result[REPLACE_SIZE];
                                photo_said = replace("E&PHOTO1&", result, sizeof result) == REPLACED
                                                 ? result
                                                 : "";
                            },
                        .said_done = [] { return photo_said == "ETRUE"; }});
        // The rest of a queue worked through: each line's done mark is one
        // byte written in place; at the end the marks are cleared by a new
        // copy of the whole file.
        rows.push_back({.name = "the print queue's marks",
                        .ready = [](int) {},
                        .save = [] { work_queue(QUEUE, [](const std::string&) {}); },
                        .told = {"Error writing C:\\DATA\\HALF.70Q"},
                        .answers_for = {{"Press RETURN to continue", "Enter"}},
                        .midway = marked_in_turn});
        return rows;
    }

    void lay_out() {
        pak_file("704-Q.PAK", QUEUE_PAK);
        pak_file("ITEM.PAK", ITEM_PAK);
        ASSERT_EQ(saverpt("C:\\DATA\\TEST.704"), 0);
        drive.write("DATA/PRINT.70Q", "OTHER.704\r\n");
        out.redirect = "C:\\PRINTOUT\\RUN.OUT";
        drive.write("PRINTOUT/RUN.OUT", "");
        pak_file("704-A.PAK", ITEM_A_PAK);
        pak_file("704-E.PAK", "V 071387\r\n\r\nT [CUSTOM 1-2-90] Built before\r\n");
        drive.write("DATA/TEST.70S", "Old print data\r\n");
        drive.write("DATA/TEST.70!", "Old photo data\r\n");
        drive.write("DATA/HALF.70Q", HALF_WORKED);
    }
    std::vector<std::filesystem::path> disk() const { return {drive.root}; }
};

TEST_F(FormprtSaves, EveryStepOfEverySaveFailingInTurnLosesNothingAndTellsTheUser) {
    lay_out();
    check_fault_table("FORMPRT", disk(), table());
}

TEST_F(FormprtSaves, KilledAtRandomMomentsOfSavingEveryFileIsWhole) {
    lay_out();
    check_crash_table("FORMPRT", disk(), table());
}

// A disk that fills while a line is added (the file size limit stands in
// for it, as the host reports it: a short write): the queue keeps every
// whole line it had and no part of the new one, and the user hears of it.
TEST_F(FormprtSaves, AFullDiskNeverLeavesPartOfALineInTheQueue) {
    const std::string queue = std::string(1000, 'Q') + "\r\n";
    drive.write("DATA/PRINT.70Q", queue);
    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    auto prev = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = queue.size() + 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    kbd_feed_script("Enter");
    docommand("EC:\\DATA\\PRINT.70Q TEST.704");
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, prev);
    EXPECT_EQ(drive.read("DATA/PRINT.70Q"), queue);
    EXPECT_EQ(names_in(drive.host("DATA")), std::vector<std::string>{"PRINT.70Q"});
    EXPECT_STREQ(err_msgx, "WARNING: docommand() write error [C:\\DATA\\PRINT.70Q].");
    expect_all_keys_used();
}

// A done mark that cannot be written ends the pass and keeps the marks
// written before it: the next pass goes on after them and prints no report
// a second time but the one whose mark failed.
TEST_F(FormprtSaves, AMarkThatFailsKeepsTheMarksBeforeItForTheNextPass) {
    drive.write("DATA/HALF.70Q", "A.704\r\nB.704\r\nC.704\r\n");
    std::vector<std::string> printed;
    auto print = [&](const std::string& name) { printed.push_back(name); };
    for (int err : {ENOSPC, EIO}) {
        SCOPED_TRACE(err);
        printed.clear();
        // A's mark: write and commit; B's mark: its write fails.
        fault_plan.fail_call(2, err);
        kbd_feed_script("Enter");
        EXPECT_TRUE(work_queue(QUEUE, print));
        fault_plan.reset();
        EXPECT_EQ(printed, (std::vector<std::string>{"A.704", "B.704"}));
        EXPECT_NE(std::string(err_msgx).find("the print queue stops here"), std::string::npos);
        EXPECT_EQ(drive.read("DATA/HALF.70Q"), "\xC1.704\r\nB.704\r\nC.704\r\n");
        printed.clear();
        EXPECT_TRUE(work_queue(QUEUE, print));
        EXPECT_EQ(printed, (std::vector<std::string>{"B.704", "C.704"}));
        EXPECT_EQ(drive.read("DATA/HALF.70Q"), "A.704\r\nB.704\r\nC.704\r\n");
        expect_all_keys_used();
    }
}

// Two stations adding to the queue at once take turns: a line waits while
// another station adds its own, and is refused with a word when the other
// never lets go; nothing is ever half added or lost.
TEST_F(FormprtSaves, LinesAddedFromTwoStationsAtOnceTakeTurns) {
    drive.write("DATA/PRINT.70Q", "OTHER.704\r\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // The other station: holds the queue for a moment.
        DosClaim held;
        if (dos_claim("C:\\DATA\\PRINT.70Q", &held) != DOS_OK || write(ready[1], "r", 1) != 1)
            _exit(1);
        usleep(300 * 1000);
        _exit(0);
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    docommand("EC:\\DATA\\PRINT.70Q TEST.704");
    int status;
    waitpid(pid, &status, 0);
    EXPECT_EQ(drive.read("DATA/PRINT.70Q"), "OTHER.704\r\nTEST.704\r\n");
    EXPECT_STREQ(err_msgx, "");

    DosClaim held;
    ASSERT_EQ(dos_claim("C:\\DATA\\PRINT.70Q", &held), DOS_OK);
    kbd_feed_script("Enter");
    docommand("EC:\\DATA\\PRINT.70Q NEXT.704");
    dos_unclaim(&held);
    EXPECT_EQ(drive.read("DATA/PRINT.70Q"), "OTHER.704\r\nTEST.704\r\n");
    EXPECT_STREQ(err_msgx, "WARNING: docommand() open error [C:\\DATA\\PRINT.70Q].");
    expect_all_keys_used();
}

}  // namespace
