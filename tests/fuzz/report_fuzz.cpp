// libFuzzer target for the report reader: any bytes as a report file must
// load or be refused without a crash, a read past the data or a value longer
// than its field.  Not part of `make test` (tests/unit/report/test_bad_input.cpp
// runs a fixed set of damaged reports there).
//
// Build and run (clang; from the top of the source tree):
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//       tests/fuzz/report_fuzz.cpp report/*.cpp form/*.cpp \
//       lib/*.cpp platform/*.cpp -ltinfo -o /tmp/report_fuzz
//   mkdir -p /tmp/report_corpus && cp build/share/kwell/DATA/SAMPLE.704 /tmp/report_corpus/
//   /tmp/report_fuzz /tmp/report_corpus -max_len=20000 -max_total_time=600
//
// Each input is written to a temporary drive C and read with loadrpt.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/state.h"
#include "platform/dosfs.h"
#include "platform/video.h"
#include "report/report_file.h"

namespace {

struct Setup {
    std::string file;
    Setup() {
        char tmpl[] = "/tmp/kwfuzz-XXXXXX";
        const char* root = mkdtemp(tmpl);
        if (!root) std::abort();
        dos_map_drive('C', root);
        dos_setdrive('C' - 'A');
        file = std::string(root) + "/FUZZ.704";
        vid_init_backend(VID_HEADLESS);
        lib_alloc_buffers();
        allocvalues();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    FILE* f = std::fopen(setup.file.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    int r = loadrpt("C:\\FUZZ.704");
    if (r != 0 && r != 1) std::abort();
    for (int t = 0; t < NUM_TABLES; t++)
        for (const field_def* fd = form_tables[t]; fd->ftype != FT_END; fd++)
            if (strnlen(fd->fval, field_width(*fd) + 1) > (size_t)field_width(*fd)) std::abort();
    return 0;
}
