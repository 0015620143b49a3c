// The calculator: its window and key loop over the text editor's plain
// mode, and the expression evaluator, a shift-reduce parser driven by an
// action table and a goto table over a 20-entry parse stack.
//
// Grammar (binary operators left-associative, "*" and "/" binding tighter
// than "+" and "-", a unary minus before a number or a parenthesis):
//   E -> E + T | E - T | T          T -> T * F | T / F | F
//   F -> P        P -> - U | U      U -> A        A -> ( E ) | number
#include "forment/calculator.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "forment/field_editor.h"
#include "forment/field_parts.h"
#include "forment/navigation.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/numbers.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"

CalcState calc = {"", 0, CT_END, 0, 0};

namespace {

// --- the parser's tables -----------------------------------------------------

constexpr int STATES = 28;   // states 0-27 (not all of them are reached)
constexpr int TOKENS = 13;   // token codes 0-12

enum ActKind : uint8_t { ACT_ERROR, ACT_SHIFT, ACT_REDUCE, ACT_ACCEPT };
struct Action {
    ActKind kind = ACT_ERROR;
    uint8_t arg = 0;   // the state shifted to, or the rule reduced by
};
constexpr Action shift(int state) { return {ACT_SHIFT, (uint8_t)state}; }
constexpr Action reduce(int rule) { return {ACT_REDUCE, (uint8_t)rule}; }

// Nonterminals, as the goto table is indexed.
enum Symbol { SYM_E, SYM_T, SYM_F, SYM_P, SYM_U, SYM_A, SYMBOLS };

// Productions by rule number: what they produce and how many entries they
// pop.  Rule numbers not in the grammar produce nothing.
struct Production {
    int8_t lhs;
    uint8_t length;
};
constexpr Production RULES[16] = {
    {-1, 0},    {SYM_E, 3}, {SYM_E, 3}, {SYM_E, 1}, {SYM_T, 3}, {SYM_T, 3},
    {SYM_T, 1}, {-1, 0},    {SYM_F, 1}, {SYM_P, 2}, {SYM_P, 1}, {-1, 0},
    {SYM_U, 1}, {-1, 0},    {SYM_A, 3}, {SYM_A, 1},
};

using ActionTable = std::array<std::array<Action, TOKENS>, STATES>;

constexpr ActionTable make_actions() {
    ActionTable t{};
    auto otherwise = [&t](int state, Action a) {
        for (Action& x : t[state]) x = a;
    };
    // Where an operand is expected: at the start, after "(" and after
    // every binary operator.
    for (int s : {0, 9, 12, 13, 14, 15}) {
        t[s][CT_NUMBER] = shift(10);
        t[s][CT_MINUS] = shift(5);
        t[s][CT_OPEN] = shift(9);
    }
    // After a unary minus: no second minus.
    t[5][CT_NUMBER] = shift(10);
    t[5][CT_OPEN] = shift(9);
    // An expression at the outer level, and inside parentheses.
    t[1][CT_END] = {ACT_ACCEPT, 0};
    for (int s : {1, 19}) {
        t[s][CT_PLUS] = shift(12);
        t[s][CT_MINUS] = shift(13);
    }
    t[19][CT_CLOSE] = shift(27);
    // A term: "*" and "/" go on with it, anything else completes it.
    const int completes[][2] = {{2, 3}, {21, 1}, {22, 2}};
    for (const auto& [state, rule] : completes) {
        otherwise(state, reduce(rule));
        t[state][CT_TIMES] = shift(14);
        t[state][CT_DIVIDE] = shift(15);
    }
    // States that always reduce.
    const int reduces[][2] = {{3, 6}, {23, 4}, {24, 5}, {4, 8},  {6, 10},
                              {17, 9}, {8, 12}, {10, 15}, {27, 14}};
    for (const auto& [state, rule] : reduces) otherwise(state, reduce(rule));
    return t;
}
constexpr ActionTable ACTIONS = make_actions();

using GotoTable = std::array<std::array<int8_t, STATES>, SYMBOLS>;

constexpr GotoTable make_gotos() {
    GotoTable g{};
    for (auto& row : g)
        for (int8_t& s : row) s = -1;
    g[SYM_E][0] = 1;
    g[SYM_E][9] = 19;
    g[SYM_T][0] = g[SYM_T][9] = 2;
    g[SYM_T][12] = 21;
    g[SYM_T][13] = 22;
    for (int s : {0, 9, 12, 13}) g[SYM_F][s] = 3;
    g[SYM_F][14] = 23;
    g[SYM_F][15] = 24;
    for (int s : {0, 9, 12, 13, 14, 15}) g[SYM_P][s] = 4;
    g[SYM_U][5] = 17;
    for (int s : {0, 9, 12, 13, 14, 15}) g[SYM_U][s] = 6;
    for (int s : {0, 5, 9, 12, 13, 14, 15}) g[SYM_A][s] = 8;
    return g;
}
constexpr GotoTable GOTOS = make_gotos();

// --- the parse stack ------------------------------------------------------------

struct Entry {
    uint8_t state;
    double value;
};

struct ParseStack {
    Entry e[CALC_STACK];
    int top = -1;

    void push(int state, double value) {
        if (top + 1 >= CALC_STACK) {
            calc.error = 1;
            return;
        }
        e[++top] = {(uint8_t)state, value};
    }
};

// The value of a production from its popped entries v[0..length-1].
double produce(int rule, const Entry* v) {
    switch (rule) {
        case 1: return v[0].value + v[2].value;
        case 2: return v[0].value - v[2].value;
        case 4: return v[0].value * v[2].value;
        case 5:
            if (v[2].value == 0) {
                calc.error = 1;
                return 0;
            }
            return v[0].value / v[2].value;
        case 9: return -v[1].value;
        case 14: return v[1].value;
        default: return v[0].value;
    }
}

void reduce_by(ParseStack* st, int rule) {
    const Production& p = RULES[rule];
    if (p.lhs < 0 || st->top + 1 <= p.length) {
        calc.error = 1;
        return;
    }
    const Entry* popped = &st->e[st->top - p.length + 1];
    double value = produce(rule, popped);
    st->top -= p.length;
    int next = GOTOS[p.lhs][st->e[st->top].state];
    if (next < 0) {
        calc.error = 1;
        return;
    }
    st->push(next, value);
}

// --- the window -------------------------------------------------------------------

constexpr rect SAVED_AREA = {6, 13, 19, 67};
constexpr int WIN_LEFT = 13, WIN_TOP = 6, WIN_RIGHT = 66, WIN_BOTTOM = 18, WIN_COLOUR = 11;
constexpr int INPUT_ROW = 9, INPUT_COL = 15;
constexpr int TOTAL_ROW = 10, TOTAL_COL = 25, TOTAL_WIDTH = 10, TOTAL_COLOUR = 8;
constexpr int MAX_DECIMALS = 8;   // the plain decimal codes of a number-format byte

struct WindowText {
    uint8_t row, col;
    const char* text;
};
constexpr WindowText HELP_TEXTS[] = {
    {10, 15, "TOTAL ="},
    {12, 15, "+ : Add"},
    {13, 15, "- : Subtract"},
    {14, 15, "x : Multiply"},
    {15, 15, "/ : Divide"},
    {12, 33, "(): Order of Calculation"},
    {14, 33, "Example: ((120+150)/2)x200"},
    {17, 15, "RETURN to TOTAL,  ESC return,  F3 return with value"},
};

void draw_window() {
    drawwin(WIN_LEFT, WIN_TOP, WIN_RIGHT, WIN_BOTTOM, "ZEV CALCULATOR", WIN_COLOUR);
    setrc(INPUT_ROW, INPUT_COL);
    underline(CALC_INPUT);
    for (const WindowText& t : HELP_TEXTS) putstr(t.row, t.col, t.text, 1);
}

// The most digits that directly follow a point anywhere in the text: the
// decimals the total is shown with.
int longest_fraction(const char* text) {
    int most = 0;
    for (const char* p = std::strchr(text, '.'); p; p = std::strchr(p + 1, '.')) {
        int n = 0;
        while (isnum(p[1 + n])) n++;
        if (n > most) most = n;
    }
    return most;
}

// The total of the expression on the input line, formatted with the
// decimals of its longest fraction, shown at its place.  More than eight
// decimals would leave the number format's plain decimal codes: the total
// is then shown with eight.
void show_total(char* out) {
    int decimals = longest_fraction(lib.work_buf);
    if (decimals > MAX_DECIMALS) decimals = MAX_DECIMALS;
    double v = calc_eval(lib.work_buf);
    // The tokens' reading set the style flags; the total has a style of
    // its own (no thousands form, no sign, aligned).
    num_style.num_trail = num_style.num_sign = num_style.num_k = 0;
    fmtnum(v, out, TOTAL_WIDTH, (uint8_t)(decimals << 4), 0);
    putstr(TOTAL_ROW, TOTAL_COL, "__________", TOTAL_COLOUR);
    putstr(TOTAL_ROW, TOTAL_COL, out, TOTAL_COLOUR);
}

// Copy at most `room` characters of `text` to `out`; returns how many.
size_t put_part(char* out, size_t room, const char* text, size_t n) {
    if (n > room) n = room;
    std::memcpy(out, text, n);
    return n;
}

}  // namespace

int calc_scan() {
    static const char TOKEN_CHARS[] = "0123456789.+-*X/()";
    const char* t = calc.text;
    while (t[calc.pos] && !std::strchr(TOKEN_CHARS, t[calc.pos])) calc.pos++;
    char c = t[calc.pos];
    if (!c) return CT_END;
    if (isnum(c) || c == '.') {
        // The longest run of digits, commas and one point, and a "K" after
        // it, up to the token buffer's 79 characters.
        char token[CALC_TOKEN];
        int n = 0;
        bool point = false;
        while (n < CALC_TOKEN - 1) {
            char d = t[calc.pos];
            if (d == '.') {
                if (point) break;
                point = true;
            } else if (!isnum(d) && d != ',') {
                break;
            }
            token[n++] = d;
            calc.pos++;
        }
        if (n < CALC_TOKEN - 1 && t[calc.pos] == 'K') {
            token[n++] = 'K';
            calc.pos++;
        }
        token[n] = 0;
        if (n == 1 && token[0] == '.') return CT_BAD;
        // Commas group the thousands as the appraiser types them ("1,200");
        // the number reader stops at a comma, so they are taken out first.
        char digits[CALC_TOKEN];
        int m = 0;
        for (int i = 0; i < n; i++)
            if (token[i] != ',') digits[m++] = token[i];
        digits[m] = 0;
        calc.token_value = parsenum(digits, m);
        return CT_NUMBER;
    }
    calc.pos++;
    switch (c) {
        case '(': return CT_OPEN;
        case ')': return CT_CLOSE;
        case '+': return CT_PLUS;
        case '-': return CT_MINUS;
        case '/': return CT_DIVIDE;
        default: return CT_TIMES;   // "*" or "X"
    }
}

double calc_eval(char* text) {
    calc.error = 0;
    for (char* p = text; *p; p++) *p = (char)upcase((unsigned char)*p);
    calc.text = text;
    calc.pos = 0;
    ParseStack st;
    st.push(0, 0);
    calc.token = calc_scan();
    while (!calc.error) {
        const Action a = ACTIONS[st.e[st.top].state][calc.token];
        switch (a.kind) {
            case ACT_SHIFT:
                st.push(a.arg, calc.token == CT_NUMBER ? calc.token_value : 0);
                calc.token = calc_scan();
                break;
            case ACT_REDUCE:
                reduce_by(&st, a.arg);
                break;
            case ACT_ACCEPT:
                return st.e[st.top].value;
            case ACT_ERROR:
                calc.error = 1;
                break;
        }
    }
    return 0;
}

int calculator(int* cursor_out) {
    savewin(SAVED_AREA);
    const int16_t field_pos = te.edit_pos;
    // The field's text waits here while the input line uses the edit string.
    char field_text[WORK_BUF_SIZE];
    std::memcpy(field_text, lib.work_buf, WORK_BUF_SIZE);
    field_text[WORK_BUF_SIZE - 1] = 0;
    lib.work_buf[0] = 0;

    draw_window();
    SCREEN_CONVERT(one_row_area(INPUT_ROW, INPUT_COL, CALC_INPUT));
    INIT_TEXT("");

    char total[TOTAL_WIDTH + 1];
    int last = 0;
    for (;;) {
        show_total(total);
        if (last == KEY_ESC || last == KEY_F3) break;
        edit_text(te.edit_pos, 1);
        last = getkey();
    }

    restwin(SAVED_AREA);
    std::memcpy(lib.work_buf, field_text, WORK_BUF_SIZE);
    te.edit_pos = field_pos;
    if (last == KEY_ESC) return 0;

    // F3: the total goes in at the cursor; the text behind it follows, as
    // much of it as the edit string holds.
    const char* value = skipwhite(total);
    size_t len = std::strlen(field_text);
    size_t at = field_pos > 0 ? (size_t)field_pos : 0;
    if (at > len) at = len;
    char* out = lib.work_buf;
    const size_t room = WORK_BUF_SIZE - 1;
    size_t n = 0;
    if (at > 0) {
        n += put_part(out + n, room - n, field_text, at);
        n += put_part(out + n, room - n, value, std::strlen(value));
        size_t cursor = n;
        n += put_part(out + n, room - n, field_text + at, len - at);
        out[n] = 0;
        te.edit_pos = (int16_t)cursor;
    } else {
        n = put_part(out, room, value, std::strlen(value));
        out[n] = 0;
        te.edit_pos = (int16_t)n;
    }
    *cursor_out = te.edit_pos;
    return 1;
}

int calculator_key(int index) {
    field_def* fields = page_table[nav.cur_page].fields;
    field_def& f = fields[index];
    // The calculator works on a field's text: a check box has none.
    if (field_parts::is_check_type(field_parts::type_of(f))) {
        beep();
        return index;
    }
    int cursor = 0;
    if (calculator(&cursor)) {
        field_parts::store(f, lib.work_buf);
        draw_field(fields, page_table[nav.cur_page].geoms, index);
        int len = (int)std::strlen(field_parts::value_of(f));
        ed.cursor_hint = (int16_t)(cursor < len ? cursor : len);
    }
    return index;
}
