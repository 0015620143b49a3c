// DOS files on the host file system: drives mapped to host folders, DOS
// paths translated and confined to their drive, names looked up without
// regard to case, DOS attributes, find first/next, handles with sharing and
// record locking, unique files, disk queries.  Every function returns a DOS
// error number (0 = success) unless it says otherwise.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/dos_errors.h"

constexpr uint8_t DOSATTR_READONLY = 0x01;
constexpr uint8_t DOSATTR_HIDDEN = 0x02;
constexpr uint8_t DOSATTR_SYSTEM = 0x04;
constexpr uint8_t DOSATTR_VOLUME = 0x08;
constexpr uint8_t DOSATTR_DIRECTORY = 0x10;
constexpr uint8_t DOSATTR_ARCHIVE = 0x20;

// --- drives and directories ---------------------------------------------
// Map drive letter ('A'..'Z') to a host folder (absolute or relative to the
// process's start directory).  An empty folder unmaps the drive.
int dos_map_drive(char letter, const std::string& host_folder);
// Set up from what the loader gives: the checked settings of kwell.ini
// ([drives], [dos], [devices] and [programs]) beside the logon area, and
// KWELL_CWD (the current DOS directory, for example "C:\FORMS").  Returns
// 0, or 1 when there are no settings (the caller reports it).
int dos_init_from_env();
// The same from settings in hand (the loader's own, checked).
struct PlatformConfig;
int dos_init(const PlatformConfig& cfg);

int dos_getdrive();                           // current drive, 0 = A (DOS 19h)
int dos_setdrive(int drive);                  // DOS 0Eh; DOSERR_INVALID_DRIVE when unmapped
// Current directory of a drive (0 = current, 1 = A, ...) without drive and
// leading backslash, as DOS 47h ("FORMS", "" for the root).
int dos_getcwd(int drive, std::string* out);
int dos_chdir(const char* path);              // DOS 3Bh; also sets the host cwd when current drive
// Make a path's drive current, then the path the current directory of that
// drive (DOS 0Eh, 3Bh); a directory that cannot be entered leaves the drive
// at its root.
int dos_enter_directory(const char* path);
// Enter the installation's start directory ([dos] cwd of kwell.ini), where
// the programs of the family start and find their files.
int dos_enter_start_directory();
int dos_mkdir(const char* path);
int dos_rmdir(const char* path);

// Translate a DOS path to the host path.  `for_create`: the last component
// need not exist (a new name is upper-cased).  Devices give DOSERR_ACCESS_DENIED
// here; use dos_device_name to test for them first.  A path that would leave
// its drive's folder (through "..", an absolute host path or a symbolic
// link) gives DOSERR_ACCESS_DENIED.
int dos_host_path(const char* path, bool for_create, std::string* host);
// Canonical full DOS path ("C:\FORMS\FORM.HLP") of a path, resolved against
// the current drive and directory (lexically).
int dos_full_path(const char* path, std::string* out);
// Device name of a path (CON, PRN, AUX, NUL, LPT1-3, COM1-2, with or without
// an extension or trailing colon, in any directory), or "" when not a device.
std::string dos_device_name(const char* path);

// --- files by name --------------------------------------------------------
int dos_delete(const char* path);                     // 41h
int dos_rename(const char* from, const char* to);     // 56h
// Rename over an existing file in one step (neither name ever missing):
// how a complete new copy of a file takes the old one's place.
int dos_replace(const char* from, const char* to);
int dos_getattr(const char* path, uint8_t* attr);     // 4300h
int dos_setattr(const char* path, uint8_t attr);      // 4301h
int dos_exists(const char* path);                     // 1 when a file (not a directory) exists
int dos_filesize(const char* path, long* size);

// Open a stdio stream on a DOS path ("rb", "wb", "ab", "r+b"; binary, no
// translation).  Returns null and sets *err on failure.
FILE* dos_fopen(const char* path, const char* mode, int* err);
// Flush a stream and commit it to the disk (DOS 68h).
int dos_fcommit(FILE* f);

// --- handles --------------------------------------------------------------
// Access mode bits 0-2: 0 read, 1 write, 2 read/write.  Sharing bits 4-6:
// 0x00 compatibility, 0x10 deny all, 0x20 deny write, 0x30 deny read,
// 0x40 deny none.  Sharing between open handles of this and other processes
// is enforced with host advisory locks.
constexpr int DOS_OPEN_READ = 0, DOS_OPEN_WRITE = 1, DOS_OPEN_RW = 2;
constexpr int DOS_SHARE_COMPAT = 0x00, DOS_SHARE_DENY_ALL = 0x10, DOS_SHARE_DENY_WRITE = 0x20,
              DOS_SHARE_DENY_READ = 0x30, DOS_SHARE_DENY_NONE = 0x40;

int dos_open(const char* path, int mode, int* handle);              // 3Dh
int dos_create(const char* path, uint8_t attr, int* handle);        // 3Ch (truncates)
// 5Ah: create a new file with a unique name in directory `dir` (a DOS path
// ending in "\" or empty for the current directory); the full DOS path of the
// new file is returned in *path_out.
int dos_create_unique(const char* dir, uint8_t attr, int* handle, std::string* path_out);
int dos_close(int handle);                                          // 3Eh
int dos_read(int handle, void* buf, unsigned n, unsigned* got);      // 3Fh
int dos_write(int handle, const void* buf, unsigned n, unsigned* done);  // 40h
int dos_seek(int handle, long offset, int whence, long* pos);       // 42h (0 set, 1 cur, 2 end)
int dos_commit(int handle);                                         // 68h
int dos_truncate(int handle);                                       // write of 0 bytes
int dos_lock(int handle, long offset, long length, bool unlock);    // 5C00h / 5C01h
// IOCTL 4400h/4401h: device information word of a handle (bit 7 device,
// bit 5 raw mode); set changes only the raw bit of a device.
int dos_ioctl_get(int handle, uint16_t* info);
int dos_ioctl_set(int handle, uint16_t info);

// --- directory search -----------------------------------------------------
struct DosFind {
    // Result of the last successful find, as DOS's disk transfer area has it.
    uint8_t attr;
    uint16_t time, date;     // DOS packed time and date
    uint32_t size;
    char name[13];           // "NAME.EXT", upper case
    // Search state (private to the platform layer).
    std::string host_dir, pattern;
    uint8_t mask;
    size_t next;
    void* state = nullptr;
    DosFind() = default;
    DosFind(const DosFind&) = delete;   // owns its search state
    DosFind& operator=(const DosFind&) = delete;
    ~DosFind();
};
// 4Eh/4Fh: wildcards "*" and "?" in the last component ("*.70D"); the mask
// selects hidden, system and directory entries in addition to normal files,
// as DOS does.  DOSERR_NO_MORE_FILES at the end.
int dos_findfirst(const char* pattern, uint8_t mask, DosFind* f);
int dos_findnext(DosFind* f);
// DOS wildcard match of an 8.3 name (exposed for tests).
bool dos_wildmatch(const char* pattern, const char* name);
// A file name in DOS's 8.3 form: 1-8 characters, optionally a dot and 1-3
// more, only characters DOS allows in names (no blank, wildcard, separator
// or control character).  Device names pass: test them with dos_device_name.
bool dos_is_83_name(const char* name);

// --- disks ----------------------------------------------------------------
// Free bytes on a drive (0 = current, 1 = A, ...), -1 when the drive is not
// mapped.  Clamped to what 32 bits can hold, as DOS reports it.
long long dos_diskfree(int drive);
// IOCTL 4409h: *remote is 1 for a network drive (NFS, SMB/CIFS, FUSE).
int dos_isremote(int drive, int* remote);
// Treat a drive as a network drive (1) or a local one (0) whatever its file
// system says; -1 lets the file system decide again.  For a folder that
// several users share on one host, and for tests.
void dos_declare_remote(char letter, int remote);

// --- saving files safely ----------------------------------------------------
// A file is saved as a complete new copy written beside it, committed to the
// disk and only then put in the file's place in one step, so that at every
// moment the file's name holds the old contents or the new, never a part.
// The copy gets the old file's mode, group and DOS attributes (a new file
// the umask's mode).  While it is written its name is ".", the name of the
// file it is to become, "~" and six capital letters or digits: no DOS name
// has that form, so it never meets a file of the programs, and what a crash
// leaves behind is known as that file's own (dos_save_leftovers).
struct DosSave {
    std::string host;         // the file saved (symbolic links followed)
    std::string temp;         // the new copy until it takes the file's place
    std::string backup;       // the backup to make, "" for none
    FILE* f = nullptr;        // the stream of the new contents
    int fd = -1;              // the new copy's descriptor
    std::string bytes;        // the new contents, written to the copy at once on commit
    size_t pos = 0;           // the stream's place in them
    bool existed = false;     // there is a previous file
    unsigned old_mode = 0;    // its mode bits, group and DOS attributes
    unsigned old_gid = 0;
    uint8_t old_attr = 0;
    bool keep_existing = false;  // never replace a file that is there (see dos_save_new)
    bool dos_attrs = true;       // a file on a DOS drive: its attributes are kept
    bool placed = false;         // the copy has taken the file's name (a commit's last steps)
    DosSave() = default;
    DosSave(const DosSave&) = delete;
    DosSave& operator=(const DosSave&) = delete;
    ~DosSave();               // a save neither committed nor abandoned is abandoned
};
// Begin saving `path`: s->f is a binary stream (read, write, seek) of the
// new contents, which are kept in memory and go to the copy, made here, in
// one write when the save is committed.  With `backup` (a DOS path, or
// null), the previous file is to become the backup once the new one is in
// place.  A device, a directory, a read-only file or
// one another handle holds open is refused (DOSERR_ACCESS_DENIED).
int dos_save_begin(const char* path, const char* backup, DosSave* s);
// Begin saving a new file at a host path (anywhere, not only on a DOS drive)
// that is never to replace a file already there: the commit then fails with
// DOSERR_FILE_EXISTS, leaving the other file alone, when one took the name
// meanwhile.  With `replace`, a file there is replaced as dos_save_begin
// does it.
int dos_save_new(const std::string& host_path, bool replace, DosSave* s);
// Finish: the contents are written to the copy, which is committed and closed, the previous file gets
// the backup's name (replacing the old backup), the copy takes the file's
// name, and the folder is committed.  A backup that cannot be made (the old
// one read-only, held open, or the disk refusing) leaves the old backup as it
// was and does not fail the save.  On failure the previous file is still in
// place and the copy is gone, except when only the last step (committing the
// folder) failed: the new file is then in place but perhaps not yet on disk
// (s->placed tells).
int dos_save_commit(DosSave* s);
// Give up: the copy is closed and removed; the previous file stays as it was.
void dos_save_abort(DosSave* s);
// Remove what saves of `path` that a crash interrupted left behind: the
// copies named after it (see above).  Only while the caller holds the file's
// claim (dos_claim), so that no save still running can lose its copy.
int dos_save_leftovers(const char* path);

// --- claims -----------------------------------------------------------------
// A file claimed by one program for as long as it has it open, against every
// other program that claims it (on this machine or another that shares the
// folder).  The claim is a lock on a companion file beside it (".", its name,
// "~LCK"), which the system releases when the holder ends however it ends.
struct DosClaim {
    int fd = -1;          // the companion file, locked; -1 when nothing is held
    std::string lock;     // its host path
};
// DOSERR_SHARING when another program holds the claim; other errors when
// no claim can be taken here (a folder that cannot be written, a file system
// without locks).
int dos_claim(const char* path, DosClaim* c);
// Release a claim (nothing when none is held).
void dos_unclaim(DosClaim* c);

// Extended attributes can be turned off to test the mode-bit fallback.
void dos_use_xattr(bool on);
