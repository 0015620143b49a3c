// The Alt key codes of keys.h against the PC keyboard: each is the scan
// code of its key, shifted left by 8, as the keyboard BIOS returns it, and
// the same code the keyboard layer gives for that key.
#include <gtest/gtest.h>

#include <string>

#include "lib/keys.h"
#include "platform/keyboard.h"

namespace {

// Scan codes of the PC keyboard's rows, left to right: the letter rows, and
// the Alt forms of the digit row, which the BIOS reports on codes of their
// own from 0x78 (Alt-1 ... Alt-9, Alt-0, Alt--, Alt-=).
struct Row {
    uint8_t first;
    const char* keys;
};
const Row BIOS_ROWS[] = {
    {0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}, {0x78, "1234567890-="},
};

uint16_t bios_alt(char key) {
    for (const Row& r : BIOS_ROWS)
        for (int i = 0; r.keys[i]; i++)
            if (r.keys[i] == key) return uint16_t((r.first + i) << 8);
    return 0;
}

TEST(KeyCodes, EveryAltCodeIsItsKeysScanCode) {
    const struct {
        char key;
        uint16_t code;
    } alt[] = {
        {'E', KEY_ALT_E}, {'R', KEY_ALT_R}, {'T', KEY_ALT_T}, {'U', KEY_ALT_U}, {'I', KEY_ALT_I},
        {'O', KEY_ALT_O}, {'P', KEY_ALT_P}, {'A', KEY_ALT_A}, {'S', KEY_ALT_S}, {'D', KEY_ALT_D},
        {'H', KEY_ALT_H}, {'Z', KEY_ALT_Z}, {'X', KEY_ALT_X}, {'C', KEY_ALT_C}, {'V', KEY_ALT_V},
        {'B', KEY_ALT_B}, {'M', KEY_ALT_M}, {'1', KEY_ALT_1}, {'2', KEY_ALT_2}, {'3', KEY_ALT_3},
        {'4', KEY_ALT_4}, {'5', KEY_ALT_5}, {'6', KEY_ALT_6}, {'7', KEY_ALT_7}, {'8', KEY_ALT_8},
        {'9', KEY_ALT_9}, {'0', KEY_ALT_0}, {'=', KEY_ALT_EQUALS},
    };
    for (const auto& a : alt) {
        std::string name = std::string("Alt-") + a.key;
        EXPECT_EQ(a.code, bios_alt(a.key)) << name;
        EXPECT_EQ(a.code, kbd_name_word(name)) << name;
    }
    for (int n = 0; n <= 9; n++) {
        std::string name = "Alt-" + std::to_string(n);
        EXPECT_EQ(alt_digit(n), bios_alt(char('0' + n))) << name;
    }
}

}  // namespace
