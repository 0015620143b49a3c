// Composing a page from its print map, printing it, and aligning the paper
// (see page_map.h).
//
// Margins: the printer definition's left margin, plus the left offset of
// the loader block's print setting byte, plus the P command's own offset,
// in columns; the top margin is the setting byte's high four bits, in
// lines.  The left offset is the byte's low four bits (0 to 15 columns): the
// high four bits are the top margin and cannot also be a column count.
#include "formprt/page_map.h"

#include <cstring>

#include "formprt/channel.h"
#include "formprt/docommand.h"
#include "formprt/formprt.h"
#include "formprt/messages.h"
#include "formprt/print_format.h"
#include "formprt/print_loop.h"
#include "formprt/printer_config.h"
#include "formprt/propak.h"
#include "formprt/print_state.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/strings.h"

// Composes a printed page in the character grid pb and sends it out row by row. mappage blanks the
// grid, writes the placed map entries through mapstring and then sets an end mark in each row;
// print_page works from those marks and from pb.page, so it has to come after mappage.
// align_command and position_form handle the paper before printing: they draw marks until the
// operator accepts the position, and Esc there sets run.stop. Printer control comes from the
// current definition in pcd.
PageBuffer pb;

namespace {

// The page's rows end at this mark, right after their last character.
constexpr char LINE_END = 0;

// A null field counts as text, so callers need no test of their own.
int field_kind(const field_def* f) { return f ? field_type(f->ftype) : TEXT; }

bool is_numeric(const field_def* f) {
    int t = field_kind(f);
    return t == NUMBER || t == CALC || t == ADJUST || t == RTEXT;
}

// Where a text longer than `width` breaks: the length of the part that
// stays on this line.
size_t break_at(const std::string& t, size_t width) {
    // Callers pass a text longer than the width. A blank just past the width means that the whole
    // width can stay on this line.
    if (t[width] == ' ') return width;
    for (size_t k = width; k-- > 0;) {
        if (t[k] == ' ') return k;
        // A hyphen stays on the line it ends: "well-known" at width 8 gives 5, so "well-" stays
        // and "known" moves on.
        if (t[k] == '-') return k + 1;
    }
    return width;
}

// Place entry `i` of the map (and its continuation lines).
void place(const MapEntry* map, int page, int i) {
    const MapEntry& e = map[i];
    std::string t;
    if (e.caption) {
        t.assign(e.caption, e.caption_len);
    } else {
        const field_def* f = entry_field(e);
        t = field_text(f);
        if (is_numeric(f)) {
            // Formats 13 and 12 run in this order before the entry's own format, which therefore
            // works on their result.
            t = print_format(t, 13, page, i);
            t = print_format(t, 12, page, i);
        }
        if (e.format != MAP_PLAIN) t = print_format(t, e.format, page, i);
    }
    int j = i;
    // The text is broken only while a continuation entry follows. The last entry used gets the
    // whole remainder, which mapstring cuts to that entry's width.
    while (map[j + 1].format == MAP_CONTINUED && t.size() > (size_t)entry_width(map[j])) {
        size_t width = (size_t)entry_width(map[j]);
        size_t cut = break_at(t, width);
        mapstring(map[j].row, map[j].scol, t.substr(0, cut).c_str(), (int)width);
        t.erase(0, cut);
        // Drops the blank at the break, so that the next line does not start with it.
        if (!t.empty() && t[0] == ' ') t.erase(0, 1);
        j++;
    }
    mapstring(map[j].row, map[j].scol, t.c_str(), entry_width(map[j]));
}

void blank_page() {
    for (auto& row : pb.cell) {
        std::memset(row, ' ', LAST_PRINTED_COL + 1);
        row[PAGE_COLS - 1] = LINE_END;
    }
}

void mark_line_ends() {
    for (auto& row : pb.cell) {
        int last = LAST_PRINTED_COL;
        while (last >= 1 && row[last] == ' ') last--;
        // Text ending in column 10 gets its mark in column 11. A blank row gets it in column 1,
        // which is what row_empty tests, and a row filled to column 103 uses the spare column 104.
        row[last >= 1 ? last + 1 : 1] = LINE_END;
    }
}

bool row_empty(int row) { return pb.cell[row][1] == LINE_END; }

void send(int cmd) { docommand(pcd.def.cmd[cmd]); }

int margin_byte() { return fp.margin & 0xFF; }

// Enter, blank or Esc.
int align_key() {
    for (;;) {
        int k = getkey();
        if (k == KEY_ENTER || k == ' ' || k == KEY_ESC) return k;
        beep();
    }
}

void feed_lines(int feeds) {
    send(CMD_LINE_START);
    for (int i = 0; i < feeds; i++) send(CMD_NEW_LINE);
}

bool alignment_lines_set() {
    // none
    for (int c = CMD_ALIGN_START; c <= CMD_ALIGN_STEP; c++)
        if (pcd.def.cmd[c].size() > 1) return true;
    return false;
}

}  // namespace

const field_def* entry_field(const MapEntry& e) {
    // Both indexes are checked before use; an entry outside the tables gives null, which
    // field_text turns into an empty text.
    if (e.field == NO_FIELD || e.table_page >= NUM_PAGES) return nullptr;
    field_def* table = page_table[e.table_page].fields;
    if (!table || e.field >= table_field_count(table)) return nullptr;
    return &table[e.field];
}

const char* field_text(const field_def* f) { return f && f->fval ? f->fval : ""; }

void mappage(int page) {
    // Set even for an undefined page, because print_page finds the map through it. Such a page
    // stays blank after the warning.
    pb.page = page;
    blank_page();
    if (page < 1 || page > MAP_PAGES || !print_maps.page[page]) {
        warning("mappage() page[%d] not defined", page);
    } else {
        const MapEntry* map = print_maps.page[page];
        // Continuation entries are skipped here because place has already filled them along with
        // the entry they continue.
        for (int i = 0; map[i].format != MAP_END; i++)
            if (map[i].format != MAP_UNPLACED && map[i].format != MAP_CONTINUED) place(map, page, i);
    }
    mark_line_ends();
}

void mapstring(int row, int col, const char* text, int length) {
    // The limit applies to the entry's width, not to the text's actual length: column 100 with
    // length 3 ends at 102 and passes, length 4 is fatal even for an empty text.
    if (row < 0 || row >= PAGE_ROWS || col < 0 || col > MAXCOLMAP || length < 0 ||
        col + length - 1 > MAXCOLMAP) {
        char msg[80];
        std::snprintf(msg, sizeof msg, "mapstring(row=%d col=%d flen=%d)", row, col, length);
        fatal(msg);
    }
    for (int i = 0; i < length && text[i]; i++) pb.cell[row][col + i] = text[i];
}

std::string page_row(int row) {
    const char* line = pb.cell[row] + 1;
    return std::string(line, strnlen(line, LAST_PRINTED_COL));
}

// In page mode the output ends at the last row that holds text, with no new line after it, and a
// blank page sends nothing. Otherwise it runs to the highest row in the map, blank or not, so the
// line count does not depend on what the fields contain.
void print_page(int offset) {
    bool page_printer = pcd.def.print_mode == MODE_PAGE;
    int last = 0;
    if (page_printer) {
        for (int r = PAGE_ROWS - 1; r >= 1 && !last; r--)
            if (!row_empty(r)) last = r;
        if (!last) return;
    } else if (pb.page >= 1 && pb.page <= MAP_PAGES && print_maps.page[pb.page]) {
        for (const MapEntry* e = print_maps.page[pb.page]; e->format != MAP_END; e++)
            if (e->row > last) last = e->row;
    }
    // A setting byte of 0x25 gives 2 new lines here and 5 columns below; with a left margin of 3
    // and an offset of 1, each row starts with 9 blanks.
    for (int i = 0; i < margin_byte() >> 4; i++) send(CMD_NEW_LINE);
    int left = pcd.def.left_margin + (margin_byte() & 0x0F) + offset;
    std::string blanks(left > 0 ? (size_t)left : 0, ' ');
    for (int r = 1; r <= last; r++) {
        // Checked before each row, so a stop can leave the page partly sent.
        if (stop_key()) return;
        prtstr(blanks);
        if (!row_empty(r)) prtstr(std::string_view(pb.cell[r] + 1, std::strlen(pb.cell[r] + 1)));
        if (!(page_printer && r == last)) send(CMD_NEW_LINE);
    }
}

void align_command(const std::string& bytes) {
    if (pcd.def.print_mode != MODE_ALIGN) return;
    // Bytes missing from a short command stay 0, and the unsigned cast keeps values above 127
    // positive.
    int b[8] = {};
    for (size_t i = 0; i < 8 && i < bytes.size(); i++) b[i] = (uint8_t)bytes[i];
    int first = b[0], positions = b[1], step = b[2], mark1 = b[3], second = b[4], mark2 = b[5];
    int letter = b[6], feeds = b[7];
    // The operator is asked when the letter is A, and also on the first alignment whatever the
    // letter. align_first is cleared at the end, so later commands with another letter only feed
    // lines.
    if (upcase(letter) == 'A' || st.align_first) {
        clearwin(11, progress.row, 1, progress.row, 78);
        putstr(progress.row, 3, "_ Press RETURN to print or SPACE to align paper.", 6);
        gotorc(progress.row, 3);
        int k = align_key();
        if (k == KEY_ESC) {
            run.stop = true;
        } else if (k == ' ') {
            int m = pcd.def.left_margin;
            // The margin is added to both mark columns but not to the step, which is a distance
            // between columns.
            position_form(first + m, positions, step, mark1, second + m, mark2, feeds);
        } else {
            feed_lines(feeds);
        }
    } else {
        feed_lines(feeds);
    }
    show_progress();
    st.align_first = false;
}

int position_form(int first, int positions, int step, int mark1, int second, int mark2,
                  int feeds) {
    if (first <= 0 || second > MAXCOLMAP)
        fatal("position_form() Bad values in align command of current PAK");
    if (positions < 1) positions = 1;
    int key;
    if (alignment_lines_set()) {
        // Each blank key moves the mark to the next position and wraps round: first 10, step 5 and
        // 3 positions give columns 10, 15, 20 and then 10 again.
        for (int i = 0;; i = (i + 1) % positions) {
            send(CMD_ALIGN_START);
            // Column 10 takes 9 steps, since the head starts in column 1.
            for (int s = 0; s < first + step * i - 1; s++) send(CMD_ALIGN_STEP);
            send(CMD_ALIGN_END);
            key = align_key();
            if (key != ' ') {
                send(CMD_ALIGN_FINISH);
                break;
            }
        }
        for (int i = 0; i < feeds; i++) send(CMD_NEW_LINE);
        if (key == KEY_ESC) run.stop = true;
        return key;
    }
    for (int i = 0;; i = (i + 1) % positions) {
        send(CMD_LINE_START);
        int at = first + step * i;
        prtstr(std::string((size_t)(at > 1 ? at - 1 : 0), ' '));
        prtchr(mark1);
        // The second mark is printed only when it lies to the right of the first. With marks at 10
        // and 40, 29 blanks go between them.
        if (second > at) {
            prtstr(std::string((size_t)(second - at - 1), ' '));
            prtchr(mark2);
        }
        key = align_key();
        if (key != ' ') {
            feed_lines(feeds);
            if (key == KEY_ESC) run.stop = true;
            return key;
        }
    }
}
