// The report reader: any bytes as a report file load or are refused, without
// a crash, a read past the data or a value longer than its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/state.h"
#include "platform/video.h"
#include "report/report_file.h"
#include "tests/support/temp_drive.h"

namespace {

struct Setup {
    TempDrive drive;
    Setup() {
        vid_init_backend(VID_HEADLESS);
        lib_alloc_buffers();
        allocvalues();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    setup.drive.write("FUZZ.704", std::string((const char*)data, size));
    int r = loadrpt("C:\\FUZZ.704");
    if (r != 0 && r != 1) std::abort();
    for (int t = 0; t < NUM_TABLES; t++)
        for (const field_def* fd = form_tables[t]; fd->ftype != FT_END; fd++)
            if (strnlen(fd->fval, field_width(*fd) + 1) > (size_t)field_width(*fd)) std::abort();
    return 0;
}
