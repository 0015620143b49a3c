// kwell's resident pages while a program runs (see resident.h).  The pages
// given back are those of the read-only segments of kwell and its libraries
// (code and constant data), as their program headers name them: those are
// copies of the files' bytes, which come back from the page cache when they
// are needed again.  The writable segments, where the relocated pointers
// live, are never touched, nor is the kernel's own shared object.
#include "kwell/resident.h"

#include <link.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

int release_object(struct dl_phdr_info* info, size_t, void* page_size) {
    uintptr_t page = *static_cast<uintptr_t*>(page_size);
    // The vDSO: the kernel's, mapped by it, named after it.
    uintptr_t vdso = getauxval(AT_SYSINFO_EHDR);
    uintptr_t phdr = reinterpret_cast<uintptr_t>(info->dlpi_phdr);
    if (info->dlpi_addr == vdso || (vdso && phdr - vdso < 4 * page) ||
        std::strncmp(info->dlpi_name, "linux-", 6) == 0)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W)) continue;
        // Whole pages inside the segment only.
        uintptr_t start = (info->dlpi_addr + ph.p_vaddr + page - 1) & ~(page - 1);
        uintptr_t end = (info->dlpi_addr + ph.p_vaddr + ph.p_memsz) & ~(page - 1);
        if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
    return 0;
}

}  // namespace

void resident_release() {
    uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    dl_iterate_phdr(release_object, &page);
}
