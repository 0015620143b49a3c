/*
 * Keeps calling write() past short counts until the buffer is used up.
 */
#include "platform/fdio.h"

#include <unistd.h>

#include <cerrno>

bool fd_write_all(int fd, const void* data, size_t n, int zero_errno) {
    const char* p = static_cast<const char*>(data);
    while (n) {
        ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) {
            // A return of 0 leaves errno stale, so the caller's value replaces it.
            if (k == 0) errno = zero_errno;
            return false;
        }
        p += k;
        n -= size_t(k);
    }
    return true;
}
