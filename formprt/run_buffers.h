// The buffers FORMPRT holds for the whole run, and the check at its end
// that none of them was written beyond its bounds.
//
// On DOS the check walked the near and far heaps and looked for a stray
// write through a null pointer.  Here a null pointer write ends the program
// at once, and the C library checks its own heap when memory is freed; what
// is left to check is the program's own buffers.  Each run buffer lies
// between two guard zones: a damaged zone before a buffer is reported as a
// bad start of the heap, one after it as a bad node; the small buffers are
// the near heap, the copy buffer the far heap.
#pragma once
#include <cstdint>
#include <string>

constexpr int MSG_BUF_SIZE = 1000;
constexpr int PATH_BUF_SIZE = 80;
constexpr int COPY_BUF_SIZE = 4096;
constexpr int STR_SLOTS = 10;
constexpr int STR_SLOT_SIZE = 101;

struct RunBuffers {
    char* msg = nullptr;     // messages
    char* path = nullptr;    // paths being built
    uint8_t* copy = nullptr; // files copied to the printer
    char* slot[STR_SLOTS] = {};
};
extern RunBuffers rb;

void alloc_run_buffers();
// Check the guards (when the check is registered) and free the buffers.
void free_run_buffers();
// What the exit check finds: its texts, "" when every buffer is intact.
std::string exit_check_text();
