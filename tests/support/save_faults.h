// Every way the programs save a file, proved against a failing disk and
// against being killed.  A test describes each save path as one row of a
// table (SavePath: what is on disk, the save as the user starts it, what
// the screen says when it fails) and hands the rows to two drivers:
//
//   check_faults    every step of the file layer (create, write, sync,
//                   close, link, rename, folder commit, delete) fails in
//                   turn, once with a full disk (ENOSPC) and once with an
//                   I/O error (EIO).  Afterwards every file on the disk is
//                   its old or its new version byte for byte, no other file
//                   is left (a copy, a backup to be), and unless everything
//                   is new the screen told the user; with `retry` keys the
//                   save done again after the failure then saves everything.
//                   A save whose caller hears of the failure says so to it
//                   (`said_done`); one that passes through whole versions on
//                   its way (`midway`: marks written in place, one by one)
//                   may stop at any of them.
//   check_crashes   a child process saves again and again (old and new
//                   version in turn), or once per trial from the old files,
//                   and is killed with SIGKILL at a random moment; every
//                   file is then one of the versions the saves write,
//                   whole, read back byte for byte.
//
// Each program has its table in its unit tests (tests/unit/forment,
// formprt, picker: test_save_faults.cpp), run whole by check_fault_table and
// check_crash_table; `make fuzz` runs the kills CRASH_TRIALS times each.  A
// new save path is a new row there: its files laid out in the fixture's
// lay_out, `ready` and `save`, the texts that tell of a failure, and where
// needed what the files must agree on.  The unit test programs link the file
// layer's fault seam (tests/support/fault_seam.cpp) in place of the inert one.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lib/keyboard.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/fault_seam.h"

namespace save_faults {
// Every regular file under the disk's folders (hidden ones too), by "root
// index:relative path", with its bytes.
using Snapshot = std::map<std::string, std::string>;
}  // namespace save_faults

struct SavePath {
    std::string name = {};
    // Puts the program's state in memory for a save of version `v` (0 the
    // old, 1 the new); keys the save needs first (a name asked for) are fed
    // here.  Called before every save.
    std::function<void(int v)> ready = {};
    // The save as the user starts it.  Waits for keys are answered by the
    // driver (`answer`, then `retry`).
    std::function<void()> save = {};
    // Texts on the screen that tell the user a save failed: one of them.
    std::vector<std::string> told = {};
    // Keys given at every wait after a failure: give up.
    std::string answer = "\"A\"";
    // Keys that try again ("" when the path offers no retry).
    std::string retry = {};
    // Waits that take other keys than `answer` (a box that only Enter
    // closes): the text their screen shows, and the keys.
    std::vector<std::pair<std::string, std::string>> answers_for = {};
    // Files (as the snapshot names them) that may stay old without a word:
    // a backup that could not be refreshed leaves the old one.
    std::set<std::string> may_stay_old = {};
    // Crash tests: the child saves old and new in turn for as long as it
    // lives (a save that can be done again); else it saves once, from the
    // old files laid out afresh for each trial (a move, a copy, an append).
    bool repeats = true;
    // After a kill, what the next program does first (claiming the report
    // clears the copies a crash left); then nothing else may be left.
    std::function<void()> recover = {};
    // What the files must agree on after a failure, or (`killed`) after a
    // kill (a report queued has its queue settings; a file moved is in one
    // of its places): "" when they do, else what is wrong.
    std::function<std::string(const save_faults::Snapshot&, bool killed)> agree = {};
    // Where the save's caller is told of a failure rather than the screen
    // (the report is then not printed; a photo page's variable says FALSE):
    // whether the save just run said it was done.  A save that left a file
    // old must have said no, or told on the screen.
    std::function<bool()> said_done = {};
    // Versions a save passes through on its way that are whole too, from
    // the disk before it (a queue marked line by line in place, before its
    // marks are cleared): after a failure or a kill a file may be one of
    // them.
    std::function<std::vector<save_faults::Snapshot>(const save_faults::Snapshot& old)> midway = {};
};

namespace save_faults {

namespace fs = std::filesystem;

inline std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline Snapshot snapshot(const std::vector<fs::path>& roots) {
    Snapshot s;
    for (size_t r = 0; r < roots.size(); r++)
        for (const auto& e : fs::recursive_directory_iterator(roots[r]))
            if (fs::is_regular_file(e.symlink_status()))
                s[std::to_string(r) + ":" + fs::relative(e.path(), roots[r]).string()] =
                    read_all(e.path());
    return s;
}

inline fs::path host_of(const std::vector<fs::path>& roots, const std::string& key) {
    size_t colon = key.find(':');
    return roots[std::stoul(key.substr(0, colon))] / key.substr(colon + 1);
}

// Put the disk back as `s` has it.
inline void restore(const std::vector<fs::path>& roots, const Snapshot& s) {
    Snapshot now = snapshot(roots);
    for (const auto& [key, bytes] : now)
        if (!s.count(key)) fs::remove(host_of(roots, key));
    for (const auto& [key, bytes] : s) {
        auto it = now.find(key);
        if (it != now.end() && it->second == bytes) continue;
        fs::create_directories(host_of(roots, key).parent_path());
        std::ofstream(host_of(roots, key), std::ios::binary | std::ios::trunc) << bytes;
    }
}

// The versions a file may have: its bytes in each snapshot, nullopt where
// it is missing.
using Versions = std::map<std::string, std::set<std::optional<std::string>>>;

inline Versions versions_of(const std::vector<Snapshot>& states) {
    std::set<std::string> keys;
    for (const Snapshot& s : states)
        for (const auto& kv : s) keys.insert(kv.first);
    Versions v;
    for (const std::string& k : keys)
        for (const Snapshot& s : states) {
            auto it = s.find(k);
            v[k].insert(it == s.end() ? std::nullopt : std::optional<std::string>(it->second));
        }
    return v;
}

// Every file of `now` is one of its versions, and every file known to the
// versions is there unless one version lacks it; names the versions do not
// know are leftovers.
inline ::testing::AssertionResult whole(const Snapshot& now, const Versions& v,
                                        std::vector<std::string>* leftovers = nullptr) {
    std::string wrong;
    for (const auto& [key, allowed] : v) {
        auto it = now.find(key);
        std::optional<std::string> got =
            it == now.end() ? std::nullopt : std::optional<std::string>(it->second);
        if (!allowed.count(got))
            wrong += " " + key +
                     (got ? " is neither version (" + std::to_string(got->size()) + " bytes)"
                          : " is missing");
    }
    for (const auto& kv : now)
        if (!v.count(kv.first)) {
            if (leftovers)
                leftovers->push_back(kv.first);
            else
                wrong += " " + kv.first + " was left behind";
        }
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

// Whether `now` holds the new version of every file but those allowed to
// stay old.
inline bool all_new(const Snapshot& now, const Snapshot& fresh,
                    const std::set<std::string>& may_stay_old) {
    std::set<std::string> keys;
    for (const auto& kv : now) keys.insert(kv.first);
    for (const auto& kv : fresh) keys.insert(kv.first);
    for (const std::string& k : keys) {
        if (may_stay_old.count(k)) continue;
        auto a = now.find(k), b = fresh.find(k);
        if ((a == now.end()) != (b == fresh.end())) return false;
        if (a != now.end() && a->second != b->second) return false;
    }
    return true;
}

// --- running a save, answering what it asks ----------------------------------
struct Waits {
    std::string answer;  // keys fed at each wait
    const std::vector<std::pair<std::string, std::string>>* answers_for = nullptr;
    std::string screens;  // the screen at each wait, and at the end
    int count = 0;
};
inline Waits waits;
constexpr int MAX_WAITS = 12;
struct SaveStuck {};

inline void answer_wait(const char*) {
    std::string screen = vid_text_screen();
    waits.screens += screen;
    if (++waits.count > MAX_WAITS) throw SaveStuck{};
    if (waits.answers_for)
        for (const auto& [text, keys] : *waits.answers_for)
            if (screen.find(text) != std::string::npos) return kbd_feed_script(keys);
    kbd_feed_script(waits.answer);
}

// Run the save of version `v`; the screens it showed.
inline std::string run_save(const SavePath& row, int v, const std::string& answer) {
    kbd_clear();
    clearkeys();
    kbd_set_stop_handler(answer_wait);
    waits = Waits{answer, &row.answers_for, "", 0};
    row.ready(v);
    try {
        row.save();
    } catch (const SaveStuck&) {
        ADD_FAILURE() << row.name << ": the save kept asking (" << MAX_WAITS << " waits)";
    }
    waits.screens += vid_text_screen();
    kbd_clear();
    clearkeys();
    return waits.screens;
}

inline bool tells(const std::string& screens, const std::vector<std::string>& told) {
    for (const std::string& t : told)
        if (screens.find(t) != std::string::npos) return true;
    return false;
}

// The old and new files, and what the row passes through between them.
inline std::vector<Snapshot> with_midway(const SavePath& row, std::vector<Snapshot> states) {
    if (row.midway)
        for (Snapshot& s : row.midway(states.front())) states.push_back(std::move(s));
    return states;
}

inline bool said_failed(const SavePath& row) { return row.said_done && !row.said_done(); }

inline std::string disagreement(const SavePath& row, const Snapshot& now, bool killed = false) {
    return row.agree ? row.agree(now, killed) : "";
}

inline const char* step_name(DosStep s) {
    switch (s) {
        case DosStep::create:
            return "create";
        case DosStep::write:
            return "write";
        case DosStep::sync:
            return "sync";
        case DosStep::close:
            return "close";
        case DosStep::link:
            return "link";
        case DosStep::rename:
            return "rename";
        case DosStep::dirsync:
            return "folder commit";
        case DosStep::remove:
            return "delete";
    }
    return "?";
}

}  // namespace save_faults

// The old files must be on disk and the program's state ready for a save
// of the new version.  Returns the number of failures injected.
inline int check_faults(const std::vector<std::filesystem::path>& roots, const SavePath& row) {
    using namespace save_faults;
    SCOPED_TRACE(row.name);
    const Snapshot old = snapshot(roots);
    fault_plan.reset();
    std::string shown = run_save(row, 1, row.answer);
    const std::vector<DosStep> steps = fault_plan.trace;
    const Snapshot fresh = snapshot(roots);
    EXPECT_NE(fresh, old) << "the save changed nothing";
    EXPECT_FALSE(tells(shown, row.told)) << "a save that did not fail told of a failure";
    EXPECT_FALSE(said_failed(row)) << "a save that did not fail said it failed";
    EXPECT_EQ(disagreement(row, old), "") << "before the save";
    EXPECT_EQ(disagreement(row, fresh), "") << "after the save";
    EXPECT_FALSE(steps.empty()) << "the save asked the file layer for no step";
    const Versions either = versions_of(with_midway(row, {old, fresh}));

    int cases = 0;
    for (int err : {ENOSPC, EIO}) {
        for (size_t i = 0; i < steps.size(); i++) {
            SCOPED_TRACE("step " + std::to_string(i) + " (" + step_name(steps[i]) +
                         ") fails with " + (err == ENOSPC ? "ENOSPC" : "EIO"));
            for (bool again : {false, true}) {
                if (again && row.retry.empty()) continue;
                SCOPED_TRACE(again ? "tried again" : "given up");
                restore(roots, old);
                fault_plan.fail_call((int)i, err);
                shown = run_save(row, 1, again ? row.retry : row.answer);
                fault_plan.reset();
                bool said = said_failed(row);
                cases++;
                Snapshot now = snapshot(roots);
                EXPECT_TRUE(whole(now, either));
                EXPECT_EQ(disagreement(row, now), "");
                if (again) {
                    EXPECT_TRUE(all_new(now, fresh, row.may_stay_old)) << "the retry did not save";
                } else if (!all_new(now, fresh, row.may_stay_old)) {
                    EXPECT_TRUE(said || tells(shown, row.told))
                        << "the user was not told; the screen:\n"
                        << shown.substr(shown.size() > 2100 ? shown.size() - 2100 : 0);
                }
            }
        }
    }
    restore(roots, old);
    return cases;
}

// Trials of each crash test: CRASH_TRIALS in the environment, else `fallback`.
inline int crash_trials(int fallback) {
    const char* env = std::getenv("CRASH_TRIALS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : fallback;
}

struct CrashCount {
    int trials = 0;
    int cut = 0;    // killed inside a save: something of it was still there
    int steps = 0;  // steps of one save (a save of one step cannot be cut)
};

// The old files must be on disk.  Returns how the trials went.
inline CrashCount check_crashes(const std::vector<std::filesystem::path>& roots,
                                const SavePath& row, int trials) {
    using namespace save_faults;
    SCOPED_TRACE(row.name + " killed");
    CrashCount count;
    fault_plan.reset();
    // The versions each file goes through; how long one save takes here.
    std::vector<Snapshot> states = {snapshot(roots)};
    auto t0 = std::chrono::steady_clock::now();
    for (int v : row.repeats ? std::vector<int>{1, 0, 1} : std::vector<int>{1}) {
        run_save(row, v, row.answer);
        count.steps = std::max(count.steps, (int)fault_plan.trace.size());
        fault_plan.reset();
        states.push_back(snapshot(roots));
    }
    long save_us = (long)std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - t0)
                       .count() /
                   (long)(states.size() - 1);
    const Versions versions = versions_of(with_midway(row, states));
    restore(roots, states[0]);

    std::random_device seed;
    std::mt19937 rng(seed());
    std::uniform_int_distribution<long> delay(0, (row.repeats ? 3 : 1) * save_us + 50);
    for (int trial = 0; trial < trials; trial++) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        if (!row.repeats) restore(roots, states[0]);
        int ready[2];
        if (pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe";
            break;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            kbd_set_stop_handler(answer_wait);
            waits = Waits{row.answer, &row.answers_for, "", 0};
            try {
                if (!row.repeats) {
                    if (write(ready[1], "r", 1) != 1) _exit(1);
                    row.ready(1);
                    row.save();
                } else {
                    for (int n = 0;; n++) {
                        row.ready(n % 2 ? 0 : 1);
                        row.save();
                        if (n == 0 && write(ready[1], "r", 1) != 1) _exit(1);
                        waits.count = 0;
                    }
                }
            } catch (...) {
            }
            _exit(0);
        }
        close(ready[1]);
        char c;
        bool started = read(ready[0], &c, 1) == 1;
        close(ready[0]);
        if (started) usleep((useconds_t)delay(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(started) << "the child ended before it saved";
        count.trials++;

        Snapshot now = snapshot(roots);
        std::vector<std::string> leftovers;
        EXPECT_TRUE(whole(now, versions, &leftovers));
        EXPECT_EQ(disagreement(row, now, true), "");
        bool is_state = false;
        for (const Snapshot& s : states) is_state = is_state || s == now;
        if (!leftovers.empty() || !is_state) count.cut++;
        if (row.recover) {
            row.recover();
            leftovers.clear();
            EXPECT_TRUE(whole(snapshot(roots), versions, &leftovers));
            EXPECT_TRUE(leftovers.empty()) << "left after the next start: " << leftovers.front();
        }
        for (const std::string& k : leftovers) fs::remove(host_of(roots, k));
        if (::testing::Test::HasFailure()) break;
    }
    restore(roots, states[0]);
    return count;
}

// A program's whole table through both drivers, with what ran said on the
// test's output.
inline void check_fault_table(const std::string& program,
                              const std::vector<std::filesystem::path>& roots,
                              const std::vector<SavePath>& rows) {
    int cases = 0;
    for (const SavePath& row : rows) {
        int n = check_faults(roots, row);
        std::cout << "[ faults   ] " << row.name << ": " << n << " failures injected\n";
        cases += n;
    }
    std::cout << "[ faults   ] " << program << ": " << cases << " failures injected\n";
}

inline void check_crash_table(const std::string& program,
                              const std::vector<std::filesystem::path>& roots,
                              const std::vector<SavePath>& rows) {
    int trials = crash_trials(25), all = 0;
    for (const SavePath& row : rows) {
        CrashCount c = check_crashes(roots, row, trials);
        all += c.trials;
        std::cout << "[ crashes  ] " << row.name << ": " << c.trials << " kills, " << c.cut
                  << " inside a save\n";
        // The kills land inside saves, not only between them.
        if (trials >= 20 && c.steps > 1) {
            EXPECT_GT(c.cut, 0) << row.name << ": no kill landed inside a save";
        }
    }
    std::cout << "[ crashes  ] " << program << ": " << all << " kills\n";
}
