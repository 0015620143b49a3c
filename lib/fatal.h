// The single way out of a program, and memory that saves the user's work
// before it gives up.
#pragma once
#include <cstddef>

// The program's exit routine (FORMENT's prog_exit, FORMPRT's own).  It must
// not return.  Setting it also arranges the end on a termination request
// (SIGTERM, SIGHUP, the loader gone): while editing, the program's
// save_work runs (one attempt) before the program ends by the signal.
using ExitRoutine = void (*)(int code, const char* message);
void set_exit_routine(ExitRoutine r);

[[noreturn]] void exit_msg(int code, const char* message);
// The common end of every exit routine: the message on row 23 and, for a
// non-zero code, "Hit RETURN when ready" on row 24 and a wait for Enter;
// then the normal cursor, the terminal given back, and the process ended
// with the code.
[[noreturn]] void end_program(int code, const char* message);
void* getmem(size_t size);
void freeptr(void** p);
template <class T> inline void freeptr(T** p) { freeptr(reinterpret_cast<void**>(p)); }

// For tests: make the next allocation of getmem fail.
void getmem_fail_next();
