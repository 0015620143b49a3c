// The status fields, status line, printer list and item prompt of the
// print menus.
#include "formprt/menu_fields.h"

#include <cstring>
#include <string>

#include "formprt/channel.h"
#include "formprt/formprt.h"
#include "formprt/items.h"
#include "formprt/messages.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "lib/screen.h"

namespace {

const char* kind_prompt(int kind) {
    switch (kind) {
        case KIND_FILE:
            return "When file media ready, press RETURN to process selected PAK.";
        case KIND_PRINTER:
            return "When printer ready, press RETURN to process selected PAK.";
        case KIND_LASER:
            return "When LASER printer ready, press RETURN to process selected PAK.";
        default:
            return "Press RETURN to process selected PAK.";
    }
}

// Printer numbers count from 1, so 0 and negative markers such as SINGLE_PAGE (-2) fail here, as
// does every number when no printer is configured. Callers test this before they index pcd.prn.
bool valid_printer(int n) { return n >= 1 && n <= pcd.count; }

}  // namespace

void clear_row(int row) { clearwin(11, row, 1, row, 78); }

void status_fields(int row) {
    // Most fields below are written just when they apply, so the row is blanked first to remove
    // those that no longer do.
    clearwin(8, row, 1, row, 78);
    if (st.debug) {
        putstr(row, 1, "T", 10);
        if (st.resuming) {
            putstr(row, 3, "Run-", 8);
            putchr(row, 7, st.function, 10);
        }
    }
    if (st.expando) putstr(row, 10, "X", 10);
    if (st.infinite) putstr(row, 12, "Inf copies", 8);
    if (!st.config_check) putstr(row, 24, "Config LOCKED", 8);
    const char* order = nullptr;
    switch (setting_letter(st.order_f)) {
        case 'N':
            order = "Order NORM";
            break;
        case 'I':
            order = "Order INV ";
            break;
        case 'A':
            order = "Order ALT ";
            break;
        default:
            fatal("miscinfo()");
    }
    if (!is_locked(st.order_f)) putstr(row, 39, order, 8);
    if (!is_locked(st.queue_f) && setting_letter(st.queue_f) == 'Q') putstr(row, 51, "Q ON", 8);
    if (!is_locked(st.stage_f))
        putstr(row, 57, setting_letter(st.stage_f) == 'F' ? "Stage FINAL" : "Stage DRAFT", 8);
    if (!copies_locked()) putfmt(row, 70, 8, "Copies %c", st.copies_f);
}

void status_line() {
    clearwin(11, 1, 0, 1, 79);
    int col = 5;
    if (valid_printer(st.printer)) {
        const std::string& device = pcd.prn[st.printer].device;
        putstrn(1, col, device.c_str(), 5, 40);
        // The redirect path starts one column after the device name and may run up to column 45. A
        // 10-character device puts it at column 16 with 30 columns left; a device of 40 or more
        // leaves no room and the path is dropped.
        col += (int)device.size() + 1;
    }
    if (!out.redirect.empty() && col < 46) putstrn(1, col, out.redirect.c_str(), 8, 46 - col);
    // The report name is right-aligned to end at column 75: "SAMPLE" starts at 70. A name longer
    // than 30 characters starts at 46 instead and runs further right.
    int end = 76 - (int)fp.rpt_base.size();
    putstr(1, end < 46 ? 46 : end, fp.rpt_base.c_str(), 5);
    if (st.trace) putstr(0, 0, "PAK TRACE", 10);
}

void printer_list(int row, int col) {
    putstr(row, col, "CURRENT PRINTER CONFIGURATION (PRINTER / FEED / PAPER):", 4);
    for (int i = 1; i <= pcd.count; i++) {
        const ConfPrinter& p = pcd.prn[i];
        int colour = i == st.printer ? 5 : 1;
        std::string line = p.name + " / " + list_name(LIST_FEEDS, p.feed) + " / " +
                           list_name(LIST_PAPERS, p.paper);
        // Printer 1 goes on the row below the heading, so the number shown is also its index in
        // pcd.prn.
        putfmt(row + i, col + 2, colour, "%d", i);
        putstrn(row + i, col + 4, line.c_str(), colour, 71);
    }
}

// Besides writing the prompt, this sets st.printer when the item has a valid match, so callers
// draw the printer list and status line afterwards. While resuming, the row is just blanked and
// the printer kept.
void item_prompt(int row, bool main_menu) {
    clear_row(row);
    if (st.resuming) return;
    // With the check off the item's match is ignored, and the printer chosen by hand stays
    // current.
    if (!st.config_check) {
        putstr(row, PROMPT_COL, "Press RETURN to process selected PAK.", 6);
        return;
    }
    const PrintItem& item = items[item_index(st.item)];
    int printer = item.printer;
    if (printer == SINGLE_PAGE) {
        char above = st.item == 'B' ? 'A' : 'C';
        printer = items[item_index(above)].printer;
        // A single-page item borrows the match of the item above it; if that has none, the current
        // printer is kept.
        if (!valid_printer(printer)) printer = st.printer;
        if (valid_printer(printer)) st.printer = printer;
        if (main_menu) {
            char text[] = "Press RETURN for list of pages from above PAK  .";
            // sizeof counts the closing zero, so size - 3 is the second blank before the full
            // stop, where the letter goes.
            text[sizeof text - 3] = above;
            putstr(row, PROMPT_COL, text, 6);
            return;
        }
    }
    if (!valid_printer(printer)) {
        putstr(row, PROMPT_COL, "!!! No match up printer to this PAKs' first page !!!", 10);
        return;
    }
    st.printer = printer;
    putstr(row, PROMPT_COL, kind_prompt(pcd.prn[printer].kind), 6);
}
