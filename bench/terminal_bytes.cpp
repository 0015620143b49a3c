// Bytes the terminal backend writes per present: a full first screen of a
// realistic form page (frame, title, labels, values, message line), and one
// changed cell afterwards, and a page change.  The counters are the figures that matter: a
// changed cell should cost little more than the least any terminal output
// could (a cursor move and the cell, with an SGR only where the attribute
// changes); the time is what building a present costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/frame_encode.h"
#include "platform/video.h"

namespace {

void put(VideoState* v, int row, int col, const char* text, uint8_t attr) {
    for (; *text; text++, col++) {
        uint8_t* cell = v->cells + (row * VID_COLS + col) * 2;
        cell[0] = (uint8_t)*text;
        cell[1] = attr;
    }
}

void fill(VideoState* v, int row, int col, int n, uint8_t ch, uint8_t attr) {
    for (int i = 0; i < n; i++) {
        uint8_t* cell = v->cells + (row * VID_COLS + col + i) * 2;
        cell[0] = ch;
        cell[1] = attr;
    }
}

// A page of the form as the program draws it: blue background, a box with
// a title and dividers, labels in one colour, values and empty fields in
// others, the message lines at the bottom.
VideoState form_page() {
    VideoState v{};
    for (int row = 0; row < VID_ROWS; row++) fill(&v, row, 0, VID_COLS, ' ', 0x1F);
    const uint8_t frame = 0x1B, label = 0x1E, value = 0x70, empty = 0x17;
    fill(&v, 0, 1, 78, 0xC4, frame);
    fill(&v, 21, 1, 78, 0xC4, frame);
    for (int row = 1; row < 21; row++)
        put(&v, row, 0, "\xB3", frame), put(&v, row, 79, "\xB3", frame);
    put(&v, 0, 0, "\xDA", frame), put(&v, 0, 79, "\xBF", frame);
    put(&v, 21, 0, "\xC0", frame), put(&v, 21, 79, "\xD9", frame);
    put(&v, 1, 14, "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)", 0x1F);
    put(&v, 2, 0, "\xC3", frame), fill(&v, 2, 1, 78, 0xC4, frame), put(&v, 2, 79, "\xB4", frame);
    static const char* labels[] = {"Borrower", "Property Address", "City", "County",
                                   "Legal Description", "Lender", "Census Tract",
                                   "Map Reference", "Sale Price $", "Date of Sale",
                                   "Loan Amount $", "Appraiser"};
    static const char* values[] = {"JOHN Q. SAMPLE", "1234 ELM STREET", "SPRINGFIELD",
                                   "GREENE", "LOT 12 BLOCK 4 OAK HILL ADD.", "FIRST SAVINGS",
                                   "0042.01", "14-C", "185,000", "03/15/94", "", ""};
    for (int i = 0; i < 12; i++) {
        int row = 4 + i;
        put(&v, row, 3, labels[i], label);
        put(&v, row, 22, ":", label);
        fill(&v, row, 24, 30, '_', empty);
        put(&v, row, 24, values[i], value);
    }
    put(&v, 17, 3, "Subject: ", label);
    put(&v, 17, 12, "[X] Detached  [ ] Attached  [ ] Condo", 0x1F);
    fill(&v, 23, 0, 76, ' ', 0x1F);
    put(&v, 23, 0, "F1 Help  F3 Menu  F10 Save  PgDn Next page", 0x1A);
    v.shape_start = 6, v.shape_end = 7;
    v.cur_row = 4, v.cur_col = 38;   // in the Borrower field
    return v;
}

// The least output that can show one changed cell: a move there (unless the
// cursor already is there), an SGR when the attribute differs from the
// terminal's, the character.
size_t minimum_bytes(const FrameState& st, const VideoState& v, int row, int col) {
    std::string s;
    TermPen pen = st.pen;
    if (pen.row != row || pen.col != col) {
        s = "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
    }
    const uint8_t* cell = v.cells + (row * VID_COLS + col) * 2;
    if (pen.attr != cell[1]) {
        // One half of the SGR at least.
        s += "\x1b[" + std::to_string(30) + "m";
    }
    s += vid_cp437(cell[0], true);
    return s.size();
}

// The terminal: arg 0 one that only takes text, colours and moves; arg 1
// one like xterm, which erases in the background colour (bce) and has ECH
// and REP.
FrameState terminal(int kind) {
    FrameState st;
    st.bce = st.ech = st.rep = kind == 1;
    return st;
}

void BM_FullFirstScreen(benchmark::State& state) {
    VideoState v = form_page();
    FrameState st = terminal((int)state.range(0));
    std::string out;
    for (auto _ : state) {
        frame_invalidate(&st, true);   // as when the session starts
        out.clear();
        frame_present(&out, &st, v);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = (double)out.size();
    state.counters["cells"] = VID_ROWS * VID_COLS;
}
BENCHMARK(BM_FullFirstScreen)->Arg(0)->Arg(1);

// One cell changes per present.  Arg 0: a cell elsewhere on the screen
// (the message line), in the colours the terminal last drew with; arg 1:
// the same in colours that differ each time; arg 2: typing along a field,
// the cursor moving on after each character.
void BM_OneChangedCell(benchmark::State& state) {
    int kind = (int)state.range(0);
    VideoState v = form_page();
    if (kind == 2) v.cur_col = 24;
    FrameState st;
    std::string out;
    frame_present(&out, &st, v);
    size_t bytes = 0, minimum = 0, worst = 0;
    long n = 0;
    for (auto _ : state) {
        int row = 23, col = 60;
        uint8_t attr = kind == 1 ? (n % 2 ? 0x4E : 0x1F) : 0x1F;
        if (kind == 2) {
            row = 4, col = 24 + (int)(n % 30), attr = 0x70;
            v.cur_col = (uint8_t)(col + 1);
        }
        uint8_t* cell = v.cells + (row * VID_COLS + col) * 2;
        cell[0] = cell[0] == 'A' ? 'B' : 'A';
        cell[1] = attr;
        size_t least = minimum_bytes(st, v, row, col);
        out.clear();
        frame_present(&out, &st, v);
        bytes += out.size();
        minimum += least;
        worst = out.size() > worst ? out.size() : worst;
        n++;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = (double)bytes / (double)n;
    state.counters["minimum"] = (double)minimum / (double)n;
    state.counters["ratio"] = (double)bytes / (double)minimum;
    state.counters["worst"] = (double)worst;
}
BENCHMARK(BM_OneChangedCell)->Arg(0)->Arg(1)->Arg(2);

// A page change: every other present shows a different page (the form
// page, then the same frame with other labels and values in other rows).
void BM_PageChange(benchmark::State& state) {
    VideoState a = form_page(), b = a;
    for (int row = 3; row < 21; row++) fill(&b, row, 1, 78, ' ', 0x1F);
    for (int i = 0; i < 14; i++) {
        put(&b, 4 + i, 3, i % 2 ? "Growth Rate" : "Property Values", 0x1E);
        put(&b, 4 + i, 20, "_ Urban   X Suburban   _ Rural", 0x1F);
        b.cells[((4 + i) * VID_COLS + 30) * 2 + 1] = 0x70;
    }
    FrameState st = terminal((int)state.range(0));
    std::string out;
    frame_present(&out, &st, a);
    size_t bytes = 0;
    long n = 0;
    for (auto _ : state) {
        out.clear();
        frame_present(&out, &st, n % 2 ? a : b);
        bytes += out.size();
        n++;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = (double)bytes / (double)n;
}
BENCHMARK(BM_PageChange)->Arg(0)->Arg(1);

}  // namespace
