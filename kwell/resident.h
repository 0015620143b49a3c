// What kwell keeps in memory while a program runs.
#pragma once
#include <sys/types.h>

// Give back the pages this process does not need while it waits: the
// program code and constant data it has mapped (its own and its
// libraries'), which are read-only copies of the files and come back from
// them when needed, the free memory of the heap and the stack below the
// caller's frame, whose contents are dead.  Nothing that holds data is
// touched.
void resident_release();

// Give the pages back and wait, without collecting its status, until the
// child `pid` has ended or stopped (a signal caught meanwhile does not end
// the wait).  Everything runs before the pages go, so that waiting takes
// none of them back: the caller then collects the status as usual.
void resident_wait(pid_t pid);
