// Program execution: a DOS program name run as a host process, with its
// arguments from a DOS command tail, finding (or not) the logon area.
#pragma once
#include <string>
#include <vector>

// Look a DOS program name ("GRIDEX.EXE", "C:\PROG\DOCOUT.COM", "forment")
// up in the loader's program registry ([programs] of kwell.ini: the base
// name without regard to case), else as a DOS path to a host executable.
// Returns the host path, or "" when nothing runnable is found.
std::string exec_resolve(const char* program);

// Split a DOS command tail (length byte, text beginning with a blank, CR) or
// a plain argument text into arguments, the way the DOS start-up code does.
void exec_split_args(const char* text, std::vector<std::string>* args);

// Run a program as a child and wait for it (DOS 4B00h).  `tail` is in DOS
// form.  `area_offset` >= 0 passes the logon area to the child (KWELL_AREA,
// with @N when the offset word is not 0); -1 runs it without one.  The
// result word: exit code in the low byte, termination type in the high byte
// (0 normal, 1 ended by a signal, 2 critical error); 0xFF00 | DOS error when
// it could not start.  The screen is handed to the child and taken back.
unsigned exec_spawn(const char* program, const char* tail, int area_offset);

// A function the waiting parent calls each time a child has started, with
// the child's process id, before it collects the child's end: it may wait
// for the child to end or stop, without collecting its status (the loader
// gives back memory there that it does not use meanwhile).  nullptr: none.
void exec_set_wait_hook(void (*hook)(int pid));

// Run a command line through the command interpreter ($COMSPEC when set,
// else /bin/sh -c); result word as exec_spawn.  An empty command line runs
// the interpreter itself (the DOS shell).
unsigned exec_system(const char* cmdline);

// End this process as DOS ends a program whose critical-error handler
// answered Abort: the parent's exec_spawn sees termination type 2.
[[noreturn]] void exec_exit_critical();
