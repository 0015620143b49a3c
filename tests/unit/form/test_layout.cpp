// The screen layout of every page: each page is painted the way the page
// drawing does it (frame, dividers, static labels, field labels, blank
// values with their margin marks) into a map of who owns each cell, and
// the rules of a sound form are checked on that map: everything on screen
// and inside the frame, no overlaps, boxes beside their captions, fields
// in reading order, the message lines and the row-0 corners left free.
// A page that breaks a rule is shown, as painted, with its faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "form/page_index.h"
#include "form/tables.h"

namespace {

constexpr int ROWS = 25, COLS = 80;

enum Kind { EMPTY, FRAME, DIVIDER, STATIC, FLABEL, VALUE, MARGIN };

struct Claim {
    Kind kind;
    int owner;  // label or field index
};

bool is_box_type(int t) {
    return t == HOT_BOX || t == CHECK_GROUP || t == RATING_GROUP || t == CHECK_ITEM ||
           t == CHOICE_GROUP;
}
bool is_head(int t) {
    return t == CHECK_GROUP || t == RATING_GROUP || t == CHOICE_GROUP;
}

struct Page {
    int index;
    const page_def& def;
    std::vector<Claim> cells[ROWS][COLS];
    char shown[ROWS][COLS];  // what the screen shows (CP437)
    std::vector<std::string> faults;

    explicit Page(int p) : index(p), def(page_table[p]) {
        memset(shown, ' ', sizeof shown);
        paint();
    }

    std::string code() const {
        char c[12];
        field_code(index, 0, c);
        return std::string(c, 3);
    }
    const field_def& field(int i) const { return def.fields[i]; }
    int field_count() const { return table_field_count(def.fields); }

    void fault(const std::string& what) { faults.push_back(code() + ": " + what); }

    // Claim one cell; a cell off the screen is a fault of its own.
    void put(int r, int c, char ch, Kind kind, int owner, const std::string& name) {
        if (r < 0 || r >= ROWS || c < 0 || c >= COLS) {
            fault(name + " runs off the screen at (" + std::to_string(r) + "," + std::to_string(c) +
                  ")");
            return;
        }
        cells[r][c].push_back({kind, owner});
        shown[r][c] = ch;
    }
    void put_text(int r, int c, const char* text, Kind kind, int owner, const std::string& name) {
        for (int i = 0; text[i]; i++) put(r, c + i, text[i], kind, owner, name);
    }

    static std::string field_name(int i) { return "field " + std::to_string(i + 1); }

    // The cells of a field's value, in the order the editor fills them,
    // and the rows that carry a margin mark.
    void value_cells(int i, std::vector<std::pair<int, int>>* out,
                     std::vector<int>* margin_rows) const {
        const field_def& f = field(i);
        int t = field_type(f.ftype);
        if (t == HIDDEN) return;
        if (is_box_type(t) && t != RATING_GROUP) {
            out->push_back({f.frow, f.fcol});
            return;
        }
        if (t == RATING_GROUP || t == CALC || t == DISPLAY || f.fsel == 0) {
            for (int k = 0; k < f.flen; k++) out->push_back({f.frow, f.fcol + k});
            return;
        }
        const text_geom& g = def.geoms[f.fsel];
        for (int k = 0; k < g.first_row_len; k++) out->push_back({g.row, g.col + k});
        int row = g.row + 1;
        if (g.first_len > g.first_row_len) {
            if (margin_rows) margin_rows->push_back(row);
            for (int k = 0; k < g.first_len - g.first_row_len; k++)
                out->push_back({row, g.cont_col + k});
            row++;
        }
        for (int left = g.maxlen - g.first_len; left > 0; left -= g.cont_len, row++) {
            if (margin_rows) margin_rows->push_back(row);
            for (int k = 0; k < g.cont_len && k < left; k++) out->push_back({row, g.cont_col + k});
        }
    }

    void paint() {
        const frame_rect& fr = *def.frame;
        if (fr.top + fr.left + fr.bottom + fr.right) {
            for (int c = fr.left; c <= fr.right; c++) {
                put(fr.top, c,
                    c == fr.left    ? '\xDA'
                    : c == fr.right ? '\xBF'
                                    : '\xC4',
                    FRAME, 0, "frame");
                put(fr.bottom, c,
                    c == fr.left    ? '\xC0'
                    : c == fr.right ? '\xD9'
                                    : '\xC4',
                    FRAME, 0, "frame");
            }
            for (int r = fr.top + 1; r < fr.bottom; r++) {
                put(r, fr.left, '\xB3', FRAME, 0, "frame");
                put(r, fr.right, '\xB3', FRAME, 0, "frame");
            }
        }
        int n = 0;
        const divider_def* d = page_dividers(index, &n);
        for (int k = 0; k < n; k++) {
            if (d[k].kind == 1) {
                put(d[k].row, d[k].col, '\xC3', DIVIDER, k, "divider");
                for (int c = d[k].col + 1; c < d[k].col + d[k].len; c++)
                    put(d[k].row, c, '\xC4', DIVIDER, k, "divider");
                put(d[k].row, d[k].col + d[k].len, '\xB4', DIVIDER, k, "divider");
            } else {
                put(d[k].row, d[k].col, '\xC2', DIVIDER, k, "divider");
                for (int r = d[k].row + 1; r <= d[k].row + d[k].len - 2; r++)
                    put(r, d[k].col, '\xB3', DIVIDER, k, "divider");
                put(d[k].row + d[k].len - 1, d[k].col, '\xC1', DIVIDER, k, "divider");
            }
        }
        for (int k = 0; def.labels[k].colour != LABEL_END; k++) {
            const label_def& l = def.labels[k];
            put_text(l.row, l.col, l.text, STATIC, k, "label \"" + std::string(l.text) + "\"");
        }
        for (int i = 0; i < field_count(); i++) {
            const field_def& f = field(i);
            int t = field_type(f.ftype);
            if (!is_grid_page(index) && *f.label)
                put_text(f.lrow, f.lcol, f.label, FLABEL, i, field_name(i) + "'s label");
            std::vector<std::pair<int, int>> v;
            std::vector<int> marks;
            value_cells(i, &v, &marks);
            for (auto [r, c] : v)
                put(r, c, t == RATING_GROUP && c != f.fcol ? shown[r][c] : '_', VALUE, i,
                    field_name(i));
            if (is_grid_page(index)) continue;
            const text_geom& g = def.geoms[f.fsel];
            for (size_t m = 0; m < marks.size(); m++)
                put(marks[m], g.cont_col - 1, m % 2 ? '-' : '+', MARGIN, i,
                    field_name(i) + "'s margin mark");
        }
    }

    bool label_is(const Claim& c, const char* text) const {
        return c.kind == STATIC && strcmp(def.labels[c.owner].text, text) == 0;
    }
    bool is_title(const Claim& c) const {
        return c.kind == STATIC && !is_grid_page(index) && (c.owner == 0 || c.owner == 1);
    }
    // A label that the form itself puts on a line: the grid's line patches
    // and help line background, the titles on the frame of pages whose
    // frame starts on row 1, and the options page's footer.
    bool may_cover_lines(const Claim& c) const {
        if (c.kind != STATIC) return false;
        const label_def& l = def.labels[c.owner];
        if (is_grid_page(index)) return strlen(l.text) == 1 ? (uint8_t)l.text[0] >= 0xB3 : l.row == 23;
        return c.owner == 1 || (index == PAGE_Q1 && l.row == 23);
    }
    std::string who(const Claim& c) const {
        switch (c.kind) {
            case FRAME:
                return "the frame";
            case DIVIDER:
                return "a divider";
            case STATIC:
                return "label \"" + std::string(def.labels[c.owner].text) + "\"";
            case FLABEL:
                return field_name(c.owner) + "'s label";
            case VALUE:
                return field_name(c.owner);
            case MARGIN:
                return field_name(c.owner) + "'s margin mark";
            default:
                return "?";
        }
    }

    // Two claims that may share a cell.
    bool compatible(const Claim& a, const Claim& b) const {
        if (a.kind > b.kind) return compatible(b, a);
        if (a.kind == FRAME || a.kind == DIVIDER) {
            if (b.kind == FRAME || b.kind == DIVIDER) return true;  // crossings
            return may_cover_lines(b);
        }
        if (a.kind == FLABEL && b.kind == FLABEL) {
            // Fields that share a caption share its label record.
            const field_def& x = field(a.owner);
            const field_def& y = field(b.owner);
            return x.lrow == y.lrow && x.lcol == y.lcol && strcmp(x.label, y.label) == 0;
        }
        if (a.kind == VALUE && b.kind == VALUE) {
            // A rating head's word area spans its own boxes.
            int head = std::min(a.owner, b.owner), item = std::max(a.owner, b.owner);
            if (field_type(field(head).ftype) != RATING_GROUP) return false;
            for (int k = head + 1; k <= item; k++)
                if (field_type(field(k).ftype) != CHECK_ITEM) return false;
            return true;
        }
        return false;
    }

    void check_overlaps() {
        for (int r = 0; r < ROWS; r++)
            for (int c = 0; c < COLS; c++) {
                const auto& v = cells[r][c];
                for (size_t i = 0; i < v.size(); i++)
                    for (size_t j = i + 1; j < v.size(); j++)
                        if (!compatible(v[i], v[j]))
                            fault(who(v[i]) + " and " + who(v[j]) + " share (" + std::to_string(r) +
                                  "," + std::to_string(c) + ")");
            }
    }

    bool inside_frame(int r, int c) const {
        const frame_rect& f = *def.frame;
        return r > f.top && r < f.bottom && c > f.left && c < f.right;
    }

    void check_places() {
        bool grid = is_grid_page(index);
        for (int r = 0; r < ROWS; r++)
            for (int c = 0; c < COLS; c++)
                for (const Claim& k : cells[r][c]) {
                    if (k.kind == FRAME || k.kind == DIVIDER) continue;
                    std::string at = " at (" + std::to_string(r) + "," + std::to_string(c) + ")";
                    // Row 0 holds the field code (columns 0-9), the form's
                    // name and the report name (right-aligned); row 24 the
                    // messages, the tag and "MENU".
                    if (r == 0) {
                        if (!label_is(k, "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)"))
                            fault(who(k) + " on row 0" + at);
                        else if (c < 12 || c >= 68)
                            fault(who(k) + " in the field code or report name place" + at);
                        continue;
                    }
                    if (r == 24) {
                        fault(who(k) + " on the message row 24" + at);
                        continue;
                    }
                    if (grid) {
                        // Above the summary box the columns; row 23 is the
                        // help line.
                        if (r == 23 && !(k.kind == STATIC && def.labels[k.owner].row == 23))
                            fault(who(k) + " on the help line" + at);
                        if (r >= 20 && r < 23 && !inside_frame(r, c) && !may_cover_lines(k))
                            fault(who(k) + " outside the summary box" + at);
                        continue;
                    }
                    if (is_title(k) && r == 1) continue;
                    if (r == 23 && !may_cover_lines(k)) {
                        fault(who(k) + " on the message row 23" + at);
                        continue;
                    }
                    if (!inside_frame(r, c) && !may_cover_lines(k))
                        fault(who(k) + " outside the frame" + at);
                }
        if (!grid) return;
        // A grid field's label is its help line: row 23, centred.
        for (int i = 0; i < field_count(); i++) {
            const field_def& f = field(i);
            int len = static_cast<int>(strlen(f.label));
            if (f.lrow != 23 || (len && f.lcol != (COLS - len) / 2))
                fault(field_name(i) + "'s help line is not centred on row 23");
        }
    }

    // A label stands left of its value on the same row with a blank
    // between them, or above it.
    void check_labels() {
        if (is_grid_page(index)) return;
        for (int i = 0; i < field_count(); i++) {
            const field_def& f = field(i);
            if (!*f.label) continue;
            int end = f.lcol + static_cast<int>(strlen(f.label)) - 1;
            if (f.lrow == f.frow ? end + 1 >= f.fcol : f.lrow > f.frow)
                fault(field_name(i) + "'s label is neither left of nor above its value");
        }
    }

    // A static label that starts at (r, c).
    const label_def* caption_at(int r, int c) const {
        for (const label_def* l = def.labels; l->colour != LABEL_END; l++)
            if (l->row == r && l->col == c && *l->text) return l;
        return nullptr;
    }

    void check_groups() {
        for (int i = 0; i < field_count(); i++) {
            const field_def& head = field(i);
            int t = field_type(head.ftype);
            if (!is_head(t)) continue;
            int n = 1;
            while (field_type(field(i + n).ftype) == CHECK_ITEM) n++;
            bool across = field(i + 1).frow == head.frow;
            for (int k = 0; k < n; k++) {
                const field_def& box = field(i + k);
                std::string name = field_name(i + k);
                if (k > 0) {
                    const field_def& prev = field(i + k - 1);
                    bool ok = across ? box.frow == head.frow && box.fcol > prev.fcol
                                     : box.fcol == head.fcol && box.frow > prev.frow;
                    if (!ok) fault(name + " is not in line with its group");
                }
                if (t == RATING_GROUP) {
                    // Rating boxes stand under their column heads.
                    bool headed = false;
                    for (int r = 0; r < box.frow; r++) headed |= caption_at(r, box.fcol) != nullptr;
                    if (!headed) fault(name + " has no column head above it");
                    continue;
                }
                // A box stands left of its caption, on its row.
                const label_def* cap = caption_at(box.frow, box.fcol + 2);
                if (!cap) cap = caption_at(box.frow, box.fcol + 3);
                if (!cap) fault(name + " has no caption beside it");
            }
            // The group's label: left of the first box, or above it.
            int end = head.lcol + static_cast<int>(strlen(head.label)) - 1;
            bool left = head.lrow == head.frow && end < head.fcol;
            bool above = head.lrow < head.frow && head.lcol == head.fcol;
            if (!*head.label || !(left || above))
                fault(field_name(i) + ": the group's label is not before its boxes");
        }
    }

    // Blocks of fields read in order, each top to bottom and left to right
    // within a row; the next block of a set of columns stands to the right.
    struct Block {
        int first, last;
    };
    std::vector<std::vector<Block>> reading_blocks() const {
        int n = field_count();
        if (is_grid_page(index)) {
            // The grid's columns, then its summary box: the subject's price
            // and one block per comparable.
            std::vector<Block> columns, summary = {{GRID_SUMMARY_FIELD, GRID_SUMMARY_FIELD}};
            for (int c = GRID_SUBJECT; c <= GRID_COLUMNS; c++)
                columns.push_back({grid_first_field(c), grid_last_field(c)});
            for (int k = 0; k < 3; k++) {
                int first = GRID_SUMMARY_FIELD + 1 + GRID_SUMMARY_PER_COMPARABLE * k;
                summary.push_back({first, first + GRID_SUMMARY_PER_COMPARABLE - 1});
            }
            return {columns, summary};
        }
        if (index >= PAGE_P1 && index <= PAGE_P3)  // photo pages: one column per photo
            return {{{0, 6}}, {{7, 18}, {19, 30}, {31, 42}}};
        return {{{0, n - 1}}};
    }

    void check_reading_order() {
        for (const auto& set : reading_blocks()) {
            int prev_col = -1;
            for (const Block& b : set) {
                int r0 = -1, c0 = -1;
                for (int i = b.first; i <= b.last; i++) {
                    const field_def& f = field(i);
                    int t = field_type(f.ftype);
                    if (t == CHECK_ITEM || t == HIDDEN) continue;
                    if (f.frow < r0 || (f.frow == r0 && f.fcol <= c0))
                        fault(field_name(i) + " is out of reading order");
                    r0 = f.frow, c0 = f.fcol;
                }
                const field_def& first = field(b.first);
                if (first.fcol <= prev_col && set.size() > 1)
                    fault("block from " + field_name(b.first) + " is not right of the one before");
                prev_col = first.fcol;
            }
        }
    }

    std::vector<std::string> check() {
        check_overlaps();
        check_places();
        check_labels();
        check_groups();
        check_reading_order();
        return faults;
    }

    // The page as text (UTF-8 for the box characters).
    std::string render() const {
        std::string out;
        for (int r = 0; r < ROWS; r++) {
            std::string line;
            for (int c = 0; c < COLS; c++) {
                unsigned char ch = static_cast<unsigned char>(shown[r][c]);
                switch (ch) {
                    case 0xDA:
                        line += "\u250C";
                        break;
                    case 0xBF:
                        line += "\u2510";
                        break;
                    case 0xC0:
                        line += "\u2514";
                        break;
                    case 0xD9:
                        line += "\u2518";
                        break;
                    case 0xC4:
                        line += "\u2500";
                        break;
                    case 0xB3:
                        line += "\u2502";
                        break;
                    case 0xC3:
                        line += "\u251C";
                        break;
                    case 0xB4:
                        line += "\u2524";
                        break;
                    case 0xC2:
                        line += "\u252C";
                        break;
                    case 0xC1:
                        line += "\u2534";
                        break;
                    case 0xC5:
                        line += "\u253C";
                        break;
                    default:
                        line += static_cast<char>(ch);
                        break;
                }
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
        }
        return out;
    }
};

TEST(Layout, EveryPageFollowsTheRulesOfASoundForm) {
    for (int p = 0; p < NUM_PAGES; p++) {
        Page page(p);
        std::vector<std::string> faults = page.check();
        if (faults.empty()) continue;
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        ADD_FAILURE() << all << page.render();
    }
}

TEST(Layout, MultiRowAreasKeepTheirMarginColumnFree) {
    // The area of B-2-13 takes rows 14-20 at columns 16-61, with the margin
    // marks at column 15 of rows 15-20: nothing else may stand there.
    Page b2(PAGE_B2);
    for (int r = 14; r <= 20; r++)
        for (int c = 15; c <= 61; c++) {
            if (r == 14 && c == 15) continue;
            ASSERT_EQ(b2.cells[r][c].size(), 1u) << r << "," << c;
            EXPECT_EQ(b2.cells[r][c][0].owner, 12);
            EXPECT_EQ(b2.cells[r][c][0].kind, c == 15 ? MARGIN : VALUE);
        }
    // The check itself: a label put on a margin mark is found.
    Page c2(PAGE_C2);
    c2.put_text(16, 15, "x", FLABEL, 0, "probe");
    bool found = false;
    for (const std::string& f : c2.check()) found |= f.find("margin mark") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST(Layout, TheChecksFindFaults) {
    // A value moved onto another one, a label moved off the frame and a
    // box moved away from its caption are all reported.
    struct Probe {
        int page, field;
        int frow, fcol;
        const char* fault;
    } probes[] = {
        {PAGE_A1, 1, 4, 20, "share"},            // Census Tract onto File Number
        {PAGE_C1, 0, 21, 22, "message row 23"},  // C-1 year on the frame line and below
        {PAGE_B1, 1, 5, 44, "caption"},          // Suburban's box next to nothing
        {PAGE_M1, 8, 8, 3, "reading order"},     // an invoice detail line above its predecessor
    };
    for (const Probe& pr : probes) {
        field_def& f = page_table[pr.page].fields[pr.field];
        field_def saved = f;
        f.frow = static_cast<uint8_t>(pr.frow);
        f.fcol = static_cast<uint8_t>(pr.fcol);
        if (pr.page == PAGE_C1) f.lrow = 23;
        Page page(pr.page);
        std::vector<std::string> faults = page.check();
        f = saved;
        bool found = false;
        for (const std::string& s : faults) found |= s.find(pr.fault) != std::string::npos;
        EXPECT_TRUE(found) << pr.page << " " << pr.field << ": " << pr.fault;
    }
}

}  // namespace
