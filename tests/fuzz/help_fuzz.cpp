// The help viewer over any bytes as FORM.HLP: it pages through whole
// records only and gives the screen back as it found it.  The first byte is
// the start page (-128 to 127), the low four bits of the second the number
// of keys that follow (Up, Down, PgUp, PgDn, Esc); the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/help.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"
#include "tests/support/temp_drive.h"

namespace {

// With no key left, the viewer reads a 0 and closes.
void keys_ran_out(const char*) {}

struct Setup {
    TempDrive drive;
    TestArea area;
    Setup() {
        vid_init_backend(VID_HEADLESS);
        area.attach();
        screen_init();
        lib_alloc_buffers();
        kbd_set_stop_handler(keys_ran_out);
        putstr(5, 5, "form", 1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    static const uint16_t KEYS[] = {0x4800, 0x5000, 0x4900, 0x5100, 0x011B};
    if (size < 2) return 0;
    int start = (int8_t)data[0];
    size_t nkeys = data[1] & 15;
    if (size < 2 + nkeys) return 0;
    kbd_clear();
    for (size_t i = 0; i < nkeys; i++) kbd_feed(KEYS[data[2 + i] % 5]);
    setup.drive.write(HELP_FILE, std::string((const char*)data + 2 + nkeys, size - 2 - nkeys));

    uint8_t before[VID_BYTES];
    std::memcpy(before, video.cells, VID_BYTES);
    helpview(HELP_FILE, start);
    if (std::memcmp(before, video.cells, VID_BYTES) != 0 || screen.win_depth != -1) std::abort();
    return 0;
}
