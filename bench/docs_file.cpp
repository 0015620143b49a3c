// The documents library on its largest file, 512 documents of a comment
// (about 300 characters each, 150 KB): reading the last document (the list
// and the fields skip to it from the start), saving over a document in the
// middle and appending one (each a whole new copy committed to the disk),
// and the scan that renumbering and alphabetizing start with.
#include <benchmark/benchmark.h>

#include <string>

#include "forment/docs_file.h"
#include "lib/state.h"
#include "platform/video.h"
#include "tests/support/temp_drive.h"

namespace {

constexpr const char* PATH = "C:\\B-2-13.70D";
constexpr const char* REL = "B-2-13.70D";
constexpr int DOCS = 512;

std::string comment(int i) {
    std::string s = "Comment " + std::to_string(i) + ": ";
    while (s.size() < 300) s += "the neighborhood is stable and well kept; ";
    return s.substr(0, 300);
}

// A full library (DOCS - spare documents), written byte by byte.
struct Library {
    TempDrive drive;
    explicit Library(int spare = 0) {
        vid_init_backend(VID_HEADLESS);
        std::string b = "\xff\x01";
        int n = DOCS - spare;
        b += (char)(n & 0xFF);
        b += (char)(n >> 8);
        for (int i = 0; i < n; i++) b += comment(i) + std::string(1, '\0') + "\x1a";
        drive.write(REL, b);
    }
};

void BM_ReadLastDocument(benchmark::State& state) {
    Library lib;
    DocStrings d;
    for (auto _ : state) {
        read_doc(PATH, DOCS, &d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ReadLastDocument);

void BM_SaveOverTheMiddleDocument(benchmark::State& state) {
    Library lib;
    DocStrings d{comment(9999)};
    for (auto _ : state) benchmark::DoNotOptimize(write_doc(PATH, d, DOCS / 2));
}
BENCHMARK(BM_SaveOverTheMiddleDocument)->Unit(benchmark::kMillisecond);

void BM_AppendToAFullLibrary(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Library lib(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(write_doc(PATH, {comment(1)}, 0));
    }
}
BENCHMARK(BM_AppendToAFullLibrary)->Unit(benchmark::kMillisecond);

void BM_ScanTheLibrary(benchmark::State& state) {
    Library lib;
    std::vector<DocEntry> entries;
    for (auto _ : state) {
        int err;
        FILE* f = dos_fopen(PATH, "rb", &err);
        doc_scan(f, &entries, WORK_BUF_SIZE);
        std::fclose(f);
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_ScanTheLibrary);

}  // namespace
