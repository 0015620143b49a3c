// comps_standin: a stand-in for the comparables program, which is not part
// of the system.  Registered in kwell.ini as GRIDEX.EXE, it is what FORMENT
// runs (as a child, or through the loader) when the appraiser imports or
// exports market grid data, so that the exchange and the reload of the
// report can be tried end to end:
//
//   GRIDEX.EXE REPORT.704        import: comparable 1's sales price becomes
//                                the "imported" price, and the report is saved
//   GRIDEX.EXE REPORT.704 -A     export: the report is left as it is
//
// The report is found in the data directory of the logon area, as the
// family's programs find it.  The environment steers it for tests:
//   COMPS_STANDIN_PRICE=TEXT   the price imported (default "199,500")
//   COMPS_STANDIN_BREAK=1      leave the report cut short, as a faulty program would
//   COMPS_STANDIN_LOG=FILE     append the arguments of each run to the host FILE
// Exit code 0, or 1 when there is no logon area or no readable report.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "form/page_index.h"
#include "form/tables.h"
#include "lib/block.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/area.h"
#include "platform/dosfs.h"
#include "platform/video.h"
#include "report/report_file.h"
#include "report/values.h"

namespace {

constexpr int CUT_AT = 200;      // bytes a broken report keeps

int fail(const char* why) {
    std::fprintf(stderr, "comps_standin: %s\n", why);
    return 1;
}

const char* env(const char* name, const char* otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? v : otherwise;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* log = std::getenv("COMPS_STANDIN_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            for (int i = 1; i < argc; i++) std::fprintf(f, "%s%s", i > 1 ? " " : "", argv[i]);
            std::fprintf(f, "\n");
            std::fclose(f);
        }
    }
    if (argc < 2) return fail("no report named");
    vid_init_backend(VID_HEADLESS);
    screen_init();
    if (dos_init_from_env() != 0) return fail("no configuration");
    const AreaLink& link = area_attach();
    if (!link.base || link.base[AREA_MARKER] != AREA_MARKER_VALID) return fail("no logon area");
    logon_block = link.base + AREA_BLOCK;
    lib_alloc_buffers();
    allocvalues();

    const char* p = makepath(pair_drive(BLK_DATPATH), pair_dir(BLK_DATPATH), argv[1]);
    if (!p) return fail("the report's path does not fit");
    std::string path = p;
    if (argc > 2 && std::strcmp(argv[2], "-A") == 0) return 0;

    if (std::getenv("COMPS_STANDIN_BREAK")) {
        std::string host;
        if (dos_host_path(path.c_str(), false, &host) != DOS_OK) return fail("no report");
        if (truncate(host.c_str(), CUT_AT) != 0) return fail("cannot cut the report");
        return 0;
    }
    if (loadrpt(path.c_str()) != 0) return fail("the report cannot be read");
    field_def& price = page_table[PAGE_E1].fields[grid_first_field(GRID_SUBJECT + 1) + COMP_PRICE];
    std::snprintf(price.fval, (size_t)price.flen + 1, "%s", env("COMPS_STANDIN_PRICE", "199,500"));
    rpt.free_space = [](int) -> long { return 1L << 30; };
    return saverpt(path.c_str()) == 0 ? 0 : fail("the report cannot be written");
}
