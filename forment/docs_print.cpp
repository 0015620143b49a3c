// Printing a documents or block file: the document printer DOCOUT.COM,
// found in the print program's directory, runs as a child with the logon
// area and the file's full name in its command tail.  It says itself what
// went wrong while printing; only a printer that cannot be started at all is
// reported here.
#include <cstdio>
#include <cstring>
#include <string>

#include "forment/docs.h"
#include "lib/block.h"
#include "lib/keyboard.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "platform/area.h"
#include "platform/dosfs.h"

namespace {

constexpr int TAIL_MAX = 126;  // a DOS command tail: length byte, text, CR

void cannot_spawn() {
    rect r = {8, 21, 14, 58};
    savewin(r);
    drawwin(21, 8, 57, 13, nullptr, 9);
    putstr(10, 23, "Error...Cannot Spawn DOCOUT.COM", 9);
    putstr(11, 27, "Press any key to continue", 9);
    getkey();
    restwin(r);
}

}  // namespace

bool print_docs_file(const char* path) {
    char* p = makepath(pair_drive(BLK_PRINT_PROG), pair_dir(BLK_PRINT_PROG), "docout.com");
    std::string program = p ? p : "";
    // The whole name: the printer runs in the programs' directory, not in
    // the documents directory.
    std::string name;
    if (dos_full_path(path, &name) != DOS_OK) name = path;
    if (program.empty() || name.size() + 3 > (size_t)TAIL_MAX) {
        cannot_spawn();
        return false;
    }
    std::string tail;
    tail += (char)(name.size() + 1);
    tail += ' ';
    tail += name;
    tail += '\r';
    rect all = {0, 0, 24, 79};
    savewin(all);
    unsigned r = spawnlogon(program.c_str(), tail.c_str(), area_attach().segment, 0);
    restwin(all);
    if ((r >> 8) == 0xFF) {
        cannot_spawn();
        return false;
    }
    return true;
}
