// The terminal session of the terminal backend: the controlling terminal
// through /dev/tty (so that redirected standard input and output do not
// matter), in raw mode and in the alternate screen, restored on every way
// out, and the small-terminal note.  The video and keyboard modules are its
// only users.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/video.h"

// Open /dev/tty (the first time) and take it over.  false when there is no
// terminal: the program then runs without a picture and cannot read keys.
bool term_start();
// Give the terminal back as it was.  Idempotent.
void term_stop();
// Around a child program that uses the terminal: give it back, take it
// again (repainting everything on the next present).
void term_suspend();
void term_resume();

// Show the buffer (or, on a terminal smaller than 80 x 25, the note).
void term_present(const VideoState& v);

// Wait for input: 1 bytes to read, 0 timeout (ms; -1 waits for ever), -1
// something happened meanwhile (resize, continue after a stop): present
// again before waiting on.
int term_wait(int timeout_ms);
// Read what has arrived, without waiting: the byte count, 0 for nothing,
// -1 when the terminal has gone.
long term_read(uint8_t* buf, size_t size);

bool term_open();           // /dev/tty could be opened
bool term_utf8();           // the locale's character set is UTF-8
// What a locale name says of its character set: 1 UTF-8, 0 another (or the
// C locale: no name, "C", "POSIX"), -1 nothing ("en_US": the C library
// knows).
int term_locale_utf8(const char* name);
const char* term_type();    // $TERM, "" when unset

// The note of a terminal smaller than 80 x 25 is shown: keys typed now
// are not the program's.
bool term_small();

// Around a child program (exec), also in the loader, which has no session
// of its own: the terminal's modes before the child runs, and after it was
// ended by a signal, when it left them changed (a program killed with
// SIGKILL cannot give the terminal back), those modes and the main screen
// again.  Nothing happens without a terminal.
void term_child_start();
void term_child_killed();
