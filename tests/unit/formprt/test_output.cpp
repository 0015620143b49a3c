// The printer output channel and the commands that write to it or to
// files: devices and files, raw and cooked mode, queuing, printers that
// fail, the redirection of D, the copies of B, E, K, X and the message box.
#include <filesystem>
#include <fstream>
#include <functional>

#include "formprt/channel.h"
#include "formprt/crit.h"
#include "formprt/docommand.h"
#include "formprt/propak.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

class Output : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        loadpt(1);  // the matrix printer on LPT1: job start ESC @, job end a form feed
    }
    std::string lpt1() { return drive.read("PRINTOUT/LPT1OUT.PRN"); }
    // Run a command whose only effect is a box; its text.
    std::string box_of(const std::string& cmd) {
        kbd_clear();
        kbd_feed_script("Enter");
        err_msgx[0] = 0;
        docommand(cmd);
        return err_msgx;
    }
};

TEST_F(Output, DevicesAndFiles) {
    // A device in any case is a device: one write per call, no buffer.
    out.redirect = "lpt1";
    prtopen();
    EXPECT_EQ(out.kind, OUT_HANDLE);
    prtstr("page");
    prtchr('\n');
    EXPECT_EQ(lpt1(), "page\n");
    prtclose();
    // Anything else is a file, appended to by every print.
    out.redirect = "C:\\OUT.PRN";
    for (const char* text : {"first ", "second"}) {
        prtopen();
        EXPECT_EQ(out.kind, OUT_STREAM);
        prtstr(text);
        prtclose();
    }
    EXPECT_EQ(drive.read("OUT.PRN"), "first second");
    // Without a redirection the printer's device.
    clear_redirect();
    prtopen();
    EXPECT_EQ(out.target, "LPT1");
    prtclose();
}

TEST_F(Output, QueuingLeavesTheChannelClosed) {
    st.queue_f = 'Q';
    prtopen();
    EXPECT_FALSE(out.open);
    job_start();
    prtstr("nothing");
    prt_fwrite("x", 1);
    job_end();
    prtclose();
    EXPECT_FALSE(drive.exists("PRINTOUT/LPT1OUT.PRN"));
}

TEST_F(Output, CookedModeStopsAtCtrlZAndDebugModeSaysSo) {
    prtopen();
    prt_fwrite("AB\x1A" "C", 4);
    EXPECT_EQ(err_msgx[0], 0);
    EXPECT_EQ(lpt1(), "AB");
    st.debug = true;
    kbd_feed_script("Enter");
    prt_fwrite("DE\x1A" "F", 4);
    EXPECT_STREQ(err_msgx, "WARNING: prt_fwrite() write error due to CTRL-Z in data.");
    ASSERT_EQ(set_raw(out.handle), 0);
    prt_fwrite("GH\x1A" "I", 4);
    EXPECT_EQ(lpt1(), "ABDEGH\x1A" "I");
    EXPECT_EQ(set_cooked(out.handle), 0);
    st.debug = false;
    prt_fwrite("J\x1AK", 3);
    EXPECT_EQ(lpt1(), "ABDEGH\x1A" "IJ");
    // A file is no device: no raw mode.
    prtclose();
    int h;
    ASSERT_EQ(dos_create("C:\\F.TXT", 0, &h), 0);
    EXPECT_NE(set_raw(h), 0);
    dos_close(h);
}

// The critical-error hook's calls, and what it answers.
struct CritLog {
    std::vector<int> codes;
    std::vector<std::string> devices;
    int answer = CRIT_FAIL;
    std::function<void()> before_answer;
};
CritLog crit_log;
int logging_hook(int code, bool, const char* device) {
    crit_log.codes.push_back(code);
    crit_log.devices.push_back(device);
    if (crit_log.before_answer) crit_log.before_answer();
    return crit_log.answer;
}

TEST_F(Output, AFailingPrinterIsPutToTheUserAndARetryLosesNothing) {
    // The printer's file cannot be made: the user routes it elsewhere and
    // retries; the whole text arrives.
    crit_log = CritLog();
    dev_set_criterr(logging_hook);
    dev_route("LPT1", "C:\\NOSUCH\\LPT1.PRN");
    prtopen();
    crit_log.answer = CRIT_RETRY;
    crit_log.before_answer = [] {
        dev_route("LPT1", "C:\\PRINTOUT\\AGAIN.PRN");
        crit_log.before_answer = nullptr;
    };
    std::string page(5000, 'x');
    prtstr(page);
    EXPECT_EQ(crit_log.codes, std::vector<int>{CRIT_NOT_READY});
    EXPECT_EQ(crit_log.devices, std::vector<std::string>{"LPT1"});
    EXPECT_EQ(drive.read("PRINTOUT/AGAIN.PRN"), page);
    prt_shutdown();
    // The command that printed has ended, or the disk under the printer's
    // file is full: failing the write ends the print with the error box.
    struct Case {
        const char* route;
        int code;
    } cases[] = {{"| exit 0", CRIT_NOT_READY}, {"/dev/full", CRIT_OUT_OF_PAPER}};
    for (const Case& c : cases) {
        crit_log = CritLog();
        dev_route("LPT1", c.route);
        prtopen();
        std::string big(1 << 20, 'y');  // more than a pipe holds
        std::string text = error_of([&] { prtstr(big); });
        ASSERT_FALSE(crit_log.codes.empty()) << c.route;
        EXPECT_EQ(crit_log.codes.back(), c.code) << c.route;
        EXPECT_EQ(text, "ERROR: PRTSTR() WRITE ERROR [LPT1] INPUT/OUTPUT ERROR.") << c.route;
        prt_shutdown();
    }
}

TEST_F(Output, AFileThatCannotBeOpenedIsAnErrorBox) {
    out.redirect = "C:\\NO\\SUCH\\DIR\\OUT.PRN";
    std::string text = error_of([] { prtopen(); });
    EXPECT_EQ(text, "ERROR: PRTOPEN() FOPEN ERROR [C:\\NO\\SUCH\\DIR\\OUT.PRN] NO SUCH FILE OR DIRECTORY.");
    EXPECT_FALSE(out.open);
}

TEST_F(Output, RedirectionToAFileAndBack) {
    prtopen();
    job_start();
    st.block = 1;
    st.command = 3;
    docommand("DC:\\PRINT.OUT");
    EXPECT_EQ(out.redir_block, 1);
    EXPECT_EQ(out.redir_cmd, 3);
    docommand(std::string("C\x1B" "E", 3));
    docommand("D");
    docommand("C!");
    // The job end went to the printer before, the job start after.
    EXPECT_EQ(drive.read("PRINT.OUT"), "\x1B" "E");
    EXPECT_EQ(lpt1(), "\x1B@\x0C\x1B@!");
    EXPECT_EQ(out.redirect, "");
    // A second D while redirected sends no job end into the first file.
    docommand("DC:\\ONE.OUT");
    docommand("DC:\\TWO.OUT");
    EXPECT_EQ(drive.read("ONE.OUT"), "");
    EXPECT_EQ(lpt1(), "\x1B@\x0C\x1B@!\x0C");
}

TEST_F(Output, ADCommandIsSubstitutedOnce) {
    pak_file("T.PAK", "V 110787\nT T\nT Block\nN 1 1 1 1 1\nD C:\\A&&&&B.PRN\nC 'x'\nD\n*\n");
    prtopen();
    propak("C:\\PAK\\T.PAK", PAK_LOAD_RUN, false, 0, 0);
    EXPECT_EQ(drive.read("A&B.PRN"), "x");
}

TEST_F(Output, PathsStayOnTheirDrive) {
    // A folder of the drive that leads out of it.
    std::filesystem::path outside = drive.root.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "X.TXT") << "secret";
    std::filesystem::create_directory_symlink(outside, drive.host("LINK"));
    EXPECT_EQ(box_of("BC:\\LINK\\X.TXT"), "WARNING: bcopy(C:\\LINK\\X.TXT) Input file not found.");
    prtopen();
    std::string text = error_of([] { docommand("DC:\\LINK\\OUT.PRN"); });
    EXPECT_EQ(text, "ERROR: PRTOPEN() FOPEN ERROR [C:\\LINK\\OUT.PRN] PERMISSION DENIED.");
    EXPECT_FALSE(std::filesystem::exists(outside / "OUT.PRN"));
    // ".." stops at the drive's root.
    out = OutputChannel();
    prtopen();
    docommand("DC:\\..\\..\\UP.PRN");
    docommand("Cx");
    docommand("D");
    EXPECT_EQ(drive.read("UP.PRN"), "x");
    std::filesystem::remove_all(outside);
}

TEST_F(Output, CopyingFiles) {
    drive.write("LINES.TXT", "L1\r\nL2\r\n");
    drive.write("UNIX.TXT", "a\nb\x1A" "after");
    out.redirect = "C:\\COPY.OUT";
    struct Case {
        const char* value;
        const char* want;
    } cases[] = {
        {"C:\\LINES.TXT /R", "L1\n\r\nL2\n\r\n"},
        {"C:\\LINES.TXT", "L1\r\nL2\r\n"},
        {"C:\\UNIX.TXT /l", "a\r\nb\x1A" "after"},
        {"C:\\UNIX.TXT/T/L", "a\r\nb"},
        {"C:\\UNIX.TXT", "a\nb\x1A" "after"},
    };
    for (const Case& c : cases) {
        drive.write("COPY.OUT", "");
        prtopen();
        pbcopy(c.value);
        prtclose();
        EXPECT_EQ(drive.read("COPY.OUT"), c.want) << c.value;
    }
    EXPECT_EQ(box_of("BC:\\NONE.TXT /T"), "WARNING: bcopy(C:\\NONE.TXT) Input file not found.");
}

TEST_F(Output, CopyingToADeviceRawAndCooked) {
    drive.write("BIN.DAT", std::string("AB\x1A" "CD", 5));
    prtopen();
    pbcopy("C:\\BIN.DAT");
    EXPECT_EQ(lpt1(), "AB");
    pbcopy("C:\\BIN.DAT /Z");
    EXPECT_EQ(lpt1(), std::string("ABAB\x1A" "CD", 7));
    // Cooked again afterwards.
    prt_fwrite("E\x1A" "F", 3);
    EXPECT_EQ(lpt1(), std::string("ABAB\x1A" "CDE", 8));
}

TEST_F(Output, AppendingLinesAndDeletingFiles) {
    docommand("EC:\\LOG.TXT");
    docommand("EC:\\LOG.TXT two words");
    EXPECT_EQ(drive.read("LOG.TXT"), "\r\ntwo words\r\n");
    EXPECT_EQ(box_of("EC:\\NO\\LOG.TXT x"), "WARNING: docommand() open error [C:\\NO\\LOG.TXT].");
    docommand("KC:\\LOG.TXT");
    EXPECT_FALSE(drive.exists("LOG.TXT"));
    EXPECT_EQ(box_of("KC:\\LOG.TXT"), "");  // a file that is not there: nothing
}

TEST_F(Output, MessagesAndUnknownCommands) {
    EXPECT_EQ(box_of("{Report TEST is queued"), "INFORMATIONAL: Report TEST is queued.");
    EXPECT_EQ(box_of("Qwhat"), "WARNING: docommand() unknown [Qwhat].");
}

TEST_F(Output, XEndsTheProgramWithItsCodeAndMessage) {
    ExitTrap t = trap_exit([] { docommand("X\x03" "All done"); });
    EXPECT_EQ(t.code, 3);
    EXPECT_EQ(t.message, "All done");
    t = trap_exit([] { docommand(std::string("X\xFF", 2)); });
    EXPECT_EQ(t.code, 255);
    EXPECT_EQ(t.message, "");
}

}  // namespace
