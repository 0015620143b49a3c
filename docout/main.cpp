// DOCOUT.COM, the document printer: "DOCOUT.COM FILE".  A name without a
// drive or directory is taken from the documents directory of the logon
// block.  Ends with 0 when everything was printed; otherwise it says what
// went wrong and waits for Enter before it ends with 1.
#include <cstring>
#include <string>

#include "docout/docout.h"
#include "lib/block.h"
#include "lib/fatal.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/dosfs.h"
#include "platform/video.h"

namespace {
[[noreturn]] void docout_exit(int code, const char* message) {
    lib_free_buffers();
    end_program(code, message);
}
}  // namespace

int main(int argc, char** argv) {
    vid_init();
    screen_init();
    set_exit_routine(docout_exit);
    dos_init_from_env();
    logon(FAMILY_CODE);
    lib_alloc_buffers();
    if (argc < 2) exit_msg(1, "DOCOUT: no file named to print");
    std::string path = argv[1];
    if (!std::strpbrk(argv[1], "\\:")) {
        const char* p = makepath(pair_drive(BLK_DOCPATH), pair_dir(BLK_DOCPATH), argv[1]);
        if (!p) exit_msg(1, "DOCOUT: the file's name is too long");
        path = p;
    }
    std::string error = docout_print(path.c_str(), "PRN");
    if (!error.empty()) exit_msg(1, error.c_str());
    exit_msg(0, "");
}
