// FORMPRT's start-up, the report check and its exit routine.
//
//   FORMPRT report [stateline [return command line]]
//   FORMPRT queue-file [stateline [return command line]]
//
// The report is looked for in DATPATH (DEFPATH for DEFAULTS); a name whose
// last character is Q names a queue file there instead.  A stateline
// whose function is J carries, after it, the return command line of the
// program that first called FORMPRT, split at its blanks: it is joined
// again whole, so that the last exit returns to that program.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formprt/channel.h"
#include "formprt/crit.h"
#include "formprt/formprt.h"
#include "formprt/items.h"
#include "formprt/menus.h"
#include "formprt/messages.h"
#include "formprt/p_init.h"
#include "formprt/pak_load.h"
#include "formprt/print_data.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/queue.h"
#include "formprt/run_buffers.h"
#include "formprt/stateline.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/names.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "report/formdef.h"
#include "report/report_file.h"
#include "report/values.h"

FormprtState fp;

namespace {

void ignore_break(int) { std::signal(SIGINT, ignore_break); }

// A print from the command line that stops for a key (a question of the
// print script, a paper alignment) has nobody to answer it.
[[noreturn]] void batch_key_wait(const char*) {
    std::fprintf(stderr, "FORMPRT: Report %s is not printed: it waits for a key, and nobody is "
                         "there to press one\n", fp.rpt_name.c_str());
    fp.batch_failed = true;
    print_exit(1, "");
}

char function_letter() {
    return fp.args.size() >= 2 ? (char)upcase((unsigned char)fp.args[1][0]) : 0;
}

// Function J: the arguments after the stateline are the first caller's
// return command line, split where it had blanks.  A line that the
// loader's buffer cannot hold whole is not cut: the caller that started
// this run is returned to instead.
void take_return_line() {
    if (function_letter() != 'J' || fp.args.size() < 3) return;
    std::string line;
    for (size_t i = 2; i < fp.args.size(); i++) line += (i > 2 ? " " : "") + fp.args[i];
    if (!cmd_fits(line.c_str())) {
        warning("Bad argv[3] <%s>: longer than a command line can be", line.c_str());
        return;
    }
    std::snprintf(fp.return_cmd, sizeof fp.return_cmd, "%s", line.c_str());
    setretcmd(fp.return_cmd);
}

// A run that cannot be a queuing one: the print goes to the printer.
void queuing_off() { st.queue_f = st.queue_f >= 'a' && st.queue_f <= 'z' ? 'n' : 'N'; }

// A run from a stateline: its keys are typed first (the item and the
// copies), in front of two F3 keys that leave the menus once the print is
// done when `leave`; its settings are taken, with its printer.
void take_run(const std::string& line, bool leave) {
    st.stateline = line;
    st.stateline[0] = (char)upcase((unsigned char)st.stateline[0]);
    st.function = st.stateline[0];
    // From the command line the item asked for must be there to print: the
    // menu would only beep at its letter.
    if (fp.batch && line.size() > 2) {
        int i = item_index((char)upcase((unsigned char)line[2]));
        if (i < 0 || i >= ITEM_COUNT || !items[i].exists || items[i].path.empty())
            error("Report %s is not printed: item %c is not in this installation's print menu",
                  fp.rpt_name.c_str(), line[2]);
    }
    if (leave) {
        pushkey(KEY_F3);
        pushkey(KEY_F3);
    }
    replay_keys();
    get_stateline_data();
    st.resuming = true;
    loadpt(pcd.prn[st.printer].location);
}

// The stateline argument: C an unattended print, F a print from the
// queue (with the stateline the report was queued with), J a print that
// handed over to another program and goes on after the command that did
// it, K keys only.
void take_stateline() {
    if (fp.args.size() < 2) return;
    const std::string& arg = fp.args[1];
    char stored[STATE_LINE_SIZE];
    stored_stateline(stored);
    switch (function_letter()) {
        case 'C':
            take_run(arg, true);
            break;
        case 'F':
            if (!stored[0] && arg.size() < 2) break;
            queuing_off();
            take_run(stored[0] ? std::string(stored) : arg, true);
            break;
        case 'K':
            st.stateline = arg;
            replay_keys();
            break;
        case 'J':
            // The run was printing when it handed over: it goes on printing,
            // whatever the configuration says about queuing now.  In a
            // queue or a print from the command line the menus are left
            // afterwards; otherwise the user who started it has them back.
            queuing_off();
            take_run(arg, !fp.queue_name.empty() || fp.batch);
            break;
        default:
            warning("Bad argv[2] <%s>", arg.c_str());
            break;
    }
}

// Why a report failed the report check, for the user.  The conversion
// notice of an old report has been shown by the check itself.
void explain_refusal(const std::string& path) {
    const char* why;
    int err = 0;
    FILE* f = dos_fopen(path.c_str(), "rb", &err);
    if (!f) {
        why = err == DOSERR_FILE_NOT_FOUND || err == DOSERR_PATH_NOT_FOUND
                  ? "it was not found"
                  : "it could not be opened";
    } else {
        std::fclose(f);
        if (std::strcmp(report_form_tag(), "704:") != 0) {
            why = "it is not a report of this form";
        } else if (rpt.in_hdr[HDR_VERSION] != RPT_VERSION) {
            return;
        } else {
            why = "the file is damaged (it ends before all its values)";
        }
    }
    warning("Report %s is not printed: %s", fp.rpt_name.c_str(), why);
}

// After the menus: the PAK data, the printer strings and the item paths go.
void leave_menus(bool with_text) {
    if (with_text) {
        clearscreen(11);
        putstr(12, 33, "Exiting print...", 8);
        gotorc(12, 49);
    }
    clear_paktable();
    clear_config();
    clear_items();
}

// Print one report: the report check, then the menus (driven by the
// stateline argument, if any).  A report that fails the check is said why,
// except in a queue, which goes on with the next report without a word.
// `queue_default`: in a queue, argument 2 becomes the default stateline
// of the queue's prints.
void print_report(const std::string& name, bool queue_default) {
    fp.rpt_name = name;
    std::string path = report_dir_path(name);
    if (checkrpt(path.c_str(), name.c_str()) != 0) {
        if (fp.queue_name.empty()) explain_refusal(path);
        return;
    }
    // The print data file is there for the print scripts while it prints.
    if (!write_s_file(path)) {
        if (fp.queue_name.empty())
            warning("Report %s is not printed: its print data file cannot be written",
                    name.c_str());
        return;
    }
    // Ended from outside meanwhile, the program takes them away too.
    fp.data_files_of = path;
    lib.drop_work_files = [] { delete_print_data(fp.data_files_of); };
    p_init();
    if (queue_default) {
        fp.args.resize(2);
        fp.args[1] = default_stateline(items[2].exists);
    }
    take_stateline();
    int how = main_menu();
    leave_menus(how == LEFT_EXIT);
    delete_print_data(path);
    lib.drop_work_files = nullptr;
}

// Queue-file mode: every report of the queue file, unattended.  The
// stateline given on the command line (a resumed print: J) is the first
// report's; the others print with the queue's default stateline, or with
// the one stored in the report when it was queued.
void print_queue(const std::string& path) {
    fp.queue_name = fp.rpt_name;
    bool first = true;
    bool read = work_queue(path, [&](const std::string& name) {
        print_report(name, !first || fp.args.size() < 2);
        first = false;
    });
    if (!read) warning("Print queue %s not found: nothing to print", fp.queue_name.c_str());
}

}  // namespace

std::string report_dir_path(const std::string& name) {
    int pair = report_pair(name.c_str());
    return std::string(makepath(pair_drive(pair), pair_dir(pair), "")) + name;
}

void hand_back() {
    setcode(FAMILY_CODE);
    setnextcmd(fp.return_cmd);
}

void print_exit(int code, const char* message) {
    hand_back();
    prt_shutdown();
    free_run_buffers();
    lib_free_buffers();
    if (fp.batch) {
        // Nobody to press RETURN: the status tells.
        if (fp.batch_failed && code == 0) code = 1;
        if (code != 0 && message && *message) std::fprintf(stderr, "FORMPRT: %s\n", message);
        end_program(code, "");
    }
    end_program(code, message);
}

int formprt_main(int argc, char** argv) {
    char stack_here;
    fp.stack_base = &stack_here;
    vid_init();
    screen_init();
    set_exit_routine(print_exit);
    dos_init_from_env();
    logon(FAMILY_CODE);
    getretcmd(fp.return_cmd);
    install_crit_handler();
    std::signal(SIGINT, ignore_break);

    lib_alloc_buffers();
    alloc_run_buffers();
    allocvalues();

    clearscreen(11);
    putstr(22, 56, "Version:  ", 11);
    putstr(22, 66, release_version, 11);
    putstr(10, 27, " SETTING UP PRINT DATA... ", 11);
    vid_present();

    const char* batch = std::getenv("KWELL_PRINT");
    fp.batch = batch && *batch;
    if (fp.batch) kbd_set_stop_handler(batch_key_wait);
    if (argc < 2) exit_msg(0, "Loading Previous Program...");
    for (int i = 1; i < argc; i++) fp.args.push_back(argv[i]);
    take_return_line();
    fp.rpt_name = fp.args[0];
    if (fp.batch) {
        // The report as the user named it on the command line, the way
        // FORMENT takes it: SAMPLE is SAMPLE.704.
        char name[13];  // 8.3
        const char* why = check_report_name(fp.args[0].c_str(), blk_text(BLK_RPT_EXT), name,
                                            sizeof name);
        if (why) error("Report %s is not printed: %s", fp.args[0].c_str(), why);
        fp.rpt_name = name;
    }
    loadfrm();

    std::string path = report_dir_path(fp.rpt_name);
    if (!path.empty() && upcase((unsigned char)path.back()) == 'Q')
        print_queue(path);
    else
        print_report(fp.rpt_name, false);
    exit_msg(0, "Loading Previous Program...");
}
