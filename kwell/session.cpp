// The run loop of the loader.  Each program runs to its end; what runs next
// is whatever command line it left in next_cmd, which the loader takes and
// clears.  A program that is not installed here is reported, and the
// program that asked for it comes back through its return command line,
// as the user would expect of a missing sibling program; a missing file
// selector simply ends the session, since it is how the form programs
// say goodbye.
//
// A chain (area.h) is carried here: when the program that asked for it has
// handed over, the loader keeps its return command line, and once the
// program chained to has ended without naming a next program (or could
// not be started at all), that line runs, with the caller's return command
// line put back in the area.
#include "kwell/session.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kwell/resident.h"
#include "lib/block.h"
#include "platform/area.h"
#include "platform/dos_errors.h"
#include "platform/dosfs.h"
#include "platform/exec.h"

namespace {

constexpr int NOTICE_MS = 2000;
constexpr const char* SELECTORS[] = {"PICKR.EXE", "ONSETA.EXE"};

// The program's name without drive and directory, as the user wrote it.
std::string base_name(const std::string& program) {
    size_t cut = program.find_last_of("\\/:");
    return cut == std::string::npos ? program : program.substr(cut + 1);
}

bool is_selector(const std::string& base) {
    std::string name = base;
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    for (const char* s : SELECTORS)
        if (name == s || name + ".EXE" == s) return true;
    return false;
}

// A command buffer of the area: the text up to its NUL, never past the buffer.
std::string read_cmd(const uint8_t* area, int offset) {
    const char* p = (const char*)area + offset;
    return std::string(p, strnlen(p, AREA_CMD_SIZE - 2));
}

// Show a note between two programs: on standard error, and, when a user
// is watching a terminal, kept up for a moment (a key ends the wait).
void notice(const std::string& text, volatile sig_atomic_t* stop) {
    std::fprintf(stderr, "%s\n", text.c_str());
    const char* screen = std::getenv("KWELL_SCREEN");
    if ((screen && std::strcmp(screen, "headless") == 0) || !isatty(STDERR_FILENO)) return;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct termios saved, raw;
    bool keys = tcgetattr(fd, &saved) == 0;
    if (keys) {
        raw = saved;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        keys = tcsetattr(fd, TCSANOW, &raw) == 0;
    }
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, NOTICE_MS) > 0 && keys && !*stop) {
        char buf[64];
        while (read(fd, buf, sizeof buf) > 0) {
        }
    }
    if (keys) tcsetattr(fd, TCSANOW, &saved);
    close(fd);
}

static_assert(AREA_CHAIN > AREA_BLOCK + BLK_SIZE && AREA_CHAIN + 1 + AREA_CMD_SIZE <= AREA_CWD,
              "the chain request lies beyond the parameter block, before the directory");

// A chain being carried: the chaining program's return command line and its
// caller's, to be put back.
struct Chain {
    bool pending = false;
    std::string back, carried;
};

// The line the chain comes back with; the caller's return line is back in
// the area for it.
std::string come_back(uint8_t* area, Chain* chain) {
    chain->pending = false;
    std::memset(area + AREA_RETURN_CMD, 0, AREA_CMD_SIZE);
    std::memcpy(area + AREA_RETURN_CMD, chain->carried.data(), chain->carried.size());
    return chain->back;
}

// After a program ended: a chain it asked for starts to be carried.
void take_chain(uint8_t* area, Chain* chain) {
    std::string carried;
    if (!area_take_chain(area, &carried)) return;
    chain->pending = true;
    chain->back = read_cmd(area, AREA_RETURN_CMD);
    chain->carried = carried;
}

int exit_status(unsigned result) {
    switch (result >> 8) {
        case 0:
            return (int)(result & 0xFF);
        case 1:
            return 128 + (int)(result & 0xFF);
        default:
            return 1;
    }
}

}  // namespace

void session_split(const std::string& line, std::string* program, std::string* tail) {
    size_t b = line.find_first_not_of(" \t");
    size_t e = b == std::string::npos ? b : line.find_first_of(" \t", b);
    *program = b == std::string::npos ? "" : line.substr(b, e == std::string::npos ? e : e - b);
    std::string args = e == std::string::npos ? "" : line.substr(e);
    if (args.find_first_not_of(" \t") == std::string::npos) args.clear();
    tail->assign(1, (char)args.size());
    *tail += args + '\r';
}

std::string session_join(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; i++) {
        std::string a = argv[i];
        if (!line.empty()) line += ' ';
        if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
            line += a;
            continue;
        }
        // Quoted so that exec_split_args gives the argument back unchanged.
        line += '"';
        size_t slashes = 0;
        for (char c : a) {
            if (c == '\\') {
                slashes++;
            } else {
                if (c == '"') line.append(slashes + 1, '\\');
                slashes = 0;
            }
            line += c;
        }
        line.append(slashes, '\\');
        line += '"';
    }
    return line;
}

int session_run(uint8_t* area, const std::string& command, volatile sig_atomic_t* stop) {
    std::string line = command;
    int status = 0;
    bool returning = false;  // `line` is a return command line taken after a failure
    Chain chain;
    exec_set_wait_hook(resident_wait);
    while (!*stop) {
        std::string program, tail;
        session_split(line, &program, &tail);
        if (program.empty()) break;
        std::string base = base_name(program);
        unsigned result = exec_spawn(program.c_str(), tail.c_str(), 0);
        if ((result & 0xFF00) != 0xFF00) {
            status = exit_status(result);
            // The next program starts where this one left the current
            // directory, as it would on DOS.
            std::string cwd = area_cwd(area);
            if (!cwd.empty()) dos_enter_directory(cwd.c_str());
            returning = false;
            line = read_cmd(area, AREA_NEXT_CMD);
            std::memset(area + AREA_NEXT_CMD, 0, AREA_CMD_SIZE);
            // The program chained to is done: unless it named what comes
            // next, the chain comes back.
            if (chain.pending && (line.empty() || line == chain.back)) line = come_back(area, &chain);
            chain.pending = false;
            take_chain(area, &chain);
            continue;
        }
        if (is_selector(base)) break;
        unsigned doserr = result & 0xFF;
        notice(doserr == DOSERR_FILE_NOT_FOUND
                   ? base + " is not installed here"
                   : base + " could not be started (DOS error " + std::to_string(doserr) + ")",
               stop);
        // The caller comes back, unless it is the caller that is missing.
        std::string ret = chain.pending ? come_back(area, &chain) : read_cmd(area, AREA_RETURN_CMD);
        if (ret.empty() || returning) {
            if (status == 0) status = 1;
            break;
        }
        line = ret;
        returning = true;
    }
    return status;
}
