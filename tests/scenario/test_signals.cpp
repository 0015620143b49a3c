// Programs ended from outside: the terminal closed (SIGHUP to the whole
// job), a kill or a shutdown (SIGTERM), a quit (SIGQUIT), the loader
// killed outright; while the user types in a field, writes in the addendum
// window, looks at the documents list or the report desk's list, and while
// a print waits for its printer.  A termination request saves the work
// (the text being typed included), a quit leaves every file as it was;
// nothing is left half written or behind, and no area folder outlives the
// session.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/scenario/harness.h"

namespace fs = std::filesystem;

namespace {

const char* const REPORT = "C:\\DATA\\TEST.704";
const char* const TYPED = "F-2024-17";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A quit dumps no core in these tests.
[[maybe_unused]] const bool no_core_dumps = [] {
    struct rlimit none = {0, 0};
    return setrlimit(RLIMIT_CORE, &none) == 0;
}();

// kwell's child, the program it runs; -1 when none runs.
pid_t program_of(const Running& k) {
    std::istringstream children(slurp("/proc/" + std::to_string(k.pid) + "/task/" +
                                      std::to_string(k.pid) + "/children"));
    long pid = 0;
    return children >> pid ? (pid_t)pid : -1;
}

// Wait until the screen log shows the text, and return the program then.
pid_t program_at(const Running& k, const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (slurp(k.log_file).find(text) != std::string::npos) {
            pid_t pid = program_of(k);
            if (pid > 0) return pid;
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

// Every file of the installation's drive but the printer output, by its
// path under drive_c, with its bytes.
using Files = std::map<std::string, std::string>;
Files drive_files(const Install& inst) {
    Files files;
    const fs::path drive = inst.dir() / "drive_c";
    for (const auto& e : fs::recursive_directory_iterator(drive)) {
        std::string rel = fs::relative(e.path(), drive).string();
        if (e.is_regular_file() && rel.rfind("PRINTOUT", 0) != 0) files[rel] = slurp(e.path());
    }
    return files;
}

// The files that differ between two sets, for a failure's message.
std::string differences(const Files& a, const Files& b) {
    std::string out;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) out += " " + name;
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) out += " " + name;
    return out;
}

// Where the program is when the signal comes: the run, the text its screen
// shows once it is there, and what a saving end writes: each file (under
// drive_c) with a text it must hold.  Every other file must be as it was.
// A rewritten report must hold its last values too: then it is whole.
struct Saved {
    const char* file;
    const char* text;
};
struct Moment {
    const char* what;
    Desk desk;
    std::vector<std::string> args;
    std::string keys;
    const char* ready;
    std::vector<Saved> saved;
};

// From the sample report's first field to the neighborhood comment, B-2-13.
const std::string TO_COMMENT = "F10 \"B\" PgDn \"N\" Enter Enter Enter ";
const Saved SAMPLE_WHOLE = {"DATA/SAMPLE.704", "Public water and sewer"};

const Moment MOMENTS[] = {
    {"typing in a field", Desk::absent, {"FORMENT", "TEST.704"}, KEYS, TYPED,
     {{"DATA/TEST.704", TYPED}}},
    {"writing in the addendum window", Desk::absent, {"FORMENT", "SAMPLE.704"},
     "F1 Alt-A \"b\" Enter \" Quiet.\" Wait", "marketability. Quiet.",
     {{"ADDEND/SAMPLE.70A", "on marketability. Quiet."}, SAMPLE_WHOLE}},
    // The sample's comment goes on in the addendum, which the new text
    // replaces.
    {"in the documents list", Desk::absent, {"FORMENT", "SAMPLE.704"},
     TO_COMMENT + "Ctrl-Y \"Quiet street.\" F6 Enter Wait", "VIEW DOCUMENTS (B-2-13)",
     {{"DATA/SAMPLE.704", "Quiet street."}, SAMPLE_WHOLE,
      {"ADDEND/SAMPLE.70A", "Values in the subdivision have risen"}}},
    {"in the report desk's list", Desk::installed, {}, "Down Wait", "**** REPORTS ****", {}},
    // The stop key pressed during the print: it waits for the answer.
    {"printing", Desk::absent, {"FORMPRT", "SAMPLE.704"}, "\"1\" \"P\" Wait",
     "Do you want to stop. Y/N", {}},
};

const struct Request {
    const char* what;
    int sig;
    bool whole_job;   // to kwell and the program, as a closed terminal does
    bool saves;       // the program saves the work before it ends
} REQUESTS[] = {
    {"the terminal closed (SIGHUP)", SIGHUP, true, true},
    {"a kill (SIGTERM)", SIGTERM, false, true},
    {"a quit (SIGQUIT)", SIGQUIT, false, false},
};

// The request, `us` microseconds after the program started by `k` runs
// (none when kwell ended first); then the end of the session.
RunResult request_after(const Install& inst, const Running& k, const Request& q, int us) {
    pid_t program = -1;
    for (int i = 0; i < 20000 && (program = program_of(k)) < 0 && !ended(k.pid); i++)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::this_thread::sleep_for(std::chrono::microseconds(us));
    if (program > 0) kill(q.whole_job ? -k.pid : program, q.sig);
    return inst.wait(k, 30);
}

// What a run ended by a request may leave beside the files it had: the
// claims' companions, and after a quit the print data file (SAMPLE.70S).
bool may_stay(const std::string& name, const Request& q) {
    return name.ends_with("~LCK") ||
           (!q.saves && (name == "DATA/SAMPLE.70S" || name.starts_with("DATA/.SAMPLE.70S~")));
}

TEST(Signals, EachRequestAtEachMomentSavesTheWorkOrKeepsTheFiles) {
    for (const Moment& m : MOMENTS) {
        for (const Request& q : REQUESTS) {
            const std::string what = std::string(q.what) + " " + m.what;
            Install inst(m.desk);
            inst.drop_pdf_printers();  // the print goes to the printer file
            const Files before = drive_files(inst);
            Running k = inst.start(m.args, m.keys);
            pid_t program = program_at(k, m.ready);
            ASSERT_GT(program, 0) << what;
            kill(q.whole_job ? -k.pid : program, q.sig);
            RunResult r = inst.wait(k, 30);
            ASSERT_FALSE(r.timed_out) << what;
            if (q.whole_job)
                EXPECT_EQ(r.term_signal, q.sig) << what;
            else
                EXPECT_EQ(r.exit_code, 128 + q.sig) << what;
            EXPECT_TRUE(inst.runtime_entries().empty()) << what;
            EXPECT_TRUE(r.last_screen_has(m.ready)) << what;
            Files after = drive_files(inst), kept = before;
            for (const Saved& f : q.saves ? m.saved : std::vector<Saved>{})
                EXPECT_NE(after[f.file].find(f.text), std::string::npos) << what << ": " << f.file;
            for (const Saved& f : q.saves ? m.saved : std::vector<Saved>{}) {
                after.erase(f.file);
                kept.erase(f.file);
            }
            // The claims' companion files may stay (see dosclaim.cpp), and
            // a quit, which cleans nothing up, may leave the print data file
            // that the next print replaces.
            std::erase_if(after, [&](const auto& f) { return may_stay(f.first, q); });
            EXPECT_EQ(differences(kept, after), "") << what << ": files changed or left behind";
        }
    }
}

// The same requests at random moments of a run that writes in the
// addendum and leaves (which saves): whenever the request comes, the report
// and the addendum are whole, the old or the new, and the session ends.  A
// quit can cut a save short: what that left is cleared by the next start.
TEST(Signals, ARequestAtARandomMomentLeavesTheFilesWhole) {
    const unsigned first = std::random_device{}();
    std::mt19937 rng(first);
    std::uniform_int_distribution<int> after_us(0, 6000);  // a run takes a few ms
    const std::string keys = "F1 Alt-A \"b\" Enter \" Quiet.\" F3 Esc F3";
    const Saved whole[] = {SAMPLE_WHOLE, {"ADDEND/SAMPLE.70A", "Values in the subdivision have risen"}};
    for (const Request& q : REQUESTS) {
        Install inst;
        const Files before = drive_files(inst);
        int ended_by_request = 0;
        for (int trial = 0; trial < 10; trial++) {
            const std::string what = std::string(q.what) + ", seed " + std::to_string(first) +
                                     ", trial " + std::to_string(trial);
            Running k = inst.start({"FORMENT", "SAMPLE.704"}, keys);
            RunResult r = request_after(inst, k, q, after_us(rng));
            ASSERT_FALSE(r.timed_out) << what;
            ended_by_request += r.exit_code != 0;
            EXPECT_TRUE(inst.runtime_entries().empty()) << what;
            Files after = drive_files(inst);
            for (const Saved& f : whole)
                EXPECT_NE(after[f.file].find(f.text), std::string::npos) << what << ": " << f.file;
            if (q.saves) {
                // Nothing but the two files (and the report's backup) changed.
                Files kept = before;
                for (const char* f : {"DATA/SAMPLE.704", "ADDEND/SAMPLE.70A", "DATA/SAMPLE.70K"}) {
                    after.erase(f);
                    kept.erase(f);
                }
                std::erase_if(after, [](const auto& f) { return f.first.ends_with("~LCK"); });
                EXPECT_EQ(differences(kept, after), "") << what;
            }
        }
        EXPECT_GT(ended_by_request, 0) << q.what << ": no request came during a run";
        RunResult next = inst.run({"FORMENT", "SAMPLE.704"}, "Esc \"Y\"");
        EXPECT_EQ(next.exit_code, 0) << q.what << ": " << next.err;
        for (const auto& [name, bytes] : drive_files(inst))
            EXPECT_TRUE(before.count(name) || name == "DATA/SAMPLE.70K" || name.ends_with("~LCK"))
                << q.what << ": " << name << " left behind";
    }
}

// The requests at random moments of an unattended print on the PDF
// printer: no file but the printer's output changes, and every PDF file
// there is whole; a termination request leaves no temporary file there.
TEST(Signals, ARequestAtARandomMomentOfAPrintLeavesOnlyWholeFiles) {
    const unsigned first = std::random_device{}();
    std::mt19937 rng(first);
    std::uniform_int_distribution<int> after_us(0, 10000);  // a print takes about 10 ms
    // Item A, one copy, on printer 1 (the PDF printer), without a question.
    const std::string item_a =
        "C~A1~0101NF1F01TF0000FFFF~1~130~F000100~FF~01" + std::string(26, '@') + "~4";
    for (const Request& q : REQUESTS) {
        Install inst;
        const Files before = drive_files(inst);
        const fs::path printout = inst.host("C:\\PRINTOUT");
        int ended_by_request = 0;
        for (int trial = 0; trial < 10; trial++) {
            const std::string what = std::string(q.what) + ", seed " + std::to_string(first) +
                                     ", trial " + std::to_string(trial);
            Running k = inst.start({"FORMPRT", "SAMPLE.704", item_a});
            RunResult r = request_after(inst, k, q, after_us(rng));
            ASSERT_FALSE(r.timed_out) << what;
            ended_by_request += r.exit_code != 0;
            EXPECT_TRUE(inst.runtime_entries().empty()) << what;
            Files after = drive_files(inst);
            std::erase_if(after, [&](const auto& f) { return may_stay(f.first, q); });
            EXPECT_EQ(differences(before, after), "") << what;
            for (const auto& e : fs::directory_iterator(printout)) {
                const std::string name = e.path().filename(), pdf = slurp(e.path());
                if (name[0] == '.') {
                    EXPECT_FALSE(q.saves) << what << ": " << name << " left behind";
                    continue;
                }
                EXPECT_TRUE(pdf.starts_with("%PDF-") && pdf.find("%%EOF", pdf.size() - 8) != std::string::npos)
                    << what << ": " << name << " is not whole";
            }
        }
        EXPECT_GT(ended_by_request, 0) << q.what << ": no request came during a print";
        // What a quit left of the print data file is gone after the next print.
        RunResult done = inst.run({"FORMPRT", "SAMPLE.704", item_a});
        ASSERT_EQ(done.exit_code, 0) << done.err;
        Files last = drive_files(inst);
        std::erase_if(last, [](const auto& f) { return f.first.ends_with("~LCK"); });
        EXPECT_EQ(differences(before, last), "") << q.what << ": left behind after the next print";
    }
}

// What a print data file's save cut short left goes at the next print.
TEST(Signals, WhatACutShortPrintDataSaveLeftIsClearedByTheNextPrint) {
    Install inst;
    inst.drop_pdf_printers();
    const Files before = drive_files(inst);
    std::ofstream(inst.dir() / "drive_c" / "DATA/.SAMPLE.70S~Q1W2E3") << "half a save";
    RunResult r = inst.run({"FORMPRT", "SAMPLE.704",
                            "C~A1~0101NF1F01TF0000FFFF~1~130~F000100~FF~01" + std::string(26, '@') + "~4"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    Files after = drive_files(inst);
    std::erase_if(after, [](const auto& f) { return f.first.ends_with("~LCK"); });
    EXPECT_EQ(differences(before, after), "");
}

// What saves cut short by a quit (or a crash) left beside the report, its
// backup and its addendum file goes when the report is next opened.
TEST(Signals, WhatACutShortSaveLeftIsClearedWhenTheReportIsOpened) {
    Install inst;
    const Files before = drive_files(inst);
    const char* const left[] = {"DATA/.SAMPLE.704~Q1W2E3", "DATA/.SAMPLE.70K~Q1W2E3",
                                "ADDEND/.SAMPLE.70A~Q1W2E3"};
    for (const char* f : left) std::ofstream(inst.dir() / "drive_c" / f) << "half a save";
    RunResult r = inst.run({"FORMENT", "SAMPLE.704"}, "Esc \"Y\"");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    Files after = drive_files(inst);
    std::erase_if(after, [](const auto& f) { return f.first.ends_with("~LCK"); });
    EXPECT_EQ(differences(before, after), "");
}

TEST(Signals, WithTheLoaderKilledTheProgramSavesAndEnds) {
    Install inst;
    Running k = inst.start({"FORMENT", "TEST.704"}, KEYS);
    pid_t forment = program_at(k, TYPED);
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
