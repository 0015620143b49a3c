// The printer output channel: everything FORMPRT prints goes through it,
// page lines, control bytes and copied files.  A device (LPT1, PRN, COM1,
// ...) is written through an unbuffered handle, one write per call, so that
// raw and cooked mode apply; anything else is a file, appended to through a
// buffered stream.  A D command redirects the channel to a file; while
// queuing is on the channel is never opened and writes go nowhere.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// How the channel was last opened; M: into memory (the print preview).
enum { OUT_NONE = 0, OUT_HANDLE = 'H', OUT_STREAM = 'S', OUT_MEMORY = 'M' };
// The redirection position that means "no D command redirected".
constexpr int REDIR_NONE = 255;
// The longest redirection path.
constexpr int REDIR_MAX = 127;

struct OutputChannel {
    int kind = OUT_NONE;
    int handle = -1;          // OUT_HANDLE
    FILE* stream = nullptr;   // OUT_STREAM
    bool open = false;
    std::string target;       // what is open, for the messages
    std::string redirect;     // the path of the last D command, "" for none
    int redir_block = REDIR_NONE, redir_cmd = REDIR_NONE;  // where that D command stands
    // The printer's job start has been sent and its job end not yet: a
    // second job start would only reset the printer in the middle of a job.
    bool job_open = false;
    // While set, the channel is opened into this buffer, whatever the
    // printer's device or a D command's file: nothing reaches either.
    std::string* capture = nullptr;
};
extern OutputChannel out;

// Queuing is on: nothing reaches the printer.
bool queuing();
// One of the device names CON, PRN, LPT1-3, AUX, COM1-2 (any case).
bool is_device_name(const std::string& target);

void prtopen();
void prtclose();
void prtstr(std::string_view text);
void prtchr(int ch);
void prt_fwrite(const void* bytes, unsigned count);
void job_start();
void job_end();
// Raw (every byte passes) or cooked mode (a write stops at a Ctrl-Z) for a
// device handle: 0 when it was set.
int set_raw(int handle);
int set_cooked(int handle);
// Close an open channel without a word, whatever happens: the program is
// ending (what was written reaches its file or device).
void prt_shutdown();
// Forget the redirection (a print ended).
void clear_redirect();
