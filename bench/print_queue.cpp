// What a print queue costs: a queue file of 100 reports and one of 1000
// (copies of the sample report), each printed unattended by the print
// program under kwell, headless, as `kwell FORMPRT PRINT.70Q` prints it:
// every report's client copy (the queue's default stateline) to a PDF file
// of its own in C:\PRINTOUT, each report marked done in the queue file as
// it is printed and the marks cleared at the end.  The counters give both
// times in seconds and their ratio, which must stay near 10 (the cost
// grows in proportion to the queue).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A fresh installation with a queue of `reports` reports: the seconds its
// print takes, or -1 when it could not be printed (said on stderr).
double print_queue(int reports) {
    char tmpl[] = "/tmp/kwbench-XXXXXX";
    if (!mkdtemp(tmpl)) return -1;
    fs::path dir = tmpl;
    std::string kwell = std::string(KW_BINARY_DIR) + "/bin/kwell";
    std::string inst = (dir / "inst").string();
    double seconds = -1;
    if (std::system((kwell + " --init '" + inst + "' >/dev/null").c_str()) == 0) {
        fs::path data = fs::path(inst) / "drive_c" / "DATA";
        std::ifstream in(data / "SAMPLE.704", std::ios::binary);
        std::string sample((std::istreambuf_iterator<char>(in)), {});
        std::string queue;
        for (int i = 0; i < reports; i++) {
            char name[16];
            std::snprintf(name, sizeof name, "Q%07d.704", i);
            std::ofstream(data / name, std::ios::binary) << sample;
            queue += std::string(name) + "\r\n";
        }
        std::ofstream(data / "PRINT.70Q", std::ios::binary) << queue;
        std::string cmd = "cd '" + inst + "' && KWELL_SCREEN=headless " + kwell +
                          " FORMPRT PRINT.70Q >/dev/null 2>&1";
        auto start = std::chrono::steady_clock::now();
        int status = std::system(cmd.c_str());
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        int printed = 0;
        for (const auto& e : fs::directory_iterator(fs::path(inst) / "drive_c" / "PRINTOUT"))
            printed += e.path().extension() == ".PDF";
        if (status == 0 && printed == reports)
            seconds = took.count();
        else
            std::fprintf(stderr, "the queue of %d reports printed %d (status %d)\n", reports,
                         printed, status);
    }
    fs::remove_all(dir);
    return seconds;
}

void BM_PrintQueue100And1000(benchmark::State& state) {
    double small = 0, large = 0;
    for (auto _ : state) {
        small = print_queue(100);
        large = print_queue(1000);
        state.SetIterationTime(small + large);
    }
    if (small <= 0 || large <= 0) {
        state.SkipWithError("a queue could not be printed");
        return;
    }
    state.counters["q100_s"] = small;
    state.counters["q1000_s"] = large;
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_PrintQueue100And1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
