// Any byte sequence as a report file loads or is refused, without reading
// past what it holds or leaving a value longer than its field: thousands of
// cut and damaged copies of the sample report (run under the sanitizers by
// `make test`).  tests/fuzz/report_fuzz.cpp explores further.
#include <random>

#include "tests/unit/report/report_fixture.h"

namespace {

class BadInput : public ReportTest {
  protected:
    std::string sample;
    void SetUp() override {
        ReportTest::SetUp();
        load_sample_source();
        ASSERT_EQ(saverpt("C:\\DATA\\SAMPLE.704"), 0);
        sample = drive.read("DATA/SAMPLE.704");
    }
    // Load `bytes`; false (with a failure) when a value overran its field.
    void load(const std::string& bytes, const std::string& what) {
        drive.write("DATA/BAD.704", bytes);
        int r = loadrpt("C:\\DATA\\BAD.704");
        ASSERT_TRUE(r == 0 || r == 1) << what;
        for (int n = 0; n < NUM_FIELDS; n++) {
            const field_def& f = field_no(n);
            ASSERT_LE(strnlen(f.fval, field_width(f) + 1), (size_t)field_width(f))
                << what << ": field " << n;
        }
        loads += r == 0;
    }
    int loads = 0;
};

TEST_F(BadInput, CutAnywhere) {
    for (size_t cut = 0; cut < sample.size(); cut += cut < 140 ? 1 : 3)
        load(sample.substr(0, cut), "cut at " + std::to_string(cut));
    EXPECT_EQ(loads, 0);  // every cut loses at least the last NUL
}

TEST_F(BadInput, DamagedBytes) {
    std::mt19937 rng(704);  // the same variants on every run
    auto pick = [&](size_t n) { return (size_t)(rng() % n); };
    for (int round = 0; round < 2000; round++) {
        std::string bytes = sample;
        int edits = 1 + (int)pick(8);
        for (int e = 0; e < edits && !bytes.empty(); e++) {
            size_t at = pick(bytes.size());
            switch (pick(6)) {
                case 0:
                    bytes[at] = (char)rng();
                    break;
                case 1:
                    bytes[at] = '\xFF';
                    break;
                case 2:
                    bytes[at] = 'x';
                    break;  // a NUL lost
                case 3:
                    bytes.insert(at, 1, '\0');
                    break;  // a value split
                case 4:
                    bytes.erase(at, 1 + pick(40));
                    break;
                case 5:
                    bytes.insert(at, std::string(1 + pick(900), 'Z'));
                    break;
            }
        }
        load(bytes, "round " + std::to_string(round));
    }
    // Damage inside values still loads; damage to the structure does not.
    EXPECT_GT(loads, 0);
    EXPECT_LT(loads, 2000);
}

}  // namespace
