// One program in an 80 x 25 pseudo terminal, driven as a user types at it:
// keys go in, the bytes it writes are counted, and a burst of output counts
// as done once the terminal has been quiet for a moment.  Nothing answers
// the program's queries to the terminal, for any of the programs alike.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct PtyRun {
    int fd = -1;                 // the master side
    pid_t pid = -1;              // the program exec'd in the terminal
    double started = 0;          // monotonic seconds, just before the fork
    double last_byte = 0;        // when the last byte came
    long long bytes = 0;         // every byte the program wrote so far
    int status = -1;             // wait status once ended
};

// Monotonic seconds.
double pty_now();

// Start argv (argv[0] looked up in PATH) in a new 80 x 25 terminal, in
// folder `cwd`, with `env` ("NAME=value") added to this process's
// environment.  Returns false when the terminal or the process could not
// be made.
bool pty_start(PtyRun* run, const std::vector<std::string>& argv,
               const std::vector<std::string>& env, const std::string& cwd);

// Read what the program writes: wait up to first_ms for a first byte, then
// until quiet_ms pass without one (never longer than max_ms in all).
// Returns the bytes read in this call.
long long pty_drain(PtyRun* run, int first_ms, int quiet_ms, int max_ms = 60000);

// Type `keys` as one write.
void pty_send(PtyRun* run, const std::string& keys);

// Wait (reading on) up to wait_ms for the program to end; a program that
// does not is killed.  Returns true when it ended by itself.
bool pty_finish(PtyRun* run, int wait_ms);
