// The critical-error box: 19 rows of 41 characters at column 18, rows 3 to
// 21, over a saved screen.  The extended error information that DOS 3 would
// add is derived from the error itself: the DOS error number that the
// failed call returns, its class, the suggested action and the locus.
//
// Quit ends the print program at once, as an abort does, but the calling
// program still comes back: the exit routine's hand-back is done first.
#include "formprt/crit.h"

#include <cstdio>
#include <cstring>

#include "formprt/formprt.h"
#include "formprt/messages.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "platform/devices.h"
#include "platform/video.h"

namespace {

constexpr int BOX_COL = 18, BOX_TOP = 3, BOX_BOTTOM = 21, BOX_INNER = 39;
constexpr int VALUE_COL = 44;

const char* const ERROR_TEXT[] = {
    "WRITE-PROTECTED",     "UNKNOWN UNIT",       "DEVICE NOT READY",
    "UNKNOWN COMMAND",     "(CRC) ERROR IN DATA", "BAD REQUEST STRUCTURE LENGTH",
    "SEEK ERROR",          "UNKNOWN MEDIA TYPE", "SECTOR NOT FOUND",
    "PRINTER OUT OF PAPER", "WRITE FAULT",       "READ FAULT",
    "GENERAL FAILURE",     "INVALID DISK CHANGE",
};

const char* const ROWS[] = {
    " The following error has occurred:     ",
    "",
    "",
    " Device name.............              ",
    " DOS critical error......              ",
    " Device attribute word...              ",
    " Extended error..........              ",
    " Error class.............              ",
    " Action..................              ",
    " Locus...................              ",
    "",
    " Please correct problem and press [R], ",
    " or press [F] if problem cannot be     ",
    " fixed, or press [Q] to abort program. ",
    " NOTE: Pressing [Q] may leave any work ",
    " in an unknown state.                  ",
    "        (R)etry (F)ail (Q)uit?         ",
};

// DOS's extended error information for a critical error.
struct Extended {
    unsigned error, cls, action, locus;
};
Extended extended_of(int code, bool disk) {
    Extended e;
    e.error = 19u + (unsigned)code;
    switch (code) {
        case CRIT_WRITE_PROTECT:
            e.cls = 11;  // media
            e.action = 7;  // retry after the user did something
            break;
        case CRIT_NOT_READY:
            e.cls = 2;  // temporary situation
            e.action = 7;
            break;
        case CRIT_OUT_OF_PAPER:
            e.cls = 1;  // out of a resource
            e.action = 7;
            break;
        default:
            e.cls = 5;  // hardware failure
            e.action = 1;  // retry
            break;
    }
    e.locus = disk ? 2 : 4;  // block device, serial device
    return e;
}

bool is_drive(const char* device) {
    return device && device[0] && device[1] == ':' && device[2] == 0;
}

void draw_box(int code, const char* device) {
    char line[BOX_INNER + 3];
    line[0] = (char)BOX_TL;
    std::memset(line + 1, BOX_H, BOX_INNER);
    line[BOX_INNER + 1] = (char)BOX_TR;
    line[BOX_INNER + 2] = 0;
    putstr(BOX_TOP, BOX_COL, line, 9);
    line[0] = (char)BOX_BL;
    line[BOX_INNER + 1] = (char)BOX_BR;
    putstr(BOX_BOTTOM, BOX_COL, line, 9);
    for (int i = 0; i < BOX_BOTTOM - BOX_TOP - 1; i++) {
        char text[BOX_INNER + 1];
        std::snprintf(text, sizeof text, "%-39s", ROWS[i]);
        putfmt(BOX_TOP + 1 + i, BOX_COL, 9, "%c%s%c", (char)BOX_V, text, (char)BOX_V);
    }
    bool disk = is_drive(device);
    const char* what = code >= 0 && code <= 13 ? ERROR_TEXT[code] : "DOS ERROR";
    putstr(5, 23, what, 8);
    if (disk)
        putfmt(7, VALUE_COL, 8, "Drive %c:", device[0]);
    else
        putfmt(7, VALUE_COL, 8, "%-.8s", device ? device : "");
    putfmt(8, VALUE_COL, 8, "%u", (unsigned)code);
    putfmt(9, VALUE_COL, 8, "0x%x", disk ? 0x0000u : 0x8000u);
    Extended e = extended_of(code, disk);
    putfmt(10, VALUE_COL, 8, "%u", e.error);
    putfmt(11, VALUE_COL, 8, "%u", e.cls);
    putfmt(12, VALUE_COL, 8, "%u", e.action);
    putfmt(13, VALUE_COL, 8, "%u", e.locus);
}

}  // namespace

int crit_handler(int code, bool /*writing*/, const char* device) {
    if (fp.batch) {
        std::fprintf(stderr, "FORMPRT: %s on %s\n",
                     code >= 0 && code <= 13 ? ERROR_TEXT[code] : "DOS ERROR", device ? device : "");
        fp.batch_failed = true;
        return CRIT_FAIL;
    }
    int row, col;
    readcursor(&row, &col);
    int shape_start = video.shape_start, shape_end = video.shape_end;
    rect whole = {0, 0, 24, 79};
    savewin(whole);
    draw_box(code, device);
    beep();
    gotorc(20, 50);
    cursorshape(0, 7);
    int answer = -1;
    while (answer < 0) {
        switch (readkey() & 0xFF) {
            case 'R':
            case 'r':
                answer = CRIT_RETRY;
                break;
            case 'F':
            case 'f':
                answer = CRIT_FAIL;
                break;
            case 'Q':
            case 'q':
                answer = CRIT_ABORT;
                break;
            default:
                beep();
                break;
        }
    }
    restwin(whole);
    gotorc(row, col);
    cursorshape(shape_start, shape_end);
    if (answer == CRIT_ABORT) hand_back();
    return answer;
}

void install_crit_handler() { dev_set_criterr(crit_handler); }
