// What a print queue costs: a queue file of 100 reports and one of 1000
// (copies of the sample report), each printed unattended by the print
// program under kwell, headless, as `kwell FORMPRT PRINT.70Q` prints it:
// every report's client copy (the queue's default stateline) to the laser
// printer, whose port the installation sends to the file
// C:\PRINTOUT\LPT2OUT.PRN, each report marked done in the queue file as it
// is printed and the marks cleared at the end.  (The PDF printers are left
// out: a PDF file of its own for every report would measure how the host's
// file system copes with a folder of a thousand new files.)  Each queue is
// printed three times and the fastest print counts.  The counters give
// both times in seconds and their ratio, which must stay near 10 (the cost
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

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The printer configuration without its two PDF printers (the list of
// five ends at a location of 0).
void without_pdf_printers(const fs::path& pcd) {
    std::string text = read(pcd);
    const std::string pdf = "N 4 3 0 1\nN 4 3 1 1\n";
    size_t at = text.find(pdf);
    if (at == std::string::npos) return;
    text.erase(at, pdf.size());
    at = text.find("\n*\n", at);
    text.insert(at + 1, "N 0 0 0 0\nN 0 0 0 0\n");
    std::ofstream(pcd, std::ios::binary) << text;
}

// Runs of each queue: the fastest counts (the machine may be busy with
// other work in some of them).
constexpr int RUNS = 3;

// A fresh installation with a queue of `reports` reports: the seconds its
// print takes (the fastest of RUNS prints of the queue, which its end
// leaves as it was), or -1 when it could not be printed (said on stderr).
double print_queue(int reports) {
    char tmpl[] = "/tmp/kwbench-XXXXXX";
    if (!mkdtemp(tmpl)) return -1;
    fs::path dir = tmpl;
    std::string kwell = std::string(KW_BINARY_DIR) + "/bin/kwell";
    std::string inst = (dir / "inst").string();
    double best = -1;
    if (std::system((kwell + " --init '" + inst + "' >/dev/null").c_str()) == 0) {
        fs::path drive = fs::path(inst) / "drive_c";
        without_pdf_printers(drive / "PAK" / "VESK.PCD");
        fs::path data = drive / "DATA";
        std::string sample = read(data / "SAMPLE.704");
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
        fs::path output = drive / "PRINTOUT" / "LPT2OUT.PRN";
        for (int run = 0; run < RUNS; run++) {
            std::error_code ec;
            fs::remove(output, ec);
            auto start = std::chrono::steady_clock::now();
            int status = std::system(cmd.c_str());
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // The sample's file number stands once on each of the copy's 2 pages.
            int printed = (int)count(read(output), "HRS-96-0871") / 2;
            if (status != 0 || printed != reports || read(data / "PRINT.70Q") != queue) {
                std::fprintf(stderr, "the queue of %d reports printed %d (status %d)\n", reports,
                             printed, status);
                best = -1;
                break;
            }
            if (best < 0 || took.count() < best) best = took.count();
        }
    }
    fs::remove_all(dir);
    return best;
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
