// Key codes: the character for ordinary keys, the BIOS scan code shifted
// left by 8 for extended keys.  Every module names keys through these.
#pragma once
#include <cstdint>

// The digit row with Alt: scan codes 0x78 (Alt-1) to 0x81 (Alt-0), one
// after the other, so Alt-n is 0x7800 + 0x100 * (n - 1) and Alt-0 comes
// after Alt-9.
constexpr uint16_t alt_digit(int n) { return uint16_t(0x7800 + 0x100 * ((n + 9) % 10)); }

enum : uint16_t {
    KEY_CTRL_A = 1, KEY_CTRL_B, KEY_CTRL_C, KEY_CTRL_D, KEY_CTRL_E, KEY_CTRL_F, KEY_CTRL_G,
    KEY_CTRL_H, KEY_CTRL_I, KEY_CTRL_J, KEY_CTRL_K, KEY_CTRL_L, KEY_CTRL_M, KEY_CTRL_N,
    KEY_CTRL_O, KEY_CTRL_P, KEY_CTRL_Q, KEY_CTRL_R, KEY_CTRL_S, KEY_CTRL_T, KEY_CTRL_U,
    KEY_CTRL_V, KEY_CTRL_W, KEY_CTRL_X, KEY_CTRL_Y, KEY_CTRL_Z,

    KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27, KEY_SPACE = 32,

    KEY_SHIFT_TAB = 0x0F00,

    KEY_ALT_E = 0x1200, KEY_ALT_R = 0x1300, KEY_ALT_T = 0x1400, KEY_ALT_U = 0x1600,
    KEY_ALT_I = 0x1700, KEY_ALT_O = 0x1800, KEY_ALT_P = 0x1900, KEY_ALT_A = 0x1E00,
    KEY_ALT_S = 0x1F00, KEY_ALT_D = 0x2000, KEY_ALT_H = 0x2300, KEY_ALT_Z = 0x2C00,
    KEY_ALT_X = 0x2D00, KEY_ALT_C = 0x2E00, KEY_ALT_V = 0x2F00, KEY_ALT_B = 0x3000,
    KEY_ALT_M = 0x3200,

    KEY_F1 = 0x3B00, KEY_F2 = 0x3C00, KEY_F3 = 0x3D00, KEY_F4 = 0x3E00, KEY_F5 = 0x3F00,
    KEY_F6 = 0x4000, KEY_F7 = 0x4100, KEY_F8 = 0x4200, KEY_F9 = 0x4300, KEY_F10 = 0x4400,

    KEY_HOME = 0x4700, KEY_UP = 0x4800, KEY_PGUP = 0x4900, KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00, KEY_END = 0x4F00, KEY_DOWN = 0x5000, KEY_PGDN = 0x5100,
    KEY_INS = 0x5200, KEY_DEL = 0x5300,

    KEY_SHIFT_F1 = 0x5400, KEY_SHIFT_F6 = 0x5900, KEY_SHIFT_F9 = 0x5C00, KEY_SHIFT_F10 = 0x5D00,

    KEY_CTRL_F1 = 0x5E00, KEY_CTRL_F2 = 0x5F00, KEY_CTRL_F3 = 0x6000, KEY_CTRL_F4 = 0x6100,
    KEY_CTRL_F5 = 0x6200, KEY_CTRL_F6 = 0x6300,

    KEY_ALT_F6 = 0x6D00,

    KEY_CTRL_LEFT = 0x7300, KEY_CTRL_RIGHT = 0x7400, KEY_CTRL_END = 0x7500,
    KEY_CTRL_PGDN = 0x7600, KEY_CTRL_HOME = 0x7700, KEY_CTRL_PGUP = 0x8400,

    KEY_ALT_1 = alt_digit(1), KEY_ALT_2 = alt_digit(2), KEY_ALT_3 = alt_digit(3),
    KEY_ALT_4 = alt_digit(4), KEY_ALT_5 = alt_digit(5), KEY_ALT_6 = alt_digit(6),
    KEY_ALT_7 = alt_digit(7), KEY_ALT_8 = alt_digit(8), KEY_ALT_9 = alt_digit(9),
    KEY_ALT_0 = alt_digit(0), KEY_ALT_EQUALS = 0x8300,
};
// The Ctrl-F keys are consecutive too.
constexpr uint16_t ctrl_fkey(int n) { return uint16_t(KEY_CTRL_F1 + 0x100 * (n - 1)); }

// Choice code of an extended key in a getchoice set: scan code | 0x80.
constexpr uint8_t choice_code(uint16_t key) { return uint8_t((key >> 8) | 0x80); }
