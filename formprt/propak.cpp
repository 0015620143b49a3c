// Running a print script (see propak.h).
//
//   :name          a label                G name   continue after the label
//   L name         the copies loop: back to the label until the commands
//                  between have run as often as the copies chosen
//   I "Y|N" "file" "label"   Y jumps when the file exists, N when it is
//                  missing, any other letter always
//   J "flag" "a" "==|!=" "b" "label"   compare the first characters of a
//                  and b (as many as a has, or b when a is empty); flag N
//                  compares without regard to case
//   P page offset  compose the page and print it
//   everything else goes to docommand.
//
// The commands that name files, programs and texts have their variables
// substituted first; one whose substitution fails is skipped.
#include "formprt/propak.h"

#include <cstring>
#include <vector>

#include "formprt/channel.h"
#include "formprt/docommand.h"
#include "formprt/formprt.h"
#include "formprt/messages.h"
#include "formprt/pak.h"
#include "formprt/pak_load.h"
#include "formprt/page_map.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/prompts.h"
#include "formprt/replace.h"
#include "formprt/stateline.h"
#include "formprt/text.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "report/report_file.h"

PakRun run;

namespace {

const char SUBSTITUTED[] = "BDEIJKOSWZ{";
constexpr int TITLE_END = 75;

// The strings of an I or J command.
std::vector<std::string> strings_of(const std::string& value) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = value.find(PAK_JOIN, start);
        parts.push_back(value.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

void show_title(int block, int row, int col) {
    int width = TITLE_END - col;
    if (width <= 0) return;
    clearwin(11, row, col, row, col + width - 1);
    putstrn(row, col, pak_table.block[block].title.c_str(), 1, width);
}

void if_command(const std::string& value, const std::string& path) {
    std::vector<std::string> s = strings_of(value);
    if (s.size() < 3) pak_errmsg(1, path);
    bool exists = dos_exists(s[1].c_str()) == 1;
    char flag = s[0].empty() ? 0 : s[0][0];
    bool jump = !((flag == 'N' && exists) || (flag == 'Y' && !exists));
    if (jump) find_label(s[2], path);
}

void compare_command(std::string value, const std::string& path) {
    std::vector<std::string> s = strings_of(value);
    if (s.size() < 5) pak_errmsg(4, path);
    if (!s[0].empty() && s[0][0] == 'N') {
        for (char& c : value) c = (char)upcase((unsigned char)c);
        s = strings_of(value);
    }
    const std::string& a = s[1];
    const std::string& b = s[3];
    size_t n = a.empty() ? b.size() : a.size();
    bool equal = std::strncmp(a.c_str(), b.c_str(), n) == 0;
    bool jump;
    if (s[2] == "==")
        jump = equal;
    else if (s[2] == "!=")
        jump = !equal;
    else
        pak_errmsg(4, path);
    if (jump) find_label(s[4], path);
}

void loop_command(const std::string& value, const std::string& path) {
    if (run.loop_count == 0) run.loop_count = run.copies;
    run.loop_count--;
    if (run.loop_count <= 0) run.loop_done = true;
    if (run.loop_done)
        run.loop_done = false;
    else
        find_label(value, path);
}

void page_command(const std::string& bytes) {
    int page = bytes.empty() ? 0 : (uint8_t)bytes[0];
    int offset = bytes.size() > 1 ? (uint8_t)bytes[1] : 0;
    mappage(page);
    print_page(offset);
}

void execute(const std::string& cmd, const std::string& path) {
    std::string value = cmd.substr(1);
    switch (cmd[0]) {
        case ':':
            break;
        case 'G':
            find_label(value, path);
            break;
        case 'I':
            if_command(value, path);
            break;
        case 'J':
            compare_command(value, path);
            break;
        case 'L':
            loop_command(value, path);
            break;
        case 'P':
            page_command(value);
            break;
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'K':
        case 'O':
        case 'S':
        case 'W':
        case 'X':
        case 'Z':
        case '{':
            // O, and W and Z while spawning is off, hand the run over to
            // another program: the loop state goes with the stateline.
            docommand(cmd);
            break;
        default:
            pak_errmsg(2, path);
    }
}

// The save of the report that keeps a queued job's stateline in its header
// (and, as every save of this program, the place where FORMENT resumes):
// false when the user gave it up.
bool save_for_queue() {
    for (;;) {
        if (saverpt(fp.rpt_path.c_str()) == 0) return true;
        char msg[160];
        std::snprintf(msg, sizeof msg, "Error writing %s:  A=Abort/R=Retry \b", fp.rpt_path.c_str());
        putstr(23, 4, msg, 9);
        int k;
        do {
            k = upcase(getkey());
        } while (k != 'A' && k != 'R' && k != '\r');
        putstr(23, 0, "                                                                            ", 11);
        if (k == 'A') return false;
    }
}

// Queuing is on: the report goes to the queue (the queue script runs with
// the stateline in the report's header) instead of the printer.  A report
// whose save was given up is not queued: the queue would print it with
// settings other than the ones chosen for it.
void queue_item(const std::string& path, bool show, int row, int col) {
    run.loop_done = false;
    run.loop_count = 0;
    run.reps_left = 1;
    run.shown = 0;
    std::string line = build_stateline('Q');
    std::string qpath = pak_file_path(QUEUE_PAK);
    int printer;
    std::string title;
    if (probe_pak(qpath, &printer, &title)) {
        std::snprintf(rpt.state_line, sizeof rpt.state_line, "%s", line.c_str());
        bool saved = save_for_queue();
        rpt.state_line[0] = 0;
        if (saved) {
            run.queue_run = true;
            propak(qpath, PAK_LOAD_RUN, show, row, col);
            run.queue_run = false;
        } else {
            warning("Report %s is not queued: it could not be saved with its print settings",
                    fp.rpt_name.c_str());
        }
    } else {
        warning("Q PAK not found ......... will continue");
    }
    loadpak(path);
}

}  // namespace

bool is_substituted(char type) { return type && std::strchr(SUBSTITUTED, type); }

bool skip_by_modifiers() {
    if (st.block < 0 || st.block >= pak_table.count) return false;
    const PakBlock& b = pak_table.block[st.block];
    if (st.command < 0 || st.command >= b.count) return false;
    const ConfPrinter* p =
        st.printer >= 1 && st.printer <= pcd.count ? &pcd.prn[st.printer] : nullptr;
    int kind = p ? p->kind : 0, feed = p ? p->feed : 0;
    if (b.mask1[st.command] && !(b.mask1[st.command] & bitmask(kind))) return true;
    if (b.mask2[st.command] && !(b.mask2[st.command] & bitmask(feed))) return true;
    return false;
}

void find_label(const std::string& name, const std::string& path) {
    LabelPlace at;
    if (!label_place(name, &at)) pak_errmsg(3, path);
    st.block = at.block;
    st.command = at.command;
}

bool stop_key() {
    if (run.stop) return true;
    // Only what the keyboard delivered is read here: keys the program
    // pushed back (the F3 that ends an unattended run) wait for the menus.
    // A key script is the user of a headless run: its next key is typed
    // after the print, unless it is the P that stops it.
    bool script = video.backend == VID_HEADLESS;
    for (;;) {
        uint16_t w = kbd_peek();
        if (!w) return false;
        int ch = w & 0xFF;
        if (ch != 'P' && ch != 'p') {
            if (script) return false;
            readkey();
            continue;
        }
        readkey();
        break;
    }
    putstr(24, 35, "STOP PRINTING KEY HIT", 10);
    beep();
    KeyStack pushed = key_stack;
    clearkeys();
    int yes = askstop();
    key_stack = pushed;
    putstr(24, 35, "                     ", 11);
    if (!yes) return false;
    run.stop = true;
    st.resuming = false;
    docommand(pcd.def.cmd[CMD_STOP]);
    return true;
}

int propak(const std::string& path, int mode, bool show, int row, int col) {
    if (mode == PAK_LOAD_ONLY || mode == PAK_LOAD_RUN) loadpak(path);
    if (mode == PAK_LOAD_ONLY) return 0;
    if (queuing() && !run.queue_run) {
        queue_item(path, show, row, col);
        return 0;
    }
    bool resume_here = false;
    if (st.resuming) {
        get_stateline_data();
        st.resuming = false;
        char f = (char)upcase((unsigned char)st.function);
        if (f == 'J') {
            ck_resume_position();
            resume_here = true;
        } else if (f != 'C' && f != 'F' && f != 'Q') {
            warning("Bad function in stateline[0] ascii(%d)", (unsigned char)st.function);
            return 0;
        }
    }
    if (!resume_here) {
        run.loop_done = false;
        run.loop_count = 0;
        st.block = (mode > 0 ? mode - 1 : 0) - 1;
    }
    for (;;) {
        if (!resume_here) {
            st.block++;
            if (st.block >= pak_table.count) return 0;
            run.reps_left = pak_table.block[st.block].repeat;
            config_ok(st.block);
            if (show) show_title(st.block, row, col);
        }
        for (;;) {
            if (!resume_here) {
                if (run.reps_left <= 0) break;
                run.reps_left--;
                st.command = -1;
            }
            resume_here = false;
            for (;;) {
                st.command++;
                if (st.command >= pak_table.block[st.block].count) break;
                run.shown = st.block;
                if (stop_key()) return 0;
                if (skip_by_modifiers()) continue;
                const std::string& cmd = pak_table.block[st.block].cmd[st.command];
                if (st.trace) warning("PAK TRACE %d %d >%s", st.block, st.command, cmd.c_str());
                std::string use = cmd;
                if (is_substituted(cmd[0])) {
                    char result[REPLACE_SIZE];
                    int how = replace(cmd.c_str(), result, sizeof result);
                    if (how == REPLACE_FAILED) continue;
                    if (how == REPLACED) {
                        use = result;
                        if (st.trace) warning("--REPLACED >%s", result);
                    }
                }
                execute(use, path);
                if (st.block != run.shown) {
                    run.reps_left = 0;
                    config_ok(st.block);
                    if (show) show_title(st.block, row, col);
                }
            }
        }
        if (mode > 0) return 0;
    }
}
