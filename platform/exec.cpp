// Program execution: DOS load-and-execute and the command interpreter on a
// host.  A DOS program name is found in the loader's program registry or as
// an executable file on a mapped drive, and is run directly (never through
// a shell), with its arguments split from the DOS command tail.  The child
// gets the terminal while it runs; the parent, like DOS's waiting parent,
// ignores Ctrl-C meanwhile and passes a termination request on to it.
//
// Job control: a stop that reaches the whole job (SIGTSTP) must not stop
// the waiting parent first, or the shell takes the terminal back while the
// child is still giving it back.  The parent lets the stop pass, waits
// until the child has stopped, and only then stops itself by the same
// signal; continued, it continues the child and waits on.
//
// A child never outlives its parent: it gets SIGTERM when the parent dies
// (even by SIGKILL), which the programs of the family treat as any
// termination request, saving the work before they end.  A child that was
// killed and could not give the terminal back has it repaired by the
// parent (terminal.h).
#include "platform/exec.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/area.h"
#include "platform/config.h"
#include "platform/dos_errors.h"
#include "platform/dosfs.h"
#include "platform/quit.h"
#include "platform/terminal.h"
#include "platform/video.h"

extern char** environ;

namespace {

constexpr unsigned RESULT_NOT_STARTED = 0xFF00;
constexpr unsigned TERM_SIGNAL = 0x0100;
constexpr unsigned TERM_CRITICAL = 0x0200;
// How a program that answered Abort to a critical error ends (see
// exec_exit_critical): a signal nothing else sends to our programs.
constexpr int CRITICAL_SIGNAL = SIGUSR2;
// What a child gets when its parent dies.
constexpr int ORPHAN_SIGNAL = SIGTERM;

// The child being waited for and a termination request that came meanwhile;
// both are touched by the signal handler.
struct ExecState {
    volatile sig_atomic_t child = 0;
    volatile sig_atomic_t signal = 0;
};
ExecState exec_state;
void (*wait_hook)(int pid) = nullptr;

void forward_signal(int sig) {
    exec_state.signal = sig;
    if (exec_state.child > 0) kill((pid_t)exec_state.child, sig);
}

// The job's stop reaches the child by itself; the parent stops once the
// child has (see wait_child).
void let_stop_pass(int) {}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}

std::string base_name(const std::string& spec) {
    size_t cut = spec.find_last_of("\\/:");
    return cut == std::string::npos ? spec : spec.substr(cut + 1);
}

std::string stem(const std::string& name) {
    return name.substr(0, name.find('.'));
}
bool has_ext(const std::string& name) {
    return name.find('.') != std::string::npos;
}

bool runnable(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

// The registry entry for a program: its own name, or the same name where
// one of the two leaves the extension out ("FORMENT" for FORMENT.EXE).
const std::string* registry_entry(const std::string& base) {
    const auto& programs = platform_config().programs;
    auto exact = programs.find(base);
    if (exact != programs.end()) return &exact->second;
    for (const auto& [name, host] : programs) {
        if (!has_ext(name) && name == stem(base)) return &host;
        if (!has_ext(base) && stem(name) == base) return &host;
    }
    return nullptr;
}

// The environment handed on, without any area, plus `extra` when not empty.
// A DOS program starts in its parent's current directory.
std::vector<std::string> child_env(const std::string& extra) {
    std::vector<std::string> env;
    std::string here;
    bool have_cwd = dos_full_path(".", &here) == DOS_OK;
    for (char** e = environ; e && *e; e++) {
        if (std::strncmp(*e, "KWELL_AREA=", 11) == 0) continue;
        if (have_cwd && std::strncmp(*e, "KWELL_CWD=", 10) == 0) continue;
        env.push_back(*e);
    }
    if (have_cwd) env.push_back("KWELL_CWD=" + here);
    if (!extra.empty()) env.push_back(extra);
    return env;
}

std::vector<char*> c_strings(std::vector<std::string>& v) {
    std::vector<char*> out;
    for (std::string& s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

struct Dispositions {
    struct sigaction intr, quit, term, hup, chld, tstp;
};

void wait_dispositions(Dispositions* old) {
    struct sigaction ign {
    }, fwd{}, dfl{};
    ign.sa_handler = SIG_IGN;
    fwd.sa_handler = forward_signal;
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&ign.sa_mask);
    sigemptyset(&fwd.sa_mask);
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGINT, &ign, &old->intr);
    sigaction(SIGQUIT, &ign, &old->quit);
    sigaction(SIGCHLD, &dfl, &old->chld);
    // A signal the caller ignores (nohup) stays ignored, for the child too.
    sigaction(SIGTERM, nullptr, &old->term);
    sigaction(SIGHUP, nullptr, &old->hup);
    sigaction(SIGTSTP, nullptr, &old->tstp);
    if (old->term.sa_handler != SIG_IGN) sigaction(SIGTERM, &fwd, nullptr);
    if (old->hup.sa_handler != SIG_IGN) sigaction(SIGHUP, &fwd, nullptr);
    if (old->tstp.sa_handler != SIG_IGN) {
        struct sigaction pass {};
        pass.sa_handler = let_stop_pass;
        sigemptyset(&pass.sa_mask);
        sigaction(SIGTSTP, &pass, nullptr);
    }
}

void restore_dispositions(const Dispositions& old) {
    sigaction(SIGINT, &old.intr, nullptr);
    sigaction(SIGQUIT, &old.quit, nullptr);
    sigaction(SIGTERM, &old.term, nullptr);
    sigaction(SIGHUP, &old.hup, nullptr);
    sigaction(SIGCHLD, &old.chld, nullptr);
    sigaction(SIGTSTP, &old.tstp, nullptr);
}

// In the child between fork and exec: the caller's own dispositions (exec
// turns handlers into the default action; the termination signals get it
// now, so that one that comes before the exec is not lost in a handler),
// SIGPIPE back to its default (the platform ignores it for itself),
// nothing blocked, and the signal that tells it of the parent's death.  A
// parent that died before that was set (the child's parent is then another
// process) means there is nobody to run for.
void child_dispositions(const Dispositions& old, pid_t parent) {
    restore_dispositions(old);
    for (int sig : {SIGTERM, SIGHUP}) {
        struct sigaction now;
        sigaction(sig, nullptr, &now);
        if (now.sa_handler != SIG_IGN) signal(sig, SIG_DFL);
    }
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_PDEATHSIG, ORPHAN_SIGNAL);
    if (getppid() != parent) _exit(127);
}

// Wait for the child to end.  When it stops (the job was stopped, or it
// read the terminal from the background), this process stops too, so that
// the shell sees the job stopped only once the child has given the
// terminal back; continued, it continues the child.
void wait_child(pid_t pid, int* status) {
    for (;;) {
        if (waitpid(pid, status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (!WIFSTOPPED(*status)) return;
        sig_default_action(WSTOPSIG(*status));   // stopped here until continued
        kill(pid, SIGCONT);
    }
}

unsigned result_word(int status) {
    if (WIFEXITED(status)) return (unsigned)WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        return sig == CRITICAL_SIGNAL ? TERM_CRITICAL : TERM_SIGNAL | (unsigned)(sig & 0xFF);
    }
    return TERM_SIGNAL;
}

// Fork, exec and wait.  An exec that fails is reported through a pipe
// that closes on a successful exec, so that "could not start" is told
// apart from a program that ran and failed.
unsigned run_child(std::vector<std::string> argv, std::vector<std::string> env, bool search_path) {
    std::vector<char*> cargv = c_strings(argv);
    std::vector<char*> cenv = c_strings(env);
    int pfd[2];
    if (pipe2(pfd, O_CLOEXEC) != 0)
        return RESULT_NOT_STARTED | (unsigned)dos_error_from_errno(errno);

    fflush(nullptr);
    vid_suspend();
    term_child_start();
    Dispositions old;
    exec_state.child = 0;
    exec_state.signal = 0;
    wait_dispositions(&old);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        close(pfd[0]);
        child_dispositions(old, parent);
        if (search_path)
            execvpe(cargv[0], cargv.data(), cenv.data());
        else
            execve(cargv[0], cargv.data(), cenv.data());
        int e = errno;
        ssize_t ignored = write(pfd[1], &e, sizeof e);
        (void)ignored;
        _exit(127);
    }
    int err = pid < 0 ? errno : 0;
    close(pfd[1]);
    int status = 0;
    if (pid > 0) {
        exec_state.child = pid;
        if (exec_state.signal) kill(pid, exec_state.signal);
        int e = 0;
        ssize_t r;
        while ((r = read(pfd[0], &e, sizeof e)) < 0 && errno == EINTR) {
        }
        if (r == (ssize_t)sizeof e) err = e;
        if (!err && wait_hook) wait_hook(pid);
        wait_child(pid, &status);
    }
    close(pfd[0]);
    exec_state.child = 0;
    if (pid > 0 && !err && WIFSIGNALED(status)) term_child_killed();
    restore_dispositions(old);
    // The request that was passed on to the child now reaches its caller,
    // as if it had come just after the child ended.
    if (exec_state.signal) raise(exec_state.signal);
    vid_resume();
    if (err) return RESULT_NOT_STARTED | (unsigned)dos_error_from_errno(err);
    return result_word(status);
}

// A DOS command tail: length byte, the text, a carriage return.
bool is_dos_tail(const char* text) {
    size_t n = (unsigned char)text[0];
    return n > 0 && std::strlen(text) >= n + 2 && text[n + 1] == '\r';
}

}  // namespace

std::string exec_resolve(const char* program) {
    std::string spec = program ? program : "";
    while (!spec.empty() && (spec.back() == ' ' || spec.back() == '\t')) spec.pop_back();
    spec.erase(0, spec.find_first_not_of(" \t"));
    std::string base = upper(base_name(spec));
    if (base.empty()) return "";
    if (const std::string* host = registry_entry(base)) return runnable(*host) ? *host : "";
    if (!dos_device_name(spec.c_str()).empty()) return "";
    // As DOS does, a name without extension may stand for a .COM or .EXE.
    std::vector<std::string> tries{spec};
    if (!has_ext(base)) {
        tries.push_back(spec + ".COM");
        tries.push_back(spec + ".EXE");
    }
    for (const std::string& t : tries) {
        std::string host;
        if (dos_host_path(t.c_str(), false, &host) == DOS_OK && runnable(host)) return host;
    }
    return "";
}

void exec_split_args(const char* text, std::vector<std::string>* args) {
    args->clear();
    if (!text) return;
    std::string s =
        is_dos_tail(text) ? std::string(text + 1, (unsigned char)text[0]) : std::string(text);
    s = s.substr(0, s.find_first_of("\r\n"));
    // Blanks and tabs separate arguments; double quotes keep blanks inside
    // one and are dropped.  Backslashes are plain characters except before
    // a quote: 2n of them and a quote give n and the quote's effect, 2n + 1
    // give n and a literal quote (the C start-up code's rule).
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
        if (i == s.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
            size_t slashes = 0;
            while (i < s.size() && s[i] == '\\') slashes++, i++;
            if (i < s.size() && s[i] == '"') {
                arg.append(slashes / 2, '\\');
                if (slashes % 2)
                    arg += '"';
                else
                    quoted = !quoted;
                i++;
            } else {
                arg.append(slashes, '\\');
                if (slashes == 0) arg += s[i++];
            }
        }
        args->push_back(arg);
    }
}

unsigned exec_spawn(const char* program, const char* tail, int area_offset) {
    std::string host = exec_resolve(program);
    if (host.empty()) return RESULT_NOT_STARTED | DOSERR_FILE_NOT_FOUND;
    std::vector<std::string> argv{host}, args;
    exec_split_args(tail, &args);
    argv.insert(argv.end(), args.begin(), args.end());
    std::string area;
    if (area_offset >= 0 && area_offset <= 0xFFFF) {
        std::string value = area_env_value((uint16_t)area_offset);
        if (!value.empty()) area = "KWELL_AREA=" + value;
    }
    unsigned result = run_child(argv, child_env(area), false);
    // The child may have noted a directory of its own; ours is still ours.
    std::string here;
    if (dos_full_path(".", &here) == DOS_OK) area_note_cwd(here);
    return result;
}

void exec_set_wait_hook(void (*hook)(int pid)) {
    wait_hook = hook;
}

unsigned exec_system(const char* cmdline) {
    const char* comspec = std::getenv("COMSPEC");
    std::vector<std::string> argv{comspec && *comspec ? comspec : "/bin/sh"};
    std::string line = cmdline ? cmdline : "";
    if (line.find_first_not_of(" \t") != std::string::npos) {
        argv.push_back("-c");
        argv.push_back(line);
    }
    return run_child(argv, child_env(""), true);
}

void exec_exit_critical() {
    fflush(nullptr);
    vid_shutdown();
    sig_default_action(CRITICAL_SIGNAL);
    _exit(TERM_CRITICAL >> 8);
}
