// kwell's pages while a program runs: the code and constant data it gives
// back leave the process working as before, with fewer pages resident.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kwell/resident.h"
#include "kwell/session.h"

namespace {

// The file-backed resident size, in kB, from the kernel's own account.
long rss_file_kb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "RssFile:", 8) == 0) kb = std::atol(line + 8);
    std::fclose(f);
    return kb;
}

TEST(Resident, CodePagesGoAndTheProgramGoesOn) {
    long before = rss_file_kb();
    ASSERT_GT(before, 0);
    resident_release();
    long after = rss_file_kb();
    EXPECT_LT(after, before);
    // Code and constant data come back as they were.
    std::string program, tail;
    session_split("FORMENT SAMPLE.704", &program, &tail);
    EXPECT_EQ(program, "FORMENT");
    EXPECT_EQ(tail, std::string("\x0b SAMPLE.704\r"));
    resident_release();  // and again, with the pages just taken back
    EXPECT_EQ(std::to_string(1234), "1234");
}

}  // namespace
