// Saving files safely and claiming them: the new copy takes the old file's
// mode and place in one step, the previous file becomes the backup (by link
// or, where links are refused, by copy), a protected backup is kept, what a
// crash leaves is known by its name and removed, and a claim keeps every
// other program out until its holder ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "tests/support/fault_seam.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

class DosSaving : public ::testing::Test {
  protected:
    void SetUp() override {
        fault_plan.reset();
        drive.mkdir("DATA");
    }
    void TearDown() override { fault_plan.reset(); }

    // Save `text` as C:\DATA\R.704 (with the backup R.70K when asked).
    int save(const std::string& text, bool backup) {
        DosSave s;
        int err = dos_save_begin("C:\\DATA\\R.704", backup ? "C:\\DATA\\R.70K" : nullptr, &s);
        if (err) return err;
        std::fwrite(text.data(), 1, text.size(), s.f);
        return dos_save_commit(&s);
    }
    TempDrive drive;
};

TEST_F(DosSaving, ANewFileFollowsTheUmaskAndAnOldOneKeepsItsMode) {
    mode_t was = umask(027);
    ASSERT_EQ(save("first", true), DOS_OK);
    umask(was);
    EXPECT_EQ(drive.read("DATA/R.704"), "first");
    EXPECT_EQ(mode_of(drive.host("DATA/R.704")), 0640u);
    EXPECT_FALSE(drive.exists("DATA/R.70K"));  // nothing to keep yet
    uint8_t attr = 0;
    ASSERT_EQ(dos_getattr("C:\\DATA\\R.704", &attr), DOS_OK);
    EXPECT_EQ(attr, DOSATTR_ARCHIVE);

    fs::permissions(drive.host("DATA/R.704"), fs::perms(0600));
    ino_t first = inode_of(drive.host("DATA/R.704"));
    ASSERT_EQ(save("second", true), DOS_OK);
    EXPECT_EQ(inode_of(drive.host("DATA/R.70K")), first);  // the old file itself
    EXPECT_EQ(drive.read("DATA/R.704"), "second");
    EXPECT_EQ(drive.read("DATA/R.70K"), "first");
    EXPECT_EQ(mode_of(drive.host("DATA/R.704")), 0600u);
    EXPECT_EQ(mode_of(drive.host("DATA/R.70K")), 0600u);
    EXPECT_EQ(names_in(drive.host("DATA")), (std::vector<std::string>{"R.704", "R.70K"}));
}

TEST_F(DosSaving, WhereLinksAreRefusedTheBackupIsACopy) {
    drive.write("DATA/R.704", "old");
    fs::permissions(drive.host("DATA/R.704"), fs::perms(0640));
    for (int err : {EPERM, EXDEV}) {
        SCOPED_TRACE(err);
        drive.write("DATA/R.704", "old");
        ino_t old = inode_of(drive.host("DATA/R.704"));
        fault_plan.fail_every(DosStep::link, err);
        ASSERT_EQ(save("new", true), DOS_OK);
        EXPECT_EQ(drive.read("DATA/R.704"), "new");
        EXPECT_EQ(drive.read("DATA/R.70K"), "old");
        EXPECT_NE(inode_of(drive.host("DATA/R.70K")), old);  // a copy, not the old file
        EXPECT_EQ(mode_of(drive.host("DATA/R.70K")), 0640u);
        EXPECT_EQ(names_in(drive.host("DATA")), (std::vector<std::string>{"R.704", "R.70K"}));
    }
}

TEST_F(DosSaving, ABackupThatCannotBeReplacedIsKeptAndTheSaveGoesOn) {
    drive.write("DATA/R.704", "old");
    drive.write("DATA/R.70K", "kept");
    ASSERT_EQ(dos_setattr("C:\\DATA\\R.70K", DOSATTR_READONLY), DOS_OK);
    ASSERT_EQ(save("new", true), DOS_OK);
    EXPECT_EQ(drive.read("DATA/R.704"), "new");
    EXPECT_EQ(drive.read("DATA/R.70K"), "kept");
    // The disk refusing the second name: the same.
    ASSERT_EQ(dos_setattr("C:\\DATA\\R.70K", 0), DOS_OK);
    fault_plan.fail_every(DosStep::link, EIO);
    ASSERT_EQ(save("newer", true), DOS_OK);
    EXPECT_EQ(drive.read("DATA/R.704"), "newer");
    EXPECT_EQ(drive.read("DATA/R.70K"), "kept");
    EXPECT_EQ(names_in(drive.host("DATA")), (std::vector<std::string>{"R.704", "R.70K"}));
}

TEST_F(DosSaving, RefusedTargetsLeaveNothingBehind) {
    drive.write("DATA/R.704", "old");
    drive.mkdir("DATA/SUB.704");
    ASSERT_EQ(dos_setattr("C:\\DATA\\R.704", DOSATTR_READONLY), DOS_OK);
    struct Case {
        const char* path;
        int err;
    } cases[] = {
        {"C:\\DATA\\R.704", DOSERR_ACCESS_DENIED},    // read-only
        {"C:\\DATA\\SUB.704", DOSERR_ACCESS_DENIED},  // a directory
        {"C:\\DATA\\LPT1.704", DOSERR_ACCESS_DENIED}, // a device
        {"C:\\NODIR\\R.704", DOSERR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        DosSave s;
        EXPECT_EQ(dos_save_begin(c.path, nullptr, &s), c.err) << c.path;
        EXPECT_EQ(s.f, nullptr);
    }
    EXPECT_EQ(drive.read("DATA/R.704"), "old");
    EXPECT_EQ(names_in(drive.host("DATA")), (std::vector<std::string>{"R.704", "SUB.704"}));
}

TEST_F(DosSaving, AnAbandonedSaveRemovesItsCopy) {
    drive.write("DATA/R.704", "old");
    {
        DosSave s;
        ASSERT_EQ(dos_save_begin("C:\\DATA\\R.704", nullptr, &s), DOS_OK);
        std::fputs("half", s.f);
        std::fflush(s.f);
        EXPECT_EQ(names_in(drive.host("DATA")).size(), 2u);
        dos_save_abort(&s);
        EXPECT_EQ(names_in(drive.host("DATA")), std::vector<std::string>{"R.704"});
        ASSERT_EQ(dos_save_begin("C:\\DATA\\R.704", nullptr, &s), DOS_OK);
    }  // nor committed nor abandoned: the same
    EXPECT_EQ(names_in(drive.host("DATA")), std::vector<std::string>{"R.704"});
    EXPECT_EQ(drive.read("DATA/R.704"), "old");
}

TEST_F(DosSaving, LeftoversAreKnownByTheirNameAlone) {
    drive.write("DATA/R.704", "report");
    const char* const removed[] = {".R.704~ABC123", ".R.704~000000", ".R.704~ZZZZZZ"};
    const char* const kept[] = {
        ".R.704~abc123",   // not the suffix's letters
        ".R.704~ABC12",    // one short
        ".R.704~ABC1234",  // one long
        ".R.70K~ABC123",   // another file's
        "R.704~ABC123",    // no leading dot
        ".r.704~ABC123",   // another spelling is another host file
        ".R.704~LCK",      // the claim's companion
        "12345678",
    };
    for (const char* n : removed) drive.write(std::string("DATA/") + n, "x");
    for (const char* n : kept) drive.write(std::string("DATA/") + n, "x");
    drive.mkdir("DATA/.R.704~DIR000");  // a folder is never a leftover
    ASSERT_EQ(dos_save_leftovers("C:\\data\\r.704"), DOS_OK);
    for (const char* n : removed) EXPECT_FALSE(drive.exists(std::string("DATA/") + n)) << n;
    for (const char* n : kept) EXPECT_TRUE(drive.exists(std::string("DATA/") + n)) << n;
    EXPECT_TRUE(drive.exists("DATA/.R.704~DIR000"));
    EXPECT_TRUE(drive.exists("DATA/R.704"));
}

TEST_F(DosSaving, ACrashedSavesCopyIsALeftover) {
    // The copy of a save that never finished carries the leftover name.
    drive.write("DATA/R.704", "old");
    DosSave s;
    ASSERT_EQ(dos_save_begin("C:\\DATA\\R.704", nullptr, &s), DOS_OK);
    ASSERT_EQ(dos_save_leftovers("C:\\DATA\\R.704"), DOS_OK);
    EXPECT_EQ(names_in(drive.host("DATA")), std::vector<std::string>{"R.704"});
}

using DosClaims = DosSaving;

TEST_F(DosClaims, OneHolderAtATimeUntilItLetsGo) {
    drive.write("DATA/R.704", "report");
    DosClaim a, b;
    ASSERT_EQ(dos_claim("C:\\DATA\\R.704", &a), DOS_OK);
    EXPECT_EQ(dos_claim("C:\\DATA\\R.704", &b), DOSERR_SHARING);
    EXPECT_EQ(dos_claim("c:\\data\\r.704", &b), DOSERR_SHARING);  // any spelling
    EXPECT_EQ(b.fd, -1);
    // A report not saved yet is claimed as well.
    DosClaim n1, n2;
    ASSERT_EQ(dos_claim("C:\\DATA\\NEW.704", &n1), DOS_OK);
    EXPECT_EQ(dos_claim("C:\\DATA\\new.704", &n2), DOSERR_SHARING);
    dos_unclaim(&n1);

    dos_unclaim(&a);
    EXPECT_EQ(names_in(drive.host("DATA")), std::vector<std::string>{"R.704"});
    ASSERT_EQ(dos_claim("C:\\DATA\\R.704", &b), DOS_OK);
    dos_unclaim(&b);
    dos_unclaim(&b);  // twice is harmless
}

TEST_F(DosClaims, TheSystemReleasesTheClaimOfAProgramThatDies) {
    drive.write("DATA/R.704", "report");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        DosClaim c;
        char ok = dos_claim("C:\\DATA\\R.704", &c) == DOS_OK ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    DosClaim c;
    EXPECT_EQ(dos_claim("C:\\DATA\\R.704", &c), DOSERR_SHARING);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // Its companion file is still there, and taken again.
    EXPECT_TRUE(drive.exists("DATA/.R.704~LCK"));
    EXPECT_EQ(dos_claim("C:\\DATA\\R.704", &c), DOS_OK);
    dos_unclaim(&c);
}

}  // namespace
