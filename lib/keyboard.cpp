// Keys through the push-back stack (code can script the user interface by
// pushing keys that the next reads return), the choice prompt, the
// bottom-line message and the timed wait.
#include "lib/keyboard.h"

#include <cstring>

#include "lib/screen.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"

KeyStack key_stack = {{}, -1};

namespace {
// BIOS word to key code: the character, or the scan code alone for an
// extended key.
uint16_t key_code(uint16_t word) { return (word & 0xFF) ? (word & 0xFF) : (word & 0xFF00); }

const char BLANKS76[] =
    "                                                                            ";
}  // namespace

uint16_t getkey() {
    if (key_stack.top >= 0) return key_stack.keys[key_stack.top--];
    return key_code(readkey());
}

uint16_t readkey() { return kbd_read(); }

int keywaiting() { return kbd_waiting(); }

int pushkey(uint16_t key) {
    if (key_stack.top >= PUSHBACK_SIZE - 1) return 1;
    key_stack.keys[++key_stack.top] = key;
    return 0;
}

int pushkeys(const uint16_t* keys) {
    int n = 0;
    while (keys[n]) n++;
    while (n-- > 0)
        if (pushkey(keys[n])) break;
    return key_stack.top;
}

int pushstr(const char* text) {
    int n = (int)std::strlen(text);
    while (n-- > 0)
        if (pushkey((uint8_t)text[n])) break;
    return key_stack.top;
}

uint16_t peekkey() { return key_stack.top >= 0 ? key_stack.keys[key_stack.top] : 0; }

void clearkeys() { key_stack.top = -1; }

int getchoice(const char* allowed, int upcase) {
    for (;;) {
        unsigned k = getkey();
        if (k == 0) {
            beep();
            continue;
        }
        if (upcase && k >= 'a' && k <= 'z') k -= 'a' - 'A';
        if (k > 0x80) k = (k >> 8) | 0x80;
        for (const unsigned char* p = (const unsigned char*)allowed; *p; p++)
            if (*p == k) return (int)k;
        beep();
    }
}

void beep() { con_beep(); }

void showmsg(const char* text) {
    rect line = {24, 0, 24, 79};
    savewin(line);
    putstr(24, 0, BLANKS76, 9);
    putstr(24, 0, text, 9);
    getkey();
    restwin(line);
}

void waitsecs(double seconds) {
    long start = clock_seconds_of_day();
    for (;;) {
        if (keywaiting()) break;
        long now = clock_seconds_of_day();
        if (now < start) now += 24L * 3600;   // the wait ran over midnight
        double elapsed = (double)(now - start);
        if (!(elapsed < seconds)) break;
        // Sleep in short slices until the next whole second may have come.
        kbd_wait(100);
    }
    while (keywaiting()) getkey();
}
