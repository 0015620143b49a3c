// Code page 437 tables: the Unicode character of every byte, its UTF-8 text
// (made from the code points at compile time, so there is one table to get
// right), and the ASCII look-alikes used when the terminal's locale is not
// UTF-8.  Both tables hold only printable text: a cell can never put a
// control character on the terminal.
#include "platform/cp437.h"

#include <array>

#include "platform/video.h"

namespace {

constexpr uint16_t UNICODE[256] = {
    // 0x00: the glyphs the PC shows for the control bytes (0 is a blank)
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20..0x7E: ASCII (filled in below), 0x7F: the house
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2302,
    // 0x80: accented letters and currency
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0: Greek letters and mathematics
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// ASCII look-alikes, 16 bytes a line; the printable ASCII half is itself.
constexpr char ASCII_LOW[] =
    " oo*****#o#mfdd*"    // 0x00
    "><|!PS_|^v><L-^v";   // 0x10
constexpr char ASCII_HIGH[] =
    "CueaaaaceeeiiiAA"    // 0x80
    "EaAooouuyOUcLYPf"    // 0x90
    "aiounNao?--%%!<>"    // 0xA0
    ":##|++++++|+++++"    // 0xB0
    "++++-++++++++=++"    // 0xC0
    "+++++++++++#####"    // 0xD0
    "aBGpSsutFOOd8fen"    // 0xE0
    "=+><()/~o..vn2# ";   // 0xF0
static_assert(sizeof(ASCII_LOW) == 33 && sizeof(ASCII_HIGH) == 129);

constexpr uint32_t unicode_of(int ch) {
    if (ch >= 0x20 && ch < 0x7F) return (uint32_t)ch;
    return UNICODE[ch];
}

struct Glyph {
    char text[4];
};

constexpr std::array<Glyph, 256> make_utf8() {
    std::array<Glyph, 256> t{};
    for (int ch = 0; ch < 256; ch++) {
        uint32_t cp = unicode_of(ch);
        char* s = t[ch].text;
        if (cp < 0x80) {
            s[0] = (char)cp;
        } else if (cp < 0x800) {
            s[0] = (char)(0xC0 | (cp >> 6));
            s[1] = (char)(0x80 | (cp & 0x3F));
        } else {
            s[0] = (char)(0xE0 | (cp >> 12));
            s[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
            s[2] = (char)(0x80 | (cp & 0x3F));
        }
    }
    return t;
}

constexpr std::array<Glyph, 256> make_ascii() {
    std::array<Glyph, 256> t{};
    for (int ch = 0; ch < 256; ch++) {
        char c = ch < 0x20    ? ASCII_LOW[ch]
                 : ch < 0x7F  ? (char)ch
                 : ch == 0x7F ? '^'
                              : ASCII_HIGH[ch - 0x80];
        t[ch].text[0] = c;
    }
    return t;
}

constexpr std::array<Glyph, 256> UTF8 = make_utf8();
constexpr std::array<Glyph, 256> ASCII = make_ascii();

}  // namespace

int cp437_from_unicode(uint32_t cp) {
    for (int ch = 0x80; ch < 0x100; ch++)
        if (UNICODE[ch] == cp) return ch;
    return -1;
}

int cp437_from_utf8(const uint8_t* s, size_t n, size_t* used) {
    *used = 1;
    uint8_t b = s[0];
    if (b < 0x80) return b;
    int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (len == 0) return -1;
    uint32_t cp = b & (0x3F >> (len - 1));
    for (int i = 1; i < len; i++) {
        if ((size_t)i >= n) return -2;
        if ((s[i] & 0xC0) != 0x80) {
            *used = (size_t)i;   // a broken character: skip what was read of it
            return -1;
        }
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    *used = (size_t)len;
    return cp437_from_unicode(cp);
}

const char* vid_cp437(uint8_t ch, bool utf8) { return (utf8 ? UTF8 : ASCII)[ch].text; }
