// What typing costs in the text editor: one character typed into a
// multi-row comment field (the neighbourhood comments, 322 characters over
// seven rows) near its start, where the most has to be redrawn, and at the
// end of its text; and drawing a whole 322-character text.  The counters
// give the terminal bytes that the change between the frame before and the
// frame after costs (what a present would write); the time is the CPU time
// of the editing and drawing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "forment/text_editor.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/video.h"

namespace {

const char* const WORDS[] = {"the",    "subject",     "is",          "located",  "in",   "a",
                             "quiet",  "established", "residential", "area",     "with", "good",
                             "access", "to",          "schools",     "shopping", "and"};

// A text of about `len` characters made of ordinary words.
std::string comment_text(size_t len) {
    std::string s;
    for (size_t i = 0; s.size() < len; i++) {
        if (!s.empty()) s += ' ';
        s += WORDS[i % (sizeof WORDS / sizeof *WORDS)];
    }
    s.resize(len);
    return s;
}

text_geom b213() {
    text_geom g{};
    g.maxlen = 322;
    g.row = 14;
    g.col = 16;
    g.first_len = 46;
    g.first_row_len = 46;
    g.cont_row = 15;
    g.cont_col = 16;
    g.pair_len = 92;
    g.cont_len = 46;
    return g;
}

// The screen with the area blank, as the field editor leaves it.
void open_area(const char* text) {
    static bool ready = false;
    if (!ready) {
        vid_init_backend(VID_HEADLESS);
        screen_init();
        lib_alloc_buffers();
        ready = true;
    }
    std::memset(video.cells, 0, VID_BYTES);
    SCREEN_CONVERT(b213());
    for (int e = 0; e < te.entries; e++)
        for (int s = 0; s < 2; s++) {
            const text_seg& sg = te.text_segs[e].seg[s];
            for (int c = 0; c < sg.len; c++) putchr(sg.row, sg.col + c, '_', 6);
        }
    INIT_TEXT(text);
}

void type_char(char c) {
    insert_char(c, lib.work_buf, te.edit_pos);
    te.edit_pos++;
    te.typing = true;
    draw_text(0);
}

void rub_out() {
    delete_before(lib.work_buf, te.edit_pos);
    te.edit_pos--;
    draw_text(0);
}

// One typed character, then Backspace: two keystrokes per iteration, so the
// text stays the same.
void typing_at(benchmark::State& state, int at) {
    std::string text = comment_text(260);
    open_area(text.c_str());
    text_goto(at < 0 ? (int)text.size() : at);
    static uint8_t before[VID_BYTES];
    std::memcpy(before, video.cells, VID_BYTES);
    type_char('x');
    state.counters["bytes_per_char"] = (double)vid_encode_diff(before, video.cells, true).size();
    rub_out();
    for (auto _ : state) {
        type_char('x');
        rub_out();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_TypeNearStart(benchmark::State& state) {
    typing_at(state, 3);
}
void BM_TypeAtEnd(benchmark::State& state) {
    typing_at(state, -1);
}

void BM_DrawWhole322(benchmark::State& state) {
    std::string text = comment_text(322);
    open_area("");
    static uint8_t blank[VID_BYTES];
    std::memcpy(blank, video.cells, VID_BYTES);
    INIT_TEXT(text.c_str());
    state.counters["bytes"] = (double)vid_encode_diff(blank, video.cells, true).size();
    for (auto _ : state) {
        SCREEN_CONVERT(b213());
        INIT_TEXT(text.c_str());
        benchmark::DoNotOptimize(video.cells);
    }
}

BENCHMARK(BM_TypeNearStart);
BENCHMARK(BM_TypeAtEnd);
BENCHMARK(BM_DrawWhole322);

}  // namespace
