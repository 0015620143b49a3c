// Character devices: routes and their defaults, cooked and raw writes into a
// file target, a pipe target, CON and NUL, and I/O errors put to the
// critical-error hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/dosfs.h"
#include "tests/support/temp_drive.h"

namespace {

// What the hook was asked, and what it answers in turn (the last answer
// repeats).
struct HookLog {
    // Codes and devices grow together, one entry per call, so their size is also the number of
    // times the hook was asked.
    std::vector<int> codes;
    std::vector<std::string> devices;
    // Must hold at least one answer before the hook is called, because recording_hook takes the
    // size less one as its index.
    std::vector<int> answers;
    // Runs after the call is logged and before the answer goes back, so a test can change the
    // world between a failure and its retry. It is a plain function pointer, so a lambda put here
    // cannot capture.
    void (*before_answer)() = nullptr;
};
HookLog hook_log;

// Stands in for the user at the critical-error prompt. The tests here cause errors by writing
// alone, so a call that reports reading is itself a failure.
int recording_hook(int code, bool writing, const char* device) {
    EXPECT_TRUE(writing);
    hook_log.codes.push_back(code);
    hook_log.devices.push_back(device);
    if (hook_log.before_answer) hook_log.before_answer();
    // The call has already been logged, so the first one gives index 0. With three answers the
    // fifth call gives min(5, 3) - 1 = 2, the last answer again.
    size_t i = std::min(hook_log.codes.size(), hook_log.answers.size()) - 1;
    return hook_log.answers[i];
}

class Devices : public ::testing::Test {
  protected:
    // The default printer and serial targets are files in C:\PRINTOUT, so that folder has to be
    // there before anything prints.
    void SetUp() override {
        drive.mkdir("PRINTOUT");
        hook_log = HookLog();
    }
    // Routes and the hook outlive the fixture object. Without this a test would hand its targets
    // and its hook on to the next one; an empty target brings back the default.
    void TearDown() override {
        dev_set_criterr(nullptr);
        for (const char* d : {"PRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "AUX"})
            dev_route(d, "");
    }
    // Open a device, write, close: the DOS result of the write.
    static int print(const char* device, const std::string& bytes, unsigned* done = nullptr,
                     bool raw = false) {
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot be
        // used in a function that returns int.
        int h;
        EXPECT_EQ(dos_open(device, DOS_OPEN_WRITE, &h), DOS_OK);
        // 0x80 marks a device and 0x20 asks for raw mode. This has to come before the write, since
        // the mode decides whether Ctrl-Z ends it.
        if (raw) dos_ioctl_set(h, 0x80 | 0x20);
        unsigned n = 0;
        int err = dos_write(h, bytes.data(), unsigned(bytes.size()), &n);
        // The count is handed back for a failed write too, so callers can check how much went out
        // before the error.
        if (done) *done = n;
        // The result of closing is dropped here. A test that needs it, as for a pipe whose command
        // fails, has to open and close the device itself.
        dos_close(h);
        return err;
    }
    // Sets the answers but leaves the log alone, so a test that hooks more than once must clear
    // hook_log first.
    void hook(std::vector<int> answers) {
        hook_log.answers = std::move(answers);
        dev_set_criterr(recording_hook);
    }
    TempDrive drive;
};

// Device names are taken in either case and with a trailing colon, and PRN is another name for
// LPT1. CON, NUL and the unknown LPT9 have no target and give an empty string.
TEST_F(Devices, RoutesAndTheirDefaults) {
    struct Case {
        const char* device;
        const char* target;
    } cases[] = {{"PRN", "C:\\PRINTOUT\\LPT1OUT.PRN"},
                 {"lpt1", "C:\\PRINTOUT\\LPT1OUT.PRN"},
                 {"LPT2", "C:\\PRINTOUT\\LPT2OUT.PRN"},
                 {"COM1:", "C:\\PRINTOUT\\COM1OUT.PRN"},
                 {"AUX", "C:\\PRINTOUT\\AUXOUT.PRN"},
                 {"CON", ""},
                 {"NUL", ""},
                 {"LPT9", ""}};
    for (const Case& c : cases) EXPECT_EQ(dev_target(c.device), c.target) << c.device;
    // The route is set under the lower-case name and read back under the capital one, so both must
    // reach the same entry. The text comes back unchanged.
    EXPECT_EQ(dev_route("lpt2", "| lp -d office"), DOS_OK);
    EXPECT_EQ(dev_target("LPT2"), "| lp -d office");
    // CON cannot be routed elsewhere, and a name that is no device is refused as well.
    EXPECT_NE(dev_route("CON", "C:\\X"), DOS_OK);
    EXPECT_NE(dev_route("FOO", "C:\\X"), DOS_OK);
    EXPECT_EQ(dev_route("LPT2", ""), DOS_OK);
    EXPECT_EQ(dev_target("LPT2"), "C:\\PRINTOUT\\LPT2OUT.PRN");
}

TEST_F(Devices, CookedStopsAtCtrlZRawWritesEverything) {
    int h;
    // The folders in this path do not exist: a device name counts in whatever directory it is
    // written.
    ASSERT_EQ(dos_open("C:\\ANY\\DIR\\LPT1", DOS_OPEN_WRITE, &h), DOS_OK);
    uint16_t info;
    ASSERT_EQ(dos_ioctl_get(h, &info), DOS_OK);
    EXPECT_EQ(info & 0xA0, 0x80);  // a device, cooked
    unsigned n;
    // The literal is split after \x1A because C and D are hex digits and would be read as part of
    // the escape. The write reports success with 2 of 5 bytes taken: A and B, but neither the
    // Ctrl-Z nor what follows it.
    EXPECT_EQ(dos_write(h,
                        "AB\x1A"
                        "CD",
                        5, &n),
              DOS_OK);
    EXPECT_EQ(n, 2u);
    // Adds the raw bit to the bits just read, so the device bit stays set as it was. The mode
    // changes on the open handle, without opening it again.
    ASSERT_EQ(dos_ioctl_set(h, info | 0x20), DOS_OK);
    ASSERT_EQ(dos_ioctl_get(h, &info), DOS_OK);
    EXPECT_EQ(info & 0xA0, 0xA0);
    // No split is needed here, as G is no hex digit. In raw mode Ctrl-Z is an ordinary byte and
    // all five are written.
    EXPECT_EQ(dos_write(h, "EF\x1AGH", 5, &n), DOS_OK);
    EXPECT_EQ(n, 5u);
    ASSERT_EQ(dos_close(h), DOS_OK);
    EXPECT_EQ(drive.read("PRINTOUT/LPT1OUT.PRN"), "ABEF\x1AGH");
    // A file target is appended to; PRN and the standard printer handle
    // share LPT1's file by default.
    EXPECT_EQ(print("prn", "+"), DOS_OK);
    EXPECT_EQ(dos_write(4, "4", 1, &n), DOS_OK);
    EXPECT_EQ(drive.read("PRINTOUT/LPT1OUT.PRN"), "ABEF\x1AGH+4");
    // Streams on a device keep to the device's mode.
    int err;
    FILE* f = dos_fopen("LPT3", "wb", &err);
    ASSERT_NE(f, nullptr);
    // The stream may hold the bytes back until it is closed, so the file is read after fclose. Of
    // the four bytes, the two before Ctrl-Z arrive.
    std::fwrite("xy\x1Az", 1, 4, f);
    std::fclose(f);
    EXPECT_EQ(drive.read("PRINTOUT/LPT3OUT.PRN"), "xy");
}

// A target may be a DOS path, a host path or another device. The DOS path is given in small
// letters, yet the host file is made as SERIAL.OUT.
TEST_F(Devices, HostFilesAndDosPathsAsTargets) {
    ASSERT_EQ(dev_route("COM1", "c:\\printout\\serial.out"), DOS_OK);
    std::string host = drive.host("HOST.OUT").string();
    ASSERT_EQ(dev_route("LPT2", host), DOS_OK);
    ASSERT_EQ(dev_route("AUX", "NUL"), DOS_OK);
    EXPECT_EQ(print("COM1", "dos"), DOS_OK);
    EXPECT_EQ(print("LPT2", "host"), DOS_OK);
    unsigned n;
    // NUL as a target swallows the text but still counts all four bytes as written.
    EXPECT_EQ(print("AUX", "gone", &n), DOS_OK);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(drive.read("PRINTOUT/SERIAL.OUT"), "dos");
    EXPECT_EQ(drive.read("HOST.OUT"), "host");
}

// Reading either device succeeds with a count of 0, just as at the end of a file, so a read loop
// stops instead of failing or waiting.
TEST_F(Devices, ConAndNulTakeEverythingAndGiveNothing) {
    struct Case {
        const char* device;
        uint16_t bits;
    } cases[] = {{"CON", 0x83}, {"NUL", 0x84}, {"C:\\FORMS\\NUL.TXT", 0x84}};
    for (const Case& c : cases) {
        int h;
        ASSERT_EQ(dos_open(c.device, DOS_OPEN_RW, &h), DOS_OK);
        uint16_t info;
        EXPECT_EQ(dos_ioctl_get(h, &info), DOS_OK);
        // The mask keeps the device bit and the low three bits, which are 3 for CON and 4 for NUL.
        // Other bits, such as raw mode, do not enter into the comparison.
        EXPECT_EQ(info & 0x87, c.bits) << c.device;
        unsigned n;
        EXPECT_EQ(dos_write(h, "\n", 1, &n), DOS_OK);
        EXPECT_EQ(n, 1u);
        char buf[4];
        EXPECT_EQ(dos_read(h, buf, sizeof buf, &n), DOS_OK);
        EXPECT_EQ(n, 0u);
        dos_close(h);
    }
    // No printout file appears for CON, and opening C:\FORMS\NUL.TXT did not create the folder it
    // names.
    EXPECT_FALSE(drive.exists("PRINTOUT/CON.PRN"));
    EXPECT_FALSE(drive.exists("FORMS"));
}

TEST_F(Devices, PipeTargetsRunTheirCommand) {
    std::string out = drive.host("PIPED.OUT").string();
    // The single quotes keep the shell from splitting the host path should it hold a space.
    ASSERT_EQ(dev_route("LPT2", "| cat > '" + out + "'"), DOS_OK);
    EXPECT_EQ(print("LPT2", "through a pipe\f"), DOS_OK);
    EXPECT_EQ(drive.read("PIPED.OUT"), "through a pipe\f");  // close waits for the command
    // A command that fails did not print, and closing says so.
    ASSERT_EQ(dev_route("LPT2", "| cat > /dev/null; exit 3"), DOS_OK);
    // Opened by hand because print() throws away the result of the close, and that is where this
    // error shows. The command reads all its input before it exits with 3, so the write itself
    // succeeds.
    int h;
    unsigned n;
    ASSERT_EQ(dos_open("LPT2", DOS_OPEN_WRITE, &h), DOS_OK);
    EXPECT_EQ(dos_write(h, "x", 1, &n), DOS_OK);
    EXPECT_EQ(dos_close(h), DOSERR_WRITE_FAULT);
}

TEST_F(Devices, IoErrorsGoToTheCriticalErrorHook) {
    // On Linux every write to /dev/full fails for want of space. On a printer that is reported as
    // out of paper, not as the disk-full number that dos_error_from_errno gives for the same host
    // error.
    ASSERT_EQ(dev_route("LPT1", "/dev/full"), DOS_OK);
    unsigned n;
    // Without a hook the call fails.
    EXPECT_EQ(print("LPT1", "abc", &n), DOSERR_OUT_OF_PAPER);
    EXPECT_EQ(n, 0u);
    // Ignoring reports all 3 bytes as written although none went out; failing reports 0. A list
    // for this target must not end in CRIT_RETRY: the last answer repeats and /dev/full never
    // recovers, so the write would be tried for ever.
    struct Case {
        std::vector<int> answers;
        int result;
        unsigned done;
        size_t asked;
    } cases[] = {
        {{CRIT_FAIL}, DOSERR_OUT_OF_PAPER, 0, 1},
        {{CRIT_IGNORE}, DOS_OK, 3, 1},
        {{CRIT_RETRY, CRIT_RETRY, CRIT_FAIL}, DOSERR_OUT_OF_PAPER, 0, 3},
        {{7}, DOSERR_OUT_OF_PAPER, 0, 1},  // an answer DOS does not know fails
    };
    for (const Case& c : cases) {
        // The log is cleared before hook() puts in the new answers. The other way round would wipe
        // them out and leave the hook with none to give.
        hook_log = HookLog();
        hook(c.answers);
        EXPECT_EQ(print("LPT1", "abc", &n), c.result);
        EXPECT_EQ(n, c.done);
        // The parentheses build a vector of c.asked equal codes, so this checks both how often the
        // hook was asked and what it was told each time.
        EXPECT_EQ(hook_log.codes, std::vector<int>(c.asked, CRIT_OUT_OF_PAPER));
        EXPECT_EQ(hook_log.devices.front(), "LPT1");
    }
}

TEST_F(Devices, RetryAfterTheUserPutsThingsRight) {
    // The route is accepted although C:\LATER does not exist yet. The missing folder shows when
    // something is printed, as a device that is not ready.
    ASSERT_EQ(dev_route("LPT3", "C:\\LATER\\OUT.PRN"), DOS_OK);
    hook({CRIT_RETRY});
    // Makes the missing folder while the hook is being asked, so the retry that follows finds it.
    // The single code checked below shows that the second attempt went through.
    hook_log.before_answer = [] { EXPECT_EQ(dos_mkdir("C:\\LATER"), DOS_OK); };
    unsigned n;
    EXPECT_EQ(print("LPT3", "late", &n), DOS_OK);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(hook_log.codes, std::vector<int>{CRIT_NOT_READY});
    EXPECT_EQ(drive.read("LATER/OUT.PRN"), "late");
}

TEST_F(Devices, APipeThatDiesIsNotReadyAndDoesNotEndUs) {
    // The command exits without reading its input. Writing to such a pipe raises SIGPIPE, which by
    // default would end the whole test program.
    ASSERT_EQ(dev_route("LPT2", "| exit 0"), DOS_OK);
    hook({CRIT_FAIL});
    std::string lots(1 << 20, 'x');  // more than a pipe holds: the write must meet the dead reader
    unsigned n;
    EXPECT_EQ(print("LPT2", lots, &n, true), DOSERR_NOT_READY);
    // How many bytes enter the pipe before its reader is gone depends on timing, so the count can
    // only be bounded.
    EXPECT_LT(n, lots.size());
    EXPECT_EQ(hook_log.codes, std::vector<int>{CRIT_NOT_READY});
}

// No fixture: the dying child must leave no temporary folder behind.
TEST(DeviceAbort, AbortEndsTheProgram) {
    // In this style the child starts the test program afresh and runs just this test, instead of
    // carrying on from a fork of the present process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, so the route and the hook set there need no clearing up
    // here. The test fails if the write returns and the block runs to its end.
    EXPECT_DEATH(
        {
            dev_route("LPT1", "/dev/full");
            dev_set_criterr([](int, bool, const char*) { return int(CRIT_ABORT); });
            int h;
            unsigned n;
            dos_open("LPT1", DOS_OPEN_WRITE, &h);
            dos_write(h, "abc", 3, &n);
        },
        "");
}

}  // namespace
