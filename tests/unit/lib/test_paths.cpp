// Paths from directory pairs, and drive queries.
#include <gtest/gtest.h>

#include "lib/paths.h"
#include "lib/state.h"
#include "platform/dosfs.h"
#include "tests/support/block_fixture.h"
#include "tests/support/temp_drive.h"

namespace {

class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        lib_alloc_buffers();
        area.attach();
        drive.mkdir("FORMS");
        dos_chdir("C:\\FORMS");
    }
    void TearDown() override {
        lib_free_buffers();
        area_attach_memory(nullptr);
        logon_block = nullptr;
    }
    TestArea area;
    TempDrive drive;
};

TEST_F(Paths, MakepathMembers) {
    struct Case {
        const char* drive;
        const char* dir;
        const char* expect;
    } cases[] = {
        {"0:", "0:", "C:\\FORMS\\R.704"},        // both members from maspath
        {"0:", "\\DATA\\", "C:\\DATA\\R.704"},
        {"D:", "\\X\\", "D:\\X\\R.704"},         // used unchanged
        {"", "", "C:\\FORMS\\R.704"},            // current drive, its current directory
        {"", "\\DATA\\", "C:\\DATA\\R.704"},
        {"C:", "", "C:\\FORMS\\R.704"},
    };
    for (const Case& c : cases) EXPECT_STREQ(makepath(c.drive, c.dir, "R.704"), c.expect) << c.drive << c.dir;
    dos_chdir("C:\\");
    EXPECT_STREQ(makepath("", "", "R.704"), "C:\\R.704");   // the root already ends in "\"
}

TEST_F(Paths, APathThatDoesNotFitIsRefusedNeverCut) {
    // "C:\FORMS\" is 9 characters; rpt_path holds 79 and the NUL.
    std::string fits(RPT_PATH_SIZE - 1 - 9, 'N');
    char* p = makepath("0:", "0:", fits.c_str());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::strlen(p), (size_t)RPT_PATH_SIZE - 1);
    for (size_t len : {fits.size() + 1, (size_t)200}) {
        std::string name(len, 'N');
        EXPECT_EQ(makepath("0:", "0:", name.c_str()), nullptr) << len;
        EXPECT_STREQ(lib.rpt_path, "");
    }
}

TEST_F(Paths, SidePathsReplaceTheFileNamesExtension) {
    struct Case {
        const char* path;
        const char* ext;
        const char* expect;
    } cases[] = {
        {"C:\\DATA\\OAKST.704", "70K", "C:\\DATA\\OAKST.70K"},
        {"C:\\DATA\\OAKST.704", "$R$", "C:\\DATA\\OAKST.$R$"},
        {"C:\\DATA\\OAKST", "70K", "C:\\DATA\\OAKST.70K"},            // none to replace
        {"C:\\DAT.A\\OAKST.7", "$R$", "C:\\DAT.A\\OAKST.$R$"},        // a folder's dot stays
        {"C:\\DAT.A\\OAKST", "70K", "C:\\DAT.A\\OAKST.70K"},
    };
    for (const Case& c : cases) {
        char out[RPT_PATH_SIZE];
        EXPECT_STREQ(sidepath(out, sizeof out, c.path, c.ext), c.expect) << c.path;
    }
    // A side path longer than its buffer is refused, never cut.
    std::string path = "C:\\DATA\\" + std::string(RPT_PATH_SIZE - 13, 'D') + "\\A.7";
    char out[RPT_PATH_SIZE] = "x";
    ASSERT_LT(path.size(), (size_t)RPT_PATH_SIZE);
    EXPECT_EQ(sidepath(out, sizeof out, path.c_str(), "$R$"), nullptr);
    EXPECT_STREQ(out, "");
    EXPECT_NE(sidepath(out, sizeof out, path.c_str(), "K"), nullptr);
}

TEST_F(Paths, DiskfreeOfLettersOutsideTheDrives) {
    EXPECT_EQ(diskfree('1'), -1);
    EXPECT_EQ(diskfree('q'), -1);   // not mapped
    EXPECT_GT(diskfree('c'), 0);
}

// A claim is the file layer's lock, held while the claim is: another
// program asking for the same file is refused until it is released, on a
// local drive as on a shared one, and the file itself is left as it was.
TEST_F(Paths, MarkbusyHoldsALockThatOtherProgramsSee) {
    drive.write("DOCS/OAK.70D", "docs");
    const char* path = "C:\\DOCS\\OAK.70D";
    for (int remote : {0, 1}) {
        SCOPED_TRACE(remote);
        dos_declare_remote('C', remote);
        EXPECT_EQ(markbusy(path), 1);
        EXPECT_EQ(markbusy("c:\\docs\\oak.70d"), 0);  // held here already
        DosClaim other;
        EXPECT_EQ(dos_claim(path, &other), DOSERR_SHARING);
        uint8_t attr;
        ASSERT_EQ(dos_getattr(path, &attr), DOS_OK);
        EXPECT_FALSE(attr & DOSATTR_HIDDEN);
        EXPECT_EQ(markfree(path), 1);
        EXPECT_EQ(markfree(path), 0);  // nothing held any more

        // Held by another program: no claim for this one until it lets go.
        ASSERT_EQ(dos_claim(path, &other), DOS_OK);
        EXPECT_EQ(markbusy(path), 0);
        dos_unclaim(&other);
        EXPECT_EQ(markbusy(path), 1);
        EXPECT_EQ(markfree(path), 1);
    }
    dos_declare_remote('C', -1);
    EXPECT_EQ(markbusy("C:\\DOCS\\NONE.70D"), 0);
}

// A hidden attribute left on a file (by a station of an older installation
// that crashed) is no claim: it neither blocks nor is cleared.
TEST_F(Paths, AHiddenAttributeIsNoClaim) {
    drive.write("DOCS/OAK.70D", "docs");
    const char* path = "C:\\DOCS\\OAK.70D";
    ASSERT_EQ(dos_setattr(path, DOSATTR_HIDDEN), DOS_OK);
    EXPECT_EQ(markbusy(path), 1);
    EXPECT_EQ(markfree(path), 1);
    uint8_t attr;
    ASSERT_EQ(dos_getattr(path, &attr), DOS_OK);
    EXPECT_TRUE(attr & DOSATTR_HIDDEN);
}

}  // namespace
