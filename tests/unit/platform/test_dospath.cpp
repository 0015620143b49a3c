// DOS paths on the host: lexical "." and "..", both separators, lookup
// without regard to case, upper-case new names, device names in every
// directory, and confinement of every path to its drive's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

// Each test runs on its own temporary drive with C:\FORMS as the current directory, so bare names
// in the tables resolve from there. The host() helper folds the result of dos_host_path into one
// string, which lets a single comparison cover both a path found and an error number. Paths are
// first checked as pure text, then against files that exist, and finally through the services that
// open, create, list and delete.
class DosPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        drive.mkdir("FORMS/SUB");
        drive.write("FORMS/FORM.HLP", "help");
        // The folder must exist before it can become current, and every relative case below counts
        // on this step.
        ASSERT_EQ(dos_chdir("C:\\FORMS"), DOS_OK);
    }
    // The host path, or "error N".
    static std::string host(const char* path, bool create = false) {
        std::string h;
        int err = dos_host_path(path, create, &h);
        // Zero is success, so a failure reads like "error 15" and can never equal a host path.
        return err ? "error " + std::to_string(err) : h;
    }
    // The temporary folder may itself be reached through a link; expected paths are built from its
    // resolved form to match what dos_host_path returns.
    std::string root() const { return fs::canonical(drive.root).string(); }
    TempDrive drive;
};

// Nothing here needs to exist: C:\DATA is never made, yet it resolves. From C:\FORMS, "..\..\..\x"
// uses its first ".." to reach the root, the other two stay there, and C:\X is left. A bare "C:"
// means the current directory, and "c:sub" is relative to it.
TEST_F(DosPaths, FullPathsResolveLexicallyAndNeverRiseAboveTheRoot) {
    struct Case {
        const char* path;
        const char* full;
    } cases[] = {
        {"C:\\FORMS\\FORM.HLP", "C:\\FORMS\\FORM.HLP"},
        {"form.hlp", "C:\\FORMS\\FORM.HLP"},
        {"\\data\\x.704", "C:\\DATA\\X.704"},
        {"C:/forms/sub/../form.hlp", "C:\\FORMS\\FORM.HLP"},
        {"C:\\..\\..\\x", "C:\\X"},
        {"..\\..\\..\\x", "C:\\X"},
        {".\\SUB\\.\\A", "C:\\FORMS\\SUB\\A"},
        {"C:", "C:\\FORMS"},
        {"c:sub", "C:\\FORMS\\SUB"},
        {"C:\\\\forms//sub\\", "C:\\FORMS\\SUB"},
        {"/etc/passwd", "C:\\ETC\\PASSWD"},
        {"\\", "C:\\"},
    };
    for (const Case& c : cases) {
        std::string full;
        EXPECT_EQ(dos_full_path(c.path, &full), DOS_OK) << c.path;
        EXPECT_EQ(full, c.full) << c.path;
    }
    std::string full;
    EXPECT_EQ(dos_full_path("Q:\\X", &full), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(host("Q:\\X"), "error 15");
    EXPECT_EQ(host("C:\\..\\FORMS\\..\\..\\FORMS\\FORM.HLP"), root() + "/FORMS/FORM.HLP");
}

// Needs a host file system that tells case apart, since three files differ only in that. Each part
// of a path is matched by itself: in "sub\abc" the folder is found as SUB, while abc is taken
// exactly. Upper-casing the path before the lookup would wrongly give ABC.
TEST_F(DosPaths, LookupIgnoresCaseAndPrefersTheExactSpelling) {
    drive.write("FORMS/mixed.Txt", "a");
    drive.write("FORMS/SUB/Abc", "1");
    drive.write("FORMS/SUB/ABC", "2");
    drive.write("FORMS/SUB/abc", "3");
    drive.mkdir("lower/deeper");
    struct Case {
        const char* path;
        const char* rel;
    } cases[] = {
        {"C:\\FORMS\\MIXED.TXT", "/FORMS/mixed.Txt"},
        {"mixed.txt", "/FORMS/mixed.Txt"},
        {"sub\\abc", "/FORMS/SUB/abc"},
        {"SUB\\Abc", "/FORMS/SUB/Abc"},
        {"sub\\aBc", "/FORMS/SUB/ABC"},  // no exact spelling: the first in byte order
        {"\\LOWER\\DEEPER", "/lower/deeper"},
    };
    for (const Case& c : cases) EXPECT_EQ(host(c.path), root() + c.rel) << c.path;
}

TEST_F(DosPaths, NewNamesAreUpperCaseAndMissingOnesAreReported) {
    // Only the missing last part is upper-cased; "sub" takes the spelling of the folder already
    // there.
    EXPECT_EQ(host("sub\\new.txt", true), root() + "/FORMS/SUB/NEW.TXT");
    EXPECT_EQ(host("sub\\new.txt"), "error 2");
    // A missing folder gives 3 and a missing file 2. Asking to create changes only the second,
    // because parent folders are not made on the way.
    EXPECT_EQ(host("nodir\\x.txt"), "error 3");
    EXPECT_EQ(host("nodir\\x.txt", true), "error 3");
    EXPECT_EQ(host("a*b.txt", true), "error 3");  // no wildcard ever becomes a name

    EXPECT_EQ(dos_mkdir("C:\\FORMS\\newdir"), DOS_OK);
    EXPECT_TRUE(fs::is_directory(drive.host("FORMS/NEWDIR")));
    int h;
    ASSERT_EQ(dos_create("newdir\\lower.txt", 0, &h), DOS_OK);
    dos_close(h);
    EXPECT_TRUE(drive.exists("FORMS/NEWDIR/LOWER.TXT"));
    // Found again under any spelling, and not created a second time.
    ASSERT_EQ(dos_create("NEWDIR\\Lower.Txt", 0, &h), DOS_OK);
    dos_close(h);
    // One entry proves both creates reached the same file; a second spelling on the host would
    // count two.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(drive.host("FORMS/NEWDIR")), fs::directory_iterator()),
        1);
}

TEST_F(DosPaths, AbsoluteHostPathsStayInsideTheDrive) {
    // With this folder present, the path resolves inside the drive and only the last name is
    // missing, hence file not found below and not path not found.
    drive.mkdir("etc");
    EXPECT_EQ(host("C:/etc/passwd", true), root() + "/etc/PASSWD");
    EXPECT_EQ(host("//etc//passwd", true), root() + "/etc/PASSWD");
    int err = 0;
    EXPECT_EQ(dos_fopen("C:/etc/passwd", "rb", &err), nullptr);
    EXPECT_EQ(err, DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(dos_exists("/etc/passwd"), 0);
}

TEST_F(DosPaths, SymbolicLinksThatLeaveTheDriveAreRefused) {
    char tmpl[] = "/tmp/kwtest-out-XXXXXX";
    fs::path outside = mkdtemp(tmpl);
    { std::ofstream(outside / "secret") << "s"; }
    fs::path forms = drive.host("FORMS");
    fs::create_directory_symlink(outside, forms / "out");
    fs::create_symlink(outside / "secret", forms / "pw");
    // The target does not exist yet, so following this link on create would make a new file
    // outside the drive.
    fs::create_symlink(outside / "newfile", forms / "dangling");
    fs::create_directory_symlink("../..", forms / "up");  // relative, above the drive
    fs::create_directory_symlink("SUB", forms / "in");    // stays inside: allowed

    struct Case {
        const char* path;
        bool create;
    } refused[] = {{"out\\secret", false}, {"out\\new.txt", true}, {"pw", false},
                   {"dangling", true},     {"up\\x", true},        {"C:\\FORMS\\OUT", false}};
    for (const Case& c : refused) EXPECT_EQ(host(c.path, c.create), "error 5") << c.path;
    EXPECT_EQ(host("in\\x.txt", true), root() + "/FORMS/SUB/X.TXT");

    // Every service refuses them, and nothing outside is touched.
    int h, err;
    std::string unique;
    EXPECT_EQ(dos_create("dangling", 0, &h), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_create("out\\made.txt", 0, &h), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_open("pw", DOS_OPEN_RW, &h), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_fopen("out\\secret", "ab", &err), nullptr);
    EXPECT_EQ(err, DOSERR_ACCESS_DENIED);
    // Refused although deleting would remove just the link: the check applies to the path whatever
    // the service would do with it.
    EXPECT_EQ(dos_delete("pw"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_setattr("pw", DOSATTR_HIDDEN), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_mkdir("out\\d"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_rename("form.hlp", "out\\moved"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_create_unique("out\\", 0, &h, &unique), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_chdir("up"), DOSERR_ACCESS_DENIED);
    DosFind f;
    EXPECT_EQ(dos_findfirst("out\\*.*", 0, &f), DOSERR_ACCESS_DENIED);
    // Attribute 0 leaves folders out, so SUB and the allowed link "in" do not appear, and FORM.HLP
    // is the sole match.
    EXPECT_EQ(dos_findfirst("*.*", 0, &f), DOS_OK);
    EXPECT_STREQ(f.name, "FORM.HLP");  // the link to a file outside is not listed
    EXPECT_EQ(dos_findnext(&f), DOSERR_NO_MORE_FILES);

    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(outside))
        left.push_back(e.path().filename().string());
    // A create, mkdir, rename or unique file that had slipped through would show up here as an
    // extra name.
    EXPECT_EQ(left, std::vector<std::string>{"secret"});
    std::ifstream in(outside / "secret");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "s");
    // This folder lies outside the temporary drive, so the test has to remove it itself.
    fs::remove_all(outside);
}

TEST_F(DosPaths, DeviceNamesStandInEveryDirectory) {
    // The last part of the path decides, without its extension or colon, and the whole name must
    // match: "aux.txt" is AUX, but NULL and CONFIG.SYS are plain files. Drive and folder are not
    // looked at, so X:\NODIR\com2.dat is still COM2, while in CON\X the last part is X.
    struct Case {
        const char* path;
        const char* device;
    } cases[] = {
        {"CON", "CON"},    {"prn", "PRN"},       {"C:\\FORMS\\NUL", "NUL"},
        {"lpt1:", "LPT1"}, {"aux.txt", "AUX"},   {"X:\\NODIR\\com2.dat", "COM2"},
        {"LPT3", "LPT3"},  {"sub/Com1", "COM1"}, {"LPT4", ""},
        {"COM3", ""},      {"CONFIG.SYS", ""},   {"NULL", ""},
        {"C:", ""},        {"C:\\FORMS\\", ""},  {"CON\\X", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dos_device_name(c.path), c.device) << c.path;
    EXPECT_EQ(host("C:\\FORMS\\PRN"), "error 5");
    EXPECT_EQ(dos_exists("sub\\nul"), 0);
    int h;
    ASSERT_EQ(dos_open("sub\\nul.txt", DOS_OPEN_WRITE, &h), DOS_OK);
    uint16_t info = 0;
    EXPECT_EQ(dos_ioctl_get(h, &info), DOS_OK);
    // Bit 7 of the information word is set for a device and clear for a disk file.
    EXPECT_TRUE(info & 0x80);
    EXPECT_EQ(dos_close(h), DOS_OK);
    EXPECT_FALSE(drive.exists("FORMS/SUB/NUL.TXT"));
}

}  // namespace
