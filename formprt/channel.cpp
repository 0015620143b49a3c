// The printer output channel (see channel.h).  Every failure to open, write
// or close is fatal: the error box names the operation and the program ends
// through its exit routine, so that the caller comes back.  A device that
// fails while it is written (a printer's pipe whose command has ended, a
// printer file in a full folder) first goes through the critical-error box,
// where the user can retry.
#include "formprt/channel.h"

#include <cstring>

#include "formprt/docommand.h"
#include "formprt/menu_fields.h"
#include "formprt/messages.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/replace.h"
#include "formprt/text.h"
#include "lib/strings.h"
#include "platform/dosfs.h"

// Sends print bytes to a DOS device handle, a file stream or a string in memory, with all state in
// the one shared `out`. prtopen() picks the kind and marks the channel open; prtstr(), prtchr()
// and prt_fwrite() route by that kind and drop their bytes while the channel is closed; prtclose()
// ends it. While the queue setting is Q, opening, closing and the job commands do nothing.
OutputChannel out;

namespace {

const char* const DEVICES[] = {"CON", "PRN", "LPT1", "LPT2", "LPT3", "AUX", "COM1", "COM2"};
constexpr uint8_t CTRL_Z = 26;
constexpr uint16_t DEVINFO_RAW = 0x20;

[[noreturn]] void channel_fatal(const char* what, int err) {
    char text[200];
    std::snprintf(text, sizeof text, "%s [%s] %s", what, out.target.c_str(), syserr_text(err));
    fatal(text);
}

// A write to the handle; only an error is fatal (a device in cooked mode
// that stopped at a Ctrl-Z wrote less without one).
unsigned handle_write(const void* bytes, unsigned count, const char* what) {
    unsigned done = 0;
    int err = dos_write(out.handle, bytes, count, &done);
    if (err) channel_fatal(what, err);
    return done;
}

void stream_write(const void* bytes, unsigned count, const char* what) {
    // The stream is buffered, so a failed write may show only at a later call or at the fclose()
    // in prtclose(), which is checked for that reason.
    std::fwrite(bytes, 1, count, out.stream);
    if (std::ferror(out.stream)) channel_fatal(what, DOSERR_WRITE_FAULT);
}

// The D command whose redirection a resumed run takes up again.
void resume_redirect() {
    if (!st.resuming || out.redir_block == REDIR_NONE) return;
    // The saved position is an index into the loaded pak_table, so it is checked against the
    // table's counts before use.
    if (out.redir_block >= pak_table.count || out.redir_cmd >= pak_table.block[out.redir_block].count)
        return;
    const std::string& cmd = pak_table.block[out.redir_block].cmd[out.redir_cmd];
    char result[REPLACE_SIZE];
    int how = replace(cmd.c_str() + 1, result, sizeof result);
    if (how == REPLACE_FAILED) return;
    // The command's first character is its type, so the target starts at index 1; that text is
    // used as it stands when replace() neither failed nor replaced anything.
    out.redirect = how == REPLACED ? result : cmd.substr(1);
    status_line();
}

}  // namespace

bool queuing() { return setting_letter(st.queue_f) == 'Q'; }

bool is_device_name(const std::string& target) {
    for (const char* d : DEVICES)
        if (strfind(target.c_str(), d, false) == 0 && target.size() == std::strlen(d)) return true;
    return false;
}

void prtopen() {
    if (queuing()) return;
    resume_redirect();
    // Set before any open, because channel_fatal() prints it.
    out.target = out.redirect.empty() ? pcd.def.device : out.redirect;
    if (out.capture) {
        out.kind = OUT_MEMORY;
    } else if (is_device_name(out.target)) {
        out.kind = OUT_HANDLE;
        int err = dos_open(out.target.c_str(), DOS_OPEN_WRITE, &out.handle);
        if (err) channel_fatal("prtopen() open error", err);
    } else {
        out.kind = OUT_STREAM;
        int err = 0;
        // Append mode keeps what the file holds, so closing and reopening the same target adds to
        // it.
        out.stream = dos_fopen(out.target.c_str(), "ab", &err);
        if (!out.stream) channel_fatal("prtopen() fopen error", err);
    }
    out.open = true;
}

void prtclose() {
    if (queuing()) return;
    // Cleared before the close, so that a prt_shutdown() after a failed close returns at once and
    // does not close the handle or stream again.
    out.open = false;
    if (out.kind == OUT_HANDLE) {
        int h = out.handle;
        out.handle = -1;
        int err = dos_close(h);
        if (err) channel_fatal("prtclose() close error", err);
    } else if (out.kind == OUT_STREAM) {
        FILE* f = out.stream;
        out.stream = nullptr;
        if (std::fclose(f) != 0) channel_fatal("prtclose() fclose error", DOSERR_WRITE_FAULT);
    } else if (out.kind != OUT_MEMORY) {
        fatal("prtclose() bad output_f");
    }
}

void prtstr(std::string_view text) {
    if (!out.open || text.empty()) return;
    if (out.kind == OUT_MEMORY) out.capture->append(text);
    if (out.kind == OUT_HANDLE)
        handle_write(text.data(), (unsigned)text.size(), "prtstr() write error");
    else if (out.kind == OUT_STREAM)
        stream_write(text.data(), (unsigned)text.size(), "prtstr() fputs write error");
}

void prtchr(int ch) {
    if (!out.open) return;
    char c = (char)ch;
    if (out.kind == OUT_MEMORY) out.capture->push_back(c);
    if (out.kind == OUT_HANDLE)
        handle_write(&c, 1, "prtchr() write error");
    else if (out.kind == OUT_STREAM)
        stream_write(&c, 1, "prtchr() fputc write error");
}

void prt_fwrite(const void* bytes, unsigned count) {
    if (!out.open || count == 0) return;
    if (out.kind == OUT_MEMORY) out.capture->append((const char*)bytes, count);
    if (out.kind == OUT_HANDLE) {
        unsigned done = handle_write(bytes, count, "prt_fwrite() write error");
        // A short count without an error is reported only in debug mode, and only if the data
        // holds a byte 26.
        if (done < count && st.debug && std::memchr(bytes, CTRL_Z, count))
            warning("prt_fwrite() write error due to CTRL-Z in data");
    } else if (out.kind == OUT_STREAM) {
        stream_write(bytes, count, "prt_fwrite() fwrite write error");
    }
}

void job_start() {
    // Until job_end() clears job_open, further calls send nothing, so the start command goes out
    // once per job.
    if (queuing() || out.job_open) return;
    out.job_open = true;
    docommand(pcd.def.cmd[CMD_JOB_START]);
}

void job_end() {
    if (queuing()) return;
    out.job_open = false;
    docommand(pcd.def.cmd[CMD_JOB_END]);
}

namespace {
int set_mode(int handle, bool raw) {
    uint16_t info;
    if (dos_ioctl_get(handle, &info) != DOS_OK) return 1;
    // DOS wants the high byte zero when device information is set: 0x80D3 made raw becomes 0x80F3,
    // and 0x00F3 is passed.
    info = uint16_t((raw ? info | DEVINFO_RAW : info & ~DEVINFO_RAW) & 0x00FF);
    return dos_ioctl_set(handle, info) != DOS_OK;
}
}  // namespace

int set_raw(int handle) { return set_mode(handle, true); }
int set_cooked(int handle) { return set_mode(handle, false); }

// Unlike prtclose(), this ignores close errors and never calls fatal(); a second call finds the
// channel closed and does nothing.
void prt_shutdown() {
    if (!out.open) return;
    out.open = false;
    if (out.kind == OUT_HANDLE && out.handle >= 0) dos_close(out.handle);
    if (out.kind == OUT_STREAM && out.stream) std::fclose(out.stream);
    out.handle = -1;
    out.stream = nullptr;
}

void clear_redirect() {
    out.redirect.clear();
    // With REDIR_NONE a resumed run has no redirection to take up, and prtopen() falls back to
    // pcd.def.device.
    out.redir_block = out.redir_cmd = REDIR_NONE;
}
