// Cost of printing.  BM_print_sample: the sample report's full print
// (item A: form pages 1 and 2, the letter, the invoice) to a text file, as
// an unattended run prints it; the counter gives the CPU time per printed
// page.  BM_pak_run: loading and running print scripts of more and more
// blocks (each with labels, a jump, a file test, a compare and control
// bytes; every block repeated 10 times, so that 105 blocks are 1050 block
// runs), which should grow in proportion to the script.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formprt/channel.h"
#include "formprt/formprt.h"
#include "formprt/items.h"
#include "formprt/page_map.h"
#include "formprt/pak_load.h"
#include "formprt/print_loop.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/propak.h"
#include "formprt/run_buffers.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/dosfs.h"
#include "platform/video.h"
#include "report/report_file.h"
#include "tests/support/block_fixture.h"
#include "tools/report_source.h"

namespace fs = std::filesystem;

namespace {

constexpr int SAMPLE_PAGES = 4;
constexpr int TEXT_PRINTER = 4;  // the installation's text file printer

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A drive C with the installation's print files and the sample report's
// values, FORMPRT's buffers and a logon area.
struct PrintDrive {
    fs::path root;
    TestArea area;
    PrintDrive() {
        char tmpl[] = "/tmp/kwbench-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "PAK");
        fs::create_directories(root / "PRINTOUT");
        dos_map_drive('C', root.string());
        dos_setdrive('C' - 'A');
        vid_init_backend(VID_HEADLESS);
        screen_init();
        area.attach();
        lib_alloc_buffers();
        alloc_run_buffers();
        allocvalues();
        clearvalues();
        fs::path tree = fs::path(__FILE__).parent_path().parent_path();
        for (const auto& e : fs::directory_iterator(tree / "data" / "pak"))
            fs::copy_file(e.path(), root / "PAK" / e.path().filename());
        if (!apply_report_source(read(tree / "data/reports/sample.txt")).empty()) std::abort();
        fp.rpt_name = "SAMPLE.704";
        fp.rpt_base = "SAMPLE";
        loadpaper();
        install_maps();
        clear_items();
        find_items();
    }
    ~PrintDrive() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

PrintDrive& drive() {
    static PrintDrive d;
    return d;
}

void BM_print_sample(benchmark::State& state) {
    PrintDrive& d = drive();
    fs::path output = d.root / "PRINTOUT" / "REPORTS.TXT";
    for (auto _ : state) {
        st.printer = TEXT_PRINTER;
        st.config_check = false;
        st.item = 'A';
        main_print('1');
        state.PauseTiming();
        fs::resize_file(output, 0);
        state.ResumeTiming();
    }
    state.counters["page"] = benchmark::Counter((double)SAMPLE_PAGES,
                                                benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_print_sample)->Unit(benchmark::kMicrosecond);

// A script of `blocks` blocks, each run 10 times.
std::string script(int blocks) {
    std::string s = "V 110787\nT Benchmark\n";
    for (int i = 0; i < blocks; i++) {
        std::string n = std::to_string(i);
        s += "T Block " + n + "\nN " + std::to_string(i + 1) + " 10 1 1 1\n";
        s += ": START" + n + "\nC 27 'E' 27 \"&l1H\"\n";
        s += "I \"Y\" \"C:\\NONE.TXT\" \"START" + n + "\"\n";
        s += "J \"N\" \"abc\" \"!=\" \"ABC\" \"START" + n + "\"\n";
        s += "G NEXT" + n + "\nC 'x'\n: NEXT" + n + "\nC 13 10\n*\n";
    }
    return s;
}

void BM_pak_run(benchmark::State& state) {
    PrintDrive& d = drive();
    int blocks = (int)state.range(0);
    std::ofstream(d.root / "PAK" / "BENCH.PAK", std::ios::binary) << script(blocks);
    st = PrintState();
    st.config_check = false;
    loadpt(pcd.prn[1].location);
    out = OutputChannel();
    out.redirect = "NUL";
    prtopen();
    for (auto _ : state) {
        run = PakRun();
        propak("C:\\PAK\\BENCH.PAK", PAK_LOAD_RUN, false, 0, 0);
    }
    prtclose();
    clear_redirect();
    state.SetComplexityN(blocks);
    state.counters["block_runs"] = (double)blocks * 10;
}
BENCHMARK(BM_pak_run)->RangeMultiplier(2)->Range(13, 104)->Arg(105)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
