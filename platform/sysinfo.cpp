// Memory figures of the running process: the allocator's free bytes, the
// stack's room from its limit and the stack's start, the break, the
// system's available memory, and where code and data were loaded.
#include "platform/sysinfo.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Set by the linker: the first byte of the program's image (its code comes
// first) and the first byte of its initialised data.
extern "C" char __executable_start;
extern "C" char __data_start;

namespace {

// A number field of /proc/self/stat (1-based, after the command's name).
unsigned long stat_field(int field) {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The name may hold blanks and parentheses: the fields start after the
    // last ")", with field 3.
    char* p = std::strrchr(buf, ')');
    if (!p) return 0;
    p++;
    for (int i = 3; i <= field; i++) {
        while (*p == ' ') p++;
        if (i == field) return std::strtoul(p, nullptr, 10);
        p = std::strchr(p, ' ');
        if (!p) return 0;
    }
    return 0;
}

long long mem_available() {
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return -1;
    char line[256];
    long long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) break;
    std::fclose(f);
    return kb < 0 ? -1 : kb * 1024;
}

constexpr int STAT_STARTSTACK = 28;

}  // namespace

void sys_memory(SysMemory* out) {
    struct mallinfo2 mi = mallinfo2();
    out->heap_free = (unsigned long)mi.fordblks;
    out->heap_top = (unsigned long)mi.keepcost;
    out->heap_size = (unsigned long)(mi.arena + mi.hblkhd);
    out->heap_used = (unsigned long)(mi.uordblks + mi.hblkhd);
    out->free_blocks = (unsigned long)mi.ordblks;
    out->system_free = mem_available();

    // The stack grows down from its start; the limit bounds its whole size.
    char here = 0;
    unsigned long start = stat_field(STAT_STARTSTACK);
    unsigned long sp = (unsigned long)(uintptr_t)&here;
    unsigned long used = start > sp ? start - sp : 0;
    struct rlimit rl;
    out->stack_free = 0;
    if (getrlimit(RLIMIT_STACK, &rl) == 0) {
        if (rl.rlim_cur == RLIM_INFINITY)
            out->stack_free = out->system_free > 0 ? (unsigned long)out->system_free : 0;
        else if (rl.rlim_cur > used)
            out->stack_free = (unsigned long)(rl.rlim_cur - used);
    }

    out->brk = (unsigned long)(uintptr_t)sbrk(0);
    out->data_start = (unsigned long)(uintptr_t)&__data_start;
    out->code_start = (unsigned long)(uintptr_t)&__executable_start;
}
