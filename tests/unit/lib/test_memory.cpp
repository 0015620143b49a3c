// Fatal exits, heap allocation with the save-before-exit path, and the
// scratch area.
#include <gtest/gtest.h>

#include "lib/fatal.h"
#include "lib/scratch.h"
#include "lib/state.h"
#include "tests/support/exit_trap.h"

namespace {

// Checks the scratch area, the heap calls and the exits taken when either runs out. get_buf hands
// out consecutive pieces of lib.io_buf by moving lib.scratch_next up, and rel_buf and reset_buf
// move it down again. SaveSpy takes the place of the lib.save_work hook and records the calls and
// the last argument. Its counter and lib are global, so the fixture sets them up for each test and
// removes the hook afterwards.
struct SaveSpy {
    static inline int calls = 0;
    static inline bool last_retry = false;
    static void save(bool retry) {
        calls++;
        last_retry = retry;
    }
};

class Memory : public ::testing::Test {
protected:
    void SetUp() override {
        lib_alloc_buffers();
        SaveSpy::calls = 0;
        lib.save_work = SaveSpy::save;
    }
    void TearDown() override {
        lib.save_work = nullptr;
        lib.editing = 0;
        lib_free_buffers();
    }
};

TEST_F(Memory, GetBufTakesExactlyTheRemainingBytes) {
    char* a = get_buf(100);
    EXPECT_EQ(a, (char*)lib.io_buf);
    EXPECT_EQ(a[0], 0);
    // The second piece must start right after the first 100 bytes and use up the rest, so sizes
    // are neither rounded up nor given a header.
    char* b = get_buf(SCRATCH_SIZE - 100);
    EXPECT_EQ(b, a + 100);
    EXPECT_EQ(scratch_free(), 0);
    EXPECT_EQ(SaveSpy::calls, 0);

    ExitTrap e = trap_exit([] { get_buf(1); });
    EXPECT_EQ(e.code, 8);
    EXPECT_NE(e.message.find("Buffer allocation error."), std::string::npos);
    EXPECT_NE(e.message.find("get_buf()=0, size=1"), std::string::npos);
    EXPECT_EQ(SaveSpy::calls, 1);   // one save attempt, without questions
    EXPECT_FALSE(SaveSpy::last_retry);
}

TEST_F(Memory, RelBufOnlyAcceptsMarksInsideTheUsedPart) {
    char* a = get_buf(10);
    char* b = get_buf(10);
    char* next = (char*)lib.scratch_next;
    rel_buf(a - 1);      // below the area
    EXPECT_EQ((char*)lib.scratch_next, next);
    rel_buf(next);       // at scratch_next
    EXPECT_EQ((char*)lib.scratch_next, next);
    rel_buf(next + 5);   // above it
    EXPECT_EQ((char*)lib.scratch_next, next);
    // A valid mark gives back everything from it onwards: b lies 10 bytes in, so the piece at a
    // stays in use.
    rel_buf(b);
    EXPECT_EQ((char*)lib.scratch_next, b);
    reset_buf();
    EXPECT_EQ(lib.scratch_next, lib.io_buf);
}

TEST_F(Memory, GetmemFailureSavesWhileEditingThenExits8) {
    for (int editing : {0, 1}) {
        SaveSpy::calls = 0;
        lib.editing = editing;
        getmem_fail_next();
        ExitTrap e = trap_exit([] { getmem(1234); });
        EXPECT_EQ(e.code, 8);
        EXPECT_EQ(e.message, "\a\r\nMemory allocation error.\r\nmalloc()=0, size=1234\n");
        // The loop value doubles as the expected number of saves: none while not editing, one
        // while editing.
        EXPECT_EQ(SaveSpy::calls, editing);
        if (editing) {
            EXPECT_TRUE(SaveSpy::last_retry);
        }
    }
}

TEST_F(Memory, FreeptrClearsThePointer) {
    char* p = (char*)getmem(10);
    // Takes the address of the pointer so that it can set the caller's copy to null, which is what
    // makes the second call harmless.
    freeptr(&p);
    EXPECT_EQ(p, nullptr);
    freeptr(&p);   // a cleared pointer is left alone
    EXPECT_EQ(p, nullptr);
}

}  // namespace
