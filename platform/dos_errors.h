// DOS error numbers, as the programs expect them from file and process
// services.  Host errors are mapped onto these by the platform layer.
#pragma once

enum DosError {
    DOS_OK = 0,
    DOSERR_INVALID_FUNCTION = 1,
    DOSERR_FILE_NOT_FOUND = 2,
    DOSERR_PATH_NOT_FOUND = 3,
    DOSERR_TOO_MANY_OPEN = 4,
    DOSERR_ACCESS_DENIED = 5,
    DOSERR_INVALID_HANDLE = 6,
    DOSERR_NO_MEMORY = 8,
    DOSERR_INVALID_ACCESS = 12,
    DOSERR_INVALID_DRIVE = 15,
    DOSERR_CURRENT_DIR = 16,
    DOSERR_NOT_SAME_DEVICE = 17,
    DOSERR_NO_MORE_FILES = 18,
    DOSERR_WRITE_PROTECT = 19,
    DOSERR_NOT_READY = 21,
    DOSERR_OUT_OF_PAPER = 28,
    DOSERR_WRITE_FAULT = 29,
    DOSERR_READ_FAULT = 30,
    DOSERR_GENERAL_FAILURE = 31,
    DOSERR_SHARING = 32,
    DOSERR_LOCK = 33,
    DOSERR_DISK_FULL = 39,
    DOSERR_FILE_EXISTS = 80,
};

// Map an errno value to the nearest DOS error.
int dos_error_from_errno(int err);
