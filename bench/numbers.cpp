// Cost of reading and writing field numbers: parsenum and fmtnum over the
// values a report is full of (money, percentages, signed adjustments, K
// forms, zero texts, rounding scales).  Every page drawing, every grid
// computation and every printed page calls them many times.  One benchmark
// iteration is one call, so the time per iteration is the time per call.
#include "lib/numbers.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include "lib/block.h"
#include "lib/logon.h"

namespace {

struct Field {
    const char* typed;  // as the user typed it
    double value;       // as the rules hand it to fmtnum
    int width;
    uint8_t fmt;   // decimal code in the high nibble
    uint8_t type;  // zero class in the high nibble
};

const Field FIELDS[] = {
    {"185000", 185000, 8, 0x00, 0x00},    // sales price
    {"1234.56", 1234.56, 9, 0x20, 0x00},  // money with cents
    {"87.5", 87.5, 6, 0x10, 0x10},        // percentage
    {"+2500", 2500, 7, 0x00, 0x00},       // adjustment with sign
    {"-12000", -12000, 7, 0x00, 0x00},
    {"150K", 150000, 6, 0x00, 0x00},  // thousands form
    {"1.2k", 1200, 5, 0x00, 0x00},
    {"0", 0, 6, 0x20, 0x00},                    // zero shown as a number
    {"", 0, 6, 0x00, 0x20},                     // zero shown as a word
    {"", 0, 6, 0x00, 0x30},                     // zero shown as nothing
    {"187654", 187654, 8, 0xB0, 0x00},          // rounded to thousands
    {"43210", 43210, 6, 0xA0, 0x00},            // rounded to hundreds
    {"1234567.89", 1234567.89, 7, 0x20, 0x00},  // too wide: K form
    {"12.5 acres", 12.5, 8, 0x10, 0x00},        // trailing text
};
constexpr size_t COUNT = sizeof FIELDS / sizeof FIELDS[0];

// A parameter block holding only what fmtnum reads: the zero texts.
struct Setup {
    uint8_t block[BLK_SIZE] = {};
    Setup() {
        const char* shown[4] = {"0", "0", "NONE", ""};
        for (int cls = 0; cls < 4; cls++)
            std::memcpy(block + BLK_ZERO_TEXT + cls * ZERO_TEXT_SIZE, shown[cls],
                        std::strlen(shown[cls]));
        logon_block = block;
    }
};

// One call per iteration, cycling through the table.
template <class Call>
void over_fields(benchmark::State& state, Call call) {
    static Setup setup;
    size_t i = 0;
    for (auto _ : state) call(FIELDS[i++ % COUNT]);
}

void BM_parsenum(benchmark::State& state) {
    over_fields(state,
                [](const Field& f) { benchmark::DoNotOptimize(parsenum(f.typed, f.width)); });
}
BENCHMARK(BM_parsenum);

void BM_fmtnum(benchmark::State& state) {
    char out[32];
    over_fields(state, [&out](const Field& f) {
        fmtnum(f.value, out, f.width, f.fmt, f.type);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_fmtnum);

// What the field editor does on Enter: parse the typed text, then format
// the value with the style the typing left.
void BM_parse_and_format(benchmark::State& state) {
    char out[32];
    over_fields(state, [&out](const Field& f) {
        fmtnum(parsenum(f.typed, f.width), out, f.width, f.fmt, f.type);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_parse_and_format);

}  // namespace
