// Variable substitution in the text of a print script's commands: names
// between ampersands ("&DATPATH&&FILE&.70S") expand to the installation's
// directories, the report's name and numbers, the current printer and the
// print state.  Two passes: `replace` expands the variables of the run,
// then `hard_replace` the photo pages' own.  Each pass turns two ampersands
// into one, so a literal ampersand is written as four.
//
// In a system command (a source whose type character is S) every expansion
// is one word quoted for the command interpreter, so that no text it brings
// in can change what the command does (replace.cpp says how).
//
// A text whose substitution fails (a name neither pass knows, an ampersand
// never closed, a result too long) is not used at all: the warning says
// which command it was, and the caller skips that command rather than run
// it with a half-substituted or empty text (an empty path would name a
// drive's root, a lone "&" would reach a program).
#pragma once

// The result buffer of every caller: at most REPLACE_SIZE - 2 characters.
constexpr int REPLACE_SIZE = 127;

// What a substitution did.
enum { REPLACE_FAILED = -1, UNCHANGED = 0, REPLACED = 1 };

// Substitute `source` into `result` (`size` bytes, at most 127).
// UNCHANGED: the source holds no ampersand and is used as it is (`result`
// is empty); REPLACED: `result` holds the text to use; REPLACE_FAILED: the
// warning was shown and `result` is empty.
int replace(const char* source, char* result, int size);
// The second pass alone: `result` always receives the text (empty after a
// failure); REPLACED when it substituted something.
int hard_replace(const char* text, char* result, int size);
