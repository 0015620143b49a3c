// The market grid computing in a whole FORMENT run under kwell: the
// property address typed on A-1 reaches the grid's subject column, the
// subject's price its summary box; a comparable's price and two
// adjustments give its totals on screen; "==" fills comparable 2 from the
// subject; and the saved report holds every computed value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/harness.h"

namespace {

const char* const REPORT = "C:\\DATA\\GRID.704";

// The report's values in file order: after the 128-byte header and the
// Ctrl-Z, one NUL-terminated text per field.
std::vector<std::string> report_values(const std::string& bytes) {
    std::vector<std::string> v;
    std::string cur;
    for (size_t i = 129; i < bytes.size(); i++) {
        if (bytes[i] == 0) {
            v.push_back(cur);
            cur.clear();
        } else {
            cur += bytes[i];
        }
    }
    return v;
}

// The first grid's values follow A-1 (27 fields), B-1 (42), B-2 (13), C-1
// (10) and C-2 (13).
constexpr size_t GRID1 = 27 + 42 + 13 + 10 + 13;

TEST(MarketGrid, WhatIsTypedIsComputedShownAndSaved) {
    Install inst;
    const std::string keys =
        // on to the property address (field 9), typed; to the menu.
        "Enter Enter Enter Enter Enter \"12 Elm St\" Enter F1 "
        // D: the subject's sales price.
        "\"D\" Enter Enter \"150000\" Enter F1 "
        // E: comparable 1's price and two adjustments.
        "\"E\" Enter Enter Enter \"100000\" Enter Enter \"-5000\" Enter Enter \"+3000\" Enter F1 "
        // F: comparable 2 from the subject.
        "\"F\" \"==\" Enter "
        "F3 \"Y\"";
    RunResult r = inst.run({"FORMENT", "GRID.704"}, keys);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // Comparable 1's totals on screen: net, gross and net percentages,
    // adjusted price.
    bool totals_shown = false;
    for (const Screen& s : r.screens)
        if (s.row(21).find("  -2000") != std::string::npos && s.row(22).find(" 8.0% -2.0% $  98000") != std::string::npos)
            totals_shown = true;
    EXPECT_TRUE(totals_shown);
    // Comparable 2 shows the subject's address once "==" is typed.
    bool copied_shown = false;
    for (const Screen& s : r.screens) {
        const std::string& row = s.row(2);
        size_t first = row.find("12 Elm St");
        if (first != std::string::npos && row.find("12 Elm St", first + 1) != std::string::npos)
            copied_shown = true;
    }
    EXPECT_TRUE(copied_shown);

    std::vector<std::string> v = report_values(inst.read(REPORT));
    ASSERT_GT(v.size(), GRID1 + 138);
    auto grid = [&](int i) { return v[GRID1 + i]; };
    EXPECT_EQ(grid(0), "12 Elm St");          // carried from A-1
    EXPECT_EQ(grid(2), "      150000");
    EXPECT_EQ(grid(125), "   150000");        // the subject's price in the summary
    EXPECT_EQ(grid(23), "  100000");
    EXPECT_EQ(grid(25), " -5000");
    EXPECT_EQ(grid(27), "  3000");
    EXPECT_EQ(grid(126), "  -2000");          // net
    EXPECT_EQ(grid(127), " 8.0");             // gross %
    EXPECT_EQ(grid(128), "-2.0");             // net %
    EXPECT_EQ(grid(129), "  98000");          // adjusted price
    EXPECT_EQ(grid(55), "12 Elm St");         // comparable 2 from the subject
    EXPECT_EQ(grid(58), "  150000");
    EXPECT_EQ(grid(133), " 150000");          // its adjusted price
}

}  // namespace
