// The run buffers and the exit check (see run_buffers.h).
#include "formprt/run_buffers.h"

#include <cstring>

#include "formprt/formprt.h"
#include "formprt/messages.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"

// Allocates the run's buffers between guard zones, tests those zones on request and at exit, and
// frees everything. The pointers in rb point past the leading zone, so allocation, check and
// release must agree on the zone size and on each buffer's size.
RunBuffers rb;

namespace {

constexpr int GUARD = 16;
// Not zero, so a string terminator written one byte too far shows as damage.
constexpr uint8_t GUARD_BYTE = 0xA5;

// For the 80-byte path buffer this takes 112 bytes: guards at 0-15 and 96-111, with the caller's
// zeroed bytes starting at 16.
void* guarded(size_t size) {
    uint8_t* p = (uint8_t*)getmem(size + 2 * GUARD);
    std::memset(p, GUARD_BYTE, GUARD);
    std::memset(p + GUARD, 0, size);
    std::memset(p + GUARD + size, GUARD_BYTE, GUARD);
    return p + GUARD;
}

bool intact(const uint8_t* zone) {
    for (int i = 0; i < GUARD; i++)
        if (zone[i] != GUARD_BYTE) return false;
    return true;
}

struct Finding {
    bool bad_start = false, bad_node = false;
};
void check(const void* buf, size_t size, Finding* f) {
    if (!buf) return;
    const uint8_t* p = (const uint8_t*)buf;
    if (!intact(p - GUARD)) f->bad_start = true;
    if (!intact(p + size)) f->bad_node = true;
}

// Steps back over the leading guard, because the heap knows only the address getmem returned.
void release(void* buf) {
    if (!buf) return;
    void* base = (uint8_t*)buf - GUARD;
    freeptr(&base);
}

}  // namespace

void alloc_run_buffers() {
    rb.msg = (char*)guarded(MSG_BUF_SIZE);
    rb.path = (char*)guarded(PATH_BUF_SIZE);
    rb.copy = (uint8_t*)guarded(COPY_BUF_SIZE);
    for (char*& s : rb.slot) s = (char*)guarded(STR_SLOT_SIZE);
}

// Buffers share one Finding per heap, so several damaged ones still give each text once.
std::string exit_check_text() {
    Finding near_heap, far_heap;
    check(rb.msg, MSG_BUF_SIZE, &near_heap);
    check(rb.path, PATH_BUF_SIZE, &near_heap);
    for (char* s : rb.slot) check(s, STR_SLOT_SIZE, &near_heap);
    check(rb.copy, COPY_BUF_SIZE, &far_heap);
    std::string text;
    if (near_heap.bad_node) text += "\nBad node in near heap.";
    if (near_heap.bad_start) text += "\nBad start of near heap.";
    if (far_heap.bad_node) text += "\nBad node in far heap.";
    if (far_heap.bad_start) text += "\nBad start of far heap.";
    return text;
}

void free_run_buffers() {
    // Must come before the releases, since it reads the guard zones.
    if (fp.check_at_exit) {
        std::string found = exit_check_text();
        if (!found.empty()) {
            conprint("%s\n\aPRESS ANY KEY TO FINISH EXIT. ", found.c_str());
            readkey();
        }
    }
    release(rb.msg);
    release(rb.path);
    release(rb.copy);
    for (char* s : rb.slot) release(s);
    // Nulls the freed pointers, which check and release then skip.
    rb = RunBuffers();
}
