// Reading vesk.pcd (see printer_config.h).  loadpaper reads the header once
// per report; loadpt reads one printer definition each time a printer
// becomes current.  Every fault of the file is one of the parser's numbered
// errors, with the line it was found on.
#include "formprt/printer_config.h"

#include <cstdio>
#include <cstring>

#include "formprt/channel.h"
#include "formprt/menu_fields.h"
#include "formprt/messages.h"
#include "formprt/pak.h"
#include "formprt/pak_load.h"
#include "formprt/print_state.h"

// Fills pcd and the default settings in st from the configuration file, and switches printers when
// a block needs other paper. loadpaper keeps just the name and device of each definition; loadpt
// opens the file again and reads one definition whole into pcd.def. loadpaper must come first,
// because it clears pcd, the loaded definition included. config_ok then works from pcd, st and the
// loaded script in pak_table, and calls loadpt itself when it changes the printer.
PaperConfig pcd;

namespace {

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

void open_config(PakFile* file) {
    std::string path = pcd_path();
    if (!pak_open(file, path)) {
        char text[160];
        std::snprintf(text, sizeof text, "loadpaper() Paper file [%s] not found", path.c_str());
        fatal(text);
    }
    check_version(file);
}

// The next line with a type, which must be `want`: the end of the file is
// error 1, another type error `wrong`.
std::string expect(PakFile* file, int want, int wrong, bool keep_type = false) {
    int type;
    std::string value = read_pakline(file, &type, keep_type);
    if (type == PAK_EOF) errmsg(1, file->path);
    if (type != want) errmsg(wrong, file->path);
    return value;
}

// One setting line: its letter, upper case, checked against `letters`
// (copies: the digits 1 to 9), and whether it is locked ("L x").
char setting(PakFile* file, const char* letters, bool* locked) {
    std::string v = expect(file, 'T', 2);
    const char* p = v.c_str();
    *locked = upper((unsigned char)*p) == 'L';
    // No setting has L among its letters, so a leading L can only mean a lock. "L d" skips the L
    // and the blank and returns D with *locked true; plain "d" returns D unlocked.
    if (*locked) {
        p++;
        while (*p == ' ') p++;
        if (*p == 0) errmsg(6, file->path);
    }
    char c = (char)upper((unsigned char)*p);
    // strchr also matches the terminating zero, so an empty value has to be ruled out by c == 0
    // before the search.
    if (!letters) {
        if (c < '1' || c > '9') errmsg(15, file->path);
    } else if (c == 0 || !std::strchr(letters, c)) {
        errmsg(4, file->path);
    }
    return c;
}

// Folds the lock into the case of the letter: Q locked becomes q, the form is_locked tests. A
// copies digit has no case, hence the separate st.copies_lock.
char stored(char c, bool locked) { return locked ? lower(c) : c; }

// The next name of a run of T lines closed by *: false at the *.
bool next_name(PakFile* file, std::string* name) {
    // The closing * is consumed when this returns false, so the next read starts on the section
    // after it.
    int type;
    *name = read_pakline(file, &type, false);
    if (type == PAK_EOF) errmsg(1, file->path);
    if (type == '*') return false;
    if (type != 'T') errmsg(2, file->path);
    return true;
}

}  // namespace

std::string pcd_path() { return pak_file_path(PCD_NAME); }

// The result refers into pcd.list, so it must not be kept across clear_config or loadpaper, which
// replace the lists.
const std::string& list_name(int list, int index) {
    static const std::string none;
    if (list < 0 || list >= PCD_LISTS || index < 0 || index >= (int)pcd.list[list].size())
        return none;
    return pcd.list[list][(size_t)index];
}

void clear_config() {
    pcd = PaperConfig();
    pak.kinds = pak.feeds = 0;
}

void loadpaper() {
    clear_config();
    PakFile file;
    open_config(&file);

    // All five rows are read even after a location of 0, because the * follows the fifth. The
    // count stops at the first 0: locations 3, 1, 0, 2, 0 give two printers, and the fourth row is
    // not used.
    for (int i = 1; i <= PCD_PRINTERS; i++) {
        expect(&file, 'N', 2);
        if (pak.num_count != 4) errmsg(17, file.path);
        ConfPrinter& p = pcd.prn[i];
        p.location = pak.num[0];
        p.feed = pak.num[1];
        p.paper = pak.num[2];
        p.kind = pak.num[3];
    }
    expect(&file, '*', 9);
    while (pcd.count < PCD_PRINTERS && pcd.prn[pcd.count + 1].location != 0) pcd.count++;

    bool locked;
    char c = setting(&file, "DF", &locked);
    st.stage_f = stored(c, locked);
    st.copies_f = setting(&file, nullptr, &st.copies_lock);
    c = setting(&file, "NQ", &locked);
    st.queue_f = stored(c, locked);
    c = setting(&file, "NIA", &locked);
    st.order_f = stored(c, locked);
    c = setting(&file, "NS", &locked);
    st.spawn_f = stored(c, locked);
    expect(&file, '*', 9);

    // The definitions' names and devices, each definition passed over up to
    // its closing line.
    std::string names[PCD_DEFS + 1], devices[PCD_DEFS + 1];
    int defs = 0;
    for (std::string name; next_name(&file, &name);) {
        // Slot 0 stays empty so that a location indexes the arrays directly. The tenth definition
        // fills slot 10; an eleventh is error 21.
        if (defs == PCD_DEFS) errmsg(21, file.path);
        defs++;
        names[defs] = name;
        devices[defs] = cut_device_colon(expect(&file, 'T', 2));
        int t;
        // This takes the definition's own closing *, so a * that next_name meets straight
        // afterwards is the one ending all definitions.
        while ((t = next_linetype(&file)) != '*')
            if (t == 0) errmsg(1, file.path);
    }
    for (int i = 1; i <= pcd.count; i++) {
        int loc = pcd.prn[i].location;
        // A printer whose location has no definition still counts as configured, with its name and
        // device left empty.
        if (loc >= 1 && loc <= defs) {
            pcd.prn[i].name = names[loc];
            pcd.prn[i].device = devices[loc];
        }
    }

    for (int l = 0; l < PCD_LISTS; l++) {
        size_t max = l == LIST_PAPERS ? PCD_PAPERS_MAX : PCD_LIST_MAX;
        for (std::string name; next_name(&file, &name);) {
            if (pcd.list[l].size() == max) errmsg(9, file.path);
            pcd.list[l].push_back(name);
        }
    }
    pak.kinds = (int)pcd.list[LIST_KINDS].size();
    pak.feeds = (int)pcd.list[LIST_FEEDS].size();
    closefile(&file);
}

int loadpt(int location) {
    // The old definition is dropped first and the new one stored only after its closing * was
    // read, so pcd.def never holds half a definition.
    pcd.def = PrinterDef();
    PakFile file;
    open_config(&file);
    if (location < 1 || location > PCD_DEFS) {
        char text[80];
        std::snprintf(text, sizeof text, "loadpt() Bad config table value? location=%d", location);
        fatal(text);
    }
    // Definition n follows the (n + 1)-th closing line.
    for (int stars = 0; stars < location + 1;) {
        // For location 3 this passes four: the printers' *, the settings' * and those of
        // definitions 1 and 2. The next line is then the name of definition 3.
        int t = next_linetype(&file);
        if (t == 0) errmsg(1, file.path);
        if (t == '*') stars++;
    }
    PrinterDef def;
    def.location = location;
    def.name = expect(&file, 'T', 2);
    def.device = cut_device_colon(expect(&file, 'T', 2));
    for (std::string& cmd : def.cmd) {
        int type;
        cmd = read_pakline(&file, &type, true);
        if (type == PAK_EOF) errmsg(1, file.path);
        if (!std::strchr("BCSWZ", type)) errmsg(2, file.path);
    }
    expect(&file, 'N', 2);
    if (pak.num_count != 4) errmsg(17, file.path);
    def.check_char = pak.num[0];
    def.left_margin = pak.num[1];
    def.print_mode = pak.num[2];
    def.spare = pak.num[3];
    expect(&file, '*', 9);
    closefile(&file);
    pcd.def = def;
    return location;
}

void config_ok(int block) {
    if (!st.config_check || block < 0 || block >= pak_table.count) return;
    const PakBlock& b = pak_table.block[block];
    // A locked stage is kept in lower case, so it is brought back to D or F before it selects the
    // paper.
    char stage = setting_letter(st.stage_f);
    if (stage != 'D' && stage != 'F') fatal("config_ok()");
    int paper = stage == 'D' ? b.draft_paper : b.final_paper;
    // The current printer is kept if it has the right paper, even when one earlier in the list has
    // it too. Otherwise the lowest number wins: with printers 2 and 3 both holding it, 2 is taken.
    if (st.printer >= 1 && st.printer <= pcd.count && pcd.prn[st.printer].paper == paper) return;
    int found = 0;
    for (int i = 1; i <= pcd.count && !found; i++)
        if (pcd.prn[i].paper == paper) found = i;
    if (found) {
        // The job is ended and the output closed while pcd.def still describes the old printer;
        // only then may loadpt replace it. The new job starts once the new definition is in place.
        bool was_open = out.open;
        if (was_open) {
            job_end();
            prtclose();
        }
        st.printer = found;
        loadpt(pcd.prn[found].location);
        if (was_open) {
            prtopen();
            job_start();
        }
    }
    status_line();
    if (st.menu == MENU_MAIN) printer_list(PRINTERS_ROW, PRINTERS_COL);
}
