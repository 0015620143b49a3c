// The key decoder: any bytes from a terminal decode to keys, as the keyboard
// reader takes them (first without, then with the ESC delay passed), never
// using more bytes than it was given.  The first byte picks the terminal:
// xterm, the Linux console, rxvt, or xterm with terminfo key strings.
#include <cstdint>
#include <cstdlib>

#include "platform/keyboard.h"
#include "platform/keydecode.h"

namespace {

// A profile with key strings of its own, so that the matching of terminfo
// strings (longest first, partial matches waiting) is fuzzed too.
KbdProfile with_strings() {
    KbdProfile p;
    auto key = [](uint8_t k, uint8_t mods) {
        KeyHit h;
        h.key = k;
        h.mods = mods;
        return h;
    };
    p.strings = {{"\x1bOP", key(K_F1, 0)},      {"\x1b[11~", key(K_F1, 0)},
                 {"\x1b[1;5D", key(K_LEFT, M_CTRL)}, {"\x1b[1;5", key(K_F5, 0)},
                 {"\x1bOM", key(K_ENTER, 0)},   {"\x7f", key(K_BS, 0)}};
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const KbdProfile strings = with_strings();
    static const KbdProfile* const profiles[] = {kbd_profile("xterm"), kbd_profile("linux"),
                                                 kbd_profile("rxvt-unicode"), &strings};
    const KbdProfile* p = profiles[data[0] & 3];
    const uint8_t* buf = data + 1;
    size_t n = size - 1;
    while (n > 0) {
        // The keyboard reader holds at most 256 bytes that are not a key yet.
        const size_t held = n < 256 ? n : 256;
        uint16_t word;
        size_t used = kbd_decode(p, buf, held, false, &word);
        if (used == 0) used = kbd_decode(p, buf, held, true, &word);
        if (used > held) std::abort();
        if (used == 0) break;   // the fallback prefix waits for its key
        buf += used;
        n -= used;
    }
    return 0;
}
