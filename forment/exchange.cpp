// The grid's exchanges with the comparables and data-service programs.
//
// The child run keeps the appraiser's work safe from what the comparables
// program does to the report: the report is saved for it, a copy of every
// value stays in memory while it runs, and the file it leaves is loaded in
// place of the values only when it reads back whole.  A report that is gone
// (a data diskette taken out) is waited for, with Esc as the way to go on
// without it; a report that cannot be read is replaced by the appraiser's
// version on their word, and when they would rather end, that version is
// kept as the report's backup.
#include "forment/exchange.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "form/tables.h"
#include "forment/addendum.h"
#include "forment/docs.h"
#include "forment/field_editor.h"
#include "forment/forment.h"
#include "forment/navigation.h"
#include "forment/questions.h"
#include "forment/report_io.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "platform/area.h"
#include "platform/dosfs.h"
#include "report/report_file.h"

namespace {

constexpr const char COMPS_PROGRAM[] = "gridex.exe";
constexpr int NOTE_ROW = 23, NOTE_COLOUR = 9;
const char BLANKS76[] =
    "                                                                            ";

// A note on the message line, a beep and a key; the line is blanked again.
void note(const char* text) {
    putstr(NOTE_ROW, 0, BLANKS76, 11);
    putstr(NOTE_ROW, 0, text, NOTE_COLOUR);
    beep();
    getkey();
    putstr(NOTE_ROW, 0, BLANKS76, 11);
}

// Every value of the report and the header it was loaded with, as they
// were before the comparables program ran.
struct ValueCopy {
    std::vector<std::string> values;
    uint8_t in_hdr[RPT_HDR_SIZE];

    void take() {
        values.clear();
        for (int t = 0; t < NUM_TABLES; t++)
            for (const field_def* f = form_tables[t]; f->ftype != FT_END; f++)
                values.emplace_back(f->fval ? f->fval : "");
        std::memcpy(in_hdr, rpt.in_hdr, RPT_HDR_SIZE);
    }
    void put_back() const {
        size_t i = 0;
        for (int t = 0; t < NUM_TABLES; t++)
            for (field_def* f = form_tables[t]; f->ftype != FT_END; f++, i++)
                if (f->fval) std::snprintf(f->fval, (size_t)field_width(*f) + 1, "%s", values[i].c_str());
        std::memcpy(rpt.in_hdr, in_hdr, RPT_HDR_SIZE);
    }
};

// Wait for the report to be there again.  False when the user gave up
// with Esc: the values in memory then stay as they are.
bool wait_for_report(const char* path) {
    uint8_t attr;
    while (dos_getattr(path, &attr) != DOS_OK) {
        putcenter(12, "Please Re-Insert Data Disk and", 9);
        putcenter(13, "Strike a Key When Ready...", 9);
        putcenter(14, "(ESC to Keep Working Without Reloading)", 9);
        if (getkey() == KEY_ESC) return false;
    }
    return true;
}

// The report the comparables program left cannot be read.  The values in
// memory are the appraiser's again; asked whether that version replaces
// the file, yes goes on editing, no ends the program with that version
// kept as the backup.
void reload_failed(const char* path, const ValueCopy& before) {
    before.put_back();
    const char* backup = backup_path();
    std::string kept = backup ? backup : "";
    const rect win = {8, 4, 15, 75};
    savewin({win.top, win.left, uint8_t(win.bottom + 1), uint8_t(win.right + 1)});
    drawwin(win.left, win.top, win.right, win.bottom, "", 10);
    putstr(9, 7, "Unable to reload report file:", 10);
    putstrn(10, 7, path, 10, 66);
    putstr(12, 7, "Restore the report as it was before? (Y/N) Y", 10);
    if (!kept.empty()) {
        char line[RPT_PATH_SIZE + 40];
        std::snprintf(line, sizeof line, "N ends FORMENT; your version is kept in %s", kept.c_str());
        putstrn(13, 7, line, 10, 66);
    }
    gotorc(12, 50);
    int k;
    do {
        k = getkey();
        if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
    } while (k != 'Y' && k != 'N' && k != KEY_ENTER);
    restwin({win.top, win.left, uint8_t(win.bottom + 1), uint8_t(win.right + 1)});
    // Ending is offered only while the appraiser's version is safe on disk.
    if (k != 'N' || kept.empty() || saverpt(kept.c_str()) != 0) {
        save_report_retrying();
        return;
    }
    char msg[RPT_PATH_SIZE + 40];
    std::snprintf(msg, sizeof msg, "Unable to reload report file:  %s", path);
    exit_msg(2, msg);
}

// Run the comparables program on the saved report and take back what it
// wrote.
void run_comps_child(int key) {
    char tail[COMPS_TAIL_SIZE];
    if (!comps_tail(fe.rpt_name, key, tail, sizeof tail)) {
        note("The report's name is too long for the comparables program.");
        return;
    }
    write_addendum();
    if (save_report_retrying() != 0) return;   // the user gave up saving: no exchange
    char path[RPT_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", report_path());

    ValueCopy before;
    before.take();
    unsigned result = spawnlogon(COMPS_PROGRAM, tail, area_attach().segment, 0);
    if ((result & 0xFF00) == 0xFF00) {
        // Nothing ran: the report on disk is the one just saved.
        redraw_current_page();
        note("gridex.exe is not installed here");
        return;
    }
    if (wait_for_report(path) && loadrpt(path) != 0) reload_failed(path, before);
    redraw_current_page();
}

}  // namespace

void redraw_current_page() {
    // Drawing a page starts the field editor afresh on it: its place is
    // put back.
    int16_t page_end = ed.page_end, goto_field = ed.goto_field;
    redraw_page();
    ed.page_end = page_end;
    ed.goto_field = goto_field;
}

bool comps_tail(const char* name, int key, char* out, size_t size) {
    const char* option = key == KEY_ALT_E ? " -A" : "";
    size_t len = 1 + std::strlen(name) + std::strlen(option);
    // The length byte, the text, the carriage return and a NUL, in 20
    // bytes and in what the caller gave.
    size_t need = len + 3;
    if (need > COMPS_TAIL_SIZE || need > size) {
        if (size) out[0] = 0;
        return false;
    }
    std::string text = std::string(1, (char)len) + " " + name + option + "\r";
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

int exchange_comps(int index, int key) {
    if (nav.grid_column == 0) return index;
    docs.f6_state = 0;   // no key sequence goes on past the exchange
    if (blk_byte(BLK_COMPS_CHILD) == 0) {
        fe.save_on_exit = 1;
        return -1;
    }
    if (!exchange_question(key)) {
        fe.save_on_exit = 1;
        return index;
    }
    run_comps_child(key);
    return index;
}

int exchange_data_service(int index) {
    if (nav.grid_column == 0) return index;
    docs.f6_state = 0;
    fe.save_on_exit = 1;
    return -1;
}
