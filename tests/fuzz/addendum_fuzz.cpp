// The addendum reader: any bytes as a report's addendum file, as the
// DEFAULTS addendum and as another report's file load or are refused,
// without a crash, a read past the data, a line longer than a line holds,
// or a line lost from the pool or linked twice; what was loaded can be
// saved and loads again just as soundly.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "forment/addendum.h"
#include "forment/forment.h"
#include "lib/state.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/forment/line_pool_check.h"

namespace {

struct Setup {
    TempDrive drive;
    TestArea area;
    Setup() {
        vid_init_backend(VID_HEADLESS);
        drive.mkdir("ADDEND");
        drive.mkdir("DEFAULT");
        drive.mkdir("DATA");
        area.attach();
        lib_alloc_buffers();
        alloc_lines();
        std::strcpy(fe.rpt_name, "FUZZ.704");
    }
};

void check(const char* after) {
    std::string problem = check_line_pool();
    if (!problem.empty()) {
        std::fprintf(stderr, "after %s: %s\n", after, problem.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    const std::string bytes((const char*)data, size);
    setup.drive.write("ADDEND/FUZZ.70A", bytes);
    setup.drive.write("DEFAULT/DEFAULTS.70A", bytes);
    setup.drive.write("DATA/OTHER.70A", bytes);

    read_addendum(0, -1, nullptr);  // its own file, with the DEFAULTS text merged
    check("loading the report's file");
    for (int s = 0; s < ADD_SECTIONS; s++) {
        release_section(s);
        read_addendum(1, s, "C:\\DATA\\OTHER.70A");
    }
    check("taking each section from another report");
    if (save_addendum_file("C:\\ADDEND\\FUZZ.70A") != 0) std::abort();
    read_addendum(0, -1, nullptr);
    check("loading what was saved");
    return 0;
}
