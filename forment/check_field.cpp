// Check boxes and groups: one key applied to a single box or to the group
// it heads (a choice by its number or letter, Space or 0 to clear, the
// shifted digits that add a mark, the apostrophe that picks the mark), and
// the word typed over a rating group.
#include <cstring>

#include "forment/field_editor.h"
#include "forment/field_parts.h"
#include "forment/text_editor.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"

using namespace field_parts;

namespace {

constexpr int GRID_HELP_PAGE = 2;
constexpr int FORM_HELP_PAGE = 0;     // the form configures no page of its own
// A character's position here plus one is the number of the box it marks: "!" is box 1, "@" box 2
// and ")" box 10.
constexpr const char SHIFTED_DIGITS[] = "!@#$%^&*()";

// Blanks one row from the head's column through the last box's, so the boxes of a rating group
// must share the head's row and run left to right. An `n` of 0 counts as one box.
void word_area_blank(const field_def* fields, int a, int n) {
    const field_def& head = fields[a];
    int last_col = fields[a + (n > 0 ? n - 1 : 0)].fcol;
    blank(head.frow, head.fcol, last_col - head.fcol + 1, 11);
}

void show_box(const field_def& f) {
    if (f.fval && f.fval[0])
        putstr(f.frow, f.fcol, f.fval, 7);
    else
        putstr(f.frow, f.fcol, "_", 6);
}

}  // namespace

// Returns the index to continue at: `a` to stay, `a + 1` past a single box, `a + n` past a group
// once a choice is made. Stored values and the screen are changed together here.
int check_key(field_def* fields, text_geom* /*geoms*/, int a, int key, int n) {
    field_def& head = fields[a];
    int t = type_of(head);
    if (key == KEY_ALT_H) {
        helpview(HELP_FILE, on_grid_page() ? GRID_HELP_PAGE : FORM_HELP_PAGE);
        return a;
    }
    // These leave before the group code, whose fallbacks would otherwise clear the marks or open
    // the word editor.
    if (key == KEY_ENTER || key == KEY_CTRL_X || key == KEY_F9 || key == KEY_DOWN) return a;

    // Both keys empty the stored values and differ only in what is drawn: Space leaves
    // underscores, "0" shows the numbers, so three boxes read 1, 2, 3.
    if (key == ' ' || key == '0') {
        int boxes = n ? n : 1;
        if (t == RATING_GROUP) word_area_blank(fields, a, boxes);
        for (int i = 0; i < boxes; i++) {
            field_def& b = fields[a + i];
            char digit[2] = {(char)(key == ' ' ? '_' : '1' + i), 0};
            putstr(b.frow, b.fcol, digit, 6);
            store(b, "");
        }
        return a;
    }

    if (t == HOT_BOX) {
        if (is_printable_key(key)) {
            char v[2] = {(char)key, 0};
            putstr(head.frow, head.fcol, v, 7);
            store(head, v);
            return a + 1;
        }
        static const int moves[] = {KEY_CTRL_A, KEY_CTRL_E, KEY_CTRL_F, KEY_ENTER, KEY_CTRL_X, KEY_F5,
                                    KEY_F7,     KEY_F8,     KEY_F9,     KEY_UP,    KEY_DOWN,   KEY_LEFT,
                                    KEY_RIGHT,  KEY_CTRL_LEFT, KEY_CTRL_RIGHT};
        for (int m : moves)
            if (key == m) return a;
        beep();
        return a;
    }

    // Group heads.
    int mark = 0;
    int choice = 0;
    bool apostrophe = false;
    // The apostrophe takes two more keys: "'", "2", "V" puts V in box 2 and clears the others. If
    // the second key is no box number, `choice` stays 0 and `key` now holds that second key for
    // the tests below.
    if (key == '\'' && (t == CHECK_GROUP || t == RATING_GROUP)) {
        apostrophe = true;
        key = getkey();
        if (key >= '1' && key <= '9' && key - '0' <= n) {
            int d = key - '0';
            const field_def& box = fields[a + d - 1];
            gotorc(box.frow, box.fcol);
            int m = getkey();
            if (!is_printable_key(m)) {
                beep();
                return a;
            }
            mark = m;
            choice = d;
        }
    } else {
        // The range test keeps 0 from matching the string's terminator and extended key codes from
        // being cut down to a character. The third character of the set gives choice 3.
        const char* set = head.fsel < NUM_CHOICE_SETS ? choice_sets[head.fsel] : "";
        const char* p = (key > 0 && key < 256) ? std::strchr(set, key) : nullptr;
        choice = p ? (int)(p - set) + 1 : 0;
    }

    // A choice is exclusive: every box is emptied before one is marked. A choice beyond `n` falls
    // through to the code below.
    if (choice >= 1 && choice <= n) {
        char m[2] = {(char)(mark ? mark : 'X'), 0};
        if (t == RATING_GROUP) word_area_blank(fields, a, n);
        for (int i = 0; i < n; i++) {
            putstr(fields[a + i].frow, fields[a + i].fcol, "_", 6);
            store(fields[a + i], "");
        }
        field_def& box = fields[a + choice - 1];
        putstr(box.frow, box.fcol, m, 7);
        store(box, m);
        return a + n;
    }

    // Shifted digits add a mark and keep those already set, and the cursor stays on the group for
    // more.
    const char* shifted = (key > 0 && key < 256) ? std::strchr(SHIFTED_DIGITS, key) : nullptr;
    if (shifted && (t == CHECK_GROUP || t == RATING_GROUP)) {
        int k = (int)(shifted - SHIFTED_DIGITS) + 1;
        if (k > n) {
            beep();
            return a;
        }
        field_def& box = fields[a + k - 1];
        char m[2] = {'X', 0};
        if (apostrophe) {
            gotorc(box.frow, box.fcol);
            int c = getkey();
            if (is_printable_key(c)) m[0] = (char)c;
        }
        if (t == RATING_GROUP) {
            word_area_blank(fields, a, n);
            // A word typed over the group gives way to the marks.
            if (std::strlen(value_of(head)) > 1) store(head, "");
        }
        // Stored before the redraw, since show_box draws from the values and the blanking above
        // wiped the whole row.
        store(box, m);
        for (int i = 0; i < n; i++) show_box(fields[a + i]);
        return a;
    }

    // Any key left over starts a word. The head's value serves both uses: one character is box 1's
    // mark and is dropped, a longer text is a word and is edited further.
    if (t == RATING_GROUP) {
        for (int i = 1; i < n; i++) store(fields[a + i], "");
        if (std::strlen(value_of(head)) == 1) store(head, "");
        text_geom& g = ed.word_geom;
        g = one_row_geom(head);
        // The key goes back to the keyboard so that the editor receives it as its first input; the
        // left and right movement keys listed are swallowed and merely open it.
        if (key != KEY_F7 && key != KEY_LEFT && key != KEY_CTRL_S && key != KEY_F8 &&
            key != KEY_RIGHT && key != KEY_CTRL_D)
            pushkey((uint16_t)key);
        word_area_blank(fields, a, n);
        SCREEN_CONVERT(g);
        INIT_TEXT(value_of(head));
        char* word = edit_text(0, 0);
        store(head, word);
        blank(24, 1, 20, 6);
        if (!value_of(head)[0]) {
            word_area_blank(fields, a, n);
            for (int i = 0; i < n; i++) putstr(fields[a + i].frow, fields[a + i].fcol, "_", 6);
        }
        return a;
    }

    // An unknown key, or a choice beyond `n`, clears the group and shows the numbers that can be
    // typed.
    for (int i = 0; i < n; i++) {
        char digit[2] = {(char)('1' + i), 0};
        putstr(fields[a + i].frow, fields[a + i].fcol, digit, 6);
        store(fields[a + i], "");
    }
    beep();
    return a;
}
