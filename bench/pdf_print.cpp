// What a PDF of the sample report costs: the print job of SAMPLE.704's
// item A on the installation's PDF printer, as the print program sends it,
// laid out (jobview) and made a PDF.  The job is printed once, before the
// timing, by the installation's own programs: a fresh installation whose
// PDF printer's device is routed to a file.  The counters give the PDF's
// size in bytes and its pages.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jobview/layout.h"
#include "jobview/pdf.h"

namespace fs = std::filesystem;

namespace {

// The job's bytes; empty when it could not be printed (said on stderr).
std::string print_job() {
    char tmpl[] = "/tmp/kwbench-XXXXXX";
    if (!mkdtemp(tmpl)) return "";
    fs::path dir = tmpl;
    std::string kwell = std::string(KW_BINARY_DIR) + "/bin/kwell";
    std::string inst = (dir / "inst").string();
    std::string job;
    if (std::system((kwell + " --init '" + inst + "' >/dev/null").c_str()) == 0) {
        // The PDF printer's device into a file: the bytes it is sent.
        std::ifstream in(inst + "/kwell.ini");
        std::string ini((std::istreambuf_iterator<char>(in)), {});
        size_t at = ini.find("LPT3 = pdf C:\\PRINTOUT\\");
        if (at != std::string::npos) ini.replace(at, 23, "LPT3 = C:\\PRINTOUT\\JOB.PRN");
        std::ofstream(inst + "/kwell.ini") << ini;
        std::string cmd = "cd '" + inst + "' && " + kwell + " print SAMPLE --item A >/dev/null";
        if (std::system(cmd.c_str()) == 0) {
            std::ifstream j(inst + "/drive_c/PRINTOUT/JOB.PRN", std::ios::binary);
            job.assign(std::istreambuf_iterator<char>(j), {});
        }
    }
    fs::remove_all(dir);
    if (job.empty()) std::fprintf(stderr, "the sample report's job could not be printed\n");
    return job;
}

const std::string& sample_job() {
    static const std::string job = print_job();
    return job;
}

void BM_LayOutSampleJob(benchmark::State& state) {
    const std::string& job = sample_job();
    if (job.empty()) {
        state.SkipWithError("no print job");
        return;
    }
    JvJob laid;
    for (auto _ : state) {
        jv_layout((const uint8_t*)job.data(), job.size(), JV_LETTER, &laid);
        benchmark::DoNotOptimize(laid);
    }
    state.counters["job_bytes"] = (double)job.size();
    state.counters["pages"] = (double)laid.pages.size();
}
BENCHMARK(BM_LayOutSampleJob)->Unit(benchmark::kMicrosecond);

void BM_SampleJobToPdf(benchmark::State& state) {
    const std::string& job = sample_job();
    if (job.empty()) {
        state.SkipWithError("no print job");
        return;
    }
    std::vector<uint8_t> pdf;
    for (auto _ : state) {
        JvJob laid;
        jv_layout((const uint8_t*)job.data(), job.size(), JV_LETTER, &laid);
        jv_pdf(laid, "SAMPLE-A", &pdf);
        benchmark::DoNotOptimize(pdf);
    }
    state.counters["pdf_bytes"] = (double)pdf.size();
}
BENCHMARK(BM_SampleJobToPdf)->Unit(benchmark::kMicrosecond);

}  // namespace
