// Terminal bytes to BIOS words, as a table per terminal: xterm, tmux (and
// screen) and the Linux console, each reaching every key code the programs
// use, natively or through the fallbacks (ESC for Alt, Ctrl-] and a
// modifier letter); then rxvt's forms and the decoder's timing rules.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace {

struct Case {
    std::string bytes;
    uint16_t word;
};

// Every key code of the system's key table, as the BIOS word the decoder
// must give for it.
std::vector<uint16_t> required_words() {
    std::vector<uint16_t> w = {
        0x0E08, 0x0F09, 0x1C0D, 0x011B, 0x3920,   // Backspace, Tab, Enter, Esc, Space
        0x0F00,                                   // Shift-Tab
        0x1200, 0x1300, 0x1400, 0x1600, 0x1700, 0x1800, 0x1900, 0x1E00, 0x1F00,   // Alt-
        0x2000, 0x2300, 0x2C00, 0x2D00, 0x2E00, 0x2F00, 0x3000, 0x3200,           // letters
        0x4700, 0x4800, 0x4900, 0x4B00, 0x4D00, 0x4F00, 0x5000, 0x5100, 0x5200, 0x5300,
        0x5400, 0x5900, 0x5C00, 0x5D00,                           // Shift-F1, F6, F9, F10
        0x6D00,                                                   // Alt-F6
        0x7300, 0x7400, 0x7500, 0x7600, 0x7700, 0x8400,           // Ctrl-cursor
        0x8300,                                                   // Alt-=
    };
    for (int i = 0; i < 10; i++) w.push_back(uint16_t((0x3B + i) << 8));   // F1-F10
    for (int i = 0; i < 6; i++) w.push_back(uint16_t((0x5E + i) << 8));    // Ctrl-F1-F6
    for (int i = 0; i < 10; i++) w.push_back(uint16_t((0x78 + i) << 8));   // Alt-1..Alt-0
    return w;
}

// Letters, digits and Ctrl-letters are the same bytes everywhere.
void add_common(std::vector<Case>* t) {
    static const char* LETTER_SCANS = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32"
                                      "\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
    for (int i = 0; i < 26; i++) {
        uint16_t scan = uint16_t((uint8_t)LETTER_SCANS[i] << 8);
        t->push_back({std::string(1, char('a' + i)), uint16_t(scan | ('a' + i))});
        t->push_back({std::string(1, char('A' + i)), uint16_t(scan | ('A' + i))});
        if (i + 1 == 8 || i + 1 == 9 || i + 1 == 10 || i + 1 == 13) continue;   // below
        t->push_back({std::string(1, char(i + 1)), uint16_t(scan | (i + 1))});
    }
    for (int d = 0; d < 10; d++)
        t->push_back(
            {std::string(1, char('0' + d)), uint16_t(((d ? d + 1 : 11) << 8) | ('0' + d))});
    const Case fixed[] = {
        {"\r", 0x1C0D}, {"\n", 0x1C0D},   // tmux's keypad Enter
        {"\x1d" "cj", 0x240A}, {"\t", 0x0F09}, {"\x7f", 0x0E08}, {"\x08", 0x0E08}, {"\x1b", 0x011B},
        {" ", 0x3920},  {"!", 0x0221},  {"=", 0x0D3D},   {"-", 0x0C2D},   {"\x1bp", 0x1900},
        {"\x1b" "e", 0x1200}, {"\x1br", 0x1300}, {"\x1bt", 0x1400}, {"\x1bu", 0x1600},
        {"\x1bi", 0x1700}, {"\x1bo", 0x1800}, {"\x1b" "a", 0x1E00}, {"\x1bs", 0x1F00},
        {"\x1b" "d", 0x2000}, {"\x1bh", 0x2300}, {"\x1bz", 0x2C00}, {"\x1bx", 0x2D00},
        {"\x1b" "c", 0x2E00}, {"\x1bv", 0x2F00}, {"\x1b" "b", 0x3000}, {"\x1bm", 0x3200},
        {"\x1bP", 0x1900},     // Alt with Shift held: still Alt-P
        {"\x1b" "1", 0x7800}, {"\x1b" "2", 0x7900}, {"\x1b" "3", 0x7A00}, {"\x1b" "4", 0x7B00},
        {"\x1b" "5", 0x7C00}, {"\x1b" "6", 0x7D00}, {"\x1b" "7", 0x7E00}, {"\x1b" "8", 0x7F00},
        {"\x1b" "9", 0x8000}, {"\x1b" "0", 0x8100}, {"\x1b=", 0x8300}, {"\x1b-", 0x8200},
        // The fallback prefix works on every terminal.
        {"\x1d" "c\x1b[D", 0x7300}, {"\x1dsx", 0x2D58},
    };
    t->insert(t->end(), std::begin(fixed), std::end(fixed));
}

// What xterm sends and tmux (and screen) pass on in the same form: the
// function keys, the cursor block, and xterm's modifier forms.
std::vector<Case> xterm_forms() {
    std::vector<Case> t = {
        {"\x1bOP", 0x3B00},      {"\x1bOQ", 0x3C00},      {"\x1bOR", 0x3D00},
        {"\x1bOS", 0x3E00},      {"\x1b[15~", 0x3F00},    {"\x1b[17~", 0x4000},
        {"\x1b[18~", 0x4100},    {"\x1b[19~", 0x4200},    {"\x1b[20~", 0x4300},
        {"\x1b[21~", 0x4400},    {"\x1b[A", 0x4800},      {"\x1b[B", 0x5000},
        {"\x1b[C", 0x4D00},      {"\x1b[D", 0x4B00},      {"\x1b[5~", 0x4900},
        {"\x1b[6~", 0x5100},     {"\x1b[2~", 0x5200},     {"\x1b[3~", 0x5300},
        {"\x1b[Z", 0x0F00},      {"\x1b[1;2P", 0x5400},   {"\x1b[1;2Q", 0x5500},
        {"\x1b[17;2~", 0x5900},  {"\x1b[20;2~", 0x5C00},  {"\x1b[21;2~", 0x5D00},
        {"\x1b[1;5P", 0x5E00},   {"\x1b[1;5Q", 0x5F00},   {"\x1b[1;5R", 0x6000},
        {"\x1b[1;5S", 0x6100},   {"\x1b[15;5~", 0x6200},  {"\x1b[17;5~", 0x6300},
        {"\x1b[21;5~", 0x6700},  {"\x1b[1;3P", 0x6800},   {"\x1b[17;3~", 0x6D00},
        {"\x1b[21;3~", 0x7100},  {"\x1b[1;5D", 0x7300},   {"\x1b[1;5C", 0x7400},
        {"\x1b[1;5F", 0x7500},   {"\x1b[6;5~", 0x7600},   {"\x1b[1;5H", 0x7700},
        {"\x1b[5;5~", 0x8400},
    };
    add_common(&t);
    return t;
}

std::vector<Case> xterm_table() {
    std::vector<Case> t = xterm_forms();
    const Case own[] = {
        {"\x1b[H", 0x4700},      {"\x1bOH", 0x4700},      {"\x1b[F", 0x4F00},
        {"\x1bOF", 0x4F00},      {"\x1bOA", 0x4800},      // cursor keys in application mode
        {"\x1b[1;6D", 0x7300},   // Ctrl-Shift-Left: Ctrl wins, as on the PC
        {"\x1b[1;2A", 0x4800},   // Shift-Up: the BIOS has no code, the key stays
        {"\x1b[1;3A", 0x4800},   // Alt-Up likewise
        {"\x1bOM", 0x1C0D},      // keypad Enter gives 13 as well
        {"\x1bOk", 0x4E2B},      // keypad +
        {"\x1b[1;9P", 0x6800},   // Meta counts as Alt
    };
    t.insert(t.end(), std::begin(own), std::end(own));
    return t;
}

std::vector<Case> tmux_table() {
    std::vector<Case> t = xterm_forms();
    const Case own[] = {
        {"\x1b[1~", 0x4700},     {"\x1b[4~", 0x4F00},     // Home and End
        {"\x1bOA", 0x4800},      {"\x1bOB", 0x5000},      {"\x1bOC", 0x4D00},
        {"\x1bOD", 0x4B00},
        // Where tmux drops a modifier: the fallback.
        {"\x1d" "a\x1b[17~", 0x6D00}, {"\x1d" "c\x1bOP", 0x5E00},
    };
    t.insert(t.end(), std::begin(own), std::end(own));
    return t;
}

std::vector<Case> linux_table() {
    std::vector<Case> t = {
        {"\x1b[[A", 0x3B00},     {"\x1b[[B", 0x3C00},     {"\x1b[[C", 0x3D00},
        {"\x1b[[D", 0x3E00},     {"\x1b[[E", 0x3F00},     {"\x1b[17~", 0x4000},
        {"\x1b[18~", 0x4100},    {"\x1b[19~", 0x4200},    {"\x1b[20~", 0x4300},
        {"\x1b[21~", 0x4400},    {"\x1b[A", 0x4800},      {"\x1b[B", 0x5000},
        {"\x1b[C", 0x4D00},      {"\x1b[D", 0x4B00},      {"\x1b[1~", 0x4700},
        {"\x1b[4~", 0x4F00},     {"\x1b[5~", 0x4900},     {"\x1b[6~", 0x5100},
        {"\x1b[2~", 0x5200},     {"\x1b[3~", 0x5300},
        {"\x1b\t", 0x0F00},      // the console's Shift-Tab
        // Shift-F1..F8 arrive as F13..F20.
        {"\x1b[25~", 0x5400},    {"\x1b[26~", 0x5500},    {"\x1b[28~", 0x5600},
        {"\x1b[29~", 0x5700},    {"\x1b[31~", 0x5800},    {"\x1b[32~", 0x5900},
        {"\x1b[33~", 0x5A00},    {"\x1b[34~", 0x5B00},
        // The rest through the prefix: Shift-F9/F10, Ctrl-F keys, Alt-F
        // keys (which switch consoles), the Ctrl cursor keys.
        {"\x1ds\x1b[20~", 0x5C00}, {"\x1dS\x1b[21~", 0x5D00},
        {"\x1d" "c\x1b[[A", 0x5E00}, {"\x1d" "c\x1b[[B", 0x5F00}, {"\x1d" "c\x1b[[C", 0x6000},
        {"\x1d" "c\x1b[[D", 0x6100}, {"\x1d" "c\x1b[[E", 0x6200}, {"\x1d" "c\x1b[17~", 0x6300},
        {"\x1d" "a\x1b[17~", 0x6D00}, {"\x1d" "A\x1b[[A", 0x6800},
        {"\x1d" "c\x1b[D", 0x7300}, {"\x1d" "c\x1b[C", 0x7400}, {"\x1d" "c\x1b[4~", 0x7500},
        {"\x1d" "c\x1b[6~", 0x7600}, {"\x1d" "c\x1b[1~", 0x7700}, {"\x1d" "c\x1b[5~", 0x8400},
        {"\x1b\x1b[17~", 0x6D00},  // ESC then F6 within the delay: Alt-F6
    };
    add_common(&t);
    return t;
}

void check_table(const char* profile, const std::vector<Case>& table) {
    const KbdProfile* p = kbd_profile(profile);
    std::set<uint16_t> seen;
    for (const Case& c : table) {
        const std::string& b = c.bytes;
        uint16_t w = 0xFFFF;
        size_t used = kbd_decode(p, (const uint8_t*)b.data(), b.size(), true, &w);
        EXPECT_EQ(used, b.size()) << profile << " bytes " << ::testing::PrintToString(b);
        EXPECT_EQ(w, c.word) << profile << " bytes " << ::testing::PrintToString(b);
        seen.insert(c.word);
    }
    for (uint16_t w : required_words())
        EXPECT_TRUE(seen.count(w)) << profile << " has no way to type " << std::hex << w;
    for (int ctrl = 1; ctrl <= 26; ctrl++) {   // Ctrl-letters by their character
        bool found = false;
        for (uint16_t w : seen) found = found || (w & 0xFF) == ctrl;
        EXPECT_TRUE(found) << profile << " Ctrl-" << char('@' + ctrl);
    }
}

TEST(KeyDecode, XtermTable) { check_table("xterm", xterm_table()); }
TEST(KeyDecode, TmuxTable) {
    check_table("tmux", tmux_table());
    check_table("screen", tmux_table());
}
TEST(KeyDecode, LinuxConsoleTable) { check_table("linux", linux_table()); }

TEST(KeyDecode, RxvtForms) {
    // rxvt is not one of the terminals every key must come from, but its
    // own forms must work.
    const KbdProfile* p = kbd_profile("rxvt-unicode");
    const Case cases[] = {
        {"\x1b[11~", 0x3B00}, {"\x1b[7~", 0x4700},  {"\x1b[8~", 0x4F00},
        {"\x1b[23~", 0x5400}, {"\x1b[24~", 0x5500}, {"\x1b[34~", 0x5D00},   // Shift-F via F11+
        {"\x1b[11^", 0x5E00}, {"\x1b[17^", 0x6300}, {"\x1b[5^", 0x8400},
        {"\x1b[23^", 0x5E00},                                               // Ctrl-Shift-F1
        {"\x1bOd", 0x7300},   {"\x1bOc", 0x7400},   {"\x1b[d", 0x4B00},
        {"\x1b[2^", 0x5200},  {"\x1b[3$", 0x5300},  {"\x1b\x1b[A", 0x011B},  // Alt-Up: Esc, Up
    };
    for (const Case& c : cases) {
        const std::string& b = c.bytes;
        uint16_t w;
        kbd_decode(p, (const uint8_t*)b.data(), b.size(), true, &w);
        EXPECT_EQ(w, c.word) << ::testing::PrintToString(b);
    }
}

TEST(KeyDecode, ParametersOutOfRangeMakeNoKey) {
    // A number past any key's is no key; it must not wrap round into one
    // (4294967311 is 2^32 + 15, F5's number).
    const KbdProfile* p = kbd_profile("xterm");
    const Case cases[] = {
        {"\x1b[4294967311~", 0},       {"\x1b[65551~", 0},   // 65536 + 15
        {"\x1b[15;4294967301~", 0},    {"\x1b[1;4294967301P", 0},
        {"\x1b[99999999999999999999A", 0},
        {"\x1b[0000015~", 0x3F00},     {"\x1b[15;5~", 0x6200},   // in range: F5, Ctrl-F5
        {"\x1b[65535~", 0},            // in range, but no key
    };
    for (const Case& c : cases) {
        const std::string& b = c.bytes;
        uint16_t w = 0xFFFF;
        size_t used = kbd_decode(p, (const uint8_t*)b.data(), b.size(), false, &w);
        EXPECT_EQ(used, b.size()) << ::testing::PrintToString(b);   // the whole sequence goes
        EXPECT_EQ(w, c.word) << ::testing::PrintToString(b);
    }
}

struct Step {
    const char* bytes;
    bool final;
    size_t used;
    uint16_t word;
};

TEST(KeyDecode, WaitsForWholeSequencesAndTheEscDelay) {
    const KbdProfile* p = kbd_profile("xterm");
    const Step steps[] = {
        {"\x1b", false, 0, 0},             // may be the start of a sequence
        {"\x1b", true, 1, 0x011B},         // the delay passed: Esc
        {"\x1b[1;5", false, 0, 0},         // a sequence cut in the middle
        {"\x1bO", false, 0, 0},
        {"\x1bO", true, 2, 0x1800},        // ESC and O: Alt-O
        {"\x1b[", true, 1, 0x011B},        // ESC and [: no Alt code, Esc alone
        {"\x1b\x1b", false, 0, 0},
        {"\x1b\x1b", true, 1, 0x011B},     // two Escs, one at a time
        {"\x1b\r", true, 1, 0x011B},       // Alt-Enter: no such code
        {"\x1bOPx", false, 3, 0x3B00},     // one key at a time
        {"ab", false, 1, 0x1E61},
        {"\x1b[200~", false, 6, 0},        // not a key (pasting): dropped
        {"\x1b[<0;10;5M", false, 10, 0},   // mouse report: dropped
        {"\x1b[23~", false, 5, 0},         // F11: the PC keyboard BIOS has none
        {"\x1d", true, 0, 0},              // the prefix waits for its key
        {"\x1d" "c", true, 0, 0},
        {"\x1d" "c\x1b", true, 3, 0x011B}, // Esc after it: the modifier is dropped
        {"\x1d\x1d", true, 2, 0x1B1D},     // twice: Ctrl-] itself
        {"\x1dq", true, 2, 0x1071},        // no modifier letter: the prefix is dropped
        {"\xc3\xa9", false, 2, 0x0082},    // UTF-8 é: its CP437 byte
        {"\xe2\x94\x8c", false, 3, 0x00DA},// ┌
        {"\xe2\x82\xac", false, 3, 0},     // € is not in CP437: dropped
        {"\xc3", false, 0, 0},             // half a character
        {"\xc3", true, 1, 0},
        {"\x00", true, 1, 0x0300},         // Ctrl-@ (Ctrl-Space)
    };
    for (const Step& s : steps) {
        size_t n = s.bytes[0] ? std::strlen(s.bytes) : 1;
        uint16_t w = 0xFFFF;
        size_t used = kbd_decode(p, (const uint8_t*)s.bytes, n, s.final, &w);
        EXPECT_EQ(used, s.used) << ::testing::PrintToString(std::string(s.bytes, n));
        if (used) {
            EXPECT_EQ(w, s.word) << ::testing::PrintToString(std::string(s.bytes, n));
        }
    }
}

}  // namespace
