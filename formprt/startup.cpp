// FORMPRT's start-up and its exit routine.
#include <csignal>
#include <cstdlib>

#include "formprt/formprt.h"
#include "lib/fatal.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/dosfs.h"
#include "platform/video.h"

FormprtState fp;

namespace {
void ignore_break(int) { std::signal(SIGINT, ignore_break); }
}  // namespace

void print_exit(int code, const char* message) {
    // The loader runs the program that called us again.
    setcode(FAMILY_CODE);
    setnextcmd(fp.return_cmd);
    lib_free_buffers();
    end_program(code, message);
}

int formprt_main(int argc, char** /*argv*/) {
    vid_init();
    screen_init();
    set_exit_routine(print_exit);
    dos_init_from_env();
    logon(FAMILY_CODE);
    getretcmd(fp.return_cmd);
    std::signal(SIGINT, ignore_break);

    lib_alloc_buffers();

    clearscreen(11);
    putstr(22, 56, "Version:  ", 11);
    putstr(22, 66, release_version, 11);
    putstr(10, 27, " SETTING UP PRINT DATA... ", 11);
    vid_present();

    if (argc < 2) exit_msg(0, "Loading Previous Program...");
    // Printing the report named in argv[1] follows here.
    exit_msg(0, "Loading Previous Program...");
}
