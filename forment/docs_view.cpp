// The list of a documents or scraps file: a window over the page, one page
// of numbered entries at a time laid out like the field the documents fill
// (the location fields in columns, a group's strings one under another, a
// long text in a text area), with paging, a number list to choose with,
// finding, deleting, printing, renumbering and alphabetizing.  The list
// draws through the text editor, whose state it gives back as it found it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "form/tables.h"
#include "forment/docs.h"
#include "forment/field_editor.h"
#include "forment/text_editor.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/dosfs.h"

namespace {

enum ListKind { LIST_SCRAPS, LIST_LOCATION, LIST_GROUP, LIST_TEXT, LIST_SHORT };

constexpr int FIND_MAX = 40;
constexpr int MIN_WIDTH = 40;
constexpr int NUMBER_COL = 1, TEXT_COL = 6, PROMPT_COL = 2, LIST_COL = 25;
constexpr int LAST_ROW = 23;     // row 24 stays the message line
constexpr int TEXT_MAX_ROWS = 21;  // what the editor's 11 entries can hold
constexpr int MAX_TEXT_WIDTH = 65;

// One string of an entry: its rows and width.
struct StringArea {
    int rows, width;
};

struct ListView {
    const char* path;
    bool scraps;
    int kind;
    int left, top, right, bottom;
    int first_row;   // the first entry's row
    int entry_rows;  // rows of an entry, the empty row after it included
    int per_page;
    int strings;     // strings an entry shows
    StringArea area[DOC_STRINGS];
    int count;       // documents in the file
    int page;
    int found;       // the document just found (its number in colour 2)
    int last_found;
    char find[FIND_MAX + 1];
};

// --- where the list's field is ------------------------------------------------

// The page and field a field code ("B-2-13") names.
bool field_of_code(const char* code, int* page, int* field) {
    int section_page, number;
    char letter, tail;
    if (std::sscanf(code, "%c-%d-%d%c", &letter, &section_page, &number, &tail) != 3) return false;
    int first = first_page_of(letter);
    int p = first + section_page - 1;
    if (section_page < 1 || p >= NUM_PAGES || page_table[p].letter != letter) return false;
    if (number < 1 || number > table_field_count(page_table[p].fields)) return false;
    *page = p;
    *field = number - 1;
    return true;
}

// How wide one row of a field's text is.
int row_width(const field_def& f, const text_geom* geoms) {
    int w = f.flen;
    if (f.fsel) {
        const text_geom& g = geoms[f.fsel];
        w = g.cont_len ? g.cont_len : g.first_len;
    }
    return std::max(1, std::min<int>(w, f.flen));
}

int rows_for(int len, int width) { return std::max(1, (len + width - 1) / width); }

// The row of the text being edited: the window goes below it when it is in
// the upper half of the screen, above it otherwise.
int anchor_row() {
    const seg_entry& e = te.text_segs[0];
    return e.seg[SEG_UP].len ? e.seg[SEG_UP].row : e.seg[SEG_LOW].row;
}

void lay_out_kind(ListView& v, int* width) {
    v.strings = 1;
    if (v.scraps) {
        v.kind = LIST_SCRAPS;
        *width = 62;
        v.area[0] = {2, 48};
        v.entry_rows = 3;
        return;
    }
    int page, field;
    if (!field_of_code(ed.cur_field_code, &page, &field)) {
        v.kind = LIST_SHORT;
        *width = 70;
        v.area[0] = {1, 62};
        v.entry_rows = 1;
        return;
    }
    const field_def* fields = page_table[page].fields;
    const text_geom* geoms = page_table[page].geoms;
    int n = doc_group_size_at(page, field);
    if (n > 1 && page_table[page].letter == 'A' && field == 9) {
        v.kind = LIST_LOCATION;
        v.strings = 4;
        *width = 68;
        v.entry_rows = 1;
        return;
    }
    if (n > 1) {
        v.kind = LIST_GROUP;
        v.strings = std::min(n, DOC_STRINGS);
        int widest = 0;
        for (int k = 0; k < v.strings; k++) widest = std::max(widest, row_width(fields[field + k], geoms));
        *width = std::clamp(widest + 9, MIN_WIDTH, 70);
        v.entry_rows = 1;
        for (int k = 0; k < v.strings; k++) {
            const field_def& f = fields[field + k];
            bool one_row = f.fsel == 0;
            // A text that wraps may run on a few columns past its row.
            int w = std::min(row_width(f, geoms), *width - (one_row ? 8 : 13));
            v.area[k] = {one_row ? 1 : std::min(rows_for(f.flen, w), TEXT_MAX_ROWS), w};
            v.entry_rows += v.area[k].rows;
        }
        return;
    }
    const field_def& f = fields[field];
    if (f.fsel) {
        v.kind = LIST_TEXT;
        int w = std::min(row_width(f, geoms), MAX_TEXT_WIDTH);
        *width = std::max(MIN_WIDTH, w + 13);
        v.area[0] = {std::min(rows_for(f.flen, w), TEXT_MAX_ROWS), w};
        v.entry_rows = v.area[0].rows + 1;
        return;
    }
    v.kind = LIST_SHORT;
    *width = std::clamp(f.flen + 9, MIN_WIDTH, 78);
    v.area[0] = {1, std::min<int>(f.flen, *width - 8)};
    v.entry_rows = 1;
}

void lay_out(ListView& v) {
    int width;
    lay_out_kind(v, &width);
    int anchor = anchor_row();
    bool below = anchor < 13;
    int space = below ? LAST_ROW - anchor : anchor - 1;
    int fixed = 4 + (v.kind == LIST_LOCATION ? 2 : 0);  // frame, title, prompt
    // An entry taller than the room there loses rows from its longest texts.
    while (v.entry_rows > space - fixed) {
        int* longest = nullptr;
        for (int k = 0; k < v.strings; k++)
            if (v.area[k].rows > 1 && (!longest || v.area[k].rows > *longest)) longest = &v.area[k].rows;
        if (!longest) break;
        (*longest)--;
        v.entry_rows--;
    }
    v.per_page = std::max(1, (space - fixed) / v.entry_rows);
    int height = fixed + v.per_page * v.entry_rows;
    v.left = (80 - width) / 2;
    v.right = v.left + width - 1;
    v.top = below ? anchor + 1 : std::max(0, anchor - height);
    v.bottom = std::min(LAST_ROW, v.top + height - 1);
    v.first_row = v.top + 2 + (v.kind == LIST_LOCATION ? 2 : 0);
}

// --- drawing --------------------------------------------------------------------

// A string as the screen can show it: control characters (the CR LF of a
// paragraph end) become blanks.
std::string shown(const std::string& s, size_t max) {
    std::string out = s.substr(0, max);
    for (char& c : out)
        if ((unsigned char)c < 32) c = ' ';
    return out;
}

void draw_string(int row, int col, const StringArea& a, const std::string& s) {
    if (a.rows <= 1) {
        putstrn(row, col, shown(s, (size_t)a.width).c_str(), 7, a.width);
        return;
    }
    text_geom g{};
    g.maxlen = (uint16_t)(a.width * a.rows);
    g.row = (uint8_t)row;
    g.col = (uint8_t)col;
    g.first_len = g.first_row_len = (uint16_t)a.width;
    g.cont_row = (uint8_t)(row + 1);
    g.cont_col = (uint8_t)col;
    g.cont_len = (uint16_t)a.width;
    g.pair_len = (uint16_t)(2 * a.width);
    SCREEN_CONVERT(g);
    INIT_TEXT(shown(s, std::min<size_t>(g.maxlen, TEXT_LOAD_MAX)).c_str());
}

void draw_entry(const ListView& v, int row, const DocStrings& d) {
    auto str = [&](int k) -> std::string { return k < (int)d.size() ? d[k] : std::string(); };
    int col = v.left + TEXT_COL;
    if (v.kind == LIST_LOCATION) {
        char line[80];
        std::snprintf(line, sizeof line, "%-20.20s %-17.17s %-7.7s %-14.14s", shown(str(0), 20).c_str(),
                      shown(str(1), 17).c_str(), shown(str(2), 7).c_str(), shown(str(3), 14).c_str());
        putstr(row, col, line, 7);
        return;
    }
    for (int k = 0; k < v.strings; k++) {
        draw_string(row, col, v.area[k], str(k));
        row += v.area[k].rows;
    }
}

void draw_prompt(const ListView& v) {
    int row = v.bottom - 1;
    setrc(row, v.left + 1);
    repchr(v.right - v.left - 1, ' ', 11);
    putstr(row, v.left + PROMPT_COL, "Enter Document Number:", 5);
    int room = v.right - (v.left + LIST_COL);
    int shown_from = std::max(0, docs.numbers_len - room);
    putstrn(row, v.left + LIST_COL, docs.doc_numbers + shown_from, 7, room);
    gotorc(row, v.left + LIST_COL + std::min<int>(docs.numbers_len, room));
}

void draw_page(const ListView& v) {
    char title[64];
    if (v.scraps)
        std::snprintf(title, sizeof title, "VIEW SCRAPS, %d Available", v.count);
    else
        std::snprintf(title, sizeof title, "VIEW DOCUMENTS (%s), %d Available", ed.cur_field_code, v.count);
    drawwin(v.left, v.top, v.right, v.bottom, title, 11);
    if (v.kind == LIST_LOCATION) {
        static const struct {
            int col;
            const char *head, *line;
        } HEADS[] = {{6, "City", "----"}, {27, "County", "------"}, {45, "State", "-----"}, {53, "Zip", "---"}};
        for (const auto& h : HEADS) {
            putstr(v.top + 2, v.left + h.col, h.head, 1);
            putstr(v.top + 3, v.left + h.col, h.line, 1);
        }
    }
    int err;
    FILE* f = dos_fopen(v.path, "rb", &err);
    int first = v.page * v.per_page + 1, count = 0;
    if (f && doc_read_header(f, &count) == DOC_HEADER_OK) {
        bool more = doc_skip(f, first - 1);
        for (int i = 0; i < v.per_page && first + i <= v.count; i++) {
            int n = first + i, row = v.first_row + i * v.entry_rows;
            char num[16];
            std::snprintf(num, sizeof num, "%3d:", n);
            putstr(row, v.left + NUMBER_COL, num, n == v.found ? 2 : 1);
            DocStrings d;
            if (more) doc_read_strings(f, &d);
            draw_entry(v, row, d);
        }
    }
    if (f) std::fclose(f);
    draw_prompt(v);
}

// --- questions and finding ------------------------------------------------------

// A yes/no question on the prompt row: Y or y yes; N, n or Enter no.
bool ask(const ListView& v, const char* question) {
    int row = v.bottom - 1;
    setrc(row, v.left + 1);
    repchr(v.right - v.left - 1, ' ', 11);
    putstr(row, v.left + PROMPT_COL, question, 5);
    gotorc(row, v.left + PROMPT_COL + (int)std::strlen(question) - 1);
    int c = getchoice("YyNn\r", 0);
    draw_prompt(v);
    return c == 'Y' || c == 'y';
}

// "Doc Find String:": a 40-character field, Enter accepts, Esc empties it.
void ask_find(ListView& v) {
    constexpr int TOP = 11, LEFT = 10, RIGHT = 69, ROW = 12, COL = 29;
    rect r = {TOP, LEFT, TOP + 3, RIGHT + 1};
    savewin(r);
    drawwin(LEFT, TOP, RIGHT, TOP + 2, nullptr, 11);
    putstr(ROW, LEFT + 2, "Doc Find String:", 5);
    text_geom g{};
    g.maxlen = g.first_len = g.first_row_len = FIND_MAX;
    g.row = ROW;
    g.col = COL;
    g.cont_row = ROW + 1;
    g.cont_col = COL;
    setrc(ROW, COL);
    underline(FIND_MAX);
    SCREEN_CONVERT(g);
    INIT_TEXT(v.find);
    int start = (int)std::strlen(v.find);
    for (;;) {
        edit_text(start, 1);
        uint16_t k = getkey();
        start = te.edit_pos;
        if (k == KEY_ENTER) {
            std::snprintf(v.find, sizeof v.find, "%s", lib.work_buf);
            break;
        }
        if (k == KEY_ESC) {
            v.find[0] = 0;
            break;
        }
    }
    restwin(r);
}

// From the document after the last one found to the end of the file.
void search(ListView& v) {
    if (!v.find[0]) return;
    constexpr int TOP = 11, LEFT = 30, RIGHT = 49, ROW = 12;
    rect r = {TOP, LEFT, TOP + 3, RIGHT + 1};
    savewin(r);
    drawwin(LEFT, TOP, RIGHT, TOP + 2, nullptr, 11);
    putstr(ROW, LEFT + 2, "Searching...(   )", 9);
    std::string key = upper_text(v.find);
    int err, count;
    int hit = 0;
    FILE* f = dos_fopen(v.path, "rb", &err);
    if (f && doc_read_header(f, &count) == DOC_HEADER_OK && doc_skip(f, v.last_found)) {
        for (int n = v.last_found + 1; n <= v.count && !hit; n++) {
            char num[16];
            std::snprintf(num, sizeof num, "%3d", n);
            putstr(ROW, LEFT + 15, num, 9);
            DocStrings d;
            doc_read_strings(f, &d);
            for (const std::string& s : d)
                if (upper_text(s).find(key) != std::string::npos) hit = n;
        }
    }
    if (f) std::fclose(f);
    restwin(r);
    if (!hit) {
        beep();
        return;
    }
    v.found = v.last_found = hit;
    v.page = (hit - 1) / v.per_page;
    clear_doc_numbers();
}

// Every document of the number list emptied (four empty strings): its
// number stays, renumbering takes it out.
void delete_listed(const ListView& v) {
    if (!may_write(v.path, v.scraps)) {
        beep();
        return;
    }
    for (int n : doc_list_numbers())
        if (n >= 1 && n <= v.count && write_doc(v.path, DocStrings(4), n) < 0) break;
    clear_doc_numbers();
}

int last_page(const ListView& v) { return v.count ? (v.count - 1) / v.per_page : 0; }

// The file changed under the list (renumbered, sorted): from the start.
void reload(ListView& v) {
    v.count = doc_count_of(v.path);
    v.page = v.found = v.last_found = 0;
}

int list_loop(ListView& v) {
    for (;;) {
        draw_page(v);
        if (v.count == 0) {
            putstr(v.first_row, v.left + PROMPT_COL, "No documents available.", 9);
            setrc(v.bottom - 1, v.left + 1);
            repchr(v.right - v.left - 1, ' ', 11);
            putstr(v.bottom - 1, v.left + PROMPT_COL, "Press any key to exit", 9);
            getkey();
            return 0;
        }
        uint16_t k = getkey();
        switch (k) {
            case KEY_UP: case KEY_CTRL_E: case KEY_F5: case KEY_PGUP:
                if (v.page == 0) beep(); else v.page--;
                break;
            case KEY_DOWN: case KEY_CTRL_X: case KEY_F9: case KEY_PGDN:
                if (v.page >= last_page(v)) beep(); else v.page++;
                break;
            case KEY_HOME:
                if (v.page == 0) beep(); else v.page = 0;
                break;
            case KEY_END:
                if (v.page == last_page(v)) beep(); else v.page = last_page(v);
                break;
            case 'V': case 'v':
                if (docs.doc_number >= 1 && docs.doc_number <= v.count)
                    v.page = (docs.doc_number - 1) / v.per_page;
                else
                    beep();
                break;
            case KEY_ENTER:
                return docs.doc_number;
            case KEY_ESC:
                return 0;
            case KEY_DEL: case KEY_CTRL_G:
                delete_listed(v);
                break;
            case KEY_ALT_P:
                print_docs_file(v.path);
                break;
            case 'R': case 'r':
            case 'A': case 'a': {
                bool sort = k == 'A' || k == 'a';
                if (!may_write(v.path, v.scraps)) {
                    beep();
                    break;
                }
                if (ask(v, sort ? "Alphabetize Documents <Y/N>? N" : "Renumber Documents <Y/N>? N")) {
                    if (sort)
                        alphabetize_docs(v.path);
                    else
                        renumber_docs(v.path);
                    reload(v);
                }
                break;
            }
            case 'F': case 'f':
                ask_find(v);
                search(v);
                break;
            case 'N': case 'n':
                search(v);
                break;
            case KEY_ALT_H:
                helpview(HELP_FILE, 3);
                break;
            default:
                if (!number_key(k)) beep();
                break;
        }
    }
}

}  // namespace

int view_docs(const char* path, bool scraps) {
    // The list draws with the text editor: what it was editing comes back.
    static TextEditorState saved_te;
    static char saved_text[WORK_BUF_SIZE];
    saved_te = te;
    std::memcpy(saved_text, lib.work_buf, WORK_BUF_SIZE);
    int row, col;
    readcursor(&row, &col);

    static ListView v;
    v = ListView{};
    v.path = path;
    v.scraps = scraps;
    lay_out(v);
    v.count = doc_count_of(path);
    clear_doc_numbers();

    rect screen_all = {0, 0, 24, 79};
    savewin(screen_all);
    int result = list_loop(v);
    restwin(screen_all);

    te = saved_te;
    std::memcpy(lib.work_buf, saved_text, WORK_BUF_SIZE);
    gotorc(row, col);
    return result;
}
