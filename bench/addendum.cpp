// What the addendum's page editor costs: re-wrapping a section of 400
// lines (the work a movement key does from the top of a paragraph that long,
// once wrapped and once from lines half full), drawing the whole window, and
// the terminal bytes that typing one character in the window writes (at the
// end of a line and in the middle of one, where the rest of the line moves)
// and that paging through a section writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "forment/addendum.h"
#include "forment/page_editor.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/frame_encode.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/block_fixture.h"

namespace {

const char* const WORDS[] = {"the",    "subject",     "is",          "located",  "in",   "a",
                             "quiet",  "established", "residential", "area",     "with", "good",
                             "access", "to",          "schools",     "shopping", "and"};

// Words up to about `len` characters.
std::string words(size_t len, size_t from) {
    std::string s;
    for (size_t i = from; s.size() < len; i++) {
        if (!s.empty()) s += ' ';
        s += WORDS[i % (sizeof WORDS / sizeof *WORDS)];
    }
    return s;
}

// A logon area of a typical installation (its colours, insert mode on).
TestArea area;

void ready() {
    static bool done = false;
    if (done) return;
    vid_init_backend(VID_HEADLESS);
    area.attach();
    screen_init();
    lib_alloc_buffers();
    alloc_lines();
    done = true;
}

// Section 1 as one paragraph of `lines` lines of about `width` characters
// (the other sections give up their lines for it).
void one_paragraph(int lines, size_t width) {
    for (int s = 0; s < ADD_SECTIONS; s++) release_section(s);
    int prev = -1;
    for (int i = 0; i < lines; i++) {
        int n = take_line();
        if (n < 0) break;
        std::string t = words(width, (size_t)i * 3).substr(0, width);
        std::snprintf(line_at(n).text, LINE_TEXT_SIZE, "%s", t.c_str());
        if (prev < 0)
            adm.section_head[1] = (int16_t)n;
        else
            link_after(prev, n);
        prev = n;
    }
    line_at(prev).flags |= TL_PARA_END;
    pe = PageEditorState{};
    pe.cur = pe.top = pe.blk_begin = pe.blk_end = {-1, 0};
}

// Arg 0: a wrapped paragraph of 400 lines (nothing moves, every line is
// looked at); arg 1: 400 lines of about 38 characters joined into full ones.
void BM_RewrapSection(benchmark::State& state) {
    ready();
    const bool half_full = state.range(0) == 1;
    one_paragraph(ADD_LINES, half_full ? 38 : WRAP_WIDTH);
    if (!half_full) rewrap(1, adm.section_head[1], -1);
    int lines_before = chain_length(1);
    for (auto _ : state) {
        if (half_full) {
            state.PauseTiming();
            one_paragraph(ADD_LINES, 38);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(rewrap(1, adm.section_head[1], -1));
    }
    state.counters["lines_before"] = lines_before;
    state.counters["lines_after"] = chain_length(1);
}
BENCHMARK(BM_RewrapSection)->Arg(0)->Arg(1);

// The ten text rows and the ruler of a section in the middle of its text;
// the counter is the terminal bytes of moving on ten lines (every row new).
void BM_RedrawWindow(benchmark::State& state) {
    ready();
    one_paragraph(ADD_LINES, WRAP_WIDTH);
    rewrap(1, adm.section_head[1], -1);
    int line = adm.section_head[1];
    for (int i = 0; i < 100; i++) line = line_at(line).next;
    pe.cur = {(int16_t)line, 0};
    pe.page_row = ADD_TEXT_TOP;
    draw_lines(line, false, false, -1);
    static uint8_t before[VID_BYTES];
    std::memcpy(before, video.cells, VID_BYTES);
    int later = line;
    for (int i = 0; i < 10; i++) later = line_at(later).next;
    draw_lines(later, false, false, -1);
    state.counters["bytes_page"] = (double)vid_encode_diff(before, video.cells, true).size();
    for (auto _ : state) {
        pe.page_row = ADD_TEXT_TOP + 5;
        draw_lines(line, false, false, -1);
        set_ruler(line);
        show_ruler();
        benchmark::DoNotOptimize(video.cells);
    }
}
BENCHMARK(BM_RedrawWindow);

// The screen each time the page editor waits for a key, and the keys to
// feed it one by one.
std::vector<std::vector<uint8_t>> waits;
std::vector<uint16_t> script;
size_t fed = 0;
void on_wait(const char*) {
    waits.emplace_back(video.cells, video.cells + VID_BYTES);
    if (fed < script.size()) kbd_feed(script[fed++]);
}

// Terminal bytes between the screen before a typed character and the one
// after it, in the running page editor (the column status included).
double bytes_of_typing(const std::string& text, int col) {
    one_paragraph(1, 0);
    std::snprintf(line_at(adm.section_head[1]).text, LINE_TEXT_SIZE, "%s", text.c_str());
    std::string error;
    script.clear();
    kbd_parse_script("\"x\" F3", &script, &error);
    waits.clear();
    fed = 0;
    kbd_set_stop_handler(on_wait);
    edit_addendum(1, adm.section_head[1], col);
    kbd_set_stop_handler(nullptr);
    if (waits.size() < 2) return -1;
    return (double)vid_encode_diff(waits[0].data(), waits[1].data(), true).size();
}

// Typing and rubbing out one character in a line of the window; the
// counters are the bytes of one typed character at a line's end and in its
// middle.
void BM_TypeInWindow(benchmark::State& state) {
    ready();
    const std::string text = words(60, 0);
    state.counters["bytes_at_end"] = bytes_of_typing(text, (int)text.size());
    state.counters["bytes_in_middle"] = bytes_of_typing(text, 20);
    text_geom g{};
    g.maxlen = g.first_len = g.first_row_len = g.cont_len = LINE_TEXT_MAX;
    g.row = ADD_TEXT_TOP;
    g.col = g.cont_col = 1;
    SCREEN_CONVERT(g);
    INIT_TEXT(text.c_str());
    text_goto(20);
    for (auto _ : state) {
        insert_char('x', lib.work_buf, te.edit_pos);
        te.edit_pos++;
        te.typing = true;
        draw_text(0);
        delete_before(lib.work_buf, te.edit_pos);
        te.edit_pos--;
        draw_text(0);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TypeInWindow);

}  // namespace
