// The keyboard BIOS stand-in: keys come from the in-process queue (tests,
// key scripts) and, with the terminal backend, from the terminal's bytes
// through the decoder.  Bytes wait in a small buffer until they make a key;
// an ESC alone waits for the ESC delay (KWELL_ESCDELAY, 50 ms by default)
// in case more of a sequence follows.  Waiting is always poll() with a
// timeout, never a busy loop.
//
// The key wait is also where the program learns of a termination request
// (quit.h): every read and every wait looks first, and ends the program
// through quit_end.  Keys typed while the terminal is too small for the
// form are refused with a bell: the user cannot see what they would do.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/keydecode.h"
#include "platform/quit.h"
#include "platform/terminal.h"
#include "platform/video.h"

namespace {

constexpr int ESC_DELAY_MS = 50;
// How long a key script's Wait waits for a termination request.
constexpr int SCRIPT_WAIT_MS = 30000;

struct KeyboardState {
    std::deque<uint16_t> queue;     // fed words (tests)
    std::deque<uint16_t> decoded;   // keys read ahead from the terminal
    uint8_t bytes[256];             // terminal bytes not yet a key
    size_t nbytes = 0;
    int64_t last_byte_ms = 0;       // when the newest of them came
    const KbdProfile* profile = nullptr;
    int esc_delay = ESC_DELAY_MS;
    KbdStopHandler stop = nullptr;
};
KeyboardState kb;

void default_stop(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(3);
}

void configure() {
    if (kb.profile) return;
    kb.profile = kbd_terminal_profile(term_type(), term_utf8());
    if (const char* d = std::getenv("KWELL_ESCDELAY")) {
        char* end;
        long ms = std::strtol(d, &end, 10);
        if (*d && !*end && ms >= 0 && ms <= 5000) kb.esc_delay = (int)ms;
    }
}

// Turn the buffered bytes into keys, as far as they go.  Returns false when
// bytes are left that wait for more, however long (the fallback prefix).
bool decode_buffer() {
    while (kb.nbytes > 0) {
        bool final = clock_ms() - kb.last_byte_ms >= kb.esc_delay;
        uint16_t w;
        size_t used = kbd_decode(kb.profile, kb.bytes, kb.nbytes, final, &w);
        if (used == 0) return !final;
        std::memmove(kb.bytes, kb.bytes + used, kb.nbytes - used);
        kb.nbytes -= used;
        if (!w) continue;
        if (term_small())
            con_beep();
        else
            kb.decoded.push_back(w);
    }
    return true;
}

// Read and decode terminal input until a key is there or `wait_ms` has
// passed (-1: until a key).  Returns false when the terminal has gone.
bool pump(int wait_ms) {
    configure();
    int64_t deadline = wait_ms < 0 ? -1 : clock_ms() + wait_ms;
    for (;;) {
        bool esc_pending = decode_buffer() && kb.nbytes > 0;
        if (!kb.decoded.empty()) return true;
        int64_t now = clock_ms();
        int timeout = deadline < 0 ? -1 : (int)(deadline > now ? deadline - now : 0);
        if (esc_pending) {
            int esc_left = (int)(kb.last_byte_ms + kb.esc_delay - now);
            if (esc_left < 0) esc_left = 0;
            if (timeout < 0 || esc_left < timeout) timeout = esc_left;
        }
        int r = term_wait(timeout);
        if (quit_requested()) return true;
        if (r < 0) {
            vid_present();   // resized or continued: show the picture again
            continue;
        }
        if (r > 0) {
            if (kb.nbytes == sizeof kb.bytes) kb.nbytes = 0;   // no key in all that: noise
            long n = term_read(kb.bytes + kb.nbytes, sizeof kb.bytes - kb.nbytes);
            if (n < 0) return false;
            if (n > 0) {
                kb.nbytes += (size_t)n;
                kb.last_byte_ms = clock_ms();
            }
            continue;
        }
        // Timed out: either the ESC delay passed (decode again) or the wait.
        if (deadline >= 0 && clock_ms() >= deadline) {
            decode_buffer();
            return true;
        }
    }
}

bool key_ready() { return !kb.queue.empty() || !kb.decoded.empty() || hl_script_pending(); }

// Keys that do not come from the terminal: fed ones first, then the key
// script of a headless run.
bool next_scripted(uint16_t* w) {
    if (!kb.queue.empty()) {
        *w = kb.queue.front();
        kb.queue.pop_front();
        return true;
    }
    return hl_script_next(w);
}

// A terminal that has gone (hung up) is a request to end like SIGHUP: the
// user is not there any more, and the work must be saved.
void pump_or_quit(int wait_ms) {
    if (!pump(wait_ms)) quit_request(SIGHUP);
}

// A termination request ends the program wherever it reads or waits for a
// key; and a key read while the program saves on its way out (a question
// nobody is there to answer) ends it at once.
void check_quit(bool reading) {
    if (quit_requested() && (reading || !quit_ending())) quit_end();
}

}  // namespace

void kbd_set_stop_handler(KbdStopHandler handler) { kb.stop = handler; }

void kbd_stop(const char* message) { (kb.stop ? kb.stop : default_stop)(message); }

uint16_t kbd_read() {
    check_quit(true);
    vid_present();
    if (video.backend == VID_HEADLESS) hl_log_screen();
    for (;;) {
        check_quit(true);
        uint16_t w;
        if (next_scripted(&w)) {
            if (w == KBD_WAIT) {
                quit_wait(SCRIPT_WAIT_MS);
                continue;
            }
            return w;
        }
        if (video.backend == VID_HEADLESS) {
            kbd_stop("key script exhausted");
            if (!kb.queue.empty()) continue;
            return 0;
        }
        if (!kb.decoded.empty()) {
            w = kb.decoded.front();
            kb.decoded.pop_front();
            return w;
        }
        if (!term_open()) {
            kbd_stop("no terminal to read keys from (/dev/tty)");
            return 0;
        }
        pump_or_quit(-1);
    }
}

int kbd_waiting() {
    check_quit(false);
    vid_present();
    if (key_ready()) return 1;
    if (video.backend == VID_TERMINAL && term_open()) pump_or_quit(0);
    check_quit(false);
    return key_ready();
}

uint16_t kbd_peek() {
    if (!kbd_waiting()) return 0;
    if (!kb.queue.empty()) return kb.queue.front();
    uint16_t w = 0;
    if (hl_script_peek(&w)) return w;
    return kb.decoded.empty() ? 0 : kb.decoded.front();
}

int kbd_wait(int ms) {
    check_quit(false);
    vid_present();
    if (key_ready()) return 1;
    if (video.backend == VID_TERMINAL && term_open()) pump_or_quit(ms < 0 ? 0 : ms);
    else if (ms > 0) quit_wait(ms);
    check_quit(false);
    return key_ready();
}

void kbd_feed(uint16_t word) { kb.queue.push_back(word); }

void kbd_feed_script(const std::string& script) {
    std::vector<uint16_t> words;
    std::string error;
    if (!kbd_parse_script(script, &words, &error)) {
        kbd_stop(error.c_str());
        return;
    }
    kb.queue.insert(kb.queue.end(), words.begin(), words.end());
}

void kbd_clear() {
    kb.queue.clear();
    kb.decoded.clear();
    kb.nbytes = 0;
}
