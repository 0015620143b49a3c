// The information screen (Alt-T): the program's versions, the PAK and
// configuration versions it reads, memory and disk figures, the sizes of the
// report and its addendum, and the keys of the menus.  The memory figures
// are this process's, as the platform tells them: the heap's free bytes,
// the stack still free below its limit, the heap's free top (the largest
// block it hands out without asking the system for more), and the memory
// the system could still give programs.
#include <climits>

#include "formprt/formprt.h"
#include "formprt/menus.h"
#include "formprt/messages.h"
#include "formprt/pak.h"
#include "formprt/print_state.h"
#include "formprt/text.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "platform/sysinfo.h"

namespace {

constexpr const char CODE_VERSION[] = "1.6U";
constexpr const char COMPILE_VERSION[] = "021892";

unsigned clip(unsigned long long v) { return v > UINT_MAX ? UINT_MAX : (unsigned)v; }

int report_drive() {
    return fp.rpt_path.size() >= 2 && fp.rpt_path[1] == ':' ? fp.rpt_path[0] : 'C';
}

}  // namespace

void info_screen() {
    clearscreen(11);
    conprint("Release version: %s\n", release_version);
    conprint("Code version: %s  Pageing: %s  Expando: %s  Hard_replace: %s\n", CODE_VERSION,
             "NOT ACTIVE", "NOT ACTIVE", "ACTIVE");
    conprint("Compile version: %s\n", COMPILE_VERSION);
    conprint("Print version: %s\nPAK/PCD files. Version numbers that will work:\n", PRINT_VERSION);
    for (const char* v : PAK_VERSIONS) conprint("\t%s", v);
    SysMemory m;
    sys_memory(&m);
    conprint("\nHeap: _memavl()=%u stackavail()=%u _memmax()=%u", clip(m.heap_free),
             clip(m.stack_free), clip(m.heap_top));
    long long system_free = m.system_free > LONG_MAX ? LONG_MAX : m.system_free;
    conprint("\nFree system memory: %ld    Free disk space: %ld", (long)system_free,
             freespace(report_drive()));
    conprint("\nreport_filesize: %ld        reportaw_filesize: %ld", fp.rpt_size, fp.add_size);
    if (st.debug) {
        conprint("\n\nSPECIAL KEYS:");
        conprint("\n   ALT-7  PAK trace toggle, spawn, args, stateline.  ALT-1 color 1.");
        conprint("\n   CTRL-D Dump data.                                 ALT-2 mono.");
        conprint("\n   ALT-U  Heap Walk.                                 ALT-3 color 2.");
        conprint("\n   ALT-S  DOS shell.      ALT-5 random ex test.      ALT-6 expando test.");
    }
    conprint("\nMISC KEYS:");
    conprint("\n   P     Stop printing.          F3    Exit print.");
    conprint("\n   ALT-T Tell print info.");
    conprint("\n   ALT-0 Infinite copies.");
    conprint("\n   ALT-A Will advance printer selected.");
    conprint("\n   ALT-C Configuration checking toggle (on/off).");
    putstr(24, 65, "* Hit RETURN *", 10);
    while (getkey() != KEY_ENTER) {
    }
    clearscreen(11);
}
