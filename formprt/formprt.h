// FORMPRT's program-wide state: the return command line saved at start-up
// and the run buffers.  One record for the program.
#pragma once

#include "lib/block.h"

struct FormprtState {
    char return_cmd[AREA_CMD_SIZE];   // the caller's command line, handed back on exit
};
extern FormprtState fp;

int formprt_main(int argc, char** argv);
// The exit routine: give the caller back to the loader, then end.
[[noreturn]] void print_exit(int code, const char* message);
