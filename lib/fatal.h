// The single way out of a program, and memory that saves the user's work
// before it gives up.
#pragma once
#include <cstddef>

// The program's exit routine (FORMENT's prog_exit, FORMPRT's own).  It must
// not return.
using ExitRoutine = void (*)(int code, const char* message);
void set_exit_routine(ExitRoutine r);

[[noreturn]] void exit_msg(int code, const char* message);
void* getmem(size_t size);
void freeptr(void** p);
template <class T> inline void freeptr(T** p) { freeptr(reinterpret_cast<void**>(p)); }

// For tests: make the next allocation of getmem fail.
void getmem_fail_next();
