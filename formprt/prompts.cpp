// The stop question and the line input of the print program.
#include "formprt/prompts.h"

#include <cstring>

#include "formprt/messages.h"
#include "lib/keyboard.h"
#include "lib/keys.h"
#include "lib/screen.h"
#include "lib/strings.h"
#include "platform/video.h"

namespace {
// Asks for answers on the screen and reads them key by key with getkey. askstop takes a single key
// and drops typed-ahead keys first; getline gathers a line, passes each character through
// class_admits and does not drop waiting keys.
const char BLANKS76[] =
    "                                                                            ";
const char FILE_PUNCT[] = "$&#%'()-@^{}~`!_";
}  // namespace

void discard_typeahead() {
    if (video.backend == VID_HEADLESS) return;
    while (keywaiting()) readkey();
}

int askstop() {
    int row, col;
    // The question moves the cursor, so its place is saved here and restored once an answer is
    // accepted.
    readcursor(&row, &col);
    putstr(24, 0, "Do you want to stop. Y/N <Y> _", 5);
    gotorc(24, 29);
    discard_typeahead();
    for (;;) {
        uint16_t k = getkey();
        int c = upcase(k);
        int answer = -1;
        if (k == KEY_ENTER || c == 'Y' || k == KEY_F3) answer = 1;
        if (c == 'N') answer = 0;
        if (answer < 0) {
            beep();
            continue;
        }
        putstr(24, 0, BLANKS76, 11);
        gotorc(row, col);
        return answer;
    }
}

bool class_admits(int cls, int ch, const char* allowed) {
    // strchr finds the terminating zero of any string, so 0 must be refused here. getline relies
    // on this: it turns keys above 0xFF into 0.
    if (ch <= 0 || ch > 255) return false;
    bool file = isletter(ch) || isnum(ch) || std::strchr(FILE_PUNCT, ch);
    switch (cls) {
        case GL_ALLOWED:
            return allowed && std::strchr(allowed, ch);
        case GL_FILENAME:
            return file;
        case GL_PATTERN:
            return file || std::strchr("\\:.*?", ch);
        case GL_WILD:
            return file || std::strchr("*?", ch);
        case GL_PATH:
            return file || std::strchr("\\:.", ch);
        default:
            return ch >= 32 && ch <= 126;
    }
}

int getline(char* buf, int max, int upcase_on, int cls, int echo, const char* allowed) {
    int n = 0;
    for (;;) {
        uint16_t k = getkey();
        if (k == KEY_ENTER) break;
        if (k == KEY_ESC) {
            // Whatever was typed is overwritten, and the length 1 equals that of a one-character
            // answer, so callers must look at buf[0] to recognise Esc.
            buf[0] = 27;
            buf[1] = 0;
            return 1;
        }
        if (k == KEY_BACKSPACE) {
            if (cls == GL_HIDDEN || n == 0) {
                beep();
                continue;
            }
            n--;
            for (const char* p = echo == 1 ? "\b_\b" : "\b \b"; *p; p++) conputc(*p);
            continue;
        }
        int c = k > 0xFF ? 0 : k;
        // Upper-casing comes before the class check: with it on, y passes an allowed "YN" as Y,
        // but an allowed "yn" admits neither letter.
        if (upcase_on) c = upcase(c);
        if (n >= max || !class_admits(cls, c, allowed)) {
            beep();
            continue;
        }
        buf[n++] = (char)c;
        if (cls != GL_HIDDEN) conputc((char)c);
    }
    buf[n] = 0;
    return n;
}
