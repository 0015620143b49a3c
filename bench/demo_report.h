// The demo report as the installation holds it, loaded once for the
// benchmarks that measure work on a real report: a headless screen, a
// logon area in memory, the value buffers and SAMPLE.704 from the build's
// installation payload.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "forment/forment.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/dosfs.h"
#include "platform/video.h"
#include "report/report_file.h"
#include "tests/support/block_fixture.h"

struct DemoReport {
    TestArea area;
    DemoReport() {
        vid_init_backend(VID_HEADLESS);
        area.attach();
        screen_init();
        lib_alloc_buffers();
        allocvalues();
        clearvalues();
        std::string payload = std::string(KW_BINARY_DIR) + "/share/kwell";
        dos_map_drive('C', payload);
        dos_setdrive(2);
        if (loadrpt("C:\\DATA\\SAMPLE.704") != 0) std::fprintf(stderr, "no SAMPLE.704 in %s\n", payload.c_str());
        std::strcpy(fe.rpt_name, "SAMPLE.704");
    }
};
