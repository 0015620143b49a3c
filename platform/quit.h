// Termination requests: SIGTERM (the system shutting down, a user's kill),
// SIGHUP (the terminal closed, or the loader gone: a program started by
// kwell gets SIGHUP when kwell dies) and a terminal that has gone away.
//
// A request is never acted on inside the signal handler, which only notes
// it and wakes the key wait.  The program is nearly always waiting for a
// key when one comes; the keyboard sees the note there (and at the next
// wait, when the program was busy) and ends the program through
// quit_end: the program's hook saves the work, the terminal is given back,
// and the process ends by the signal, so that its parent knows why.
#pragma once

// Install the handlers of SIGTERM and SIGHUP (once).  A signal that was
// ignored when the program started (nohup) stays ignored.
void quit_catch();
// The signal of a request that came, 0 when none did.
int quit_requested();
// Note a request from the program itself (the terminal has gone: as if
// SIGHUP had come).
void quit_request(int sig);
// A descriptor that becomes readable when a request comes, for waits that
// poll; -1 before quit_catch.
int quit_fd();
// Wait up to `ms` milliseconds (-1: for ever) for a request; true when one
// came.
bool quit_wait(int ms);

// What the program does before it ends on a request (save the user's
// work).  Runs once; a key read while it runs ends the program at once,
// since nobody is there to answer (see quit_end).
using QuitHook = void (*)();
void quit_set_hook(QuitHook hook);
// True while the hook runs.
bool quit_ending();
// End on the request: the hook, then the terminal given back, then the
// signal's own end (exit status 128 + N for a shell).  Called again while
// the hook runs (a question the save asks), it skips the rest of the hook.
[[noreturn]] void quit_end();

// Let a signal's default action take this process now, whatever handler
// is set: end it (the exit status tells the signal) or, for a stop signal,
// stop it; continued, the handler and the signal mask are put back as they
// were and the call returns.  Safe in a signal handler.
void sig_default_action(int sig);
