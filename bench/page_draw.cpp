// What showing a page costs: draw_page of every kind of page of the demo
// report (A-1, the neighbourhood comments on B-2, a market grid column) from
// a blank screen, as the section loop does it.  The time is the CPU time of
// drawing into the cell buffer; the counter gives the terminal bytes that
// presenting the page writes after the previous screen (the main menu).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "forment/field_editor.h"
#include "forment/forment.h"
#include "forment/main_menu.h"
#include "forment/navigation.h"
#include "form/page_index.h"
#include "form/tables.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/area.h"
#include "platform/dosfs.h"
#include "platform/video.h"
#include "report/report_file.h"
#include "tests/support/block_fixture.h"

namespace {

struct Demo {
    TestArea area;
    uint8_t menu[VID_BYTES];
    Demo() {
        vid_init_backend(VID_HEADLESS);
        area.attach();
        screen_init();
        lib_alloc_buffers();
        allocvalues();
        clearvalues();
        // The demo report as the installation holds it.
        std::string payload = std::string(KW_BINARY_DIR) + "/share/kwell";
        dos_map_drive('C', payload);
        dos_setdrive(2);
        if (loadrpt("C:\\DATA\\SAMPLE.704") != 0) std::fprintf(stderr, "no SAMPLE.704 in %s\n", payload.c_str());
        std::strcpy(fe.rpt_name, "SAMPLE.704");
        draw_main_menu();
        std::memcpy(menu, video.cells, VID_BYTES);
    }
};

Demo& demo() {
    static Demo d;
    return d;
}

void BM_DrawPage(benchmark::State& state) {
    Demo& d = demo();
    int page = (int)state.range(0);
    size_t bytes = 0;
    for (auto _ : state) {
        nav.cur_page = (int16_t)page;
        nav.cur_letter = page_table[page].letter;
        clearscreen(11);
        const frame_rect* f = page_table[page].frame;
        drawframe({f->top, f->left, f->bottom, f->right});
        prepare_page(page);
        draw_page(page_table[page].labels, page_table[page].fields, page_table[page].geoms);
        unmark_column(page);
        benchmark::DoNotOptimize(video.cells);
        state.PauseTiming();
        bytes = vid_encode_diff(d.menu, video.cells, true).size();
        state.ResumeTiming();
    }
    state.counters["terminal_bytes"] = (double)bytes;
}
BENCHMARK(BM_DrawPage)->Arg(PAGE_A1)->Arg(PAGE_B2)->Arg(PAGE_E1)->Unit(benchmark::kMicrosecond);

}  // namespace
