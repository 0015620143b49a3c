// The single-page menu (see single_page.h).
//
//   1. "....Loading....": the current printer's definition, the page order
//      of a page printer, the item's print script; a resumed run takes the
//      stateline's selections.
//   2. The screen: the blocks of the current menu page under their letters
//      (one column up to 14, else two), the counts when there are several
//      menu pages, the prompt.
//   3. Keys: a letter chooses or drops its block, PgDn and PgUp turn the
//      menu pages, 1 to 9 (Enter: the default copies) print the chosen
//      pages, Alt-B saves them as a print script of their own, Esc goes
//      back, F3 leaves.
//   4. A print: copy after copy, block after block, each chosen block (and
//      every hidden one) run on its own; the stop key or a queued print
//      ends it.
#include "formprt/single_page.h"

#include <cstdio>

#include "formprt/build_pak.h"
#include "formprt/channel.h"
#include "formprt/formprt.h"
#include "formprt/items.h"
#include "formprt/menu_fields.h"
#include "formprt/menus.h"
#include "formprt/messages.h"
#include "formprt/print_loop.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/prompts.h"
#include "formprt/propak.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/strings.h"

SinglePage spage[SP_SETS];

namespace {

constexpr int ENTRY_ROW = 6;
// The menu pages of 105 blocks, each a bit of a selection character.
constexpr int SP_MAX_PAGES = (PAK_BLOCKS - 1) / SP_LETTERS + 1;
// One column: its letter (the title two columns on); two columns: the
// left and the right one.
constexpr int ONE_LETTER_COL = 14, ONE_TITLE_WIDTH = 63;
constexpr int LEFT_LETTER_COL = 2, RIGHT_LETTER_COL = 42, TWO_TITLE_WIDTH = 35;
constexpr int ONE_COLUMN_MAX = 14;
constexpr int COUNTS_ROW = 19, PAGES_COL = 19, SELECTED_COL = 44;
constexpr int ECHO_COL = 8, LAST_LETTER_COL = 13;

// Where the entries of the current menu page stand.
struct Layout {
    int block[SP_LETTERS];  // the blocks of the page, in letter order
    int n = 0;
    bool two = false;
    int half = 0;  // entries in the left column
};

Layout layout_of(const SinglePage& sp) {
    Layout l;
    for (int b = 0; b <= sp.last_block; b++)
        if (sp.letter[b] && sp.shownpg[b] == sp.page) l.block[l.n++] = b;
    // Fourteen in one column would reach the counts' row.
    l.two = l.n > ONE_COLUMN_MAX || (l.n == ONE_COLUMN_MAX && sp.pages > 1);
    l.half = l.two ? (l.n + 1) / 2 : l.n;
    return l;
}

void draw_entry(const SinglePage& sp, const Layout& l, int i) {
    int b = l.block[i];
    int colour = sp.selected[b] ? 5 : 1;
    int row = ENTRY_ROW + (i < l.half ? i : i - l.half);
    int letter_col = !l.two ? ONE_LETTER_COL : i < l.half ? LEFT_LETTER_COL : RIGHT_LETTER_COL;
    putchr(row, letter_col, sp.letter[b], colour);
    putstrn(row, letter_col + 2, pak_table.block[b].title.c_str(), colour,
            l.two ? TWO_TITLE_WIDTH : ONE_TITLE_WIDTH);
}

int selected_count(const SinglePage& sp) {
    int n = 0;
    for (int b = 0; b <= sp.last_block; b++) n += sp.letter[b] && sp.selected[b];
    return n;
}

void draw_counts(const SinglePage& sp) {
    if (sp.shown <= SP_LETTERS) return;
    putfmt(COUNTS_ROW, PAGES_COL, 8, "Menu screen %d of %d", sp.page, sp.pages);
    putfmt(COUNTS_ROW, SELECTED_COL, 8, "Selected: %3d out of %3d", selected_count(sp), sp.shown);
}

void draw_prompt(const SinglePage& sp, char echo) {
    putstr(SP_PROMPT_ROW, 1,
           sp.shown > SP_LETTERS ? "Enter: _  A-  PgUp/Dn Select   RETURN Execute   ESC Exit"
                                 : "Enter: _  A-  Select   RETURN Execute   ESC Exit",
           6);
    putchr(SP_PROMPT_ROW, LAST_LETTER_COL, sp.last_letter, 6);
    putstr(SP_PROMPT_ROW, 68, "ALT-H HELP", 2);
    if (echo) putchr(SP_PROMPT_ROW, ECHO_COL, echo, 6);
    gotorc(SP_PROMPT_ROW, ECHO_COL);
}

void draw_menu(const SinglePage& sp) {
    st.menu = MENU_SINGLE;
    clearscreen(11);
    putcenter(0, SINGLE_TITLE, 0);
    item_prompt(SP_MSG_ROW, false);
    status_line();
    status_fields(3);
    putcenter(4, pak_table.title.c_str(), 4);
    Layout l = layout_of(sp);
    for (int i = 0; i < l.n; i++) draw_entry(sp, l, i);
    draw_counts(sp);
}

void toggle(SinglePage* sp, char letter) {
    int b = find_bi(*sp, letter);
    sp->selected[b] = !sp->selected[b];
    sp->print[b] = sp->selected[b];
    Layout l = layout_of(*sp);
    for (int i = 0; i < l.n; i++)
        if (l.block[i] == b) draw_entry(*sp, l, i);
    draw_counts(*sp);
}

void select_all(SinglePage* sp, bool on) {
    for (int b = 0; b <= sp->last_block; b++)
        if (sp->letter[b]) sp->selected[b] = sp->print[b] = on;
}

// The stateline's view of the menu, kept current for the run that may
// queue the print or hand it over to another program.
void note_for_stateline(const SinglePage& sp, int copy, int block) {
    st.sp_copy = (char)('0' + copy);
    st.sp_block = block;
    st.sp_page = sp.page;
    st.selection = selection_text(sp);
}

int first_selected(const SinglePage& sp) {
    for (int b = 0; b <= sp.last_block; b++)
        if (sp.letter[b] && sp.selected[b]) return b;
    return -1;
}

// Print the chosen pages in `copies` copies ('1' to '9').
void print_pages(SinglePage* sp, int set, char copies, const std::string& path) {
    // Nothing chosen would send the printer a job with no page in it.
    if (!any_selected(*sp)) {
        beep();
        st.infinite = false;
        return;
    }
    st.copies_key = copies;
    run.copies = copies - '0';
    print_job_begin(fp.rpt_base + "-" + (set == 0 ? 'B' : 'D'), first_selected(*sp));
    progress = Progress();
    progress.row = SP_PROMPT_ROW;
    progress.copies = copies;
    show_progress();

    int copy = 1, start = 0;
    // A resumed run goes on where the stateline says, once.
    if (st.resuming) {
        if (st.sp_copy >= '0' && st.sp_copy <= '9') copy = st.sp_copy - '0';
        // A block the script does not have (a stateline of the main menu
        // says 48) starts from the first.
        if (st.sp_block >= 0 && st.sp_block < pak_table.count) start = st.sp_block;
        apply_selection(sp, st.selection);
    }
    bool stopped = false;
    for (;;) {
        if (st.infinite && copy > 9) copy = 0;
        if (!st.infinite && copy > run.copies) break;
        progress.copy = (char)('0' + copy);
        for (int b = start; b < PAK_BLOCKS && b < pak_table.count && !stopped; b++) {
            note_for_stateline(*sp, copy, b);
            st.align_first = true;
            if (!sp->print[b]) continue;
            progress.letter = sp->letter[b] ? sp->letter[b] : '*';
            show_progress();
            stopped = doprint(SP_MSG_ROW, PROMPT_COL, path, b + 1) == KEY_ESC;
        }
        if (stopped) break;
        start = 0;
        copy++;
    }
    print_job_end();
    // A stopped print's redirection would catch the next print too.
    clear_redirect();
    st.infinite = false;
}

// A menu page's bit in a selection character.  The page is checked before
// it is a shift's count: GCC 12 at -O2 got the unchecked test wrong.
unsigned page_bit(int page) { return page >= 1 && page <= SP_MAX_PAGES ? 1u << (page - 1) : 0; }

}  // namespace

void clear_spage(int set) { spage[set] = SinglePage(); }

void letter_blocks(SinglePage* sp) {
    sp->shown = 0;
    sp->last_block = pak_table.count - 1;
    for (int b = 0; b < PAK_BLOCKS; b++) {
        sp->letter[b] = 0;
        sp->shownpg[b] = 0;
        if (b >= pak_table.count) {
            sp->selected[b] = sp->print[b] = false;
        } else if (pak_table.block[b].hidden) {
            sp->selected[b] = false;
            sp->print[b] = true;
        } else {
            sp->letter[b] = (char)('A' + sp->shown % SP_LETTERS);
            sp->shownpg[b] = sp->shown / SP_LETTERS + 1;
            sp->print[b] = sp->selected[b];
            sp->shown++;
        }
    }
    sp->pages = sp->shown > 0 ? (sp->shown - 1) / SP_LETTERS + 1 : 1;
    if (sp->page < 1 || sp->page > sp->pages) sp->page = 1;
    sp->first_block = 0;
    sp->last_letter = 'A';
    bool first = true;
    for (int b = 0; b <= sp->last_block; b++) {
        if (!sp->letter[b] || sp->shownpg[b] != sp->page) continue;
        if (first) sp->first_block = b;
        first = false;
        sp->last_letter = sp->letter[b];
    }
}

int find_bi(const SinglePage& sp, char letter) {
    for (int b = 0; b <= sp.last_block; b++)
        if (sp.letter[b] == letter && sp.shownpg[b] == sp.page) return b;
    fatal("find_bi()");
}

std::string selection_text(const SinglePage& sp) {
    std::string s(SP_LETTERS, '@');
    for (int b = 0; b <= sp.last_block; b++)
        if (sp.letter[b] && sp.selected[b])
            s[sp.letter[b] - 'A'] = (char)(s[sp.letter[b] - 'A'] | page_bit(sp.shownpg[b]));
    return s;
}

void apply_selection(SinglePage* sp, const std::string& text) {
    for (int b = 0; b <= sp->last_block; b++) {
        if (!sp->letter[b]) continue;
        size_t at = (size_t)(sp->letter[b] - 'A');
        unsigned c = at < text.size() ? (unsigned char)text[at] : '@';
        unsigned bits = c >= '@' ? c - '@' : 0;
        sp->selected[b] = sp->print[b] = (bits & page_bit(sp->shownpg[b])) != 0;
    }
}

bool any_selected(const SinglePage& sp) { return first_selected(sp) >= 0; }

int single_page_menu(int set) {
    if (set != 0 && set != 1) fatal("dopmenu2()");
    SinglePage& sp = spage[set];
    st.sp_set = set;
    st.menu = MENU_SINGLE;
    putcenter(11, "....Loading....", 8);
    if (st.printer >= 1 && st.printer <= pcd.count) loadpt(pcd.prn[st.printer].location);
    char order = st.order_f;
    page_printer_order();
    const std::string path = items[set == 0 ? 0 : 2].path;
    propak(path, PAK_LOAD_ONLY, false, 0, 0);
    letter_blocks(&sp);
    if (st.resuming) {
        sp.page = st.sp_page;
        letter_blocks(&sp);
        apply_selection(&sp, st.selection);
    }
    for (;;) {
        letter_blocks(&sp);
        draw_menu(sp);
        if (sp.shown == 0) {
            warning("No single pages to select from this PAK");
            st.order_f = order;
            return KEY_ESC;
        }
        char echo = 0;
        bool redraw = false;
        while (!redraw) {
            draw_prompt(sp, echo);
            int key = getkey();
            int c = key < 0x100 ? upcase(key) : key;
            if (c >= 32 && c <= 126) echo = (char)c;
            if (c >= 'A' && c <= sp.last_letter) {
                toggle(&sp, (char)c);
            } else if ((key == KEY_PGDN || key == KEY_PGUP) && sp.pages > 1) {
                sp.page = key == KEY_PGDN ? sp.page % sp.pages + 1 : (sp.page + sp.pages - 2) % sp.pages + 1;
                redraw = true;
            } else if (key == KEY_SHIFT_F9 || key == KEY_SHIFT_F10) {
                select_all(&sp, key == KEY_SHIFT_F10);
                redraw = true;
            } else if (key == KEY_ALT_B) {
                if (any_selected(sp))
                    build_a_pak(set);
                else
                    info("You must have at least one page selected for BUILD A PAK");
                redraw = true;
            } else if (key == KEY_ALT_H) {
                helpview(HELP_FILE, PRINT_HELP_PAGE);
                redraw = true;
            } else if (key == KEY_ALT_0 || key == KEY_ENTER || (c >= '1' && c <= '9')) {
                char copies = key == KEY_ENTER ? setting_letter(st.copies_f) : (char)c;
                if (key == KEY_ALT_0) {
                    st.infinite = true;
                    copies = '9';
                }
                print_pages(&sp, set, copies, path);
                redraw = true;
            } else if (key == KEY_ESC) {
                st.order_f = order;
                return KEY_ESC;
            } else if (key == KEY_F3) {
                if (askstop()) {
                    st.order_f = order;
                    return KEY_F3;
                }
            } else {
                beep();
            }
        }
    }
}
