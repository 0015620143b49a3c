// The calculator of the field editor (Alt-=): a window over the form with
// one input line, the running total under it, and F3 to put the total into
// the field's text at the cursor.  Its evaluator is a table-driven
// shift-reduce parser over a small token scanner; a text that does not
// parse, a division by zero and a nesting too deep for the parse stack all
// give 0.
#pragma once

// Token codes of calc_scan.
enum CalcToken {
    CT_PLUS = 0,
    CT_MINUS = 1,
    CT_TIMES = 2,   // "*" or "X"
    CT_DIVIDE = 3,
    CT_OPEN = 6,
    CT_CLOSE = 7,
    CT_NUMBER = 8,  // its value is the current token value
    CT_END = 11,
    CT_BAD = 12,    // a point standing alone
};

constexpr int CALC_STACK = 20;    // entries of the parse stack
constexpr int CALC_TOKEN = 80;    // buffer of a number token: 79 characters
constexpr int CALC_INPUT = 50;    // characters of the input line

// The evaluator's state: one evaluation at a time.
struct CalcState {
    const char* text;    // being scanned
    int pos;             // scan position in it
    int token;           // current token code
    double token_value;  // value of the current number token
    int error;           // set by a parse error, a division by 0, a full stack
};
extern CalcState calc;

// Read the next token of calc.text from calc.pos; returns its code.
int calc_scan();
// The value of an expression, 0 on any error.  The text is upper-cased in
// place first (so "x" multiplies and "k" is read as "K").
double calc_eval(char* text);

// The calculator window, on the field text in lib.work_buf with its cursor
// at te.edit_pos.  Esc: 0, the text and the cursor as they were.  F3: 1,
// the total inserted at the cursor (the whole text when the cursor is at
// 0), *cursor_out just behind it.
int calculator(int* cursor_out);
// Alt-= in the field editor: the calculator on the field being edited; with
// F3 the field's value becomes the new text and the text editor starts
// behind the total next time.  Returns the field to continue at.
int calculator_key(int index);
