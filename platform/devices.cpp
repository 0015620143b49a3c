// Character devices.  PRN, LPT1-3, COM1-2 and AUX are routed by kwell.ini's
// [devices] to a file (appended to) or to a command that reads what is
// printed ("| lp -d office -o raw"); CON is the screen and NUL swallows
// everything.  Opening a device always works, as it does under DOS; the
// target is opened at the first write, and a target that cannot be opened
// or written is a critical error put to the program's handler (retry, fail,
// ignore or abort), as a printer that is off or out of paper is under DOS.
#include "platform/devices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"
#include "platform/exec.h"

extern char** environ;

namespace {

const char* const ROUTABLE[] = {"PRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "AUX"};
constexpr int ROUTES = sizeof ROUTABLE / sizeof ROUTABLE[0];

constexpr uint16_t INFO_DEVICE = 0x80, INFO_RAW = 0x20, INFO_NUL = 0x04, INFO_CONSOLE = 0x03;
constexpr uint8_t CTRL_Z = 26;

struct DevState {
    std::string route[ROUTES];  // "" = the default
    CritErrHook hook = nullptr;
};
DevState devs;

int route_index(const std::string& device) {
    std::string name = dos_device_name(device.c_str());
    for (int i = 0; i < ROUTES; i++)
        if (name == ROUTABLE[i]) return i;
    return -1;
}

// The critical-error code of a failed write.
int crit_code(int err) {
    switch (err) {
        case EPIPE:
            return CRIT_NOT_READY;  // the command that printed has gone
        case ENOSPC:
        case EDQUOT:
            return CRIT_OUT_OF_PAPER;
        case EIO:
            return CRIT_WRITE_FAULT;
        default:
            return CRIT_GENERAL;
    }
}

// Start "| command": /bin/sh runs it with the write end of a pipe as its
// standard input.  Its output must not land on the screen we draw, so a
// standard output or error that is the terminal becomes /dev/null.
bool start_pipe(const std::string& command, DevChannel* ch) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[0], STDIN_FILENO);
    for (int fd : {STDOUT_FILENO, STDERR_FILENO})
        if (isatty(fd)) posix_spawn_file_actions_addopen(&fa, fd, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t dflt;
    sigemptyset(&dflt);
    sigaddset(&dflt, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &dflt);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    // A reader that dies must give us EPIPE, not end us.
    std::signal(SIGPIPE, SIG_IGN);
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                    const_cast<char*>(command.c_str()), nullptr};
    pid_t pid;
    int rc = posix_spawn(&pid, "/bin/sh", &fa, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        return false;
    }
    ch->fd = fds[1];
    ch->pid = pid;
    return true;
}

bool open_target(DevChannel* ch) {
    std::string target = dev_target(ch->name);
    size_t start = target.find_first_not_of(' ');
    std::string host;
    switch (dev_target_kind(target)) {
        case TARGET_PIPE:
            return start_pipe(target.substr(start + 1), ch);
        case TARGET_DEVICE:
            return false;  // only NUL and CON stand for a device (see devch_open)
        case TARGET_DOS: {
            // Not through dos_host_path: a target is a file even where a user
            // named it like a device.
            DosPath p;
            if (dos_parse(target.c_str(), &p) != DOS_OK || dos_resolve(p, true, &host) != DOS_OK)
                return false;
            break;
        }
        case TARGET_HOST:
            host = target;
            break;
    }
    struct stat st;
    bool existed = stat(host.c_str(), &st) == 0;
    ch->fd = open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (ch->fd >= 0 && !existed && dev_target_kind(target) == TARGET_DOS)
        attr_write(host, DOSATTR_ARCHIVE);
    return ch->fd >= 0;
}

// Close the target; 0 when it ended well (a command that failed did not print).
int close_target(DevChannel* ch) {
    int err = DOS_OK;
    if (ch->fd >= 0 && close(ch->fd) != 0 && errno != EINTR) err = DOSERR_WRITE_FAULT;
    ch->fd = -1;
    if (ch->pid > 0) {
        int status = 0;
        while (waitpid(ch->pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) err = DOSERR_WRITE_FAULT;
    }
    ch->pid = -1;
    return err;
}

}  // namespace

int dev_route(const std::string& device, const std::string& target) {
    int i = route_index(device);
    if (i < 0) return DOSERR_INVALID_FUNCTION;
    devs.route[i] = target;
    return DOS_OK;
}

bool dev_routable(const std::string& device) { return route_index(device) >= 0; }

std::string dev_target(const std::string& device) {
    int i = route_index(device);
    if (i < 0) return "";
    if (!devs.route[i].empty()) return devs.route[i];
    std::string name = ROUTABLE[i];
    return "C:\\PRINTOUT\\" + (name == "PRN" ? std::string("LPT1") : name) + "OUT.PRN";
}

void dev_set_criterr(CritErrHook hook) {
    devs.hook = hook;
}

CritErrHook dev_criterr() {
    return devs.hook;
}

DevTarget dev_target_kind(const std::string& target) {
    size_t start = target.find_first_not_of(' ');
    if (start != std::string::npos && target[start] == '|') return TARGET_PIPE;
    if (target.find_first_of("\\/") == std::string::npos &&
        !dos_device_name(target.c_str()).empty())
        return TARGET_DEVICE;
    bool drive = target.size() >= 2 && target[1] == ':' &&
                 ((target[0] >= 'A' && target[0] <= 'Z') || (target[0] >= 'a' && target[0] <= 'z'));
    if (drive || target.find('\\') != std::string::npos) return TARGET_DOS;
    return TARGET_HOST;
}

int crit_ask(int code, bool writing, const char* device) {
    int answer = devs.hook ? devs.hook(code, writing, device) : CRIT_FAIL;
    if (answer == CRIT_ABORT) exec_exit_critical();
    return (answer == CRIT_RETRY || answer == CRIT_IGNORE) ? answer : CRIT_FAIL;
}

void devch_open(const std::string& name, DevChannel* ch) {
    *ch = DevChannel();
    std::snprintf(ch->name, sizeof ch->name, "%s", name.c_str());
    // CON and NUL, or a device routed to one of them, need no target.
    std::string to = name;
    if (name != "CON" && name != "NUL") {
        std::string target = dev_target(name);
        to = dev_target_kind(target) == TARGET_DEVICE ? dos_device_name(target.c_str()) : "";
    }
    ch->kind = to == "CON" ? DEV_CON : to == "NUL" ? DEV_NUL : DEV_ROUTED;
}

int devch_write(DevChannel* ch, const void* buf, unsigned n, unsigned* done) {
    const uint8_t* p = static_cast<const uint8_t*>(buf);
    unsigned len = n;
    // Cooked mode ends a write at the end-of-file character.
    const void* eof = ch->raw ? nullptr : std::memchr(p, CTRL_Z, n);
    if (eof) len = unsigned(static_cast<const uint8_t*>(eof) - p);
    *done = 0;
    if (ch->kind == DEV_CON)
        for (unsigned i = 0; i < len; i++) con_stdout(char(p[i]));
    if (ch->kind != DEV_ROUTED) {
        *done = len;
        return DOS_OK;
    }
    unsigned off = 0;
    while (off < len) {
        int code = CRIT_NOT_READY;
        if (ch->fd >= 0 || open_target(ch)) {
            ssize_t k = write(ch->fd, p + off, len - off);
            if (k > 0) {
                off += unsigned(k);
                continue;
            }
            if (k < 0 && errno == EINTR) continue;
            int err = k < 0 ? errno : EIO;
            code = crit_code(err);
            // A dead command is done with; a retry starts it again.
            if (err == EPIPE) close_target(ch);
        }
        int answer = crit_ask(code, true, ch->name);
        if (answer == CRIT_IGNORE) break;
        if (answer == CRIT_FAIL) {
            *done = off;
            return DOSERR_WRITE_PROTECT + code;
        }
    }
    *done = len;
    return DOS_OK;
}

int devch_read(DevChannel*, void*, unsigned, unsigned* got) {
    // Nothing is ever typed at a printer; the console's keys come from the
    // keyboard layer, not from this handle.
    *got = 0;
    return DOS_OK;
}

int devch_close(DevChannel* ch) {
    int err = close_target(ch);
    *ch = DevChannel();
    return err;
}

uint16_t devch_info(const DevChannel& ch) {
    uint16_t info = INFO_DEVICE | (ch.raw ? INFO_RAW : 0);
    if (ch.kind == DEV_CON) info |= INFO_CONSOLE;
    if (ch.kind == DEV_NUL) info |= INFO_NUL;
    return info;
}
