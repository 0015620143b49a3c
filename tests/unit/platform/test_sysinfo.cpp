// The memory figures of the version screen: the stack's room shrinks as
// the stack grows, the figures of the image lie in the order the linker
// lays it out, and the system reports memory to give.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sysinfo.h"

namespace {

constexpr size_t DEEP = 256 * 1024;

// Take the figures with DEEP bytes more of stack in use.
__attribute__((noinline)) void deeper(SysMemory* out) {
    volatile char big[DEEP];
    std::memset((char*)big, 1, sizeof big);
    sys_memory(out);
    (void)big[DEEP - 1];
}

TEST(SysMemory, FiguresFollowTheProcess) {
    SysMemory shallow, deep;
    sys_memory(&shallow);
    deeper(&deep);
    ASSERT_GT(shallow.stack_free, DEEP);
    EXPECT_LE(deep.stack_free + DEEP, shallow.stack_free);
    EXPECT_LT(shallow.code_start, shallow.data_start);
    EXPECT_LT(shallow.data_start, shallow.brk);
    EXPECT_GT(shallow.system_free, 0);
}

}  // namespace
