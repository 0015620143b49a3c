// Cost of loading and saving a report: the sample report (a complete
// appraisal, about 5 KB) read into the value buffers and written back the
// safe way (a new file, committed, then put in the old one's place).  FORMENT
// loads at start-up and saves on leaving, on F2 and every few pages; FORMPRT
// loads every report it prints.  The counters give the file's bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/state.h"
#include "platform/dosfs.h"
#include "platform/video.h"
#include "report/report_file.h"
#include "tools/report_source.h"

namespace {

const char* const PATH = "C:\\SAMPLE.704";

// A temporary drive C holding the sample report, made from its source.
struct SampleDrive {
    std::filesystem::path root;
    long bytes = 0;
    SampleDrive() {
        char tmpl[] = "/tmp/kwbench-XXXXXX";
        root = mkdtemp(tmpl);
        dos_map_drive('C', root.string());
        dos_setdrive('C' - 'A');
        vid_init_backend(VID_HEADLESS);
        lib_alloc_buffers();
        allocvalues();
        clearvalues();
        // The source tree is where this file is.
        std::filesystem::path tree = std::filesystem::path(__FILE__).parent_path().parent_path();
        std::ifstream in(tree / "data/reports/sample.txt");
        std::stringstream text;
        text << in.rdbuf();
        if (!apply_report_source(text.str()).empty() || saverpt(PATH) != 0) std::abort();
        bytes = rptsize();
    }
    ~SampleDrive() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

SampleDrive& sample() {
    static SampleDrive d;
    return d;
}

void BM_loadrpt(benchmark::State& state) {
    SampleDrive& d = sample();
    for (auto _ : state)
        if (loadrpt(PATH) != 0) state.SkipWithError("load failed");
    state.SetBytesProcessed(state.iterations() * d.bytes);
    state.counters["bytes"] = (double)d.bytes;
}
BENCHMARK(BM_loadrpt)->Unit(benchmark::kMicrosecond);

void BM_saverpt(benchmark::State& state) {
    SampleDrive& d = sample();
    for (auto _ : state)
        if (saverpt(PATH) != 0) state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * d.bytes);
    state.counters["bytes"] = (double)d.bytes;
}
BENCHMARK(BM_saverpt)->Unit(benchmark::kMicrosecond);

}  // namespace
