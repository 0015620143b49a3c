// The help viewer: whole pages of FORM.HLP copied into video memory, their
// colour numbers mapped through the block's colour table.
#include "lib/help.h"

#include <cstdio>
#include <memory>

#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/dosfs.h"
#include "platform/video.h"

namespace {
// Show one page; false when it could not be read whole.
bool show_page(FILE* f, int page, uint8_t* rec) {
    if (std::fseek(f, (long)page * HELP_RECORD, SEEK_SET) != 0) return false;
    if (std::fread(rec, 1, HELP_RECORD, f) != (size_t)HELP_RECORD) return false;
    for (int i = HELP_HEADER + 1; i < HELP_RECORD; i += 2) rec[i] = colour_attr(rec[i] & 15);
    for (int i = 0; i < VID_BYTES; i++) video.cells[i] = rec[HELP_HEADER + i];
    return true;
}
}  // namespace

void helpview(const char* file, int start) {
    rect whole = {0, 0, 24, 79};
    savewin(whole);
    cursorshape(15, 0);

    int err = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> held(dos_fopen(file, "rb", &err), std::fclose);
    FILE* f = held.get();
    if (!f) {
        beep();
    } else {
        uint8_t local[HELP_RECORD];
        uint8_t* rec = lib.io_buf ? lib.io_buf : local;
        std::fseek(f, 0, SEEK_END);
        long size = std::ftell(f);
        int pages = size > 0 ? (int)(size / HELP_RECORD) : 0;
        // A start page at or beyond the page count shows the first page.
        int page = (start < 0 || start >= pages) ? 0 : start;
        for (;;) {
            if (!show_page(f, page, rec)) {
                beep();
                break;
            }
            uint16_t k = getkey();
            if ((k == KEY_UP || k == KEY_PGUP) && page > 0) {
                page--;
            } else if ((k == KEY_DOWN || k == KEY_PGDN) && page + 1 < pages) {
                page++;
            } else if (k != KEY_UP && k != KEY_PGUP && k != KEY_DOWN && k != KEY_PGDN) {
                break;
            }
        }
    }
    restwin(whole);
    cursorshape(0, 7);
}
