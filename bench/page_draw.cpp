// What showing a page costs: draw_page of every kind of page of the demo
// report (A-1, the neighbourhood comments on B-2, a market grid column) from
// a blank screen, as the section loop does it.  The time is the CPU time of
// drawing into the cell buffer; the counters give the terminal bytes that
// presenting the page writes after the previous screen (the main menu), on
// a plain terminal and on one like xterm, and as the first screen there.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/demo_report.h"
#include "forment/field_editor.h"
#include "forment/forment.h"
#include "forment/main_menu.h"
#include "forment/navigation.h"
#include "form/page_index.h"
#include "form/tables.h"
#include "platform/frame_encode.h"
#include "platform/video.h"

namespace {

struct Demo : DemoReport {
    uint8_t menu[VID_BYTES];
    Demo() {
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
    // On a terminal like xterm (erasing in the background colour, ECH,
    // REP): the page after the menu, and the page as the first screen.
    FrameState xterm;
    xterm.bce = xterm.ech = xterm.rep = true;
    VideoState menu = video;
    std::memcpy(menu.cells, d.menu, VID_BYTES);
    std::string out;
    frame_present(&out, &xterm, menu);
    out.clear();
    frame_present(&out, &xterm, video);
    state.counters["xterm_bytes"] = (double)out.size();
    frame_invalidate(&xterm, true);
    out.clear();
    frame_present(&out, &xterm, video);
    state.counters["xterm_first_screen"] = (double)out.size();
}
BENCHMARK(BM_DrawPage)->Arg(PAGE_A1)->Arg(PAGE_B2)->Arg(PAGE_E1)->Unit(benchmark::kMicrosecond);

}  // namespace
