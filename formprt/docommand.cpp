// The commands that act outside the run (see docommand.h).  Their texts
// arrive with the variables already substituted, once.
#include "formprt/docommand.h"

#include <cstdio>
#include <cstring>

#include "formprt/channel.h"
#include "formprt/menu_fields.h"
#include "formprt/messages.h"
#include "formprt/pak.h"
#include "formprt/page_map.h"
#include "formprt/print_state.h"
#include "formprt/propak.h"
#include "formprt/replace.h"
#include "formprt/run_buffers.h"
#include "formprt/text.h"
#include "lib/fatal.h"
#include "lib/strings.h"
#include "platform/clock.h"
#include "platform/dosfs.h"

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

}  // namespace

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
        case 'O':
        case 'S':
        case 'W':
        case 'Z':
            warning("Running other programs from a print script is not available in this "
                    "version yet: %c %s",
                    cmd[0], value.c_str());
            break;
        default:
            warning("docommand() unknown [%s]", cmd.c_str());
            break;
    }
}
