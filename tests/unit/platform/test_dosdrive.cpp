// Drives and current directories (with the host working directory following
// them), directories made and removed, and the disk queries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string if the host cannot tell its working directory.
std::string host_cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : "";
}

// The result code is dropped: a failed call leaves the word error in place, which no directory in
// these tests is called. Here 0 means the current drive and 1 is A, so C is 3.
std::string cwd_of(int drive) {
    std::string s = "error";
    dos_getcwd(drive, &s);
    return s;
}

class DosDrives : public ::testing::Test {
  protected:
    // FORMS holds a folder and a file, so the tests can step into one, be refused at the other and
    // find FORMS not empty.
    void SetUp() override {
        drive.mkdir("FORMS/SUB");
        drive.write("FORMS/FILE.TXT", "x");
        d.mkdir("WORK");
    }
    // Goes back to C (2, as drives count from 0 here) before D is unmapped, so that the current
    // drive is not the one taken away.
    void TearDown() override {
        dos_setdrive(2);
        dos_map_drive('D', "");
    }
    // getcwd gives a path without symbolic links, so the root is resolved in the same way.
    // Otherwise the comparison would fail wherever the temporary folder is reached through a link.
    std::string root(const TempDrive& t) const { return fs::canonical(t.root).string(); }
    // Members are built in the order they are declared, so D is set up before C.
    TempDrive d{'D'};
    TempDrive drive;  // C, current
};

TEST_F(DosDrives, CurrentDirectoriesPerDriveAndOnTheHost) {
    EXPECT_EQ(dos_getdrive(), 2);
    // The rows build on one another: each path starts from the directory the row before left
    // behind, and a refused change must leave it as it was. Adding or moving a row changes what
    // the later ones mean.
    struct Case {
        const char* path;
        int result;
        const char* cwd;  // of C afterwards
    } cases[] = {
        {"C:\\FORMS", DOS_OK, "FORMS"},
        {"sub", DOS_OK, "FORMS\\SUB"},
        {"..", DOS_OK, "FORMS"},
        {"NODIR", DOSERR_PATH_NOT_FOUND, "FORMS"},
        {"FILE.TXT", DOSERR_PATH_NOT_FOUND, "FORMS"},
        {"Q:\\", DOSERR_INVALID_DRIVE, "FORMS"},
        {"/forms/sub/", DOS_OK, "FORMS\\SUB"},
        {"\\", DOS_OK, ""},
        {"forms\\.\\sub\\..", DOS_OK, "FORMS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos_chdir(c.path), c.result) << c.path;
        EXPECT_EQ(cwd_of(0), c.cwd) << c.path;
        EXPECT_EQ(cwd_of(3), c.cwd) << c.path;
        // Turns the DOS directory into the host's form, FORMS\SUB into FORMS/SUB. At the root the
        // string is empty and no slash is added, as getcwd ends without one.
        std::string rel = c.cwd;
        std::replace(rel.begin(), rel.end(), '\\', '/');
        EXPECT_EQ(host_cwd(), root(drive) + (rel.empty() ? "" : "/") + rel) << c.path;
    }
    // Another drive's directory changes without moving the host.
    EXPECT_EQ(dos_chdir("D:\\work"), DOS_OK);
    EXPECT_EQ(cwd_of(4), "WORK");
    EXPECT_EQ(host_cwd(), root(drive) + "/FORMS");
    // Choosing the drive is what moves the host, and it goes to the directory D was given earlier,
    // not to D's root.
    EXPECT_EQ(dos_setdrive(3), DOS_OK);
    EXPECT_EQ(dos_getdrive(), 3);
    EXPECT_EQ(host_cwd(), root(d) + "/WORK");
    EXPECT_EQ(cwd_of(0), "WORK");
    EXPECT_EQ(cwd_of(3), "FORMS");  // C keeps its own
    std::string full;
    // A name without a drive is completed from D's directory, and C:x.txt from the one C remembers
    // although C is not current.
    EXPECT_EQ(dos_full_path("x.txt", &full), DOS_OK);
    EXPECT_EQ(full, "D:\\WORK\\X.TXT");
    EXPECT_EQ(dos_full_path("C:x.txt", &full), DOS_OK);
    EXPECT_EQ(full, "C:\\FORMS\\X.TXT");
    // Unmapped letters are refused and change nothing.
    EXPECT_EQ(dos_setdrive(16), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(dos_setdrive(26), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(dos_getdrive(), 3);
    EXPECT_EQ(cwd_of(17), "error");
}

TEST_F(DosDrives, MakeAndRemoveDirectories) {
    ASSERT_EQ(dos_chdir("C:\\FORMS"), DOS_OK);
    EXPECT_EQ(dos_mkdir("new"), DOS_OK);
    EXPECT_TRUE(fs::is_directory(drive.host("FORMS/NEW")));
    // A name already taken gives access denied, whether a folder or a file holds it; a missing
    // parent is a path error.
    EXPECT_EQ(dos_mkdir("NEW"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_mkdir("FILE.TXT"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_mkdir("NODIR\\X"), DOSERR_PATH_NOT_FOUND);
    // FORMS is both current and not empty here, and being current is what gets reported. From the
    // root the same call, two lines on, gives the other error.
    EXPECT_EQ(dos_rmdir("\\FORMS"), DOSERR_CURRENT_DIR);
    EXPECT_EQ(dos_rmdir("\\"), DOSERR_CURRENT_DIR);
    ASSERT_EQ(dos_chdir("\\"), DOS_OK);
    EXPECT_EQ(dos_rmdir("\\FORMS"), DOSERR_ACCESS_DENIED);  // not empty
    ASSERT_EQ(dos_chdir("FORMS\\NEW"), DOS_OK);
    EXPECT_EQ(dos_rmdir("C:\\FORMS\\NEW"), DOSERR_CURRENT_DIR);
    ASSERT_EQ(dos_chdir(".."), DOS_OK);
    EXPECT_EQ(dos_rmdir("new"), DOS_OK);
    EXPECT_FALSE(fs::exists(drive.host("FORMS/NEW")));
    // A folder that is gone and a name that belongs to a file give the same error, since neither
    // is a directory path.
    EXPECT_EQ(dos_rmdir("new"), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos_rmdir("FILE.TXT"), DOSERR_PATH_NOT_FOUND);
}

TEST_F(DosDrives, MappingChecksTheFolder) {
    // A drive needs an existing folder, so a missing one and a plain file are both refused. The
    // letter may be small, and an empty folder name removes the mapping.
    EXPECT_EQ(dos_map_drive('E', drive.host("NOWHERE").string()), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos_map_drive('E', drive.host("FORMS/FILE.TXT").string()), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos_map_drive('1', drive.root.string()), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(dos_map_drive('e', drive.host("FORMS").string()), DOS_OK);
    EXPECT_EQ(dos_exists("E:\\FILE.TXT"), 1);
    EXPECT_EQ(dos_map_drive('E', ""), DOS_OK);
    EXPECT_EQ(dos_exists("E:\\FILE.TXT"), 0);
}

TEST_F(DosDrives, FreeSpaceAndRemoteTest) {
    long long free_c = dos_diskfree(0);
    EXPECT_GT(free_c, 0);
    EXPECT_LE(free_c, 0x7FFFFFFFLL);  // what DOS and a signed 32-bit long can report
    // 0 is the current drive, which is C, so both calls ask about the same folder.
    EXPECT_EQ(dos_diskfree(3), free_c);
    EXPECT_EQ(dos_diskfree(17), -1);  // Q: is not mapped
    EXPECT_EQ(dos_diskfree(27), -1);
    // Starts at -1 so that the check for 0 shows that the call filled it in.
    int remote = -1;
    EXPECT_EQ(dos_isremote(3, &remote), DOS_OK);
    EXPECT_EQ(remote, 0);  // a temporary folder is local
    EXPECT_EQ(dos_isremote(17, &remote), DOSERR_INVALID_DRIVE);
}

}  // namespace
