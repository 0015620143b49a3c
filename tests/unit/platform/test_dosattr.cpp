// DOS attributes: kept in user.DOSATTRIB where the file system has extended
// attributes, in the mode bits where it has not; the read-only attribute
// keeps a file from being written or deleted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <string>

#include "platform/dosfs.h"
#include "tests/support/temp_drive.h"

namespace {

// Sets a probe attribute and takes it away again. Support depends on the file system, so the file
// asked about must lie where the test files do.
bool xattr_works(const std::string& file) {
    return setxattr(file.c_str(), "user.kwtest", "1", 1, 0) == 0 &&
           removexattr(file.c_str(), "user.kwtest") == 0;
}

// Gives the raw bytes, including any after a NUL. An attribute that is absent, cannot be read or
// is longer than the buffer gives an empty string.
std::string stored(const std::string& file) {
    char buf[64];
    ssize_t n = getxattr(file.c_str(), "user.DOSATTRIB", buf, sizeof buf);
    return n < 0 ? "" : std::string(buf, n);
}

// The result of stat is not looked at, so the file must exist.
mode_t mode_of(const std::string& file) {
    struct stat st;
    stat(file.c_str(), &st);
    return st.st_mode;
}

// Parameter: extended attributes in use (true) or the mode-bit fallback.
class DosAttrs : public ::testing::TestWithParam<bool> {
  protected:
    // A.TXT is written first because the probe needs a file to work on. Skipping returns from
    // SetUp at once, and the test body is then not run.
    void SetUp() override {
        drive.write("A.TXT", "data");
        drive.mkdir("DIR");
        if (GetParam() && !xattr_works(drive.host("A.TXT")))
            GTEST_SKIP() << "no user extended attributes here";
        dos_use_xattr(GetParam());
    }
    // The choice of store is a global switch, so it is put back for tests that know nothing of it.
    void TearDown() override { dos_use_xattr(true); }
    // Starts from 0xFF, so that a failed call gives a value that none of the comparisons below
    // expects.
    uint8_t attr(const char* path) {
        uint8_t a = 0xFF;
        EXPECT_EQ(dos_getattr(path, &a), DOS_OK) << path;
        return a;
    }
    TempDrive drive;
};

TEST_P(DosAttrs, RoundTripAndWhereTheyLive) {
    bool x = GetParam();
    // What each store keeps: everything, or read-only and hidden.
    const uint8_t kept = x ? 0x27 : DOSATTR_READONLY | DOSATTR_HIDDEN;
    // The list ends with 0 straight after 0x27, so clearing is tried on a file with every settable
    // bit on as well as on a fresh one.
    const uint8_t sets[] = {0,
                            DOSATTR_READONLY,
                            DOSATTR_HIDDEN,
                            DOSATTR_READONLY | DOSATTR_HIDDEN,
                            DOSATTR_SYSTEM | DOSATTR_ARCHIVE,
                            0x27,
                            0};
    std::string file = drive.host("A.TXT").string();
    for (uint8_t a : sets) {
        ASSERT_EQ(dos_setattr("a.txt", a), DOS_OK);
        // Setting bits that the store cannot keep still succeeds; they are just not there on
        // reading. With the mode bits, system and archive (0x24) come back as 0x24 & 0x03 = 0.
        EXPECT_EQ(attr("A.TXT"), a & kept) << int(a);
        if (x) {
            char want[8];
            // The value is stored as hexadecimal text: 0x27 becomes the four characters 0x27, and
            // clearing everything stores 0x0 instead of removing the attribute.
            std::snprintf(want, sizeof want, "0x%x", a);
            EXPECT_EQ(stored(file), want);
        } else {
            // Read-only is a missing owner write bit and hidden is the execute bit for others. The
            // fallback must leave the extended attribute unwritten.
            EXPECT_EQ(!(mode_of(file) & S_IWUSR), bool(a & DOSATTR_READONLY)) << int(a);
            EXPECT_EQ(bool(mode_of(file) & S_IXOTH), bool(a & DOSATTR_HIDDEN)) << int(a);
            EXPECT_EQ(stored(file), "");
        }
    }
    // The other way: what the store holds shows as attributes.
    if (x) {
        // The length is given as 9 (four characters, the NUL and four more) because the value has
        // a NUL inside. What follows the NUL must be ignored: 0x22 reads as hidden and archive.
        ASSERT_EQ(setxattr(file.c_str(), "user.DOSATTRIB", "0x22\0more", 9, 0), 0);
    } else {
        ASSERT_EQ(chmod(file.c_str(), 0445), 0);  // no owner write, other execute
    }
    EXPECT_EQ(attr("A.TXT"),
              x ? DOSATTR_HIDDEN | DOSATTR_ARCHIVE : DOSATTR_READONLY | DOSATTR_HIDDEN);

    // Directories carry the directory bit; their mode bits are left alone.
    mode_t before = mode_of(drive.host("DIR"));
    // On a directory the execute bit means permission to enter, so the fallback cannot use it for
    // hidden. The call still succeeds there, but hidden is not kept.
    ASSERT_EQ(dos_setattr("DIR", DOSATTR_HIDDEN), DOS_OK);
    EXPECT_EQ(attr("dir"), DOSATTR_DIRECTORY | (x ? DOSATTR_HIDDEN : 0));
    EXPECT_EQ(mode_of(drive.host("DIR")), before);
    // Directory and volume label describe what an entry is, so they cannot be set on a file.
    EXPECT_EQ(dos_setattr("A.TXT", DOSATTR_DIRECTORY), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_setattr("A.TXT", DOSATTR_VOLUME), DOSERR_ACCESS_DENIED);
    uint8_t none;
    EXPECT_EQ(dos_getattr("NONE.TXT", &none), DOSERR_FILE_NOT_FOUND);
}

// Three ways to make a file, by handle, under a unique name and as a stream, must all add the
// archive bit to whatever attributes were asked for.
TEST_P(DosAttrs, CreatedFilesGetTheArchiveBit) {
    int h;
    ASSERT_EQ(dos_create("NEW.TXT", 0, &h), DOS_OK);
    dos_close(h);
    EXPECT_EQ(attr("NEW.TXT"),
              GetParam() ? DOSATTR_ARCHIVE : 0);  // the mode bits keep no archive bit
    std::string path;
    // An empty directory means the current one. The full DOS path comes back and is used to read
    // the attributes.
    ASSERT_EQ(dos_create_unique("", DOSATTR_HIDDEN, &h, &path), DOS_OK);
    dos_close(h);
    EXPECT_EQ(attr(path.c_str()), GetParam() ? DOSATTR_HIDDEN | DOSATTR_ARCHIVE : DOSATTR_HIDDEN);
    int err;
    FILE* f = dos_fopen("STREAM.TXT", "wb", &err);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(attr("STREAM.TXT"), GetParam() ? DOSATTR_ARCHIVE : 0);
}

// Both stores must refuse in the same way. Creating and opening with wb would empty the file, so
// the check has to come before the host file is touched.
TEST_P(DosAttrs, ReadOnlyFilesCannotBeWrittenOrDeleted) {
    ASSERT_EQ(dos_setattr("A.TXT", DOSATTR_READONLY), DOS_OK);
    int h, err;
    EXPECT_EQ(dos_open("A.TXT", DOS_OPEN_WRITE, &h), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_open("A.TXT", DOS_OPEN_RW | DOS_SHARE_DENY_NONE, &h), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_create("A.TXT", 0, &h), DOSERR_ACCESS_DENIED);
    // On the host, deleting depends on the directory's permissions and not on the file's, so this
    // refusal has to come from the DOS layer itself.
    EXPECT_EQ(dos_delete("A.TXT"), DOSERR_ACCESS_DENIED);
    for (const char* mode : {"wb", "ab", "r+b"}) {
        EXPECT_EQ(dos_fopen("A.TXT", mode, &err), nullptr) << mode;
        EXPECT_EQ(err, DOSERR_ACCESS_DENIED) << mode;
    }
    ASSERT_EQ(dos_open("A.TXT", DOS_OPEN_READ, &h), DOS_OK);  // reading is fine
    dos_close(h);
    EXPECT_EQ(drive.read("A.TXT"), "data");
    // Once the attribute is cleared the same delete succeeds, so it was the attribute alone that
    // stood in the way.
    ASSERT_EQ(dos_setattr("A.TXT", 0), DOS_OK);
    EXPECT_EQ(dos_delete("A.TXT"), DOS_OK);
    EXPECT_FALSE(drive.exists("A.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Store, DosAttrs, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             // The name becomes the last part of the test's name, so a failure
                             // shows which store was in use.
                             return p.param ? "Xattr" : "ModeBits";
                         });

}  // namespace
