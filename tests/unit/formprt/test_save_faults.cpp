// Every file FORMPRT saves, against a failing disk and against being killed
// while it saves (tests/support/save_faults.h): a report queued keeps its
// print settings in its header and joins the queue file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formprt/docommand.h"
#include "formprt/propak.h"
#include "tests/support/host_files.h"
#include "tests/support/save_faults.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

const char* const QUEUE_PAK =
    "V 110787\nT Print queue\nH Queue\nN 1 1 0 1 1\n"
    "E C:\\DATA\\PRINT.70Q &FILE&.704\n*\n";
const char* const ITEM_PAK = "V 110787\nT Test\nT page\nN 0 1 1 1 1\nC 'a'\n*\n";

class FormprtSaves : public PrintTest {
  protected:
    // The print settings as the user chose them before queuing.
    inline static PrintState start_state;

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
        return rows;
    }

    void lay_out() {
        pak_file("704-Q.PAK", QUEUE_PAK);
        pak_file("ITEM.PAK", ITEM_PAK);
        ASSERT_EQ(saverpt("C:\\DATA\\TEST.704"), 0);
        drive.write("DATA/PRINT.70Q", "OTHER.704\r\n");
        out.redirect = "C:\\PRINTOUT\\RUN.OUT";
        drive.write("PRINTOUT/RUN.OUT", "");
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
