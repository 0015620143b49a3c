// Headless runs (see headless.h).  The screen log is a plain text file that
// tests search: each screen starts with a separator line
//
//   ----- screen 7 (forment) cursor 12,40 -----
//
// (" hidden" follows the position when the cursor is off, " at exit" marks
// the screen a program left behind when it ended), then the 25 rows
// in UTF-8, each with its trailing blanks removed.  The count goes on
// across the programs that share one log in a session, so every screen of a
// run has its own number.
//
// The key script is typed once across the whole session, as a user types:
// a program that kwell starts next goes on where the one before stopped.
// How many keys have been taken is kept in a file beside the logon area
// (AREA_KEYS_FILE), which every program of the session reads before it
// takes a key and writes after; a program that runs another as a child
// therefore goes on after the child's keys too.
#include "platform/headless.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/area.h"
#include "platform/frame_encode.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace {

const char SEPARATOR[] = "----- screen ";

// The keys file: the count in 11 digits (leading zeros) and a line end.
constexpr size_t POSITION_TEXT = 12;

struct HeadlessState {
    std::string log_path;
    long screens = -1;   // screens already in the log; -1: not counted yet
    bool keys_loaded = false;
    bool warned = false;   // the log could not be written (said once)
    std::vector<uint16_t> script;   // the key script's keys
    size_t taken = 0;               // keys taken (when there is no keys file)
    int position_fd = -1;           // the session's keys file
};
HeadlessState hl;

// How many of the script's keys the session has taken.
size_t keys_taken() {
    if (hl.position_fd < 0) return hl.taken;
    char text[POSITION_TEXT + 1] = {};
    ssize_t n = pread(hl.position_fd, text, POSITION_TEXT, 0);
    size_t taken = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; i++)
        taken = taken * 10 + (size_t)(text[i] - '0');
    return taken;
}

void set_keys_taken(size_t taken) {
    hl.taken = taken;
    if (hl.position_fd < 0) return;
    char text[32];
    std::snprintf(text, sizeof text, "%0*zu\n", (int)POSITION_TEXT - 1, taken);
    if (pwrite(hl.position_fd, text, POSITION_TEXT, 0) != (ssize_t)POSITION_TEXT) {
        // The count stays this program's own: the next one starts over.
    }
}

long count_screens(const std::string& path) {
    std::ifstream in(path);
    long n = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.compare(0, sizeof SEPARATOR - 1, SEPARATOR)) n++;
    return n;
}

void load_keys(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::string msg = std::string("key script ") + path + ": " + std::strerror(errno);
        kbd_stop(msg.c_str());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!kbd_parse_script(text.str(), &hl.script, &error)) {
        kbd_stop(error.c_str());
        return;
    }
    std::string position = area_side_file(AREA_KEYS_FILE);
    if (!position.empty())
        hl.position_fd =
            open(position.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

void hl_reset() {
    hl.log_path.clear();
    hl.screens = -1;
    hl.keys_loaded = false;
    hl.script.clear();
    hl.taken = 0;
    if (hl.position_fd >= 0) close(hl.position_fd);
    hl.position_fd = -1;
}

bool hl_script_next(uint16_t* word) {
    size_t taken = keys_taken();
    if (taken >= hl.script.size()) return false;
    *word = hl.script[taken];
    set_keys_taken(taken + 1);
    return true;
}

bool hl_script_pending() { return keys_taken() < hl.script.size(); }

bool hl_script_peek(uint16_t* word) {
    size_t taken = keys_taken();
    if (taken >= hl.script.size()) return false;
    *word = hl.script[taken];
    return true;
}

void hl_start_from_env() {
    const char* log = std::getenv("KWELL_SCREEN_LOG");
    const char* keys = std::getenv("KWELL_KEYS");
    if (log && *log) hl.log_path = log;
    if (keys && *keys && !hl.keys_loaded) {
        hl.keys_loaded = true;
        load_keys(keys);
    }
}

void hl_log_screen(bool at_exit) {
    if (hl.log_path.empty()) return;
    if (hl.screens < 0) hl.screens = count_screens(hl.log_path);
    hl.screens++;
    std::string s = SEPARATOR + std::to_string(hl.screens) + " (" + program_invocation_short_name +
                    ") cursor " + std::to_string(video.cur_row) + "," +
                    std::to_string(video.cur_col) + (vid_cursor_visible(video) ? "" : " hidden") +
                    (at_exit ? " at exit" : "") + " -----\n";
    for (int row = 0; row < VID_ROWS; row++) {
        std::string line = vid_text_row(row);
        line.erase(line.find_last_not_of(' ') + 1);
        s += line;
        s += '\n';
    }
    int fd = open(hl.log_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (!hl.warned)
            std::fprintf(stderr, "screen log %s: %s\n", hl.log_path.c_str(), std::strerror(errno));
        hl.warned = true;
        return;
    }
    for (size_t done = 0; done < s.size();) {
        ssize_t w = write(fd, s.data() + done, s.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += (size_t)w;
    }
    close(fd);
}
