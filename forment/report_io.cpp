// FORMENT's side of the report file: the name it is given, where it lives,
// its claim, and how saving is retried when it fails.
#include "forment/report_io.h"

#include <cstdio>
#include <cstring>

#include "forment/addendum.h"
#include "forment/field_editor.h"
#include "forment/page_editor.h"
#include "forment/forment.h"
#include "lib/keyboard.h"
#include "lib/fatal.h"
#include "lib/logon.h"
#include "lib/names.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "report/report_file.h"

char* report_path() {
    int pair = report_pair(fe.rpt_name);
    return makepath(pair_drive(pair), pair_dir(pair), fe.rpt_name);
}

char* report_side_path(char* out, size_t size, const char* path, char letter) {
    // The report extension with its last character replaced ("704": "70K").
    char ext[4];
    std::snprintf(ext, sizeof ext, "%s", blk_text(BLK_RPT_EXT));
    size_t n = std::strlen(ext);
    ext[n ? n - 1 : 0] = letter;
    ext[n ? n : 1] = 0;
    return path ? sidepath(out, size, path, ext) : nullptr;
}

const char* backup_path() {
    static char backup[RPT_PATH_SIZE];
    return report_side_path(backup, sizeof backup, report_path(), 'K');
}

void take_report_name(const char* arg) {
    char msg[RPT_NAME_SIZE + 48];
    // The name as the message shows it: a long one is marked as shortened.
    char shown[21];
    std::snprintf(shown, sizeof shown, "%s", arg);
    if (std::strlen(arg) >= sizeof shown) std::strcpy(shown + sizeof shown - 4, "...");
    const char* why = check_report_name(arg, blk_text(BLK_RPT_EXT), fe.rpt_name, RPT_NAME_SIZE);
    if (why) {
        std::snprintf(msg, sizeof msg, "Bad report name %s: %s", shown, why);
        exit_msg(1, msg);
    }
    if (!report_path() || !backup_path()) {
        std::snprintf(msg, sizeof msg, "The path of %s is too long", fe.rpt_name);
        exit_msg(1, msg);
    }
}

void claim_report() {
    char path[RPT_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", report_path());
    if (claimrpt(path, backup_path(), addendum_path()) == 0) return;
    char msg[RPT_NAME_SIZE + 48];
    std::snprintf(msg, sizeof msg, "%s is in use at another station", fe.rpt_name);
    exit_msg(1, msg);
}

int save_report_retrying(bool keep_backup) {
    // Private copies: the save itself may build other paths in rpt_path.
    char path[RPT_PATH_SIZE], backup[RPT_PATH_SIZE];
    const char* b = keep_backup ? backup_path() : nullptr;
    std::snprintf(backup, sizeof backup, "%s", b ? b : "");
    // Start-up refused a report whose path does not fit.
    const char* p = report_path();
    if (!p) return 1;
    std::snprintf(path, sizeof path, "%s", p);
    while (saverpt(path, b ? backup : nullptr) != 0)
        if (!retry_after_error(path)) return 1;
    fe.hold_autosave = 0;
    return 0;
}

void kept_file_notice(const char* first) {
    static const char BLANKS76[] =
        "                                                                            ";
    putstr(23, 0, first, 9);
    putstr(24, 0, "The file is kept as it is until you save.  Press a key.", 9);
    beep();
    getkey();
    putstr(23, 0, BLANKS76, 11);
    putstr(24, 0, BLANKS76, 11);
}

bool retry_after_error(const char* path) {
    char msg[RPT_PATH_SIZE + 40];
    std::snprintf(msg, sizeof msg, "Error writing %s:  A=Abort/R=Retry \b", path);
    putstr(23, 4, msg, 9);
    // The closing backspace puts the cursor back on the blank, as it
    // would on the console (the screen writer draws no cell for it).
    gotorc(23, 4 + (int)std::strlen(msg) - 2);
    int answer = getchoice("AR\r", 1);
    putstr(23, 2, "                                                                            ", 11);
    return answer != 'A';
}

int save_all_retrying() {
    write_addendum();
    return save_report_retrying();
}

void save_work(bool retry) {
    keep_typed_value();
    keep_typed_line();
    if (retry) {
        save_all_retrying();
        return;
    }
    const char* add = addendum_path();
    if (add) save_addendum_file(add);
    // The file on disk could not be read: the work typed since goes under
    // the report's name and that file is kept as the backup, so neither the
    // user's typing nor the file they may still recover is lost.
    const char* path = report_path();
    if (!path) return;
    char p[RPT_PATH_SIZE];
    std::snprintf(p, sizeof p, "%s", path);
    saverpt(p, fe.hold_autosave ? backup_path() : nullptr);
}

int save_now() {
    int r = save_all_retrying();
    putstr(24, 0, "                      ", 11);
    return r;
}
