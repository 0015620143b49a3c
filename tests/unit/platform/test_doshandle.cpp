// DOS handles: reading, writing, seeking and truncating; sharing modes and
// record locks between handles (of this process and of another one);
// unique files; rename and delete; host errors as DOS errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "tests/support/temp_drive.h"

namespace {

// The tests work inside C:\FORMS on a file of ten known bytes, so damage by a refused call shows
// when it is read back.
class DosHandles : public ::testing::Test {
  protected:
    void SetUp() override {
        drive.mkdir("FORMS/SUB");
        drive.write("FORMS/DOC.70D", "0123456789");
        ASSERT_EQ(dos_chdir("C:\\FORMS"), DOS_OK);
    }
    // Also reached after a failed ASSERT. Handles left open would take their sharing modes and
    // table entries into the next test.
    void TearDown() override {
        for (int h : open_handles) dos_close(h);
    }
    // Open and remember for closing; the DOS result.
    int open(const char* path, int mode, int* h = nullptr) {
        int local;
        int err = dos_open(path, mode, &local);
        // Only handles that were really opened are remembered, so a refused open adds nothing to
        // close later.
        if (!err) open_handles.push_back(local);
        if (h) *h = local;
        return err;
    }
    // Takes only handles that came from open() above: erasing one that is not in the list would be
    // undefined. The name hides the host's close, which is why a test below has to write ::close.
    void close(int h) {
        EXPECT_EQ(dos_close(h), DOS_OK);
        open_handles.erase(std::find(open_handles.begin(), open_handles.end(), h));
    }
    // Handles still to be closed, in the order they were opened; the test of the handle limit
    // takes the newest from the end.
    std::vector<int> open_handles;
    TempDrive drive;
};

TEST_F(DosHandles, ReadWriteSeekAndTruncate) {
    int h;
    ASSERT_EQ(dos_create("NEW.DAT", 0, &h), DOS_OK);
    uint16_t info;
    ASSERT_EQ(dos_ioctl_get(h, &info), DOS_OK);
    EXPECT_EQ(info, 2 | 0x40);  // drive C, not written yet
    unsigned n;
    ASSERT_EQ(dos_write(h, "hello world", 11, &n), DOS_OK);
    EXPECT_EQ(n, 11u);
    ASSERT_EQ(dos_ioctl_get(h, &info), DOS_OK);
    // The first write clears the 0x40 bit, which leaves the drive number alone.
    EXPECT_EQ(info, 2);
    EXPECT_EQ(dos_ioctl_set(h, 0x20), DOSERR_INVALID_FUNCTION);  // no raw mode for files
    long pos;
    // Five bytes back from the end of eleven is position 6, where world begins.
    ASSERT_EQ(dos_seek(h, -5, 2, &pos), DOS_OK);
    EXPECT_EQ(pos, 6);
    char buf[16] = {};
    ASSERT_EQ(dos_read(h, buf, sizeof buf, &n), DOS_OK);
    // The buffer takes 16 bytes but 5 are left: a short read is a success, and the count says how
    // much is valid.
    EXPECT_EQ(std::string(buf, n), "world");
    ASSERT_EQ(dos_read(h, buf, sizeof buf, &n), DOS_OK);
    EXPECT_EQ(n, 0u);  // end of file
    // Position 5 is just after hello, so the empty write that follows cuts off the remaining six
    // bytes.
    ASSERT_EQ(dos_seek(h, 5, 0, &pos), DOS_OK);
    ASSERT_EQ(dos_write(h, "", 0, &n), DOS_OK);  // a write of nothing sets the size
    EXPECT_EQ(drive.read("FORMS/NEW.DAT"), "hello");
    ASSERT_EQ(dos_seek(h, 2, 0, &pos), DOS_OK);
    // Cuts at the current position, here 2, and needs no write.
    ASSERT_EQ(dos_truncate(h), DOS_OK);
    EXPECT_EQ(dos_commit(h), DOS_OK);
    EXPECT_EQ(drive.read("FORMS/NEW.DAT"), "he");
    // Origins are 0 for the start, 1 for the current position and 2 for the end; 3 is refused.
    EXPECT_EQ(dos_seek(h, 0, 3, &pos), DOSERR_INVALID_FUNCTION);
    EXPECT_EQ(dos_close(h), DOS_OK);
    // Nothing is opened between the two closes, so the number cannot have been given out again and
    // must be invalid.
    EXPECT_EQ(dos_close(h), DOSERR_INVALID_HANDLE);
    EXPECT_EQ(dos_read(h, buf, 1, &n), DOSERR_INVALID_HANDLE);
}

TEST_F(DosHandles, AccessModesAreKept) {
    int r, w;
    unsigned n;
    char c;
    // Two handles on one file, each with its own access: the reader may neither write nor
    // truncate, and the writer may not read.
    ASSERT_EQ(open("DOC.70D", DOS_OPEN_READ, &r), DOS_OK);
    ASSERT_EQ(open("DOC.70D", DOS_OPEN_WRITE, &w), DOS_OK);
    EXPECT_EQ(dos_write(r, "x", 1, &n), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_truncate(r), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_read(w, &c, 1, &n), DOSERR_ACCESS_DENIED);
    // 3 is none of the access modes, and 0x50 puts a 5 in the sharing bits, one more than the
    // highest mode there. Both are refused before the file matters.
    EXPECT_EQ(open("DOC.70D", 3), DOSERR_INVALID_ACCESS);
    EXPECT_EQ(open("DOC.70D", 0x50), DOSERR_INVALID_ACCESS);
    EXPECT_EQ(open("NONE.70D", DOS_OPEN_READ), DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(open("NODIR\\X", DOS_OPEN_READ), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(open("SUB", DOS_OPEN_READ), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(drive.read("FORMS/DOC.70D"), "0123456789");
}

TEST_F(DosHandles, SharingModesBetweenTwoHandles) {
    // Short names, so that each row of the table reads as two opens and their result.
    const int R = DOS_OPEN_READ, W = DOS_OPEN_WRITE, RW = DOS_OPEN_RW;
    const int ALL = DOS_SHARE_DENY_ALL, DW = DOS_SHARE_DENY_WRITE, DR = DOS_SHARE_DENY_READ,
              NONE = DOS_SHARE_DENY_NONE, COMPAT = DOS_SHARE_COMPAT;
    // The check runs both ways: the second open must not want what the first denies, nor deny what
    // the first already does. So RW with NONE and then R with DW fails, because the first handle
    // writes; R with NONE and then RW with DW succeeds, because the first only reads.
    struct Case {
        int first, second, result;
    } cases[] = {
        {RW | ALL, R | NONE, DOSERR_SHARING},
        {R | NONE, RW | ALL, DOSERR_SHARING},
        {R | DW, R | DW, DOS_OK},
        {R | DW, W | NONE, DOSERR_SHARING},
        {R | NONE, RW | DW, DOS_OK},
        {RW | NONE, R | DW, DOSERR_SHARING},
        {R | DR, R | NONE, DOSERR_SHARING},
        {W | DR, W | NONE, DOS_OK},
        {RW | COMPAT, RW | COMPAT, DOS_OK},
        {RW | ALL, R | COMPAT, DOSERR_SHARING},
        {R | NONE, R | NONE, DOS_OK},
        {W | DW, R | NONE, DOS_OK},
    };
    for (const Case& c : cases) {
        int a, b;
        ASSERT_EQ(open("DOC.70D", c.first, &a), DOS_OK);
        EXPECT_EQ(open("doc.70d", c.second, &b), c.result)
            << std::hex << c.first << " then " << c.second;
        // A refused open leaves b without a handle, so b is closed only when success was expected.
        if (c.result == DOS_OK) close(b);
        close(a);
        // Once the first is closed nothing stands in the way.
        ASSERT_EQ(open("DOC.70D", c.second, &b), DOS_OK);
        close(b);
    }
}

TEST_F(DosHandles, AnOpenDenyAllFileIsLeftAlone) {
    ASSERT_EQ(open("DOC.70D", DOS_OPEN_RW | DOS_SHARE_DENY_ALL), DOS_OK);
    int h, err;
    EXPECT_EQ(dos_fopen("DOC.70D", "rb", &err), nullptr);
    EXPECT_EQ(err, DOSERR_SHARING);
    // A host open with wb would empty the file at once, so sharing has to be checked before
    // anything is cut.
    EXPECT_EQ(dos_fopen("DOC.70D", "wb", &err), nullptr);
    EXPECT_EQ(err, DOSERR_SHARING);
    EXPECT_EQ(dos_create("DOC.70D", 0, &h), DOSERR_SHARING);
    // Deleting and renaming report access denied, where opening reports a sharing violation.
    EXPECT_EQ(dos_delete("DOC.70D"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_rename("DOC.70D", "SUB\\DOC.70D"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(drive.read("FORMS/DOC.70D"), "0123456789");  // not cut by the refused opens
}

TEST_F(DosHandles, SharingHoldsAgainstAnotherProcess) {
    // Two pipes keep the processes in step: the child reports on ready that it holds the file,
    // then waits on done until the parent has finished its checks.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t pid = fork();
    if (pid == 0) {
        int h;
        // The child reports the outcome as a letter, since a failed expectation in the child would
        // not reach the parent's test result.
        char c = dos_open("DOC.70D", DOS_OPEN_RW | DOS_SHARE_DENY_WRITE, &h) == DOS_OK ? 'y' : 'n';
        // _exit leaves without running destructors or exit handlers. The child has a copy of the
        // fixture and must not clear away the drive the parent is still using.
        if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) < 0) _exit(1);
        _exit(0);
    }
    char c = 0;
    // Waits here until the child has tried its open. Without this the parent might open the file
    // first and find nothing in its way.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    int h;
    EXPECT_EQ(open("DOC.70D", DOS_OPEN_WRITE | DOS_SHARE_DENY_NONE), DOSERR_SHARING);
    // The child denies writing only, so a reader gets in, provided it does not itself deny the
    // writing the child is doing.
    EXPECT_EQ(open("DOC.70D", DOS_OPEN_READ | DOS_SHARE_DENY_NONE, &h), DOS_OK);
    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status;
    // The child never closes its handle; its end has to free the file. The parent must wait for
    // that end before it tries to write again.
    waitpid(pid, &status, 0);
    EXPECT_EQ(open("DOC.70D", DOS_OPEN_WRITE | DOS_SHARE_DENY_NONE),
              DOS_OK);  // gone with the process
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

// Locks belong to a handle and not to the process. Plain POSIX record locks would not do, as two
// locks of one process never conflict.
TEST_F(DosHandles, RecordLocksConflictBetweenHandles) {
    int a, b;
    ASSERT_EQ(open("DOC.70D", DOS_OPEN_RW | DOS_SHARE_DENY_NONE, &a), DOS_OK);
    ASSERT_EQ(open("DOC.70D", DOS_OPEN_RW | DOS_SHARE_DENY_NONE, &b), DOS_OK);
    // Locks bytes 0 to 9. The next request covers 5 to 14 and overlaps; the one after starts at 10
    // and does not.
    EXPECT_EQ(dos_lock(a, 0, 10, false), DOS_OK);
    EXPECT_EQ(dos_lock(b, 5, 10, false), DOSERR_LOCK);
    EXPECT_EQ(dos_lock(b, 10, 5, false), DOS_OK);  // the next byte on is free
    // The last argument true unlocks, after which b can take the same ten bytes.
    EXPECT_EQ(dos_lock(a, 0, 10, true), DOS_OK);
    EXPECT_EQ(dos_lock(b, 0, 10, false), DOS_OK);
    // Byte 9 is the last one b has just locked, so a lock of one byte is enough to conflict.
    EXPECT_EQ(dos_lock(a, 9, 1, false), DOSERR_LOCK);
    close(b);  // closing gives up its locks
    EXPECT_EQ(dos_lock(a, 9, 1, false), DOS_OK);
    // An empty range and one that starts before the file are refused as bad requests, not as
    // conflicts.
    EXPECT_EQ(dos_lock(a, 0, 0, false), DOSERR_INVALID_FUNCTION);
    EXPECT_EQ(dos_lock(a, -1, 4, false), DOSERR_INVALID_FUNCTION);
}

TEST_F(DosHandles, UniqueFilesGetFreshNames) {
    // The prefix is the full DOS path expected back. An empty directory and a bare C: both mean
    // the current one, while a backslash is the root.
    struct Case {
        const char* dir;
        const char* prefix;
        const char* host_dir;
    } cases[] = {{"C:\\FORMS\\SUB\\", "C:\\FORMS\\SUB\\", "FORMS/SUB/"},
                 {"", "C:\\FORMS\\", "FORMS/"},
                 {"C:", "C:\\FORMS\\", "FORMS/"},
                 {"\\", "C:\\", ""}};
    for (const Case& c : cases) {
        int h1, h2;
        std::string p1, p2;
        ASSERT_EQ(dos_create_unique(c.dir, 0, &h1, &p1), DOS_OK) << c.dir;
        ASSERT_EQ(dos_create_unique(c.dir, 0, &h2, &p2), DOS_OK) << c.dir;
        EXPECT_NE(p1, p2);
        for (const std::string& p : {p1, p2}) {
            ASSERT_EQ(p.compare(0, std::strlen(c.prefix), c.prefix), 0) << p;
            std::string name = p.substr(std::strlen(c.prefix));
            // The names are eight hexadecimal digits in capitals with no extension, so they are
            // valid DOS names.
            EXPECT_EQ(name.size(), 8u);
            EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
            EXPECT_TRUE(drive.exists(c.host_dir + name)) << p;
        }
        unsigned n;
        EXPECT_EQ(dos_write(h1, "x", 1, &n), DOS_OK);
        dos_close(h1);
        dos_close(h2);
        // Deleting comes after the handles are closed, as a file that is held open may not be
        // deleted.
        EXPECT_EQ(dos_delete(p1.c_str()), DOS_OK);
        EXPECT_EQ(dos_delete(p2.c_str()), DOS_OK);
    }
    int h;
    std::string p;
    EXPECT_EQ(dos_create_unique("C:\\NODIR\\", 0, &h, &p), DOSERR_PATH_NOT_FOUND);
    // DOC.70D exists but is a file, so it is no directory to make anything in.
    EXPECT_EQ(dos_create_unique("DOC.70D", 0, &h, &p), DOSERR_PATH_NOT_FOUND);
}

// A complete new copy takes the old file's place in one step; files that
// may not be replaced stay as they are.
TEST_F(DosHandles, ReplaceTakesTheOldFilesPlace) {
    drive.write("FORMS/NEW.TMP", "new");
    drive.write("FORMS/OLD.704", "old");
    // A plain rename never overwrites; taking the place of an existing file is what dos_replace is
    // for.
    EXPECT_EQ(dos_rename("NEW.TMP", "OLD.704"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_replace("NEW.TMP", "OLD.704"), DOS_OK);
    EXPECT_EQ(drive.read("FORMS/OLD.704"), "new");
    EXPECT_FALSE(drive.exists("FORMS/NEW.TMP"));

    drive.write("FORMS/NEW.TMP", "newer");
    ASSERT_EQ(dos_setattr("OLD.704", DOSATTR_READONLY), DOS_OK);
    EXPECT_EQ(dos_replace("NEW.TMP", "OLD.704"), DOSERR_ACCESS_DENIED);
    // Sets archive alone, which takes read-only away again, so the next refusal has another cause.
    ASSERT_EQ(dos_setattr("OLD.704", DOSATTR_ARCHIVE), DOS_OK);
    int h;
    // Even a handle that only reads keeps the old file from being replaced.
    ASSERT_EQ(dos_open("OLD.704", DOS_OPEN_READ, &h), DOS_OK);
    EXPECT_EQ(dos_replace("NEW.TMP", "OLD.704"), DOSERR_ACCESS_DENIED);   // held open
    dos_close(h);
    drive.mkdir("FORMS/SUB");
    EXPECT_EQ(dos_replace("NEW.TMP", "SUB"), DOSERR_ACCESS_DENIED);
    // After three refusals the old file is unchanged. The new one is still there too, or the next
    // call would have nothing to move.
    EXPECT_EQ(drive.read("FORMS/OLD.704"), "new");
    EXPECT_EQ(dos_replace("NEW.TMP", "OTHER.704"), DOS_OK);   // no old file: a rename
    EXPECT_EQ(drive.read("FORMS/OTHER.704"), "newer");
}

TEST_F(DosHandles, RenameWithinADriveAndDelete) {
    // mkdtemp writes the finished name over the X characters, so this must be an array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kwtest-d-XXXXXX";
    std::string other = mkdtemp(tmpl);
    ASSERT_EQ(dos_map_drive('D', other), DOS_OK);
    // The rows run in order on one file: the first moves it to SUB, the refused ones must leave it
    // there, and the last brings it to the root. PRN is refused because a device name cannot be a
    // file name.
    struct Case {
        const char* from;
        const char* to;
        int result;
    } cases[] = {
        {"DOC.70D", "sub\\moved.70d", DOS_OK},  // across directories; the new name in capitals
        {"SUB\\MOVED.70D", "D:\\X.70D", DOSERR_NOT_SAME_DEVICE},
        {"NONE.70D", "X.70D", DOSERR_FILE_NOT_FOUND},
        {"NODIR\\A", "X.70D", DOSERR_PATH_NOT_FOUND},
        {"SUB\\MOVED.70D", "NODIR\\X", DOSERR_PATH_NOT_FOUND},
        {"SUB\\MOVED.70D", "SUB", DOSERR_ACCESS_DENIED},  // the new name is taken
        {"SUB\\MOVED.70D", "PRN", DOSERR_ACCESS_DENIED},
        {"SUB\\MOVED.70D", "\\BACK.70D", DOS_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dos_rename(c.from, c.to), c.result) << c.from << " -> " << c.to;
    EXPECT_EQ(drive.read("BACK.70D"), "0123456789");
    EXPECT_FALSE(drive.exists("FORMS/DOC.70D"));

    EXPECT_EQ(dos_delete("\\BACK.70D"), DOS_OK);
    EXPECT_FALSE(drive.exists("BACK.70D"));
    EXPECT_EQ(dos_delete("\\BACK.70D"), DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(dos_delete("SUB"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dos_delete("NODIR\\X"), DOSERR_PATH_NOT_FOUND);
    // The drive is unmapped before its folder is removed, so that D never points at nothing.
    dos_map_drive('D', "");
    std::filesystem::remove_all(other);
}

TEST_F(DosHandles, TooManyOpenFiles) {
    int h, err = DOS_OK;
    // 200 is only a stop for the loop; the table must be full before that.
    for (int i = 0; i < 200 && err == DOS_OK; i++) err = open("DOC.70D", DOS_OPEN_READ, &h);
    EXPECT_EQ(err, DOSERR_TOO_MANY_OPEN);
    // The failed open was not remembered, so the last entry is a valid handle. Giving up one is
    // enough to open one more.
    close(open_handles.back());
    EXPECT_EQ(open("DOC.70D", DOS_OPEN_READ), DOS_OK);
}

TEST_F(DosHandles, StreamsOnDosPaths) {
    int err;
    FILE* f = dos_fopen("sub\\report.704", "wb", &err);
    ASSERT_NE(f, nullptr);
    std::fputs("one", f);
    // The text may still be in the stream's buffer. Committing has to bring it to the file, which
    // is read next while the stream is open.
    EXPECT_EQ(dos_fcommit(f), DOS_OK);
    EXPECT_EQ(drive.read("FORMS/SUB/REPORT.704"), "one");
    std::fclose(f);
    f = dos_fopen("SUB\\REPORT.704", "ab", &err);
    ASSERT_NE(f, nullptr);
    std::fputs("two", f);
    std::fclose(f);
    // Opening with r+b keeps the contents and starts at the front, so ON replaces the first two
    // letters of onetwo.
    f = dos_fopen("sub\\Report.704", "r+b", &err);
    ASSERT_NE(f, nullptr);
    std::fputs("ON", f);
    std::fclose(f);
    EXPECT_EQ(drive.read("FORMS/SUB/REPORT.704"), "ONetwo");
    long size;
    EXPECT_EQ(dos_filesize("SUB\\REPORT.704", &size), DOS_OK);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(dos_exists("SUB\\REPORT.704"), 1);
    // A directory does not count as an existing file.
    EXPECT_EQ(dos_exists("SUB"), 0);
    EXPECT_EQ(dos_fopen("NONE.704", "rb", &err), nullptr);
    EXPECT_EQ(err, DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(dos_fopen("NODIR\\X.704", "wb", &err), nullptr);
    EXPECT_EQ(err, DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(dos_fopen("SUB", "rb", &err), nullptr);
    EXPECT_EQ(err, DOSERR_ACCESS_DENIED);
}

// Several host errors share a DOS number: no permission, a read-only file system and a directory
// that is not empty all become 5. No error stays 0.
TEST(DosErrors, HostErrorsMapToDosNumbers) {
    struct Case {
        int err, dos;
    } cases[] = {{ENOENT, 2},  {ENOTDIR, 3},   {EMFILE, 4},   {EACCES, 5},  {EROFS, 5},
                 {EBADF, 6},   {ENOMEM, 8},    {EXDEV, 17},   {EAGAIN, 33}, {ENOSPC, 39},
                 {EEXIST, 80}, {ENOTEMPTY, 5}, {ETXTBSY, 32}, {EIO, 31},    {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(dos_error_from_errno(c.err), c.dos) << std::strerror(c.err);
}

}  // namespace
