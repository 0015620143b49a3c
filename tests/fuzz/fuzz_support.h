// What the print program's fuzz targets share: a temporary drive C with a
// PAK folder, the headless screen, the library and run buffers, and the
// program's exits and key waits turned into exceptions, so that an input
// that ends in an error box is simply the end of that run.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "formprt/messages.h"
#include "formprt/run_buffers.h"
#include "lib/fatal.h"
#include "lib/logon.h"
#include "lib/state.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"

struct FuzzExit {};

struct FuzzDrive {
    std::string root;
    TestArea area;
    FuzzDrive() {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/kwfuzz-XXXXXX";
        const char* r = mkdtemp(tmpl.data());
        if (!r) std::abort();
        root = r;
        std::string pak = root + "/PAK";
        if (mkdir(pak.c_str(), 0700) != 0) std::abort();
        // Mapping the current drive moves the host's working directory
        // there; the fuzzer reads its corpus by the paths it was given, so
        // it goes back (every path used here is a full DOS path).
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) std::abort();
        dos_map_drive('C', root);
        if (chdir(cwd) != 0) std::abort();
        vid_init_backend(VID_HEADLESS);
        area.attach();
        lib_alloc_buffers();
        alloc_run_buffers();
        set_exit_routine([](int, const char*) { throw FuzzExit{}; });
        kbd_set_stop_handler([](const char*) { throw FuzzExit{}; });
    }
    ~FuzzDrive() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Put the input in C:\PAK\<name>.
    void write(const char* name, const uint8_t* data, size_t size) {
        std::string path = root + "/PAK/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) std::abort();
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
};

// Run a step over the input: true when it went through; false when it
// ended in a box, whose text (err_msgx) `accepted` must allow.  `enters`
// Enter keys wait for the boxes that the step may show.
template <class F, class A>
bool ends_well(F body, A accepted, int enters = 1) {
    kbd_clear();
    for (int i = 0; i < enters; i++) kbd_feed(0x1C0D);  // the Enter that dismisses a box
    err_msgx[0] = 0;
    try {
        body();
        return true;
    } catch (const FuzzExit&) {
    }
    if (!accepted(static_cast<const char*>(err_msgx))) std::abort();
    return false;
}

// Run a reader over the input: it loads, or ends in the error box, which
// must name a line of the file (or be one of the reader's fatal texts).
template <class F>
bool loads(F body) {
    return ends_well(body, [](const char* m) {
        bool numbered = std::strncmp(m, "ERROR: ", 7) == 0 && std::strstr(m, ". {L") != nullptr;
        return numbered || std::strstr(m, "R LINE NOT ALLOWED") ||
               std::strstr(m, "LOADPT() BAD CONFIG");
    });
}
