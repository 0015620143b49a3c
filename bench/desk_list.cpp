// The report desk on a folder of 10 000 reports (copies of the demo
// report, about 5 KB each, changed at different times): the time from the
// start of the desk to its first screen (the folder scanned and sorted by
// the last change, the shown rows read and drawn), the time of the first
// sort by file number (which reads every report), and the bytes written to
// the terminal when the cursor moves one row, within the page and where
// the list scrolls.
#include <benchmark/benchmark.h>
#include <sys/time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "picker/list.h"
#include "picker/order.h"
#include "picker/picker.h"
#include "picker/screen.h"
#include "platform/dosfs.h"
#include "platform/frame_encode.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"

namespace {

namespace fs = std::filesystem;
constexpr int REPORTS = 10000;

struct Folder {
    TestArea area;
    fs::path root;
    Folder() {
        vid_init_backend(VID_HEADLESS);
        area.attach();
        screen_init();
        lib_alloc_buffers();
        char tmpl[] = "/tmp/kwbench-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "DATA");
        fs::create_directories(root / "DEFAULT");
        std::ifstream in(std::string(KW_BINARY_DIR) + "/share/kwell/DATA/SAMPLE.704", std::ios::binary);
        std::string sample((std::istreambuf_iterator<char>(in)), {});
        if (sample.empty()) std::fprintf(stderr, "no demo report in the payload\n");
        for (int i = 0; i < REPORTS; i++) {
            char name[32];
            std::snprintf(name, sizeof name, "R%07d.704", i);
            fs::path p = root / "DATA" / name;
            std::ofstream(p, std::ios::binary) << sample;
            // Changes spread over a year, in no order of the names.
            long when = 1700000000L + (long)((i * 7919L) % REPORTS) * 3600;
            struct timeval tv[2] = {{when, 0}, {when, 0}};
            utimes(p.c_str(), tv);
        }
        dos_map_drive('C', root.string());
        dos_setdrive(2);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

// What the desk does before its first screen.
void first_screen() {
    desk = DeskState{};
    list_scan(&desk.entries);
    order_view(desk.entries, desk.sort, desk.filter, &desk.view);
    screen_draw();
}

void BM_FirstScreen(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        first_screen();
        benchmark::DoNotOptimize(video.cells);
    }
    state.counters["reports"] = (double)desk.entries.size();
    int read = 0;
    for (const DeskEntry& e : desk.entries) read += e.state != NOT_READ;
    state.counters["read"] = read;
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);

void BM_FirstSortByNumber(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        state.PauseTiming();
        first_screen();
        state.ResumeTiming();
        desk_key('s');  // by name: nothing to read
        desk_key('s');  // by file number: every report is read
        benchmark::DoNotOptimize(video.cells);
    }
    state.counters["reports"] = (double)desk.entries.size();
}
BENCHMARK(BM_FirstSortByNumber)->Unit(benchmark::kMillisecond);

// Arg 0: Down within the page; arg 1: Down on the page's last row, so the
// list scrolls by one row.
void BM_CursorMoveBytes(benchmark::State& state) {
    folder();
    first_screen();
    FrameState st;
    std::string out;
    frame_present(&out, &st, video);  // the first screen is on the terminal
    size_t bytes = 0;
    long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.top = 100;
        desk.cur = state.range(0) ? 100 + 16 : 105;
        screen_list();
        out.clear();
        frame_present(&out, &st, video);
        state.ResumeTiming();
        desk_key(KEY_DOWN);
        out.clear();
        frame_present(&out, &st, video);
        bytes += out.size();
        n++;
    }
    state.counters["bytes"] = (double)bytes / (double)n;
}
BENCHMARK(BM_CursorMoveBytes)->Arg(0)->Arg(1);

}  // namespace
