// The headless backend's two files: the screen log (KWELL_SCREEN_LOG) and
// the key script (KWELL_KEYS).  Without a terminal the cell buffer is the
// only screen; tests read it in process or from the log.
#pragma once
#include <cstdint>

// Forget the log and the key script (in-process tests start without
// either).
void hl_reset();
// Take the log and the key script from the environment; the script is read
// once.  A key script that cannot be read or holds an unknown key name ends
// the program (exit code 3).
void hl_start_from_env();
// The key script's next key, where the session stands in it (see
// headless.cpp); false when the script is used up.
bool hl_script_next(uint16_t* word);
bool hl_script_pending();
// The script's next key without taking it.
bool hl_script_peek(uint16_t* word);
// Append the screen to the log, when there is one.  Called each time the
// program waits for a key, and once more (`at_exit`) with the last screen
// when the program ends, so that tests also see what it showed last.
void hl_log_screen(bool at_exit = false);
