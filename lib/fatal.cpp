// The one way out of a program and the allocation that saves the user's
// report before it gives up.
#include "lib/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/quit.h"
#include "platform/video.h"

namespace {
struct FatalState {
    ExitRoutine routine = nullptr;
    bool fail_next = false;
};
FatalState fatal;
}  // namespace

namespace {
// A termination request (the terminal closed, the system shutting down,
// the loader gone) ends the program where it waits for a key.  The work is
// saved first, as before every fatal end, with one attempt and no question:
// nobody may be there to answer.
void save_before_quit() {
    if (lib.editing && lib.save_work) lib.save_work(false);
    if (lib.drop_work_files) lib.drop_work_files();
}
}  // namespace

void set_exit_routine(ExitRoutine r) {
    fatal.routine = r;
    quit_set_hook(save_before_quit);
}

void exit_msg(int code, const char* message) {
    if (fatal.routine) fatal.routine(code, message);
    // No program routine (or it came back): end anyway, with the message
    // where the user can still read it.
    if (message && *message) std::fprintf(stderr, "%s\n", message);
    std::exit(code);
}

void end_program(int code, const char* message) {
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

void* getmem(size_t size) {
    void* p = fatal.fail_next ? nullptr : std::malloc(size ? size : 1);
    fatal.fail_next = false;
    if (p) return p;
    char text[80];
    std::snprintf(text, sizeof text, "\a\r\nMemory allocation error.\r\nmalloc()=%u, size=%d\n", 0u,
                  (int)size);
    if (lib.editing && lib.save_work) lib.save_work(true);
    exit_msg(8, text);
}

void freeptr(void** p) {
    if (*p) {
        std::free(*p);
        *p = nullptr;
    }
}

void getmem_fail_next() { fatal.fail_next = true; }
