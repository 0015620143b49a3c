// Figures about this process's memory, as the version screen reports them:
// what DOS would tell of a program's heap, stack and segments, in the terms
// a Linux process has for them.
#pragma once

struct SysMemory {
    unsigned long heap_free;    // bytes free inside the heap the allocator holds
    unsigned long heap_top;     // the free top of that heap: the block it gives without growing
    unsigned long heap_size;    // bytes the allocator holds from the system, in all
    unsigned long heap_used;    // of those, bytes given out to the program
    unsigned long free_blocks;  // free blocks inside the heap
    unsigned long stack_free;   // bytes the stack can still grow by
    unsigned long brk;          // the current end of the data segment (the break)
    long long system_free;      // bytes the system could give programs (MemAvailable)
    unsigned long data_start;   // address where the program's data begins
    unsigned long code_start;   // address where the program's code begins
};

// Take the figures now.  A figure the system does not tell is 0 (-1 for
// system_free).
void sys_memory(SysMemory* out);
