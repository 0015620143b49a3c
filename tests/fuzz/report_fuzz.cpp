// The report reader: any bytes as a report file load or are refused, without
// a crash, a read past the data or a value longer than its field; and the
// peek of a list of reports gives the same verdict, its values cut to their
// buffers.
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
    char number[16], borrower[8];
    PeekValue values[] = {{0, number, sizeof number}, {7, borrower, sizeof borrower}};
    uint8_t hdr[RPT_HDR_SIZE];
    int p = peekrpt("C:\\FUZZ.704", hdr, values, 2);
    if ((p == PEEK_OK) != (r == 0)) std::abort();
    if (strnlen(number, sizeof number) >= sizeof number || strnlen(borrower, sizeof borrower) >= sizeof borrower)
        std::abort();
    return 0;
}
