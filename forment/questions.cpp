// Confirmation windows: a saved area one row and one column larger than the
// window (its shadow), the window in colour 10, the question, a key.
#include "forment/questions.h"

#include <cstring>

#include "forment/forment.h"
#include "forment/navigation.h"
#include "forment/report_io.h"
#include "forment/text_editor.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/logon.h"
#include "lib/paths.h"
#include "lib/screen.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/dosfs.h"

// Draws each confirmation over a saved piece of screen, reads a key and puts the screen back
// before acting on the answer. Letters are folded to upper case by read_upper, and all but the
// review question ignore keys they do not offer. Enter takes the default, which differs: no for
// the exit warning and the zap, yes for an exchange.
int review_view = 0;

namespace {

constexpr rect WARNING_WIN = {8, 20, 14, 59};
constexpr rect EXCHANGE_WIN = {9, 15, 13, 64};
constexpr int WIN_COLOUR = 10;

// Saving and restoring both go through here, so they cover the same area: WARNING_WIN, ending at
// row 14, column 59, is saved to row 15, column 60.
rect with_shadow(rect r) { return {r.top, r.left, uint8_t(r.bottom + 1), uint8_t(r.right + 1)}; }

void open_window(rect r) {
    savewin(with_shadow(r));
    drawwin(r.left, r.top, r.right, r.bottom, "", WIN_COLOUR);
}

void close_window(rect r) { restwin(with_shadow(r)); }

int read_upper() {
    int k = getkey();
    return (k >= 'a' && k <= 'z') ? k - ('a' - 'A') : k;
}

}  // namespace

bool exit_warning() {
    open_window(WARNING_WIN);
    putstr(9, 36, "WARNING!", WIN_COLOUR);
    putstr(10, 22, "You Are About To Exit Without Saving", WIN_COLOUR);
    putstr(11, 26, "Exit Without Saving? (Y/N)", WIN_COLOUR);
    putstr(13, 28, "or F3 to Save and Exit", WIN_COLOUR);
    gotorc(11, 52);
    int k;
    do k = read_upper();
    while (k != 'Y' && k != 'N' && k != KEY_F3 && k != KEY_ENTER);
    close_window(WARNING_WIN);
    if (k == 'Y') return true;
    // N and Enter both end here as a no; only F3 goes on to save. The window is already closed, so
    // a retry message from save_now is not drawn while it is open.
    if (k != KEY_F3) return false;
    save_now();
    return true;
}

bool zap_question() {
    open_window(WARNING_WIN);
    if (nav.grid_column != 0) {
        // The cursor sits on the default N: column 31 plus 16 characters is 47. The other two
        // texts are placed the same way.
        putstr(11, 31, "ZAP Comp <Y/N>? N", WIN_COLOUR);
        gotorc(11, 47);
    } else if (te.in_addendum) {
        putstr(11, 29, "ZAP Addendum <Y/N>? N", WIN_COLOUR);
        gotorc(11, 49);
    } else {
        putstr(11, 30, "ZAP Screen <Y/N>? N", WIN_COLOUR);
        gotorc(11, 48);
    }
    int k;
    do k = read_upper();
    while (k != 'Y' && k != 'N' && k != KEY_ENTER);
    close_window(WARNING_WIN);
    return k == 'Y';
}

bool exchange_question(int key) {
    struct Q {
        int key;
        const char* text;
        int col, cursor;
    };
    static const Q questions[] = {
        {KEY_ALT_C, "Import Market Grid Data from Comps? Y", 21, 57},
        {KEY_ALT_E, "Export Market Grid Data to Comps? Y", 22, 56},
        {KEY_ALT_I, "Scan Data Into Form? Y", 29, 50},
        {KEY_ALT_M, "Import Market Grid Data from Data Service? Y", 18, 61},
    };
    const Q* q = nullptr;
    for (const Q& c : questions)
        if (c.key == key) q = &c;
    // A key without a question is a no, decided before a window is opened that would then need
    // closing.
    if (!q) return false;
    open_window(EXCHANGE_WIN);
    putstr(11, q->col, q->text, WIN_COLOUR);
    gotorc(11, q->cursor);
    int k;
    do k = read_upper();
    while (k != 'Y' && k != 'N' && k != KEY_ENTER);
    close_window(EXCHANGE_WIN);
    return k != 'N';
}

char* review_result_path() {
    // Empty when it cannot be named: no file then is taken for it.
    char* p = makepath(pair_drive(BLK_DATPATH), pair_dir(BLK_DATPATH), fe.rpt_name);
    // The path lives in the shared rpt_path, which report_path() also fills, so use or copy it
    // before another path is built.
    if (!p || !sidepath(lib.rpt_path, RPT_PATH_SIZE, p, "$R$")) lib.rpt_path[0] = 0;
    return lib.rpt_path;
}

bool review_question() {
    cursorshape(15, 0);
    open_window(WARNING_WIN);
    // Reset on each call, so an earlier choice to view does not carry over into this answer.
    review_view = 0;
    bool done = dos_exists(review_result_path());
    bool yes = false;
    if (!done) {
        putstr(10, 28, "On-Screen Vettor", WIN_COLOUR);
        putstr(12, 27, "Press A to begin Analysis", WIN_COLOUR);
        // One key decides here, without a loop: anything but A is a no, Enter included, as there
        // is no result to view.
        yes = read_upper() == 'A';
    } else {
        putstr(9, 28, "On-Screen Vettor", WIN_COLOUR);
        putstr(10, 31, "Analysis Complete", WIN_COLOUR);
        putstr(12, 27, "Press <Return> to View or", WIN_COLOUR);
        putstr(13, 27, "Press A to begin Analysis", WIN_COLOUR);
        int k = read_upper();
        // Enter and A both return true; review_view is what tells the caller to show the old
        // result instead of running a new analysis.
        if (k == KEY_ENTER) review_view = 1;
        yes = k == KEY_ENTER || k == 'A';
    }
    close_window(WARNING_WIN);
    cursorshape(0, 7);
    return yes;
}
