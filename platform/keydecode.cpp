// Terminal bytes to BIOS words.  A terminal reports keys as characters and
// escape sequences; this turns them into what the PC keyboard BIOS would
// have returned for the same key.
//
// What is understood, beyond the terminal's own terminfo strings:
//   - xterm's forms with modifiers: CSI 1;m A..D/H/F/P..S, CSI n;m ~, SS3
//     forms (also with a modifier digit), CSI Z for Shift-Tab;
//   - the Linux console's ESC [[A .. ESC [[E for F1-F5 and its shifted
//     function keys, which arrive as F13-F20 (ESC [25~ ..);
//   - rxvt's ESC [11~.., ESC [n^ (Ctrl), ESC [n$ (Shift), ESC [n@, ESC Oa..d
//     (Ctrl arrows), ESC [a..d (Shift arrows), and its Shift-F1..F10 sent
//     as F11..F20;
//   - ESC then a key within the ESC delay: Alt and that key, when the BIOS
//     has an Alt code for it; otherwise the ESC is a key of its own.  ESC
//     Tab is Shift-Tab (the Linux console's);
//   - Ctrl-] then c, s or a then a key: that key with Ctrl, Shift or Alt,
//     for what a terminal cannot send (the console's Ctrl-F keys, Alt-F keys
//     that switch consoles, ...);
//   - UTF-8 characters that code page 437 has.
#include "platform/keydecode.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/terminfo.h"

namespace {

constexpr size_t NOT_A_SEQUENCE = (size_t)-1;
constexpr size_t SEQUENCE_MAX = 32;   // longer "sequences" are noise: dropped
constexpr int PARAM_MAX = 0xFFFF;     // larger CSI parameters make no key

KeyHit hit(uint8_t key, uint8_t mods = 0) {
    KeyHit h;
    h.key = key;
    h.mods = mods;
    return h;
}

KeyHit char_hit(uint8_t ch, uint8_t scan = 0) {
    KeyHit h = hit(K_CHAR);
    h.ch = ch;
    h.scan = scan;
    return h;
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
uint8_t xterm_mods(int m) {
    if (m < 2) return 0;
    m -= 1;
    return (uint8_t)(((m & 1) ? M_SHIFT : 0) | ((m & 10) ? M_ALT : 0) | ((m & 4) ? M_CTRL : 0));
}

// The key of "CSI n ~" (and rxvt's ^ $ @ endings).
KeyHit tilde_key(KbdFamily family, int n) {
    switch (n) {
        case 1: case 7: return hit(K_HOME);
        case 2: return hit(K_INS);
        case 3: return hit(K_DEL);
        case 4: case 8: return hit(K_END);
        case 5: return hit(K_PGUP);
        case 6: return hit(K_PGDN);
        case 11: case 12: case 13: case 14: case 15: return hit(uint8_t(K_F1 + n - 11));
        case 17: case 18: case 19: case 20: case 21: return hit(uint8_t(K_F6 + n - 17));
    }
    // F11 and up: the numbers skip 16, 22, 27 and 30.
    static const int FN[] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};   // F11 .. F20
    int f = -1;
    for (int i = 0; i < 10; i++)
        if (FN[i] == n) f = i;   // 0 = F11
    if (f < 0) return hit(K_NONE);
    if (family == KF_RXVT) return hit(uint8_t(K_F1 + f), M_SHIFT);   // Shift-F1 is F11
    if (f < 2) return hit(uint8_t(K_F11 + f));
    return f - 2 < 8 ? hit(uint8_t(K_F1 + f - 2), M_SHIFT) : hit(K_NONE);   // F13 = Shift-F1
}

KeyHit letter_key(char c) {
    switch (c) {
        case 'A': return hit(K_UP);
        case 'B': return hit(K_DOWN);
        case 'C': return hit(K_RIGHT);
        case 'D': return hit(K_LEFT);
        case 'H': return hit(K_HOME);
        case 'F': return hit(K_END);
        case 'P': case 'Q': case 'R': case 'S': return hit(uint8_t(K_F1 + c - 'P'));
    }
    return hit(K_NONE);
}

// A single byte that is not ESC or the prefix.
KeyHit byte_hit(uint8_t b) {
    switch (b) {
        case 0x08: case 0x7F: return hit(K_BS);
        case 0x09: return hit(K_TAB);
        // tmux sends a line feed for the keypad's Enter, which must be Enter
        // too; Ctrl-J (not otherwise a key here) is Ctrl-] c j.
        case 0x0A: case 0x0D: return hit(K_ENTER);
        case 0x1B: return hit(K_ESC);
    }
    return char_hit(b);
}

size_t decode(const KbdProfile* p, const uint8_t* buf, size_t n, bool final, KeyHit* h);

// ESC [ ...: NOT_A_SEQUENCE when it turns out to be ESC and '[' typed.
size_t decode_csi(const KbdProfile* p, const uint8_t* buf, size_t n, bool final, KeyHit* h) {
    if (n == 2) return final ? NOT_A_SEQUENCE : 0;
    if (buf[2] == '[') {   // the Linux console's F1-F5
        if (n == 3) return final ? NOT_A_SEQUENCE : 0;
        *h = buf[3] >= 'A' && buf[3] <= 'E' ? hit(uint8_t(K_F1 + buf[3] - 'A')) : hit(K_NONE);
        return 4;
    }
    size_t i = 2;
    // Parameters and intermediates; rxvt ends Shift forms with '$'.
    while (i < n && buf[i] >= 0x20 && buf[i] < 0x40 && buf[i] != '$') i++;
    if (i == n) {
        if (i >= SEQUENCE_MAX) {
            *h = hit(K_NONE);
            return n;
        }
        return final ? NOT_A_SEQUENCE : 0;
    }
    uint8_t fin = buf[i];
    if ((fin < 0x40 && fin != '$') || fin > 0x7E) return NOT_A_SEQUENCE;   // broken: ESC alone
    size_t used = i + 1;
    *h = hit(K_NONE);
    if (i > 2 && buf[2] >= 0x3C) return used;   // private forms (mouse, reports): not keys
    int par[4] = {0, 0, 0, 0}, np = 0;
    for (size_t k = 2; k < i && np < 4; k++) {
        if (buf[k] >= '0' && buf[k] <= '9') {
            par[np] = par[np] * 10 + (buf[k] - '0');
            // No key has a number this large: whatever it is, it is no
            // key (and a number must never wrap round into one).
            if (par[np] > PARAM_MAX) return used;
        } else if (buf[k] == ';') {
            np++;
        } else {
            break;
        }
    }
    np++;
    uint8_t mods = np >= 2 ? xterm_mods(par[1]) : 0;
    switch (fin) {
        case '~': *h = tilde_key(p->family, par[0]); break;
        case '^': *h = tilde_key(p->family, par[0]); mods = M_CTRL; break;
        case '$': *h = tilde_key(p->family, par[0]); mods = M_SHIFT; break;
        case '@': *h = tilde_key(p->family, par[0]); mods = M_CTRL | M_SHIFT; break;
        case 'Z': *h = hit(K_TAB); mods |= M_SHIFT; break;
        case 'a': case 'b': case 'c': case 'd':   // rxvt's Shift arrows
            *h = letter_key(char(fin - 'a' + 'A'));
            mods |= M_SHIFT;
            break;
        default: *h = letter_key((char)fin); break;
    }
    if (h->key == K_NONE) return used;
    h->mods |= mods;
    return used;
}

// ESC O ...: NOT_A_SEQUENCE when it is ESC and 'O' typed (Alt-O).
size_t decode_ss3(const uint8_t* buf, size_t n, bool final, KeyHit* h) {
    size_t i = 2;
    uint8_t mods = 0;
    if (n > i && buf[i] >= '2' && buf[i] <= '9') {   // ESC O 5 P and the like
        mods = xterm_mods(buf[i] - '0');
        i++;
    }
    if (n <= i) return final ? NOT_A_SEQUENCE : 0;
    uint8_t c = buf[i];
    switch (c) {
        // Application keypad: the operators, Enter, and with Num Lock off
        // the cursor block.
        case 'M': *h = hit(K_ENTER); break;
        case 'X': *h = char_hit('='); break;
        case 'j': *h = char_hit('*', 0x37); break;
        case 'k': *h = char_hit('+', 0x4E); break;
        case 'l': *h = char_hit(','); break;
        case 'm': *h = char_hit('-', 0x4A); break;
        case 'o': *h = char_hit('/'); break;
        case 'n': *h = hit(K_DEL); break;
        case 'p': *h = hit(K_INS); break;
        case 'q': *h = hit(K_END); break;
        case 'r': *h = hit(K_DOWN); break;
        case 's': *h = hit(K_PGDN); break;
        case 't': *h = hit(K_LEFT); break;
        case 'u': case 'E': *h = hit(K_NONE); break;   // the keypad's centre
        case 'v': *h = hit(K_RIGHT); break;
        case 'w': *h = hit(K_HOME); break;
        case 'x': *h = hit(K_UP); break;
        case 'y': *h = hit(K_PGUP); break;
        case 'a': case 'b': case 'c': case 'd':   // rxvt's Ctrl arrows
            *h = letter_key(char(c - 'a' + 'A'));
            mods |= M_CTRL;
            break;
        default:
            *h = letter_key((char)c);
            if (h->key == K_NONE) return NOT_A_SEQUENCE;
    }
    h->mods |= mods;
    return i + 1;
}

// The terminal's own strings: the longest that `buf` starts with; *partial
// when `buf` is the start of a longer one.
size_t match_strings(const KbdProfile* p, const uint8_t* buf, size_t n, KeyHit* h,
                     bool* partial) {
    size_t best = 0;
    *partial = false;
    for (const auto& [s, k] : p->strings) {
        if (n >= s.size()) {
            if (s.size() > best && !std::memcmp(buf, s.data(), s.size())) {
                best = s.size();
                *h = k;
            }
        } else if (!std::memcmp(buf, s.data(), n)) {
            *partial = true;
        }
    }
    return best;
}

size_t decode_esc(const KbdProfile* p, const uint8_t* buf, size_t n, bool final, KeyHit* h) {
    if (n == 1) {
        if (!final) return 0;
        *h = hit(K_ESC);
        return 1;
    }
    bool partial;
    if (size_t m = match_strings(p, buf, n, h, &partial)) return m;
    if (partial && !final) return 0;
    size_t r = NOT_A_SEQUENCE;
    if (buf[1] == '[') r = decode_csi(p, buf, n, final, h);
    else if (buf[1] == 'O') r = decode_ss3(buf, n, final, h);
    else if (buf[1] == '\t') {
        *h = hit(K_TAB, M_SHIFT);
        return 2;
    }
    if (r != NOT_A_SEQUENCE) return r;
    // ESC and a key: Alt and the key, when the BIOS has such a code.
    KeyHit inner;
    size_t u = decode(p, buf + 1, n - 1, final, &inner);
    if (u == 0) return 0;
    KeyHit alt = inner;
    alt.mods |= M_ALT;
    if (inner.key != K_ESC && kbd_hit_word(alt, true)) {
        *h = alt;
        return u + 1;
    }
    *h = hit(K_ESC);
    return 1;
}

// Ctrl-] [c|s|a] key.  Waits for the whole of it, however long it takes.
size_t decode_prefix(const KbdProfile* p, const uint8_t* buf, size_t n, bool final, KeyHit* h) {
    if (n < 2) return 0;
    uint8_t c = buf[1], mod = 0;
    if (c == KBD_PREFIX) {   // twice: the key itself
        *h = char_hit(KBD_PREFIX);
        return 2;
    }
    if (c == 'c' || c == 'C') mod = M_CTRL;
    if (c == 's' || c == 'S') mod = M_SHIFT;
    if (c == 'a' || c == 'A') mod = M_ALT;
    size_t skip = mod ? 2 : 1;   // any other key: the prefix is dropped
    if (n <= skip) return 0;
    size_t u = decode(p, buf + skip, n - skip, final, h);
    if (u == 0) return 0;
    h->mods |= mod;
    return u + skip;
}

size_t decode(const KbdProfile* p, const uint8_t* buf, size_t n, bool final, KeyHit* h) {
    if (n == 0) return 0;
    uint8_t b = buf[0];
    if (b == 0x1B) return decode_esc(p, buf, n, final, h);
    if (b == KBD_PREFIX) return decode_prefix(p, buf, n, final, h);
    if (b < 0x80) {
        *h = byte_hit(b);
        return 1;
    }
    if (!p->utf8) {   // Latin-1: the code point is the byte
        int ch = cp437_from_unicode(b);
        *h = ch < 0 ? hit(K_NONE) : char_hit((uint8_t)ch);
        return 1;
    }
    size_t used;
    int ch = cp437_from_utf8(buf, n, &used);
    if (ch == -2) {
        if (!final) return 0;
        used = n;
    }
    *h = ch < 0 ? hit(K_NONE) : char_hit((uint8_t)ch);
    return used;
}

bool is_letter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

uint16_t ctrl_char_word(uint8_t c) {
    if (is_letter(c)) return uint16_t((kbd_char_word(c) & 0xFF00) | ((c | 0x20) - 'a' + 1));
    switch (c) {
        case '@': case '2': return 0x0300;
        case '^': case '6': return 0x071E;
        case '-': case '_': return 0x0C1F;
        case '[': return 0x011B;
        case '\\': return 0x2B1C;
        case ']': return 0x1B1D;
    }
    return 0;
}

uint16_t alt_char_word(uint8_t c) {
    if (is_letter(c)) return kbd_char_word(c) & 0xFF00;
    if (c >= '1' && c <= '9') return uint16_t((0x78 + c - '1') << 8);
    if (c == '0') return 0x8100;
    if (c == '-') return 0x8200;
    if (c == '=') return 0x8300;
    return 0;
}

struct Profiles {
    KbdProfile builtin[3];
    KbdProfile terminal;
    bool terminal_made = false;
    Profiles() {
        for (int f = 0; f < 3; f++) builtin[f].family = (KbdFamily)f;
    }
};
Profiles profiles;

KbdFamily family_of(const char* term) {
    if (!term) return KF_XTERM;
    if (!std::strncmp(term, "linux", 5)) return KF_LINUX;
    if (std::strstr(term, "rxvt")) return KF_RXVT;
    return KF_XTERM;
}

}  // namespace

uint16_t kbd_hit_word(KeyHit h, bool strict) {
    uint8_t m = h.mods;
    uint16_t w = 0;
    switch (h.key) {
        case K_NONE: return 0;
        case K_CHAR: {
            uint16_t plain = h.scan ? uint16_t(h.scan << 8 | h.ch) : kbd_char_word(h.ch);
            if (m & M_ALT) w = alt_char_word(h.ch);
            else if (m & M_CTRL) w = ctrl_char_word(h.ch);
            else if (m & M_SHIFT) w = is_letter(h.ch) ? kbd_char_word(h.ch & ~0x20) : 0;
            else return plain;
            return w || strict ? w : plain;
        }
        case K_F11: case K_F12: return 0;   // not on the PC's keyboard BIOS
        case K_TAB:
            if (m & M_SHIFT) return 0x0F00;
            return m && strict ? 0 : 0x0F09;
        case K_ENTER: return m && strict ? 0 : 0x1C0D;
        case K_ESC: return m && strict ? 0 : 0x011B;
        case K_BS:
            if (m & M_ALT) return strict ? 0 : 0x0E08;
            return m & M_CTRL ? 0x0E7F : 0x0E08;
    }
    if (h.key >= K_F1 && h.key <= K_F10) {
        int base = m & M_ALT ? 0x68 : m & M_CTRL ? 0x5E : m & M_SHIFT ? 0x54 : 0x3B;
        return uint16_t((base + h.key - K_F1) << 8);
    }
    // The cursor block: only Ctrl has codes, and not for all of it.
    static const struct { uint8_t key, plain, ctrl; } CURSOR[] = {
        {K_UP, 0x48, 0},      {K_DOWN, 0x50, 0},    {K_LEFT, 0x4B, 0x73}, {K_RIGHT, 0x4D, 0x74},
        {K_HOME, 0x47, 0x77}, {K_END, 0x4F, 0x75},  {K_PGUP, 0x49, 0x84}, {K_PGDN, 0x51, 0x76},
        {K_INS, 0x52, 0},     {K_DEL, 0x53, 0},
    };
    for (const auto& c : CURSOR) {
        if (c.key != h.key) continue;
        if (!m) return uint16_t(c.plain << 8);
        if ((m & M_CTRL) && !(m & M_ALT) && c.ctrl) return uint16_t(c.ctrl << 8);
        return strict ? 0 : uint16_t(c.plain << 8);
    }
    return 0;
}

size_t kbd_decode(const KbdProfile* p, const uint8_t* buf, size_t n, bool final, uint16_t* word) {
    KeyHit h;
    size_t used = decode(p, buf, n, final, &h);
    *word = used ? kbd_hit_word(h, false) : 0;
    return used;
}

const KbdProfile* kbd_profile(const char* term) { return &profiles.builtin[family_of(term)]; }

const KbdProfile* kbd_terminal_profile(const char* term, bool utf8) {
    KbdProfile& p = profiles.terminal;
    if (profiles.terminal_made) return &p;
    profiles.terminal_made = true;
    p.family = family_of(term);
    p.utf8 = utf8;
    static const struct { const char* cap; uint8_t key, mods; } CAPS[] = {
        {"kcuu1", K_UP, 0},     {"kcud1", K_DOWN, 0},   {"kcub1", K_LEFT, 0},
        {"kcuf1", K_RIGHT, 0},  {"khome", K_HOME, 0},   {"kend", K_END, 0},
        {"kpp", K_PGUP, 0},     {"knp", K_PGDN, 0},     {"kich1", K_INS, 0},
        {"kdch1", K_DEL, 0},    {"kf1", K_F1, 0},       {"kf2", K_F2, 0},
        {"kf3", K_F3, 0},       {"kf4", K_F4, 0},       {"kf5", K_F5, 0},
        {"kf6", K_F6, 0},       {"kf7", K_F7, 0},       {"kf8", K_F8, 0},
        {"kf9", K_F9, 0},       {"kf10", K_F10, 0},     {"kcbt", K_TAB, M_SHIFT},
        {"kent", K_ENTER, 0},   {"kLFT5", K_LEFT, M_CTRL}, {"kRIT5", K_RIGHT, M_CTRL},
        {"kHOM5", K_HOME, M_CTRL}, {"kEND5", K_END, M_CTRL}, {"kPRV5", K_PGUP, M_CTRL},
        {"kNXT5", K_PGDN, M_CTRL},
    };
    for (const auto& c : CAPS) {
        std::string s = ti_str(c.cap);
        // Only escape sequences: single bytes are decoded as they are.
        if (s.size() >= 2 && s[0] == '\x1b') p.strings.push_back({s, hit(c.key, c.mods)});
    }
    return &p;
}
