// FORMENT's start-up and its exit routine.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "forment/addendum.h"
#include "forment/field_editor.h"
#include "forment/forment.h"
#include "forment/main_loop.h"
#include "forment/navigation.h"
#include "forment/hooks.h"
#include "forment/report_io.h"
#include "form/tables.h"
#include "lib/scratch.h"
#include "lib/strings.h"
#include "report/formdef.h"
#include "report/report_file.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/dosfs.h"
#include "platform/video.h"

FormentState fe;

namespace {

// Ctrl-C and Ctrl-Break are ignored: the handler only puts itself back.
void ignore_break(int) { std::signal(SIGINT, ignore_break); }

bool keyword_is(const char* arg, const char* word) {
    for (; *arg && *word; arg++, word++)
        if (upcase((unsigned char)*arg) != upcase((unsigned char)*word)) return false;
    return *arg == 0 && *word == 0;
}

// A header's page within a section names one of the section's pages: any
// other is no place to resume (the report then opens at the main menu).
bool page_of_section(int letter, int page) {
    int index = first_page_of((char)letter) + page;
    return page >= 0 && index < NUM_PAGES && page_table[index].letter == letter;
}

// A report file that cannot be read opens as a new report: the user is told
// so, and that the file stays as it is until they save.
void unreadable_notice() {
    char msg[RPT_NAME_SIZE + 48];
    std::snprintf(msg, sizeof msg, "Cannot read %s: it opens as a new report.", fe.rpt_name);
    kept_file_notice(msg);
}

// The report's start-up load: true when the report existed.  The resume
// position it restores becomes the program's.
bool start_report() {
    // The header of every save records where editing stands.
    rpt.position = current_position;
    ResumeInfo r;
    bool on_disk = dos_exists(report_path());
    int existed = startrpt(report_path(), &r);
    // A file that is there but unreadable is not replaced behind the user's
    // back: they start a new report, and only their own save overwrites it.
    fe.hold_autosave = on_disk && !existed;
    if (fe.hold_autosave) unreadable_notice();
    if (r.pos_valid && !page_of_section(r.resume_section, r.resume_page)) r.pos_valid = 0;
    if (r.pos_valid) {
        fe.pos_valid = 1;
        fe.resume_section = r.resume_section;
        fe.resume_page = r.resume_page;
        fe.saved_field = r.saved_field == 0xFF ? -1 : r.saved_field;
    }
    return existed != 0;
}

}  // namespace

void prog_exit(int code, const char* message) {
    releaserpt();
    free_all_lines();
    lib_free_buffers();
    end_program(code, message);
}

int forment_main(int argc, char** argv) {
    std::signal(SIGINT, ignore_break);
    lib.editing = 0;
    vid_init();
    screen_init();
    set_exit_routine(prog_exit);
    lib.save_work = save_work;
    // Drives and the current directory come from the loader; without it
    // logon refuses to run, so a missing configuration needs no message here.
    dos_init_from_env();
    logon(FAMILY_CODE);

    lib_alloc_buffers();
    allocvalues();
    alloc_lines();

    fe.autosave_count = blk_byte(BLK_AUTOSAVE);
    fe.resume_section = -1;
    fe.resume_page = 0;
    fe.resume_field = -1;
    fe.saved_field = -1;
    fe.pos_valid = 0;
    fe.save_on_exit = 1;

    if (argc < 2) exit_msg(0, "Loading Previous Program...");

    // The name is checked where it enters, before anything is opened, and
    // the report claimed for this station before it is read.
    take_report_name(argv[1]);
    claim_report();
    loadfrm();
    report_path();
    ed.cur_field = -1;

    bool create = argc > 2 && keyword_is(argv[2], "create");
    int key = 'A';
    if (start_report() && !create) {
        key = KEY_ENTER;
        if (!fe.pos_valid) fe.menu_first = 1;
    }
    load_addendum_all();

    if (key >= 'A' && key <= 'H') {
        fe.resume_section = -1;
        fe.resume_page = 0;
        fe.resume_field = -1;
        fe.saved_field = -1;
        fe.pos_valid = 0;
    } else if (key != KEY_F3 && key != KEY_ESC && !fe.menu_first) {
        key = fe.resume_section;
        fe.pos_valid = 1;
    }
    reset_buf();

    leave_program(main_loop(key));
}
