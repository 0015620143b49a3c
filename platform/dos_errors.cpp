// Host errno values mapped onto the DOS error numbers that the programs
// test for.  Callers that know more than errno does (a missing directory in
// the middle of a path is "path not found", not "file not found") decide
// that themselves before they fall back on this table.
#include "platform/dos_errors.h"

#include <cerrno>

int dos_error_from_errno(int err) {
    switch (err) {
        case 0:
            return DOS_OK;
        case ENOENT:
            return DOSERR_FILE_NOT_FOUND;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return DOSERR_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE:
            return DOSERR_TOO_MANY_OPEN;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ENOTEMPTY:
        case EFBIG:
            return DOSERR_ACCESS_DENIED;
        case EBADF:
            return DOSERR_INVALID_HANDLE;
        case ENOMEM:
            return DOSERR_NO_MEMORY;
        case EXDEV:
            return DOSERR_NOT_SAME_DEVICE;
        case ENODEV:
        case ENXIO:
            return DOSERR_NOT_READY;
        case EPIPE:
            return DOSERR_WRITE_FAULT;
        case EIO:
            return DOSERR_GENERAL_FAILURE;
        case EBUSY:
        case ETXTBSY:
            return DOSERR_SHARING;
        case EAGAIN:
        case EDEADLK:
        case ENOLCK:
            return DOSERR_LOCK;
        case ENOSPC:
        case EDQUOT:
            return DOSERR_DISK_FULL;
        case EEXIST:
            return DOSERR_FILE_EXISTS;
        case EINVAL:
        case ENOTSUP:
            return DOSERR_INVALID_FUNCTION;
        default:
            return DOSERR_GENERAL_FAILURE;
    }
}
