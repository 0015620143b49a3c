// Key names and key scripts.  A key script is what a headless run types:
// tokens separated by blanks or line ends, each a key name ("Enter",
// "Alt-P", "Shift-F6", "Ctrl-PgDn", a single character such as "y") or a
// text in double quotes typed one character at a time ("\"" and "\\" stand
// for a quote and a backslash), or "Wait" (see KBD_WAIT).  Scripts are
// UTF-8; characters outside ASCII type their code page 437 byte.
//
// Also the US keyboard layout: which key (scan code) gives which character.
#include <cstring>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/keydecode.h"

namespace {

// The US layout, by scan code: unshifted and shifted characters of a run of
// keys that starts at `first`.
const struct {
    uint8_t first;
    const char* plain;
    const char* shifted;
} LAYOUT[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

uint8_t scan_of(uint8_t ch) {
    for (const auto& row : LAYOUT) {
        const char* p = std::strchr(row.plain, ch);
        if (ch && p) return uint8_t(row.first + (p - row.plain));
        p = std::strchr(row.shifted, ch);
        if (ch && p) return uint8_t(row.first + (p - row.shifted));
    }
    return 0;
}

bool same_name(const std::string& a, size_t from, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() - from != n) return false;
    for (size_t i = 0; i < n; i++) {
        char x = a[from + i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

const struct {
    const char* name;
    uint8_t key;
} KEY_NAMES[] = {
    {"Enter", K_ENTER},  {"Return", K_ENTER}, {"Esc", K_ESC},       {"Escape", K_ESC},
    {"Tab", K_TAB},      {"Backspace", K_BS}, {"Up", K_UP},         {"Down", K_DOWN},
    {"Left", K_LEFT},    {"Right", K_RIGHT},  {"Home", K_HOME},     {"End", K_END},
    {"PgUp", K_PGUP},    {"PageUp", K_PGUP},  {"PgDn", K_PGDN},     {"PageDown", K_PGDN},
    {"Ins", K_INS},      {"Insert", K_INS},   {"Del", K_DEL},       {"Delete", K_DEL},
    {"F1", K_F1},        {"F2", K_F2},        {"F3", K_F3},         {"F4", K_F4},
    {"F5", K_F5},        {"F6", K_F6},        {"F7", K_F7},         {"F8", K_F8},
    {"F9", K_F9},        {"F10", K_F10},
};

}  // namespace

uint16_t kbd_char_word(uint8_t ch) {
    switch (ch) {
        case 0x00: return 0x0300;   // Ctrl-@: the BIOS's one extended character key
        case 0x08: return 0x0E08;   // the keys that give these control characters
        case 0x09: return 0x0F09;
        case 0x0D: return 0x1C0D;
        case 0x1B: return 0x011B;
        case 0x1C: return 0x2B1C;
        case 0x1D: return 0x1B1D;
        case 0x1E: return 0x071E;
        case 0x1F: return 0x0C1F;
        case 0x7F: return 0x0E7F;
    }
    if (ch < 0x1B) return uint16_t(scan_of(uint8_t('a' + ch - 1)) << 8 | ch);   // Ctrl-letters
    if (ch >= 0x80) return ch;   // typed by its number on the keypad: no scan code
    return uint16_t(scan_of(ch) << 8 | ch);
}

uint16_t kbd_name_word(const std::string& name) {
    KeyHit h;
    size_t at = 0;
    static const struct {
        const char* prefix;
        uint8_t mod;
    } MODS[] = {{"Shift-", M_SHIFT}, {"Ctrl-", M_CTRL}, {"Alt-", M_ALT}};
    for (const auto& m : MODS) {
        size_t n = std::strlen(m.prefix);
        if (name.size() > n && same_name(name.substr(0, n), 0, m.prefix)) {
            h.mods = m.mod;
            at = n;
            break;
        }
    }
    size_t used = 0;
    int ch = name.size() > at ? cp437_from_utf8((const uint8_t*)name.data() + at,
                                                name.size() - at, &used)
                              : -1;
    if (ch >= 0x20 && at + used == name.size()) {
        h.key = K_CHAR;
        h.ch = (uint8_t)ch;
    } else if (same_name(name, at, "Space")) {
        h.key = K_CHAR;
        h.ch = ' ';
    } else {
        for (const auto& k : KEY_NAMES)
            if (same_name(name, at, k.name)) h.key = k.key;
    }
    if (h.key == K_NONE) return 0;
    if (!h.mods && h.key == K_CHAR) return kbd_char_word(h.ch);
    return kbd_hit_word(h, true);
}

bool kbd_parse_script(const std::string& script, std::vector<uint16_t>* words,
                      std::string* error) {
    size_t i = 0, n = script.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < n) {
        if (blank(script[i])) {
            i++;
            continue;
        }
        if (script[i] == '"') {
            for (i++;; ) {
                if (i >= n) {
                    *error = "key script: a text in quotes does not end";
                    return false;
                }
                if (script[i] == '"') break;
                if (script[i] == '\\' && i + 1 < n &&
                    (script[i + 1] == '"' || script[i + 1] == '\\'))
                    i++;
                size_t used;
                int ch = cp437_from_utf8((const uint8_t*)script.data() + i, n - i, &used);
                if (ch < 0) {
                    *error =
                        "key script: \"" + script.substr(i, used) + "\" is not in code page 437";
                    return false;
                }
                words->push_back(kbd_char_word((uint8_t)ch));
                i += used;
            }
            i++;
            continue;
        }
        size_t start = i;
        while (i < n && !blank(script[i])) i++;
        std::string token = script.substr(start, i - start);
        uint16_t w = same_name(token, 0, "Wait") ? KBD_WAIT : kbd_name_word(token);
        if (!w) {
            *error = "key script: unknown key \"" + token + "\"";
            return false;
        }
        words->push_back(w);
    }
    return true;
}
