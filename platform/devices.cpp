// Character devices.  PRN, LPT1-3, COM1-2 and AUX are routed by kwell.ini's
// [devices] to a file (appended to), to a command that reads what is
// printed ("| lp -d office -o raw") or to a PDF folder; CON is the screen
// and NUL swallows everything.  Opening a device always works, as it does
// under DOS; the target is opened at the first write, and a target that
// cannot be opened or written is a critical error put to the program's
// handler (retry, fail, ignore or abort), as a printer that is off or out of
// paper is under DOS.
//
// A command keeps a copy of what it was sent: when it dies or ends in
// failure (the print service refused the job), a retry starts it again and
// sends it the whole job, so that what is printed is never a part of it.
// A PDF device lays out what it is sent (jobview/) and writes the file when
// the job ends, through the file layer's safe save.
#include "platform/fdio.h"
#include "platform/devices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include "jobview/pdf.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"
#include "platform/exec.h"

extern char** environ;

namespace {

const char* const ROUTABLE[] = {"PRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "AUX"};
constexpr int ROUTES = sizeof ROUTABLE / sizeof ROUTABLE[0];
// The PDF of dev_set_pdf_file takes what every device prints.
constexpr int ONE_FILE = ROUTES;

constexpr uint16_t INFO_DEVICE = 0x80, INFO_RAW = 0x20, INFO_NUL = 0x04, INFO_CONSOLE = 0x03;
constexpr uint8_t CTRL_Z = 26;

constexpr char PDF_WORD[] = "pdf";
constexpr char DEFAULT_JOB[] = "PRINT";
constexpr size_t JOB_NAME_MAX = 40;
constexpr int NAME_TRIES = 9999;

struct DevState {
    std::string route[ROUTES];  // "" = the default
    CritErrHook hook = nullptr;
    JvPaper paper = JV_LETTER;
    std::string pdf_file;  // dev_set_pdf_file
    bool in_job = false;   // between dev_job_begin and dev_job_end
    std::string job_name = DEFAULT_JOB;
    // What each PDF device was sent in the job so far, laid out; null while
    // nothing was.
    std::unique_ptr<JobLayout> pdf[ROUTES + 1];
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

bool write_all(int fd, const char* p, size_t n) { return fd_write_all(fd, p, n, EIO); }

int close_target(DevChannel* ch);

bool open_target(DevChannel* ch) {
    std::string target = dev_target(ch->name);
    size_t start = target.find_first_not_of(' ');
    std::string host;
    switch (dev_target_kind(target)) {
        case TARGET_PIPE:
            if (!start_pipe(target.substr(start + 1), ch)) return false;
            // Started again after a failure: the job from its beginning.
            if (!ch->sent.empty() && !write_all(ch->fd, ch->sent.data(), ch->sent.size())) {
                close_target(ch);
                return false;
            }
            return true;
        case TARGET_PDF:  // written when the job ends (finish_pdf)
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

// Close a command's pipe; a command that failed is a critical error, and a
// retry runs it again with the whole job.
int finish_pipe(DevChannel* ch) {
    int err = close_target(ch);
    while (err) {
        int answer = crit_ask(CRIT_WRITE_FAULT, true, ch->name);
        if (answer == CRIT_IGNORE) err = DOS_OK;
        if (answer != CRIT_RETRY) break;
        err = open_target(ch) ? close_target(ch) : DOSERR_WRITE_FAULT;
    }
    ch->sent.clear();
    return err;
}

// The critical error that a PDF the file layer could not save stands for.
int pdf_crit_code(int doserr) {
    switch (doserr) {
        case DOSERR_ACCESS_DENIED:
        case DOSERR_WRITE_PROTECT:
            return CRIT_WRITE_PROTECT;
        case DOSERR_DISK_FULL:
            return CRIT_OUT_OF_PAPER;
        case DOSERR_FILE_NOT_FOUND:
        case DOSERR_PATH_NOT_FOUND:
        case DOSERR_INVALID_DRIVE:
            return CRIT_NOT_READY;
        case DOSERR_FILE_EXISTS:
            return CRIT_GENERAL;
        default:
            return CRIT_WRITE_FAULT;
    }
}

// Save the document as `host`; DOS error.
int save_file(const std::string& host, bool replace, const std::vector<uint8_t>& pdf) {
    DosSave s;
    int err = dos_save_new(host, replace, &s);
    if (err) return err;
    if (std::fwrite(pdf.data(), 1, pdf.size(), s.f) != pdf.size()) {
        err = dos_error_from_errno(errno);
        dos_save_abort(&s);
        return err ? err : DOSERR_WRITE_FAULT;
    }
    err = dos_save_commit(&s);
    // Only the folder's commit failed: the complete file is in its place
    // (a new name had nothing there before), and a second copy would not help.
    struct stat st;
    if (err && err != DOSERR_FILE_EXISTS && !replace && lstat(host.c_str(), &st) == 0) err = DOS_OK;
    return err;
}

// Save the document in a PDF device's folder under the job's name, with a
// number added when a file has the name already.
int save_in_folder(const std::string& folder, const std::vector<uint8_t>& pdf) {
    std::string host = folder;
    bool dos = dev_target_kind(folder) == TARGET_DOS;
    if (dos) {
        int err = dos_host_path(folder.c_str(), false, &host);
        if (err) return err == DOSERR_FILE_NOT_FOUND ? DOSERR_PATH_NOT_FOUND : err;
    }
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
    if (host.size() > 1 && host.back() == '/') host.pop_back();
    for (int n = 1; n <= NAME_TRIES; n++) {
        std::string name = devs.job_name + (n > 1 ? "-" + std::to_string(n) : "") + ".PDF";
        std::string file = (host == "/" ? "" : host) + "/" + name;
        int err = save_file(file, false, pdf);
        if (err != DOSERR_FILE_EXISTS) {
            if (!err && dos) attr_write(file, DOSATTR_ARCHIVE);
            return err;
        }
    }
    return DOSERR_FILE_EXISTS;
}

// Lay out, render and save the job a PDF device holds; the critical-error
// hook decides what happens to one that cannot be saved.
int finish_pdf(int slot, const char* device) {
    std::unique_ptr<JobLayout> layout = std::move(devs.pdf[slot]);
    if (!layout) return DOS_OK;
    JvJob job;
    std::vector<uint8_t> pdf;
    if (layout->finish(&job) != JV_OK || (!job.pages.empty() && jv_pdf(job, devs.job_name, &pdf))) {
        // A job beyond all bounds: no retry can mend it.
        return crit_ask(CRIT_GENERAL, true, device) == CRIT_IGNORE ? DOS_OK
                                                                   : DOSERR_GENERAL_FAILURE;
    }
    if (job.pages.empty()) return DOS_OK;  // nothing printed, no file
    std::string folder;
    if (slot != ONE_FILE) dev_pdf_route(dev_target(ROUTABLE[slot]), &folder);
    for (;;) {
        int err = slot == ONE_FILE ? save_file(devs.pdf_file, true, pdf) : save_in_folder(folder, pdf);
        if (!err) return DOS_OK;
        int code = pdf_crit_code(err);
        int answer = crit_ask(code, true, device);
        if (answer == CRIT_IGNORE) return DOS_OK;
        if (answer != CRIT_RETRY) return DOSERR_WRITE_PROTECT + code;
    }
}

int pdf_slot(const DevChannel& ch) { return devs.pdf_file.empty() ? route_index(ch.name) : ONE_FILE; }

}  // namespace

bool dev_pdf_route(const std::string& target, std::string* folder) {
    size_t start = target.find_first_not_of(' ');
    if (start == std::string::npos || target.size() < start + 4) return false;
    for (size_t i = 0; i < 3; i++)
        if ((target[start + i] | 0x20) != PDF_WORD[i]) return false;
    if (target[start + 3] != ' ' && target[start + 3] != '\t') return false;
    size_t b = target.find_first_not_of(" \t", start + 3);
    if (b == std::string::npos) return false;
    size_t e = target.find_last_not_of(" \t");
    if (folder) *folder = target.substr(b, e - b + 1);
    return true;
}

void dev_job_begin(const std::string& name) {
    if (devs.in_job) dev_job_end();
    std::string clean;
    for (char c : name) {
        if (clean.size() == JOB_NAME_MAX) break;
        char u = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        bool keep = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        clean += keep ? u : '_';
    }
    devs.job_name = clean.empty() ? DEFAULT_JOB : clean;
    devs.in_job = true;
}

int dev_job_end() {
    devs.in_job = false;
    int first = DOS_OK;
    for (int slot = 0; slot <= ONE_FILE; slot++) {
        int err = finish_pdf(slot, slot == ONE_FILE ? "PRN" : ROUTABLE[slot]);
        if (err && !first) first = err;
    }
    devs.job_name = DEFAULT_JOB;
    return first;
}

void dev_set_paper(JvPaper paper) { devs.paper = paper; }

JvPaper dev_paper() { return devs.paper; }

void dev_set_pdf_file(const std::string& host_path) { devs.pdf_file = host_path; }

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
    if (dev_pdf_route(target, nullptr)) return TARGET_PDF;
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
    if (name != "CON" && name != "NUL" && route_index(name) >= 0)
        ch->pdf = !devs.pdf_file.empty() || dev_target_kind(dev_target(name)) == TARGET_PDF;
    if (ch->pdf) ch->kind = DEV_ROUTED;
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
    if (ch->pdf) {
        std::unique_ptr<JobLayout>& layout = devs.pdf[pdf_slot(*ch)];
        if (!layout) layout = std::make_unique<JobLayout>(devs.paper);
        layout->feed(p, len);
        *done = len;
        return DOS_OK;
    }
    unsigned off = 0;
    while (off < len) {
        int code = CRIT_NOT_READY;
        if (ch->fd >= 0 || open_target(ch)) {
            ssize_t k = write(ch->fd, p + off, len - off);
            if (k > 0) {
                if (ch->pid > 0) ch->sent.append((const char*)p + off, size_t(k));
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
    int err;
    if (ch->pdf)
        err = devs.in_job ? DOS_OK : finish_pdf(pdf_slot(*ch), ch->name);
    else
        err = ch->pid > 0 || !ch->sent.empty() ? finish_pipe(ch) : close_target(ch);
    *ch = DevChannel();
    return err;
}

uint16_t devch_info(const DevChannel& ch) {
    uint16_t info = INFO_DEVICE | (ch.raw ? INFO_RAW : 0);
    if (ch.kind == DEV_CON) info |= INFO_CONSOLE;
    if (ch.kind == DEV_NUL) info |= INFO_NUL;
    return info;
}
