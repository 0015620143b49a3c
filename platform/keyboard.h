// Keyboard: what the PC keyboard BIOS (service 00h/01h, non-enhanced) would
// return, decoded from the terminal's byte sequences or, in headless runs,
// taken from a key script.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Read one key as the BIOS word: scan code << 8 | character.  Presents the
// screen, then waits without spinning.  Headless with a key script: when the
// script runs out the program ends with exit code 3 and "key script
// exhausted" on stderr.  A termination request (quit.h), or a terminal that
// has gone, ends the program here, as in kbd_waiting and kbd_wait.  Keys
// typed while the terminal is too small for the form are refused with a
// bell.
uint16_t kbd_read();
// 1 when a key is waiting (BIOS 01h); never blocks.  Presents the screen.
int kbd_waiting();
// The key waiting, as kbd_read would return it, without taking it (BIOS
// 01h); 0 when none is waiting.  Never blocks.
uint16_t kbd_peek();
// Wait up to `ms` for a key; 1 when one is waiting.  Never spins.
int kbd_wait(int ms);

// A key script's "Wait": no key, but a pause as of a user who types
// nothing, until a termination request ends the program (tests signal a
// program that waits for a key); after 30 seconds the script goes on.
constexpr uint16_t KBD_WAIT = 0xFFFF;

// Headless key source for in-process tests: queue BIOS words.  Queued
// words come first in either backend.  With the headless backend an empty
// queue ends the program as an exhausted key script does.
void kbd_feed(uint16_t word);
void kbd_feed_script(const std::string& script);   // same syntax as KWELL_KEYS
void kbd_clear();   // the queue and any keys typed ahead

// Parse a key script into BIOS words.  false, with the message in *error
// (naming the token), when a token is not a key.
bool kbd_parse_script(const std::string& script, std::vector<uint16_t>* words,
                      std::string* error);

// The end of key input: an exhausted or broken key script, no terminal to
// read from.  The default handler writes the message on stderr and ends
// the program with exit code 3; tests put in their own (which may throw).
// If a handler returns, kbd_read returns 0, unless (headless) it fed more
// keys: those are read then, so that a test can look at the program's
// state each time it waits for a key.
using KbdStopHandler = void (*)(const char* message);
void kbd_set_stop_handler(KbdStopHandler handler);   // nullptr: the default
void kbd_stop(const char* message);

// Key names of key scripts ("Enter", "Alt-P", "Ctrl-F1", "PgDn", ...) to
// BIOS words; 0 when the name is unknown.  `text` of a quoted token maps one
// character at a time through kbd_char_word.
uint16_t kbd_name_word(const std::string& name);
uint16_t kbd_char_word(uint8_t ch);                // plain character key

// Terminal byte decoding, exposed for tests.  A profile holds the key
// strings of one terminal (from terminfo, or built in for tests).
struct KbdProfile;
// Built-in profiles by terminal name ("xterm", "screen", "tmux", "linux",
// "rxvt"; others count as xterm), without the machine's terminfo.
const KbdProfile* kbd_profile(const char* term);
// Decode the first key of `buf`.  Returns the bytes used (0 when the bytes
// are only a prefix of a longer sequence and more may come), and the word
// (0 for bytes that make no key, which are dropped).  `final` says no more
// bytes followed within the ESC delay; even then the fallback prefix
// (Ctrl-] and a modifier letter) waits for its key and gives 0.
size_t kbd_decode(const KbdProfile* p, const uint8_t* buf, size_t n, bool final, uint16_t* word);
