// Folders that killed loaders left behind: the next loader removes them
// when, and only when, everything says that is what they are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/area.h"

namespace fs = std::filesystem;

namespace {

// A process number that no process has (one that has just ended).
pid_t dead_pid() {
    // The child ends at once, but until waitpid collects it, it remains as a zombie and its number
    // still counts as taken.
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// The stream is a temporary, so the file is written and closed by the end of the statement.
void touch(const fs::path& p) { std::ofstream(p) << "x"; }

// Points XDG_RUNTIME_DIR at a fresh folder for each test, so that area_create looks for leftovers
// there and not among the user's own sessions.
class AreaCleanup : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // literal.
        char tmpl[] = "/tmp/kwclean-XXXXXX";
        root = mkdtemp(tmpl);
        const char* xdg = std::getenv("XDG_RUNTIME_DIR");
        saved_xdg = xdg ? xdg : "";
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    }
    void TearDown() override {
        if (saved_xdg.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", saved_xdg.c_str(), 1);
        // With an error code, a failing removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A session folder as a loader makes it.
    fs::path session(const std::string& name, bool keys = true) {
        fs::path d = root / name;
        fs::create_directory(d);
        // Set outright because the mode from create_directory depends on the umask, and a folder
        // open to others would be kept for that reason alone.
        fs::permissions(d, fs::perms::owner_all, fs::perm_options::replace);
        touch(d / "AREA");
        if (keys) touch(d / AREA_KEYS_FILE);
        return d;
    }
    // Start a loader: it cleans up first; its own folder is left out of
    // what the test looks at afterwards.
    void start_loader() {
        uint8_t* base = nullptr;
        std::string path = area_create(&base);
        // A fatal assertion returns only from this helper; the calling test carries on.
        ASSERT_FALSE(path.empty());
        area_remove(path, base);
    }
    fs::path root;
    std::string saved_xdg;
};

// The folders that stay each depart from `left` in the trait being tested, so one that wrongly
// disappears points at the check that failed.
TEST_F(AreaCleanup, OnlyFoldersOfDeadLoadersGo) {
    std::string dead = std::to_string(dead_pid());
    // Both symbolic links lead here. Its files must survive, which shows that the cleanup does not
    // follow links.
    fs::path other = root / "elsewhere";
    fs::create_directory(other);
    touch(other / "AREA");
    touch(other / "precious");

    fs::path left = session("kwell-" + dead + "-a1b2c3");
    fs::path area_only = session("kwell-" + dead + "-d4e5f6", false);
    // The test's own process number, which is certain to be running.
    fs::path live = session("kwell-" + std::to_string(getpid()) + "-abcdef");
    fs::path extra = session("kwell-" + dead + "-extra1");
    touch(extra / "NOTES");
    fs::path open_mode = session("kwell-" + dead + "-open01");
    fs::permissions(open_mode, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    fs::path linked = root / ("kwell-" + dead + "-link01");
    fs::create_directory_symlink(other, linked);
    fs::path area_link = root / ("kwell-" + dead + "-link02");
    fs::create_directory(area_link);
    // The right mode leaves the linked area file as the reason to keep this folder.
    fs::permissions(area_link, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_symlink(other / "precious", area_link / "AREA");
    fs::path old_name = session("kwell-a1b2c3");
    fs::path locked = session("kwell-" + dead + "-lock01");

    // A loader that runs where its process number means nothing here
    // still holds the lock on its area file.
    int ready[2];
    // The child writes its byte after taking the lock and the parent waits for it; without that,
    // the cleanup could run before the file is locked.
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0) {
        int fd = open((locked / "AREA").c_str(), O_RDWR);
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(ready[1], "L", 1) != 1) _exit(1);
        // The lock lasts as long as the child keeps the file open, so it sleeps here until it is
        // killed after the cleanup.
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);

    start_loader();
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    const struct {
        fs::path path;
        bool stays;
        const char* why;
    } expect[] = {
        {left, false, "left by a killed loader"},
        {area_only, false, "left before the key script was used"},
        {live, true, "its loader runs"},
        {extra, true, "holds a file no session makes"},
        {open_mode, true, "open to others: not made by a loader"},
        {linked, true, "a symbolic link"},
        {area_link, true, "its area file is a symbolic link"},
        {old_name, true, "no loader's number in its name"},
        {locked, true, "its area file is locked"},
    };
    // symlink_status looks at the link itself; following it would report on the folder it leads
    // to.
    for (const auto& e : expect)
        EXPECT_EQ(fs::exists(fs::symlink_status(e.path)), e.stays) << e.why;
    EXPECT_TRUE(fs::exists(other / "precious"));
    EXPECT_TRUE(fs::exists(other / "AREA"));
}

TEST_F(AreaCleanup, TheRunningLoaderHoldsItsFolder) {
    uint8_t* base = nullptr;
    std::string path = area_create(&base);
    ASSERT_FALSE(path.empty());
    std::string folder = fs::path(path).parent_path().filename();
    // Searching backwards from position 0 can match only at the front, so this is a prefix test.
    EXPECT_EQ(folder.rfind("kwell-" + std::to_string(getpid()) + "-", 0), 0u) << folder;
    int fd = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // flock belongs to the opened file, not to the process, so this second open conflicts with the
    // loader's even within one process. LOCK_NB makes the call fail at once instead of waiting
    // forever.
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);   // held by the loader
    close(fd);
    // The session's files go with the folder.
    std::ofstream(fs::path(path).parent_path() / AREA_KEYS_FILE) << "1";
    area_remove(path, base);
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
}

}  // namespace
