// parsenum and fmtnum: one table of formatting cases (decimal codes,
// rounding scales, zero texts, the fitting rules and the style flags that
// typed texts pass on), one table of parse results and flags, and the
// bounds: zero texts without a NUL, huge and broken values, any width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "lib/logon.h"
#include "lib/numbers.h"
#include "tests/support/block_fixture.h"

namespace {

constexpr char GUARD = 0x55;

class Numbers : public ::testing::Test {
  protected:
    void SetUp() override {
        // Zero classes: 0 shows the number, 1 a word (stored with leading
        // blanks), 2 all blanks, 3 nothing.
        area.zero_text(0, "0", "");
        area.zero_text(1, "  NIL", "NIL");
        area.zero_text(2, "   ", "");
        area.zero_text(3, "", "");
        logon_block = area.block();
        num_style = {};
    }
    void TearDown() override {
        logon_block = nullptr;
        num_style = {};
    }

    // fmtnum into a buffer of exactly width + 1 bytes followed by guard
    // bytes that must stay untouched.
    std::string format(double value, int width, int d, int z) {
        size_t room = (size_t)(width > 0 ? width : 0) + 1;
        std::vector<char> buf(room + 16, GUARD);
        fmtnum(value, buf.data(), width, (uint8_t)(d << 4), (uint8_t)(z << 4));
        for (size_t i = room; i < buf.size(); i++) EXPECT_EQ(buf[i], GUARD) << "overrun at " << i;
        EXPECT_NE(std::memchr(buf.data(), 0, room), nullptr) << "not terminated";
        return std::string(buf.data());
    }

    TestArea area;
};

TEST_F(Numbers, FmtnumCases) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* typed;  // parsed first, for the style flags it sets; null: no flags
        double value;
        int width;
        int d;  // decimal code (high nibble of the format byte)
        int z;  // zero class (high nibble of the type byte)
        const char* expect;
    } cases[] = {
        // Decimals give way one at a time, then the thousands form.
        {nullptr, 1234.6, 7, 2, 0, "1234.60"},
        {nullptr, 1234.6, 6, 2, 0, "1234.6"},
        {nullptr, 1234.6, 4, 2, 0, "1235"},
        {nullptr, 1234.6, 3, 2, 0, " 1K"},
        {nullptr, 1234.6, 3, 0, 0, " 1K"},
        {nullptr, 999, 2, 0, 0, "**"},     // 999 is not above 999
        {nullptr, 999.7, 3, 0, 0, " 1K"},  // "1000" is too wide, the value is above 999
        {nullptr, -999.7, 3, 0, 0, "-1K"},
        {nullptr, 999.96, 5, 1, 0, " 1000"},  // rounds up to a wider text: one decimal fewer
        {nullptr, 999600, 4, 0, 0, "****"},   // the thousands form rounds up to "1000K"
        {nullptr, -1234.6, 8, 2, 0, "-1234.60"},
        {nullptr, -1234.6, 4, 2, 0, " -1K"},
        {nullptr, -1234.6, 2, 2, 0, "**"},
        // Zero texts.
        {nullptr, 0, 6, 2, 0, "  0.00"},
        {nullptr, 0, 6, 0, 1, "   NIL"},  // leading blanks of the text dropped
        {nullptr, 0, 6, 2, 2, ""},        // all blanks: nothing
        {nullptr, 0, 6, 2, 3, ""},
        {nullptr, 0, 2, 2, 1, "**"},         // a word that does not fit
        {nullptr, 0, 4, 1, 4, " 0.0"},       // classes above 3 show the number
        {nullptr, -0.0, 6, 2, 0, "  0.00"},  // never "-0.00"
        {nullptr, -0.0, 6, 2, 1, "   NIL"},
        {nullptr, 0, 3, 10, 0, "  0"},  // a rounding scale shows no decimals
        // Rounding scales.
        {nullptr, 12345, 5, 10, 0, "12300"},
        {nullptr, 12345, 7, 10, 0, "  12300"},
        {nullptr, 12346, 6, 9, 0, " 12350"},
        {nullptr, 1234567, 8, 11, 0, " 1235000"},
        {nullptr, 1234567, 6, 11, 0, " 1235K"},  // the rounded number is fitted again
        {nullptr, 12345678, 8, 15, 0, "10000000"},
        {nullptr, 12345678, 4, 9, 0, "****"},  // neither 12345680 nor 12346K fits
        {nullptr, 40, 6, 10, 1, "   NIL"},     // rounds to zero: the zero text
        {nullptr, -40, 6, 10, 0, "     0"},
        {"150K", 150000, 6, 10, 0, "  150K"},        // hundreds in K: the K form alone
        {"150K", 150000, 6, 11, 0, "  150K"},        // thousands in K: the same
        {"1234.567K", 1234567, 6, 12, 0, " 1230K"},  // ten thousands in K: tens of K
        // The explicit sign.
        {"+500", 500, 5, 0, 0, " +500"},
        {"+500", 500, 3, 0, 0, "500"},  // only the "+" gives way
        {"-500", -500, 4, 0, 0, "-500"},
        {"-500", -500, 3, 0, 0, "***"},  // never shown without its minus
        {"+12.34", 12.34, 6, 2, 0, "+12.34"},
        {"+12.34", 12.34, 5, 2, 0, "+12.3"},
        {"+12.34", 12.34, 2, 2, 0, "12"},  // decimals first, the sign last
        {"+1500", 1500, 4, 0, 0, " +2K"},  // the thousands form before the sign
        {"+150K", 150000, 6, 0, 0, " +150K"},
        {"+150K", 150000, 4, 0, 0, "150K"},
        {"150K", 150000, 3, 0, 0, "***"},
        {"+0", 0, 3, 0, 0, "  0"},  // zero is never signed
        {"-", 0, 3, 0, 0, "  0"},
        // Text after the number: unaligned.
        {"12 apples", 12, 6, 0, 0, "12"},
        {"0 x", 0, 6, 0, 1, "NIL"},
        {"12345 x", 12345, 7, 10, 0, "  12300"},  // the read-back of the rounded text clears it
        // Narrow and odd widths.
        {nullptr, 5, 0, 0, 0, ""},
        {nullptr, 0, 0, 2, 0, ""},
        {nullptr, 5, -3, 0, 0, ""},
        {nullptr, 5, 1, 0, 0, "5"},
        {nullptr, 12, 1, 0, 0, "*"},
        {nullptr, 0, 1, 2, 0, "0"},
        {nullptr, 1234, 1, 0, 0, "*"},
        // Values no field can show.
        {nullptr, nan, 5, 2, 0, "*****"},
        {nullptr, inf, 5, 0, 0, "*****"},
        {nullptr, -inf, 3, 12, 0, "***"},
        {nullptr, 1e308, 10, 8, 0, "**********"},
        {nullptr, -1e308, 10, 15, 0, "**********"},
    };
    for (const Case& c : cases) {
        num_style = {};
        if (c.typed) parsenum(c.typed, 20);
        EXPECT_EQ(format(c.value, c.width, c.d, c.z), c.expect)
            << (c.typed ? c.typed : "") << " " << c.value << " width " << c.width << " D " << c.d
            << " Z " << c.z;
        EXPECT_EQ(num_style.num_sign | num_style.num_k | num_style.num_trail, 0)
            << "flags left after " << c.value;
    }
}

TEST_F(Numbers, FlagsLastForOneFmtnum) {
    parsenum("+150K", 10);
    EXPECT_EQ(format(150000, 7, 0, 0), "  +150K");
    EXPECT_EQ(format(150000, 7, 0, 0), " 150000");
}

TEST_F(Numbers, TheLowNibblesDoNotMatter) {
    char out[8];
    fmtnum(1.5, out, 6, 0x2F, 0x0F);
    EXPECT_STREQ(out, "  1.50");
    fmtnum(0, out, 6, 0x07, 0x1C);
    EXPECT_STREQ(out, "   NIL");
}

TEST_F(Numbers, WideFieldsArePaddedWithoutLimit) {
    std::string s = format(5, 1000, 0, 0);
    EXPECT_EQ(s, std::string(999, ' ') + "5");
    s = format(1e308, 400, 8, 0);  // 309 digits and 8 decimals
    ASSERT_EQ(s.size(), 400u);
    EXPECT_EQ(s.find_first_not_of(' '), 400u - 318u);
    EXPECT_EQ(s.substr(s.size() - 9), ".00000000");
}

TEST_F(Numbers, ZeroTextsAreReadWithinTheirEightBytes) {
    // Class 2's shown text fills all 8 bytes; its printed text follows at once.
    std::memcpy(area.block() + BLK_ZERO_TEXT + 2 * ZERO_TEXT_SIZE, "ABCDEFGH0\0", 10);
    char text[ZERO_TEXT_MAX + 1];
    zerotext(2, false, text);
    EXPECT_STREQ(text, "ABCDEFGH");
    zerotext(2, true, text);
    EXPECT_STREQ(text, "0");
    zerotext(1, true, text);
    EXPECT_STREQ(text, "NIL");
    zerotext(7, false, text);
    EXPECT_STREQ(text, "0");
    EXPECT_EQ(format(0, 10, 0, 2), "  ABCDEFGH");
    EXPECT_EQ(format(0, 7, 0, 2), "*******");

    logon_block = nullptr;  // no block: zero shows as a number
    EXPECT_EQ(format(0, 4, 1, 3), " 0.0");
}

TEST_F(Numbers, ParsenumCases) {
    struct Case {
        const char* text;
        int length;
        double value;
        int sign, k, trail, valid;
    } cases[] = {
        {"150K", 10, 150000, 0, 1, 0, 1}, {"1.5k", 10, 1500, 0, 1, 0, 1},
        {"+2,500", 10, 2, 1, 0, 1, 0},    {"-", 5, 0, 1, 0, 0, 1},
        {".5", 5, 0.5, 0, 0, 0, 1},       {"-.5", 5, -0.5, 1, 0, 0, 1},
        {"x.5", 5, 0.5, 0, 0, 0, 0},  // the point before the first digit counts
        {"12 K", 10, 12, 0, 0, 1, 0},     {"-12.75", 10, -12.75, 1, 0, 0, 1},
        {"  42  ", 10, 42, 0, 0, 0, 1},   {"12 5", 10, 12, 0, 0, 1, 0},
        {"12 5", 3, 12, 0, 0, 0, 1},   // the 5 lies beyond the field
        {"12  x", 4, 12, 0, 0, 0, 0},  // not trailing text, but still not admissible
        {"3.2.1", 10, 3.2, 0, 0, 1, 0},   {"$1,500", 10, 1, 0, 0, 1, 0},
        {"1e5", 10, 1, 0, 0, 1, 0},       {"abc", 10, 0, 0, 0, 0, 0},
        {"K", 10, 0, 0, 0, 0, 1},  // no number for the K to belong to
        {"", 10, 0, 0, 0, 0, 1},          {"7", -4, 7, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // An exactly sized copy, so that a read past the NUL shows under ASan.
        size_t n = std::strlen(c.text) + 1;
        std::unique_ptr<char[]> text(new char[n]);
        std::memcpy(text.get(), c.text, n);
        num_style = {};
        double v = parsenum(text.get(), c.length);
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        EXPECT_FALSE(std::signbit(v) && v == 0) << c.text << " reads -0";
        EXPECT_EQ(num_style.num_sign, c.sign) << c.text;
        EXPECT_EQ(num_style.num_k, c.k) << c.text;
        EXPECT_EQ(num_style.num_trail, c.trail) << c.text;
        EXPECT_EQ(num_style.num_valid, c.valid) << c.text;
    }
}

TEST_F(Numbers, ParsenumOfEndlessDigitsStaysANumber) {
    std::string fraction = "1." + std::string(400, '9');
    EXPECT_NEAR(parsenum(fraction.c_str(), 500), 2.0, 1e-9);
    std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(parsenum(tiny.c_str(), 500), 0);
    std::string huge(400, '9');
    double v = parsenum(huge.c_str(), 500);
    EXPECT_FALSE(std::isnan(v));
    char out[6];
    fmtnum(v, out, 5, 0, 0);
    EXPECT_STREQ(out, "*****");
}

}  // namespace
