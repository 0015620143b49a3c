// Build a custom print script from the single-page menu (Alt-B): the
// blocks chosen there and every hidden block, in the page order of the
// menu, written as a PAK file of its own ("704-A.PAK" to "704-I.PAK"),
// which then is an item of the main print menu.
//
// The file is always one that the PAK reader takes back to the same
// blocks: byte strings are written compactly (texts in quotes, other bytes
// as numbers, NUL for the byte 0) so that a line stays within the reader's
// 120 characters; a byte string that is still too long is sent by several
// C commands in a row (the same bytes, with the same printer modifiers);
// the modifiers are written back.  The file is saved as a new copy that
// replaces the old one in one step: a failure keeps the old file.
#pragma once
#include <string>

#include "platform/clock.h"

struct SinglePage;

// The title line's text: "[CUSTOM m-d-y] title", y being the year less 1900.
std::string custom_title(const DosDate& date, const std::string& title);
// The whole PAK text for the loaded table's blocks kept by `sp` (chosen or
// hidden), from the last to the first with page order I.  "" with *why set
// when a block cannot be written within the reader's limits.
std::string custom_pak_text(const SinglePage& sp, const std::string& title_text, bool inverted,
                            std::string* why);
// Save the text as the file at `path` (a DOS path): 0, else a DOS error
// number; the file that was there is kept on failure.
int save_custom_pak(const std::string& path, const std::string& text);

// Alt-B in the single-page menu of `set` (0: item A's pages, 1: item C's).
void build_a_pak(int set);
