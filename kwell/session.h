// The loader's run loop: start a command line, and when the program ends,
// start the one it left in the logon area, until none is left.
#pragma once
#include <csignal>
#include <cstdint>
#include <string>

// Run `command` and every next command line the programs leave in `area`
// (the mapped logon area, already filled).  Stops early when *stop becomes
// non-zero (a termination signal).  Returns kwell's exit status: the exit
// code of the last program that ran when it is not 0 (128 + N for a
// program ended by signal N, 1 for one ended by a critical error), 1 when
// the session stopped because a program could not be started and nothing
// could come back, otherwise 0.
int session_run(uint8_t* area, const std::string& command, volatile sig_atomic_t* stop);

// Split a command line into the program and its DOS command tail (length
// byte, the arguments with their leading blank, carriage return).
void session_split(const std::string& line, std::string* program, std::string* tail);

// Join arguments into one command line, quoting those with blanks in them.
std::string session_join(int argc, char** argv);
