// Drawing the desk.  Each report is one row; the row under the cursor shows
// its name in the colour of the current item of the form's lists, so that
// moving the cursor changes two names on the screen and nothing else.
#include "picker/screen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "picker/list.h"
#include "picker/order.h"
#include "picker/picker.h"

namespace {

constexpr rect FRAME = {2, 0, 22, 79};
constexpr divider HEAD_LINE = {4, 0, 1, 79};
constexpr int ROW_HEAD = 3, ROW_STATUS = 22, ROW_KEYS = 24;

// Columns of a row: the mark of a report that cannot be read, then the
// name, the file number, the borrower, the property address, the date.
constexpr int COL_MARK = 1;
// The widths leave one blank column between fields: the name takes columns 2 to 13 and the file
// number starts at 15, and the date ends at 77, inside the frame's edge at 79. Values are cut to
// these widths only on the screen. The find text is matched against the whole stored value, so a
// row may match on text that is not visible.
constexpr int COL_NAME = 2, W_NAME = 12;
constexpr int COL_NUMBER = 15, W_NUMBER = 13;
constexpr int COL_BORROWER = 29, W_BORROWER = 21;
constexpr int COL_ADDRESS = 51, W_ADDRESS = 16;
constexpr int COL_DATE = 68, W_DATE = 10;
constexpr int COL_FIND = 30;

// Colours: those the form gives titles, labels, frames, values, the current
// item, messages and the background.
constexpr int C_TITLE = 0, C_LABEL = 1, C_FRAME = 3, C_CURRENT = 5, C_VALUE = 7, C_DIM = 8,
              C_NOTE = 9, C_MARK = 10, C_BACK = 11;

struct KeyHint {
    const char* key;
    const char* word;
};
// With the spacing of put_keys these hints fill the row exactly: "Exit" ends in column 78, the
// last one that is blanked first. A longer word or another key needs room taken from the rest.
const KeyHint LIST_KEYS[] = {{"Enter", "Open"}, {"N", "New"},  {"P", "Print"},
                             {"C", "Copy"},     {"D", "Archive"}, {"S", "Sort"},
                             {"F", "Find"},     {"F1", "Help"},   {"F3", "Exit"}};
const KeyHint FIND_KEYS[] = {{"Type", "to find"},
                             {"Backspace", "Erase"},
                             {"Enter", "Done"},
                             {"Esc", "Show all"}};

// Callers of blank take their blanks from here, so a count above 80 would ask for more than the
// string holds.
const char BLANKS80[] =
    "                                                                                ";

void blank(int row, int col, int n, int colour) {
    putstrn(row, col, BLANKS80, colour, n);
}

// One blank separates a key from its word and two separate the pairs: "Enter" stands at 0, "Open"
// at 6 and "N" at 6 + 4 + 2 = 12.
template <size_t N>
void put_keys(const KeyHint (&keys)[N]) {
    blank(ROW_KEYS, 0, 79, C_BACK);
    int col = 0;
    for (const KeyHint& k : keys) {
        putstr(ROW_KEYS, col, k.key, C_LABEL);
        col += (int)std::strlen(k.key) + 1;
        putstr(ROW_KEYS, col, k.word, C_BACK);
        col += (int)std::strlen(k.word) + 2;
    }
}

void put_heads() {
    putstr(ROW_HEAD, COL_NAME, "Report", C_LABEL);
    putstr(ROW_HEAD, COL_NUMBER, "File Number", C_LABEL);
    putstr(ROW_HEAD, COL_BORROWER, "Borrower", C_LABEL);
    putstr(ROW_HEAD, COL_ADDRESS, "Property Address", C_LABEL);
    putstr(ROW_HEAD, COL_DATE, "Changed", C_LABEL);
}

// The row is wiped before the index is checked, so rows past the end of the view lose what they
// showed before. A negative index is not checked: place() keeps desk.top at 0 or more.
void put_row(int row, int view_index) {
    blank(row, 1, 78, C_BACK);
    if (view_index >= (int)desk.view.size()) return;
    DeskEntry& e = desk.entries[desk.view[view_index]];
    // The first time a row is shown its file is read here; later drawings find the state set and
    // return at once.
    list_read(&e);
    char name[W_NAME + 1];
    // Padding to the full width gives the cursor colour the same length under a short name as
    // under a long one.
    std::snprintf(name, sizeof name, "%-*s", W_NAME, e.name);
    putstr(row, COL_NAME, name, view_index == desk.cur ? C_CURRENT : C_VALUE);
    if (e.state == READ_OK) {
        putstrn(row, COL_NUMBER, e.number, C_VALUE, W_NUMBER);
        putstrn(row, COL_BORROWER, e.borrower, C_VALUE, W_BORROWER);
        putstrn(row, COL_ADDRESS, e.address, C_VALUE, W_ADDRESS);
    } else {
        putchr(row, COL_MARK, '!', C_MARK);
        // The text runs over the value columns, which stay empty for such a report. From column 15
        // it has 52 characters before the blank in front of the date; the longer text takes 45.
        putstr(row, COL_NUMBER,
               e.state == READ_OLD ? "written by an older version: convert it first"
                                   : "cannot be read: damaged, or not a report",
               C_DIM);
    }
    char date[W_DATE + 1];
    list_date(e, date);
    putstr(row, COL_DATE, date, C_DIM);
}

// The status shares the row of the frame's bottom edge. The line is drawn again between the
// corners first, which removes the old texts when they get shorter or the find text goes away.
void put_status() {
    setrc(ROW_STATUS, 1);
    repchr(78, (char)BOX_H, C_FRAME);
    std::string sorted = " Sorted by " + std::string(order_title(desk.sort)) + " ";
    putstr(ROW_STATUS, 2, sorted.c_str(), C_LABEL);
    // The find text stays on view after Enter has ended the typing, because the list is still
    // filtered by it.
    if (desk.filter[0] || desk.finding) {
        putstr(ROW_STATUS, COL_FIND, " Find: ", C_LABEL);
        putstr(ROW_STATUS, COL_FIND + 7, desk.filter, C_VALUE);
        putchr(ROW_STATUS, COL_FIND + 7 + (int)std::strlen(desk.filter), ' ', C_LABEL);
    }
    char count[48];
    int shown = (int)desk.view.size(), all = (int)desk.entries.size();
    if (shown == all)
        std::snprintf(count, sizeof count, " %d report%s ", all, all == 1 ? "" : "s");
    else
        std::snprintf(count, sizeof count, " %d of %d reports ", shown, all);
    // Aligned to end in column 77: " 12 reports " has 12 characters and starts at 66.
    putstr(ROW_STATUS, 78 - (int)std::strlen(count), count, C_LABEL);
}

}  // namespace

void screen_list() {
    for (int i = 0; i < LIST_ROWS; i++) put_row(LIST_TOP + i, desk.top + i);
    // The folder error is tested first, since a folder that cannot be searched would otherwise
    // pass for one without reports.
    if (desk.folder_error) {
        std::string text = "The report folder " + report_file("") + " cannot be read";
        putcenter(LIST_TOP + LIST_ROWS / 2, text.c_str(), C_MARK);
    } else if (desk.view.empty()) {
        putcenter(LIST_TOP + LIST_ROWS / 2,
                  desk.entries.empty() ? "No reports yet: N starts a new one"
                                       : "No report holds the text to find",
                  C_DIM);
    }
    put_status();
    blank(23, 0, 79, C_BACK);
    if (desk.note[0]) putstrn(23, 1, desk.note, C_NOTE, 78);
    // A note lasts for one drawing. A second call without a key between would wipe it, so set the
    // note before the call that is to show it.
    desk.note[0] = 0;
    if (desk.finding) {
        put_keys(FIND_KEYS);
        cursorshape(6, 7);
        gotorc(ROW_STATUS, COL_FIND + 7 + (int)std::strlen(desk.filter));
    } else {
        put_keys(LIST_KEYS);
        // The hidden cursor stays on the cursor row's name, where a screen
        // reader or a test finds it.
        cursorshape(15, 0);
        gotorc(LIST_TOP + desk.cur - desk.top, COL_NAME);
    }
}

void screen_draw() {
    clearscreen(C_BACK);
    putcenter(0, "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)", C_TITLE);
    putcenter(1, "**** REPORTS ****", C_TITLE);
    // The report folder, where it fits beside the title.
    std::string folder = report_file("");
    // A path of 30 characters starts in column 49, just right of the centred title; a longer one
    // is left out.
    if (folder.size() <= 30) putstr(1, 79 - (int)folder.size(), folder.c_str(), C_DIM);
    drawframe(FRAME);
    drawdivider(HEAD_LINE);
    put_heads();
    screen_list();
}

namespace {

constexpr int C_WINDOW = 10;
constexpr rect NAME_WIN = {9, 18, 14, 61};
constexpr rect QUESTION_WIN = {9, 6, 13, 73};
constexpr int NAME_ROW = 12, NAME_COL = 31;

// The window's shadow covers one more row and column. Saving and restoring both go through here,
// so that they use the same area. The casts are needed because the sums are int and braces do not
// allow narrowing.
rect with_shadow(rect r) { return {r.top, r.left, uint8_t(r.bottom + 1), uint8_t(r.right + 1)}; }

void open_window(rect r, const char* title) {
    savewin(with_shadow(r));
    drawwin(r.left, r.top, r.right, r.bottom, title, C_WINDOW);
}

void close_window(rect r) { restwin(with_shadow(r)); }

}  // namespace

// Returns 1 for Enter and 0 for Esc or F3. The typed text is copied to `out` in both cases, so the
// caller must look at the result first. Enter on an empty field also returns 1.
int screen_ask_name(const char* title, char* out, size_t size) {
    const int width = DESK_NAME_SIZE - 1;
    open_window(NAME_WIN, title);
    putstr(NAME_ROW, NAME_COL - 6, "Name:", C_WINDOW);
    putstr(NAME_ROW + 1, 27, "Enter accepts, Esc cancels", C_WINDOW);
    cursorshape(6, 7);
    std::string text;
    int answer = -1;
    while (answer < 0) {
        setrc(NAME_ROW, NAME_COL);
        // The whole field is underlined again before the text is written, so a character taken
        // away by Backspace disappears.
        underline(width);
        putstr(NAME_ROW, NAME_COL, text.c_str(), C_VALUE);
        gotorc(NAME_ROW, NAME_COL + (int)text.size());
        int k = getkey();
        if (k == KEY_ENTER) {
            answer = 1;
        } else if (k == KEY_ESC || k == KEY_F3) {
            answer = 0;
        } else if (k == KEY_BACKSPACE) {
            if (text.empty()) beep();
            else text.pop_back();
        } else if (k > ' ' && k < 127 && (int)text.size() < width) {
            text += (char)upcase(k);
        } else {
            beep();
        }
    }
    close_window(NAME_WIN);
    std::snprintf(out, size, "%s", text.c_str());
    return answer;
}

bool screen_ask_yes(const char* question) {
    open_window(QUESTION_WIN, "");
    std::string q = std::string(question) + " (Y/N)? N";
    // The question and its 9 added characters must fit between the window's sides, columns 7 to
    // 72. With 61 characters the text starts at (80 - 61) / 2 = 9 and the cursor stands on the
    // final N, at 69.
    int col = (80 - (int)q.size()) / 2;
    putstr(11, col, q.c_str(), C_WINDOW);
    cursorshape(6, 7);
    gotorc(11, col + (int)q.size() - 1);
    int k;
    do k = upcase(getkey());
    while (k != 'Y' && k != 'N' && k != KEY_ENTER && k != KEY_ESC);
    close_window(QUESTION_WIN);
    // Enter takes the N that is shown, so only a typed Y agrees.
    return k == 'Y';
}

void screen_message(const char* text) {
    char line[80];
    std::snprintf(line, sizeof line, "%s", text);  // one row of the screen
    // The key hints come back with the next screen_list, which desk_key calls after the action
    // returns.
    blank(ROW_KEYS, 0, 80, C_BACK);                // no key is shown while it waits
    beep();
    showmsg(line);
}
