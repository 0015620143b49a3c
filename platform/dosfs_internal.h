// Private to the DOS file pieces of the platform layer (dospath, dosdrive,
// dosinit, dosattr, dosfind, doshandle, dosfiles, dosdisk) and the device
// channel in devices.cpp: the one record of drive state and the helpers that
// more than one piece needs.  Nothing outside platform/ includes it.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr int DOS_DRIVES = 26;

struct DosDrive {
    std::string root;  // canonical host folder; empty when the letter is not mapped
    std::string cwd;   // current directory, upper case, no drive, no leading "\" ("FORMS\SUB")
};

// Drives, the current drive and the attribute store: one record per process.
struct DosFsState {
    DosDrive drives[DOS_DRIVES];
    int current = 2;  // C:
    bool use_xattr = true;
    bool have_start = false;
    std::string start_dir;  // host cwd when the first drive was mapped
};
DosFsState& dosfs();

// --- paths (dospath.cpp) ----------------------------------------------------
// A DOS path taken apart lexically: its drive and the components below the
// drive's root, with "." and ".." applied (never above the root).
struct DosPath {
    int drive = 0;                   // 0 = A
    std::vector<std::string> parts;  // as written
};
// DOSERR_INVALID_DRIVE when the drive is not mapped.
int dos_parse(const char* path, DosPath* out);
// "C:\FORMS\X.704" (upper case); the root is "C:\".
std::string dos_path_text(const DosPath& p);
// Host path of a parsed path, looked up component by component without
// regard to case and confined to the drive's folder (see dos_host_path).
int dos_resolve(const DosPath& p, bool for_create, std::string* host);
// Drive (0 = A) that a DOS path names, else the current drive.
int dos_path_drive(const char* path);
// lstat an entry found in a directory of the drive whose folder is `root`;
// a symbolic link is followed only when it leads inside the folder.  *real is
// the path to use from then on.  DOSERR_ACCESS_DENIED for a link that leads
// out or nowhere.
int host_entry(const std::string& root, const std::string& path, std::string* real,
               struct stat* st);
bool host_inside(const std::string& root, const std::string& path);
// DOS upper case: ASCII letters only (host names are bytes, not CP437).
inline char dos_upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
void dos_upcase(std::string* s);

// --- attributes (dosattr.cpp) -----------------------------------------------
// DOS attributes of an existing host entry (st from stat).
uint8_t attr_read(const std::string& host, const struct stat& st);
// Store read-only, hidden, system and archive (the directory bit comes from
// the entry itself).
int attr_write(const std::string& host, uint8_t attr);
// The same for an open regular file.
int attr_write_fd(int fd, uint8_t attr);

// --- sharing (doshandle.cpp) ------------------------------------------------
// Register an open file description under its DOS access and sharing mode;
// DOSERR_SHARING when another open handle refuses it.  `readable`: the
// descriptor was opened for reading (only then can it hold shared locks).
int share_enter(int fd, int access, int share, bool readable);
// Whether any handle (of any process) holds the file open.
bool share_in_use(const std::string& host);
// Open a host file for a DOS access mode (close-on-exec, `extra_flags` such
// as O_CREAT added); a write-only access is opened for reading too where the
// permissions allow, so that it can take part in the sharing rules.
// *readable tells which it got.
int host_open(const std::string& host, int access, int extra_flags, int* fd, bool* readable);

// --- device channel (devices.cpp) -------------------------------------------
enum DevKind { DEV_CON, DEV_NUL, DEV_ROUTED };
struct DevChannel {
    DevKind kind = DEV_NUL;
    char name[5] = "";  // "LPT1"
    bool raw = false;
    int fd = -1;     // routed target, opened at the first write; -1 = not yet
    pid_t pid = -1;  // the command of a "| command" target
    std::string sent;  // what went into the command so far, to send again on a retry
    bool pdf = false;  // the target is a PDF device (written when the job ends)
};
// What a [devices] target names: "| command", "pdf FOLDER", a device
// ("NUL"), a DOS path (with a drive letter or a backslash) or a host path.
enum DevTarget { TARGET_PIPE, TARGET_PDF, TARGET_DEVICE, TARGET_DOS, TARGET_HOST };
DevTarget dev_target_kind(const std::string& target);
void devch_open(const std::string& name, DevChannel* ch);
int devch_write(DevChannel* ch, const void* buf, unsigned n, unsigned* done);
int devch_read(DevChannel* ch, void* buf, unsigned n, unsigned* got);
int devch_close(DevChannel* ch);
uint16_t devch_info(const DevChannel& ch);
// Put an I/O error to the critical-error hook.  Returns CRIT_RETRY,
// CRIT_IGNORE or CRIT_FAIL; an abort answer ends the program.
int crit_ask(int code, bool writing, const char* device);
