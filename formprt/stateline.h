// The stateline: the whole print state in one printable line of at most 74
// characters, nine groups divided by "~", so that a print can be started
// from a command line (an unattended run), stored with a queued report, or
// handed to another program and taken up again.
//
//   0  function: C unattended, F from the queue, J resume, K keys only, Q queued
//   1  keys: the item letter, "^" in the single-page menu, the copies key
//   2  V1, print line (hex); order, infinite copies (N on / F off), default
//      copies, stage; printer (hex); align-first T/F; configuration checking
//      N on / F off; block, command, redirecting D's block and command (hex)
//   3  main menu copy number     4  single-page copy number, block (hex)
//   5  loop done T/F, loop counter, repetitions left, shown block (hex)
//   6  debug T/F, trace T/F      7  single-page set, menu page, 26 selections
//   8  version "4"
//
//   C~A1~0101NF1F01TN0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4
//   prints item A once on printer 1, final stage, normal order.
#pragma once
#include <string>

constexpr int STATELINE_MAX = 74;

// The stateline of the print state with this function letter (the print
// loops and the queue build them).
std::string build_stateline(char function);
// Check a stateline's form; every fault is fatal.
void ck_stateline(const std::string& line);
// Take the settings of st.stateline into the print state, and its loop
// state into the run.
void get_stateline_data();
// A resumed run's position (block and command) stands in the loaded
// print script; fatal otherwise.
void ck_resume_position();
// Push the stateline's key group so that it is read first, in order.
void replay_keys();
// Two upper-case hexadecimal digits of 0 to 255.
std::string to_hex(int value);
