// Inside the key decoder: a key as the terminal reports it (which key, which
// modifiers) before it becomes a BIOS word, and the terminal profiles.
// keyboard.h has the public side (kbd_decode, kbd_profile).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum KeyId : uint8_t {
    K_NONE,   // bytes that make no key (dropped)
    K_CHAR,   // a character key: `ch`
    K_F1, K_F2, K_F3, K_F4, K_F5, K_F6, K_F7, K_F8, K_F9, K_F10, K_F11, K_F12,
    K_UP, K_DOWN, K_LEFT, K_RIGHT, K_HOME, K_END, K_PGUP, K_PGDN, K_INS, K_DEL,
    K_TAB, K_ENTER, K_ESC, K_BS,
};

enum : uint8_t { M_SHIFT = 1, M_ALT = 2, M_CTRL = 4 };

struct KeyHit {
    uint8_t key = K_NONE;
    uint8_t ch = 0;     // K_CHAR: the character (CP437)
    uint8_t scan = 0;   // K_CHAR: the key's scan code when not the main keyboard's
    uint8_t mods = 0;
};

// The BIOS word of a key.  A modifier the BIOS has no code for is ignored
// (Ctrl-Up gives Up), unless `strict`, which gives 0 instead.  Alt is looked
// at first, then Ctrl, then Shift, as the BIOS does.
uint16_t kbd_hit_word(KeyHit h, bool strict);

// Terminal families differ in what F11 to F20 mean.
enum KbdFamily { KF_XTERM, KF_LINUX, KF_RXVT };

struct KbdProfile {
    KbdFamily family = KF_XTERM;
    bool utf8 = true;   // bytes from 0x80 are UTF-8 (else Latin-1)
    // The terminal's own key strings (terminfo), tried before the
    // built-in forms.
    std::vector<std::pair<std::string, KeyHit>> strings;
};

// The profile of the terminal in use: its family by name, its terminfo key
// strings (ti_load must have run), the character set of the locale.
const KbdProfile* kbd_terminal_profile(const char* term, bool utf8);

// The fallback prefix for keys a terminal does not send: Ctrl-] followed by
// c, s or a (Ctrl, Shift, Alt) and a key gives that key with the modifier.
constexpr uint8_t KBD_PREFIX = 0x1D;
