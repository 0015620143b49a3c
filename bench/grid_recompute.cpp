// What keeping the market grids up to date costs: recompute_grid runs for
// the grid of the page each time a grid page is drawn (and after column
// operations and option changes).  Measured on the demo report's grids,
// drawing into the cell buffer as on a grid page, per grid and for both
// grids in one go.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/demo_report.h"
#include "form/page_index.h"
#include "forment/grid_calc.h"
#include "forment/navigation.h"
#include "platform/video.h"

namespace {

struct Demo : DemoReport {
    Demo() {
        // The second grid as a user would have it: the first grid's three
        // comparables again.
        for (int i = GRID_SUBJECT_FIELDS; i <= GRID_LAST_COLUMN_FIELD; i++)
            std::strcpy(grid_fields(2)[i].fval, grid_fields(1)[i].fval);
    }
};

Demo& demo() {
    static Demo d;
    return d;
}

void on_page(int page) {
    nav.cur_page = (int16_t)page;
    nav.cur_letter = page_table[page].letter;
    nav.page_in_section = 0;
}

void BM_RecomputeGrid(benchmark::State& state) {
    demo();
    int grid = (int)state.range(0);
    on_page(grid == 1 ? PAGE_E1 : PAGE_I1);
    for (auto _ : state) {
        recompute_grid(grid);
        benchmark::DoNotOptimize(video.cells);
    }
}
BENCHMARK(BM_RecomputeGrid)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_RecomputeBothGrids(benchmark::State& state) {
    demo();
    on_page(PAGE_E1);
    for (auto _ : state) {
        recompute_grid(1, true);
        recompute_grid(2, false);
        benchmark::DoNotOptimize(video.cells);
    }
}
BENCHMARK(BM_RecomputeBothGrids)->Unit(benchmark::kMicrosecond);

}  // namespace
