// Code page 437, the character set of the PC text screen: each byte's
// Unicode character (for drawing on a UTF-8 terminal and for reading typed
// UTF-8 back into bytes) and an ASCII look-alike for terminals that cannot
// show anything else.  vid_cp437 (video.h) is the drawing entry point.
#pragma once
#include <cstddef>
#include <cstdint>

// The CP437 byte 0x80..0xFF that shows code point `cp`, or -1.  Only the
// upper half is searched: the glyphs of bytes below 0x20 are control
// characters as keys, so typing one of them must not produce a Ctrl key.
int cp437_from_unicode(uint32_t cp);

// One UTF-8 character from `s` (n bytes) as a CP437 byte: ASCII as itself,
// others through cp437_from_unicode.  Returns the byte, -1 when the
// character is not in CP437 or the bytes are not UTF-8 (*used tells how many
// to skip), or -2 when the n bytes are only the start of a character.
int cp437_from_utf8(const uint8_t* s, size_t n, size_t* used);
