// Scanning the report folder and reading the reports' values.  A scan only
// lists names and dates, so that a folder of thousands of reports shows at
// once; the values come through the report module's peek, which reads a
// file without disturbing anything else, when a row needs them.
#include "picker/list.h"

#include <cstdio>
#include <cstring>

#include "form/tables.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "platform/dosfs.h"
#include "report/report_file.h"

namespace {

// Fields of page A-1 that the list shows (0-based, in the page's table):
// File Number (A-1-1), Borrower (A-1-8), Property Address (A-1-9).
constexpr int A1_FILE_NUMBER = 0, A1_BORROWER = 7, A1_ADDRESS = 8;

int a1_field_number(int index) {
    return table_start_number(page_table_index(first_page_of('A'))) + index;
}

// Files are listed whatever their attributes, hidden ones included: a
// report is no less the user's because a station marked it.
constexpr uint8_t LIST_MASK = DOSATTR_HIDDEN | DOSATTR_SYSTEM;

int add_found(const char* pattern, bool defaults_only, std::vector<DeskEntry>* out) {
    DosFind f;
    int err = dos_findfirst(pattern, LIST_MASK, &f);
    for (; err == DOS_OK; err = dos_findnext(&f)) {
        // DEFAULTS is found in its own folder only: in the report folder a
        // file of that name is one the programs never open.
        if (is_defaults_report(f.name) != defaults_only) continue;
        DeskEntry e{};
        std::snprintf(e.name, sizeof e.name, "%s", f.name);
        e.pair = report_pair(f.name);
        e.date = f.date;
        e.time = f.time;
        e.state = NOT_READ;
        out->push_back(e);
    }
    return err == DOSERR_NO_MORE_FILES || err == DOSERR_FILE_NOT_FOUND ? 0 : err;
}

// Values are shown as they are, but a control character (a line end in a
// damaged or foreign file) would move the screen writer: it shows as a blank.
void blank_controls(char* text) {
    for (; *text; text++)
        if ((unsigned char)*text < 32) *text = ' ';
}

// A path that does not fit a DOS path is "": nothing is found under it.
std::string path_in(int pair, const char* name) {
    const char* p = makepath(pair_drive(pair), pair_dir(pair), name);
    return p ? p : "";
}

}  // namespace

std::string report_file(const char* name) { return path_in(report_pair(name), name); }

int list_scan(std::vector<DeskEntry>* out) {
    out->clear();
    const char* ext = blk_text(BLK_RPT_EXT);
    std::string pattern = std::string("*.") + ext, defaults = std::string("DEFAULTS.") + ext;
    std::string reports = path_in(BLK_DATPATH, pattern.c_str());
    if (reports.empty()) return DOSERR_PATH_NOT_FOUND;
    int err = add_found(reports.c_str(), false, out);
    // No DEFAULTS folder is no fault of the list: there is just no DEFAULTS.
    std::string in_defpath = path_in(BLK_DEFPATH, defaults.c_str());
    if (!in_defpath.empty()) add_found(in_defpath.c_str(), true, out);
    return err;
}

void list_read(DeskEntry* e) {
    if (e->state != NOT_READ) return;
    PeekValue values[] = {
        {a1_field_number(A1_FILE_NUMBER), e->number, NUMBER_SIZE},
        {a1_field_number(A1_BORROWER), e->borrower, BORROWER_SIZE},
        {a1_field_number(A1_ADDRESS), e->address, ADDRESS_SIZE},
    };
    uint8_t hdr[RPT_HDR_SIZE];
    int r = peekrpt(report_file(e->name).c_str(), hdr, values, 3);
    e->state = r == PEEK_OK ? READ_OK : r == PEEK_OLD ? READ_OLD : READ_BAD;
    for (PeekValue& v : values) {
        // What a file that cannot be read held up to its fault is not its value.
        if (e->state != READ_OK) v.out[0] = 0;
        blank_controls(v.out);
    }
}

void list_date(const DeskEntry& e, char* out) {
    std::snprintf(out, 11, "%02u/%02u/%04u", (e.date >> 5) & 15u, e.date & 31u, 1980u + (e.date >> 9));
}
