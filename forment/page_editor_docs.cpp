// The text library in the addendum page editor: stored documents and scraps
// put in at the cursor (F6, Shift-F6), the marked block written to a block
// file and a block file read in (Ctrl-K W, Ctrl-K R).  Text goes into the
// section as lines of at most 77 characters broken at a blank or hyphen;
// the paragraph is re-wrapped afterwards, and the cursor and the block
// marks stay on their text throughout.
#include <cstring>
#include <string>
#include <vector>

#include "forment/block_files.h"
#include "forment/docs.h"
#include "forment/page_editor.h"
#include "forment/page_editor_parts.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

using namespace page_parts;

namespace {

constexpr int PROMPT_ROW = 24, PROMPT_COL = 1, NUMBERS_COL = 22, NUMBERS_WIDTH = 57;
constexpr int NOTE_COL = 10;

bool is_break(char c) { return c == ' ' || c == '-'; }

// A line holding more than WRAP_WIDTH characters gives what follows its
// last blank or hyphen within them (all past WRAP_WIDTH when there is
// none) to a new line, not yet linked, which takes its flags; a blank at
// the break goes.  *cut: where the text given away began.  -1 when no line
// was left.
int split_off(int n, int* cut) {
    int m = take_line();
    if (m < 0) return -1;
    char* t = line_at(n).text;
    int len = text_len(n);
    *cut = WRAP_WIDTH;
    for (int k = WRAP_WIDTH; k > 1; k--)
        if (is_break(t[k - 1])) {
            *cut = k;
            break;
        }
    std::memcpy(line_at(m).text, t + *cut, (size_t)(len - *cut + 1));
    t[*cut] = 0;
    if (t[*cut - 1] == ' ') t[*cut - 1] = 0;
    line_at(m).flags = line_at(n).flags;
    line_at(n).flags &= (uint8_t)~TL_PARA_END;
    return m;
}

// Text into the section at the cursor: the rest of the cursor's line
// first goes to a line of its own after it, then the characters are added
// line by line.  When lines run out the text stops there.  The paragraph is
// re-wrapped from the cursor's line.
void put_in(int section, const std::string& text) {
    const int first = pe.cur.line;
    const int col = std::min<int>(pe.cur.col, text_len(first));
    if (col < text_len(first)) {
        int rest = take_line();
        if (rest < 0) return;
        textline& t = line_at(first);
        std::memcpy(line_at(rest).text, t.text + col, (size_t)(text_len(first) - col + 1));
        t.text[col] = 0;
        line_at(rest).flags = t.flags;
        // The text put in runs on into the rest: one paragraph still.
        t.flags &= (uint8_t)~TL_PARA_END;
        marks_move(first, col, -1, rest, 0);
        link_after(first, rest);
    }
    pe.cur = {(int16_t)first, (int16_t)col};
    for (char c : text) {
        const int n = pe.cur.line;
        char* t = line_at(n).text;
        int len = text_len(n);
        t[len] = c;
        t[len + 1] = 0;
        pe.cur.col = (int16_t)(len + 1);
        if (len + 1 <= WRAP_WIDTH) continue;
        int cut;
        int m = split_off(n, &cut);
        if (m < 0) {
            t[len] = 0;
            pe.cur.col = (int16_t)len;
            break;
        }
        marks_move(n, cut, -1, m, 0);
        for (line_mark* mk : TRACKED)
            if (mk->line == n && mk->col > text_len(n)) mk->col = (int16_t)text_len(n);
        link_after(n, m);
    }
    rewrap(section, first, -1);
}

// The texts of the number list: each document's (scrap's) first string,
// the second and later after a blank.  Characters that are no text (the CR
// LF of a paragraph end) become blanks.
std::string stored_text(const char* path) {
    std::string out;
    for (int n : doc_list_numbers()) {
        DocStrings d;
        if (!read_doc(path, n, &d) || d.empty()) continue;
        if (!out.empty()) out += ' ';
        for (char c : d[0]) out += (unsigned char)c < 32 ? ' ' : c;
    }
    return out;
}

void show_numbers() {
    int len = docs.numbers_len;
    putstrn(PROMPT_ROW, NUMBERS_COL, docs.doc_numbers, 7, NUMBERS_WIDTH);
    setrc(PROMPT_ROW, NUMBERS_COL + len);
    repchr(NUMBERS_WIDTH - len, ' ', 3);
    gotorc(PROMPT_ROW, NUMBERS_COL + len);
}

// The numbers to put in, asked for on the bottom row; Enter alone opens the
// list, in which they are chosen.  False when nothing is to be put in.
bool ask_numbers(const char* path, bool scraps) {
    clear_doc_numbers();
    putstr(PROMPT_ROW, PROMPT_COL, scraps ? "   Scraps Available: " : "Documents Available: ", 5);
    show_numbers();
    for (;;) {
        uint16_t k = getkey();
        if (number_key(k)) {
            show_numbers();
        } else if (k == KEY_ENTER) {
            return docs.numbers_len > 0 || view_docs(path, scraps) != 0;
        } else if (k == KEY_ESC) {
            return false;
        } else {
            beep();
        }
    }
}

// A note on the window's bottom row until a key is pressed.
void note(const char* text) {
    rect row = {PROMPT_ROW, 0, PROMPT_ROW, 79};
    savewin(row);
    putstr(PROMPT_ROW, NOTE_COL, text, 9);
    getkey();
    restwin(row);
}

}  // namespace

int insert_stored(uint16_t key, int section, int line, int column) {
    const bool scraps = key == KEY_SHIFT_F6;
    char path[RPT_PATH_SIZE];
    if (!(scraps ? scrap_path(path) : doc_path(path)) || !dos_exists(path)) {
        note(scraps ? "No Scraps Available" : "No Documents Available");
        return line;
    }
    rect all = {0, 0, 24, 79};
    savewin(all);
    std::string text = ask_numbers(path, scraps) ? stored_text(path) : "";
    restwin(all);
    if (text.empty()) return line;
    pe.cur = {(int16_t)line, (int16_t)column};
    put_in(section, text);
    return pe.cur.line;
}

void write_block() {
    const line_mark b = pe.blk_begin, e = pe.blk_end;
    std::string text;
    for (int n = b.line;; n = line_at(n).next) {
        // A ruler holds tab stops, not text.
        if (!is_ruler(n)) {
            int len = text_len(n);
            int lo = n == b.line ? std::min<int>(b.col, len) : 0;
            int hi = n == e.line ? std::min<int>(e.col + 1, len) : len;
            if (hi > lo) text.append(line_at(n).text + lo, (size_t)(hi - lo));
            if (n != e.line || hi >= len) {
                if (line_at(n).flags & TL_PARA_END)
                    text += "\r\n";
                else if (!text.empty() && text.back() != ' ' && text.back() != '\n')
                    text += ' ';
            }
        }
        if (n == e.line || line_at(n).next < 0) break;
    }
    write_block_file(text);
}

void read_block(int section) {
    std::string text;
    if (!read_block_file(&text)) return;
    std::vector<int> lines;
    auto give_back = [&lines] {
        for (int n : lines) drop_line(n);
    };
    int cur = take_line();
    if (cur < 0) return;
    lines.push_back(cur);
    for (char c : text) {
        if (c == '\n') continue;
        if (c == '\r') {
            line_at(cur).flags |= TL_PARA_END;
            cur = take_line();
            if (cur < 0) return give_back();
            lines.push_back(cur);
            continue;
        }
        int len = text_len(cur);
        line_at(cur).text[len] = c;
        line_at(cur).text[len + 1] = 0;
        if (len + 1 > WRAP_WIDTH) {
            int cut;
            cur = split_off(cur, &cut);
            if (cur < 0) return give_back();
            lines.push_back(cur);
        }
    }
    // The end of the file ends the last line; an empty one goes.
    if (lines.size() > 1 && text_len(lines.back()) == 0) {
        drop_line(lines.back());
        lines.pop_back();
    }
    if (!link_at_cursor(section, lines)) give_back();
}
