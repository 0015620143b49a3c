// FORMENT ended from outside while the user types: the terminal closed
// (SIGHUP to the whole job), a kill or a shutdown (SIGTERM), the loader
// killed outright.  The report is saved with the text being typed, the
// program ends, and no area folder outlives the session.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/scenario/harness.h"

namespace fs = std::filesystem;

namespace {

const char* const REPORT = "C:\\DATA\\TEST.704";
const char* const TYPED = "F-2024-17";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Wait until FORMENT is waiting with the typed text on screen (the screen
// log has it), and return its process number.
pid_t forment_waiting(const Running& k) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (slurp(k.log_file).find(TYPED) != std::string::npos) {
            std::string task = "/proc/" + std::to_string(k.pid) + "/task/" +
                               std::to_string(k.pid) + "/children";
            std::istringstream children(slurp(task));
            long pid = 0;
            if (children >> pid) return (pid_t)pid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

bool ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return true;
    size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// A new report; the user types into its first field and stops there.
const std::string KEYS = std::string("\"") + TYPED + "\" Wait";

TEST(Signals, ATerminationRequestSavesTheTypedTextAndEnds) {
    const struct {
        const char* what;
        int sig;
        bool whole_job;   // to kwell and FORMENT, as a closed terminal does
        int kwell_signal, kwell_code;
    } cases[] = {
        {"terminal closed", SIGHUP, true, SIGHUP, -1},
        {"FORMENT killed", SIGTERM, false, 0, 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        Install inst;
        Running k = inst.start({"FORMENT", "TEST.704"}, KEYS);
        pid_t forment = forment_waiting(k);
        ASSERT_GT(forment, 0) << c.what;
        kill(c.whole_job ? -k.pid : forment, c.sig);
        RunResult r = inst.wait(k, 30);
        ASSERT_FALSE(r.timed_out) << c.what;
        EXPECT_EQ(r.term_signal, c.kwell_signal) << c.what;
        EXPECT_EQ(r.exit_code, c.kwell_code) << c.what;
        EXPECT_NE(inst.read(REPORT).find(TYPED), std::string::npos) << c.what;
        EXPECT_TRUE(inst.runtime_entries().empty()) << c.what;
        // The screen it left: the text was still in its field.
        EXPECT_NE(r.last_screen().text.find(TYPED), std::string::npos) << c.what;
    }
}

TEST(Signals, WithTheLoaderKilledTheProgramSavesAndEnds) {
    Install inst;
    Running k = inst.start({"FORMENT", "TEST.704"}, KEYS);
    pid_t forment = forment_waiting(k);
    ASSERT_GT(forment, 0);
    kill(k.pid, SIGKILL);
    RunResult r = inst.wait(k, 30);
    EXPECT_EQ(r.term_signal, SIGKILL);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended(forment) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ended(forment)) kill(forment, SIGKILL);
    ASSERT_TRUE(ended(forment)) << "FORMENT lived on without its loader";
    EXPECT_NE(inst.read(REPORT).find(TYPED), std::string::npos);

    // The killed loader could not remove its folder; the next one does.
    EXPECT_EQ(inst.runtime_entries().size(), 1u);
    RunResult next = inst.run({"AREATOOL"});
    EXPECT_EQ(next.exit_code, 0) << next.err;
    EXPECT_TRUE(inst.runtime_entries().empty());
}

}  // namespace
