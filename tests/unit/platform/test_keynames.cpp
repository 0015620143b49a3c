// Key names, character keys and key scripts: what a headless run types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace {

// A name maps to one word, scan code in the high byte and character in the low one, and 0 means no
// such key. Alt-P is 0x1900, with no character. Ctrl-M keeps the letter's scan code, 0x320D,
// although Enter (0x1C0D) has the same character 13.
TEST(KeyNames, NamesGiveBiosWords) {
    const struct {
        const char* name;
        uint16_t word;
    } cases[] = {
        {"Enter", 0x1C0D},     {"enter", 0x1C0D},     {"Esc", 0x011B},       {"Tab", 0x0F09},
        {"Shift-Tab", 0x0F00}, {"Backspace", 0x0E08}, {"Space", 0x3920},     {"F1", 0x3B00},
        {"F10", 0x4400},       {"Shift-F1", 0x5400},  {"Shift-F10", 0x5D00}, {"Ctrl-F1", 0x5E00},
        {"Ctrl-F6", 0x6300},   {"Ctrl-F10", 0x6700},  {"Alt-F1", 0x6800},    {"Alt-F6", 0x6D00},
        {"Alt-F10", 0x7100},   {"Alt-A", 0x1E00},     {"Alt-P", 0x1900},     {"alt-p", 0x1900},
        {"Alt-Z", 0x2C00},     {"Alt-1", 0x7800},     {"Alt-9", 0x8000},     {"Alt-0", 0x8100},
        {"Alt-=", 0x8300},     {"Alt--", 0x8200},     {"Ctrl-A", 0x1E01},    {"Ctrl-H", 0x2308},
        {"Ctrl-M", 0x320D},    {"Ctrl-Z", 0x2C1A},    {"Up", 0x4800},        {"Down", 0x5000},
        {"Left", 0x4B00},      {"Right", 0x4D00},     {"Home", 0x4700},      {"End", 0x4F00},
        {"PgUp", 0x4900},      {"PgDn", 0x5100},      {"Ins", 0x5200},       {"Del", 0x5300},
        {"Ctrl-Left", 0x7300}, {"Ctrl-Right", 0x7400}, {"Ctrl-End", 0x7500}, {"Ctrl-PgDn", 0x7600},
        {"Ctrl-Home", 0x7700}, {"Ctrl-PgUp", 0x8400}, {"a", 0x1E61},         {"A", 0x1E41},
        {"1", 0x0231},         {"!", 0x0221},         {"-", 0x0C2D},         {"é", 0x0082},
        // Not keys of the PC keyboard BIOS, or not keys at all:
        {"F11", 0},            {"Ctrl-Up", 0},        {"Alt-Enter", 0},      {"Alt-", 0},
        {"Shift-1", 0},        {"Foo", 0},            {"ab", 0},             {"€", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(kbd_name_word(c.name), c.word) << c.name;
}

// Starting from a character, 13 and 27 give the words of Enter and Esc, not of Ctrl-letters. 0x82
// lies outside ASCII and gets scan code 0.
TEST(KeyNames, EveryPrintableCharacterHasItsKey) {
    const struct {
        uint8_t ch;
        uint16_t word;
    } cases[] = {
        {'a', 0x1E61}, {'A', 0x1E41}, {'1', 0x0231}, {'!', 0x0221}, {' ', 0x3920},
        {'~', 0x297E}, {'\\', 0x2B5C}, {'?', 0x353F}, {'"', 0x2822}, {'0', 0x0B30},
        {3, 0x2E03},   {13, 0x1C0D},   {27, 0x011B},  {0x82, 0x0082}, {0, 0x0300},
    };
    for (const auto& c : cases) EXPECT_EQ(kbd_char_word(c.ch), c.word) << int(c.ch);
    // 0x7F is left out, as it is a control code and not printable.
    for (int ch = 0x20; ch < 0x7F; ch++) {
        uint16_t w = kbd_char_word((uint8_t)ch);
        // The low byte must give the character back: '~' is 0x297E, so 0x7E.
        EXPECT_EQ(w & 0xFF, ch);
        EXPECT_NE(w >> 8, 0) << "no key for '" << char(ch) << "'";
    }
}

TEST(KeyScript, NamesAndQuotedText) {
    std::vector<uint16_t> w;
    std::string err;
    // Blanks, tabs and both line endings separate tokens. Quoted text gives one word per
    // character, so "Ab" becomes 0x1E41, 0x3062.
    ASSERT_TRUE(
        kbd_parse_script("Enter \"Ab\"\tAlt-P\n  F3\r\n\"say \\\"hi\\\" \\\\\" y", &w, &err))
        << err;
    std::vector<uint16_t> want = {0x1C0D, 0x1E41, 0x3062, 0x1900, 0x3D00};
    // Once the backslash escapes are resolved, ten characters remain between the quotes.
    for (char c : std::string("say \"hi\" \\")) want.push_back(kbd_char_word((uint8_t)c));
    want.push_back(0x1579);
    EXPECT_EQ(w, want);

    w.clear();
    // Tokens may touch: the closing quote ends the text, and x needs no blank before it.
    ASSERT_TRUE(kbd_parse_script("\"é┌\"\"\"x", &w, &err)) << err;   // UTF-8; empty text
    EXPECT_EQ(w, (std::vector<uint16_t>{0x0082, 0x00DA, 0x2D78}));

    // Emptied first, so that words from the script before cannot fail the check for an empty
    // result.
    w.clear();
    EXPECT_TRUE(kbd_parse_script("  \n ", &w, &err));
    EXPECT_TRUE(w.empty());
}

// A good key before the bad one does not save the script, and the message quotes just the
// offending token.
TEST(KeyScript, BadTokensAreNamed) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"Enter Entr F1", "key script: unknown key \"Entr\""},
        {"Ctrl-Up", "key script: unknown key \"Ctrl-Up\""},
        {"\"abc", "key script: a text in quotes does not end"},
        {"\"€\"", "key script: \"€\" is not in code page 437"},
    };
    for (const auto& c : cases) {
        // Fresh for each script, so no message carries over.
        std::vector<uint16_t> w;
        std::string err;
        EXPECT_FALSE(kbd_parse_script(c.script, &w, &err)) << c.script;
        EXPECT_EQ(err, c.message);
    }
}

}  // namespace
