// Print formats: thousands separators, the zero texts, signs, check marks,
// centring and justifying, and the formats tied to places of the form (the
// sign boxes, a joined pair of fields, the net adjustment percentage).
#include "form/page_index.h"
#include "formprt/page_map.h"
#include "formprt/print_format.h"
#include "tests/unit/formprt/formprt_fixture.h"

namespace {

constexpr int TEST_PAGE = 20;
// The test map's entries and the fields they print.
enum { MONEY, ADJUSTMENT, CITY, STATE, TEXT9, PRICE, SIGN1, SIGN2 };

MapEntry entry(int row, int scol, int ecol, int format, int page, int field) {
    return MapEntry{(uint8_t)row, (uint8_t)scol, (uint8_t)ecol, (uint8_t)format,
                    (uint8_t)page, (uint8_t)field, nullptr, 0};
}

class PrintFormat : public FormprtTest {
  protected:
    MapEntry map[9] = {
        entry(1, 1, 14, 12, PAGE_M1, 7),                              // 2 decimals, class 0
        entry(2, 1, 8, 12, PAGE_D1, grid_first_field(2) + 5),         // class 1, no decimals
        entry(3, 1, 30, 54, PAGE_A1, 9),
        entry(3, 1, 1, 55, PAGE_A1, 11),
        entry(4, 1, 9, 10, PAGE_A1, 7),
        entry(5, 1, 11, 12, PAGE_D1, grid_first_field(2) + 3),        // no decimals
        entry(71, 39, 46, 51, PAGE_D1, 126),
        entry(32, 61, 68, 57, PAGE_I1, 130),
        entry(0, 0, 0, MAP_END, 0, 0),
    };
    void SetUp() override {
        FormprtTest::SetUp();
        write_config();
        loadpaper();
        loadpt(1);
        pcd.def.check_char = 251;
        install_maps();
        print_maps.page[TEST_PAGE] = map;
    }
    static std::string fmt(const std::string& text, int code, int e) {
        return print_format(text, code, TEST_PAGE, e);
    }
};

TEST_F(PrintFormat, NumbersAndTheirZeroTexts) {
    struct Case {
        const char* text;
        int code, entry;
        const char* want;
    } cases[] = {
        {"1234567.50", 12, MONEY, "  1,234,567.50"},
        {"   -1500", 12, MONEY, "        -1,500"},
        {"+1500", 12, MONEY, "        +1,500"},
        {"1500K", 12, MONEY, "        1,500K"},
        {"999", 12, MONEY, "           999"},
        {"12,5", 12, MONEY, "          12,5"},      // no number: as it is
        {"Superior", 12, MONEY, "      Superior"},
        {"1234567.50", 19, MONEY, "1,234,567.50"},
        // Too wide with its separators: written again to fit the width.
        {"1234567.50", 12, PRICE, "  1,234,568"},
        {"123456789012", 12, ADJUSTMENT, "123456789012"},
        // The printed zero of class 1 is "0": written with the field's decimals.
        {"0", 12, ADJUSTMENT, "       0"},
    };
    for (const Case& c : cases) EXPECT_EQ(fmt(c.text, c.code, c.entry), c.want) << c.text << " " << c.code;

    // A class whose printed zero text is "0", two decimals: 0.00 stays.
    area.zero_text(0, "", "0");
    EXPECT_EQ(fmt("      0.00", 12, MONEY), "          0.00");
    // Format 13 gives the printed zero text for the shown one.
    area.zero_text(0, "", "-0-");
    EXPECT_EQ(fmt("", 13, MONEY), "           -0-");
    EXPECT_EQ(fmt("-0-", 12, MONEY), "           -0-");
    area.zero_text(0, "0", "NIL");
    EXPECT_EQ(fmt("    0.00", 13, MONEY), "           NIL");
    EXPECT_EQ(fmt("    0.01", 13, MONEY), "    0.01");
    area.zero_text(2, "none", "N/A");  // case does not matter
    page_table[PAGE_M1].fields[7].ftype = NUMBER | 0x20;
    EXPECT_EQ(fmt("NONE", 13, MONEY), "           N/A");
    page_table[PAGE_M1].fields[7].ftype = NUMBER;
}

TEST_F(PrintFormat, SignsMarksAndPlacing) {
    struct Case {
        const char* text;
        int code, entry;
        const char* want;
    } cases[] = {
        {"X", 11, TEXT9, "\xFB"},
        {"x", 11, TEXT9, "x"},
        {"X ", 11, TEXT9, "X "},
        {"abc  ", 10, TEXT9, "   abc"},
        {"  abc", 10, TEXT9, "    abc"},
        {"abcdefghijk", 10, TEXT9, "abcdefghijk"},
        {"a", 18, TEXT9, "  Area"},
        {"attic", 18, TEXT9, "  attic"},
        {"   12.5", 14, TEXT9, "  12.5%"},
        {"12.5  ", 14, TEXT9, "12.5% "},
        {"12.5", 14, TEXT9, "12.5%"},
        {"big", 14, TEXT9, "big"},
        {"   100", 15, TEXT9, "  $100"},
        {"100", 15, TEXT9, "$100"},
        {"Yes", 15, TEXT9, "Yes"},
        {"   left ", 16, TEXT9, "left "},
        {"  right ", 17, TEXT9, "    right"},
        {"anything", 25, TEXT9, ""},
        {"anything", 55, TEXT9, ""},
        {"anything", 0, TEXT9, "anything"},
    };
    for (const Case& c : cases) EXPECT_EQ(fmt(c.text, c.code, c.entry), c.want) << c.text << " " << c.code;
    area.block()[BLK_UPCASE_ENTRY] = 1;
    EXPECT_EQ(fmt("A", 18, TEXT9), "  AREA");
    // A text of 103 characters has no room for the percent sign.
    std::string full(102, '1');
    EXPECT_EQ(fmt(full, 14, TEXT9), full + "%");
    EXPECT_EQ(fmt(full + "1", 14, TEXT9), full + "1");
}

TEST_F(PrintFormat, CityAndState) {
    std::strcpy(page_table[PAGE_A1].fields[11].fval, "ST");
    EXPECT_EQ(fmt("City", 54, CITY), "City, ST");
    EXPECT_EQ(fmt("Maple Hollow   ", 54, CITY), "Maple Hollow, ST");
}

TEST_F(PrintFormat, TheSignBoxesOfTheNetAdjustments) {
    pcd.def.check_char = 'X';
    struct Case {
        const char* text;
        int entry, row;
        int mark_col;          // where the check mark goes, 0 for none
        const char* amount;    // the amount's columns afterwards
    } cases[] = {
        // Comparable 1 on page 1: the minus box, and the amount's sign gone.
        {"  -2,500", SIGN1, 71, 31, "   2,500"},
        {"   2,500", SIGN1, 71, 26, "   2,500"},
        {"       0", SIGN1, 71, 0, "       0"},
        // Comparable 2 on page 2.
        {" -12,000", SIGN2, 32, 54, "  12,000"},
        {"  12,000", SIGN2, 32, 50, "  12,000"},
    };
    for (const Case& c : cases) {
        std::memset(pb.cell, ' ', sizeof pb.cell);
        const MapEntry& e = map[c.entry];
        std::memcpy(&pb.cell[c.row][e.scol], c.text, std::strlen(c.text));
        EXPECT_EQ(fmt(c.text, e.format, c.entry), "") << c.text;
        std::string want(PAGE_COLS, ' ');
        if (c.mark_col) want[(size_t)c.mark_col] = 'X';
        want.replace(e.scol, std::strlen(c.amount), c.amount);
        EXPECT_EQ(std::string(pb.cell[c.row], PAGE_COLS), want) << c.text;
    }
}

TEST_F(PrintFormat, TheNetAdjustmentPercentage) {
    char* option = page_table[PAGE_Q1].fields[5].fval;
    for (const char* yes : {"y", "Y"}) {
        std::strcpy(option, yes);
        EXPECT_EQ(fmt("        3.8", 59, TEXT9), "Net:  3.8%");
        EXPECT_EQ(fmt("       -6.3", 59, TEXT9), "Net:  -6.3%");
    }
    for (const char* no : {"n", "", "X"}) {
        std::strcpy(option, no);
        EXPECT_EQ(fmt("        3.8", 59, TEXT9), "") << no;
    }
}

}  // namespace
