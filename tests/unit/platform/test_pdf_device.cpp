// The PDF device and the print service's pipe: one PDF per print job, named
// after the job and numbered rather than replacing, never left half written
// under its name, the paper, one file for a print from the command line;
// each step of writing failed in turn reaches the critical-error hook; a
// print command that dies or fails gets the whole job again on a retry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/dosfs.h"
#include "tests/support/command_output.h"
#include "tests/support/fault_seam.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

struct HookLog {
    std::vector<int> codes;
    std::vector<int> answers;  // the last one repeats
    void (*before_answer)() = nullptr;
};
HookLog hook_log;

int recording_hook(int code, bool, const char*) {
    hook_log.codes.push_back(code);
    if (hook_log.before_answer) hook_log.before_answer();
    size_t i = std::min(hook_log.codes.size(), hook_log.answers.size()) - 1;
    return hook_log.answers[i];
}

std::string run(const std::string& cmd) { return command_output(cmd); }

TempDrive* the_drive = nullptr;

class PdfDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        drive.mkdir("PRINTOUT");
        the_drive = &drive;
        hook_log = HookLog();
        fault_plan.reset();
        ASSERT_EQ(dev_route("LPT3", "pdf C:\\PRINTOUT\\"), DOS_OK);
    }
    void TearDown() override {
        fault_plan.reset();
        dev_set_criterr(nullptr);
        dev_set_paper(JV_LETTER);
        dev_set_pdf_file("");
        for (const char* d : {"PRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "AUX"}) dev_route(d, "");
    }
    void hook(std::vector<int> answers) {
        hook_log.answers = std::move(answers);
        dev_set_criterr(recording_hook);
    }
    // Open the device, write, close: the result of the close.
    static int print(const char* device, const std::string& bytes) {
        int h;
        EXPECT_EQ(dos_open(device, DOS_OPEN_WRITE, &h), DOS_OK);
        dos_ioctl_set(h, 0x80 | 0x20);
        unsigned n;
        EXPECT_EQ(dos_write(h, bytes.data(), unsigned(bytes.size()), &n), DOS_OK);
        EXPECT_EQ(n, bytes.size());
        return dos_close(h);
    }
    // The names in the printout folder, leftovers of unfinished saves too.
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(drive.host("PRINTOUT")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string text(const std::string& rel) const {
        return run("pdftotext -q -layout '" + drive.host(rel).string() + "' -");
    }
    std::string info(const std::string& rel) const {
        return run("pdfinfo '" + drive.host(rel).string() + "' 2>&1");
    }
    TempDrive drive;
};

TEST_F(PdfDevice, EachJobIsOnePdfNamedAfterItNeverReplacing) {
    // Within a job the device may be closed and opened again (a printer
    // switch): still one file, written when the job ends.
    dev_job_begin("Sample-a");
    EXPECT_EQ(print("LPT3", "page one\f"), DOS_OK);
    EXPECT_EQ(print("lpt3", "page two\f"), DOS_OK);
    EXPECT_EQ(folder(), std::vector<std::string>{});
    EXPECT_EQ(dev_job_end(), DOS_OK);
    EXPECT_EQ(folder(), std::vector<std::string>{"SAMPLE-A.PDF"});
    EXPECT_NE(info("PRINTOUT/SAMPLE-A.PDF").find("Pages:           2"), std::string::npos);
    EXPECT_EQ(text("PRINTOUT/SAMPLE-A.PDF"), "page one\n\fpage two\n\f");
    // The same job again gets a number; a job outside of any is "PRINT";
    // a name that is no file name is made one; a job that printed nothing
    // leaves no file.
    dev_job_begin("sample-A");
    print("LPT3", "again");
    dev_job_end();
    print("LPT3", "loose");
    dev_job_begin("../x y");
    print("LPT3", "named");
    dev_job_end();
    dev_job_begin("EMPTY");
    print("LPT3", "\x1b@\f\r\n");
    dev_job_end();
    EXPECT_EQ(folder(), (std::vector<std::string>{"PRINT.PDF", "SAMPLE-A-2.PDF", "SAMPLE-A.PDF",
                                                  "___X_Y.PDF"}));
    EXPECT_EQ(text("PRINTOUT/SAMPLE-A-2.PDF"), "again\n\f");
    EXPECT_EQ(text("PRINTOUT/PRINT.PDF"), "loose\n\f");
    EXPECT_NE(info("PRINTOUT/PRINT.PDF").find("612 x 792 pts (letter)"), std::string::npos);
}

TEST_F(PdfDevice, HostFoldersPaperAndOneFileForTheCommandLine) {
    drive.mkdir("host out");
    ASSERT_EQ(dev_route("LPT2", "  PDF   " + drive.host("host out").string() + "  "), DOS_OK);
    dev_set_paper(JV_A4);
    print("LPT2", "on A4");
    EXPECT_NE(info("host out/PRINT.PDF").find("595.2"), std::string::npos);
    // Everything printed, on any device, into one named file, replaced.
    std::string one = drive.host("one.pdf").string();
    dev_set_pdf_file(one);
    dev_job_begin("ignored");
    print("LPT1", "first\f");
    print("LPT2", "second");
    EXPECT_EQ(dev_job_end(), DOS_OK);
    EXPECT_EQ(text("one.pdf"), "first\n\fsecond\n\f");
    print("COM1", "replaced");
    EXPECT_EQ(text("one.pdf"), "replaced\n\f");
    EXPECT_FALSE(drive.exists("PRINTOUT/LPT1OUT.PRN"));
}

TEST_F(PdfDevice, AFailedStepLeavesNoFileAndReachesTheHook) {
    // Every step of the save, failed once as a full disk would.
    hook({CRIT_FAIL});
    dev_job_begin("TRACE");
    print("LPT3", "x");
    fault_plan.reset();
    ASSERT_EQ(dev_job_end(), DOS_OK);
    std::vector<DosStep> steps = fault_plan.trace;
    ASSERT_GE(steps.size(), 5u);
    fs::remove(drive.host("PRINTOUT/TRACE.PDF"));
    for (size_t i = 0; i < steps.size(); i++) {
        hook_log = HookLog();
        hook({CRIT_FAIL});
        dev_job_begin("STEP");
        print("LPT3", "x");
        fault_plan.fail_call((int)i, ENOSPC);
        int err = dev_job_end();
        fault_plan.reset();
        if (steps[i] == DosStep::dirsync) {
            // The file was complete in its place; only the folder's commit failed.
            EXPECT_EQ(err, DOS_OK);
            EXPECT_EQ(folder(), std::vector<std::string>{"STEP.PDF"});
            fs::remove(drive.host("PRINTOUT/STEP.PDF"));
            continue;
        }
        EXPECT_EQ(err, DOSERR_OUT_OF_PAPER) << "step " << i;
        EXPECT_EQ(hook_log.codes, std::vector<int>{CRIT_OUT_OF_PAPER}) << "step " << i;
        EXPECT_EQ(folder(), std::vector<std::string>{}) << "step " << i;
    }
    // A read-only folder; a retry once it is writable again.
    hook_log = HookLog{{}, {CRIT_RETRY}, [] { fault_plan.reset(); }};
    dev_set_criterr(recording_hook);
    fault_plan.fail_every(DosStep::create, EROFS);
    dev_job_begin("LATER");
    print("LPT3", "late");
    EXPECT_EQ(dev_job_end(), DOS_OK);
    EXPECT_EQ(hook_log.codes, std::vector<int>{CRIT_WRITE_PROTECT});
    EXPECT_EQ(folder(), std::vector<std::string>{"LATER.PDF"});
    // A folder that is not there is not ready; ignoring drops the job.
    ASSERT_EQ(dev_route("LPT3", "pdf C:\\NOWHERE\\"), DOS_OK);
    hook_log = HookLog();
    hook({CRIT_IGNORE});
    EXPECT_EQ(print("LPT3", "lost"), DOS_OK);
    EXPECT_EQ(hook_log.codes, std::vector<int>{CRIT_NOT_READY});
    hook({CRIT_FAIL});
    EXPECT_EQ(print("LPT3", "lost"), DOSERR_NOT_READY);
}

// The print service's command, as a user's PATH finds it: a stand-in that
// records its arguments and what it read, one file per run, and fails
// while a file says so.
class PrintService : public PdfDevice {
  protected:
    std::string bin, old_path;
    void SetUp() override {
        PdfDevice::SetUp();
        bin = drive.host("bin").string();
        drive.mkdir("bin");
        drive.write("bin/lp",
                    "#!/bin/sh\n"
                    "d=\"$(dirname \"$0\")\"\n"
                    "n=$(ls \"$d\" | grep -c '[.]in$')\n"
                    "echo \"$@\" > \"$d/run$n.args\"\n"
                    "cat > \"$d/run$n.in\"\n"
                    "test ! -f \"$d/refuse\"\n");
        fs::permissions(drive.host("bin/lp"), fs::perms::owner_all);
        old_path = std::getenv("PATH");
        setenv("PATH", (bin + ":" + old_path).c_str(), 1);
        ASSERT_EQ(dev_route("LPT1", "| lp -d office -o raw"), DOS_OK);
    }
    void TearDown() override {
        setenv("PATH", old_path.c_str(), 1);
        PdfDevice::TearDown();
    }
};

TEST_F(PrintService, TheJobArrivesWholeAndAFailureIsACriticalError) {
    std::string job = "\x1b@report\r\n\f" + std::string(100000, 'x') + "\f";
    EXPECT_EQ(print("LPT1", job), DOS_OK);
    EXPECT_EQ(drive.read("bin/run0.args"), "-d office -o raw\n");
    EXPECT_TRUE(drive.read("bin/run0.in") == job);
    // The service refuses the job: the hook is asked; a retry, once the
    // user put it right, sends the whole job again.
    drive.write("bin/refuse", "");
    hook_log = HookLog{{}, {CRIT_RETRY}, [] { fs::remove(the_drive->host("bin/refuse")); }};
    dev_set_criterr(recording_hook);
    EXPECT_EQ(print("LPT1", job), DOS_OK);
    EXPECT_EQ(hook_log.codes, std::vector<int>{CRIT_WRITE_FAULT});
    EXPECT_TRUE(drive.read("bin/run1.in") == job);
    EXPECT_TRUE(drive.read("bin/run2.in") == job);
    EXPECT_FALSE(drive.exists("bin/run3.in"));
    // Failing the error fails the print; nothing is lost without a word.
    drive.write("bin/refuse", "");
    hook({CRIT_FAIL});
    EXPECT_EQ(print("LPT1", job), DOSERR_WRITE_FAULT);
}

TEST_F(PrintService, ACommandThatDiesGetsTheWholeJobOnARetry) {
    // Reads a little and goes; the retry runs the command that is there now.
    ASSERT_EQ(dev_route("LPT2", "| head -c 10 > /dev/null"), DOS_OK);
    hook_log = HookLog{{}, {CRIT_RETRY},
                       [] { dev_route("LPT2", "| lp -d second"); }};
    dev_set_criterr(recording_hook);
    std::string job(1 << 20, 'j');
    job[0] = 'S';
    int h;
    ASSERT_EQ(dos_open("LPT2", DOS_OPEN_WRITE, &h), DOS_OK);
    dos_ioctl_set(h, 0x80 | 0x20);
    unsigned n;
    for (size_t at = 0; at < job.size(); at += 65536)
        ASSERT_EQ(dos_write(h, job.data() + at, 65536, &n), DOS_OK);
    EXPECT_EQ(dos_close(h), DOS_OK);
    EXPECT_EQ(hook_log.codes, std::vector<int>{CRIT_NOT_READY});
    EXPECT_EQ(drive.read("bin/run0.args"), "-d second\n");
    EXPECT_TRUE(drive.read("bin/run0.in") == job);
}

}  // namespace
