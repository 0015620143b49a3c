// The keys of the main menu in debug mode: the PAK trace, the two test
// flags, the three built-in colour sets, a command shell and the data
// dump.  Alt-U's heap walk gives the heap's totals: the C library keeps its
// blocks to itself.  The dump's first line gives
// what stands for the segments in a flat address space: where the data and
// the code were loaded, the stack's start and the heap's end (the break).
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "formprt/formprt.h"
#include "formprt/items.h"
#include "formprt/menus.h"
#include "formprt/messages.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"
#include "formprt/page_map.h"
#include "formprt/printer_config.h"
#include "formprt/propak.h"
#include "formprt/replace.h"
#include "formprt/single_page.h"
#include "lib/block.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "platform/exec.h"
#include "platform/video.h"
#include "platform/sysinfo.h"

namespace {

// Colour 1, mono and colour 2: attribute bytes of the 16 colour numbers.
const uint8_t COLOUR_SETS[3][16] = {
    {0x1F, 0x1E, 0x1A, 0x1B, 0x1C, 0x70, 0x17, 0x1F, 0x17, 0x4F, 0x4E, 0x17, 0x1D, 0x2F, 0x3F,
     0x1E},
    {0x0F, 0x0F, 0x0F, 0x07, 0x0F, 0x70, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70, 0x70,
     0x0F},
    {0x3F, 0x3E, 0x3A, 0x30, 0x3C, 0x4F, 0x30, 0x3F, 0x30, 0x4F, 0x4E, 0x30, 0x3D, 0x2F, 0x1F,
     0x3E},
};

// Dump output, page after page.
struct Pager {
    int rows = 0;
};

void page_end() {
    putstr(24, 65, "* Hit RETURN *", 10);
    while (getkey() != KEY_ENTER) {
    }
    clearscreen(11);
}

void dump(Pager* pg, const std::string& text) {
    for (char c : text) {
        if (c == '\n' && ++pg->rows >= 23) {
            page_end();
            pg->rows = 0;
            continue;
        }
        conputc(c);
    }
}

std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out += c < 32 || c == 127 ? '.' : (char)c;
    return out;
}

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* format, ...) {
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// A yes-or-Esc question on row 24: true for yes (Enter or Y).
bool ask(const std::string& question) {
    putstr(24, 0, question.c_str(), 5);
    for (;;) {
        int k = getkey();
        if (k == KEY_ESC) return false;
        if (k == KEY_ENTER || upcase(k) == 'Y') return true;
        beep();
    }
}

void dump_state(Pager* pg) {
    SysMemory m;
    sys_memory(&m);
    dump(pg, fmt("\nDS:%lx  CS:%lx  SS:%lx  ES:%lx\n", m.data_start, m.code_start,
                 (unsigned long)(uintptr_t)fp.stack_base, m.brk));
    dump(pg, fmt("\n# of printers = %d   current = %d\n", pcd.count, st.printer));
    for (int i = 1; i <= PCD_PRINTERS; i++) {
        const ConfPrinter& p = pcd.prn[i];
        dump(pg, fmt("\npconfig[%d] = %2d  %2d  %2d  %2d  <%-25.25s> >%s", i, p.location, p.feed,
                     p.paper, p.kind, p.name.c_str(), p.device.c_str()));
    }
    dump(pg, fmt("\n\nstateline = <%s>\n", st.stateline.c_str()));
    dump(pg, fmt("\nst.stage_f  = '%c' %d.", st.stage_f, st.stage_f));
    dump(pg, fmt("\nst.copies_f = '%c' %d.", st.copies_f, st.copies_f));
    dump(pg, fmt("\nst.queue_f  = '%c' %d.", st.queue_f, st.queue_f));
    dump(pg, fmt("\nst.order_f  = '%c' %d.", st.order_f, st.order_f));
    dump(pg, fmt("\nst.spawn_f  = '%c' %d.\n", st.spawn_f, st.spawn_f));
    for (int i = 0; i < ITEM_COUNT; i++)
        dump(pg, fmt("%c = <%-20.20s> <%-20.20s> printer %d\n", item_letter(i),
                     items[i].title.c_str(), items[i].path.c_str(), items[i].printer));
    const PrinterDef& d = pcd.def;
    dump(pg, fmt("\n%2d %s", 1, d.name.c_str()));
    dump(pg, fmt("\n%2d %s", 2, d.device.c_str()));
    for (int i = 0; i < PCD_COMMANDS; i++)
        dump(pg, fmt("\n%2d %s", i + 3, printable(d.cmd[i]).c_str()));
    dump(pg, fmt("\n14 %d   %d   %d %d", d.check_char, d.left_margin, d.print_mode, d.spare));
}

// The blocks and their commands; `substituted` shows each command as it
// runs, its variables replaced.
void dump_pak(Pager* pg, bool substituted) {
    for (int b = 0; b < pak_table.count; b++) {
        const PakBlock& k = pak_table.block[b];
        dump(pg, fmt("\n---------> ord %d, rep %d, pagetype %d, draft-ptype %d, final-ptype %d   %s",
                     k.order, k.repeat, k.page_type, k.draft_paper, k.final_paper,
                     k.hidden ? "HIDDEN" : k.title.c_str()));
        for (int c = 0; c < k.count; c++) {
            std::string cmd = k.cmd[c];
            char result[REPLACE_SIZE];
            if (substituted && is_substituted(cmd[0]) &&
                replace(cmd.c_str(), result, sizeof result) == REPLACED)
                cmd = result;
            dump(pg, fmt("\n[%d][%d] %3u.%-3u >%s", b, c, k.mask1[c], k.mask2[c],
                         printable(cmd).c_str()));
        }
    }
}

// The print map of each page; a key stops it.
void dump_maps(Pager* pg) {
    for (int page = 1; page <= MAP_PAGES; page++) {
        if (!print_maps.page[page]) continue;
        dump(pg, fmt("\n---------- page[%d]\nxxx -  row scol ecol format\n", page));
        for (int i = 0; i < map_entries(page); i++) {
            // A key pressed stops it (a key script is not pressing one).
            if (video.backend != VID_HEADLESS && keywaiting()) {
                getkey();
                return;
            }
            const MapEntry& e = print_maps.page[page][i];
            dump(pg, fmt("%3d - %4d %4d %4d %d\n", i, e.row, e.scol, e.ecol, e.format));
        }
    }
}

void dump_spage(Pager* pg) {
    const SinglePage& sp = spage[0];
    dump(pg, fmt("\npage:       %d", sp.page));
    dump(pg, fmt("\nmaxpage:    %d", sp.pages));
    dump(pg, fmt("\nmenuend:    %c", sp.last_letter));
    dump(pg, fmt("\nablock:     %d", sp.first_block));
    dump(pg, fmt("\nnum_shown:  %d", sp.shown));
    dump(pg, fmt("\nlast_block: %d\n", sp.last_block));
    for (int b = 0; b < PAK_BLOCKS; b++)
        dump(pg, fmt("\n%3d - shown: %c, shownpg: %d, selected: %d, block: %d", b,
                     sp.letter[b] ? sp.letter[b] : ' ', sp.shownpg[b], sp.selected[b], sp.print[b]));
}

void dump_labels(Pager* pg) {
    int n = 0;
    clearscreen(11);
    for (int b = 0; b < pak_table.count; b++)
        for (int c = 0; c < pak_table.block[b].count; c++) {
            const std::string& cmd = pak_table.block[b].cmd[c];
            if (cmd[0] != ':') continue;
            if (n > 0 && n % (23 * 4) == 0) page_end();
            putstrn(n % 23, (n / 23 % 4) * 19, cmd.c_str() + 1, 8, 18);
            n++;
        }
    pg->rows = 0;
}

void data_dump() {
    Pager pg;
    clearscreen(11);
    dump_state(&pg);
    page_end();
    const PrintItem& item = items[item_index(st.item)];
    if (item.path.empty()) return;
    // A new page of the dump, after its question.
    auto section = [&pg](const std::string& question) {
        if (!ask(question)) return false;
        clearscreen(11);
        pg.rows = 0;
        return true;
    };
    if (section(fmt("Read selected pak [%s], or hit ESC to skip.", item.path.c_str()))) {
        loadpak(item.path);
        dump_pak(&pg, false);
        page_end();
    }
    if (!section(fmt("Read selected pak with replace [%s], or hit ESC to exit.", item.path.c_str())))
        return;
    loadpak(item.path);
    dump_pak(&pg, true);
    page_end();
    if (section(fmt("List PAK labels for current pak [%s], or hit ESC to skip.",
                    pak_table.path.c_str()))) {
        dump_labels(&pg);
        page_end();
    }
    if (section("Dump page[] FFIELD data, or hit ESC to skip.")) {
        dump_maps(&pg);
        page_end();
    }
    if (section("List spage[0] data, or hit ESC to skip.")) {
        dump_spage(&pg);
        page_end();
    }
}

// The heap walk.  The C library gives no way to visit its blocks one by
// one, so the walk reports what it does give: the heap's totals, which a
// whole walk ends with, and the number of its free blocks.
void heap_dump() {
    clearscreen(11);
    conprint("heapdump() Hit a key to start.\n\n");
    getkey();
    SysMemory m;
    sys_memory(&m);
    conprint("%5lu free blocks\r\n", m.free_blocks);
    conprint("OK - end of heap");
    conprint("\n%ld total heap size takeup.  %lu used.  %lu freed.", (long)m.heap_size, m.heap_used,
             m.heap_free);
    conprint("\nmemavl %lu,  stackavail %lu", m.heap_free, m.stack_free);
    conprint("\nDone. Hit a key.");
    getkey();
    clearscreen(11);
}

void dos_shell() {
    clearscreen(11);
    conprint("DOS SHELL. Use EXIT to get back to print.\n");
    exec_system("");
}

}  // namespace

bool debug_key(int key) {
    switch (key) {
        case KEY_ALT_7:
            st.trace = !st.trace;
            return true;
        case KEY_ALT_5:
            st.random_test = !st.random_test;
            return true;
        case KEY_ALT_6:
            st.expando = !st.expando;
            return true;
        case KEY_ALT_1:
        case KEY_ALT_2:
        case KEY_ALT_3:
            if (logon_block)
                std::memcpy(logon_block + BLK_COLOURS, COLOUR_SETS[(key - KEY_ALT_1) >> 8], 16);
            return true;
        case KEY_CTRL_D:
            data_dump();
            return true;
        case KEY_ALT_U:
            heap_dump();
            return true;
        case KEY_ALT_S:
            dos_shell();
            return true;
        default:
            return false;
    }
}
