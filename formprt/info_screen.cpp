// The information screen (Alt-T): the program's versions, the PAK and
// configuration versions it reads, memory and disk figures, the sizes of the
// report and its addendum, and the keys of the menus.  The memory figures
// are this system's: the heap's free bytes and its releasable top, the stack
// still free below its limit, and the free memory of the machine.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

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

namespace {

constexpr const char CODE_VERSION[] = "1.6U";
constexpr const char COMPILE_VERSION[] = "021892";

unsigned clip(unsigned long long v) { return v > UINT_MAX ? UINT_MAX : (unsigned)v; }

unsigned stack_free() {
    struct rlimit r;
    if (getrlimit(RLIMIT_STACK, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return UINT_MAX;
    char here;
    unsigned long used = fp.stack_base > &here ? (unsigned long)(fp.stack_base - &here) : 0;
    return r.rlim_cur > used ? clip(r.rlim_cur - used) : 0;
}

long system_free() {
    long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? pages * size : -1;
}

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
    struct mallinfo2 m = mallinfo2();
    conprint("\nHeap: _memavl()=%u stackavail()=%u _memmax()=%u", clip(m.fordblks), stack_free(),
             clip(m.keepcost));
    conprint("\nFree system memory: %ld    Free disk space: %ld", system_free(),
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
