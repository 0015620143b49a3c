// Writing a whole buffer to a file descriptor: the one loop that the file
// layer, the devices and the terminal share.
#pragma once
#include <cstddef>

// write() until all of it is out, again after an interruption.  false with
// errno set; a write that takes nothing sets `zero_errno` (a file's disk
// that is full, a device that takes no more).
bool fd_write_all(int fd, const void* data, size_t n, int zero_errno);
