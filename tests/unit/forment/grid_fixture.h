// What the market grid tests share: the grid tables by number (1: pages
// D-G, 2: pages I-K; 0 stands for the options page Q-1), the positions of a
// comparable column, and values given to fields before a test types.
#pragma once
#include <string>
#include <vector>

#include "forment/grid_calc.h"
#include "tests/unit/forment/forment_fixture.h"

// Comparable columns 2-4 of a grid; index of position p in a column.
inline int at(int column, int p) { return grid_first_field(column) + p; }
constexpr int C1 = GRID_SUBJECT + 1, C2 = GRID_SUBJECT + 2, C3 = GRID_SUBJECT + 3;
// Positions in a comparable column.
constexpr int P_ADDRESS = 0, P_DATE_ADJ = 5, P_LOC_DESC = 6, P_LOC_ADJ = 7, P_SITE_ADJ = 9,
              P_AGE_ADJ = 11, P_COND_DESC = 12;

inline field_def& table_field(int table, int index) {
    return table == 0 ? page_table[PAGE_Q1].fields[index] : grid_fields(table)[index];
}

struct FieldValue {
    int table;   // 1, 2: a grid; 0: the options page
    int index;
    const char* value;
};

// Give fields their values before a test types.
inline void give(const std::vector<FieldValue>& values) {
    for (const FieldValue& v : values) {
        field_def& f = table_field(v.table, v.index);
        std::snprintf(f.fval, (size_t)f.flen + 1, "%s", v.value);
    }
}
inline std::string get(int table, int index) { return table_field(table, index).fval; }
inline std::string summary(int table, int column, SummaryField which) {
    return get(table, grid_summary_field(column, which));
}

// The form-entry fixture with two abbreviations in the block.
class GridTest : public FormentTest {
  protected:
    void SetUp() override {
        FormentTest::SetUp();
        area.text(BLK_ABBREV, "GGood", ABBREV_SIZE);
        area.text(BLK_ABBREV + ABBREV_SIZE, "SSuperior", ABBREV_SIZE);
    }
};
