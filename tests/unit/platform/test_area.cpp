// The logon area's transport: the private file kwell creates, the mapping
// a child attaches to through KWELL_AREA, and the removal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lib/block.h"
#include "platform/area.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class Area : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* xdg = std::getenv("XDG_RUNTIME_DIR");
        saved_xdg = xdg ? xdg : "";
        setenv("XDG_RUNTIME_DIR", t.root.c_str(), 1);
        unsetenv("KWELL_AREA");
    }
    void TearDown() override {
        if (saved_xdg.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", saved_xdg.c_str(), 1);
        unsetenv("KWELL_AREA");
        area_attach_memory(nullptr);
    }
    // Attach in a fresh child process, as a program started by kwell does;
    // returns the child's exit code: 10 + the offset word when it found
    // the area and the settings, 0 when it did not, 5 when the settings
    // were not `settings`.
    static int attach_in_child(const std::string& env, const std::string& settings = "") {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("KWELL_AREA", env.c_str(), 1);
            const AreaLink& link = area_attach();
            if (link.segment == 0 || !link.base) _exit(0);
            if (area_settings() != settings) _exit(5);
            link.base[AREA_NEXT_CMD] = 'N';  // seen by the loader through the file
            _exit(10 + link.offset);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    TempFolder t;
    std::string saved_xdg;
};

TEST_F(Area, CreatedPrivateZeroedAndShared) {
    uint8_t* base = nullptr;
    std::string path = area_create(&base);
    ASSERT_FALSE(path.empty());
    ASSERT_NE(base, nullptr);
    fs::path file(path), folder = file.parent_path();
    EXPECT_EQ(folder.parent_path(), t.root);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, AREA_SIZE);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (int i = 0; i < AREA_SIZE; i++) ASSERT_EQ(base[i], 0) << i;

    // Until the loader has put its settings after the area, no program
    // takes it.
    EXPECT_EQ(attach_in_child(path), 0);
    const std::string settings("drive C\0/x\0", 12);
    ASSERT_EQ(area_put_settings(settings), 0);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_GT(st.st_size, AREA_SIZE);

    // What a child writes through its mapping, the loader sees.
    EXPECT_EQ(attach_in_child(path, settings), 10);
    EXPECT_EQ(base[AREA_NEXT_CMD], 'N');
    base[AREA_NEXT_CMD] = 0;
    EXPECT_EQ(attach_in_child(path + "@7", settings), 17);  // a non-zero offset word
    EXPECT_EQ(attach_in_child(path + "@0", settings), 10);

    area_remove(path, base);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(Area, WithoutAUsableFileThereIsNoArea) {
    std::string small = t.write("SMALL", std::string(100, '\0'));
    EXPECT_EQ(attach_in_child(t.path("NOSUCH")), 0);
    EXPECT_EQ(attach_in_child(small), 0);            // shorter than an area: never mapped
    // Long enough, but with no settings after the area.
    EXPECT_EQ(attach_in_child(t.write("BARE", std::string(AREA_SIZE + 64, '\0'))), 0);
    EXPECT_EQ(attach_in_child(t.root.string()), 0);  // a folder
    EXPECT_EQ(attach_in_child(""), 0);
    // No variable at all: a zero segment word.
    area_attach_memory(nullptr);
    const AreaLink& link = area_attach();
    EXPECT_EQ(link.segment, 0);
    EXPECT_EQ(link.base, nullptr);
}

TEST_F(Area, FallsBackToTmpWithoutARuntimeFolder) {
    for (const char* xdg : {"", "relative/dir", "/nonexistent-kw-runtime"}) {
        setenv("XDG_RUNTIME_DIR", xdg, 1);
        uint8_t* base = nullptr;
        std::string path = area_create(&base);
        ASSERT_FALSE(path.empty()) << xdg;
        EXPECT_EQ(path.rfind("/tmp/kwell-", 0), 0u) << path;
        area_remove(path, base);
        EXPECT_FALSE(fs::exists(fs::path(path).parent_path())) << path;
    }
}

TEST_F(Area, MemoryAreaForTests) {
    uint8_t bytes[AREA_SIZE] = {};
    area_attach_memory(bytes, 3, "set");
    const AreaLink& link = area_attach();
    EXPECT_NE(link.segment, 0);
    EXPECT_EQ(link.offset, 3);
    EXPECT_EQ(link.base, bytes);
    EXPECT_EQ(area_settings(), "set");
    area_attach_memory(nullptr, 0, "set");
    EXPECT_EQ(area_settings(), "");
}

TEST_F(Area, HandedOnWithTheOffsetWordOfTheChild) {
    EXPECT_EQ(area_env_value(0), "");
    setenv("KWELL_AREA", "/run/kw/AREA@12", 1);
    EXPECT_EQ(area_env_value(0), "/run/kw/AREA");
    EXPECT_EQ(area_env_value(5), "/run/kw/AREA@5");
    setenv("KWELL_AREA", "/run/a@b/AREA", 1);  // an "@" that is part of the name
    EXPECT_EQ(area_env_value(0), "/run/a@b/AREA");
}

}  // namespace
