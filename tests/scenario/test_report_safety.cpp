// The report file's safety in whole runs of FORMENT under kwell: report
// names checked where they enter (the command line and the next command
// line) before anything opens, the report's mode kept through saves, what
// crashed saves left removed at the next start, and the report and its
// backup always whole on disk however often FORMENT is killed while it saves
// on leaving.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "tests/scenario/harness.h"
#include "tests/support/host_files.h"

namespace {

namespace fs = std::filesystem;

bool starts_with(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// A report file as the reader takes it whole: the form tag, the separator,
// the 625 values each ended by its NUL and nothing after, and a check byte
// that agrees with them.
::testing::AssertionResult whole_report(const std::string& f) {
    if (f.size() < 129 || f.compare(0, 5, std::string("704:\0", 5)) != 0 || f[128] != 0x1A)
        return ::testing::AssertionFailure() << "no report header (" << f.size() << " bytes)";
    int values = 0, sum = 0;
    for (size_t i = 129; i < f.size(); i++) {
        sum = (sum + (signed char)f[i] % 8) & 0xFF;
        if (f[i] == 0) values++;
    }
    if (values != 625 || f.back() != 0)
        return ::testing::AssertionFailure() << values << " values";
    if ((uint8_t)f[127] != sum % 255) return ::testing::AssertionFailure() << "check byte";
    return ::testing::AssertionSuccess();
}

TEST(ReportSafety, NamesThatCannotBeReportFilesAreRefusedBeforeAnythingOpens) {
    Install inst;
    const std::vector<std::string> before = names_in(inst.host("C:\\DATA"));
    struct Case {
        std::string name, message;
    } cases[] = {
        // 74 characters: such names once cut to the same path as their
        // review result, and leaving deleted the report.
        {std::string(70, 'A') + ".704",
         "Bad report name AAAAAAAAAAAAAAAAA...: not a DOS name (up to 8, a dot, up to 3)"},
        {"OAK ST.704", "Bad report name OAK ST.704: a blank is not allowed"},
        {"*.704", "Bad report name *.704: the character * is not allowed"},
        {"C:\\FORMS\\704.FRM", "Bad report name C:\\FORMS\\704.FRM: a drive or folder is not allowed"},
        {"..\\OAK.704", "Bad report name ..\\OAK.704: a drive or folder is not allowed"},
        {"PRN.704", "Bad report name PRN.704: a device name is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = inst.run({"FORMENT", c.name}, "Enter");
        EXPECT_EQ(r.exit_code, 1) << r.err;
        // The message, and nothing of the form before it.
        ASSERT_FALSE(r.screens.empty());
        for (const Screen& s : r.screens)
            for (int row = 0; row < 23; row++) EXPECT_EQ(s.row(row), "") << row;
        EXPECT_EQ(r.last_screen().row(23), c.message);
        EXPECT_EQ(r.last_screen().row(24), "Hit RETURN when ready");
        EXPECT_EQ(r.next_cmd, "");
        EXPECT_EQ(names_in(inst.host("C:\\DATA")), before);
    }
    // The same check for a name that comes through the next command line.
    RunResult r = inst.run({"AREATOOL", "--next", "FORMENT C:\\DATA\\SAMPLE.704"}, "Enter");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.last_screen_has("a drive or folder is not allowed"));
    EXPECT_EQ(names_in(inst.host("C:\\DATA")), before);
}

TEST(ReportSafety, ANameWithoutAnExtensionGetsTheReportExtension) {
    Install inst;
    RunResult r = inst.run({"FORMENT", "oakst"}, "\"F-9\" F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(inst.exists("C:\\DATA\\OAKST.704"));
    EXPECT_NE(inst.read("C:\\DATA\\OAKST.704").find("F-9"), std::string::npos);
    EXPECT_FALSE(inst.exists("C:\\DATA\\OAKST"));
}

TEST(ReportSafety, SavesKeepTheReportsModeAndNewReportsFollowTheUmask) {
    Install inst;
    mode_t was = umask(027);
    RunResult r = inst.run({"FORMENT", "NEW.704"}, "F3 \"Y\"");
    umask(was);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(mode_of(inst.host("C:\\DATA\\NEW.704")), 0640u);

    fs::permissions(inst.host("C:\\DATA\\NEW.704"), fs::perms(0600));
    r = inst.run({"FORMENT", "NEW.704"}, "F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(mode_of(inst.host("C:\\DATA\\NEW.704")), 0600u);
    EXPECT_EQ(mode_of(inst.host("C:\\DATA\\NEW.70K")), 0600u);  // the previous file
}

TEST(ReportSafety, WhatCrashedSavesLeftIsRemovedWhenTheReportIsOpened) {
    Install inst;
    inst.write("C:\\DATA\\TEST.704", inst.read("C:\\DATA\\SAMPLE.704"));
    const fs::path data = inst.host("C:\\DATA");
    for (const char* n : {".TEST.704~4Q0Z7A", ".TEST.70K~00AB12", ".OTHER.704~4Q0Z7A", "1A2B3C4D"})
        inst.write(std::string("C:\\DATA\\") + n, "left behind");
    RunResult r = inst.run({"FORMENT", "TEST.704"}, "F3 \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The report's own and its backup's are gone; nothing else is touched,
    // and the claim went with the program.
    EXPECT_EQ(names_in(data), (std::vector<std::string>{".OTHER.704~4Q0Z7A", "1A2B3C4D",
                                                        "SAMPLE.704", "TEST.704", "TEST.70K"}));
}

// Wait until a file whose name starts with `prefix` is made in the folder
// watched by `fd` (inotify): the moment a save has begun.  The claim's lock
// file has the same prefix and is made at start-up: it does not count.
bool wait_created(int fd, const std::string& prefix, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    alignas(inotify_event) char buf[4096];
    while (std::chrono::steady_clock::now() < end) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        ssize_t n = read(fd, buf, sizeof buf);
        for (ssize_t off = 0; off < n;) {
            auto* e = reinterpret_cast<inotify_event*>(buf + off);
            std::string name = e->len ? e->name : "";
            bool lock = name.size() >= 4 && name.compare(name.size() - 4, 4, "~LCK") == 0;
            if (starts_with(name, prefix) && !lock) return true;
            off += (ssize_t)sizeof(inotify_event) + e->len;
        }
    }
    return false;
}

TEST(ReportSafety, KilledWhileLeavingTheReportIsAlwaysWholeAndTheBackupToo) {
    Install inst;
    inst.write("C:\\DATA\\TEST.704", inst.read("C:\\DATA\\SAMPLE.704"));
    inst.write("C:\\DATA\\TEST.70K", inst.read("C:\\DATA\\SAMPLE.704"));
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, inst.host("C:\\DATA").c_str(), IN_CREATE), 0);

    // Each run types a little and leaves (saving with the backup); it is
    // killed at a random moment after its save has begun.
    std::random_device seed;
    std::mt19937 rng(seed());
    std::uniform_int_distribution<int> after_us(0, 4000);
    const int TRIALS = 30;
    int caught = 0;
    for (int trial = 0; trial < TRIALS; trial++) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::string keys = "\"" + std::to_string(trial) + "\" F3 \"Y\"";
        Running run = inst.start({"FORMENT", "TEST.704"}, keys);
        if (wait_created(watch, ".TEST.70", 30000)) {
            caught++;
            std::this_thread::sleep_for(std::chrono::microseconds(after_us(rng)));
        }
        kill(-run.pid, SIGKILL);  // kwell and FORMENT: kwell leads their group
        inst.wait(run, 10);
        ASSERT_TRUE(whole_report(inst.read("C:\\DATA\\TEST.704")));
        ASSERT_TRUE(whole_report(inst.read("C:\\DATA\\TEST.70K")));
    }
    close(watch);
    EXPECT_EQ(caught, TRIALS);
    // The next start clears what the kills left.
    RunResult r = inst.run({"FORMENT", "TEST.704"}, "Esc \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(names_in(inst.host("C:\\DATA")),
              (std::vector<std::string>{"SAMPLE.704", "TEST.704", "TEST.70K"}));
}

}  // namespace
