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

#include "platform/frame_encode.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace {

const char SEPARATOR[] = "----- screen ";

struct HeadlessState {
    std::string log_path;
    long screens = -1;   // screens already in the log; -1: not counted yet
    bool keys_loaded = false;
    bool warned = false;   // the log could not be written (said once)
};
HeadlessState hl;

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
    kbd_feed_script(text.str());
}

}  // namespace

void hl_reset() {
    hl.log_path.clear();
    hl.screens = -1;
    hl.keys_loaded = false;
}

void hl_start_from_env() {
    const char* log = std::getenv("KWELL_SCREEN_LOG");
    const char* keys = std::getenv("KWELL_KEYS");
    bool loaded = hl.keys_loaded;
    hl_reset();
    if (log && *log) hl.log_path = log;
    hl.keys_loaded = loaded;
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
