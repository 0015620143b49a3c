// kwell's resident pages while a program runs (see resident.h).
//
// The pages given back are those of the read-only segments of kwell and its
// libraries, as their program headers name them; the writable segments,
// where the relocated pointers live, are never touched, nor is the kernel's
// own shared object.  Every call into the C library takes back the block of
// pages around it (the kernel maps a fault's neighbours too), so the ranges
// are gathered first and given back by bare system calls, and the wait
// itself is one more system call of the same kind: while kwell waits, its
// resident code is the one block around this file's code.
#include "kwell/resident.h"

#include <link.h>
#include <malloc.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int RANGES_MAX = 64;

struct Range {
    uintptr_t start, end;
};

// The C library's system call entry, called through its address: a call
// by name would go through kwell's table of call stubs, another block of
// pages.
using SyscallEntry = long (*)(long, ...);

struct Ranges {
    Range r[RANGES_MAX];
    int n = 0;
    uintptr_t page = 0;
    SyscallEntry volatile sys = nullptr;
};

void add(Ranges* rs, uintptr_t start, uintptr_t end) {
    if (end > start && rs->n < RANGES_MAX) rs->r[rs->n++] = {start, end};
}

// The vDSO: its program headers follow its ELF header, which the kernel
// names in the auxiliary vector.
bool is_vdso(const struct dl_phdr_info* info) {
    uintptr_t vdso = getauxval(AT_SYSINFO_EHDR);
    if (!vdso) return false;
    const auto* eh = reinterpret_cast<const ElfW(Ehdr)*>(vdso);
    return reinterpret_cast<uintptr_t>(info->dlpi_phdr) == vdso + eh->e_phoff;
}

int code_ranges(struct dl_phdr_info* info, size_t, void* data) {
    Ranges* rs = static_cast<Ranges*>(data);
    if (is_vdso(info)) return 0;
    uintptr_t page = rs->page;
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W)) continue;
        // Whole pages inside the segment only.
        uintptr_t start = (info->dlpi_addr + ph.p_vaddr + page - 1) & ~(page - 1);
        uintptr_t end = (info->dlpi_addr + ph.p_vaddr + ph.p_memsz) & ~(page - 1);
        add(rs, start, end);
    }
    return 0;
}

// The stack below the caller's frame, keeping one page for the calls that
// follow.
void stack_range(Ranges* rs, uintptr_t frame) {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return;
    char line[512];
    unsigned long start = 0, end = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps))
        found = std::strstr(line, "[stack]") && std::sscanf(line, "%lx-%lx", &start, &end) == 2;
    std::fclose(maps);
    uintptr_t top = (frame & ~(rs->page - 1)) - rs->page;
    if (found && frame > start && frame <= end) add(rs, start, top);
}

__attribute__((noinline)) void gather(Ranges* rs) {
    rs->page = (uintptr_t)sysconf(_SC_PAGESIZE);
    rs->sys = &syscall;
    char here;
    stack_range(rs, reinterpret_cast<uintptr_t>(&here));
    malloc_trim(0);
    dl_iterate_phdr(code_ranges, rs);
}

void give_back(const Ranges& rs) {
    for (int i = 0; i < rs.n; i++)
        rs.sys(SYS_madvise, rs.r[i].start, rs.r[i].end - rs.r[i].start, MADV_DONTNEED);
}

}  // namespace

void resident_release() {
    Ranges rs;
    gather(&rs);
    give_back(rs);
}

void resident_wait(pid_t pid) {
    Ranges rs;
    gather(&rs);
    give_back(rs);
    siginfo_t info;
    while (rs.sys(SYS_waitid, P_PID, pid, &info, WEXITED | WSTOPPED | WNOWAIT, nullptr) != 0 &&
           errno == EINTR) {
    }
}
