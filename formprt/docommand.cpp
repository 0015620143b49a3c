// The commands that act outside the run (see docommand.h).  Their texts
// arrive with the variables already substituted, once.
//
// Running other programs.  A spawn (W, Z with spawning on) runs the program
// as a child that finds the logon area, with its arguments in a DOS command
// tail, and waits; its result word says how it ended.  A chain (O, and W, Z
// with spawning off) hands the run to the loader: the program becomes the
// next command line, and FORMPRT's own return command line carries a J
// stateline that resumes the print after this very command, and then the
// caller's return command line; the loader carries the caller's line too
// (platform/area.h) and puts it back when the chain comes back.  A command
// line the loader cannot hold (124 characters) is never cut, which would
// run something else: the return line leaves the caller's line out when it
// has no room for it, and a chain that still does not fit is refused.  A system command (S) runs
// through the command interpreter, its substituted texts quoted for it by
// the substitution (replace.h).
#include "formprt/docommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formprt/channel.h"
#include "formprt/formprt.h"
#include "formprt/menu_fields.h"
#include "formprt/messages.h"
#include "formprt/pak.h"
#include "formprt/print_data.h"
#include "formprt/page_map.h"
#include "formprt/print_state.h"
#include "formprt/propak.h"
#include "formprt/replace.h"
#include "formprt/run_buffers.h"
#include "formprt/stateline.h"
#include "formprt/text.h"
#include "lib/fatal.h"
#include "lib/logon.h"
#include "lib/strings.h"
#include "platform/area.h"
#include "platform/clock.h"
#include "platform/dos_errors.h"
#include "platform/dosfs.h"
#include "platform/exec.h"

namespace {

constexpr uint8_t CTRL_Z = 26;
constexpr int TEXT_STOP_EVERY = 500;
// How long a line to add waits for another station's addition to the file.
constexpr int CLAIM_WAITS = 20, CLAIM_WAIT_MS = 50;
// A DOS text file's line end.
constexpr const char LINE_END[] = "\r\n";

void redirect(const std::string& value) {
    if (out.redirect.empty()) job_end();
    if (out.open) prtclose();
    out.redirect = value.substr(0, REDIR_MAX);
    out.redir_block = st.block;
    out.redir_cmd = st.command;
    prtopen();
    if (out.redirect.empty()) job_start();
    status_line();
}

// Open a file for a command; false (after the warning) when it cannot be.
bool open_for(PakFile* file, const std::string& name, const char* mode, const char* warning_text) {
    int err = 0;
    file->f = dos_fopen(name.c_str(), mode, &err);
    file->path = name;
    if (!file->f) warning(warning_text, name.c_str());
    return file->f != nullptr;
}

// The whole file `name` into *bytes ("" when there is none); false when it
// is there but cannot be read.
bool read_whole(const std::string& name, std::string* bytes) {
    bytes->clear();
    int err = 0;
    FILE* f = dos_fopen(name.c_str(), "rb", &err);
    if (!f) return err == DOSERR_FILE_NOT_FOUND;
    char buf[COPY_BUF_SIZE];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes->append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A line added to the end of a file (the print queue, a log).  The file is
// saved whole with the line added (the file layer's safe save), so that a
// full disk or a crash leaves it as it was or with the whole line, never a
// part; its claim makes two stations that add at once take turns, and lets
// the holder clear what a crashed addition left.  A device takes the line
// as it stands.
void append_line(const std::string& value) {
    size_t blank = value.find(' ');
    std::string name = value.substr(0, blank);
    std::string text = blank == std::string::npos ? std::string() : value.substr(blank + 1);
    if (!dos_device_name(name.c_str()).empty()) {
        PakFile file;
        if (!open_for(&file, name, "ab", "docommand() open error [%s]")) return;
        std::fputs(text.c_str(), file.f);
        std::fputs(LINE_END, file.f);
        closefile(&file);
        return;
    }
    DosClaim claim;
    int err = dos_claim(name.c_str(), &claim);
    for (int i = 0; err == DOSERR_SHARING && i < CLAIM_WAITS; i++) {
        clock_sleep_ms(CLAIM_WAIT_MS);
        err = dos_claim(name.c_str(), &claim);
    }
    // Where no claim can be taken at all (a folder without locks) the line
    // is still added; only a claim another station holds keeps it out.
    if (err == DOS_OK) dos_save_leftovers(name.c_str());
    std::string bytes;
    DosSave save;
    if (err == DOSERR_SHARING || !read_whole(name, &bytes) ||
        dos_save_begin(name.c_str(), nullptr, &save) != DOS_OK) {
        dos_unclaim(&claim);
        warning("docommand() open error [%s]", name.c_str());
        return;
    }
    bytes += text + LINE_END;
    if (std::fwrite(bytes.data(), 1, bytes.size(), save.f) == bytes.size()) {
        err = dos_save_commit(&save);
    } else {
        dos_save_abort(&save);
        err = DOSERR_WRITE_FAULT;
    }
    dos_unclaim(&claim);
    if (err) warning("docommand() write error [%s]", name.c_str());
}

[[noreturn]] void exit_command(const std::string& value) {
    int code = value.empty() ? 0 : (uint8_t)value[0];
    std::string message = value.empty() ? std::string() : value.substr(1);
    exit_msg(code, message.c_str());
}

bool has_option(const std::string& value, char letter) {
    char opt[3] = {'/', letter, 0};
    return strfind(value.c_str(), opt, false) != NOT_FOUND;
}

// --- running other programs --------------------------------------------------

constexpr unsigned NOT_STARTED = 0xFF00;
// The logon area's segment as the children find it (any non-zero word).
constexpr uint16_t LOGON_SEGMENT = 0x9000;
constexpr const char RETURN_PROGRAM[] = "FORMPRT.EXE";

// The drive and directory current before a program ran.
struct Place {
    int drive = -1;
    std::string dir;
};

Place note_place() {
    Place p;
    p.drive = dos_getdrive();
    if (dos_getcwd(0, &p.dir) != DOS_OK) {
        warning("docommand() getcwd()");
        p.drive = -1;
    }
    return p;
}

// The output is closed while another program runs; `was_open` tells the
// common end whether to open it again.
bool close_output() {
    bool was_open = out.open;
    if (was_open) prtclose();
    return was_open;
}

// The common end of S and of a spawn.
void common_end(bool was_open, const Place& p) {
    if (was_open) prtopen();
    if (p.drive < 0) return;
    if (dos_setdrive(p.drive) != DOS_OK || dos_chdir(("\\" + p.dir).c_str()) != DOS_OK)
        warning("docommand() chdir()");
}

// The C library's text for a DOS error of a program that could not start.
const char* start_error_text(unsigned doserr) {
    switch (doserr) {
        case DOSERR_FILE_NOT_FOUND:
        case DOSERR_PATH_NOT_FOUND:
            return std::strerror(ENOENT);
        case DOSERR_NO_MEMORY:
            return std::strerror(ENOMEM);
        case DOSERR_ACCESS_DENIED:
            return std::strerror(EACCES);
        default:
            return std::strerror(ENOEXEC);
    }
}

void system_command(const std::string& value) {
    Place p = note_place();
    bool was_open = close_output();
    unsigned result = exec_system(value.c_str());
    if ((result & 0xFF00) == NOT_STARTED) {
        std::string what = std::string("system(): ") + start_error_text(result & 0xFF);
        warning("%s [b %d c %d]", what.c_str(), st.block, st.command);
    }
    common_end(was_open, p);
}

void spawn(char type, const std::string& value) {
    bool was_open = close_output();
    size_t start = value.find_first_not_of(' ');
    std::string rest = start == std::string::npos ? std::string() : value.substr(start);
    size_t blank = rest.find(' ');
    std::string program = rest.substr(0, blank);
    std::string args = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    // The DOS command tail: its length (the arguments and the blank before
    // them), a blank, the arguments, a carriage return.
    std::string tail(1, (char)(args.size() + 1));
    tail += ' ' + args + '\r';
    Place p = note_place();
    unsigned result = spawnlogon(program.c_str(), tail.c_str(), LOGON_SEGMENT, 0);
    if (st.trace) warning("PAK TRACE spawn() = 0x%04X up=exit low=spawn", result);
    if ((result & 0xFF00) == NOT_STARTED) {
        run.stop = true;
        unsigned code = result & 0xFF;
        if (code == DOSERR_FILE_NOT_FOUND)
            warning("spawn() File not found: %s", program.c_str());
        else if (code == DOSERR_NO_MEMORY)
            warning("spawn() Insufficient memory: %s", program.c_str());
        else
            warning("spawn() error 0x%X: %s", code, program.c_str());
    } else if (type == 'Z') {
        if (result & 0xFF00) {
            run.stop = true;
            warning("spawn() CTRL-C or hard error 0x%X: %s", result, program.c_str());
        } else if (result & 0xFF) {
            run.stop = true;
        }
    }
    common_end(was_open, p);
}

// What the return command line names: the queue file in queue-file mode,
// otherwise the report.
std::string return_target() { return fp.queue_name.empty() ? fp.rpt_name : fp.queue_name; }

// The caller's return command line survives being passed as arguments:
// split at its blanks and joined again with one, it is the same line.
bool survives_split(const std::string& line) {
    std::vector<std::string> words;
    exec_split_args(line.c_str(), &words);
    std::string joined;
    for (size_t i = 0; i < words.size(); i++) joined += (i ? " " : "") + words[i];
    return joined == line && !line.empty();
}

}  // namespace

ChainLines chain_lines(const std::string& stateline, const std::string& caller) {
    ChainLines c;
    std::string own = std::string(RETURN_PROGRAM) + ' ' + return_target() + ' ' + stateline;
    std::string whole = own + ' ' + caller;
    if (survives_split(caller) && cmd_fits(whole.c_str())) {
        c.return_cmd = whole;
    } else if (cmd_fits(own.c_str())) {
        c.return_cmd = own;
        c.carried = caller;
    }
    return c;
}

void chain(const std::string& value) {
    size_t start = value.find_first_not_of(' ');
    std::string program = start == std::string::npos ? std::string() : value.substr(start);
    char caller[AREA_CMD_SIZE] = "";
    getretcmd(caller);
    ChainLines c = chain_lines(build_stateline('J'), caller);
    // Refused before anything is closed: the print goes on no further, and
    // the user is told why.
    if (program.empty() || !cmd_fits(program.c_str()) || c.return_cmd.empty()) {
        run.stop = true;
        warning("The print cannot hand over to %.40s: the loader's command lines hold %d "
                "characters", program.empty() ? "(no program)" : program.c_str(),
                AREA_CMD_SIZE - 2);
        return;
    }
    if (out.open) prtclose();
    setretcmd(c.return_cmd.c_str());
    // The loader keeps the caller's line in any case and puts it back when
    // the chain comes back: with no caller, FORMPRT must not find its own
    // return line there and come back to itself for ever.
    area_mark_chain(caller);
    // The exit routine leaves the loader fp.return_cmd as the next command
    // line: on a chain, that is the program chained to.
    std::snprintf(fp.return_cmd, sizeof fp.return_cmd, "%s", program.c_str());
    exit_msg(0, "");
}

void pbcopy(const std::string& value) {
    std::string name = value.substr(0, value.find('/'));
    name.erase(name.find_last_not_of(' ') + 1);
    PakFile file;
    if (!open_for(&file, name, "rb", "bcopy(%s) Input file not found")) return;
    bool text = has_option(value, 'T'), cr = has_option(value, 'R'), lf = has_option(value, 'L');
    bool raw = has_option(value, 'Z') && out.open && out.kind == OUT_HANDLE;
    if (!text && !cr && !lf) {
        if (raw && set_raw(out.handle)) warning("pbcopy() Raw mode not set.");
        for (;;) {
            if (stop_key()) break;
            size_t n = std::fread(rb.copy, 1, COPY_BUF_SIZE, file.f);
            if (n == 0) break;
            prt_fwrite(rb.copy, (unsigned)n);
        }
        if (raw && set_cooked(out.handle)) warning("pbcopy() Cooked mode not set.");
    } else {
        for (long count = 1;; count++) {
            int c = std::getc(file.f);
            if (c == EOF || (text && c == CTRL_Z)) break;
            if (cr && c == '\r') prtchr('\n');
            if (lf && c == '\n') prtchr('\r');
            prtchr(c);
            if (count % TEXT_STOP_EVERY == 0 && stop_key()) break;
        }
    }
    closefile(&file);
}

void docommand(const std::string& cmd) {
    if (cmd.empty()) return;
    std::string value = cmd.substr(1);
    switch (cmd[0]) {
        case 'A':
            align_command(value);
            break;
        case 'B':
            pbcopy(value);
            break;
        case 'C':
            prtstr(value);
            break;
        case 'D':
            redirect(value);
            break;
        case 'E':
            append_line(value);
            break;
        case 'K':
            dos_delete(value.c_str());
            break;
        case 'X':
            exit_command(value);
        case '{':
            info("%s", value.c_str());
            break;
        case 'S':
            system_command(value);
            break;
        case 'W':
        case 'Z':
            if (setting_letter(st.spawn_f) == 'S') {
                spawn(cmd[0], value);
                break;
            }
            chain(value);
            break;
        case 'O':
            chain(value);
            break;
        default:
            warning("docommand() unknown [%s]", cmd.c_str());
            break;
    }
}
