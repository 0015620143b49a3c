// The calculator: the evaluator over a table of expressions (precedence,
// associativity, unary minus, decimals, "K", skipped letters, every way an
// expression fails, the parse stack's depth), and the window: its first
// total, the totals it shows, Esc, and F3 putting the total into a field's
// text at the cursor, also through the field editor.
#include <string>

#include "forment/calculator.h"
#include "tests/unit/forment/forment_fixture.h"

namespace {

std::string nested(int depth) {
    return std::string(depth, '(') + "7" + std::string(depth, ')');
}

TEST(CalcEval, ExpressionsAndTheirValues) {
    struct Case {
        std::string text;
        double value;
        bool error;
    } cases[] = {
        {"((120+150)/2)x200", 27000, false},
        {"((120+150)/2)*200", 27000, false},
        {"2+3x4", 14, false},
        {"10-4-3", 3, false},
        {"12/4/3", 1, false},
        {"-(2+3)x2", -10, false},
        {"2x-3", -6, false},
        {"1.25+3.5", 4.75, false},
        {"1.5K", 1500, false},
        {"1.5k", 1500, false},
        {"12 apples + 3", 15, false},
        {"= 4 / 8", 0.5, false},
        {"2--3", 5, false},
        {"1,200 + 5", 1205, false},   // thousands commas as typed
        {nested(17), 7, false},
        // Every failure gives 0.
        {"--5", 0, true},
        {"+5", 0, true},
        {"5+", 0, true},
        {"3++4", 0, true},
        {"(5", 0, true},
        {"5)", 0, true},
        {".", 0, true},
        {"2 . 3", 0, true},
        {"10/0", 0, true},
        {"10/(5-5)", 0, true},
        {"2(3)", 0, true},
        {"", 0, true},
        {"apples", 0, true},
        {nested(18), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_DOUBLE_EQ(calc_eval(text.data()), c.value);
        EXPECT_EQ(calc.error != 0, c.error);
    }
}

TEST(CalcEval, UpperCasesTheTextAndScansItsTokens) {
    char text[] = "1.5k x (2)";
    EXPECT_DOUBLE_EQ(calc_eval(text), 3000);
    EXPECT_STREQ(text, "1.5K X (2)");

    calc.text = "ab 12.5.3K/";
    calc.pos = 0;
    const int expected[] = {CT_NUMBER, CT_NUMBER, CT_DIVIDE, CT_END, CT_END};
    const double values[] = {12.5, 300};   // a second point starts ".3K"
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calc_scan(), expected[i]);
        if (i < 2) {
            EXPECT_DOUBLE_EQ(calc.token_value, values[i]);
        }
    }
    // A number token holds at most 79 characters: a longer run is two
    // numbers side by side, which is no expression.
    std::string long_run(85, '1');
    EXPECT_DOUBLE_EQ(calc_eval(long_run.data()), 0);
    EXPECT_TRUE(calc.error);
}

class Calculator : public FormentTest {
  protected:
    // Run the calculator on `text` with the cursor at `pos`.
    int run(const char* text, int pos, const std::string& keys, int* cursor) {
        std::snprintf(lib.work_buf, WORK_BUF_SIZE, "%s", text);
        te.edit_pos = (int16_t)pos;
        kbd_feed_script(keys);
        int r = calculator(cursor);
        expect_all_keys_used();
        return r;
    }
    // The total's place on the screen while the calculator waits for a key.
    std::string total_after(const std::string& keys) {
        std::snprintf(lib.work_buf, WORK_BUF_SIZE, "%s", "");
        te.edit_pos = 0;
        kbd_feed_script(keys);
        int cursor = 0;
        until_keys_out([&] { calculator(&cursor); });
        screen.win_depth = -1;
        return cells(10, 25, 10);
    }
};

TEST_F(Calculator, TheWindowAndTheTotalsItShows) {
    area.zero_text(0, "0", "0");
    EXPECT_EQ(total_after(""), "         0");
    EXPECT_EQ(cells(7, 33, 14), "ZEV CALCULATOR");
    EXPECT_EQ(cells(9, 15, 50), std::string(50, '_'));
    EXPECT_EQ(cells(10, 15, 7), "TOTAL =");
    EXPECT_EQ(cells(17, 15, 51), "RETURN to TOTAL,  ESC return,  F3 return with value");

    struct Case {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"\"((120+150)/2)x200\" Enter", "     27000"},
        {"\"1.25+3.5\" Enter", "      4.75"},
        {"\"1.5K\" Enter", "    1500.0"},   // no thousands form in the total
        {"\"2+\" Enter", "         0"},
        {"\"2\" Tab", "         2"},        // any key that ends the editor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(total_after(c.keys), c.shown);
    }
    // Zero class 0 without a zero text: a failed expression shows nothing.
    area.zero_text(0, "", "");
    EXPECT_EQ(total_after("\"10/0\" Enter"), "__________");
}

TEST_F(Calculator, F3InsertsTheTotalAtTheCursorAndEscChangesNothing) {
    area.zero_text(0, "", "");
    struct Case {
        const char* text;
        int pos;
        const char* keys;
        int result;
        const char* after;
        int cursor;
    } cases[] = {
        {"Area 1200", 5, "\"2+3\" F3", 1, "Area 51200", 6},
        {"Area 1200", 0, "\"2+3\" F3", 1, "5", 1},
        {"Area 1200", 9, "\"(1+1)x250\" Enter F3", 1, "Area 1200500", 12},
        {"Area 1200", 0, "\"5+\" F3", 1, "", 0},   // no value: the empty zero text
        {"Area 1200", 5, "\"2+3\" Esc", 0, "Area 1200", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " at " + std::to_string(c.pos));
        int cursor = -1;
        EXPECT_EQ(run(c.text, c.pos, c.keys, &cursor), c.result);
        EXPECT_STREQ(lib.work_buf, c.after);
        EXPECT_EQ(te.edit_pos, c.cursor);
        if (c.result) {
            EXPECT_EQ(cursor, c.cursor);
        }
        EXPECT_EQ(screen.win_depth, -1);   // the screen under the window is back
    }
}

TEST_F(Calculator, TheInsertionNeverRunsPastTheEditString) {
    std::string text(WORK_BUF_SIZE - 3, 'a');
    int cursor = 0;
    EXPECT_EQ(run(text.c_str(), 500, "\"123456\" F3", &cursor), 1);
    std::string after = lib.work_buf;
    EXPECT_EQ(after.size(), (size_t)WORK_BUF_SIZE - 1);
    EXPECT_EQ(after.substr(500, 6), "123456");
    EXPECT_EQ(cursor, 506);
}

TEST_F(Calculator, InAFieldTheTotalLandsAtTheCursorAndTypingGoesOnBehindIt) {
    constexpr int A_FILE_NO = 0, A_CHECK_ONE = 3;
    const std::string to_cursor = "Home Right Right Right Right Right ";
    EXPECT_EQ(edit(PAGE_A1, "\"Lot 12\" " + to_cursor + "Alt-= \"2x-3\" F3 \"/\" F1", A_FILE_NO),
              KEY_F1);
    EXPECT_EQ(value(PAGE_A1, A_FILE_NO), "Lot 1-6/2");
    EXPECT_EQ(cells(4, 17, 9), "Lot 1-6/2");

    set_value(PAGE_A1, A_FILE_NO, "Lot 12");
    EXPECT_EQ(edit(PAGE_A1, "Alt-= \"9x9\" Esc F1", A_FILE_NO), KEY_F1);
    EXPECT_EQ(value(PAGE_A1, A_FILE_NO), "Lot 12");

    // A check box has no text to put a total into.
    long before = beeps();
    EXPECT_EQ(edit(PAGE_A1, "Alt-= F1", A_CHECK_ONE), KEY_F1);
    EXPECT_EQ(beeps(), before + 1);
}

}  // namespace
