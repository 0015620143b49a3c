// The demo reports: their sources load into the form, and the sample's
// market grid, invoice and land use hold the numbers the form's own
// computations would give them.
#include <cmath>

#include "form/page_index.h"
#include "report/formdef.h"
#include "tests/unit/report/report_fixture.h"

namespace {

// An unknown code fails the test here but does not end it: the ASSERT forms work only in functions
// that return void.
field_def& at(const char* code) {
    int page = 0, index = 0;
    EXPECT_TRUE(report_source::find_field(code, &page, &index)) << code;
    return page_table[page].fields[index];
}

double value_of(const field_def& f) {
    double v = parsenum(f.fval, field_width(f));
    // Cleared after the parse, so that no style read from one field reaches a later fmtnum.
    num_style = NumberStyle{};
    return v;
}

// A computed value as the form stores it in field f.
std::string formatted(double v, const field_def& f) {
    char buf[64];
    // Starts from the default style, so the text depends on v and the field's own width, attribute
    // and type alone.
    num_style = NumberStyle{};
    fmtnum(v, buf, field_width(f), f.fattr, f.ftype);
    return buf;
}

// Rounds the magnitude to a multiple of unit, halves away from zero, and puts the sign back last:
// -1250 by 500 gives q = 2.5, whole = 3, so -1500.
double round_to(double v, double unit) {
    double q = std::fabs(v) / unit;
    double whole = std::floor(q);
    if (q - whole >= 0.5) whole += 1;
    return std::copysign(whole * unit, v);
}

class Sample : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        drive.write("704.FRM", read_text(KW_SOURCE_DIR "/data/forms/704.FRM"));
        // The page table outlives a single test, so these 21 fields are copied before loadfrm runs
        // and TearDown puts them back.
        field_def* custom = page_table[first_page_of('R')].fields;
        saved_custom.assign(custom, custom + 21);
        loadfrm();
        clearvalues();
        load_sample_source();
    }
    void TearDown() override {
        std::copy(saved_custom.begin(), saved_custom.end(), page_table[first_page_of('R')].fields);
        ReportTest::TearDown();
    }
    std::vector<field_def> saved_custom;
};

TEST_F(Sample, MarketGridIsAsTheFormComputesIt) {
    field_def* grid = page_table[PAGE_D1].fields;
    double subject_gla = value_of(grid[11]);
    double factor = value_of(at("Q-1-4"));
    double rounding = value_of(at("Q-1-5"));
    ASSERT_GT(factor, 0);
    // Offsets of the adjustment amounts from a comparable's first field; 20 is the one recomputed
    // above the sum.
    const int adjustments[] = {5, 7, 9, 11, 13, 17, 20, 22, 24, 26, 28, 30, 32, 34};
    for (int k = 0; k < 3; k++) {
        int b = grid_first_field(2 + k);
        // Each comparable has its own summary block, starting one past GRID_SUMMARY_FIELD, which
        // is itself compared at the end.
        int s = GRID_SUMMARY_FIELD + 1 + GRID_SUMMARY_PER_COMPARABLE * k;
        double price = value_of(grid[b + 3]);
        ASSERT_GT(price, 0) << "comparable " << k + 1;
        // A comparable smaller than the subject is adjusted upwards: (1800 - 1655) * 20 = 2900,
        // which by 500 becomes 3000.
        double gla_adj = round_to((subject_gla - value_of(grid[b + 18])) * factor, rounding);
        EXPECT_EQ(grid[b + 20].fval, formatted(gla_adj, grid[b + 20])) << k + 1;
        double net = 0, gross = 0;
        for (int a : adjustments) {
            double amount = value_of(grid[b + a]);
            EXPECT_LE(std::fabs(amount), 0.10 * price) << "line limit " << b + a;
            net += amount;
            // Opposite signs cancel in net but not in gross: 3000 and -2000 give 1000 and 5000, at
            // a price of 100000 1 and 5 percent.
            gross += std::fabs(amount);
        }
        EXPECT_GT(gross, 0);
        EXPECT_LE(gross, 0.25 * price);
        EXPECT_LE(std::fabs(net), 0.15 * price);
        EXPECT_EQ(grid[s].fval, formatted(net, grid[s])) << k + 1;
        EXPECT_EQ(grid[s + 1].fval, formatted(gross / price * 100, grid[s + 1])) << k + 1;
        EXPECT_EQ(grid[s + 2].fval, formatted(net / price * 100, grid[s + 2])) << k + 1;
        EXPECT_EQ(grid[s + 3].fval, formatted(net + price, grid[s + 3])) << k + 1;
    }
    // The second grid shows the first grid's subject.
    field_def* grid2 = page_table[PAGE_I1].fields;
    for (int i = 0; i <= grid_last_field(GRID_SUBJECT); i++) {
        if (field_type(grid2[i].ftype) != HIDDEN) {
            // Wrapped in std::string to compare the text, since bare char pointers would be
            // compared by address.
            EXPECT_EQ(std::string(grid2[i].fval), std::string(grid[i].fval)) << i;
        }
    }
    EXPECT_EQ(std::string(grid2[GRID_SUMMARY_FIELD].fval), std::string(grid[GRID_SUMMARY_FIELD].fval));
}

TEST_F(Sample, InvoiceAndLandUseAddUp) {
    double total = 0;
    for (const char* code : {"M-1-8", "M-1-10", "M-1-12", "M-1-14", "M-1-16"})
        total += value_of(at(code));
    EXPECT_EQ(at("M-1-17").fval, formatted(total, at("M-1-17")));
    double tax = value_of(at("M-1-18")) / 100 * total;
    EXPECT_EQ(at("M-1-19").fval, formatted(tax, at("M-1-19")));
    // Takes the tax as the field shows it, not the unrounded product, so the amount due agrees
    // with the printed figures.
    double due = total + value_of(at("M-1-19")) - value_of(at("M-1-20"));
    EXPECT_EQ(at("M-1-21").fval, formatted(due, at("M-1-21")));

    double land = 0;
    for (int f = 20; f <= 27; f++) land += value_of(at(("B-1-" + std::to_string(f)).c_str()));
    EXPECT_EQ(land, 100);
    double low = value_of(at("B-1-37")), high = value_of(at("B-1-38"));
    double predominant = value_of(at("B-1-39"));
    EXPECT_TRUE(low <= predominant && predominant <= high);
}

TEST_F(Sample, DefaultsSourceLoads) {
    // Drops the sample that SetUp loaded, so the text checked below must come from the defaults.
    clearvalues();
    EXPECT_EQ(apply_report_source(read_text(KW_SOURCE_DIR "/data/reports/defaults.txt")), "");
    EXPECT_EQ(std::string(at("O-1-8").fval), "Sincerely,");
}

TEST_F(Sample, SourceErrorsNameTheLine) {
    EXPECT_EQ(apply_report_source("# c\nA-1-99 = x\n"), "line 2: no field A-1-99");
    EXPECT_EQ(apply_report_source("C-1-1 = 1978\n"), "line 1: C-1-1 holds at most 2 characters");
    EXPECT_EQ(apply_report_source("A-1-1\n"), "line 1: no '='");
}

}  // namespace
