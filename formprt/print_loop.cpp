// The main print menu's print loop (see print_loop.h).
//
//   1. The copies, the alignment asked for once, the progress line.
//   2. The current printer's definition (a page printer may set the page
//      order for the print), the item's print script, the printer for its
//      first block, the output opened and the printer's job start sent.
//   3. Copy after copy: the script run from its first block to its last.
//   4. The job end, the output closed, the page order and the redirection
//      as they were, infinite copies off.
#include "formprt/print_loop.h"

#include "formprt/channel.h"
#include "formprt/items.h"
#include "formprt/messages.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/printer_config.h"
#include "formprt/propak.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "formprt/formprt.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/keyboard.h"
#include "platform/video.h"

Progress progress;

namespace {

constexpr int PROGRESS_COL = 3;
constexpr int COPY_COL = 17, COPIES_COL = 22, LETTER_COL = 24;
constexpr const char PROGRESS_TEXT[] =
    "PRINTING COPY # OF #   ......   Hit P anytime to stop printing";
constexpr int QUEUE_WAIT_MS = 1000;

// A second, or until a key is pressed.  A key typed at the keyboard ends
// the wait and is gone; a key script's next key is kept for what follows.
void queue_pause() {
    long start = clock_ms();
    while (clock_ms() - start < QUEUE_WAIT_MS) {
        if (kbd_wait(100)) {
            if (video.backend != VID_HEADLESS) kbd_read();
            return;
        }
    }
}

}  // namespace

void page_printer_order() {
    if (pcd.def.print_mode != MODE_PAGE || st.resuming) return;
    const std::string& end = pcd.def.cmd[CMD_ALIGN_END];
    char c = end.size() > 1 ? end[1] : 0;
    bool locked = st.order_f >= 'a' && st.order_f <= 'z';
    if (c == 'A' || c == 'I' || c == 'N') st.order_f = locked ? (char)(c - 'A' + 'a') : c;
}

void print_job_begin(const std::string& name, int first_block) {
    // However often a printer switch or a command closes and opens the
    // output, the print is one job: one PDF on a PDF printer.
    dev_job_begin(name);
    if (first_block >= 0 && first_block < pak_table.count) config_ok(first_block);
    prtopen();
    job_start();
}

void print_job_end() {
    job_end();
    if (out.open) prtclose();
    dev_job_end();
}

void show_progress() {
    clear_row(progress.row);
    putstr(progress.row, PROGRESS_COL, PROGRESS_TEXT, 2);
    putchr(progress.row, COPY_COL, progress.copy, 2);
    putchr(progress.row, COPIES_COL, progress.copies, 2);
    putchr(progress.row, LETTER_COL, progress.letter, 2);
}

int doprint(int row, int col, const std::string& path, int mode) {
    if (mode == PAK_LOAD_ONLY || mode == PAK_LOAD_RUN) fatal("doprint() arg4");
    st.block = st.command = 0;
    if (queuing()) {
        putstr(row, col, "Queuing being processed", 8);
        queue_pause();
    }
    putstr(row, col, "Executing ", 1);
    putstr(row, col + 10, path.c_str(), 1);
    int result = propak(path, mode, true, row, col);
    if (run.stop) {
        run.stop = false;
        return KEY_ESC;
    }
    clear_row(row);
    return queuing() ? KEY_ESC : result;
}

void main_print(char copies) {
    st.copies_key = copies;
    run.copies = copies - '0';
    st.align_first = true;
    clear_row(MAIN_MSG_ROW);
    progress = Progress();
    progress.copies = copies;
    show_progress();
    if (st.menu == MENU_MAIN) status_fields(3);  // "Inf copies" while they run

    const std::string& path = items[item_index(st.item)].path;
    if (st.printer >= 1 && st.printer <= pcd.count) loadpt(pcd.prn[st.printer].location);
    char order = st.order_f;
    page_printer_order();
    propak(path, PAK_LOAD_ONLY, false, 0, 0);
    // A print that handed over to another program goes on on the printer
    // it was on (its stateline's).
    bool chained = st.resuming && st.function == 'J';
    print_job_begin(fp.rpt_base + "-" + st.item, chained ? -1 : 0);

    int copy = st.resuming && st.main_copy >= '0' && st.main_copy <= '9' ? st.main_copy - '0' : 1;
    for (;;) {
        if (st.infinite && copy > 9) copy = 0;
        if (!st.infinite && copy > run.copies) break;
        st.main_copy = (char)('0' + copy);
        progress.copy = st.main_copy;
        putchr(progress.row, COPY_COL, progress.copy, 2);
        if (doprint(MAIN_MSG_ROW, PROMPT_COL, path, PAK_RUN_ALL) == KEY_ESC) break;
        copy++;
    }

    print_job_end();
    st.order_f = order;
    clear_redirect();
    st.infinite = false;
}
