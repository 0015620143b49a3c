// The logon handshake, the command-line buffers and the release version file.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/logon.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/temp_drive.h"

namespace {

// Checks how a program finds the shared area and its parameter block, how command lines and a code
// pass through that area, and how the release version file is read. The tests attach the fixture's
// TestArea or leave it detached, call the function, and then look at the raw bytes, so the offsets
// are tested too. A refused logon ends the program, which is why trap_exit is needed to catch its
// code and message. TearDown clears the attachment and logon_block because both refer to memory of
// the fixture.
class Logon : public ::testing::Test {
protected:
    void SetUp() override { vid_init_backend(VID_HEADLESS); }
    void TearDown() override {
        area_attach_memory(nullptr);
        logon_block = nullptr;
    }
    TestArea area;
};

TEST_F(Logon, RefusesToRunWithoutAValidArea) {
    // Each row breaks one condition and keeps the others good, so a row fails if its own check is
    // missing. Only the family mismatch gets past the marker check and gives the other message.
    struct Case {
        const char* what;
        bool attach;
        uint16_t offset;
        uint8_t marker, family;
        const char* message;
    } cases[] = {
        {"no area", false, 0, 0xAA, 171, "MUST RUN WITH KWELL"},
        {"non-zero offset word", true, 4, 0xAA, 171, "MUST RUN WITH KWELL"},
        {"wrong marker", true, 0, 0x55, 171, "MUST RUN WITH KWELL"},
        {"wrong family", true, 0, 0xAA, 170, "Improper Logon"},
    };
    for (const Case& c : cases) {
        // Both bytes are set in each round because the cases share one area and would otherwise
        // inherit the values of the row before.
        area.bytes[AREA_MARKER] = c.marker;
        area.bytes[AREA_FAMILY] = c.family;
        area_attach_memory(c.attach ? area.bytes : nullptr, c.offset);
        ExitTrap e = trap_exit([] { logon(171); });
        EXPECT_EQ(e.code, 1) << c.what;
        EXPECT_EQ(e.message, c.message) << c.what;
    }
}

TEST_F(Logon, KeepsTheBlockPointer) {
    area_attach_memory(area.bytes);
    logon(171);
    EXPECT_EQ(logon_block, area.bytes + AREA_BLOCK);
    EXPECT_STREQ(blk_text(BLK_RPT_EXT), "704");
}

TEST_F(Logon, CommandLineOf124CharactersFillsItsBufferExactly) {
    area.attach();
    // 124 characters and two NULs fill the 126 bytes of one buffer. The second buffer therefore
    // starts at 126 and ends at 126 + 125 = 251.
    std::string cmd(124, 'x');
    setnextcmd(cmd.c_str());
    setretcmd(cmd.c_str());
    EXPECT_EQ(std::memcmp(area.bytes + AREA_NEXT_CMD, cmd.data(), 124), 0);
    EXPECT_EQ(area.bytes[124], 0);
    EXPECT_EQ(area.bytes[125], 0);
    EXPECT_EQ(area.bytes[126 + 123], 'x');
    EXPECT_EQ(area.bytes[126 + 124], 0);
    EXPECT_EQ(area.bytes[126 + 125], 0);
    EXPECT_EQ(area.bytes[AREA_MARKER], AREA_MARKER_VALID);   // ends just before the marker
    char out[AREA_CMD_SIZE];
    getretcmd(out);
    EXPECT_EQ(std::string(out), cmd);
}

TEST_F(Logon, CommandOperationsDoNothingWithoutArea) {
    area_attach_memory(nullptr);
    setnextcmd("X");
    setretcmd("Y");
    setcode(5);
    // The text set beforehand shows that getretcmd leaves the caller's buffer alone when there is
    // no area, so a caller cannot count on it being filled.
    char out[8] = "keep";
    getretcmd(out);
    EXPECT_STREQ(out, "keep");
    // The bytes still exist although they are detached, so a write that went there regardless
    // would be seen.
    EXPECT_EQ(area.bytes[0], 0);
    EXPECT_EQ(area.bytes[AREA_FAMILY], FAMILY_CODE);
}

TEST_F(Logon, SetcodeNeedsTheMarker) {
    area.attach();
    setcode(99);
    EXPECT_EQ(area.bytes[AREA_FAMILY], 99);
    area.bytes[AREA_MARKER] = 0;
    setcode(171);
    EXPECT_EQ(area.bytes[AREA_FAMILY], 99);
}

TEST_F(Logon, ReleaseVersionFile) {
    TempDrive drive;
    // The "1" is appended as a separate string in the cases, because a hex escape takes in all the
    // hex digits that follow: "\x1a1" would be a single escape.
    const std::string head = "product notes\r\n\x1a";
    const std::string seven = "l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* expect;
    } cases[] = {
        {"version line", head + "1" + seven + "1.63.07\r\n", "1.63.07"},
        {"trailing blanks and tabs", head + "1" + seven + "2.01  \t\r\n", "2.01"},
        {"blank eighth line", head + "1" + seven + "   \r\n", "1.63.??"},
        {"cut to 15", head + "1" + seven + "1234567890ABCDEFGHIJ\n", "1234567890ABCDE"},
        {"no 1 after ctrl-z", head + "2" + seven + "9.99\n", "1.63.??"},
        {"too few lines", head + "1l1\nl2\n", "1.63.??"},
        {"no ctrl-z at all", "just text\n", "1.63.??"},
    };
    area.attach();
    for (const Case& c : cases) {
        // release_version keeps its value between rounds, so the blank line that follows 2.01 also
        // shows that an old version is replaced by the fallback.
        drive.write("704_MAP.FMI", c.bytes);
        readversion();
        EXPECT_STREQ(release_version, c.expect) << c.what;
    }
    std::filesystem::remove(drive.host("704_MAP.FMI"));
    readversion();
    EXPECT_STREQ(release_version, "1.63.??");
}

}  // namespace
