// The loader as a whole: the installation it lays out, the run loop that
// follows the command lines programs leave in the logon area, what happens
// to programs that are not installed, the refusal of a bad kwell.ini, and
// the removal of the area on every way out.  areatool stands in for the
// programs of the family.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "lib/block.h"
#include "platform/area.h"
#include "tests/scenario/harness.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file and folder below a folder, for "nothing was created" checks.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) names.insert(e.path().string());
    return names;
}

TEST(KwellInit, LaysOutACompleteInstallationOnce) {
    Install inst;
    EXPECT_TRUE(fs::is_regular_file(inst.ini()));
    for (const char* folder : {"FORMS", "DATA", "DEFAULT", "DOCS", "PICS", "ADDEND", "TEXT", "PAK",
                               "COMPS", "COPY", "ARCHIVE", "PRINTOUT"})
        EXPECT_TRUE(fs::is_directory(inst.dir() / "drive_c" / folder)) << folder;
    EXPECT_EQ(inst.read("C:\\FORMS\\704_MAP.FMI"),
              slurp(std::string(KW_SOURCE_DIR) + "/data/forms/704_MAP.FMI"));
    EXPECT_EQ((fs::status(inst.host("FORMS\\704_MAP.FMI")).permissions() & fs::perms::owner_exec),
              fs::perms::none);

    // A second --init changes nothing and says why.
    std::string ini = slurp(inst.ini()) + "; the user's own line\n";
    std::ofstream(inst.ini(), std::ios::trunc) << ini;
    inst.write("C:\\DATA\\MINE.704", "report");
    RunResult again = inst.run({"--init", inst.dir().string()});
    EXPECT_EQ(again.exit_code, 2);
    EXPECT_NE(again.err.find("already holds an installation"), std::string::npos) << again.err;
    EXPECT_EQ(slurp(inst.ini()), ini);
    EXPECT_EQ(inst.read("DATA\\MINE.704"), "report");
}

TEST(KwellRun, ProgramsFindTheFilledArea) {
    Install inst;
    RunResult r = inst.run({"AREATOOL", "--show"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "marker=AA family=171 ext=704 cwd=C:\\FORMS video= config=" +
                         inst.ini().string() + "\n");
    ASSERT_EQ(r.area.size(), (size_t)AREA_SIZE);
    EXPECT_EQ(r.marker, AREA_MARKER_VALID);
    EXPECT_EQ(r.family, FAMILY_CODE);
    EXPECT_STREQ((const char*)r.area.data() + AREA_BLOCK + BLK_MASPATH + PAIR_DIR, "\\FORMS\\");
    EXPECT_STREQ((const char*)r.area.data() + AREA_BLOCK + BLK_PRINT_PROG + PROG_NAME, "FORMPRT");

    inst.set_ini("dos", "video", "mono");
    r = inst.run({"AREATOOL", "--show"});
    EXPECT_NE(r.out.find(" video=mono "), std::string::npos) << r.out;
    EXPECT_TRUE(inst.runtime_entries().empty());
}

TEST(KwellRun, FollowsTheNextCommandLinesAndPassesTheLastExitCodeOn) {
    Install inst;
    // A relative log is written in the programs' current directory, C:\FORMS.
    RunResult r =
        inst.run({"AREATOOL", "--log", "LOG", "--next",
                  "areatool --log LOG --next \"C:\\FORMS\\AREATOOL --log LOG --exit 4\""});
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(
        inst.read("C:\\FORMS\\LOG"),
        "--log LOG --next areatool --log LOG --next \"C:\\FORMS\\AREATOOL --log LOG --exit 4\"\n"
        "--log LOG --next C:\\FORMS\\AREATOOL --log LOG --exit 4\n"
        "--log LOG --exit 4\n");
    EXPECT_EQ(r.next_cmd, "");  // taken and cleared
}

TEST(KwellRun, TheNextProgramStartsInTheDirectoryThePreviousOneLeft) {
    // As on DOS, where the current directory belongs to the machine: a
    // program that changes it leaves it changed for the program after it.
    Install inst;
    RunResult r = inst.run({"AREATOOL", "--cd", "C:\\DATA", "--next", "AREATOOL --show --log LOG"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(" cwd=C:\\DATA "), std::string::npos) << r.out;
    EXPECT_TRUE(inst.exists("C:\\DATA\\LOG"));
    EXPECT_FALSE(inst.exists("C:\\FORMS\\LOG"));
}

TEST(KwellRun, UsesTheStartCommandWithoutACommandLine) {
    Install inst;
    std::string log = (inst.scratch() / "log").string();
    inst.set_ini("start", "command", "AREATOOL --log " + log + " --exit 0");
    RunResult r = inst.run({});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(slurp(log), "--log " + log + " --exit 0\n");
}

TEST(KwellRun, AMissingProgramIsNamedAndTheCallerComesBack) {
    Install inst;
    std::string log = (inst.scratch() / "log").string();
    std::string ret = "AREATOOL --log " + log + " --exit 5";
    RunResult r = inst.run({"AREATOOL", "--next", "GRIDEX.EXE OAKST -A", "--ret", ret});
    EXPECT_EQ(r.exit_code, 5);
    EXPECT_EQ(r.err, "GRIDEX.EXE is not installed here\n");
    EXPECT_EQ(slurp(log), "--log " + log + " --exit 5\n");  // the return command ran once
    EXPECT_EQ(r.next_cmd, "");
    EXPECT_EQ(r.return_cmd, ret);

    // Without a return command line the session ends there, as a failure.
    r = inst.run({"AREATOOL", "--next", "C:\\FORMS\\GRIDEX.EXE OAKST"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "GRIDEX.EXE is not installed here\n");

    // A return command line that is itself missing does not go round and round.
    r = inst.run({"AREATOOL", "--next", "FEEDRO.EXE R.704 A", "--ret", "SCANNEL.EXE"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "FEEDRO.EXE is not installed here\nSCANNEL.EXE is not installed here\n");
}

TEST(KwellRun, AMissingFileSelectorEndsTheSessionQuietly) {
    Install inst;
    std::string log = (inst.scratch() / "log").string();
    for (const char* selector : {"PICKR.EXE", "onseta.exe"}) {
        RunResult r = inst.run({"AREATOOL", "--next", selector, "--ret", "AREATOOL --log " + log});
        EXPECT_EQ(r.exit_code, 0) << selector;
        EXPECT_EQ(r.err, "") << selector;
    }
    EXPECT_FALSE(fs::exists(log));
}

TEST(KwellRun, ACommandLineThatNamesNothingRunnableNeverReachesAShell) {
    Install inst;
    fs::path forms = inst.host("C:\\FORMS");
    struct Case {
        const char* next;
        const char* named;
    } cases[] = {
        {"echo hi; touch x", "echo"},
        {"touch x", "touch"},
        {"sh -c \"touch x\"", "sh"},
        {"/bin/touch x", "touch"},
        {"..\\..\\..\\..\\..\\..\\bin\\touch x", "touch"},
        {"$(touch x)", "$(touch"},
        {"`touch x`", "`touch"},
        {"x|touch x", "x|touch"},
    };
    std::set<std::string> before = tree(inst.dir());
    for (const Case& c : cases) {
        RunResult r = inst.run({"AREATOOL", "--next", c.next});
        EXPECT_EQ(r.exit_code, 1) << c.next;
        EXPECT_EQ(r.err, std::string(c.named) + " is not installed here\n") << c.next;
        EXPECT_EQ(tree(inst.dir()), before) << c.next;
    }
}

TEST(KwellConfig, AMistakeStopsEverythingBeforeItStarts) {
    struct Case {
        const char *section, *key, *value;
        const char* named;  // "[section] key" of the message
    } cases[] = {
        {"block", "autosave", "300", "[block] autosave"},
        {"block", "backups", "1", "[block] backups"},
        {"colors", "0", "0x1F", "[colors] 0"},
        {"zero_text", "shown2", "NOTHING!", "[zero_text] shown2"},
        {"abbreviations", "7", "Seven", "[abbreviations] 7"},
        {"paths", "datpath", "0:\\MY DATA\\", "[paths] datpath"},
        {"drives", "C", "no_such_folder", "[drives] C"},
        {"dos", "video", "cga", "[dos] video"},
        {"programs", "GRIDEX.EXE", "", "[programs] GRIDEX.EXE"},
    };
    for (const Case& c : cases) {
        Install inst;
        std::string log = (inst.scratch() / "log").string();
        inst.set_ini(c.section, c.key, c.value);
        RunResult r = inst.run({"AREATOOL", "--log", log});
        EXPECT_EQ(r.exit_code, 2) << c.named;
        // "kwell: FILE:LINE: [section] key: why"
        std::string prefix = "kwell: " + inst.ini().string() + ":";
        EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
        size_t line_end = r.err.find(':', prefix.size());
        ASSERT_NE(line_end, std::string::npos) << r.err;
        EXPECT_GT(std::stoi(r.err.substr(prefix.size(), line_end - prefix.size())), 0) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(log)) << c.named;  // nothing started
        EXPECT_TRUE(r.area.empty()) << c.named;    // no area was made
        EXPECT_TRUE(inst.runtime_entries().empty()) << c.named;
    }
}

TEST(KwellConfig, FoundThroughTheOptionTheEnvironmentOrTheCurrentFolder) {
    Install inst;
    fs::rename(inst.ini(), inst.dir() / "other.ini");
    RunResult r = inst.run({"AREATOOL", "--show"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err.rfind("kwell: " + inst.ini().string() + ": no such file", 0), 0u) << r.err;

    r = inst.run({"--config", "other.ini", "AREATOOL", "--show"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("config=" + (inst.dir() / "other.ini").string()), std::string::npos)
        << r.out;

    RunOptions env;
    env.env.push_back("KWELL_CONFIG=" + (inst.dir() / "other.ini").string());
    r = inst.run({"AREATOOL", "--show"}, "", env);
    EXPECT_EQ(r.exit_code, 0) << r.err;

    r = inst.run({"--bogus"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("unknown option --bogus"), std::string::npos);
    r = inst.run({"--config", "other.ini", "AREATOOL", "--log", std::string(120, 'x')});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("longer than 124"), std::string::npos) << r.err;
}

// kwell reads kwell.ini once; the programs take the settings it checked
// from beside the logon area.  A program whose file was spoiled after the
// session began still finds its drives and devices; the next session
// refuses the file.
TEST(KwellConfig, ReadOnceForTheWholeSession) {
    Install inst;
    RunResult r = inst.run({"AREATOOL", "--log", inst.ini().string(), "--cd", "C:\\DATA",
                            "--next", "AREATOOL --show"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(" cwd=C:\\DATA "), std::string::npos) << r.out;
    r = inst.run({"AREATOOL", "--show"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("expected \"key = value\""), std::string::npos) << r.err;
}

// A program started with the configuration and an area file, but not the
// settings the loader puts after it, refuses as without kwell.
TEST(KwellConfig, AProgramWithoutTheSettingsRefuses) {
    Install inst;
    std::string area(AREA_SIZE, '\0');
    area[AREA_MARKER] = (char)AREA_MARKER_VALID;
    area[AREA_FAMILY] = (char)FAMILY_CODE;
    fs::path file = inst.scratch() / "AREA";
    std::ofstream(file, std::ios::binary) << area;
    RunOptions opt;
    opt.program = kw_binary("forment");
    opt.env = {"KWELL_AREA=" + file.string(), "KWELL_CONFIG=" + inst.ini().string()};
    RunResult r = inst.run({"TEST.704"}, "Enter", opt);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    ASSERT_FALSE(r.screens.empty());
    EXPECT_EQ(r.screens.front().row(23), "MUST RUN WITH KWELL");
}

TEST(KwellHarness, ReadsTheScreensAProgramShowed) {
    Install inst;
    // No keys: FORMENT shows its first page, finds the script empty and ends.
    RunResult r = inst.run({"FORMENT", "SAMPLE.704"});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("key script exhausted"), std::string::npos) << r.err;
    ASSERT_EQ(r.screens.size(), 1u);
    const Screen& s = r.last_screen();
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.program, "forment");
    EXPECT_EQ(s.rows.size(), 25u);
    EXPECT_GE(s.cursor_row, 0);
    EXPECT_NE(s.row(0).find("SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)"),
              std::string::npos);
    EXPECT_TRUE(r.screen_has("SECOND MORTGAGE"));
    EXPECT_EQ(r.marker, AREA_MARKER_VALID);
}

TEST(KwellSignals, TheAreaIsRemovedWhenKwellIsTerminated) {
    for (int sig : {SIGTERM, SIGHUP}) {
        Install inst;
        std::string log = (inst.scratch() / "log").string();
        Running k = inst.start({"AREATOOL", "--log", log, "--sleep", "30"});
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(log) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(log)) << "areatool never started";
        EXPECT_EQ(inst.runtime_entries().size(), 1u);
        kill(k.pid, sig);
        RunResult r = inst.wait(k, 20);
        EXPECT_FALSE(r.timed_out) << sig;  // the program was ended too
        EXPECT_EQ(r.term_signal, sig);
        EXPECT_TRUE(inst.runtime_entries().empty()) << sig;
        EXPECT_EQ(r.area.size(), (size_t)AREA_SIZE)
            << sig;  // the dump is written on this way out too
    }
}

}  // namespace
