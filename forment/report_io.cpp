// FORMENT's side of the report file: where it lives and how saving is
// retried when it fails.
#include "forment/report_io.h"

#include <cstdio>
#include <cstring>

#include "forment/forment.h"
#include "forment/hooks.h"
#include "lib/keyboard.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "report/report_file.h"

bool is_defaults_report(const char* name) { return report_pair(name) == BLK_DEFPATH; }

char* report_path() {
    int pair = report_pair(fe.rpt_name);
    return makepath(pair_drive(pair), pair_dir(pair), fe.rpt_name);
}

int save_report_retrying() {
    // A private copy: the save itself may build other paths in rpt_path.
    char path[RPT_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", report_path());
    while (saverpt(path) != 0) {
        char msg[RPT_PATH_SIZE + 40];
        std::snprintf(msg, sizeof msg, "Error writing %s:  A=Abort/R=Retry \b", path);
        putstr(23, 4, msg, 9);
        // The closing backspace puts the cursor back on the blank, as it
        // would on the console (the screen writer draws no cell for it).
        gotorc(23, 4 + (int)std::strlen(msg) - 2);
        int answer = getchoice("AR\r", 1);
        putstr(23, 2, "                                                                            ", 11);
        if (answer == 'A') return 1;
    }
    fe.hold_autosave = 0;
    return 0;
}

int save_all_retrying() {
    write_addendum();
    return save_report_retrying();
}

void save_work(bool retry) {
    if (retry) {
        save_all_retrying();
        return;
    }
    write_addendum();
    saverpt(report_path());
}

int save_now() {
    int r = save_all_retrying();
    putstr(24, 0, "                      ", 11);
    return r;
}
