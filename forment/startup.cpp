// FORMENT's start-up and its exit routine.
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "forment/forment.h"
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

}  // namespace

void prog_exit(int code, const char* message) {
    lib_free_buffers();
    if (message && *message) {
        putstr(23, 0, message, 9);
        if (code != 0) {
            putstr(24, 0, "Hit RETURN when ready", 9);
            while (getkey() != KEY_ENTER) {
            }
        }
    }
    cursorshape(6, 7);
    vid_present();
    vid_shutdown();
    std::exit(code);
}

int forment_main(int argc, char** argv) {
    std::signal(SIGINT, ignore_break);
    lib.editing = 0;
    vid_init();
    screen_init();
    set_exit_routine(prog_exit);
    // Drives and the current directory come from the loader; without it
    // logon refuses to run, so a missing configuration needs no message here.
    dos_init_from_env();
    logon(FAMILY_CODE);

    lib_alloc_buffers();

    fe.autosave_count = blk_byte(BLK_AUTOSAVE);
    fe.resume_section = -1;
    fe.resume_page = 0;
    fe.resume_field = -1;
    fe.saved_field = -1;
    fe.pos_valid = 0;
    fe.save_on_exit = 1;

    if (argc < 2) exit_msg(0, "Loading Previous Program...");

    std::strncpy(fe.rpt_name, argv[1], RPT_NAME_SIZE - 1);
    fe.rpt_name[RPT_NAME_SIZE - 1] = 0;
    exit_msg(0, "Loading Previous Program...");
}
