// The scratch area: io_buf used as a bump allocator for short-lived texts.
#include "lib/scratch.h"

#include <cstdio>

#include "lib/fatal.h"
#include "lib/state.h"

int scratch_free() {
    if (!lib.io_buf) return 0;
    return (int)(lib.io_buf + SCRATCH_SIZE - lib.scratch_next);
}

char* get_buf(int size) {
    int left = scratch_free();
    if (size < 0 || size > left) {
        // Out of scratch space is an internal limit: keep the user's work
        // (one attempt, no questions), then end.
        if (lib.save_work) lib.save_work(false);
        char text[80];
        std::snprintf(text, sizeof text, "\a\r\nBuffer allocation error.\r\nget_buf()=%u, size=%d\n",
                      (unsigned)left, size);
        exit_msg(8, text);
    }
    char* p = (char*)lib.scratch_next;
    lib.scratch_next += size;
    if (size > 0) p[0] = 0;
    return p;
}

void rel_buf(const char* mark) {
    const uint8_t* m = (const uint8_t*)mark;
    if (lib.io_buf && m >= lib.io_buf && m < lib.scratch_next) lib.scratch_next = (uint8_t*)m;
}

void reset_buf() { lib.scratch_next = lib.io_buf; }
