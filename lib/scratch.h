// The 4096-byte scratch area: io_buf doubles as a bump allocator for
// short-lived texts, released back to a mark or as a whole.
#pragma once
#include <cstddef>

constexpr int SCRATCH_SIZE = 4096;

char* get_buf(int size);
void rel_buf(const char* mark);
void reset_buf();
int scratch_free();        // bytes still free
